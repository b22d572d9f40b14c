/*
 * Registers the converters of the angle, circle and line search records, whose layouts come from
 * the field tables in the header.
 */
#include "dll/tools/angle_circle_line_search.h"

#include "dll/engine/conv_registry.h"

RDA_REGISTER_TABLE_CONV(CNoiseModeConv);
RDA_REGISTER_TABLE_CONV(CASearchJudgeConv);
RDA_REGISTER_TABLE_CONV(CCSearchMesurmentConv);
RDA_REGISTER_TABLE_CONV(CCSearchThresholdConv);
RDA_REGISTER_TABLE_CONV(CCSearchDetailsConv);
RDA_REGISTER_TABLE_CONV(CCSearchJudgeConv);
RDA_REGISTER_TABLE_CONV(CLSearchDetailsConv);
RDA_REGISTER_TABLE_CONV(CLSearchJudgeConv);
