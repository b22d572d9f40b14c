/*
 * Hands the table entries of three converter classes to ConvRegistrar through static objects, each
 * entry carrying its class name as text.
 */
#include "dll/frame/system_startup.h"

#include "dll/frame/conv_registry.h"

namespace {
const ConvRegistrar registerStStartup{TableConvEntry<CStStartupConv>("CStStartupConv")};
const ConvRegistrar registerStPassword{TableConvEntry<CStPasswordConv>("CStPasswordConv")};
const ConvRegistrar registerStError{TableConvEntry<CStErrorConv>("CStErrorConv")};
} // namespace
