/*
 * Prints shape areas and measurement areas from binary records as captioned lines of a text
 * document. Constant row tables pair caption numbers with record fields, and the writers choose
 * which table to print from a code read out of the record. The measurement and search writers hand
 * their nested areas to CShapeAreaDocWriter through WriteDocSubRecord, so a figure's layout is
 * decided in one place. The exception is the automatic area, which prints its start point from a
 * table of its own. Polygons are the one shape whose line count depends on the data.
 */
#include "dll/document/area_doc_writers.h"

#include <algorithm>
#include <span>
#include <string_view>

#include "dll/document/doc_rows.h"
#include "dll/document/sub_record_doc_writers.h"
#include "dll/tools/angle_circle_line_search.h"
#include "dll/tools/shape_areas.h"

namespace {

constexpr int kLabelShape = 824;
constexpr int kLabelArea = 974;

// A figure value of the shape-area union, printed one level below the area.
consteval DocRow Figure(int label, std::string_view path)
{
    // Being consteval, this resolves the field path while compiling, so printing does no lookup by
    // name. The 1 puts the figure's lines one level deeper than the level the writer was given.
    return DocRow::Number(1, label, DocFieldAt(kShapeAreaTable, path));
}

constexpr DocRow kRectRows[] = {
    Figure(472, "Area.Rect.Left"), Figure(473, "Area.Rect.Top"), // Start point X, Y
    Figure(474, "Area.Rect.Right"), Figure(475, "Area.Rect.Bottom"), // End point X, Y
};
constexpr DocRow kLineRows[] = {
    Figure(472, "Area.Line.Start_X"), Figure(473, "Area.Line.Start_Y"),
    Figure(474, "Area.Line.End_X"), Figure(475, "Area.Line.End_Y"),
};
constexpr DocRow kCircleRows[] = {
    Figure(359, "Area.Circle.Radius"), // RADIUS
    Figure(444, "Area.Circle.CenterX"), Figure(445, "Area.Circle.CenterY"),
};
// Both radii under the one caption "Radius".
constexpr DocRow kEllipseRows[] = {
    Figure(506, "Area.Ellipse.RadiusX"), Figure(506, "Area.Ellipse.RadiusY"),
    Figure(444, "Area.Ellipse.CenterX"), Figure(445, "Area.Ellipse.CenterY"),
};
constexpr DocRow kEdgeCircleRows[] = {
    Figure(359, "Area.EdgeCircle.Radius"),
    Figure(444, "Area.EdgeCircle.CenterX"), Figure(445, "Area.EdgeCircle.CenterY"),
    Figure(472, "Area.EdgeCircle.StartX"), Figure(473, "Area.EdgeCircle.StartY"),
};
constexpr DocRow kEdgeEllipseRows[] = {
    Figure(438, "Area.EdgeEllipse.RadiusX"), Figure(439, "Area.EdgeEllipse.RadiusY"), // Fillet X, Y
    Figure(444, "Area.EdgeEllipse.CenterX"), Figure(445, "Area.EdgeEllipse.CenterY"),
    Figure(472, "Area.EdgeEllipse.StartX"), Figure(473, "Area.EdgeEllipse.StartY"),
};
constexpr DocRow kCrossCursorRows[] = {
    Figure(444, "Area.CrossCursor.CrossCursor_X"), Figure(445, "Area.CrossCursor.CrossCursor_Y"),
};
constexpr DocRow kDoubleCircleRows[] = {
    Figure(1862, "Area.DoubleCircle.OutsideRadius"), Figure(1863, "Area.DoubleCircle.InnnerRadius"),
    Figure(444, "Area.DoubleCircle.CenterX"), Figure(445, "Area.DoubleCircle.CenterY"),
};
// The angle has to stay the last of these five rows: the plain rotated rectangle shares this table
// and takes just the first four, so a row inserted before the angle would push a corner out of its
// output.
constexpr DocRow kRotateProjectionRectRows[] = {
    Figure(472, "Area.RotateRect.ShortRotateRectLeft"), Figure(473, "Area.RotateRect.ShortRotateRectTop"),
    Figure(474, "Area.RotateRect.ShortRotateRectRight"), Figure(475, "Area.RotateRect.ShortRotateRectBottom"),
    Figure(470, "Area.RotateRect.ShortRotateRectAngle"), // Angle
};
// A rotated rectangle prints its corners without the angle.
constexpr std::span<const DocRow> kRotateRectRows = std::span(kRotateProjectionRectRows).first(4);
constexpr DocRow kArcRows[] = {
    Figure(444, "Area.Arc.ShortArcCenterX"), Figure(445, "Area.Arc.ShortArcCenterY"),
    Figure(1862, "Area.Arc.ShortArcOutsideRadius"), Figure(1863, "Area.Arc.ShortArcInnerRadius"),
    Figure(480, "Area.Arc.ShortArcStartAngle"), Figure(481, "Area.Arc.ShortArcEndAngle"), // Start point, End point
};

// The shapes by code: the caption of the "Shape" line and the figure's lines; the polygon
// prints its point list instead.
struct ShapeEntry {
    // The caption is a number, not text. An empty figure is valid and prints no value lines, as
    // for Outline, whose output is the shape's caption and the area heading alone.
    int caption;
    std::span<const DocRow> figure;
    bool polygon = false;
};
constexpr int64_t kShapeNone = 0;
// The shape code is used directly as the index, so the order of the rows is part of the record
// format. Code 12 reaches RotateRect, with caption 44 and four corner lines; code 16 is the last
// one known. A row added anywhere but at the end would shift the meaning of the codes after it.
constexpr ShapeEntry kShapes[] = {
    {6, {}},                          // None: Disabled
    {42, kRectRows},                  // Rect: Rectangle
    {1110, kRectRows},                // ProjectionRect: Projected rectangular
    {34, kLineRows},                  // Line
    {37, kCircleRows},                // Circle
    {39, kEllipseRows},               // Ellipse
    {1134, kEdgeCircleRows},          // EdgeCircle
    {1135, kEdgeEllipseRows},         // EdgeEllipse
    {43, {}, true},                   // Polygon
    {1860, kCrossCursorRows},         // CrossCursor
    {1209, {}},                       // Outline
    {1861, kDoubleCircleRows},        // DoubleCircle
    {44, kRotateRectRows},            // RotateRect: Rotate rectangle
    {45, kRotateProjectionRectRows},  // RotateProjectionRect
    {46, kArcRows},                   // Arc
    {983, {}},                        // ArrayPoint: Position
    {42, {}},                         // RectMove: Rectangle
};

constexpr DocField kShape = DocFieldAt(kShapeAreaTable, "Shape");
constexpr DocField kPointNum = DocFieldAt(kShapeAreaTable, "Area.Polygon.PointNum");
constexpr DocField kPoints = DocFieldAt(kShapeAreaTable, "Area.Polygon.Point");
// These rows describe point 0 only and serve as the pattern for the other points, which are
// reached by shifting the field offsets.
constexpr DocRow kPointRows[] = {
    DocRow::Number(1, 448, DocFieldAt(kShapeAreaTable, "Area.Polygon.Point_0.Point_X")), // Coordinate X
    DocRow::Number(1, 449, DocFieldAt(kShapeAreaTable, "Area.Polygon.Point_0.Point_Y")), // Coordinate Y
};
// The points the polygon stores: a larger PointNum never reads past them.
constexpr int64_t kPolygonPoints = FieldElementCount(*kPoints.ref.row);
// The distance in bytes from one stored point to the next.
constexpr uint32_t kPointBytes = kPointTable.size;

void WritePolygonPoints(CStdioFile* file, int level, const DocRecord& record)
{
    // The count comes from the record and is capped at the stored capacity. Zero or a negative
    // count skips the loop, so the polygon then prints no point lines.
    const int64_t count = std::min(record.Int(kPointNum), kPolygonPoints);
    for (int64_t i = 0; i < count; ++i) {
        // Points are numbered from 0 in the document, as they are in the record.
        WriteDocHeading(file, level, HEADING_BRACKET, kLabelNoCaption, static_cast<int32_t>(i));
        // Each row is copied because the table is constant and the shift must start from point 0
        // every time. For i = 2 both fields move by 2 * kPointBytes, landing on the X and Y of the
        // third point.
        for (DocRow row : kPointRows) {
            row.field = row.field.Shifted(static_cast<uint32_t>(i) * kPointBytes);
            WriteDocRow(file, level, record, row);
        }
    }
}

// ---- Measurement areas ------------------------------------------------------------------

constexpr DocField kMethod = DocFieldAt(kMeasurementAreaTable, "MeasurementAreaMethod");
// The stored method values, 0 and 1, are the same ones that choose the nested writer in
// CMeasurementAreaDocWriter::Write, so the two must be changed together.
constexpr DocCaption kMethodCaptions[] = {{0, 833}, {1, 832}}; // Manual, Auto
constexpr int64_t kMethodManual = 0;
constexpr int64_t kMethodAuto = 1;

constexpr DocCaption kAutoShapeCaptions[] = {{0, 42}, {1, 1209}, {2, 44}};   // Rectangle, Outline, Rotate rectangle
constexpr DocCaption kCellOperationCaptions[] = {{0, 958}, {1, 959}, {2, 960}}; // AND, Average, Majority
// The start point is the first two coordinates of the automatic area's figure, read as the
// rectangle's whatever its shape.
constexpr DocRow kAutoRows[] = {
    DocRow::Value(0, 902, DocFieldAt(kMeasurementAreaAutoTable, "Shape"), kAutoShapeCaptions), // setting shape
    DocRow::Heading(0, HEADING_BRACKET, 480),                                                    // Start point
    DocRow::Number(1, 448, DocFieldAt(kMeasurementAreaAutoTable, "AutoArea.Area.Rect.Left")),   // Coordinate X
    DocRow::Number(1, 449, DocFieldAt(kMeasurementAreaAutoTable, "AutoArea.Area.Rect.Top")),    // Coordinate Y
    DocRow::Value(0, 821, DocFieldAt(kMeasurementAreaAutoTable, "CellOperation"), kCellOperationCaptions), // Calc type
    DocRow::Number(0, 904, DocFieldAt(kMeasurementAreaAutoTable, "RateValue")), // Permissible density regulation
};

constexpr DocCaption kCircleCaptions[] = {{0, 1215}, {1, 1216}}; // White circle, Black circle
constexpr DocRow kCircleRow =
    DocRow::Value(0, 909, DocFieldAt(kCSearchMesurmentTable, "Circle"), kCircleCaptions); // Detection object

} // namespace

// Prints one area: the shape's caption, an area heading, then the lines of its figure. The shape
// code alone decides which member of the union is read, so the code is checked before anything
// else.
void CShapeAreaDocWriter::Write(const BYTE* data, UINT size, CStdioFile* file, BYTE swap, int level)
{
    const DocRecord record(data, size, swap);
    const int64_t shape = record.Int(kShape);
    // This range check guards the table index below. Code 0 prints the Disabled caption, while a
    // negative code or one from 17 up prints the shape line with kLabelNoCaption. Both cases
    // return before the show flag is looked at, so this line appears even when the caller has
    // turned the shape lines off.
    if (shape <= kShapeNone || shape >= static_cast<int64_t>(std::size(kShapes))) {
        WriteDocValue(file, level, kLabelShape, shape == kShapeNone ? kShapes[kShapeNone].caption : kLabelNoCaption);
        return;
    }
    const ShapeEntry& entry = kShapes[shape];
    // With the flag off, only the figure's values are printed, for callers that have written a
    // heading of their own.
    if (m_bShowShape == 1) {
        WriteDocValue(file, level, kLabelShape, entry.caption);
        WriteDocHeading(file, level, HEADING_BRACKET, kLabelArea, -1);
    }
    WriteDocRows(file, level, record, entry.figure);
    if (entry.polygon)
        WritePolygonPoints(file, level, record);
}

// The setting method is printed first, whatever its value, and then picks which of the two nested
// records is printed. A method other than 0 or 1 prints that line and nothing more, since neither
// nested record can be assumed to apply.
void CMeasurementAreaDocWriter::Write(const BYTE* data, UINT size, CStdioFile* file, BYTE swap, int level)
{
    const DocRecord record(data, size, swap);
    const int64_t method = record.Int(kMethod);
    WriteDocValue(file, level, 910, DocCaptionOf(kMethodCaptions, method)); // Setting method
    if (method == kMethodManual) {
        CShapeAreaDocWriter manual;
        WriteDocSubRecord(manual, file, level, record, DocFieldAt(kMeasurementAreaTable, "Manual"));
    } else if (method == kMethodAuto) {
        CMeasurementAreaAutoDocWriter automatic;
        WriteDocSubRecord(automatic, file, level, record, DocFieldAt(kMeasurementAreaTable, "Auto"));
    }
}

void CMeasurementAreaAutoDocWriter::Write(const BYTE* data, UINT size, CStdioFile* file, BYTE swap, int level)
{
    // No branch on the shape is needed here: the same rows are printed for each automatic area,
    // and the shape only changes the caption of the first line.
    WriteDocRows(file, level, DocRecord(data, size, swap), kAutoRows);
}

void CCSearchMesurmentDocWriter::Write(const BYTE* data, UINT size, CStdioFile* file, BYTE swap, int level)
{
    const DocRecord record(data, size, swap);
    WriteDocRow(file, level, record, kCircleRow);
    CShapeAreaDocWriter area;
    // One writer serves both areas below. The shape lines are turned off because the headings
    // written here name the areas instead; a disabled area still prints its shape line under its
    // heading.
    area.SetShowShape(0);
    WriteDocHeading(file, level, HEADING_BRACKET, 1171, -1); // Search area
    WriteDocSubRecord(area, file, level, record, DocFieldAt(kCSearchMesurmentTable, "SearchArea"));
    WriteDocHeading(file, level, HEADING_BRACKET, 1218, -1); // Measurement area
    WriteDocSubRecord(area, file, level, record, DocFieldAt(kCSearchMesurmentTable, "DoubleSircle"));
    area.SetShowShape(1);
}
