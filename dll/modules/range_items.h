#pragma once
// The lower/upper ranges that larger records embed: of 16-bit, 8-bit and 32-bit values.
#include "dll/engine/record_engine.h"

inline constexpr Field kShortRangeFields[] = {
    row::I16(0, "ShortRange_Lower"),
    row::I16(2, "ShortRange_Upper"),
};
inline constexpr RecordTable kShortRangeTable{"ShortRange", 4, kShortRangeFields};
class CShortRangeConv final : public CTableConv<kShortRangeTable> {};

// Bytes: written 0 to 255, never swapped.
inline constexpr Field kUCharRangeFields[] = {
    row::U8(0, "UCharLower"),
    row::U8(1, "UCharUpper"),
};
inline constexpr RecordTable kUCharRangeTable{"UCharRange", 2, kUCharRangeFields};
class CUCharRangeConv final : public CTableConv<kUCharRangeTable> {};

// Unsigned by name, but written and read as signed decimals like every 32-bit value.
inline constexpr Field kULongRangeFields[] = {
    row::U32(0, "ULongLower"),
    row::U32(4, "ULongUpper"),
};
inline constexpr RecordTable kULongRangeTable{"ULongRange", 8, kULongRangeFields};
class CULongRangeConv final : public CTableConv<kULongRangeTable> {};
