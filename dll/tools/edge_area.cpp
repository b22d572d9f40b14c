#include "dll/tools/edge_area.h"

#include "dll/engine/conv_registry.h"

namespace {
const ConvRegistrar registerEdgeMeasurement{TableConvEntry<CEdgeMeasurementConv>("CEdgeMeasurementConv")};
const ConvRegistrar registerEdgeThres{TableConvEntry<CEdgeThresConv>("CEdgeThresConv")};
const ConvRegistrar registerEdgeAdjustMode{TableConvEntry<CEdgeAdjustModeConv>("CEdgeAdjustModeConv")};
const ConvRegistrar registerEdgeJugement{TableConvEntry<CEdgeJugementConv>("CEdgeJugementConv")};
const ConvRegistrar registerAreaJudgeArea{TableConvEntry<CAreaJudgeAreaConv>("CAreaJudgeAreaConv")};
} // namespace
