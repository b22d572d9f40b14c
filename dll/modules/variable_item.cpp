#include "dll/modules/variable_item.h"

#include "dll/frame/conv_registry.h"

namespace {
const ConvRegistrar registerVariable{TableConvEntry<CVariableConv>("CVariableConv")};
} // namespace
