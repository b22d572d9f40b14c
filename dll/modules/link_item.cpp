/*
 * Registers the link table's converter, with no normalising function.
 */
#include "dll/modules/link_item.h"

#include "dll/engine/conv_registry.h"

RDA_REGISTER_TABLE_CONV(CLinkConv);
