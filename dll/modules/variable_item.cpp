#include "dll/modules/variable_item.h"

#include "dll/engine/conv_registry.h"

namespace {
const ConvRegistrar registerVariable{TableConvEntry<CVariableConv>("CVariableConv")};
} // namespace
