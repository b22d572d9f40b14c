/*
 * Registers the table converters for the edge tool's records and the area judgement range.
 */
#include "dll/tools/edge_area.h"

#include "dll/engine/conv_registry.h"

RDA_REGISTER_TABLE_CONV(CEdgeMeasurementConv);
RDA_REGISTER_TABLE_CONV(CEdgeThresConv);
RDA_REGISTER_TABLE_CONV(CEdgeAdjustModeConv);
RDA_REGISTER_TABLE_CONV(CEdgeJugementConv);
RDA_REGISTER_TABLE_CONV(CAreaJudgeAreaConv);
