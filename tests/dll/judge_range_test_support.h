#pragma once
// Runs of judgement ranges (two signed 32-bit values each) as the tests of the judgement
// records place and expect them: distinct values of both signs, placed at the ranges'
// offsets, and the exact Lower and Upper lines under each range's key.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/format.h"
#include "tests/dll/modules_test_support.h"

namespace judge_range_test {

// The k-th value of a run: large enough to fill all four bytes, odd ones negative.
inline int32_t RangeValue(uint32_t k)
{
    const int32_t magnitude = static_cast<int32_t>(k + 1) * 1000003;
    return k % 2 == 1 ? -magnitude : magnitude;
}

// count ranges back to back from at, their values numbered from first.
inline void PlaceRanges(modules_test::Placer& p, uint32_t at, uint32_t count, uint32_t first = 0)
{
    for (uint32_t k = 0; k < 2 * count; ++k)
        p.I32(at + 4 * k, RangeValue(first + k));
}

// The lines of the ranges named names (array elements with their "_i"), in that order,
// their values numbered from first.
inline std::string RangesText(const std::string& key, const std::vector<std::string>& names, uint32_t first = 0)
{
    std::string text;
    uint32_t k = first;
    for (const std::string& name : names) {
        text += Format("%s.%s.Lower=%d\n", key.c_str(), name.c_str(), RangeValue(k++));
        text += Format("%s.%s.Upper=%d\n", key.c_str(), name.c_str(), RangeValue(k++));
    }
    return text;
}

} // namespace judge_range_test
