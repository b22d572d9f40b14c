#include "dll/modules/range_items.h"

#include "dll/engine/conv_registry.h"

namespace {
const ConvRegistrar registerShortRange{TableConvEntry<CShortRangeConv>("CShortRangeConv")};
const ConvRegistrar registerUCharRange{TableConvEntry<CUCharRangeConv>("CUCharRangeConv")};
const ConvRegistrar registerULongRange{TableConvEntry<CULongRangeConv>("CULongRangeConv")};
} // namespace
