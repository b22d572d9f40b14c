// Shape areas with their figure union, the figures only areas hold, and measurement areas.
#include "dll/tools/shape_areas.h"

#include <gtest/gtest.h>

#include <utility>

#include "tests/dll/shape_area_test_support.h"

namespace {

using namespace modules_test;
using namespace shape_area_test;

TEST(AreaFigures, Golden)
{
    const Golden cases[] = {
        {"circle", &MakeConv<CCircleConv>, 6, "K.Area.Circle",
         [](Placer& p) {
             p.I16(0, 320);
             p.I16(2, -1);
             p.I16(4, 0x0102);
         },
         "K.Area.Circle.CenterX=320\nK.Area.Circle.CenterY=-1\nK.Area.Circle.Radius=258\n"},
        {"edge circle", &MakeConv<CEdgeCircleConv>, 10, "E",
         [](Placer& p) {
             p.I16(0, 1);
             p.I16(2, 2);
             p.I16(4, 3);
             p.I16(6, -32768);
             p.I16(8, 32767);
         },
         "E.CenterX=1\nE.CenterY=2\nE.Radius=3\nE.StartX=-32768\nE.StartY=32767\n"},
        {"cross cursor", &MakeConv<CCrossCursorConv>, 4, "C",
         [](Placer& p) {
             p.I16(0, -300);
             p.I16(2, 200);
         },
         "C.CrossCursor_X=-300\nC.CrossCursor_Y=200\n"},
        {"double circle", &MakeConv<CDoubleCircleConv>, 8, "D",
         [](Placer& p) {
             p.I16(0, 256);
             p.I16(2, 240);
             p.I16(4, 100);
             p.I16(6, 50);
         },
         "D.CenterX=256\nD.CenterY=240\nD.OutsideRadius=100\nD.InnnerRadius=50\n"},
        {"arc", &MakeConv<CShortArcConv>, 12, "A",
         [](Placer& p) {
             p.I16(0, 10);
             p.I16(2, 20);
             p.I16(4, 90);
             p.I16(6, 45);
             p.I16(8, -900);
             p.I16(10, 2700);
         },
         "A.ShortArcCenterX=10\nA.ShortArcCenterY=20\nA.ShortArcOutsideRadius=90\nA.ShortArcInnerRadius=45\n"
         "A.ShortArcStartAngle=-900\nA.ShortArcEndAngle=2700\n"},
    };
    for (const Golden& g : cases)
        ExpectGolden(g);
}

// A missing arc field becomes 0 in either order; a missing circle field keeps its value.
TEST(AreaFigures, MissingArcFieldIsClearedMissingRadiusIsKept)
{
    CShortArcConv arc;
    CCircleConv circle;
    for (bool sensor : {false, true}) {
        const uint8_t swap = sensor ? 1 : 0;
        Record oldArc(12, 0);
        Placer(oldArc, false).I16(10, 1800);
        Record arcExpected(12, 0);
        Placer a(arcExpected, sensor);
        a.I16(0, 1);
        a.I16(2, 2);
        a.I16(4, 3);
        a.I16(6, 4);
        a.I16(8, 5);
        EXPECT_EQ(Read(arc, "A.ShortArcCenterX=1\nA.ShortArcCenterY=2\nA.ShortArcOutsideRadius=3\n"
                            "A.ShortArcInnerRadius=4\nA.ShortArcStartAngle=5\n",
                       oldArc, swap, "A"),
                  arcExpected);

        Record oldCircle(6, 0);
        Placer(oldCircle, false).I16(4, 75);
        Record circleExpected(6, 0);
        Placer c(circleExpected, sensor);
        c.I16(0, 7);
        c.I16(2, 8);
        c.I16(4, 75);
        EXPECT_EQ(Read(circle, "C.CenterX=7\nC.CenterY=8\n", oldCircle, swap, "C"), circleExpected);
    }
}

// 65535 keeps its low 16 bits and comes back as -1.
TEST(AreaFigures, SixteenBitsSignExtended)
{
    CCircleConv conv;
    for (uint8_t swap : {0, 1}) {
        const Record r = Read(conv, "C.CenterX=65535\nC.CenterY=-1\nC.Radius=65536\n", Record(6, 0x55), swap, "C");
        EXPECT_EQ(r, (Record{0xFF, 0xFF, 0xFF, 0xFF, 0, 0}));
        EXPECT_EQ(TextOf(conv, r, swap, "C"), "C.CenterX=-1\nC.CenterY=-1\nC.Radius=0\n");
    }
}

template <int Shape>
void PlaceArea(Placer& p)
{
    PlaceShapeArea(p, 0, Shape);
}

template <int Shape>
void PlaceFigureOnly(Placer& p)
{
    PlaceFigure(p, 0, Shape);
}

// Every shape code the enumeration names: its figure under Area and the member's key.
TEST(ShapeAreas, GoldenForEveryShape)
{
    []<int... S>(std::integer_sequence<int, S...>) {
        (ExpectGolden(Golden{FigureOf(S).shapeName, &MakeConv<CShapeAreaConv>, 136, "Set.Mask", &PlaceArea<S>,
                             ShapeAreaText("Set.Mask", S)}),
         ...);
    }(std::make_integer_sequence<int, 17>{});
}

// The union on its own, as its owner calls it with the Shape word as index.
TEST(ShapeAreas, FigureUnionGoldenForEveryMember)
{
    []<int... S>(std::integer_sequence<int, S...>) {
        (ExpectGolden(Golden{FigureOf(S).shapeName, &MakeConv<CShapeAreaFigureConv>, 130, "K.Area",
                             &PlaceFigureOnly<S>, FigureText("K.Area", S), S}),
         ...);
    }(std::make_integer_sequence<int, 17>{});
}

// The key example: a rectangle's lines come between Shape and PoltgonComplete.
TEST(ShapeAreas, LineOrderOfARectangle)
{
    Record r(136, 0);
    Placer p(r, false);
    p.I32(0, 1);
    p.I16(4, 10);
    p.I16(6, 20);
    p.I16(8, 30);
    p.I16(10, 40);
    p.U8(134, 1);
    CShapeAreaConv conv;
    EXPECT_EQ(TextOf(conv, r, 0, "K"), "K.Shape=Rect\nK.Area.Rect.Left=10\nK.Area.Rect.Top=20\nK.Area.Rect.Right=30\n"
                                       "K.Area.Rect.Bottom=40\nK.PoltgonComplete=TRUE\n");
}

// Shapes without a figure, and codes the enumeration does not name (written as "None"):
// no Area line, and neither reading nor SwapBytes touches the 130 figure bytes; the byte
// behind PoltgonComplete is never touched.
TEST(ShapeAreas, ShapesWithoutAFigureLeaveTheFigureBytes)
{
    std::string everyMember;
    for (const Figure& f : Figures())
        if (f.member)
            everyMember += FigureText("K.Area", f.shape);
    CShapeAreaConv conv;
    const struct {
        int32_t shape;
        const char* name;
    } cases[] = {{0, "None"}, {10, "Outline"}, {15, "ArrayPoint"}, {16, "RectMove"}, {17, "None"}, {-1, "None"},
                 {0x01000000, "None"}};
    for (const auto& c : cases) {
        for (bool sensor : {false, true}) {
            const uint8_t swap = sensor ? 1 : 0;
            Record r(136, 0);
            for (uint32_t i = 4; i < 136; ++i)
                r[i] = static_cast<uint8_t>(i * 7);
            r[134] = 0;
            Placer(r, sensor).I32(0, c.shape);
            EXPECT_EQ(TextOf(conv, r, swap, "K"), Format("K.Shape=%s\nK.PoltgonComplete=FALSE\n", c.name))
                << c.shape;
            // The Shape line is left out, so the record's own code chooses: kept, as a PC-order
            // number, and stored in the order the flag asks for like every kept value.
            Record start = r;
            Placer(start, false).I32(0, c.shape);
            EXPECT_EQ(Read(conv, everyMember, start, swap, "K"), r) << c.shape << " sensor " << sensor;

            Record swapped = r;
            conv.SwapBytes(swapped.data(), sensor ? 0 : 1, -1);
            Record expected = r;
            std::swap(expected[0], expected[3]);
            std::swap(expected[1], expected[2]);
            EXPECT_EQ(swapped, expected) << c.shape;
        }
    }
}

// A text that makes a rectangle a circle reads the circle into the union's first 6 bytes;
// the rest of the rectangle and the bytes behind it stay.
TEST(ShapeAreas, TextChangesTheShape)
{
    CShapeAreaConv conv;
    for (bool sensor : {false, true}) {
        Record old(136, 0);
        for (uint32_t i = 4; i < 136; ++i)
            old[i] = static_cast<uint8_t>(0xA0 + i);
        old[134] = 1;
        Placer(old, sensor).I32(0, 1);
        Record expected = old;
        Placer e(expected, sensor);
        e.I32(0, 4);
        e.I16(4, 100);
        e.I16(6, -200);
        e.I16(8, 300);
        expected[134] = 0;
        const std::string text = "K.Shape=Circle\nK.Area.Circle.CenterX=100\nK.Area.Circle.CenterY=-200\n"
                                 "K.Area.Circle.Radius=300\nK.Area.Rect.Left=9\nK.PoltgonComplete=FALSE\n";
        EXPECT_EQ(Read(conv, text, old, sensor ? 1 : 0, "K"), expected) << "sensor " << sensor;
    }
}

// An arc read without its end angle stores 0 there; a circle without its radius keeps it.
TEST(ShapeAreas, MissingFigureKeysFollowTheFigure)
{
    CShapeAreaConv conv;
    Record arc(136, 0);
    Placer a(arc, false);
    PlaceShapeArea(a, 0, 14);
    const std::string arcText = "K.Shape=Arc\nK.Area.Arc.ShortArcCenterX=1\nK.Area.Arc.ShortArcCenterY=2\n"
                                "K.Area.Arc.ShortArcOutsideRadius=3\nK.Area.Arc.ShortArcInnerRadius=4\n"
                                "K.Area.Arc.ShortArcStartAngle=5\n";
    Record arcExpected(136, 0);
    Placer ae(arcExpected, false);
    ae.I32(0, 14);
    for (uint32_t k = 0; k < 5; ++k)
        ae.I16(4 + 2 * k, k + 1);
    ae.U8(134, 0); // kept: even shape codes were placed FALSE
    EXPECT_EQ(Read(conv, arcText, arc, 0, "K"), arcExpected);

    Record circle(136, 0);
    Placer c(circle, false);
    PlaceShapeArea(c, 0, 4);
    const std::string circleText = "K.Shape=Circle\nK.Area.Circle.CenterX=1\nK.Area.Circle.CenterY=2\n";
    Record circleExpected = circle;
    Placer ce(circleExpected, false);
    ce.I16(4, 1);
    ce.I16(6, 2);
    EXPECT_EQ(Read(conv, circleText, circle, 0, "K"), circleExpected);
}

// SwapBytes takes the flag for its direction: flag 0 on a circle in the sensor's order
// converts the Shape word and the circle; flag 1 then restores it. Flag 1 on a record that is
// already in the sensor's order selects no member and converts the Shape word only.
TEST(ShapeAreas, SwapBytesFollowsTheFlag)
{
    CShapeAreaConv conv;
    Record sensor(136, 0);
    for (uint32_t i = 10; i < 136; ++i)
        sensor[i] = static_cast<uint8_t>(i);
    Placer s(sensor, true);
    s.I32(0, 4);
    s.I16(4, 0x0102);
    s.I16(6, 0x0304);
    s.I16(8, 0x0506);
    ASSERT_EQ(sensor[3], 4);
    Record pc = sensor;
    Placer p(pc, false);
    p.I32(0, 4);
    p.I16(4, 0x0102);
    p.I16(6, 0x0304);
    p.I16(8, 0x0506);

    Record r = sensor;
    conv.SwapBytes(r.data(), 0, -1);
    EXPECT_EQ(r, pc);
    conv.SwapBytes(r.data(), 1, -1);
    EXPECT_EQ(r, sensor);

    Record wrong = sensor;
    conv.SwapBytes(wrong.data(), 1, -1);
    Record shapeOnly = sensor;
    Placer(shapeOnly, false).I32(0, 4);
    EXPECT_EQ(wrong, shapeOnly);
}

// The union alone with a selector outside its table converts nothing.
TEST(ShapeAreas, FigureUnionOutsideItsSelectors)
{
    CShapeAreaFigureConv conv;
    Record r(130);
    for (uint32_t i = 0; i < 130; ++i)
        r[i] = static_cast<uint8_t>(i + 1);
    const ParamKeyMap map = record_test::MapOf("K.Rect.Left=5\nK.Circle.Radius=5\n");
    for (int index : {0, 10, 15, 16, -1, 99, 0x0A000000, 0x7F000000}) {
        for (int flag : {0, 1}) {
            EXPECT_EQ(TextOf(conv, r, static_cast<uint8_t>(flag), "K", index), "") << index;
            Record read = r;
            conv.FromText(&map, read.data(), static_cast<uint8_t>(flag), "K", index);
            EXPECT_EQ(read, r) << index;
            Record swapped = r;
            conv.SwapBytes(swapped.data(), flag, index);
            EXPECT_EQ(swapped, r) << index;
        }
    }
}

void PlaceAuto(Placer& p, uint32_t at)
{
    p.I32(at, 2);
    p.I32(at + 4, 1);
    p.I32(at + 8, 1);
    p.I32(at + 12, -150);
    PlaceShapeArea(p, at + 16, 12);
    p.I16(at + 152, 5);
    p.I16(at + 154, 6);
    p.I16(at + 156, 600);
    p.I16(at + 158, -460);
    p.I16(at + 160, 320);
    p.I16(at + 162, -240);
}

std::string AutoText(const std::string& key)
{
    const char* k = key.c_str();
    return Format("%s.Shape=rotRect\n%s.CellOperation=Average\n%s.RateChange=Rate\n%s.RateValue=-150\n", k, k, k, k) +
           ShapeAreaText(key + ".AutoArea", 12) +
           Format("%s.MeasRect.Left=5\n%s.MeasRect.Top=6\n%s.MeasRect.Right=600\n%s.MeasRect.Bottom=-460\n"
                  "%s.Standard.Point_X=320\n%s.Standard.Point_Y=-240\n",
                  k, k, k, k, k, k);
}

// The measurement area converts both areas whatever its method: a manual one still writes,
// reads and converts its automatic settings in full.
TEST(MeasurementAreas, Golden)
{
    const Golden cases[] = {
        {"automatic settings", &MakeConv<CMeasurementAreaAutoConv>, 164, "K.Auto",
         [](Placer& p) { PlaceAuto(p, 0); }, AutoText("K.Auto")},
        {"manual", &MakeConv<CMeasurementAreaConv>, 304, "P.AreaMeasurement",
         [](Placer& p) {
             p.I32(0, 0);
             PlaceShapeArea(p, 4, 8);
             PlaceAuto(p, 140);
         },
         "P.AreaMeasurement.MeasurementAreaMethod=Manual\n" + ShapeAreaText("P.AreaMeasurement.Manual", 8) +
             AutoText("P.AreaMeasurement.Auto")},
        {"automatic", &MakeConv<CMeasurementAreaConv>, 304, "P.Measurement",
         [](Placer& p) {
             p.I32(0, 1);
             PlaceShapeArea(p, 4, 5);
             PlaceAuto(p, 140);
         },
         "P.Measurement.MeasurementAreaMethod=Auto\n" + ShapeAreaText("P.Measurement.Manual", 5) +
             AutoText("P.Measurement.Auto")},
    };
    for (const Golden& g : cases)
        ExpectGolden(g);
}

// Names outside the automatic settings' enumerations store their first value; an unknown
// method keeps the word.
TEST(MeasurementAreas, UnknownNames)
{
    CMeasurementAreaConv conv;
    Record old(304, 0);
    Placer p(old, false);
    p.I32(0, 1);
    p.I32(140, 2);
    p.I32(144, 2);
    p.I32(148, 1);
    const Record r = Read(conv, "M.MeasurementAreaMethod=Half\nM.Auto.Shape=Square\nM.Auto.CellOperation=Or\n"
                                "M.Auto.RateChange=Percent\n",
                          old, 0, "M");
    Record expected(304, 0);
    Placer(expected, false).I32(0, 1);
    EXPECT_EQ(r, expected);
}

} // namespace
