// The parameter blocks of the area and defect tools.
#include "dll/modules/area_defect_parameters.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/dll/modules_block_test_support.h"

namespace {

using namespace block_test;

// Field names are appended to these keys with a dot, as in kAreaKey + ".AreaRefImageNum=7".
const std::string kAreaKey = "Set_Module.Parameter_5.AreaParameter";
const std::string kDefectKey = "Set_Module.Parameter_17.DefectParam";

// The expected area record after an empty text, placed at fixed offsets. The four masks of 136
// bytes run from 732 to 1276, the threshold takes 12 bytes from 1288, and the judgement range at
// 1332 ends the record at 1340.
void PlaceAreaPresets(Placer& p, const EmptyCase& c)
{
    PlaceImageToolStart(p, c);
    PlaceManualMeasurement(p, 428, 192, 176, 319, 303);
    PlaceNoShapes(p, 732);
    PlaceRange(p, 1276, 0, 0);
    p.I32(1284, 0);
    PlaceBinarizeThreshold(p, 1288);
    PlaceNoNoiseRemoval(p, 1300);
    PlaceRange(p, 1332, 0, 245760);
}

// The item word at 428 pushes the parts shared with the area tool back by 4 bytes: the measurement
// moves from 428 to 432, the masks from 732 to 736 and the threshold from 1288 to 1292. From the
// noise part on, the two layouts differ.
void PlaceDefectPresets(Placer& p, const EmptyCase& c)
{
    PlaceImageToolStart(p, c);
    // The item word: bit 0 set, 1 to 6 cleared, the others as the guard had them.
    p.Raw(428, {0, 0, 0, 0});
    // The expected word depends on what the record held before: a guard of 0x11111111 becomes
    // 0x11111101, as bit 4 is cleared, bit 0 is set and bits 7 to 31 survive.
    p.Word(428, (c.GuardWord() & ~0x7Eu) | 0x01u);
    PlaceManualMeasurement(p, 432, 192, 176, 319, 303);
    PlaceNoShapes(p, 736);
    PlaceRange(p, 1280, 0, 0);
    p.I32(1288, 0);
    PlaceBinarizeThreshold(p, 1292);
    PlaceLabelNoise(p, 1304);
    p.I32(1344, 0);
    p.I32(1348, 0);
    p.I32(1352, 0);
    // The only one of these single values whose preset is not 0, so a record that was merely
    // zeroed would not match.
    p.I32(1356, 1);
    p.I16(1360, 0); // LabelNum: the detail record clears a missing one
    p.I32(1364, 0);
    p.I32(1368, 0);
    PlaceLabelJudgeRanges(p, 1372);
}

TEST(AreaDefectParameters, EmptyTextGivesThePresets)
{
    ExpectEmptyTextGives(&MakeConv<CAreaParameterConv>, kAreaKey, &PlaceAreaPresets);
    ExpectEmptyTextGives(&MakeConv<CDefectParamConv>, kDefectKey, &PlaceDefectPresets);
}

TEST(AreaDefectParameters, SensorOrderPresetsAsBytes)
{
    // The record starts as 0x11 throughout, so the bytes checked must have been written by the
    // call. Flag 1 asks for the sensor's byte order, and the null map stands for a text without
    // keys. Since -1 is FF FF FF FF in either order, the upper limit is what shows the order:
    // 245760 is 0x0003C000, stored high byte first.
    CAreaParameterConv conv;
    Record r(1340, 0x11);
    conv.FromText(nullptr, r.data(), 1, kAreaKey, -1);
    EXPECT_EQ(Record(r.begin() + 4, r.begin() + 8), (Record{0xFF, 0xFF, 0xFF, 0xFF})) << "AreaRefImageNum";
    EXPECT_EQ(Record(r.begin() + 1336, r.end()), (Record{0x00, 0x03, 0xC0, 0x00})) << "AreaJudgeArea.Upper";
}

TEST(AreaDefectParameters, KeysMatchWithTheirCase)
{
    // The area tool spells its reference image with a capital I and its judgement with a
    // small j; the other tools' spellings are not found.
    CAreaParameterConv conv;
    // The record starts zeroed, so -1 and 245760 show that the presets were written, neither the
    // old zeros kept nor the 7 and 9 taken from the misspelt keys.
    const Record read = modules_test::Read(conv,
                                           kAreaKey + ".AreaRefimageNum=7\n" + kAreaKey +
                                               ".AreaJudge.AreaJudgeArea.Upper=9\n",
                                           Record(1340, 0), 0, kAreaKey);
    EXPECT_EQ(LoadField<int32_t>(read.data() + 4), -1);
    EXPECT_EQ(LoadField<int32_t>(read.data() + 1336), 245760);

    // The same two values under the exact spellings are read, which shows that case alone made the
    // difference above. Upper lies at 1336, 4 bytes into the range at 1332.
    const Record found = modules_test::Read(conv,
                                            kAreaKey + ".AreaRefImageNum=7\n" + kAreaKey +
                                                ".Areajudge.AreaJudgeArea.Upper=9\n",
                                            Record(1340, 0), 0, kAreaKey);
    EXPECT_EQ(LoadField<int32_t>(found.data() + 4), 7);
    EXPECT_EQ(LoadField<int32_t>(found.data() + 1336), 9);
}

TEST(AreaDefectParameters, AreaFieldGoldens)
{
    const FieldGolden goldens[] = {
        {"camera, reference image, measurement and mask",
         [](Placer& p) {
             // Camera names count from 1, so the stored 3 is written as Camera4.
             p.I32(0, 3);
             p.I32(4, 12);
             p.I32(428, 1);
             p.I32(568, 2);
             // Mask 3 begins at 732 + 3 * 136 = 1140. The four numbers are left, top, right and
             // bottom, and the negative left edge must keep its sign.
             PlaceRect(p, 732 + 3 * 136, -5, 6, 70, 80);
         },
         {"AreaCamera=Camera4", "AreaRefImageNum=12", "AreaMeasurement.MeasurementAreaMethod=Auto",
          "AreaMeasurement.Auto.Shape=rotRect", "AreaMask_3.Shape=Rect", "AreaMask_3.Area.Rect.Left=-5",
          "AreaMask_3.Area.Rect.Bottom=80"}},
        {"adjust, threshold, noise and judgement",
         [](Placer& p) {
             PlaceRange(p, 1276, -3, 4);
             p.I32(1284, -45000);
             // The second byte is the Division. Its value 1 selects three levels, so the word 2 at
             // 1292 is written as Target "Drak" and not under the Invert key.
             p.Raw(1288, {1, 1});
             p.I32(1292, 2);
             p.Raw(1296, {10, 200});
             // Noise entries are 8 bytes each, so entry 2 starts at 1300 + 16, its kind in a
             // 32-bit word and its count in the byte at offset 4.
             p.I32(1300 + 16, 2);
             p.U8(1300 + 20, 3);
             // The upper limit lies below the lower one on purpose: both are expected in the text
             // as stored, neither exchanged nor clamped.
             PlaceRange(p, 1332, 100, -1);
         },
         {"AreaInitialAdjust.PointX=-3", "AreaInitialAdjust.PointY=4", "AreaInitialAngle=-45000",
          "AreaThreshold.Binarize=AutoEnable", "AreaThreshold.Division=Light_Middle_Dark",
          "AreaThreshold.Target.Target=Drak", "AreaThreshold.Range.UCharLower=10",
          "AreaNoiseRemove_2.NoiseRemoveKind=NoiseRemoveContract", "AreaNoiseRemove_2.NoiseRemoveTimes=3",
          "Areajudge.AreaJudgeArea.Lower=100", "Areajudge.AreaJudgeArea.Upper=-1"}},
    };
    for (const FieldGolden& g : goldens)
        ExpectFieldGolden(&MakeConv<CAreaParameterConv>, 1340, kAreaKey, g);
}

TEST(AreaDefectParameters, DefectFieldGoldens)
{
    const FieldGolden goldens[] = {
        {"items, measurement and mask",
         [](Placer& p) {
             p.Raw(428, {0, 0, 0, 0});
             // Bits 31, 7 and 0 are set. The text carries the whole word as one signed decimal,
             // -2147483648 + 129 = -2147483519, so bits beyond the seven that the presets touch
             // are written too.
             p.Word(428, 0x80000081u);
             PlaceRect(p, 436, 1, 2, 3, 4);
             PlaceRect(p, 736, 9, 8, 7, 6);
         },
         {"DefectItems.DefectItem=-2147483519", "DefectMeasurement.Manual.Area.Rect.Right=3",
          "DefectMask_0.Shape=Rect", "DefectMask_0.Area.Rect.Top=8"}},
        {"noise, details and judgement",
         [](Placer& p) {
             // Entry 3 of the noise list, at 3 * 8 bytes. The list's 32 bytes end at 1336, where
             // the area filter's range follows.
             p.I32(1304 + 24, 1);
             PlaceRange(p, 1336, 5, 1000);
             p.I32(1344, 4);
             p.I32(1348, 1);
             p.I32(1356, 0);
             // A signed 16-bit field, so -2 must come out as -2 and not as 65534.
             p.I16(1360, -2);
             p.I32(1364, 1);
             p.I32(1368, 17);
             // The last of the ten judgement ranges, at 1372 + 9 * 8 = 1444; it ends at 1452, the
             // record size given below.
             PlaceRange(p, 1444, -45000, 45000);
         },
         {"Defectnoise.BlobNoiseRemove_3.NoiseRemoveKind=NoiseRemoveExpand",
          "Defectnoise.BlobNoiseRemoveAreaFilter.ULongLower=5", "DefectDetailes.Order=BinOrderYAscendXAscend",
          "DefectDetailes.Fill=BinHoleFill", "DefectDetailes.Coordinate=NotAdjustedCoordinate",
          "DefectDetailes.LabelNum=-2", "DefectJudgement.DefectJudgeDesignation=DefectDesignationSpecify",
          "DefectJudgement.DefectJudgeLabel=17", "DefectJudgement.DefectJudgeAngle.Lower=-45000"}},
    };
    for (const FieldGolden& g : goldens)
        ExpectFieldGolden(&MakeConv<CDefectParamConv>, 1452, kDefectKey, g);
}

} // namespace
