// The table check compares the line keys that rows write, not their names: one name may
// serve a value and a nested record (K.Cell and K.Cell.Lower), while two rows that would
// write the same line are a fault however they get there.
#include <gtest/gtest.h>

#include "dll/engine/record_table_check.h"
#include "tests/dll/record_test_support.h"

namespace {

using namespace record_test;

// A record that meets the test range (Lower, Upper) in one key.
inline constexpr Field kLowerOnlyFields[] = {row::U8(0, "Lower")};
inline constexpr RecordTable kLowerOnlyTable{"TestLowerOnly", 1, kLowerOnlyFields};

inline constexpr UnionMember kNamedMembers[] = {
    {0, row::Rec(0, "Rect", kRectTable)},
    {1, row::Rec(0, "Rect", kRectTable)},
};
inline constexpr UnionTable kNamedUnion{"TestNamedUnion", 8, kNamedMembers};

// Sound: the names meet, the lines do not.
inline constexpr Field kValueAndRangeFields[] = {row::I32(0, "Cell"), row::Rec(4, "Cell", kRangeTable)};
inline constexpr Field kArrayAndValueFields[] = {row::U8(0, "A").Array(2), row::U8(2, "A")};
inline constexpr Field kArrayOfValuesAndRecordsFields[] = {row::U8(0, "A").Array(2),
                                                          row::Rec(2, "A", kRangeTable).Array(2)};
inline constexpr Field kDisjointRecordsFields[] = {row::Rec(0, "R", kRangeTable), row::Rec(2, "R", kSpotTable)};
inline constexpr Field kUnionAndValueFields[] = {
    row::I32(0, "Shape"), row::Union(4, "Shape", kNamedUnion, /*selector at*/ 0)};
inline constexpr Field kSeparateArraysFields[] = {row::U8(0, "A").Array(2), row::U8(2, "A_2")};

// Faulty: some line is written twice.
inline constexpr Field kTwoValuesFields[] = {row::I16(0, "A"), row::I16(2, "A")};
inline constexpr Field kValueAndEnumFields[] = {row::I32(0, "A"), row::Enum(4, "A", kColourEnum)};
inline constexpr Field kSameRecordsFields[] = {row::Rec(0, "R", kRangeTable), row::Rec(2, "R", kRangeTable)};
inline constexpr Field kMeetingRecordsFields[] = {row::Rec(0, "R", kRangeTable), row::Rec(2, "R", kLowerOnlyTable)};
inline constexpr Field kOverlappingArraysFields[] = {row::Rec(0, "R", kRangeTable).Array(2),
                                                     row::Rec(4, "R", kRangeTable).Array(3)};
inline constexpr Field kValueAndConverterFields[] = {row::I32(0, "A"),
                                                     row::Conv(4, "A", 8, &MakeConv<CTestPointConv>)};
inline constexpr Field kElementAndValueFields[] = {row::U8(0, "A").Array(3), row::U8(3, "A_2")};

TEST(RecordTableCheck, ComparesTheLineKeysRowsWrite)
{
    const struct {
        const char* name;
        std::span<const Field> fields;
        uint32_t size;
        const char* problem; // nullptr: sound
    } cases[] = {
        {"value and range", kValueAndRangeFields, 6, nullptr},
        {"array and value", kArrayAndValueFields, 3, nullptr},
        {"values and records", kArrayOfValuesAndRecordsFields, 6, nullptr},
        {"records of other keys", kDisjointRecordsFields, 6, nullptr},
        {"union and value", kUnionAndValueFields, 12, nullptr},
        {"array and a later element's name", kSeparateArraysFields, 3, nullptr},
        {"two values", kTwoValuesFields, 4, "key used twice in the record: the line A, which the row at 0 writes too"},
        {"value and enumeration", kValueAndEnumFields, 8, "key used twice in the record: the line A,"},
        {"two records", kSameRecordsFields, 4, "key used twice in the record: the line R.Lower,"},
        {"records meeting in one key", kMeetingRecordsFields, 3, "key used twice in the record: the line R.Lower,"},
        {"overlapping arrays", kOverlappingArraysFields, 10, "key used twice in the record: the line R_0.Lower,"},
        // A child converter writes what its code says under its key, the key itself too.
        {"value and converter", kValueAndConverterFields, 12, "key used twice in the record: the line A,"},
        {"element and value", kElementAndValueFields, 4, "key used twice in the record: the line A_2,"},
    };
    for (const auto& c : cases) {
        const std::vector<std::string> problems = CheckRecordTable(RecordTable{c.name, c.size, c.fields});
        std::string all;
        for (const std::string& p : problems)
            all += p + "\n";
        if (c.problem)
            EXPECT_NE(all.find(c.problem), std::string::npos) << c.name << ":\n" << all;
        else
            EXPECT_EQ(all, "") << c.name;
    }
}

} // namespace
