/*
 * Describes each figure as a list of fields at fixed byte offsets, wraps the list in a table that
 * adds the record's name and total size, and hands that table to a converter class with no code of
 * its own. The layout therefore lives in the rows alone, and offsets and sizes must change
 * together. Point has to stay ahead of Polygon, whose rows refer to the point table.
 */
#pragma once
// The figures that larger records embed: ellipse, line, point, polygon, rectangle, rotated
// rectangle and edge ellipse. Every coordinate is a signed 16-bit value.
#include "dll/engine/record_engine.h"

inline constexpr Field kEllipseFields[] = {
    row::I16(0, "CenterX"),
    row::I16(2, "CenterY"),
    row::I16(4, "RadiusX"),
    row::I16(6, "RadiusY"),
};
inline constexpr RecordTable kEllipseTable{"Ellipse", 8, kEllipseFields};
class CEllipseConv final : public CTableConv<kEllipseTable> {};

inline constexpr Field kLineFields[] = {
    row::I16(0, "Start_X"),
    row::I16(2, "Start_Y"),
    row::I16(4, "End_X"),
    row::I16(6, "End_Y"),
};
inline constexpr RecordTable kLineTable{"Line", 8, kLineFields};
class CLineConv final : public CTableConv<kLineTable> {};

inline constexpr Field kPointFields[] = {
    row::I16(0, "Point_X"),
    row::I16(2, "Point_Y"),
};
inline constexpr RecordTable kPointTable{"Point", 4, kPointFields};
class CPointConv final : public CTableConv<kPointTable> {};

// All 32 points are converted, whatever PointNum says is in use.
inline constexpr Field kPolygonFields[] = {
    row::Rec(0, "Point", kPointTable).Array(32),
    row::I16(128, "PointNum"),
};
// The 32 points of 4 bytes fill bytes 0 to 127, so PointNum sits at 128 and the record ends at
// 130.
inline constexpr RecordTable kPolygonTable{"Polygon", 130, kPolygonFields};
class CPolygonConv final : public CTableConv<kPolygonTable> {};

// Holds edges, not a width and height: 192, 176, 319, 303 covers 128 pixels each way, both ends
// counted.
inline constexpr Field kRectFields[] = {
    row::I16(0, "Left"),
    row::I16(2, "Top"),
    row::I16(4, "Right"),
    row::I16(6, "Bottom"),
};
inline constexpr RecordTable kRectTable{"Rect", 8, kRectFields};
class CRectConv final : public CTableConv<kRectTable> {};

// Unlike the plain rectangle, a missing key clears its field.
inline constexpr Field kShortRotateRectFields[] = {
    row::I16(0, "ShortRotateRectLeft").MissingStores(0),
    row::I16(2, "ShortRotateRectTop").MissingStores(0),
    row::I16(4, "ShortRotateRectRight").MissingStores(0),
    row::I16(6, "ShortRotateRectBottom").MissingStores(0),
    row::I16(8, "ShortRotateRectAngle").MissingStores(0),
};
inline constexpr RecordTable kShortRotateRectTable{"ShortRotateRect", 10, kShortRotateRectFields};
class CShortRotateRectConv final : public CTableConv<kShortRotateRectTable> {};

// The first 8 bytes are laid out as in the plain ellipse; the start point follows at 8.
inline constexpr Field kEdgeEllipseFields[] = {
    row::I16(0, "CenterX"),
    row::I16(2, "CenterY"),
    row::I16(4, "RadiusX"),
    row::I16(6, "RadiusY"),
    row::I16(8, "StartX"),
    row::I16(10, "StartY"),
};
inline constexpr RecordTable kEdgeEllipseTable{"EdgeEllipse", 12, kEdgeEllipseFields};
class CEdgeEllipseConv final : public CTableConv<kEdgeEllipseTable> {};
