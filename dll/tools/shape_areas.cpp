/*
 * Registers the area converters; the figure's takes the union macro because a UnionTable describes
 * it.
 */
#include "dll/tools/shape_areas.h"

#include "dll/engine/conv_registry.h"

RDA_REGISTER_UNION_CONV(CShapeAreaFigureConv);
RDA_REGISTER_TABLE_CONV(CShapeAreaConv);
RDA_REGISTER_TABLE_CONV(CMeasurementAreaAutoConv);
RDA_REGISTER_TABLE_CONV(CMeasurementAreaConv);
