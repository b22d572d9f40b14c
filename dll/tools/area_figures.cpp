/*
 * Registers the converters for the figures whose layouts the header's tables describe.
 */
#include "dll/tools/area_figures.h"

#include "dll/engine/conv_registry.h"

RDA_REGISTER_TABLE_CONV(CCircleConv);
RDA_REGISTER_TABLE_CONV(CEdgeCircleConv);
RDA_REGISTER_TABLE_CONV(CCrossCursorConv);
RDA_REGISTER_TABLE_CONV(CDoubleCircleConv);
RDA_REGISTER_TABLE_CONV(CShortArcConv);
