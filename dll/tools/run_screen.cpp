#include "dll/tools/run_screen.h"

#include "dll/engine/conv_registry.h"

namespace {
const ConvRegistrar registerWindowSetting{TableConvEntry<CWindowSettingConv>("CWindowSettingConv")};
const ConvRegistrar registerRunZoom{TableConvEntry<CRunZoomConv>("CRunZoomConv")};
} // namespace
