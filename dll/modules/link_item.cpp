#include "dll/modules/link_item.h"

#include "dll/engine/conv_registry.h"

namespace {
const ConvRegistrar registerLink{TableConvEntry<CLinkConv>("CLinkConv")};
} // namespace
