#include "dll/modules/binarize_setting.h"

#include "dll/engine/conv_registry.h"

namespace {
const ConvRegistrar registerTarget{UnionConvEntry<CTargetConv>("CTargetConv")};
const ConvRegistrar registerBinarizeSetting{TableConvEntry<CBinarizeSettingConv>("CBinarizeSettingConv")};
} // namespace
