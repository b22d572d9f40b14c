/*
 * Registers the converters of the three range records, whose tables do all the work.
 */
#include "dll/modules/range_items.h"

#include "dll/engine/conv_registry.h"

RDA_REGISTER_TABLE_CONV(CShortRangeConv);
RDA_REGISTER_TABLE_CONV(CUCharRangeConv);
RDA_REGISTER_TABLE_CONV(CULongRangeConv);
