/*
 * Registers the five frame search converters, whose layouts come entirely from the header's
 * tables.
 */
#include "dll/tools/frame_search.h"

#include "dll/engine/conv_registry.h"

RDA_REGISTER_TABLE_CONV(CFrameAreaConv);
RDA_REGISTER_TABLE_CONV(CFrameThresholdConv);
RDA_REGISTER_TABLE_CONV(CFrameDetailConv);
RDA_REGISTER_TABLE_CONV(CAccuracySettingConv);
RDA_REGISTER_TABLE_CONV(CFrameJudgementConv);
