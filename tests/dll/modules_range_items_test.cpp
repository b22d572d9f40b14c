// The ranges of 16-bit, 8-bit and 32-bit values.
#include "dll/modules/range_items.h"

#include <gtest/gtest.h>

#include "tests/dll/modules_test_support.h"

namespace {

using namespace modules_test;

TEST(RangeItems, Golden)
{
    const Golden cases[] = {
        {"16-bit", &MakeConv<CShortRangeConv>, 4, "K.FrameDetailAngleRange",
         [](Placer& p) {
             p.I16(0, -180);
             p.I16(2, 0x0102);
         },
         "K.FrameDetailAngleRange.ShortRange_Lower=-180\nK.FrameDetailAngleRange.ShortRange_Upper=258\n"},
        // Bytes are printed unsigned and have no byte order.
        {"8-bit", &MakeConv<CUCharRangeConv>, 2, "K.Range",
         [](Placer& p) {
             p.U8(0, 200);
             p.U8(1, 255);
         },
         "K.Range.UCharLower=200\nK.Range.UCharUpper=255\n"},
        // All four bytes FF print as -1.
        {"32-bit", &MakeConv<CULongRangeConv>, 8, "K.BlobNoiseRemoveAreaFilter",
         [](Placer& p) {
             p.I32(0, 0x01020304);
             p.I32(4, -1);
         },
         "K.BlobNoiseRemoveAreaFilter.ULongLower=16909060\nK.BlobNoiseRemoveAreaFilter.ULongUpper=-1\n"},
    };
    for (const Golden& g : cases)
        ExpectGolden(g);
}

// A number that does not fit keeps its low bits; a 32-bit field takes what atol gives.
TEST(RangeItems, ValuesOutsideTheFieldsWidth)
{
    const NarrowedValue cases[] = {
        {&MakeConv<CUCharRangeConv>, 2, "R.UCharLower=300", 0, 1, 44},
        {&MakeConv<CUCharRangeConv>, 2, "R.UCharUpper=-1", 1, 1, 255},
        {&MakeConv<CUCharRangeConv>, 2, "R.UCharUpper=256", 1, 1, 0},
        {&MakeConv<CShortRangeConv>, 4, "R.ShortRange_Upper=65537", 2, 2, 1},
        {&MakeConv<CShortRangeConv>, 4, "R.ShortRange_Lower=-65536", 0, 2, 0},
        {&MakeConv<CULongRangeConv>, 8, "R.ULongUpper=-1", 4, 4, -1},
        {&MakeConv<CULongRangeConv>, 8, "R.ULongUpper=4294967295", 4, 4, 2147483647}, // atol saturates
        {&MakeConv<CULongRangeConv>, 8, "R.ULongLower=-2147483648", 0, 4, INT32_MIN},
    };
    for (const NarrowedValue& c : cases)
        ExpectNarrowed(c, "R");
}

} // namespace
