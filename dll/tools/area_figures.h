#pragma once
// The figures that only areas hold: circle, edge circle, cross cursor, double circle and
// arc. Every coordinate is a signed 16-bit value. The other figures of an area (rectangle,
// line, ellipse, edge ellipse, polygon, rotated rectangle) are the shared ones.
#include "dll/engine/record_engine.h"

inline constexpr Field kCircleFields[] = {
    row::I16(0, "CenterX"),
    row::I16(2, "CenterY"),
    row::I16(4, "Radius"),
};
inline constexpr RecordTable kCircleTable{"Circle", 6, kCircleFields};
class CCircleConv final : public CTableConv<kCircleTable> {};

inline constexpr Field kEdgeCircleFields[] = {
    row::I16(0, "CenterX"),
    row::I16(2, "CenterY"),
    row::I16(4, "Radius"),
    row::I16(6, "StartX"),
    row::I16(8, "StartY"),
};
inline constexpr RecordTable kEdgeCircleTable{"EdgeCircle", 10, kEdgeCircleFields};
class CEdgeCircleConv final : public CTableConv<kEdgeCircleTable> {};

inline constexpr Field kCrossCursorFields[] = {
    row::I16(0, "CrossCursor_X"),
    row::I16(2, "CrossCursor_Y"),
};
inline constexpr RecordTable kCrossCursorTable{"CrossCursor", 4, kCrossCursorFields};
class CCrossCursorConv final : public CTableConv<kCrossCursorTable> {};

inline constexpr Field kDoubleCircleFields[] = {
    row::I16(0, "CenterX"),
    row::I16(2, "CenterY"),
    row::I16(4, "OutsideRadius"),
    row::I16(6, "InnnerRadius"),
};
inline constexpr RecordTable kDoubleCircleTable{"DoubleCircle", 8, kDoubleCircleFields};
class CDoubleCircleConv final : public CTableConv<kDoubleCircleTable> {};

// Unlike the other figures, a missing key clears its field: an arc is always read whole.
inline constexpr Field kShortArcFields[] = {
    row::I16(0, "ShortArcCenterX").MissingStores(0),
    row::I16(2, "ShortArcCenterY").MissingStores(0),
    row::I16(4, "ShortArcOutsideRadius").MissingStores(0),
    row::I16(6, "ShortArcInnerRadius").MissingStores(0),
    row::I16(8, "ShortArcStartAngle").MissingStores(0),
    row::I16(10, "ShortArcEndAngle").MissingStores(0),
};
inline constexpr RecordTable kShortArcTable{"ShortArc", 12, kShortArcFields};
class CShortArcConv final : public CTableConv<kShortArcTable> {};
