#pragma once
// The small records that most judgement and parameter blocks of the image tools share: a
// range of two signed counts, a point in 32-bit coordinates and the judgement range.
#include "dll/engine/record_engine.h"

// Signed bytes: written -128 to 127, never swapped.
inline constexpr Field kCharRangeFields[] = {
    row::I8(0, "Lower"),
    row::I8(1, "Upper"),
};
inline constexpr RecordTable kCharRangeTable{"CharRange", 2, kCharRangeFields};
class CCharRangeConv final : public CTableConv<kCharRangeTable> {};

inline constexpr Field kPointXYFields[] = {
    row::I32(0, "PointX"),
    row::I32(4, "PointY"),
};
inline constexpr RecordTable kPointXYTable{"PointXY", 8, kPointXYFields};
class CPointXYConv final : public CTableConv<kPointXYTable> {};

// The judgement range. Two converter classes of identical behaviour convert it: the twin is
// the one that the lux illumination and line-search judgements hold.
inline constexpr Field kLowerUpperFields[] = {
    row::I32(0, "Lower"),
    row::I32(4, "Upper"),
};
inline constexpr RecordTable kLowerUpperTable{"LowerUpper", 8, kLowerUpperFields};
class CLowerUpperConv final : public CTableConv<kLowerUpperTable> {};
class CLowerUpperTwinConv final : public CTableConv<kLowerUpperTable> {};
