#pragma once
// Where an image tool works: the shape area (a shape code and the figure it selects) and
// the measurement area, which holds a hand-drawn shape area and the settings of an area
// formed automatically.
#include "dll/enums/enum_tables.h"
#include "dll/engine/record_engine.h"
#include "dll/modules/figure_items.h"
#include "dll/tools/area_figures.h"

// The figure by shape code. A projection rectangle is drawn as a rectangle and a rotated
// projection rectangle as a rotated one. None, Outline, ArrayPoint, RectMove and unknown
// codes have no figure: the 130 bytes are left as they are. A member fills the union's
// first bytes; the bytes behind it keep what they held.
inline constexpr UnionMember kShapeAreaFigureMembers[] = {
    {1, row::Rec(0, "Rect", kRectTable)},
    {2, row::Rec(0, "Rect", kRectTable)},
    {3, row::Rec(0, "Line", kLineTable)},
    {4, row::Rec(0, "Circle", kCircleTable)},
    {5, row::Rec(0, "Ellipse", kEllipseTable)},
    {6, row::Rec(0, "EdgeCircle", kEdgeCircleTable)},
    {7, row::Rec(0, "EdgeEllipse", kEdgeEllipseTable)},
    {8, row::Rec(0, "Polygon", kPolygonTable)},
    {9, row::Rec(0, "CrossCursor", kCrossCursorTable)},
    {11, row::Rec(0, "DoubleCircle", kDoubleCircleTable)},
    {12, row::Rec(0, "RotateRect", kShortRotateRectTable)},
    {13, row::Rec(0, "RotateRect", kShortRotateRectTable)},
    {14, row::Rec(0, "Arc", kShortArcTable)},
};
inline constexpr UnionTable kShapeAreaFigureUnion{"ShapeAreaFigure", 130, kShapeAreaFigureMembers};
class CShapeAreaFigureConv final : public CUnionConv<kShapeAreaFigureUnion> {};

// The key keeps the data's own spelling "PoltgonComplete".
inline constexpr Field kShapeAreaFields[] = {
    row::Enum(0, "Shape", kShapeEnum),
    row::Union(4, "Area", kShapeAreaFigureUnion, /*selector at*/ 0),
    row::Flag(134, "PoltgonComplete"),
    row::Bytes(135, 1),
};
inline constexpr RecordTable kShapeAreaTable{"ShapeArea", 136, kShapeAreaFields};
class CShapeAreaConv final : public CTableConv<kShapeAreaTable> {};

inline constexpr Field kMeasurementAreaAutoFields[] = {
    row::Enum(0, "Shape", kAutoShapeEnum),
    row::Enum(4, "CellOperation", kCellOperationEnum),
    row::Enum(8, "RateChange", kRateChangeEnum),
    row::I32(12, "RateValue"),
    row::Rec(16, "AutoArea", kShapeAreaTable),
    row::Rec(152, "MeasRect", kRectTable),
    row::Rec(160, "Standard", kPointTable),
};
inline constexpr RecordTable kMeasurementAreaAutoTable{"MeasurementAreaAuto", 164, kMeasurementAreaAutoFields};
class CMeasurementAreaAutoConv final : public CTableConv<kMeasurementAreaAutoTable> {};

// Both areas are always converted, whichever method is chosen.
inline constexpr Field kMeasurementAreaFields[] = {
    row::Enum(0, "MeasurementAreaMethod", kMeasurementAreaMethodEnum),
    row::Rec(4, "Manual", kShapeAreaTable),
    row::Rec(140, "Auto", kMeasurementAreaAutoTable),
};
inline constexpr RecordTable kMeasurementAreaTable{"MeasurementArea", 304, kMeasurementAreaFields};
class CMeasurementAreaConv final : public CTableConv<kMeasurementAreaTable> {};
