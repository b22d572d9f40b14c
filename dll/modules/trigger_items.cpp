/*
 * Registers both trigger record converters; their field tables describe the layouts.
 */
#include "dll/modules/trigger_items.h"

#include "dll/engine/conv_registry.h"

RDA_REGISTER_TABLE_CONV(CTriggerExternalConv);
RDA_REGISTER_TABLE_CONV(CTriggerInternalConv);
