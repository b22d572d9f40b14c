#include "dll/modules/trigger_items.h"

#include "dll/engine/conv_registry.h"

namespace {
const ConvRegistrar registerTriggerExternal{TableConvEntry<CTriggerExternalConv>("CTriggerExternalConv")};
const ConvRegistrar registerTriggerInternal{TableConvEntry<CTriggerInternalConv>("CTriggerInternalConv")};
} // namespace
