// The writers of the small shared records: each from an image built byte by byte at the
// record's offsets in both byte orders, the cases whose lines depend on a stored value, the
// byte order against the converters' own conversion, and random records in buffers of
// exactly their size.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <limits>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "dll/document/sub_record_doc_writers.h"
#include "dll/modules/binarize_setting.h"
#include "dll/modules/figure_items.h"
#include "dll/modules/range_items.h"
#include "dll/tools/angle_circle_line_search.h"
#include "dll/tools/numeric_calc.h"
#include "dll/tools/preprocess.h"
#include "dll/tools/sub_records.h"
#include "tests/dll/document_sub_record_test_support.h"

namespace {

using namespace document_test;

// Expected rows name captions by label number and give stored values as strings, so {kUpper,
// "200"} is the caption of label 287 followed by the printed number.
constexpr int kUpper = 287;
constexpr int kLower = 288;
// Stands in an expected row wherever a stored code has no caption, such as noise kind 3 or -1. The
// line is still expected, so an unknown code must not make a row vanish.
constexpr int kEmpty = 1772;

// ---- Pair writers -------------------------------------------------------------------------

struct PairCase {
    const char* name;
    // Hides the writer's type, so that one table can hold cases for writers of different classes.
    std::function<std::vector<Cells>(const Build&, int)> rows;
    // The record size the built image must have, given separately so that a slip in the build
    // function shows up.
    size_t size;
    // Called with false for the PC's byte order and true for the sensor's; it must store the same
    // values both times, because the two printed texts are compared.
    Build build;
    int level;
    // Each row carries its own level, since a writer may print deeper than the level it is given:
    // LimitLine at level 2 prints at 3.
    std::vector<Row> expected;
};

// Binds a writer type to the common signature of PairCase. The writer is created inside the call,
// so no state passes from one case to the next.
template <class Writer>
std::function<std::vector<Cells>(const Build&, int)> RowsOf()
{
    return [](const Build& build, int level) {
        Writer writer;
        return RowsOfBoth(writer, build, level);
    };
}

// The ranges store the lower bound first but print the upper one first: 10 at offset 0 and 200 at
// offset 4 give the upper line "200", then the lower line "10". The two point records print in
// stored order instead. LimitLine prints only the values at offsets 2 and 6, so the 11 and 22
// stored at 0 and 4 must not appear.
TEST(DocumentSubRecordWriters, PairsPrintUpperFirst)
{
    // The values expose a wrong width or sign: 65536 and -70000 do not fit in 16 bits, and the
    // byte FF must read as -1 in CharRange but 255 in UCharRange. The setters return a reference
    // to the temporary Image, so std::move lets the lambda's result take over its bytes instead of
    // copying them.
    const PairCase cases[] = {
        {"LowerUpper at level 3", RowsOf<CLowerUpperDocWriter>(), 8,
         [](bool s) { return std::move(Image(8, s).I32(0, 10).I32(4, 200)); }, 3,
         {{3, {kUpper, "200"}}, {3, {kLower, "10"}}}},
        {"LowerUpperTwin negative", RowsOf<CLowerUpperTwinDocWriter>(), 8,
         [](bool s) { return std::move(Image(8, s).I32(0, -70000).I32(4, INT32_MAX)); }, 1,
         {{1, {kUpper, "2147483647"}}, {1, {kLower, "-70000"}}}},
        {"ULongRange signed", RowsOf<CULongRangeDocWriter>(), 8,
         [](bool s) { return std::move(Image(8, s).I32(0, -1).I32(4, 65536)); }, 0,
         {{0, {kUpper, "65536"}}, {0, {kLower, "-1"}}}},
        {"ShortRange sign-extended", RowsOf<CShortRangeDocWriter>(), 4,
         [](bool s) { return std::move(Image(4, s).I16(0, -2).I16(2, 300)); }, 2,
         {{2, {kUpper, "300"}}, {2, {kLower, "-2"}}}},
        {"CharRange FF 05", RowsOf<CCharRangeDocWriter>(), 2,
         [](bool s) { return std::move(Image(2, s).U8(0, 0xFF).U8(1, 0x05)); }, 1,
         {{1, {kUpper, "5"}}, {1, {kLower, "-1"}}}},
        {"UCharRange FF 05", RowsOf<CUCharRangeDocWriter>(), 2,
         [](bool s) { return std::move(Image(2, s).U8(0, 0xFF).U8(1, 0x05)); }, 1,
         {{1, {kUpper, "5"}}, {1, {kLower, "255"}}}},
        {"NumericJudgement fifteen decimals", RowsOf<CNumericJudgementDocWriter>(), 16,
         [](bool s) { return std::move(Image(16, s).F64(0, -0.25).F64(8, 1.5)); }, 1,
         {{1, {kUpper, "1.500000000000000"}}, {1, {kLower, "-0.250000000000000"}}}},
        {"PointXY", RowsOf<CPointXYDocWriter>(), 8,
         [](bool s) { return std::move(Image(8, s).I32(0, 639).I32(4, -479)); }, 2,
         {{2, {448, "639"}}, {2, {449, "-479"}}}},
        {"ShortPoint", RowsOf<CShortPointDocWriter>(), 4,
         [](bool s) { return std::move(Image(4, s).I16(0, -32768).I16(2, 32767)); }, 2,
         {{2, {448, "-32768"}}, {2, {449, "32767"}}}},
        {"LimitLine one level deeper, Top and Bottom", RowsOf<CLimitLineDocWriter>(), 8,
         [](bool s) { return std::move(Image(8, s).I16(0, 11).I16(2, 40).I16(4, 22).I16(6, -300)); }, 2,
         {{3, {885, "40"}}, {3, {886, "-300"}}}},
    };
    for (const PairCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Checks the table entry itself before any writer runs; a wrong size ends the whole test
        // here, not just this case.
        ASSERT_EQ(c.build(false).Bytes().size(), c.size);
        ExpectRows(c.rows(c.build, c.level), c.expected);
    }
}

// A double prints whole however long, and a NaN as the C library writes it.
TEST(DocumentSubRecordWriters, NumericJudgementPrintsEveryDigit)
{
    CNumericJudgementDocWriter writer;
    // NaN goes in the lower bound and 1e300 in the upper. RowsOfBoth compares printed text, so NaN
    // being unequal to itself does not matter.
    const std::vector<Cells> rows = RowsOfBoth(
        writer, [](bool s) { return std::move(Image(16, s).F64(0, std::nan("")).F64(8, 1e300)); }, 0);
    // 1e300 takes 301 digits before the point, then the point and 15 decimals: 317 characters,
    // which fit here with the terminator.
    char huge[400];
    std::snprintf(huge, sizeof huge, "%.15f", 1e300);
    char nan[16];
    // The spelling of NaN differs between C libraries, so the expected text comes from the same
    // library instead of a literal.
    std::snprintf(nan, sizeof nan, "%.15f", std::nan(""));
    // Makes sure the expected text really is long; a truncated one would weaken the comparison
    // below.
    ASSERT_GT(std::strlen(huge), 300u);
    ExpectRows(rows, {{0, {kUpper, std::string(huge)}}, {0, {kLower, std::string(nan)}}});
}

// Four 16-bit values print as two points. From level 1 the headings stand at 2 and the coordinates
// at 3, and the negative second value of each point shows that sign is kept.
TEST(DocumentSubRecordWriters, StartEndPointUnderTwoHeadings)
{
    CStartEndPointDocWriter writer;
    const std::vector<Cells> rows = RowsOfBoth(
        writer, [](bool s) { return std::move(Image(8, s).I16(0, 1).I16(2, -2).I16(4, 300).I16(6, -400)); }, 1);
    ExpectRows(rows, {{2, {Bracket(480)}},
                      {3, {472, "1"}},
                      {3, {473, "-2"}},
                      {2, {Bracket(481)}},
                      {3, {474, "300"}},
                      {3, {475, "-400"}}});
}

// ---- Enumerated lines ---------------------------------------------------------------------

TEST(DocumentSubRecordWriters, NoiseRemoveKindsAndCount)
{
    // Kinds 0 to 2 have captions; 3 is the first value past them and -1 lies below them, so both
    // ends of the lookup are tried. The count 200 would print as -56 if its byte were read as
    // signed.
    const struct {
        int32_t kind;
        int caption;
    } kinds[] = {{0, 6}, {1, 1080}, {2, 1081}, {3, kEmpty}, {7, kEmpty}, {-1, kEmpty}};
    for (const auto& k : kinds) {
        SCOPED_TRACE(k.kind);
        CNoiseRemoveDocWriter writer;
        const std::vector<Cells> rows = RowsOfBoth(
            writer, [&](bool s) { return std::move(Image(8, s).I32(0, k.kind).U8(4, 200)); }, 2);
        ExpectRows(rows, {{2, {1041, k.caption}}, {2, {1648, "200"}}});
    }
}

TEST(DocumentSubRecordWriters, CSearchDetailsCaptions)
{
    // Precision has three captions and coordinate only two, so the pair 2, 2 must give a caption
    // for the first and the empty label for the second.
    const struct {
        int32_t precision;
        int32_t coordinate;
        int precisionCaption;
        int coordinateCaption;
    } cases[] = {{0, 0, 1220, 1094}, {1, 1, 1221, 1095}, {2, 2, 1222, kEmpty}, {3, -1, kEmpty, kEmpty}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.precision);
        CCSearchDetailsDocWriter writer;
        const std::vector<Cells> rows = RowsOfBoth(
            writer, [&](bool s) { return std::move(Image(8, s).I32(0, c.precision).I32(4, c.coordinate)); }, 1);
        ExpectRows(rows, {{1, {1219, c.precisionCaption}}, {1, {1093, c.coordinateCaption}}});
    }
}

TEST(DocumentSubRecordWriters, CSearchJudgeRangesUnderTheirHeadings)
{
    CCSearchJudgeDocWriter writer;
    const std::vector<Cells> rows = RowsOfBoth(
        writer,
        [](bool s) {
            // Range r has its lower bound at 8r and its upper at 8r + 4, so r = 2 puts -3 at 16
            // and 300 at 20. Distinct values reveal a range printed under the wrong heading. Bytes
            // 40 and 41 are a signed pair, FE reading as -2, while AA and BB in the last two bytes
            // must not show in any line.
            Image image(44, s);
            for (int r = 0; r < 5; ++r)
                image.I32(8 * static_cast<size_t>(r), -(r + 1)).I32(8 * static_cast<size_t>(r) + 4, 100 * (r + 1));
            return std::move(image.U8(40, 0xFE).U8(41, 0x7F).U8(42, 0xAA).U8(43, 0xBB));
        },
        1);
    // Nesting is uneven: ranges 0, 1, 3 and 4 have a heading of their own below a group heading
    // and print at level 3, while range 2 and the byte pair stand directly under a level 1 heading
    // and print at 2.
    ExpectRows(rows, {{1, {Bracket(1217)}},
                      {2, {Bracket(307)}},
                      {3, {kUpper, "100"}},
                      {3, {kLower, "-1"}},
                      {2, {Bracket(308)}},
                      {3, {kUpper, "200"}},
                      {3, {kLower, "-2"}},
                      {1, {Bracket(506)}},
                      {2, {kUpper, "300"}},
                      {2, {kLower, "-3"}},
                      {1, {Bracket(456)}},
                      {2, {Bracket(457)}},
                      {3, {kUpper, "400"}},
                      {3, {kLower, "-4"}},
                      {2, {Bracket(458)}},
                      {3, {kUpper, "500"}},
                      {3, {kLower, "-5"}},
                      {1, {Bracket(467)}},
                      {2, {kUpper, "127"}},
                      {2, {kLower, "-2"}}});
}

// ---- Binarize settings --------------------------------------------------------------------

std::vector<Row> BinarizeRows(int level, int division, int binarize, Row target, int lower, int upper)
{
    // The target row comes in whole because both its caption and its value depend on the division;
    // the caller must already have set its level to level + 1. The bounds are passed lower first
    // but expected upper first.
    return {{level, {912, division}},   {level, {Bracket(921)}},          {level + 1, {899, binarize}}, target,
            {level + 1, {kUpper, std::to_string(upper)}}, {level + 1, {kLower, std::to_string(lower)}}};
}

TEST(DocumentSubRecordWriters, BinarizeSettingTargetFollowsDivision)
{
    // The division selects how the target is read: target 0 gives label 826 with value 6 under
    // division 0, but 909 with 915 under division 1. There targets 0 to 5 map to 915 to 920, so 6
    // is the first without a caption.
    const struct {
        uint8_t binarize;
        uint8_t division;
        int32_t target;
        int divisionCaption;
        int binarizeCaption;
        Row targetRow;
    } cases[] = {
        {0, 0, 1, 913, 6, {2, {826, 5}}},
        {1, 0, 0, 913, 5, {2, {826, 6}}},
        {1, 0, 4, 913, 5, {2, {826, kEmpty}}},
        {0, 1, 0, 914, 6, {2, {909, 915}}},
        {0, 1, 5, 914, 6, {2, {909, 920}}},
        {0, 1, 6, 914, 6, {2, {909, kEmpty}}},
        {2, 2, 1, kEmpty, kEmpty, {2, {kEmpty, kEmpty}}}, // only the indent and one comma
    };
    for (const auto& c : cases) {
        // The braces turn the uint8_t into an int; streamed as it is, it would appear as a
        // character.
        SCOPED_TRACE(testing::Message() << "division " << int{c.division} << " target " << c.target);
        CBinarizeSettingDocWriter writer;
        const std::vector<Cells> rows = RowsOfBoth(
            writer,
            [&](bool s) {
                return std::move(
                    Image(12, s).U8(0, c.binarize).U8(1, c.division).I32(4, c.target).U8(8, 3).U8(9, 250));
            },
            1);
        ExpectRows(rows, BinarizeRows(1, c.divisionCaption, c.binarizeCaption, c.targetRow, 3, 250));
    }
}

TEST(DocumentSubRecordWriters, BinarizeInvertRangeBetweenItsLines)
{
    // The target, lower and upper offsets match those of the binarize setting, but the lines
    // differ: no division line, the target first, the range under a heading of its own, and the
    // binarize line last.
    CBinarizeInvertDocWriter writer;
    const std::vector<Cells> rows = RowsOfBoth(
        writer, [](bool s) { return std::move(Image(12, s).U8(0, 1).I32(4, 0).U8(8, 17).U8(9, 201)); }, 1);
    ExpectRows(rows, {{1, {Bracket(1040)}},
                      {2, {826, 6}},
                      {2, {Bracket(187)}},
                      {3, {kUpper, "201"}},
                      {3, {kLower, "17"}},
                      {2, {899, 5}}});
}

// ---- Preprocessing ------------------------------------------------------------------------

constexpr size_t kStepBytes = 204;
// Filters start after three 32-bit fields. Eight of 24 bytes end at 12 + 192 = 204, exactly the
// step size, so these constants must change together.
constexpr size_t kFilterAt = 12;
constexpr size_t kFilterBytes = 24;

// Every filter kind but the binarize one, in both steps.
constexpr int32_t kOtherFilterKinds[2][8] = {{0, 1, 2, 3, 4, 5, 6, 8}, {9, 8, 6, 5, 4, 3, 2, 1}};

struct PreprocessCase {
    int32_t grayKind[2];
    int binarizeFilter; // the filter of step 0 whose kind is 7, -1 none
    int32_t operation;
};

// Builds two steps of 204 bytes, then three 32-bit values from offset 408, 420 bytes in all.
// Filter 3 of step 1, for example, starts at 204 + 12 + 3 * 24 = 288. PreprocessRows holds the
// matching expectations, so a value changed here must change there too.
Image PreprocessImage(bool s, const PreprocessCase& c)
{
    Image image(420, s);
    for (size_t step = 0; step < 2; ++step) {
        const size_t at = step * kStepBytes;
        // Both steps store 150, whatever the gray kind; the row is expected only for kind 1, so a
        // writer that always printed it would fail.
        image.I32(at, static_cast<int32_t>(step) + 1).I32(at + 4, c.grayKind[step]).I32(at + 8, 150);
        for (size_t j = 0; j < 8; ++j) {
            const size_t f = at + kFilterAt + j * kFilterBytes;
            const bool binarize = step == 0 && static_cast<int>(j) == c.binarizeFilter;
            image.I32(f, binarize ? 7 : kOtherFilterKinds[step][j]);
            // Also stored for the binarize filter, whose expected rows have no count line.
            image.U8(f + 20, static_cast<uint8_t>(10 + j));
            // A binarize setting sits 4 bytes into the filter with the same inner offsets as the
            // standalone record: target 2 under division 1 gives label 917, and the bounds are 30
            // and 40. The two flags behind it, 1 and 0, give labels 5 and 6.
            if (binarize)
                image.U8(f + 4, 1).U8(f + 5, 1).I32(f + 8, 2).U8(f + 12, 30).U8(f + 13, 40).U8(f + 16, 1).U8(f + 17, 0);
        }
    }
    // The operands 3 and 9 are fixed: the first is expected as label 808, the second has no
    // caption.
    return std::move(image.I32(408, c.operation).I32(412, 3).I32(416, 9));
}

std::vector<Row> PreprocessRows(int level, const PreprocessCase& c)
{
    const int objects[] = {1060, 1870};
    const int grays[] = {6, 1062, 1063, 1064, 1065, 1066};
    // Indexed by filter kind. Entry 7 only keeps the later kinds in place, since kOtherFilterKinds
    // contains no 7 and the binarize branch names 1073 itself.
    const int filters[] = {6, 1067, 1068, 1069, 1070, 1071, 1072, 1073, 896, 897};
    std::vector<Row> rows;
    for (int step = 0; step < 2; ++step) {
        rows.push_back({level, {Bracket(807 + step)}});
        rows.push_back({level + 1, {810, objects[step]}});
        const int32_t gray = c.grayKind[step];
        // The range check comes first because the cases include gray kinds -1 and 6, which would
        // index outside the table.
        rows.push_back({level + 1, {811, gray >= 0 && gray <= 5 ? grays[gray] : kEmpty}});
        if (gray == 1)
            rows.push_back({level + 1, {1103, "150"}});
        for (int j = 0; j < 8; ++j) {
            rows.push_back({level + 1, {Bracket(812 + j)}});
            if (step == 0 && j == c.binarizeFilter) {
                rows.push_back({level + 2, {812 + j, 1073}});
                for (const Row& r : BinarizeRows(level + 2, 914, 5, {level + 3, {909, 917}}, 30, 40))
                    rows.push_back(r);
                rows.push_back({level + 2, {865, 5}});
                rows.push_back({level + 2, {866, 6}});
            } else {
                rows.push_back({level + 2, {812 + j, filters[kOtherFilterKinds[step][j]]}});
                rows.push_back({level + 2, {1435, std::to_string(10 + j)}});
            }
        }
    }
    rows.push_back({level, {Bracket(809)}});
    rows.push_back({level + 1, {821, c.operation == 0 ? 6 : c.operation == 1 ? 1074 : c.operation == 2 ? 1075 : kEmpty}});
    rows.push_back({level + 1, {"[1]"}});
    rows.push_back({level + 2, {1687, 808}});
    // Operation 0 uses a single expression; any other value, even the uncaptioned 3, is expected
    // to print the second one as well.
    if (c.operation != 0) {
        rows.push_back({level + 1, {"[2]"}});
        rows.push_back({level + 2, {1687, kEmpty}});
    }
    return rows;
}

TEST(DocumentSubRecordWriters, PreprocessStepsFiltersAndOperation)
{
    // The binarize filter is tried in the middle, in no slot, in the first and in the last, so a
    // fault at either end of the filter loop would show.
    const PreprocessCase cases[] = {
        {{0, 2}, 3, 0},  // filter 3 binarizes; operation disabled: one expression
        {{1, 1}, -1, 1}, // magnification of both steps; two expressions
        {{6, 5}, 0, 2},
        {{-1, 3}, 7, 3}, // uncaptioned gray kind and operation
    };
    for (const PreprocessCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "filter " << c.binarizeFilter << " operation " << c.operation);
        CPreprocessDocWriter writer;
        ExpectRows(RowsOfBoth(writer, [&](bool s) { return PreprocessImage(s, c); }, 1), PreprocessRows(1, c));
    }
}

// A filter kind outside the list prints the empty value and still its count.
TEST(DocumentSubRecordWriters, PreprocessUnknownFilterKindKeepsItsCount)
{
    CPreprocessDocWriter writer;
    const std::vector<Cells> rows = RowsOfBoth(
        writer, [](bool s) { return std::move(Image(420, s).I32(kFilterAt, 10).U8(kFilterAt + 20, 99)); }, 0);
    // Guards the iterator range below, which would be invalid if the writer printed too few rows.
    ASSERT_GT(rows.size(), 6u);
    // Rows 0 to 2 are the step heading, the object and the gray kind. Gray kind 0 adds no
    // magnification line, so the first filter's three rows start at index 3.
    ExpectRows({rows.begin() + 3, rows.begin() + 6}, {{1, {Bracket(812)}}, {2, {812, kEmpty}}, {2, {1435, "99"}}});
}

// ---- Byte order and bad input -------------------------------------------------------------

std::vector<AnyWriter> AllWriters()
{
    // Each writer is paired with the converter of the same record, whatever its name: ShortPoint
    // with CPointConv, LimitLine with CRectConv. The record size comes from the converter's table.
    // One random generator runs through the whole list, so an entry inserted in the middle changes
    // the records drawn for those after it.
    return {
        Entry<CLowerUpperDocWriter, CLowerUpperConv>("LowerUpper"),
        Entry<CLowerUpperTwinDocWriter, CLowerUpperTwinConv>("LowerUpperTwin"),
        Entry<CULongRangeDocWriter, CULongRangeConv>("ULongRange"),
        Entry<CShortRangeDocWriter, CShortRangeConv>("ShortRange"),
        Entry<CCharRangeDocWriter, CCharRangeConv>("CharRange"),
        Entry<CUCharRangeDocWriter, CUCharRangeConv>("UCharRange"),
        Entry<CNumericJudgementDocWriter, CNumericJudgementConv>("NumericJudgement"),
        Entry<CPointXYDocWriter, CPointXYConv>("PointXY"),
        Entry<CShortPointDocWriter, CPointConv>("ShortPoint"),
        Entry<CLimitLineDocWriter, CRectConv>("LimitLine"),
        Entry<CStartEndPointDocWriter, CLineConv>("StartEndPoint"),
        Entry<CNoiseRemoveDocWriter, CNoiseRemoveConv>("NoiseRemove"),
        Entry<CCSearchDetailsDocWriter, CCSearchDetailsConv>("CSearchDetails"),
        Entry<CCSearchJudgeDocWriter, CCSearchJudgeConv>("CSearchJudge"),
        Entry<CBinarizeSettingDocWriter, CBinarizeSettingConv>("BinarizeSetting"),
        Entry<CBinarizeInvertDocWriter, CBinarizeInvertConv>("BinarizeInvert"),
        Entry<CPreprocessDocWriter, CPreprocessConv>("Preprocess"),
    };
}

// The converter's own conversion to the sensor's order, printed with swap 1, gives the text
// of the PC-order record with swap 0: every field is turned round once, none twice.
TEST(DocumentSubRecordWriters, SensorOrderThroughTheConverterPrintsTheSame)
{
    // The fixed seed repeats the same records on every run, so a reported round can be reproduced.
    ExpectSensorOrderPrintsTheSame(AllWriters(), 28120);
}

// Random records in heap buffers of exactly their size, and shorter ones: nothing read
// outside (the sanitizer build watches), every line ends, a missing byte reads 0.
TEST(DocumentSubRecordWriters, RandomAndShortRecordsStayInside)
{
    // Swap flags 0, 1 and 2 are all tried, and the shortened copy may have length 0. A null image
    // must print the same text as a record of zeros.
    ExpectRandomRecordsStayInside(AllWriters(), 4120);
}

} // namespace
