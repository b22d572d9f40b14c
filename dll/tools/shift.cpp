/*
 * Registers the shift records' converters, so that a registry search by record table finds them.
 */
#include "dll/tools/shift.h"

#include "dll/engine/conv_registry.h"

RDA_REGISTER_TABLE_CONV(CShiftAreaShiftConv);
RDA_REGISTER_TABLE_CONV(CShiftAreaConv);
RDA_REGISTER_TABLE_CONV(CShiftDetailsConv);
RDA_REGISTER_TABLE_CONV(CShiftJudgeConv);
RDA_REGISTER_TABLE_CONV(CShiftThresholdConv);
