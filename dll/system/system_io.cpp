#include "dll/system/system_io.h"

#include "dll/engine/conv_registry.h"

namespace {
const ConvRegistrar registerSystemTrigger{TableConvEntry<CSystemTriggerConv>("CSystemTriggerConv")};
const ConvRegistrar registerSystemOutput{TableConvEntry<CSystemOutputConv>("CSystemOutputConv")};
const ConvRegistrar registerSystemFlash{TableConvEntry<CSystemFlashConv>("CSystemFlashConv")};
const ConvRegistrar registerStIo{TableConvEntry<CStIoConv>("CStIoConv")};
} // namespace
