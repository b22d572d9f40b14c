// The parameter block of the shape tool.
#include "dll/modules/shape_parameters.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/dll/modules_block_test_support.h"

namespace {

using namespace block_test;

// The full key prefix of the block's lines: texts are written and looked up under it, so a line
// such as Detailes.OffsetX=-10 is found only with this prefix in front.
const std::string kShapeKey = "Set_Module.Parameter_20.ShapeParam";

// Builds the bytes expected after reading empty text. It needs the case as well as the placer
// because part of the item word depends on what the guard held there.
void PlaceShapePresets(Placer& p, const EmptyCase& c)
{
    PlaceImageToolStart(p, c);
    // The item word: bit 0 set, 1 to 8 cleared, the others as the guard had them.
    p.Raw(428, {0, 0, 0, 0});
    // Word only ORs bits in, so the four bytes are zeroed first; otherwise guard bits 1 to 8 would
    // survive. The mask 0x1FE covers exactly those bits.
    p.Word(428, (c.GuardWord() & ~0x1FEu) | 0x001u);
    PlaceManualMeasurement(p, 432, 0, 0, 511, 479);
    PlaceNoShapes(p, 736);
    PlaceRange(p, 1280, 0, 0);
    p.I32(1288, 0);
    PlaceBinarizeThreshold(p, 1292);
    PlaceLabelNoise(p, 1304);
    p.I32(1344, 2);
    p.I32(1348, 1);
    p.I32(1352, 0);
    p.I32(1356, 1);
    p.I16(1360, 1);
    p.I16(1362, 10);
    p.I16(1364, 10);
    p.I32(1368, 1);
    p.I32(1372, 0);
    PlaceLabelJudgeRanges(p, 1376);
    // Each range is a lower and an upper 32-bit value, so the last one, at 1480, ends the block at
    // 1,488 bytes.
    PlaceRange(p, 1456, 0, 512);
    PlaceRange(p, 1464, 0, 512);
    PlaceRange(p, 1472, 0, 480);
    PlaceRange(p, 1480, 0, 480);
}

TEST(ShapeParameters, EmptyTextGivesThePresets)
{
    ExpectEmptyTextGives(&MakeConv<CShapeParamConv>, kShapeKey, &PlaceShapePresets);
}

TEST(ShapeParameters, SensorOrderPresetsAsBytes)
{
    CShapeParamConv conv;
    // The 0x11 fill differs from the bytes checked below, so a preset that was not stored would
    // show.
    Record r(1488, 0x11);
    conv.FromText(nullptr, r.data(), 1, kShapeKey, -1);
    // Sensor order puts the high byte first: 10 is 00 0A, and the upper limit 512 is 00 00 02 00.
    EXPECT_EQ(Record(r.begin() + 1362, r.begin() + 1364), (Record{0x00, 0x0A})) << "Detailes.OffsetX";
    EXPECT_EQ(Record(r.begin() + 1468, r.begin() + 1472), (Record{0x00, 0x00, 0x02, 0x00}))
        << "Judgement.WidthMax.Upper";
}

TEST(ShapeParameters, FieldGoldens)
{
    const FieldGolden goldens[] = {
        {"camera, reference image, items and measurement",
         [](Placer& p) {
             p.I32(0, 5);
             p.I32(4, 2);
             p.Raw(428, {0, 0, 0, 0});
             // 0x301 sets bits 0, 8 and 9, which read as 1 + 256 + 512 = 769.
             p.Word(428, 0x00000301u);
             p.I32(432, 1);
             p.I32(576, 2);
             p.I32(584, 12);
         },
         {"Camera=CameraNotSelect", "VirtualRefimageNum=2", "Items.ShapeItems=769",
          "Measurement.MeasurementAreaMethod=Auto", "Measurement.Auto.CellOperation=Majority",
          "Measurement.Auto.RateValue=12"}},
        {"threshold, noise, details and judgement",
         [](Placer& p) {
             p.Raw(1300, {0, 99});
             PlaceRange(p, 1336, 10, 20000);
             p.I32(1344, 1);
             p.I32(1348, 0);
             p.I32(1352, 1);
             p.I16(1360, 3);
             // A negative offset and one above 255 show that both are signed values using their
             // full 16 bits.
             p.I16(1362, -10);
             p.I16(1364, 300);
             p.I32(1368, 0);
             p.I32(1372, 4);
             PlaceRange(p, 1464, 7, 100);
             PlaceRange(p, 1480, -1, 479);
         },
         {"Threshold.Range.UCharUpper=99", "Noise.BlobNoiseRemoveAreaFilter.ULongUpper=20000",
          "Detailes.Order=BinOrderAreaAscend", "Detailes.Fill=BinHoleFillNone", "Detailes.Boarder=BinBoarderRemove",
          "Detailes.LabelNum=3", "Detailes.OffsetX=-10", "Detailes.OffsetY=300", "Judgement.Designation=All",
          "Judgement.Label=4", "Judgement.WidthMax.Lower=7", "Judgement.HeightMax.Lower=-1"}},
    };
    for (const FieldGolden& g : goldens)
        ExpectFieldGolden(&MakeConv<CShapeParamConv>, 1488, kShapeKey, g);
}

TEST(ShapeParameters, BytesBehindTheOffsetsPassThrough)
{
    // 1,366 and 1,367: never written, read or swapped.
    CShapeParamConv conv;
    Record r(1736, 0);
    // Two different values, so that exchanging the pair would show as well as overwriting it.
    r[1366] = 0x12;
    r[1367] = 0x34;
    const std::string text = modules_test::TextOf(conv, r, 0, kShapeKey);
    conv.SwapBytes(r.data(), 1, -1);
    EXPECT_EQ(r[1366], 0x12);
    EXPECT_EQ(r[1367], 0x34);
    r = modules_test::Read(conv, text, r, 1, kShapeKey);
    EXPECT_EQ(r[1366], 0x12);
    EXPECT_EQ(r[1367], 0x34);
}

} // namespace
