/*
 * Registers the menu-entry and ladder converters, passing no normalising function.
 */
#include "dll/modules/shortcut_plc_blocks.h"

#include "dll/engine/conv_registry.h"

RDA_REGISTER_TABLE_CONV(CSetCustomMenuConv);
RDA_REGISTER_TABLE_CONV(CSetMicroPLCConv);
