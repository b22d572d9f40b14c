/*
 * Registers the point and lux converters; the union of point values has no class and is reached
 * through CPointJudgeConv.
 */
#include "dll/tools/point_lux.h"

#include "dll/engine/conv_registry.h"

RDA_REGISTER_TABLE_CONV(CPointSizeConv);
RDA_REGISTER_TABLE_CONV(CPointProcessConv);
RDA_REGISTER_TABLE_CONV(CPointAreaConv);
RDA_REGISTER_TABLE_CONV(CPointDetailConv);
RDA_REGISTER_TABLE_CONV(CPointJudgeConv);
RDA_REGISTER_TABLE_CONV(CModuleLuxIlluminationConv);
