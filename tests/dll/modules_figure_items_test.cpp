// The figures: ellipse, line, point, polygon, rectangle, rotated rectangle, edge ellipse.
#include "dll/modules/figure_items.h"

#include <gtest/gtest.h>

#include "platform/format.h"
#include "tests/dll/modules_test_support.h"

namespace {

using namespace modules_test;

// Thirty-two points (i, -100 i) and five of them in use.
void PlacePolygon(Placer& p)
{
    // Point 31 ends at byte 127, which puts the count at 128 and makes the record 130 bytes long.
    // From point 1 on, X and Y differ, so exchanged fields show up.
    for (int i = 0; i < 32; ++i) {
        p.I16(4 * i, i);
        p.I16(4 * i + 2, -100 * i);
    }
    p.I16(128, 5);
}

// Builds the lines a polygon must give: X and Y of all 32 points in order, then the count. The
// count is a parameter of its own because it does not limit the points written.
std::string PolygonText(const std::string& key, int pointNum)
{
    std::string text;
    for (int i = 0; i < 32; ++i)
        text += Format("%s.Point_%d.Point_X=%d\n%s.Point_%d.Point_Y=%d\n", key.c_str(), i, i, key.c_str(), i, -100 * i);
    return text + Format("%s.PointNum=%d\n", key.c_str(), pointNum);
}

// Unlike a field golden, a row holds the whole text of its record, with the lines in the order of
// the fields.
TEST(FigureItems, Golden)
{
    const Golden cases[] = {
        {"ellipse", &MakeConv<CEllipseConv>, 8, "Set_Custom_0.Figure_3.Area.Ellipse",
         [](Placer& p) {
             p.I16(0, 320);
             p.I16(2, -240);
             // 0x1234 is 4660; with its bytes exchanged it would be 0x3412, or 13330, so a wrong
             // byte order shows in the text.
             p.I16(4, 0x1234);
             p.I16(6, -1);
         },
         "Set_Custom_0.Figure_3.Area.Ellipse.CenterX=320\n"
         "Set_Custom_0.Figure_3.Area.Ellipse.CenterY=-240\n"
         "Set_Custom_0.Figure_3.Area.Ellipse.RadiusX=4660\n"
         "Set_Custom_0.Figure_3.Area.Ellipse.RadiusY=-1\n"},
        {"line", &MakeConv<CLineConv>, 8, "Set_Custom_0.Figure_3.Area.Line",
         [](Placer& p) {
             // The two ends of the signed 16-bit range must print with their sign and without
             // loss.
             p.I16(0, -32768);
             p.I16(2, 32767);
             p.I16(4, 1);
             p.I16(6, 0x0102);
         },
         "Set_Custom_0.Figure_3.Area.Line.Start_X=-32768\n"
         "Set_Custom_0.Figure_3.Area.Line.Start_Y=32767\n"
         "Set_Custom_0.Figure_3.Area.Line.End_X=1\n"
         "Set_Custom_0.Figure_3.Area.Line.End_Y=258\n"},
        {"point", &MakeConv<CPointConv>, 4, "K.StandardOffset_1",
         [](Placer& p) {
             p.I16(0, -7);
             p.I16(2, 0x7F00);
         },
         "K.StandardOffset_1.Point_X=-7\nK.StandardOffset_1.Point_Y=32512\n"},
        {"rectangle", &MakeConv<CRectConv>, 8, "K.ReferenceRect",
         [](Placer& p) {
             p.I16(0, 10);
             p.I16(2, 20);
             p.I16(4, 630);
             // A negative bottom that is less than the top: the sides are carried as they are,
             // without being put in order.
             p.I16(6, -470);
         },
         "K.ReferenceRect.Left=10\nK.ReferenceRect.Top=20\nK.ReferenceRect.Right=630\nK.ReferenceRect.Bottom=-470\n"},
        {"rotated rectangle", &MakeConv<CShortRotateRectConv>, 10, "R",
         [](Placer& p) {
             p.I16(0, 1);
             p.I16(2, 2);
             p.I16(4, 300);
             p.I16(6, 400);
             p.I16(8, -1800);
         },
         "R.ShortRotateRectLeft=1\nR.ShortRotateRectTop=2\nR.ShortRotateRectRight=300\n"
         "R.ShortRotateRectBottom=400\nR.ShortRotateRectAngle=-1800\n"},
        {"edge ellipse", &MakeConv<CEdgeEllipseConv>, 12, "E",
         [](Placer& p) {
             p.I16(0, 100);
             p.I16(2, 200);
             p.I16(4, 50);
             p.I16(6, 60);
             p.I16(8, -150);
             p.I16(10, 0x0201);
         },
         "E.CenterX=100\nE.CenterY=200\nE.RadiusX=50\nE.RadiusY=60\nE.StartX=-150\nE.StartY=513\n"},
        {"polygon", &MakeConv<CPolygonConv>, 130, "K.Area.Polygon", &PlacePolygon, PolygonText("K.Area.Polygon", 5)},
    };
    for (const Golden& g : cases)
        ExpectGolden(g);
}

// PointNum counts the points in use; the text holds all 32 whatever it says.
TEST(FigureItems, PolygonWritesEveryPoint)
{
    CPolygonConv conv;
    // No points, all of them, a negative count and one far past 32. Used as a loop limit, 0 would
    // drop the points and 1000 would run past the 130 bytes.
    for (int pointNum : {0, 32, -3, 1000}) {
        Record r(130, 0);
        Placer p(r, false);
        PlacePolygon(p);
        p.I16(128, pointNum);
        EXPECT_EQ(TextOf(conv, r, 0, "P"), PolygonText("P", pointNum));
    }
}

// A missing key keeps a rectangle's field (its old bottom, 480) but clears a rotated
// rectangle's (its old angle, 900); a kept value is stored in the flag's order.
TEST(FigureItems, MissingBottomIsKeptMissingAngleIsCleared)
{
    CRectConv rect;
    CShortRotateRectConv rotated;
    for (uint8_t swap : {0, 1}) {
        Record oldRect(8, 0);
        // The old value is placed in PC order in both passes, since that is how a kept field is
        // taken.
        Placer(oldRect, false).I16(6, 480);
        Record rectExpected(8, 0);
        Placer e(rectExpected, swap == 1);
        e.I16(0, 1);
        e.I16(2, 2);
        e.I16(4, 3);
        // 480 is 0x01E0: kept from the bytes E0 01, it must be stored as 01 E0 with swap 1.
        e.I16(6, 480);
        EXPECT_EQ(Read(rect, "R.Left=1\nR.Top=2\nR.Right=3\n", oldRect, swap, "R"), rectExpected);

        Record oldRotated(10, 0);
        Placer(oldRotated, false).I16(8, 900);
        Record rotatedExpected(10, 0);
        Placer r(rotatedExpected, swap == 1);
        r.I16(0, 1);
        r.I16(2, 2);
        r.I16(4, 3);
        r.I16(6, 4);
        // There is no angle line, and rotatedExpected has nothing placed at 8, so the old 900 has
        // to become 0.
        const char* text = "R.ShortRotateRectLeft=1\nR.ShortRotateRectTop=2\nR.ShortRotateRectRight=3\n"
                           "R.ShortRotateRectBottom=4\n";
        EXPECT_EQ(Read(rotated, text, oldRotated, swap, "R"), rotatedExpected);
    }
}

// Kept values are host-order numbers: with swap 0 an ellipse without keys stays as it was,
// with swap 1 every field, kept or read, comes back in the sensor's order.
TEST(FigureItems, EllipseKeptFieldsFollowTheSwapFlag)
{
    CEllipseConv conv;
    // None of these four numbers stays the same when its bytes are exchanged, so a field left
    // unswapped fails the test.
    const int16_t old[] = {0x0102, -2, 0x7F00, 9};
    const struct {
        const char* text;
        int16_t stored[4];
    } cases[] = {
        {"", {0x0102, -2, 0x7F00, 9}},
        {"E.CenterY=300\nE.RadiusY=-4\n", {0x0102, 300, 0x7F00, -4}},
    };
    for (const auto& c : cases) {
        for (uint8_t swap : {0, 1}) {
            Record start(8, 0);
            Record expected(8, 0);
            Placer s(start, false);
            Placer e(expected, swap == 1);
            // Number n sits at offset 2n, in the order centre X, centre Y, radius X, radius Y. The
            // second case therefore replaces numbers 1 and 3 and keeps 0 and 2.
            for (uint32_t n = 0; n < 4; ++n) {
                s.I16(2 * n, old[n]);
                e.I16(2 * n, c.stored[n]);
            }
            EXPECT_EQ(Read(conv, c.text, start, swap, "E"), expected) << c.text << " swap " << int(swap);
        }
    }
}

// A 16-bit field keeps the low 16 bits of the number read.
TEST(FigureItems, SixteenBitValues)
{
    // The text is turned into a number first and cut afterwards: 32768 is 0x8000 and becomes
    // -32768, while -32769 ends in 0x7FFF and becomes 32767. 99999999999 gives -1, the low half of
    // 2147483647, so it is limited to 32 bits before the cut; cutting alone would give -6145.
    // Leading blanks are skipped, reading stops at the first character that is no digit, and an
    // empty value is 0.
    const struct {
        const char* value;
        int16_t stored;
    } cases[] = {
        {"65537", 1}, {"-1", -1}, {"32768", -32768}, {"-32769", 32767}, {"99999999999", -1},
        {"12abc", 12}, {"", 0}, {"  -5", -5},
    };
    CEllipseConv conv;
    for (const auto& c : cases) {
        for (uint8_t swap : {0, 1}) {
            const Record r = Read(conv, std::string("E.RadiusY=") + c.value + "\n", Record(8, 0), swap, "E");
            Record expected(8, 0);
            Placer(expected, swap == 1).I16(6, c.stored);
            EXPECT_EQ(r, expected) << c.value;
            // Writing with the same flag must give the stored number, not the text that was read:
            // 65537 comes back as 1.
            EXPECT_EQ(TextOf(conv, r, swap, "E"), Format("E.CenterX=0\nE.CenterY=0\nE.RadiusX=0\nE.RadiusY=%d\n", c.stored));
        }
    }
}

} // namespace
