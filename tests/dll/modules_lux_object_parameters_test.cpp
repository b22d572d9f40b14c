// The parameter blocks of the lux and object tools.
#include "dll/modules/lux_object_parameters.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/dll/modules_block_test_support.h"

namespace {

using namespace block_test;

const std::string kLuxKey = "Set_Module.Parameter_14.LuxParameter";
const std::string kObjectKey = "Set_Module.Parameter_25.ObjectParam";

void PlaceLuxPresets(Placer& p, const EmptyCase& c)
{
    p.I32(0, c.camera);
    // Stays -1 when the text has no reference line; EachToolItsOwnReferenceKey relies on this
    // preset.
    p.I32(4, -1);
    PlaceRange(p, 8, 0, 0);
    p.I32(16, 0);
    // The check: off, reference 0, once, in the centre rectangle, -255000 to 255000; the two
    // bytes after the counts and the shape's last bytes keep the guard.
    p.Raw(20, {0, 1});
    p.I32(24, 0);
    PlaceRect(p, 28, 192, 176, 319, 303);
    PlaceRange(p, 164, -255000, 255000);
}

void PlaceObjectPresets(Placer& p, const EmptyCase& c)
{
    p.I32(0, c.camera);
    p.I32(4, -1);
    // A cross cursor at 256, 240; the figure's other bytes keep the guard.
    p.I32(8, 9);
    // The cursor's position is a pair of 16-bit numbers directly behind its 32-bit kind, X at 12
    // and Y at 14.
    p.I16(12, 256);
    p.I16(14, 240);
    PlaceRange(p, 144, 0, 0);
    p.I32(152, 0);
    // The coordinate choice is not 0 by default; 2 is the value named MaxCoordinate in the goldens
    // below.
    p.I32(156, 1);
}

TEST(LuxObjectParameters, EmptyTextGivesThePresets)
{
    ExpectEmptyTextGives(&MakeConv<CLuxParameterConv>, kLuxKey, &PlaceLuxPresets);
    ExpectEmptyTextGives(&MakeConv<CObjectParamConv>, kObjectKey, &PlaceObjectPresets);
}

TEST(LuxObjectParameters, LuxFieldGoldens)
{
    const FieldGolden goldens[] = {
        {"camera, reference, adjust and angle",
         [](Placer& p) {
             // Stored cameras count from 0 and their names from 1, so 1 is written as Camera2.
             p.I32(0, 1);
             p.I32(4, 31);
             PlaceRange(p, 8, -20, 30);
             p.I32(16, -179999);
         },
         {"ModuleLuxCamera=Camera2", "ModuleLuxRefimageNum=31", "ModuleLuxInitialAdjust.PointX=-20",
          "ModuleLuxInitialAdjust.PointY=30", "ModuleLuxInitialAngle=-179999"}},
        {"illumination",
         [](Placer& p) {
             // Reference and times are one byte each, at 20 and 21; 255 is the largest count that
             // fits.
             p.Raw(20, {200, 255});
             p.I32(24, 1);
             // The figure starts at 28, and the top of its rectangle lies 6 bytes in, as a 16-bit
             // number.
             p.I16(34, 511);
             PlaceRange(p, 164, -1, 1000);
         },
         {"ModuleLuxIllumination.Reference=200", "ModuleLuxIllumination.Times=255",
          "ModuleLuxIllumination.Execute=Enable", "ModuleLuxIllumination.Area.Area.Rect.Top=511",
          "ModuleLuxIllumination.Judgement.Lower=-1", "ModuleLuxIllumination.Judgement.Upper=1000"}},
    };
    for (const FieldGolden& g : goldens)
        ExpectFieldGolden(&MakeConv<CLuxParameterConv>, 172, kLuxKey, g);
}

TEST(LuxObjectParameters, ObjectFieldGoldens)
{
    const FieldGolden goldens[] = {
        {"camera, reference and cross cursor",
         [](Placer& p) {
             // 5 is the stored value for no camera, and it has a name of its own rather than a
             // number.
             p.I32(0, 5);
             p.I32(4, 2);
             // The coordinates are signed: -1 must come out as -1, not as 65535. The cursor kind
             // at 8 is not placed here although the text names CrossCursor, so the record beneath
             // must already hold it.
             p.I16(12, -1);
             p.I16(14, 479);
         },
         {"ModuleObjectCamera=CameraNotSelect", "ModuleObjectRefImageNum=2", "ModuleObjectDrawArea.Shape=CrossCursor",
          "ModuleObjectDrawArea.Area.CrossCursor.CrossCursor_X=-1",
          "ModuleObjectDrawArea.Area.CrossCursor.CrossCursor_Y=479"}},
        {"adjust, angle and details",
         [](Placer& p) {
             // These are the X and Y of a point and not bounds, so the first number may be the
             // larger one.
             PlaceRange(p, 144, 100, -100);
             p.I32(152, 45000);
             p.I32(156, 2);
         },
         {"ModuleObjectInitialAdjust.PointY=-100", "ModuleObjectInitialAngle=45000",
          "ModuleObjectDetailes.Coordinate=MaxCoordinate"}},
    };
    for (const FieldGolden& g : goldens)
        ExpectFieldGolden(&MakeConv<CObjectParamConv>, 160, kObjectKey, g);
}

TEST(LuxObjectParameters, TimesKeepsItsLowByte)
{
    CLuxParameterConv conv;
    for (const uint8_t swap : {0, 1}) {
        // 300 = 256 + 44, so 44 is stored at 21, the byte behind the reference at 20. A single
        // byte lies at the same place in either order.
        const Record r = modules_test::Read(conv, kLuxKey + ".ModuleLuxIllumination.Times=300\n", Record(172, 0), swap,
                                            kLuxKey);
        EXPECT_EQ(r[21], 44);
    }
}

TEST(LuxObjectParameters, EachToolItsOwnReferenceKey)
{
    // RefimageNum in the lux tool, RefImageNum in the object tool.
    CLuxParameterConv lux;
    // The lux tool does not know the key with a capital I, so the field takes its preset -1
    // instead of 3 or the 0 the record started with. Flag 0 leaves the number in PC order, so it
    // can be loaded directly.
    EXPECT_EQ(LoadField<int32_t>(
                  modules_test::Read(lux, kLuxKey + ".ModuleLuxRefImageNum=3\n", Record(172, 0), 0, kLuxKey).data() + 4),
              -1);
    CObjectParamConv object;
    // The same spelling is the right one here, and the 3 is stored.
    EXPECT_EQ(LoadField<int32_t>(
                  modules_test::Read(object, kObjectKey + ".ModuleObjectRefImageNum=3\n", Record(160, 0), 0, kObjectKey)
                      .data() +
                  4),
              3);
}

} // namespace
