#pragma once
// What a custom screen draws over its regions: the standard items, free texts, judgement and
// numeric displays, figures with their shape union and link, and the grid.
//
// Texts up to 5000000 (and from 9000000 on) name the display method "Excuse"; it is always
// written as "Method".
#include <array>

#include "dll/engine/record_engine.h"
#include "dll/enums/enum_tables.h"
#include "dll/modules/figure_items.h"
#include "dll/modules/link_item.h"
#include "dll/tools/area_figures.h"

// The display method, read under "Method" only when 5000000 < version < 9000000.
constexpr Field CustomMethodRow(uint32_t offset)
{
    return row::Enum(offset, "Method", kMethodEnum).OldKeyOutside(5000000, 9000000, OldKey::Renamed, "Excuse");
}

// Bytes 1 to 3 behind the display flag are carried through.
inline constexpr Field kCustomStandardFields[] = {
    row::Flag(0, "CustomStandardExcuse"),
    row::Bytes(1, 3),
    row::Enum(4, "CustomStandardTextSize", kTextSizeEnum),
    row::Enum(8, "CustomStandardColor", kColorEnum),
    row::Enum(12, "CustomStandardInvert", kEnableDisableEnum),
    row::Rec(16, "CustomStandardPoint", kPointTable),
};
inline constexpr RecordTable kCustomStandardTable{"CustomStandard", 20, kCustomStandardFields};
class CCustomStandardConv final : public CTableConv<kCustomStandardTable> {};

// A text read from the text file keeps its NUL inside the 20 bytes; one the sensor stored
// without a NUL is written whole.
inline constexpr Field kCustomTextFields[] = {
    row::TextWrittenWhole(0, "Text", 20),
    CustomMethodRow(20),
    row::Enum(24, "TextSize", kTextSizeEnum),
    row::Enum(28, "Color", kColorEnum),
    row::Enum(32, "Invert", kEnableDisableEnum),
    row::Rec(36, "Point", kPointTable),
    row::Rec(40, "Link", kLinkTable),
};
inline constexpr RecordTable kCustomTextTable{"CustomText", 56, kCustomTextFields};
class CCustomTextConv final : public CTableConv<kCustomTextTable> {};

// A display of one module's result; the element number of old data is renumbered as a
// reference of referenceKind (1: a judgement, 0: a value).
constexpr std::array<Field, 8> CustomResultFields(int8_t referenceKind)
{
    return {
        row::I32(0, "Module"),
        CustomMethodRow(4),
        row::I32(8, "Element").ElementOf(0, referenceKind),
        row::Enum(12, "TextSize", kTextSizeEnum),
        row::Enum(16, "Color", kColorEnum),
        row::Enum(20, "Invert", kEnableDisableEnum),
        row::Rec(24, "Point", kPointTable),
        row::Rec(28, "Link", kLinkTable),
    };
}

inline constexpr std::array<Field, 8> kCustomJudgeFields = CustomResultFields(1);
inline constexpr RecordTable kCustomJudgeTable{"CustomJudge", 44, kCustomJudgeFields};
class CCustomJudgeConv final : public CTableConv<kCustomJudgeTable> {};

inline constexpr std::array<Field, 8> kCustomNumericFields = CustomResultFields(0);
inline constexpr RecordTable kCustomNumericTable{"CustomNumeric", 44, kCustomNumericFields};
class CCustomNumericConv final : public CTableConv<kCustomNumericTable> {};

// The drawing of a figure by its shape; None and unknown shapes leave the 8 bytes alone.
inline constexpr UnionMember kFigureAreaMembers[] = {
    {1, row::Rec(0, "Line", kLineTable)},
    {2, row::Rec(0, "Point", kPointTable)},
    {3, row::Rec(0, "Point", kPointTable)},
    {4, row::Rec(0, "Rect", kRectTable)},
    {5, row::Rec(0, "Circle", kCircleTable)},
    {6, row::Rec(0, "Ellipse", kEllipseTable)},
    {7, row::Rec(0, "Rect", kRectTable)},
    {8, row::Rec(0, "Circle", kCircleTable)},
    {9, row::Rec(0, "Ellipse", kEllipseTable)},
};
inline constexpr UnionTable kFigureAreaUnion{"FigureArea", 8, kFigureAreaMembers};
class CFigureAreaConv final : public CUnionConv<kFigureAreaUnion> {};

// A figure's link is always read whole: a missing key clears its field.
inline constexpr Field kFigureLinkFields[] = {
    row::I32(0, "Module").MissingStores(0),
    row::U8(4, "Display").Array(4).MissingStores(0),
    row::U8(8, "Color").Array(4).MissingStores(0),
    row::U8(12, "Paint").Array(4).MissingStores(0),
};
inline constexpr RecordTable kFigureLinkTable{"FigureLink", 16, kFigureLinkFields};
class CFigureLinkConv final : public CTableConv<kFigureLinkTable> {};

inline constexpr Field kFigureFields[] = {
    CustomMethodRow(0),
    row::Enum(4, "Shape", kFigureShapeEnum),
    row::Enum(8, "Color", kColorEnum),
    row::Enum(12, "Paint", kEnableDisableEnum),
    row::Union(16, "Area", kFigureAreaUnion, 4),
    row::Rec(24, "Link", kFigureLinkTable),
};
inline constexpr RecordTable kFigureTable{"Figure", 40, kFigureFields};
class CFigureConv final : public CTableConv<kFigureTable> {};

inline constexpr Field kGridSpaceFields[] = {
    row::I16(0, "Width"),
    row::I16(2, "Height"),
};
inline constexpr RecordTable kGridSpaceTable{"GridSpace", 4, kGridSpaceFields};
class CGridSpaceConv final : public CTableConv<kGridSpaceTable> {};

// Byte 3 behind the colour is carried through.
inline constexpr Field kGridFields[] = {
    row::U8(0, "GridKind"),
    row::U8(1, "GridLine"),
    row::U8(2, "GridColor"),
    row::Bytes(3, 1),
    row::Rec(4, "GridStart", kPointTable),
    row::Rec(8, "GridSpace", kGridSpaceTable),
    row::Flag(12, "GridFit"),
    row::Flag(13, "GridDisplay"),
};
inline constexpr RecordTable kGridTable{"Grid", 14, kGridFields};
class CGridConv final : public CTableConv<kGridTable> {};
