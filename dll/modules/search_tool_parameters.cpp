/*
 * Registers the three search block converters, each with the normaliser for its own table, which
 * must match the converter's.
 */
#include "dll/modules/search_tool_parameters.h"

#include "dll/engine/conv_registry.h"
#include "dll/modules/preset_normalise.h"

RDA_REGISTER_TABLE_CONV(CASearchParamConv, &NormalisePresets<kASearchParamTable>);
RDA_REGISTER_TABLE_CONV(CCSearchParamConv, &NormalisePresets<kCSearchParamTable>);
RDA_REGISTER_TABLE_CONV(CLSearchParamConv, &NormalisePresets<kLSearchParamTable>);
