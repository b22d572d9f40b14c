/*
 * Registers the screen layout converters; the region image, whose layout depends on the region
 * kind, uses the union macro.
 */
#include "dll/tools/custom_screen.h"

#include "dll/engine/conv_registry.h"

RDA_REGISTER_TABLE_CONV(CCustomScreenConv);
RDA_REGISTER_TABLE_CONV(CCustomDisplayRegionConv);
RDA_REGISTER_UNION_CONV(CRegionImageConv);
RDA_REGISTER_TABLE_CONV(CRegionLiveConv);
RDA_REGISTER_TABLE_CONV(CRegionLatestConv);
RDA_REGISTER_TABLE_CONV(CRegionRecImageConv);
RDA_REGISTER_TABLE_CONV(CRegDispConv);
