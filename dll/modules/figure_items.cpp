/*
 * Registers one table converter for each of the seven figure records, none with a normalising
 * function.
 */
#include "dll/modules/figure_items.h"

#include "dll/engine/conv_registry.h"

RDA_REGISTER_TABLE_CONV(CEllipseConv);
RDA_REGISTER_TABLE_CONV(CLineConv);
RDA_REGISTER_TABLE_CONV(CPointConv);
RDA_REGISTER_TABLE_CONV(CPolygonConv);
RDA_REGISTER_TABLE_CONV(CRectConv);
RDA_REGISTER_TABLE_CONV(CShortRotateRectConv);
RDA_REGISTER_TABLE_CONV(CEdgeEllipseConv);
