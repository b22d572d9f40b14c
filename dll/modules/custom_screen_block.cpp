/*
 * Registers the table converter for one 6,756-byte custom display screen.
 */
#include "dll/modules/custom_screen_block.h"

#include "dll/engine/conv_registry.h"

RDA_REGISTER_TABLE_CONV(CSetCustomConv);
