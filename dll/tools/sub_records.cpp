#include "dll/tools/sub_records.h"

#include "dll/engine/conv_registry.h"

namespace {
const ConvRegistrar registerCharRange{TableConvEntry<CCharRangeConv>("CCharRangeConv")};
const ConvRegistrar registerPointXY{TableConvEntry<CPointXYConv>("CPointXYConv")};
const ConvRegistrar registerLowerUpper{TableConvEntry<CLowerUpperConv>("CLowerUpperConv")};
const ConvRegistrar registerLowerUpperTwin{TableConvEntry<CLowerUpperTwinConv>("CLowerUpperTwinConv")};
} // namespace
