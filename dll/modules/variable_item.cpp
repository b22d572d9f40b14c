/*
 * Registers the variable record's converter, driven entirely by its field table.
 */
#include "dll/modules/variable_item.h"

#include "dll/engine/conv_registry.h"

RDA_REGISTER_TABLE_CONV(CVariableConv);
