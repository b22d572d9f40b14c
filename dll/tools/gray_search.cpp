#include "dll/tools/gray_search.h"

#include "dll/engine/conv_registry.h"

namespace {
const ConvRegistrar registerGSearchMeasurement{TableConvEntry<CGSearchMeasurementConv>("CGSearchMeasurementConv")};
const ConvRegistrar registerGSearchDetail{TableConvEntry<CGSearchDetailConv>("CGSearchDetailConv")};
const ConvRegistrar registerGSearchJudgement{TableConvEntry<CGSearchJudgementConv>("CGSearchJudgementConv")};
} // namespace
