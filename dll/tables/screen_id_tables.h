#pragma once
// The sensor's numbered screens: one table of named identifiers per screen category and
// the category table with each category's range. Constant data, read by the lookups in
// screen_ids.h.
#include <cstdint>
#include <span>

struct ScreenIdEntry {
    int32_t id;
    const char* name; // the category name, "_" and a word ("IDLE" is its category's name)
};

struct ScreenCategoryEntry {
    int32_t firstId;
    int32_t lastId;
    const char* category;
    std::span<const ScreenIdEntry> table; // ascending identifiers inside firstId..lastId
};

// The number of identifiers (0 to 362); no screen has this identifier.
inline constexpr int32_t kScreenIdEnd = 363;

// The 47 categories in ascending order of their ranges, which cover 0 to 362 without gaps;
// 248 lies in the range of "Frame" but has no name.
std::span<const ScreenCategoryEntry> ScreenCategoryTable();
