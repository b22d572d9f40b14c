/*
 * Registers the converters of a custom screen's drawn items; the figure area, whose layout depends
 * on the shape, uses the union macro.
 */
#include "dll/tools/custom_display_items.h"

#include "dll/engine/conv_registry.h"

RDA_REGISTER_TABLE_CONV(CCustomStandardConv);
RDA_REGISTER_TABLE_CONV(CCustomTextConv);
RDA_REGISTER_TABLE_CONV(CCustomJudgeConv);
RDA_REGISTER_TABLE_CONV(CCustomNumericConv);
RDA_REGISTER_UNION_CONV(CFigureAreaConv);
RDA_REGISTER_TABLE_CONV(CFigureLinkConv);
RDA_REGISTER_TABLE_CONV(CFigureConv);
RDA_REGISTER_TABLE_CONV(CGridSpaceConv);
RDA_REGISTER_TABLE_CONV(CGridConv);
