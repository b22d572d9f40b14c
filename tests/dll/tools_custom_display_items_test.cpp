// The display items of a custom screen: standard items, free texts, judgement and numeric
// displays, figures with their shape union and link, and the grid.
#include "dll/tools/custom_display_items.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <string>
#include <string_view>
#include <utility>
#include <utility>
#include <vector>

#include "dll/engine/element_no_converter.h"
#include "platform/format.h"
#include "tests/dll/modules_test_support.h"

namespace {

using namespace modules_test;
using record_test::MapOf;
using record_test::ScopedTextVersion;

// The lines of a 16-byte link under key: module, then display, colour and the last array
// (named last) for the results OK, NG, error and not executed.
std::string LinkLines(const std::string& key, int module, const int (&display)[4], const int (&color)[4],
                      const char* last, const int (&lastValues)[4])
{
    // The lines follow the order of the link's bytes: the module word, then four display bytes,
    // four colour bytes and four bytes of the last array. The result is compared as exact text, so
    // all four lines of one array come before the next array starts.
    std::string t = Format("%s.Module=%d\n", key.c_str(), module);
    for (int i = 0; i < 4; ++i)
        t += Format("%s.Display_%d=%d\n", key.c_str(), i, display[i]);
    for (int i = 0; i < 4; ++i)
        t += Format("%s.Color_%d=%d\n", key.c_str(), i, color[i]);
    // Only the name of this array differs between the records: "Invert" for links of texts,
    // judgement and numeric displays, "Paint" for links of figures. The bytes lie at offset 12 in
    // both.
    for (int i = 0; i < 4; ++i)
        t += Format("%s.%s_%d=%d\n", key.c_str(), last, i, lastValues[i]);
    return t;
}

void PlaceLink(Placer& p, uint32_t at)
{
    // Only the module is a multi-byte word and depends on the Placer's byte order. The twelve
    // bytes after it are placed raw and are the same in both orders.
    p.I32(at, 12);
    p.Raw(at + 4, {1, 0, 1, 1});
    p.Raw(at + 8, {7, 8, 255, 0});
    p.Raw(at + 12, {0, 1, 0, 1});
}

std::string PlacedLinkLines(const std::string& key, const char* last)
{
    // These are the values PlaceLink stores, so the two functions have to change together. The
    // colour 255 also shows that the byte is printed unsigned, as 255 and not -1.
    return LinkLines(key, 12, {1, 0, 1, 1}, {7, 8, 255, 0}, last, {0, 1, 0, 1});
}

// ---- Goldens ----------------------------------------------------------------------------

TEST(CustomDisplayItems, Golden)
{
    // This version lies in the range where the method is read under "Method", the key it is
    // written under, so the texts below can also be read back with their methods.
    const ScopedTextVersion version("5000717");
    // Each row gives a label, the converter, the record size, the key, a function that places the
    // fields, and the exact text of the record.
    const Golden cases[] = {
        {"standard item", &MakeConv<CCustomStandardConv>, 20, "Set_Custom.Standard_3",
         [](Placer& p) {
             // The flag takes one byte, yet the next field starts at offset 4. Bytes 1 to 3 belong
             // to no line of the text.
             p.U8(0, 1);
             p.I32(4, 1);
             p.I32(8, 8);
             p.I32(12, 1);
             p.I16(16, -12);
             p.I16(18, 300);
         },
         "Set_Custom.Standard_3.CustomStandardExcuse=TRUE\n"
         "Set_Custom.Standard_3.CustomStandardTextSize=Enlarge\n"
         "Set_Custom.Standard_3.CustomStandardColor=White\n"
         "Set_Custom.Standard_3.CustomStandardInvert=Enable\n"
         "Set_Custom.Standard_3.CustomStandardPoint.Point_X=-12\n"
         "Set_Custom.Standard_3.CustomStandardPoint.Point_Y=300\n"},
        {"free text", &MakeConv<CCustomTextConv>, 56, "Set_Custom.Text_31",
         [](Placer& p) {
             // The bytes 88 9F form one two-byte character and must reach the text unchanged. The
             // "-" behind them also ends the hex escape; a hex digit in its place would be taken
             // into the escape.
             p.Chars(0, "Lot \x88\x9F-7");
             p.I32(20, 2);
             p.I32(24, 0);
             // The colour word is signed: -1 prints as Transparent, while 0 prints as None in the
             // numeric row below.
             p.I32(28, -1);
             p.I32(32, 0);
             // 0x0102 is 258. Its two bytes differ, so a word read in the wrong order would show
             // up as 513. The next line takes the lowest 16-bit value to check the sign.
             p.I16(36, 0x0102);
             p.I16(38, -32768);
             PlaceLink(p, 40);
         },
         "Set_Custom.Text_31.Text=Lot \x88\x9F-7\n"
         "Set_Custom.Text_31.Method=Link\n"
         "Set_Custom.Text_31.TextSize=Normal\n"
         "Set_Custom.Text_31.Color=Transparent\n"
         "Set_Custom.Text_31.Invert=Disable\n"
         "Set_Custom.Text_31.Point.Point_X=258\n"
         "Set_Custom.Text_31.Point.Point_Y=-32768\n" +
             PlacedLinkLines("Set_Custom.Text_31.Link", "Invert")},
        {"judgement display", &MakeConv<CCustomJudgeConv>, 44, "Set_Custom.Judge_0",
         [](Placer& p) {
             p.I32(0, 3);
             p.I32(4, 1);
             // Four different bytes make the order visible: 0x01020304 prints as 16909060, and the
             // reversed word would print as 67305985.
             p.I32(8, 0x01020304);
             p.I32(12, 1);
             p.I32(16, 7);
             p.I32(20, 1);
             p.I16(24, 640);
             p.I16(26, -480);
             PlaceLink(p, 28);
         },
         "Set_Custom.Judge_0.Module=3\n"
         "Set_Custom.Judge_0.Method=Enable\n"
         "Set_Custom.Judge_0.Element=16909060\n"
         "Set_Custom.Judge_0.TextSize=Enlarge\n"
         "Set_Custom.Judge_0.Color=Red\n"
         "Set_Custom.Judge_0.Invert=Enable\n"
         "Set_Custom.Judge_0.Point.Point_X=640\n"
         "Set_Custom.Judge_0.Point.Point_Y=-480\n" +
             PlacedLinkLines("Set_Custom.Judge_0.Link", "Invert")},
        {"numeric display", &MakeConv<CCustomNumericConv>, 44, "Set_Custom.Numeric_17",
         [](Placer& p) {
             // The module word is signed, so -1 is printed as such. This row places no link, and
             // its expected link lines are therefore all zero.
             p.I32(0, -1);
             p.I32(4, 0);
             p.I32(8, 2);
             p.I32(12, 0);
             p.I32(16, 0);
             p.I32(20, 0);
             p.I16(24, 1);
             p.I16(26, 2);
         },
         "Set_Custom.Numeric_17.Module=-1\n"
         "Set_Custom.Numeric_17.Method=Disable\n"
         "Set_Custom.Numeric_17.Element=2\n"
         "Set_Custom.Numeric_17.TextSize=Normal\n"
         "Set_Custom.Numeric_17.Color=None\n"
         "Set_Custom.Numeric_17.Invert=Disable\n"
         "Set_Custom.Numeric_17.Point.Point_X=1\n"
         "Set_Custom.Numeric_17.Point.Point_Y=2\n" +
             LinkLines("Set_Custom.Numeric_17.Link", 0, {0, 0, 0, 0}, {0, 0, 0, 0}, "Invert", {0, 0, 0, 0})},
        {"figure link", &MakeConv<CFigureLinkConv>, 16, "Set_Custom.Figure_2.Link",
         [](Placer& p) { PlaceLink(p, 0); }, PlacedLinkLines("Set_Custom.Figure_2.Link", "Paint")},
        {"grid space", &MakeConv<CGridSpaceConv>, 4, "Set_Custom.Grid.GridSpace",
         [](Placer& p) {
             p.I16(0, 12);
             p.I16(2, -24);
         },
         "Set_Custom.Grid.GridSpace.Width=12\nSet_Custom.Grid.GridSpace.Height=-24\n"},
        {"grid", &MakeConv<CGridConv>, 14, "Set_Custom.Grid",
         [](Placer& p) {
             // The three single bytes are printed unsigned, which 200 shows. Byte 3 has no line,
             // and the 16-bit words start at offset 4.
             p.Raw(0, {3, 2, 200});
             p.I16(4, -5);
             p.I16(6, 0x7FFF);
             p.I16(8, 12);
             p.I16(10, 24);
             // The two flags get different values, so exchanging GridFit and GridDisplay would
             // change the text.
             p.Raw(12, {1, 0});
         },
         "Set_Custom.Grid.GridKind=3\n"
         "Set_Custom.Grid.GridLine=2\n"
         "Set_Custom.Grid.GridColor=200\n"
         "Set_Custom.Grid.GridStart.Point_X=-5\n"
         "Set_Custom.Grid.GridStart.Point_Y=32767\n"
         "Set_Custom.Grid.GridSpace.Width=12\n"
         "Set_Custom.Grid.GridSpace.Height=24\n"
         "Set_Custom.Grid.GridFit=TRUE\n"
         "Set_Custom.Grid.GridDisplay=FALSE\n"},
    };
    for (const Golden& g : cases)
        ExpectGolden(g);
}

// ---- Figures and their shape union ------------------------------------------------------

struct ShapeCase {
    // The number stored in the figure's shape word, and also the index handed to the union when it
    // is converted without a figure.
    int shape;
    // The name printed after "Shape=", which also labels the case in a failure.
    const char* name;
    std::vector<int16_t> words; // the member's 16-bit values from the area's start
    const char* area;           // the area lines, after "<key>.Area."
};

// Nine shapes share five layouts: 2 and 3 are a point, 4 and 7 a rectangle, 5 and 8 a circle, 6
// and 9 an ellipse, and 1 is the only line. Each pair has different values, so mixing up its two
// numbers is noticed. The placer arrays below go by position in this table.
const ShapeCase kShapes[] = {
    {1, "Line", {10, -20, 300, 400}, "Line.Start_X=10\nLine.Start_Y=-20\nLine.End_X=300\nLine.End_Y=400\n"},
    {2, "CrossSmall", {5, 6}, "Point.Point_X=5\nPoint.Point_Y=6\n"},
    {3, "CrossLarge", {-1, 0x0203}, "Point.Point_X=-1\nPoint.Point_Y=515\n"},
    {4, "Rectangle", {1, 2, 3, 4}, "Rect.Left=1\nRect.Top=2\nRect.Right=3\nRect.Bottom=4\n"},
    {5, "Circle", {320, 240, 50}, "Circle.CenterX=320\nCircle.CenterY=240\nCircle.Radius=50\n"},
    {6, "Ellipse", {100, 200, 30, -40},
     "Ellipse.CenterX=100\nEllipse.CenterY=200\nEllipse.RadiusX=30\nEllipse.RadiusY=-40\n"},
    {7, "PaintedRectangle", {-32768, 32767, 0, 0x0102},
     "Rect.Left=-32768\nRect.Top=32767\nRect.Right=0\nRect.Bottom=258\n"},
    {8, "PaintedCircle", {7, 8, 9}, "Circle.CenterX=7\nCircle.CenterY=8\nCircle.Radius=9\n"},
    {9, "PaintedEllipse", {11, 12, 13, 14},
     "Ellipse.CenterX=11\nEllipse.CenterY=12\nEllipse.RadiusX=13\nEllipse.RadiusY=14\n"},
};

void PlaceWords(Placer& p, uint32_t at, const std::vector<int16_t>& words)
{
    // The words lie back to back, two bytes each. Four of them from offset 16 end at 24, exactly
    // where a figure's link begins, so no shape may have more than four.
    for (int16_t w : words) {
        p.I16(at, w);
        at += 2;
    }
}

std::string AreaLines(const std::string& key, const char* area)
{
    std::string t;
    // Each line gets the key in front: with key "K.Area" the line "Point.Point_X=5" becomes
    // "K.Area.Point.Point_X=5". Every line of the area text has to end in a newline. Without one,
    // find returns npos, npos + 1 wraps to 0, and the loop would never advance.
    for (std::string_view rest = area; !rest.empty();) {
        const size_t end = rest.find('\n') + 1;
        t += key + "." + std::string(rest.substr(0, end));
        rest.remove_prefix(end);
    }
    return t;
}

std::string FigureText(const std::string& key, const char* shape, const std::string& area)
{
    // The fixed values match PlaceFigure: method 1 is Enable, colour 5 is Green and paint 1 is
    // Enable. The area lines stand between Paint and the link, as the area does in the record.
    return key + ".Method=Enable\n" + key + ".Shape=" + shape + "\n" + key + ".Color=Green\n" + key +
           ".Paint=Enable\n" + area + PlacedLinkLines(key + ".Link", "Paint");
}

// The goldens take a plain function pointer, which cannot carry a table index along. The index is
// therefore a template argument, and each shape gets a function of its own.
template <size_t N>
void PlaceFigure(Placer& p)
{
    p.I32(0, 1);
    p.I32(4, kShapes[N].shape);
    p.I32(8, 5);
    p.I32(12, 1);
    // A circle fills only six of the eight area bytes and a point only four. The rest are not
    // placed and have no line in the text.
    PlaceWords(p, 16, kShapes[N].words);
    PlaceLink(p, 24);
}

template <size_t N>
void PlaceArea(Placer& p)
{
    PlaceWords(p, 0, kShapes[N].words);
}

using PlaceFn = void (*)(Placer&);
// Entry n has to be the instance for kShapes[n], because the test uses one index for both. A new
// shape needs a new entry in this array and in the next.
constexpr PlaceFn kFigurePlacers[] = {&PlaceFigure<0>, &PlaceFigure<1>, &PlaceFigure<2>, &PlaceFigure<3>, &PlaceFigure<4>,
                                      &PlaceFigure<5>, &PlaceFigure<6>, &PlaceFigure<7>, &PlaceFigure<8>};
constexpr PlaceFn kAreaPlacers[] = {&PlaceArea<0>, &PlaceArea<1>, &PlaceArea<2>, &PlaceArea<3>, &PlaceArea<4>,
                                    &PlaceArea<5>, &PlaceArea<6>, &PlaceArea<7>, &PlaceArea<8>};
// Stops the build when a shape is added without its placers. It compares lengths only, so the
// order of the entries remains a matter of care.
static_assert(std::size(kFigurePlacers) == std::size(kShapes) && std::size(kAreaPlacers) == std::size(kShapes));

// Every member through the figure (its shape word choosing) and through the union alone.
TEST(Figure, GoldenOfEveryShape)
{
    const ScopedTextVersion version("5000717");
    for (size_t n = 0; n < std::size(kShapes); ++n) {
        const ShapeCase& s = kShapes[n];
        // The golden gets only a pointer into this string, so it has to be a named variable that
        // lives until the comparison is done.
        const std::string key = Format("Set_Custom.Figure_%d", s.shape);
        ExpectGolden({s.name, &MakeConv<CFigureConv>, 40, key.c_str(), kFigurePlacers[n],
                      FigureText(key, s.name, AreaLines(key + ".Area", s.area))});
        // The union holds no shape word of its own, so the shape is passed as the last value of
        // the golden. The area then starts at offset 0 instead of 16.
        ExpectGolden({s.name, &MakeConv<CFigureAreaConv>, 8, "K.Area", kAreaPlacers[n], AreaLines("K.Area", s.area),
                      s.shape});
    }
}


// Copies n bytes from offset at. The range is not checked, so at + n must not exceed the size of
// the record.
Record Slice(const Record& r, uint32_t at, uint32_t n)
{
    return Record(r.begin() + at, r.begin() + at + n);
}

// None, a shape past the table and a negative one choose no member: no area line, and the
// eight area bytes stay as they are in all three operations.
TEST(Figure, ShapeWithoutMemberLeavesTheAreaAlone)
{
    const ScopedTextVersion version("5000717");
    const Record area = {0xA1, 0xB2, 0xC3, 0xD4, 0xE5, 0xF6, 0x07, 0x18};
    // This text has lines for all nine shapes, so whichever member were chosen by mistake would
    // find its keys and alter the area. Keys such as Point.Point_X occur twice, which does not
    // matter as none of them may be read.
    std::string everyArea;
    for (const ShapeCase& s : kShapes)
        everyArea += AreaLines("F.Area", s.area);
    CFigureConv figure;
    CFigureAreaConv areaConv;
    for (int shape : {0, 10, -1}) {
        for (bool sensor : {false, true}) {
            const auto swap = static_cast<uint8_t>(sensor ? 1 : 0);
            SCOPED_TRACE(Format("shape %d swap %d", shape, swap));
            Record r(40, 0);
            Placer p(r, sensor);
            p.I32(0, 1);
            p.I32(4, shape);
            p.I32(8, 3);
            p.Raw(16, {0xA1, 0xB2, 0xC3, 0xD4, 0xE5, 0xF6, 0x07, 0x18});
            PlaceLink(p, 24);
            // All three numbers print as None, so the text does not tell them apart. Paint was not
            // placed, and its zero word prints as Disable.
            EXPECT_EQ(TextOf(figure, r, swap, "F"), "F.Method=Enable\nF.Shape=None\nF.Color=Blue\nF.Paint=Disable\n" +
                                                         PlacedLinkLines("F.Link", "Paint"));

            // No shape line: the unknown shape is kept (FromText starts from a record in the
            // PC's order and stores in the order of swap) and reads no member's lines.
            Record start = r;
            Placer(start, false).I32(4, shape);
            const Record read = Read(figure, everyArea, start, swap, "F");
            // The result is compared with r and not with start, because r already holds the shape
            // in the order that FromText stores.
            EXPECT_EQ(Slice(read, 4, 4), Slice(r, 4, 4));
            EXPECT_EQ(Slice(read, 16, 8), area);

            Record swapped = r;
            // The flag is the reverse of swap. A record in the sensor's order is passed with 0 and
            // one in the PC's order with 1, which tells the converter how to read the shape word
            // that chooses the member.
            figure.SwapBytes(swapped.data(), sensor ? 0 : 1, -1);
            EXPECT_EQ(Slice(swapped, 16, 8), area);
            // The shape word itself is still reversed, even though the area behind it is left
            // alone.
            EXPECT_EQ(LoadField<uint32_t>(swapped.data() + 4), SwapLong(LoadField<uint32_t>(r.data() + 4)));

            // The union alone, handed the shape as the figure holds it.
            const int index = static_cast<int>(LoadField<uint32_t>(r.data() + 4));
            EXPECT_EQ(TextOf(areaConv, area, swap, "F.Area", index), "");
            EXPECT_EQ(Read(areaConv, everyArea, area, swap, "F.Area", index), area);
            Record alone = area;
            areaConv.SwapBytes(alone.data(), swap, index);
            EXPECT_EQ(alone, area);
        }
    }
}

// ---- "Method" or "Excuse" by the data version of the text -------------------------------

struct MethodHolder {
    const char* name;
    ConvFactory make;
    uint32_t size;
    // The byte offset of the method word, which differs between the records: 0 in a figure, 4 in
    // judgement and numeric displays, 20 behind the characters of a free text.
    uint32_t methodAt;
};

const MethodHolder kMethodHolders[] = {
    {"CCustomTextConv", &MakeConv<CCustomTextConv>, 56, 20},
    {"CCustomJudgeConv", &MakeConv<CCustomJudgeConv>, 44, 4},
    {"CCustomNumericConv", &MakeConv<CCustomNumericConv>, 44, 4},
    {"CFigureConv", &MakeConv<CFigureConv>, 40, 0},
};

TEST(CustomDisplayItems, MethodIsReadUnderExcuseOutsideTheWindow)
{
    // The rows stand on both edges of the range: 5000000 is still outside and 5000001 inside,
    // 8999999 is inside and 9000000 outside again.
    const struct {
        const char* version;
        bool methodKey;
    } versions[] = {{"4000000", false}, {"5000000", false}, {"5000001", true},  {"5000717", true},
                    {"8999999", true},  {"9000000", false}, {"", false}};
    // The words read from each text, under "Method" and under "Excuse"; a missing key or an
    // unknown name stores Disable.
    const struct {
        // The first and last texts carry both keys with different values, in either order. A
        // reader that took whichever came first, or mixed the keys up, would store the wrong word.
        // The middle texts have one key each and show that the other is not used in its place.
        const char* text;
        int32_t underMethod;
        int32_t underExcuse;
    } texts[] = {
        {"K.Method=Link\nK.Excuse=TRUE\n", 2, 1},
        {"K.Method=Link\n", 2, 0},
        {"K.Excuse=TRUE\n", 0, 1},
        {"K.Excuse=Link\nK.Method=FALSE\n", 0, 2},
    };
    for (const MethodHolder& h : kMethodHolders) {
        const auto conv = h.make();
        for (const auto& v : versions) {
            const ScopedTextVersion version(v.version);
            for (const auto& t : texts) {
                for (bool sensor : {false, true}) {
                    Record start(h.size, 0);
                    // The word starts as 1, so a stored Disable is seen as a real change to 0 and
                    // cannot be a leftover. Its byte order does not matter, since reading replaces
                    // it in each case.
                    Placer(start, sensor).I32(h.methodAt, 1);
                    Record expected = start;
                    Placer(expected, sensor).I32(h.methodAt, v.methodKey ? t.underMethod : t.underExcuse);
                    const Record read = Read(*conv, t.text, start, sensor ? 1 : 0, "K");
                    // Only the method word is compared, as this test makes no statement about the
                    // other fields.
                    EXPECT_EQ(Slice(read, h.methodAt, 4), Slice(expected, h.methodAt, 4))
                        << h.name << " version " << v.version << " swap " << sensor << "\n" << t.text;
                }
            }
            // Written under "Method" whatever the version.
            Record r(h.size, 0);
            // The value 2 is Link, a word that is not zero, so the line found below must come from
            // this field.
            Placer(r, false).I32(h.methodAt, 2);
            const std::string text = TextOf(*conv, r, 0, "K");
            EXPECT_NE(text.find("K.Method=Link\n"), std::string::npos) << h.name << " " << v.version;
            EXPECT_EQ(text.find("Excuse"), std::string::npos) << h.name << " " << v.version;
        }
    }
}

// ---- Element numbers of judgement and numeric displays ----------------------------------

struct RuleCall {
    int version;
    int moduleIndex;
    int elementNo;
    int kind;
    uint8_t swap;
    // Lets the recorded calls be compared as whole vectors, which checks their number and order
    // along with the values.
    bool operator==(const RuleCall&) const = default;
};

// The rule is a free function and has no parameter through which a test could pass its own list,
// so the calls are collected here. The list must be cleared before each step that checks it.
std::vector<RuleCall> gRuleCalls;

int RecordingRule(int version, int moduleIndex, int elementNo, const void*, int kind, uint8_t swap)
{
    gRuleCalls.push_back({version, moduleIndex, elementNo, kind, swap});
    // The result shows which kind was passed: element 3 becomes 103 for kind 0 and 203 for kind 1.
    // The added 1 makes sure that kind 0 changes the number too.
    return elementNo + 100 * (kind + 1);
}

// ModuleTable stores this code for module 2 and the fixture registers its rule under it. The rule
// is reached only while both use the same value.
constexpr int32_t kRenumberedType = 6;

// A module table whose module 2 is of the renumbered type, in the PC's or the sensor's order.
std::vector<uint8_t> ModuleTable(bool sensor)
{
    // The table ends right behind the last type code, with four bytes for each module. All other
    // codes stay zero, so only module 2 leads to the recording rule.
    std::vector<uint8_t> table(kModuleTypeCodesOffset + 4 * kModuleCount, 0);
    const auto type = static_cast<uint32_t>(kRenumberedType);
    StoreField(table.data() + kModuleTypeCodesOffset + 4 * 2, sensor ? SwapLong(type) : type);
    return table;
}

class CustomElementTest : public testing::Test {
protected:
    void SetUp() override
    {
        gRuleCalls.clear();
        // The registration would outlast the test, so the rule that was there before is kept and
        // put back in TearDown.
        previous_ = RegisterElementNoRule(kRenumberedType, &RecordingRule);
    }
    void TearDown() override { RegisterElementNoRule(kRenumberedType, previous_); }

    // The element word read from text into a record whose element word holds 9 (FromText
    // starts from a record in the PC's order).
    static int32_t ReadElement(CRecordConv& conv, const std::string& text, bool sensor)
    {
        const std::vector<uint8_t> table = ModuleTable(sensor);
        // The table is declared first and so destroyed last: it has to exist for as long as it is
        // the current one.
        const ScopedCurrentModuleTable current(table.data());
        Record r(44, 0);
        Placer(r, false).I32(8, 9);
        const Record read = Read(conv, text, r, sensor ? 1 : 0, "K");
        // The record comes back in the order of swap, so the word is turned to the PC's order
        // before it is compared with plain numbers.
        const uint32_t word = LoadField<uint32_t>(read.data() + 8);
        return static_cast<int32_t>(sensor ? SwapLong(word) : word);
    }

private:
    ElementNoRule previous_ = nullptr;
};

TEST_F(CustomElementTest, JudgementAndNumericDisplaysRenumberAsTheirReferenceKind)
{
    // The renumbering needs a text of an older version. With 5000717 or 9000000, as the next test
    // shows, the rule is not called.
    const ScopedTextVersion version("4000000");
    const struct {
        const char* name;
        ConvFactory make;
        int kind;
    } displays[] = {{"judgement", &MakeConv<CCustomJudgeConv>, 1}, {"numeric", &MakeConv<CCustomNumericConv>, 0}};
    for (const auto& d : displays) {
        const auto conv = d.make();
        for (bool sensor : {false, true}) {
            const auto swap = static_cast<uint8_t>(sensor ? 1 : 0);
            SCOPED_TRACE(Format("%s swap %d", d.name, swap));
            gRuleCalls.clear();
            // Module 2 has the renumbered type in the table, so element 3 goes through the rule:
            // 203 for the judgement display with kind 1, 103 for the numeric display with kind 0.
            EXPECT_EQ(ReadElement(*conv, "K.Module=2\nK.Element=3\n", sensor), 3 + 100 * (d.kind + 1));
            // Exactly one call is expected. The version arrives as a number, and the swap flag is
            // handed on so that it matches the byte order of the table.
            EXPECT_EQ(gRuleCalls, (std::vector<RuleCall>{{4000000, 2, 3, d.kind, swap}}));

            // Without the element line nothing is renumbered: the element keeps its word.
            gRuleCalls.clear();
            EXPECT_EQ(ReadElement(*conv, "K.Module=2\n", sensor), 9);
            EXPECT_TRUE(gRuleCalls.empty());

            // A module number outside the module table renumbers nothing.
            gRuleCalls.clear();
            // 258 is 0x0102, whose low byte is 2. A module number cut to one byte would hit module
            // 2 and give a renumbered element, not 3.
            EXPECT_EQ(ReadElement(*conv, "K.Module=258\nK.Element=3\n", sensor), 3);
            EXPECT_TRUE(gRuleCalls.empty());
        }
    }
}

TEST_F(CustomElementTest, TextOfThisVersionKeepsTheElementAsWritten)
{
    // 9000000 is outside the range in which "Method" is read, but it still does not renumber. The
    // two version rules are separate and must not be merged into one condition.
    for (const char* v : {"5000717", "9000000"}) {
        const ScopedTextVersion version(v);
        CCustomJudgeConv judge;
        CCustomNumericConv numeric;
        EXPECT_EQ(ReadElement(judge, "K.Module=2\nK.Element=3\n", false), 3) << v;
        EXPECT_EQ(ReadElement(numeric, "K.Module=2\nK.Element=3\n", true), 3) << v;
        EXPECT_TRUE(gRuleCalls.empty()) << v;
    }
}

// ---- Free text: the 20-byte field -------------------------------------------------------

constexpr size_t kGuard = 24;

// A free text in a buffer with guard bytes on both sides; behind the text it holds Method
// Link and the position (7, 8), in the given byte order.
Record GuardedText(bool sensor, std::string_view field)
{
    Record buffer(kGuard + 56 + kGuard);
    // 13 is odd, so all 104 fill bytes differ. A guard byte that was overwritten, or copied from
    // its neighbour, is therefore noticed.
    for (size_t i = 0; i < buffer.size(); ++i)
        buffer[i] = static_cast<uint8_t>(0x6B ^ (13 * i));
    Record record(56, 0);
    Placer p(record, sensor);
    // A field of 20 characters leaves no room for a NUL, and the method word follows directly
    // behind it.
    p.Chars(0, field);
    p.I32(20, 2);
    p.I16(36, 7);
    p.I16(38, 8);
    std::copy(record.begin(), record.end(), buffer.begin() + kGuard);
    return buffer;
}

TEST(CustomText, LongTextIsCutToNineteenCharacters)
{
    const ScopedTextVersion version("5000717");
    const std::string nineteen = "ABCDEFGHIJKLMNOPQRS";
    // The field has 20 bytes and the last is kept for the NUL. With 18 single bytes before it, the
    // two-byte character would need bytes 18 and 19, so it is dropped whole. With 17 before it, it
    // ends at byte 18 and stays.
    const struct {
        std::string value;
        std::string stored; // the characters before the NUL
    } cases[] = {
        {nineteen + "TUVWXY", nineteen}, // 25 characters
        {nineteen + "T", nineteen},
        {nineteen, nineteen},
        {nineteen.substr(0, 18) + "\x88\x9F" + "Z", nineteen.substr(0, 18)}, // no half kanji
        {nineteen.substr(0, 17) + "\x88\x9F" + "Z", nineteen.substr(0, 17) + "\x88\x9F"},
        {"", ""},
    };
    CCustomTextConv conv;
    for (const auto& c : cases) {
        for (bool sensor : {false, true}) {
            SCOPED_TRACE(c.value + (sensor ? " swap 1" : " swap 0"));
            // The old text is there to be cleared: after a shorter text is read, none of its
            // characters may be left behind the new one.
            Record buffer = GuardedText(sensor, "previous text");
            const Record before = buffer;
            const ParamKeyMap map = MapOf("K.Text=" + c.value + "\nK.Method=Link\n");
            // The position has no line in this text, and kept values are stored in the other order
            // when swap is 1. That is why the checks cover the text, the method and the guards,
            // but not the whole record.
            conv.FromText(&map, buffer.data() + kGuard, sensor ? 1 : 0, "K", -1);
            // Starts as zeros, so the expected field is the stored characters followed by zero
            // bytes up to the end.
            Record field(20, 0);
            std::copy(c.stored.begin(), c.stored.end(), field.begin());
            EXPECT_EQ(Slice(buffer, kGuard, 20), field);
            // An overlong text would run into this word first. The text repeats Link, so its four
            // bytes must come out as they were.
            EXPECT_EQ(Slice(buffer, kGuard + 20, 4), Slice(before, kGuard + 20, 4)); // Method
            EXPECT_EQ(Slice(buffer, 0, kGuard), Slice(before, 0, kGuard));
            EXPECT_EQ(Slice(buffer, kGuard + 56, kGuard), Slice(before, kGuard + 56, kGuard));
        }
    }
}

// A text that fills all 20 bytes (the sensor wrote it so) is written whole and no further;
// read back it keeps its first 19 characters.
TEST(CustomText, FullFieldIsWrittenWhole)
{
    const ScopedTextVersion version("5000717");
    CCustomTextConv conv;
    const std::string twenty = "0123456789ABCDEFGHIJ";
    for (bool sensor : {false, true}) {
        const auto swap = static_cast<uint8_t>(sensor ? 1 : 0);
        // Nothing ends the text within its 20 bytes. In the PC's order the next byte is the 2 of
        // the method, so running past the field would add a character to the line.
        Record buffer = GuardedText(sensor, twenty);
        const Record before = buffer;
        const std::string text = record_test::TextOf(conv, buffer.data() + kGuard, swap, "K");
        EXPECT_EQ(text.substr(0, text.find("K.TextSize")), "K.Text=" + twenty + "\nK.Method=Link\n");
        // Writing the text must not change the record, not even to end the full field with a NUL.
        EXPECT_EQ(buffer, before);

        // The complete text is read back, so each field has its line and nothing is merely kept.
        // This allows the whole buffer to be compared in both byte orders.
        const ParamKeyMap map = MapOf(text);
        conv.FromText(&map, buffer.data() + kGuard, swap, "K", -1);
        Record field(twenty.begin(), twenty.end());
        // The twentieth character, the "J", gives way to the NUL.
        field[19] = 0;
        Record expected = before;
        std::copy(field.begin(), field.end(), expected.begin() + kGuard);
        EXPECT_EQ(buffer, expected) << "only the text's last byte changes";
    }
}

// An empty text is a line with nothing after "=" and reads back as zero bytes; a text
// without its line keeps all 20 bytes.
TEST(CustomText, EmptyTextAndMissingLine)
{
    const ScopedTextVersion version("5000717");
    CCustomTextConv conv;
    Record r(56, 0);
    // The characters start at byte 1, so byte 0 is a NUL and the text counts as empty whatever
    // lies behind it.
    Placer(r, false).Chars(1, "hidden");
    EXPECT_EQ(TextOf(conv, r, 0, "K").substr(0, 8), "K.Text=\n");
    Record read = Read(conv, "K.Text=\n", r, 0, "K");
    // Reading the empty text clears the field to its end, so the characters behind the first NUL
    // are gone too.
    EXPECT_EQ(Slice(read, 0, 20), Record(20, 0));

    Record kept(56, 0);
    Placer(kept, false).Chars(0, "keep me");
    // "keep me" ends with a NUL at byte 7. The mark behind it shows that the raw bytes are kept,
    // and not just the text up to the NUL.
    kept[12] = 'x';
    read = Read(conv, "K.Method=Enable\n", kept, 0, "K");
    EXPECT_EQ(Slice(read, 0, 20), Slice(kept, 0, 20));
}

// ---- Missing keys, narrow values, SwapBytes ---------------------------------------------

TEST(CustomDisplayItems, MissingKeysKeepTheirFieldsButLinksClear)
{
    const ScopedTextVersion version("5000717");
    const struct {
        const char* name;
        ConvFactory make;
        uint32_t size;
        int methodAt; // -1: none; a missing method stores Disable
        int linkAt;   // -1: none; a missing link field stores 0
    } records[] = {
        {"standard item", &MakeConv<CCustomStandardConv>, 20, -1, -1},
        {"free text", &MakeConv<CCustomTextConv>, 56, 20, 40},
        {"judgement display", &MakeConv<CCustomJudgeConv>, 44, 4, 28},
        {"numeric display", &MakeConv<CCustomNumericConv>, 44, 4, 28},
        {"figure link", &MakeConv<CFigureLinkConv>, 16, -1, 0},
        {"grid", &MakeConv<CGridConv>, 14, -1, -1},
        {"grid space", &MakeConv<CGridSpaceConv>, 4, -1, -1},
    };
    for (const auto& rec : records) {
        const auto conv = rec.make();
        for (bool sensor : {false, true}) {
            SCOPED_TRACE(Format("%s swap %d", rec.name, sensor ? 1 : 0));
            Record r(rec.size);
            // No byte of this pattern is zero within 56 bytes, the largest record here. A zero in
            // the result can therefore only come from a field that was cleared. The free text also
            // gets a field without a NUL, which must be kept whole.
            for (uint32_t i = 0; i < rec.size; ++i)
                r[i] = static_cast<uint8_t>(0x31 + 7 * i);
            // Kept values are stored in the other order when swap is 1, like read ones.
            Record expected = r;
            // The swap has to come before the two steps below. The Placer already writes the
            // method in its final order, and a later swap would reverse it again.
            if (sensor)
                conv->SwapBytes(expected.data(), 1, -1);
            if (rec.methodAt >= 0)
                Placer(expected, sensor).I32(static_cast<uint32_t>(rec.methodAt), 0);
            if (rec.linkAt >= 0)
                std::fill(expected.begin() + rec.linkAt, expected.begin() + rec.linkAt + 16, 0);
            // An empty text leaves out each key at once, so this one comparison covers the kept,
            // the disabled and the cleared fields.
            EXPECT_EQ(Read(*conv, "", r, sensor ? 1 : 0, "K"), expected);
        }
    }
}

TEST(CustomDisplayItems, NarrowValuesStoreTheirLowBits)
{
    CGridConv grid;
    // A byte takes the value modulo 256: 300 is stored as 44, -1 as 255 and 256 as 0. Byte 3
    // belongs to no field and keeps its 5A.
    const Record read =
        Read(grid, "G.GridKind=300\nG.GridLine=-1\nG.GridColor=256\nG.GridFit=TRUE\n", Record(14, 0x5A), 0, "G");
    EXPECT_EQ(Slice(read, 0, 4), (Record{44, 255, 0, 0x5A}));
    EXPECT_EQ(read[12], 1);
    CGridSpaceConv space;
    // A 16-bit field takes the value modulo 65536, so 65537 becomes 1 and -65536 becomes 0. With
    // swap 1 the 1 is stored as the bytes 0, 1.
    EXPECT_EQ(Read(space, "S.Width=65537\nS.Height=-65536\n", Record(4, 0x5A), 1, "S"), (Record{0, 1, 0, 0}));
    CFigureLinkConv link;
    // The module is a full word, so -2 is stored unshortened, low byte first. 257 becomes 1 in its
    // byte and -1 becomes 255. The bytes without a line turn from 5A to 0, because missing link
    // fields are cleared.
    EXPECT_EQ(Read(link, "L.Module=-2\nL.Display_0=257\nL.Paint_3=-1\n", Record(16, 0x5A), 0, "L"),
              (Record{0xFE, 0xFF, 0xFF, 0xFF, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 255}));
}

// SwapBytes reverses only the multi-byte words, whatever the flag: the standard item's flag
// and the three bytes behind it, the grid's bytes and the links' byte arrays pass unchanged.
TEST(CustomDisplayItems, SwapBytesReversesOnlyTheWords)
{
    using Words = std::vector<std::pair<uint32_t, uint32_t>>; // (offset, width)
    // Judgement and numeric displays have the same layout: six words, the two halves of the
    // position, and the link's module at 28. The link's arrays from 32 to 43 are left out because
    // they are single bytes.
    const Words result = {{0, 4}, {4, 4}, {8, 4}, {12, 4}, {16, 4}, {20, 4}, {24, 2}, {26, 2}, {28, 4}};
    const struct {
        const char* name;
        ConvFactory make;
        uint32_t size;
        Words words;
    } records[] = {
        {"standard item", &MakeConv<CCustomStandardConv>, 20, {{4, 4}, {8, 4}, {12, 4}, {16, 2}, {18, 2}}},
        {"free text", &MakeConv<CCustomTextConv>, 56, {{20, 4}, {24, 4}, {28, 4}, {32, 4}, {36, 2}, {38, 2}, {40, 4}}},
        {"judgement display", &MakeConv<CCustomJudgeConv>, 44, result},
        {"numeric display", &MakeConv<CCustomNumericConv>, 44, result},
        {"figure link", &MakeConv<CFigureLinkConv>, 16, {{0, 4}}},
        {"grid", &MakeConv<CGridConv>, 14, {{4, 2}, {6, 2}, {8, 2}, {10, 2}}},
        {"grid space", &MakeConv<CGridSpaceConv>, 4, {{0, 2}, {2, 2}}},
    };
    for (const auto& rec : records) {
        const auto conv = rec.make();
        Record r(rec.size);
        // The factor is odd, so all bytes of a record differ, and a word reversed with the wrong
        // width or at the wrong offset cannot look right by chance.
        for (uint32_t i = 0; i < rec.size; ++i)
            r[i] = static_cast<uint8_t>(0x11 * (i + 1));
        Record expected = r;
        for (const auto& [at, width] : rec.words)
            std::reverse(expected.begin() + at, expected.begin() + at + width);
        // None of these records has a part chosen by another field, so both flags must give the
        // same bytes. Each round starts from a fresh copy, since a second swap would undo the
        // first.
        for (int flag : {0, 1}) {
            Record swapped = r;
            conv->SwapBytes(swapped.data(), flag, -1);
            EXPECT_EQ(swapped, expected) << rec.name << " flag " << flag;
        }
    }
}

} // namespace
