#pragma once
// Shape areas as the tests of the records that hold them place and expect them: every
// figure's member key and field keys, written out here from the layout (not taken from the
// tables under test), values placed at the figure's offsets, and the exact lines.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/format.h"
#include "tests/dll/modules_test_support.h"

namespace shape_area_test {

using modules_test::Placer;

struct Figure {
    int shape;
    const char* shapeName;
    const char* member; // nullptr: the shape has no figure
    std::vector<std::string> fields; // signed 16-bit values from the union's start
};

inline std::vector<std::string> PolygonFields()
{
    std::vector<std::string> fields;
    for (int i = 0; i < 32; ++i) {
        fields.push_back(Format("Point_%d.Point_X", i));
        fields.push_back(Format("Point_%d.Point_Y", i));
    }
    fields.push_back("PointNum");
    return fields;
}

inline const std::vector<Figure>& Figures()
{
    static const std::vector<Figure> figures = {
        {0, "None", nullptr, {}},
        {1, "Rect", "Rect", {"Left", "Top", "Right", "Bottom"}},
        {2, "ProjectionRect", "Rect", {"Left", "Top", "Right", "Bottom"}},
        {3, "Line", "Line", {"Start_X", "Start_Y", "End_X", "End_Y"}},
        {4, "Circle", "Circle", {"CenterX", "CenterY", "Radius"}},
        {5, "Ellipse", "Ellipse", {"CenterX", "CenterY", "RadiusX", "RadiusY"}},
        {6, "EdgeCircle", "EdgeCircle", {"CenterX", "CenterY", "Radius", "StartX", "StartY"}},
        {7, "EdgeEllipse", "EdgeEllipse", {"CenterX", "CenterY", "RadiusX", "RadiusY", "StartX", "StartY"}},
        {8, "Polygon", "Polygon", PolygonFields()},
        {9, "CrossCursor", "CrossCursor", {"CrossCursor_X", "CrossCursor_Y"}},
        {10, "Outline", nullptr, {}},
        {11, "DoubleCircle", "DoubleCircle", {"CenterX", "CenterY", "OutsideRadius", "InnnerRadius"}},
        {12, "RotateRect", "RotateRect",
         {"ShortRotateRectLeft", "ShortRotateRectTop", "ShortRotateRectRight", "ShortRotateRectBottom",
          "ShortRotateRectAngle"}},
        {13, "RotateProjectionRect", "RotateRect",
         {"ShortRotateRectLeft", "ShortRotateRectTop", "ShortRotateRectRight", "ShortRotateRectBottom",
          "ShortRotateRectAngle"}},
        {14, "Arc", "Arc",
         {"ShortArcCenterX", "ShortArcCenterY", "ShortArcOutsideRadius", "ShortArcInnerRadius", "ShortArcStartAngle",
          "ShortArcEndAngle"}},
        {15, "ArrayPoint", nullptr, {}},
        {16, "RectMove", nullptr, {}},
    };
    return figures;
}

inline const Figure& FigureOf(int shape)
{
    return Figures().at(static_cast<size_t>(shape));
}

// The value of the figure's k-th field: distinct per shape and field, and signed.
inline int16_t FigureValue(int shape, size_t k)
{
    const int magnitude = shape * 1000 + static_cast<int>(k) + 1;
    return static_cast<int16_t>(k % 2 == 1 ? -magnitude : magnitude);
}

// The figure of shape at at (the union's start): its values; the bytes past the member stay
// as they are.
inline void PlaceFigure(Placer& p, uint32_t at, int shape)
{
    const Figure& f = FigureOf(shape);
    for (size_t k = 0; k < f.fields.size(); ++k)
        p.I16(at + 2 * static_cast<uint32_t>(k), FigureValue(shape, k));
}

// The figure's lines under the union's key.
inline std::string FigureText(const std::string& key, int shape)
{
    const Figure& f = FigureOf(shape);
    std::string text;
    for (size_t k = 0; k < f.fields.size(); ++k)
        text += Format("%s.%s.%s=%d\n", key.c_str(), f.member, f.fields[k].c_str(), FigureValue(shape, k));
    return text;
}

// A shape area at at: the Shape word, the figure, PoltgonComplete (TRUE for odd shapes);
// the byte behind it stays as it is.
inline void PlaceShapeArea(Placer& p, uint32_t at, int shape)
{
    p.I32(at, shape);
    PlaceFigure(p, at + 4, shape);
    p.U8(at + 134, shape % 2);
}

inline std::string ShapeAreaText(const std::string& key, int shape)
{
    return Format("%s.Shape=%s\n", key.c_str(), FigureOf(shape).shapeName) + FigureText(key + ".Area", shape) +
           Format("%s.PoltgonComplete=%s\n", key.c_str(), shape % 2 ? "TRUE" : "FALSE");
}

} // namespace shape_area_test
