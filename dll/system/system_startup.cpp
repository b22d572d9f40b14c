#include "dll/system/system_startup.h"

#include "dll/engine/conv_registry.h"

namespace {
const ConvRegistrar registerStStartup{TableConvEntry<CStStartupConv>("CStStartupConv")};
const ConvRegistrar registerStPassword{TableConvEntry<CStPasswordConv>("CStPasswordConv")};
const ConvRegistrar registerStError{TableConvEntry<CStErrorConv>("CStErrorConv")};
} // namespace
