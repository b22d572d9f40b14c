/*
 * Registers the converters for geometry conditions, measurements and judgement ranges.
 */
#include "dll/tools/geometry.h"

#include "dll/engine/conv_registry.h"

RDA_REGISTER_TABLE_CONV(CGeometryConditionConv);
RDA_REGISTER_TABLE_CONV(CGeometryMeasConv);
RDA_REGISTER_TABLE_CONV(CGeometryJudgeConv);
