/*
 * Registers the pitch tool's five table converters, whose behaviour comes from their field tables.
 */
#include "dll/tools/pitch.h"

#include "dll/engine/conv_registry.h"

RDA_REGISTER_TABLE_CONV(CPitchItemsConv);
RDA_REGISTER_TABLE_CONV(CPitchAreaConv);
RDA_REGISTER_TABLE_CONV(CModulePitchDetailesConv);
RDA_REGISTER_TABLE_CONV(CPitchJudgeConv);
RDA_REGISTER_TABLE_CONV(CPitchThresholdConv);
