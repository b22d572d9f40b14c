#include "dll/tools/area_figures.h"

#include "dll/engine/conv_registry.h"

namespace {
const ConvRegistrar registerCircle{TableConvEntry<CCircleConv>("CCircleConv")};
const ConvRegistrar registerEdgeCircle{TableConvEntry<CEdgeCircleConv>("CEdgeCircleConv")};
const ConvRegistrar registerCrossCursor{TableConvEntry<CCrossCursorConv>("CCrossCursorConv")};
const ConvRegistrar registerDoubleCircle{TableConvEntry<CDoubleCircleConv>("CDoubleCircleConv")};
const ConvRegistrar registerShortArc{TableConvEntry<CShortArcConv>("CShortArcConv")};
} // namespace
