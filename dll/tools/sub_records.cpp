/*
 * Registers the small shared records' converters; two of the entries share kLowerUpperTable.
 */
#include "dll/tools/sub_records.h"

#include "dll/engine/conv_registry.h"

RDA_REGISTER_TABLE_CONV(CCharRangeConv);
RDA_REGISTER_TABLE_CONV(CPointXYConv);
RDA_REGISTER_TABLE_CONV(CLowerUpperConv);
RDA_REGISTER_TABLE_CONV(CLowerUpperTwinConv);
