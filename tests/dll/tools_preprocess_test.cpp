// Image preprocessing (chains of gray conversion and filters, the operation on two
// images), the two-level binarize setting and the noise-removal step.
#include "dll/tools/preprocess.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "platform/format.h"
#include "tests/dll/modules_test_support.h"

namespace {

using namespace modules_test;

// Checks the small records alone before they appear inside the whole preprocessing record, so that
// a fault in one of them can be told from a wrong offset in the larger layout.
TEST(Preprocess, GoldenSmallRecords)
{
    const Golden cases[] = {
        {"magnification", &MakeConv<CMagnificationConv>, 4, "M", [](Placer& p) { p.I32(0, -150); },
         "M.Magnification=-150\n"},
        {"gray setting", &MakeConv<CGraySettingConv>, 8, "K.Preproces_1.GraySetting",
         [](Placer& p) {
             p.I32(0, 3);
             // 0x00012345 is 74565, too large for 16 bits and made of different bytes, so a
             // shortened or wrongly ordered word gives another number.
             p.I32(4, 0x00012345);
         },
         "K.Preproces_1.GraySetting.Kind=GammaMinus\n"
         "K.Preproces_1.GraySetting.Detail.Magnification=74565\n"},
        {"filter, binarize in three levels", &MakeConv<CFilterSettingConv>, 24, "K.Preproces_0.FilterSetting_3",
         [](Placer& p) {
             p.I32(0, 7);
             // The first byte switches Binarize on and the second is the Division. With Division 1
             // the word at 8 is read as a Target, so 4 means MiddleAndDrak; Division 0 would take
             // it as an Invert value.
             p.Raw(4, {1, 1});
             p.I32(8, 4);
             p.Raw(12, {10, 250});
             p.Raw(16, {1, 0});
             p.U8(20, 200);
         },
         "K.Preproces_0.FilterSetting_3.Kind=Binarize\n"
         "K.Preproces_0.FilterSetting_3.Detail.Threshold.Binarize=AutoEnable\n"
         "K.Preproces_0.FilterSetting_3.Detail.Threshold.Division=Light_Middle_Dark\n"
         "K.Preproces_0.FilterSetting_3.Detail.Threshold.Target.Target=MiddleAndDrak\n"
         "K.Preproces_0.FilterSetting_3.Detail.Threshold.Range.UCharLower=10\n"
         "K.Preproces_0.FilterSetting_3.Detail.Threshold.Range.UCharUpper=250\n"
         "K.Preproces_0.FilterSetting_3.Detail.HoleFill=TRUE\n"
         "K.Preproces_0.FilterSetting_3.Detail.Boarder=FALSE\n"
         "K.Preproces_0.FilterSetting_3.Times=200\n"},
        {"filter detail, binarize in two levels", &MakeConv<CFilterDetailConv>, 16, "D",
         [](Placer& p) {
             p.Raw(0, {0, 0});
             // With Division 0 the same word is written under the Invert key, and 1 is Revers.
             p.I32(4, 1);
             p.Raw(8, {0, 255});
             p.Raw(12, {0, 1});
         },
         "D.Threshold.Binarize=AutoDisable\nD.Threshold.Division=Light_Dark\nD.Threshold.Target.Invert=Revers\n"
         "D.Threshold.Range.UCharLower=0\nD.Threshold.Range.UCharUpper=255\nD.HoleFill=FALSE\nD.Boarder=TRUE\n"},
        {"operation", &MakeConv<CPreprocessOperationConv>, 12, "K.Operation",
         [](Placer& p) {
             p.I32(0, 2);
             p.I32(4, 2);
             p.I32(8, 6);
         },
         "K.Operation.Kind=Absolute\nK.Operation.Expression_0=PreprocessA\n"
         "K.Operation.Expression_1=OldAllPreprocess\n"},
        {"binarize and invert", &MakeConv<CBinarizeInvertConv>, 12, "ASearch.Threshold",
         [](Placer& p) {
             // Binarize is a single byte here, but Invert is a word and starts at 4. There is no
             // Division, so the word is written as Invert without a choice.
             p.U8(0, 1);
             p.I32(4, 1);
             p.Raw(8, {0, 255});
         },
         "ASearch.Threshold.Binarize=AutoEnable\nASearch.Threshold.Invert=Revers\n"
         "ASearch.Threshold.Range.UCharLower=0\nASearch.Threshold.Range.UCharUpper=255\n"},
        {"noise removal", &MakeConv<CNoiseRemoveConv>, 8, "Area.AreaNoiseRemove_3",
         [](Placer& p) {
             p.I32(0, 2);
             p.U8(4, 200);
         },
         "Area.AreaNoiseRemove_3.NoiseRemoveKind=NoiseRemoveContract\nArea.AreaNoiseRemove_3.NoiseRemoveTimes=200\n"},
    };
    for (const Golden& g : cases)
        ExpectGolden(g);
}

// ---- The whole preprocessing record -----------------------------------------------------

// Filter f of chain s: kind f; binarize setting of Division f mod 2, its Target word a
// value that has a name in that division; distinct ranges, flags and counts.
int32_t TargetWordOf(int f)
{
    // Even filters have Division 0 and step through the three Invert values: 0, 2, 4 and 6 give 0,
    // 1, 2 and 0. Odd filters have Division 1 and use the six Target values: 1, 3, 5 and 7 give 1,
    // 3, 5 and 1.
    return f % 2 == 0 ? (f / 2) % 3 : f % 6;
}

// One chain takes 204 bytes: the object, the gray kind and the magnification in 12, then eight
// filters of 24. The values depend on s and f, so that a chain or filter read from the wrong
// offset is noticed. PreprocessText must follow each change made here.
void PlaceStep(Placer& p, uint32_t step, int s)
{
    p.I32(step, s + 1);
    p.I32(step + 4, s + 1);
    p.I32(step + 8, 100 * s + 5);
    for (int f = 0; f < 8; ++f) {
        const uint32_t filter = step + 12 + 24 * f;
        p.I32(filter, f);
        p.Raw(filter + 4, {static_cast<uint8_t>(f % 2), static_cast<uint8_t>(f % 2)});
        p.I32(filter + 8, TargetWordOf(f));
        p.Raw(filter + 12, {static_cast<uint8_t>(f), static_cast<uint8_t>(200 + f)});
        // HoleFill and Boarder get opposite values, so exchanging the two flags would change the
        // text.
        p.Raw(filter + 16, {static_cast<uint8_t>(f % 2), static_cast<uint8_t>(1 - f % 2)});
        // The counts are 0 to 7 in the first chain and 10 to 17 in the second.
        p.U8(filter + 20, 10 * s + f);
    }
}

// A Golden row takes a function with the Placer as its one argument, so offset and chain number
// are fixed here.
void PlaceFirstStep(Placer& p)
{
    PlaceStep(p, 0, 0);
}

// The second chain starts at 204 and the operation at 408; its three words end the record at 420.
void PlacePreprocess(Placer& p)
{
    PlaceStep(p, 0, 0);
    PlaceStep(p, 204, 1);
    p.I32(408, 1);
    p.I32(412, 3);
    p.I32(416, 0);
}

std::string PreprocessText(const std::string& k)
{
    // Indexed by chain, not by the stored word: chain s holds the word s + 1, so ReferenceImage
    // stands for 1 and Contrast, in the next table, for 1 as well.
    const char* const objects[] = {"ReferenceImage", "OldPreprocessAImage"};
    const char* const grays[] = {"Contrast", "GammaPlus"};
    // The position in this table is the stored kind, because filter f has kind f.
    const char* const kinds[] = {"None",         "SmoothAvaraging", "SmoothMedian", "EdgeSharpen",
                                 "EdgeExtract",  "EdgeHorizontal",  "EdgeVertical", "Binarize"};
    const char* const inverts[] = {"NonRevers", "Revers", "MaxBinaryReversMode"};
    const char* const targets[] = {"Light", "Middle", "Drak", "LightAndMiddle", "MiddleAndDrak", "LightAndDrak"};
    std::string t;
    for (int s = 0; s < 2; ++s) {
        const std::string step = Format("%s.Preproces_%d", k.c_str(), s);
        t += Format("%s.ProcessObject=%s\n", step.c_str(), objects[s]);
        t += Format("%s.GraySetting.Kind=%s\n", step.c_str(), grays[s]);
        t += Format("%s.GraySetting.Detail.Magnification=%d\n", step.c_str(), 100 * s + 5);
        for (int f = 0; f < 8; ++f) {
            const std::string filter = Format("%s.FilterSetting_%d", step.c_str(), f);
            const std::string threshold = filter + ".Detail.Threshold";
            t += Format("%s.Kind=%s\n", filter.c_str(), kinds[f]);
            t += Format("%s.Binarize=%s\n", threshold.c_str(), f % 2 ? "AutoEnable" : "AutoDisable");
            t += Format("%s.Division=%s\n", threshold.c_str(), f % 2 ? "Light_Middle_Dark" : "Light_Dark");
            // Each filter has exactly one of the two lines, so it takes 9 lines in either
            // division. That makes 3 + 8 x 9 = 75 lines for a chain and 2 x 75 + 3 = 153 for the
            // record.
            if (f % 2)
                t += Format("%s.Target.Target=%s\n", threshold.c_str(), targets[TargetWordOf(f)]);
            else
                t += Format("%s.Target.Invert=%s\n", threshold.c_str(), inverts[TargetWordOf(f)]);
            t += Format("%s.Range.UCharLower=%d\n", threshold.c_str(), f);
            t += Format("%s.Range.UCharUpper=%d\n", threshold.c_str(), 200 + f);
            t += Format("%s.Detail.HoleFill=%s\n", filter.c_str(), f % 2 ? "TRUE" : "FALSE");
            t += Format("%s.Detail.Boarder=%s\n", filter.c_str(), f % 2 ? "FALSE" : "TRUE");
            t += Format("%s.Times=%d\n", filter.c_str(), 10 * s + f);
        }
    }
    t += k + ".Operation.Kind=Substruction\n";
    t += k + ".Operation.Expression_0=PreprocessB\n";
    t += k + ".Operation.Expression_1=CaptureImage\n";
    return t;
}

size_t LineCount(const std::string& text)
{
    // Relies on each line ending in '\n', as the texts built above do.
    return static_cast<size_t>(std::count(text.begin(), text.end(), '\n'));
}

TEST(Preprocess, WholeRecordIn153Lines)
{
    const std::string text = PreprocessText("Edge.EdgePreprocess");
    EXPECT_EQ(LineCount(text), 153u);
    const Golden g{"preprocess", &MakeConv<CPreprocessConv>, 420, "Edge.EdgePreprocess", &PlacePreprocess, text};
    ExpectGolden(g);

    // The expected text is cut from the whole one just before the first key of Preproces_1, which
    // leaves the 75 lines of the first chain. The key passed in already contains Preproces_0.
    const Golden step{"one chain", &MakeConv<CPreprocessStepConv>, 204, "Edge.EdgePreprocess.Preproces_0",
                      &PlaceFirstStep, text.substr(0, text.find("Edge.EdgePreprocess.Preproces_1."))};
    ExpectGolden(step);
}

// A Division of 2 names no member: the filter has no Target line, reading keeps the word
// and SwapBytes leaves it in its old order, in the whole record too.
TEST(Preprocess, DivisionWithoutMemberLeavesTheTargetWord)
{
    Record pc(420, 0);
    Placer p(pc, false);
    PlacePreprocess(p);
    // Filter 5 of the second chain, at 204 + 12 + 120 = 336. As an odd filter it had Division 1
    // and a Target line before the next statement changes it.
    const uint32_t filter = 204 + 12 + 24 * 5;
    pc[filter + 5] = 2;
    // Four different bytes, so that a reversal of the word could not go unnoticed.
    p.Raw(filter + 8, {0x11, 0x22, 0x33, 0x44});

    CPreprocessConv conv;
    const std::string text = TextOf(conv, pc, 0, "K");
    // One line fewer than the 153 of the full record: the Target line of this filter is gone and
    // the others remain.
    EXPECT_EQ(LineCount(text), 152u);
    EXPECT_EQ(text.find("K.Preproces_1.FilterSetting_5.Detail.Threshold.Target"), std::string::npos);
    // The line for Division is still written, and the 2 appears under the name of value 0.
    EXPECT_NE(text.find("K.Preproces_1.FilterSetting_5.Detail.Threshold.Division=Light_Dark\n"), std::string::npos);

    // Without a Division line the stored 2 stays, and neither member key is read.
    const std::string targets = "K.Preproces_1.FilterSetting_5.Detail.Threshold.Target.Target=Drak\n"
                                "K.Preproces_1.FilterSetting_5.Detail.Threshold.Target.Invert=Revers\n";
    EXPECT_EQ(Read(conv, targets, pc, 0, "K"), pc);

    Record swapped = pc;
    conv.SwapBytes(swapped.data(), 1, -1);
    // After the swap the neighbouring words are reversed, but these four bytes stand as they were
    // placed.
    EXPECT_EQ(Record(swapped.begin() + filter + 8, swapped.begin() + filter + 12), (Record{0x11, 0x22, 0x33, 0x44}));
    // The word is skipped in this direction as well. Were it reversed in only one of them, the
    // record would not come back equal.
    conv.SwapBytes(swapped.data(), 0, -1);
    EXPECT_EQ(swapped, pc);
}

// Counts are unsigned bytes: 200 stays 200, a text of 300 stores its low byte 44.
TEST(Preprocess, CountsAreUnsignedBytes)
{
    CNoiseRemoveConv noise;
    // 300 is 256 + 44, so 44 is stored at offset 4, and the kind, which has no line, stays 0.
    EXPECT_EQ(Read(noise, "N.NoiseRemoveTimes=300\n", Record(8, 0), 0, "N"), (Record{0, 0, 0, 0, 44, 0, 0, 0}));
    // -1 stores 255 in the same place with swap 1, as a single byte has no order to change.
    EXPECT_EQ(Read(noise, "N.NoiseRemoveTimes=-1\n", Record(8, 0), 1, "N"), (Record{0, 0, 0, 0, 255, 0, 0, 0}));
    EXPECT_EQ(TextOf(noise, {0, 0, 0, 0, 255, 0, 0, 0}, 0, "N"),
              "N.NoiseRemoveKind=NoiseRemoveNone\nN.NoiseRemoveTimes=255\n");

    CFilterSettingConv filter;
    Record stored(24, 0);
    stored[20] = 9;
    stored[21] = 0x5A;
    // This byte lies right behind Times. Storing 300 as more than one byte would overwrite it,
    // which the last check of the test would show.
    EXPECT_EQ(Read(filter, "F.Kind=EdgeSharpen\n", stored, 0, "F")[20], 9) << "a missing Times keeps the count";
    EXPECT_EQ(Read(filter, "F.Times=300\n", stored, 0, "F")[20], 44);
    EXPECT_EQ(Read(filter, "F.Times=300\n", stored, 0, "F")[21], 0x5A);
}

// A flag is FALSE only for the exact text "FALSE"; a missing line keeps it.
TEST(Preprocess, FlagsAreFalseOnlyForFALSE)
{
    CFilterDetailConv conv;
    const struct {
        const char* value; // nullptr: no line
        uint8_t stored;
        uint8_t expected;
    } cases[] = {
        {"TRUE", 0, 1}, {"FALSE", 1, 0}, {"false", 0, 1}, {"", 0, 1}, {"0", 0, 1}, {nullptr, 0, 0}, {nullptr, 1, 1},
    };
    for (const auto& c : cases) {
        for (uint8_t swap : {0, 1}) {
            // Both flags start from the stored value of the case, so the rows with no line can
            // tell a kept flag from one that is set anew.
            Record old(16, 0);
            old[12] = c.stored;
            old[13] = c.stored;
            // A null value leaves out both lines instead of writing a line with nothing after the
            // equals sign; the two cases have different results when the flag was 0.
            const std::string text =
                c.value ? Format("D.HoleFill=%s\nD.Boarder=%s\n", c.value, c.value) : std::string();
            const Record r = Read(conv, text, old, swap, "D");
            EXPECT_EQ(r[12], c.expected) << (c.value ? c.value : "no line");
            EXPECT_EQ(r[13], c.expected) << (c.value ? c.value : "no line");
        }
    }
}

// Missing lines keep enumerations, the magnification and the bytes no row names; with
// swap 1 each kept 32-bit value is stored reversed, bytes never.
TEST(Preprocess, MissingLinesKeepTheirFields)
{
    CBinarizeInvertConv conv;
    // Bytes 1 to 3 and 10 to 11 are the unnamed ones, marked 0xB1 to 0xB5. Only bytes 4 to 7 form
    // a word, so with swap 1 its 00 00 00 02 must turn into 02 00 00 00 and nothing else may move.
    const Record old = {1, 0xB1, 0xB2, 0xB3, 0x00, 0x00, 0x00, 0x02, 7, 8, 0xB4, 0xB5};
    EXPECT_EQ(Read(conv, "", old, 0, "B"), old);
    EXPECT_EQ(Read(conv, "", old, 1, "B"), (Record{1, 0xB1, 0xB2, 0xB3, 0x02, 0, 0, 0, 7, 8, 0xB4, 0xB5}));
    // A name that no member has keeps the word as well.
    EXPECT_EQ(Read(conv, "B.Invert=Upside\nB.Binarize=Maybe\n", old, 0, "B"), old);

    CGraySettingConv gray;
    Record g(8, 0);
    // The magnification has no line below and must still be 1234 after Kind has changed from 0 to
    // 5.
    Placer(g, false).I32(4, 1234);
    Record expected = g;
    Placer(expected, false).I32(0, 5);
    EXPECT_EQ(Read(gray, "G.Kind=Center\n", g, 0, "G"), expected);
}

// Bytes that no row names pass through reading, writing and SwapBytes in both orders.
TEST(Preprocess, UnnamedBytesPassThrough)
{
    const struct {
        const char* name;
        ConvFactory make;
        uint32_t size;
        // Offsets of the bytes between and behind the named fields; they have to be revised
        // whenever the layout of the record changes.
        std::vector<uint32_t> unnamed;
        uint32_t division; // set to 1, so that the Target word is converted too; 0: none
    } cases[] = {
        {"filter", &MakeConv<CFilterSettingConv>, 24, {6, 7, 14, 15, 18, 19, 21, 22, 23}, 5},
        {"filter detail", &MakeConv<CFilterDetailConv>, 16, {2, 3, 10, 11, 14, 15}, 1},
        {"binarize and invert", &MakeConv<CBinarizeInvertConv>, 12, {1, 2, 3, 10, 11}, 0},
        {"noise removal", &MakeConv<CNoiseRemoveConv>, 8, {5, 6, 7}, 0},
    };
    const auto unnamedOf = [](const Record& r, const std::vector<uint32_t>& at) {
        Record bytes;
        for (uint32_t i : at)
            bytes.push_back(r[i]);
        return bytes;
    };
    for (const auto& c : cases) {
        const auto conv = c.make();
        Record r(c.size);
        // Neighbouring bytes differ, so reversing a word always changes it.
        for (uint32_t i = 0; i < c.size; ++i)
            r[i] = static_cast<uint8_t>(37 * i + 11);
        // The pattern alone would put 196 at offset 5 of the filter and 48 at offset 1 of the
        // detail, and neither names a Target member. Setting 1 brings the Target word into the
        // conversion.
        if (c.division != 0)
            r[c.division] = 1;
        const Record unnamed = unnamedOf(r, c.unnamed);
        for (uint8_t swap : {0, 1}) {
            const std::string text = TextOf(*conv, r, swap, "K");
            // The text is read back over the record it was written from. Unnamed bytes have no
            // line, so they must come through from the starting record.
            EXPECT_EQ(unnamedOf(Read(*conv, text, r, swap, "K"), c.unnamed), unnamed) << c.name;
            Record swapped = r;
            conv->SwapBytes(swapped.data(), swap, -1);
            // Makes sure that SwapBytes did change something; otherwise the next check would hold
            // even if it did nothing.
            EXPECT_NE(swapped, r) << c.name;
            EXPECT_EQ(unnamedOf(swapped, c.unnamed), unnamed) << c.name;
        }
    }
}

} // namespace
