#include "dll/tools/shape_areas.h"

#include "dll/engine/conv_registry.h"

namespace {
const ConvRegistrar registerShapeAreaFigure{UnionConvEntry<CShapeAreaFigureConv>("CShapeAreaFigureConv")};
const ConvRegistrar registerShapeArea{TableConvEntry<CShapeAreaConv>("CShapeAreaConv")};
const ConvRegistrar registerMeasurementAreaAuto{TableConvEntry<CMeasurementAreaAutoConv>("CMeasurementAreaAutoConv")};
const ConvRegistrar registerMeasurementArea{TableConvEntry<CMeasurementAreaConv>("CMeasurementAreaConv")};
} // namespace
