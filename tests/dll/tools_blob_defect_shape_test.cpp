// The records of the blob, defect and shape tools.
#include "dll/tools/blob_defect_shape.h"

#include <gtest/gtest.h>

#include "tests/dll/judge_range_test_support.h"

namespace {

using namespace modules_test;
using judge_range_test::PlaceRanges;
using judge_range_test::RangesText;

// The order is that of the ranges in all three judgement records, so moving a name here would pair
// it with another range's numbers.
const std::vector<std::string> kCommonItems = {"Count",    "Area",     "Periphery", "FeretX",  "FeretY",
                                               "GravityX", "GravityY", "CenterX",   "CenterY", "Angle"};

// The list is taken by value: the names are changed in this copy and the caller's list stays as it
// was.
std::vector<std::string> Prefixed(const std::string& prefix, std::vector<std::string> names)
{
    for (std::string& name : names)
        name = prefix + name;
    return names;
}

// The extra names go behind the common ten before the prefix is added, so they get it too:
// "BlobJudge" with "DeviateX" gives BlobJudgeDeviateX. The shape judgement passes an empty prefix
// and gets the bare names.
std::vector<std::string> CommonItemsAnd(const std::string& prefix, const std::vector<std::string>& more)
{
    std::vector<std::string> names = kCommonItems;
    names.insert(names.end(), more.begin(), more.end());
    return Prefixed(prefix, names);
}

// Four noise steps (kind, times) and the area filter.
void PlaceNoise(Placer& p)
{
    const int32_t kinds[] = {1, 2, 0, 2};
    // 255 and 128 lie above the signed byte range, so the expected text shows that the times are
    // written unsigned, unlike the detect bytes of other judgements.
    const uint8_t times[] = {3, 255, 0, 128};
    // A step takes 8 bytes, the kind word and then the times byte; the three bytes behind it are
    // not written. Step 3 stands at 24 and 28, so the area filter follows at 32 and 36 and closes
    // the 40-byte record.
    for (uint32_t s = 0; s < 4; ++s) {
        p.I32(8 * s, kinds[s]);
        p.U8(8 * s + 4, times[s]);
    }
    p.I32(32, 100);
    p.I32(36, -2); // 0xFFFFFFFE: written signed like every 32-bit value
}

// The values are spelled out here rather than computed from PlaceNoise, so a change to its tables
// must be repeated in this text. The key is a parameter because the blob, defect and shape records
// share one converter and differ in their prefix.
std::string NoiseText(const std::string& key)
{
    const char* k = key.c_str();
    // Ten lines take the prefix, so k is passed ten times; a line added to the format needs
    // another k.
    return Format("%s.BlobNoiseRemove_0.NoiseRemoveKind=NoiseRemoveExpand\n%s.BlobNoiseRemove_0.NoiseRemoveTimes=3\n"
                  "%s.BlobNoiseRemove_1.NoiseRemoveKind=NoiseRemoveContract\n"
                  "%s.BlobNoiseRemove_1.NoiseRemoveTimes=255\n"
                  "%s.BlobNoiseRemove_2.NoiseRemoveKind=NoiseRemoveNone\n%s.BlobNoiseRemove_2.NoiseRemoveTimes=0\n"
                  "%s.BlobNoiseRemove_3.NoiseRemoveKind=NoiseRemoveContract\n"
                  "%s.BlobNoiseRemove_3.NoiseRemoveTimes=128\n"
                  "%s.BlobNoiseRemoveAreaFilter.ULongLower=100\n%s.BlobNoiseRemoveAreaFilter.ULongUpper=-2\n",
                  k, k, k, k, k, k, k, k, k, k);
}

// The four enumerated words the detail records share: an order, hole filling on, border
// removal on, adjusted coordinates.
void PlaceDetailWords(Placer& p, int32_t order)
{
    // These words fill bytes 0 to 15, and the records' own fields begin at 16. The order is left
    // to the caller because the same place has different names by record: the blob detail's 2 is
    // SortLabelAreaDescend, the defect detail's 4 is BinOrderYAscendXAscend.
    p.I32(0, order);
    p.I32(4, 1);
    p.I32(8, 1);
    p.I32(12, 1);
}

TEST(BlobDefectShapeRecords, Golden)
{
    // The item words are written as signed 32-bit numbers, so a set top bit gives a negative one:
    // 0x800201A5 becomes -2147352155. Bits that no item has are kept in it too.
    const Golden cases[] = {
        // Number of labels, area and total area: bits 0, 1 and 8.
        {"blob items", &MakeConv<CBlobItemConv>, 4, "B.BlobItems", [](Placer& p) { p.Word(0, 259); },
         "B.BlobItems.BlobItem=259\n"},
        {"defect items, all bits", &MakeConv<CDefectItemConv>, 4, "D.DefectItems",
         [](Placer& p) { p.Word(0, 0xFFFFFFFFu); }, "D.DefectItems.DefectItem=-1\n"},
        {"shape items with bits no item has", &MakeConv<CShapeItemsConv>, 4, "S.Items",
         [](Placer& p) { p.Word(0, 0x800201A5u); }, "S.Items.ShapeItems=-2147352155\n"},
        {"blob noise", &MakeConv<CBlobNoiseRemoveConv>, 40, "B.Blobnoise", &PlaceNoise, NoiseText("B.Blobnoise")},
        {"defect noise", &MakeConv<CBlobNoiseRemoveConv>, 40, "D.Defectnoise", &PlaceNoise,
         NoiseText("D.Defectnoise")},
        {"shape noise", &MakeConv<CBlobNoiseRemoveConv>, 40, "S.Noise", &PlaceNoise, NoiseText("S.Noise")},
        {"deviation reference", &MakeConv<CDeviateSettingConv>, 8, "V",
         [](Placer& p) {
             p.I16(0, -300);
             p.I32(4, 1);
         },
         "V.DeviateSettingLabel=-300\nV.DeviateSettingPosition=CenterPosition\n"},
        {"blob detail", &MakeConv<CBlobDetailConv>, 28, "B.BlobDetailes",
         [](Placer& p) {
             PlaceDetailWords(p, 2);
             p.I16(16, 0x7FFF);
             // The deviation record is nested at 20, so its label, at 0 when it stands alone, is
             // here at 20 and its position word, at 4 alone, is at 24.
             p.I16(20, 12);
             p.I32(24, 0);
         },
         "B.BlobDetailes.BlobDetailOrder=SortLabelAreaDescend\nB.BlobDetailes.BlobDetailFill=BinHoleFill\n"
         "B.BlobDetailes.BlobDetailBoarder=BinBoarderRemove\n"
         "B.BlobDetailes.BlobDetailCoodinate=AdjustedCoordinate\nB.BlobDetailes.BlobDetailLabelNum=32767\n"
         "B.BlobDetailes.BlobDetailDeviate.DeviateSettingLabel=12\n"
         "B.BlobDetailes.BlobDetailDeviate.DeviateSettingPosition=GravityPosition\n"},
        {"defect detail", &MakeConv<CDefectDetailesConv>, 20, "D.DefectDetailes",
         [](Placer& p) {
             PlaceDetailWords(p, 4);
             // The lowest 16-bit value, as the blob detail above takes the highest, 0x7FFF.
             p.I16(16, -32768);
         },
         "D.DefectDetailes.Order=BinOrderYAscendXAscend\nD.DefectDetailes.Fill=BinHoleFill\n"
         "D.DefectDetailes.Boarder=BinBoarderRemove\nD.DefectDetailes.Coordinate=AdjustedCoordinate\n"
         "D.DefectDetailes.LabelNum=-32768\n"},
        {"shape detail", &MakeConv<CShapeDetailesConv>, 24, "S.Detailes",
         [](Placer& p) {
             PlaceDetailWords(p, 1);
             // Three 16-bit fields stand side by side up to byte 21, which leaves the last two
             // bytes of the 24 without a field.
             p.I16(16, 5);
             p.I16(18, -1);
             p.I16(20, 0x0102);
         },
         "S.Detailes.Order=BinOrderAreaAscend\nS.Detailes.Fill=BinHoleFill\nS.Detailes.Boarder=BinBoarderRemove\n"
         "S.Detailes.Coordinate=AdjustedCoordinate\nS.Detailes.LabelNum=5\nS.Detailes.OffsetX=-1\n"
         "S.Detailes.OffsetY=258\n"},
        {"blob judgement", &MakeConv<CBlobJudgeConv>, 112, "B.BlobJudgement",
         [](Placer& p) {
             p.I32(0, 1);
             p.I32(4, -5);
             // Ranges start behind the designation and the label: 8 + 13 * 8 is 112, the record's
             // size. The 13 must match the ten common names plus the three added in the expected
             // text.
             PlaceRanges(p, 8, 13);
         },
         "B.BlobJudgement.BlobJudgeDesignation=DesignationSpecify\nB.BlobJudgement.BlobJudgeLabel=-5\n" +
             RangesText("B.BlobJudgement", CommonItemsAnd("BlobJudge", {"DeviateX", "DeviateY", "TotalArea"}))},
        {"defect judgement", &MakeConv<CDefectJudgeConv>, 88, "D.DefectJudgement",
         [](Placer& p) {
             p.I32(0, 1);
             // 70000 does not fit in 16 bits, so it shows that the judgement's label is a full
             // 32-bit number, unlike the detail records' label numbers.
             p.I32(4, 70000);
             PlaceRanges(p, 8, 10, 5);
         },
         "D.DefectJudgement.DefectJudgeDesignation=DefectDesignationSpecify\n"
         "D.DefectJudgement.DefectJudgeLabel=70000\n" +
             RangesText("D.DefectJudgement", CommonItemsAnd("DefectJudge", {}), 5)},
        // 30 lines: the designation, the label and 14 ranges.
        {"shape judgement", &MakeConv<CShapeJudgementConv>, 120, "S.Judgement",
         [](Placer& p) {
             p.I32(0, 1);
             p.I32(4, 3);
             PlaceRanges(p, 8, 14, 1);
         },
         "S.Judgement.Designation=Specify\nS.Judgement.Label=3\n" +
             RangesText("S.Judgement", CommonItemsAnd("", {"WidthMin", "WidthMax", "HeightMin", "HeightMax"}), 1)},
    };
    for (const Golden& g : cases)
        ExpectGolden(g);
}

// In the sensor's order the word keeps its bytes in place and mirrors the bits of each.
TEST(BlobDefectShapeRecords, ItemWordInTheSensorsLayout)
{
    CBlobItemConv conv;
    // 259 is 0x0103, in PC order the bytes 03 01 00 00. Mirroring the bits turns 03 (00000011)
    // into C0 and 01 into 80, while the bytes stay where they are.
    const Record sensor{0xC0, 0x80, 0x00, 0x00};
    EXPECT_EQ(TextOf(conv, sensor, 1, "B"), "B.BlobItem=259\n");
    // The record starts as 0xEE throughout, so a byte the read failed to write would show.
    EXPECT_EQ(Read(conv, "B.BlobItem=259\n", Record(4, 0xEE), 1, "B"), sensor);
    Record r = sensor;
    conv.SwapBytes(r.data(), 0, -1);
    EXPECT_EQ(r, (Record{0x03, 0x01, 0x00, 0x00}));
}

// What a missing label number does differs by record: the defect detail's LabelNum and the
// deviation's label become 0 (also with swap 1), the blob detail's and the shape detail's
// label numbers, offsets and the judgement labels keep their values.
TEST(BlobDefectShapeRecords, MissingLabelNumbers)
{
    const struct {
        const char* name;
        ConvFactory make;
        uint32_t size;
        uint32_t at;   // the 16- or 32-bit field
        uint32_t width;
        const char* text; // the record's other keys, not this one
        // True if the missing key stores 0, false if the field keeps its old value.
        bool cleared;
    } cases[] = {
        {"defect LabelNum", &MakeConv<CDefectDetailesConv>, 20, 16, 2, "K.Order=BinOrderAreaAscend\n", true},
        {"blob BlobDetailLabelNum", &MakeConv<CBlobDetailConv>, 28, 16, 2,
         "K.BlobDetailDeviate.DeviateSettingLabel=1\n", false},
        {"blob deviation label", &MakeConv<CBlobDetailConv>, 28, 20, 2, "K.BlobDetailLabelNum=4\n", true},
        {"deviation label", &MakeConv<CDeviateSettingConv>, 8, 0, 2, "K.DeviateSettingPosition=CenterPosition\n",
         true},
        {"shape LabelNum", &MakeConv<CShapeDetailesConv>, 24, 16, 2, "K.OffsetX=1\n", false},
        {"shape OffsetY", &MakeConv<CShapeDetailesConv>, 24, 20, 2, "K.OffsetX=1\n", false},
        {"blob judgement label", &MakeConv<CBlobJudgeConv>, 112, 4, 4, "K.BlobJudgeCount.Lower=1\n", false},
        {"defect judgement label", &MakeConv<CDefectJudgeConv>, 88, 4, 4, "K.DefectJudgeCount.Lower=1\n", false},
        {"shape judgement label", &MakeConv<CShapeJudgementConv>, 120, 4, 4, "K.Count.Lower=1\n", false},
    };
    for (const auto& c : cases) {
        const auto conv = c.make();
        for (uint8_t swap : {0, 1}) {
            Record start(c.size, 0);
            // The start is in PC order whatever swap is. -1234 is nonzero, so clearing shows, and
            // its 16-bit form 0xFB2E has two different bytes, so a kept value left in the wrong
            // order shows as well.
            Placer(start, false).Int(c.at, -1234, c.width);
            const Record r = Read(*conv, c.text, start, swap, "K");
            // A cleared field is zero in both byte orders; a kept one must be expected in the
            // order swap asks for.
            Record expected(c.width, 0);
            if (!c.cleared)
                Placer(expected, swap == 1).Int(0, -1234, c.width);
            // The comparison is limited to the field, because the key in the text and the other
            // missing keys change other parts of the record.
            EXPECT_EQ(Record(r.begin() + c.at, r.begin() + c.at + c.width), expected)
                << c.name << " swap " << int(swap);
        }
    }
}

// A 16-bit field stores the low 16 bits of the number read.
TEST(BlobDefectShapeRecords, SixteenBitFieldsKeepTheLowBits)
{
    CShapeDetailesConv conv;
    for (uint8_t swap : {0, 1}) {
        // 65535 is 0xFFFF and reads back as -1, the same as OffsetY's plain -1; 65537 is 0x10001
        // and leaves 1.
        const Record r = Read(conv, "S.OffsetX=65535\nS.OffsetY=-1\nS.LabelNum=65537\n", Record(24, 0), swap, "S");
        // Just the length of this string is used, to cut off the four enumerated lines, which a
        // record of zeros writes with these names. If one of the names changes its length, the cut
        // lands elsewhere and the comparison fails.
        EXPECT_EQ(TextOf(conv, r, swap, "S").substr(std::string("S.Order=BinOrderScanningLine\n"
                                                                "S.Fill=BinHoleFillNone\nS.Boarder=BinBoarderNone\n"
                                                                "S.Coordinate=NotAdjustedCoordinate\n")
                                                        .size()),
                  "S.LabelNum=1\nS.OffsetX=-1\nS.OffsetY=-1\n");
    }
}

// The bytes no row names (18 and 19 of the detail records, 2 and 3 of the deviation) pass
// through every operation.
TEST(BlobDefectShapeRecords, UnnamedBytesPassThrough)
{
    const struct {
        ConvFactory make;
        uint32_t size;
        // The first byte of the unnamed pair. The blob detail has two pairs, its own at 18 and the
        // nested deviation's at 22; in the shape detail 18 holds OffsetX, so its pair is at 22.
        uint32_t at;
    } cases[] = {
        {&MakeConv<CBlobDetailConv>, 28, 18},
        {&MakeConv<CBlobDetailConv>, 28, 22},
        {&MakeConv<CDefectDetailesConv>, 20, 18},
        {&MakeConv<CShapeDetailesConv>, 24, 22},
        {&MakeConv<CDeviateSettingConv>, 8, 2},
    };
    for (const auto& c : cases) {
        const auto conv = c.make();
        for (uint8_t swap : {0, 1}) {
            Record r(c.size);
            // 7 * i + 3 stays below 256 up to the largest size, 28, so no two bytes are alike:
            // bytes 18 and 19 hold 129 and 136, and a moved or exchanged byte would show.
            for (uint32_t i = 0; i < c.size; ++i)
                r[i] = static_cast<uint8_t>(7 * i + 3);
            const Record original = r;
            // The record is written, read back over itself and then swapped. The other bytes are
            // left out of the check, since the swap reorders the numbers and the pattern puts
            // codes without a name into the enumerated words.
            r = Read(*conv, TextOf(*conv, r, swap, "K"), r, swap, "K");
            conv->SwapBytes(r.data(), swap, -1);
            EXPECT_EQ(r[c.at], original[c.at]) << c.at;
            EXPECT_EQ(r[c.at + 1], original[c.at + 1]) << c.at;
        }
    }
}

} // namespace
