#include "dll/modules/link_item.h"

#include "dll/frame/conv_registry.h"

namespace {
const ConvRegistrar registerLink{TableConvEntry<CLinkConv>("CLinkConv")};
} // namespace
