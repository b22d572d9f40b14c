/*
 * Registers the converters for the gray search model, details and judgement.
 */
#include "dll/tools/gray_search.h"

#include "dll/engine/conv_registry.h"

RDA_REGISTER_TABLE_CONV(CGSearchMeasurementConv);
RDA_REGISTER_TABLE_CONV(CGSearchDetailConv);
RDA_REGISTER_TABLE_CONV(CGSearchJudgementConv);
