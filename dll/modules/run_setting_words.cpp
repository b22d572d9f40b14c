#include "dll/modules/run_setting_words.h"

#include "dll/engine/conv_registry.h"

namespace {
const ConvRegistrar registerTriggerRunSetting{TableConvEntry<CTriggerRunSettingConv>("CTriggerRunSettingConv")};
const ConvRegistrar registerWaitRunSetting{TableConvEntry<CWaitRunSettingConv>("CWaitRunSettingConv")};
} // namespace
