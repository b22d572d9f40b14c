/*
 * Prints the document sections of four module types: edge, pitch, point and shift. Each Write
 * wraps the image in a record, prints the opening lines and then the sections from measurement
 * area to evaluation, the order of the calls being the order of the text. Values read early, such
 * as shapes, item bits, mode or direction, decide later which thresholds and ranges appear.
 * Constant field and caption tables carry the fixed parts, and shared helpers print thresholds and
 * ranges relative to the level they are given.
 */
#include "dll/document/edge_tool_doc_writers.h"

#include <algorithm>
#include <array>
#include <string>
#include <string_view>

#include "dll/document/area_doc_writers.h"
#include "dll/document/doc_lines.h"
#include "dll/document/doc_mask_section.h"
#include "dll/document/doc_rows.h"
#include "dll/document/module_opening_lines.h"
#include "dll/document/sub_record_doc_writers.h"
#include "dll/modules/edge_pitch_parameters.h"
#include "dll/modules/point_shift_parameters.h"
#include "dll/tables/label_table.h"

// The Write methods below keep their working values in locals, so these long-lived objects carry
// nothing over from one module to the next.
constinit CEdgeDocWriter gEdgeDocWriter;
constinit CPitchDocWriter gPitchDocWriter;
constinit CPointDocWriter gPointDocWriter;
constinit CShiftDocWriter gShiftDocWriter;

// Finds the row of a stored direction and returns one of its two labels: column 0 names the
// direction itself, column 1 the opposite one. With the shift table, value 2 gives 1127 in column
// 0 and 1126 in column 1. An unknown value gives kLabelNoCaption, so callers can print the result
// without a test.
int DocDirectionPairLabel(std::span<const DocDirectionPair> table, int64_t value, int column)
{
    // The label array has two entries, so any other column must be turned away before it is used
    // as an index.
    if (column < 0 || column > 1)
        return kLabelNoCaption;
    for (const DocDirectionPair& row : table)
        if (row.value == value)
            return row.label[column];
    return kLabelNoCaption;
}

namespace {

constexpr int kLabelMeasurementArea = 1038;
constexpr int kLabelThresholdSettings = 1040;
constexpr int kLabelNoiseSettings = 1041;
constexpr int kLabelEvaluation = 1042;
constexpr int kLabelMeasurementItems = 1046;
constexpr int kLabelDetail = 1047;
constexpr int kLabelShape = 824;
constexpr int kLabelArea = 974;
constexpr int kLabelDetectionMethod = 1111;
constexpr int kLabelDetectionDirection = 1112;
constexpr int kLabelThresholdDivision = 1022;
constexpr int kLabelOutputCoordinates = 1093;
// The two format labels are printed through WriteDocFormattedHeading, which gets the zero-based
// element index as its number.
constexpr int kLabelModelFormat = 492; // "Model%d"
constexpr int kLabelPointFormat = 497; // "Point%d"
constexpr int kLabelValid = 2;
constexpr int kLabelInvalid = 1;
constexpr int64_t kShapeNone = 0;
// The pitch and shift writers add angle ranges for this shape; the edge writer does not test for
// it.
constexpr int64_t kShapeArc = 14;

// Joins the shared axis directions and a tool's own extra codes into one array at compile time,
// shared ones first. The size is the sum of both, so one caption lookup covers the whole set and
// nothing is built at run time.
template <size_t N>
consteval std::array<DocCaption, std::size(kDocAxisDirections) + N> AxisDirectionsAnd(const DocCaption (&more)[N])
{
    std::array<DocCaption, std::size(kDocAxisDirections) + N> all{};
    // The index runs on through both loops, so the extra captions start right after the last
    // shared one.
    size_t n = 0;
    for (const DocCaption& c : kDocAxisDirections)
        all[n++] = c;
    for (const DocCaption& c : more)
        all[n++] = c;
    return all;
}

// Whether bit n of an item word is set.
bool ItemOn(int64_t word, int bit)
{
    // The cast to unsigned makes the shift well defined in its result for a negative word, filling
    // with zeros. The bit must lie in 0 to 63. A word of 38 (binary 100110) has bits 1, 2 and 5
    // set.
    return ((static_cast<uint64_t>(word) >> bit) & 1u) != 0;
}

// The three numbers of an edge threshold, one level below the given one.
constexpr DocRow kEdgeThresRows[] = {
    DocRow::Number(1, 1132, DocFieldAt(kEdgeThresTable, "EdgeThresDifference")), // Gray level difference
    DocRow::Number(1, 1133, DocFieldAt(kEdgeThresTable, "EdgeThresWidth")),      // Edge width
    DocRow::Number(1, 1136, DocFieldAt(kEdgeThresTable, "EdgeThresFlatWidth")),  // Flat width
};

// Element i of an array of edge thresholds, as a record of its own.
void WriteEdgeThreshold(CStdioFile* file, int level, const DocRecord& block, const DocField& thresholds, int i)
{
    // The cut-out record starts at the threshold itself, so the rows' offsets, which count from
    // the start of one threshold, fit any element of any tool's array. Reading them from the whole
    // block would fetch other fields.
    const DocRecord threshold = block.Part(thresholds.Element(i).Offset(), kEdgeThresTable.size);
    WriteDocRows(file, level, threshold, kEdgeThresRows);
}

// A heading at level with a range one level deeper.
void WriteRange(CStdioFile* file, int level, const DocRecord& block, int heading, const DocField& range)
{
    // The range goes one level below its heading, so a caller passes the heading's level and not
    // that of the values.
    WriteDocHeading(file, level, HEADING_BRACKET, heading, -1);
    CLowerUpperDocWriter writer;
    WriteDocSubRecord(writer, file, level + 1, block, range);
}

// Works like WriteRange but with the writer for character ranges. The caller must choose by the
// stored type of the field, because the writer decides how the bytes are read.
void WriteCharRange(CStdioFile* file, int level, const DocRecord& block, int heading, const DocField& range)
{
    WriteDocHeading(file, level, HEADING_BRACKET, heading, -1);
    CCharRangeDocWriter writer;
    WriteDocSubRecord(writer, file, level + 1, block, range);
}

// The edge threshold's division line and one or two thresholds, each under the heading of
// its direction (column 0) or the opposite one (column 1).
void WriteDividedThresholds(CStdioFile* file, int level, const DocRecord& block, const DocField& divide,
                            const DocField& thresholds, std::span<const DocDirectionPair> directions, int64_t direction)
{
    // The raw value is kept because it serves twice: as the caption of the division line and as
    // the source of the threshold count.
    const int64_t division = block.Int(divide);
    WriteDocValue(file, level + 1, kLabelThresholdDivision, DocCaptionOf(kDocDisabledEnabled, division));
    // Division 0 prints one threshold and 1 prints two. Any other stored value leaves the division
    // line standing alone, with no threshold below it.
    const int count = division == 0 ? 1 : division == 1 ? 2 : 0;
    for (int j = 0; j < count; ++j) {
        // The loop index doubles as the label column. For shift direction 0 the first heading is
        // label 1124 and the second 1125; a direction missing from the table gives both headings
        // kLabelNoCaption.
        WriteDocHeading(file, level + 1, HEADING_BRACKET, DocDirectionPairLabel(directions, direction, j), -1);
        // The threshold rows add one level of their own, so passing the heading's level puts the
        // numbers at level + 2, just below it.
        WriteEdgeThreshold(file, level + 1, block, thresholds, j);
    }
}

// ---- Edge ---------------------------------------------------------------------------------

consteval DocField EdgeField(std::string_view path)
{
    // Being consteval, this resolves the path during compilation even when it is called inside a
    // Write body, so no name is searched while the document is printed. The pitch, point and shift
    // helpers work the same way.
    return DocFieldAt(kEdgeParameterTable, path);
}

// Several codes share a caption here, such as 4 and 6 with 37, or 5 and 7 with 39. The shape tests
// in Write use the stored code, not the caption.
constexpr DocCaption kEdgeShapeCaptions[] = {
    {0, 6},  {1, 42},   {16, 42},   {2, 1110},  {3, 34},  {4, 37},  {6, 37},  {5, 39},   {7, 39},
    {8, 43}, {9, 1860}, {10, 1209}, {11, 1861}, {12, 44}, {13, 45}, {14, 46}, {15, 998},
};
// From 3 up to 10 the odd codes share one caption and the even codes another.
constexpr DocCaption kEdgeModeCaptions[] = {
    {0, 1113}, {1, 1114}, {2, 1115},             // Change point, Dark→Bright, Bright→Dark
    {3, 1116}, {5, 1116}, {7, 1116}, {9, 1116},  // Bright center
    {4, 1117}, {6, 1117}, {8, 1117}, {10, 1117}, // Dark center
};
constexpr DocCaption kEdgeDirectionExtra[] = {{4, 1128},
                                              {5, 1129},
                                              {6, 1130},
                                              {7, 1131}}; // Start→End, End→Start, CW, CCW
constexpr auto kEdgeDirectionCaptions = AxisDirectionsAnd(kEdgeDirectionExtra);

// Sizes the shapes array in Write and bounds its loops. The relative angle test there names edges
// 0 and 1 directly, so a change of this number has to be followed there too.
constexpr int kEdgeCount = 2;
constexpr DocField kEdgeMeasurements = EdgeField("EdgeMeasurement");
// This field and the three after it are relative to one measurement and must be read from the
// record EdgeMeasurement returns. The measurement and threshold arrays themselves are relative to
// the whole block.
constexpr DocField kEdgeMode = DocFieldAt(kEdgeMeasurementTable, "EdgeMode");
constexpr DocField kEdgeDirection = DocFieldAt(kEdgeMeasurementTable, "EdgeDirection");
constexpr DocField kEdgeArea = DocFieldAt(kEdgeMeasurementTable, "EdgeArea");
constexpr DocField kEdgeShape = DocFieldAt(kEdgeMeasurementTable, "EdgeArea.Shape");
constexpr DocField kEdgeThresholds = EdgeField("EdgeThreshold");

// An edge's ranges under the evaluation heading, element e of each array.
struct EdgeRange {
    int heading;
    // Names the whole array; Write picks the element of the current edge just before printing.
    DocField ranges;
    // Selects WriteCharRange instead of WriteRange, and must be set for a field stored as a
    // character range.
    bool charRange = false;
};
// The order of these rows is the order of the ranges under each edge.
constexpr EdgeRange kEdgeRanges[] = {
    {448, EdgeField("Edgejudgement.EdgeJugementCoordinateX")},  // Coordinate X
    {449, EdgeField("Edgejudgement.EdgeJugementCoordinateY")},  // Coordinate Y
    {457, EdgeField("Edgejudgement.EdgeJugementDeviateX")},     // Gap X
    {458, EdgeField("Edgejudgement.EdgeJugementDeviateY")},     // Gap Y
    {467, EdgeField("Edgejudgement.EdgeJugementDetect"), true}, // Detection
};

// Gives measurement e as a record of its own, so that the offsets of kEdgeMeasurementTable apply.
// The index must stay below kEdgeCount.
DocRecord EdgeMeasurement(const DocRecord& block, int e)
{
    return block.Part(kEdgeMeasurements.Element(e).Offset(), kEdgeMeasurementTable.size);
}

void WriteEdgeHeading(CStdioFile* file, int level, int e)
{
    // Callers pass the level of the section; the edge's heading goes one below it.
    WriteDocFormattedHeading(file, level + 1, HEADING_BRACKET, kLabelModelFormat, e);
}

// ---- Pitch --------------------------------------------------------------------------------

consteval DocField PitchField(std::string_view path)
{
    return DocFieldAt(kPitchParamTable, path);
}

// The codes match those of the edge captions, but 3, 6, 7 and 15 have other labels: code 6 is 1134
// here and 37 there. The shift writer uses this table as well.
constexpr DocCaption kPitchShapeCaptions[] = {
    {0, 6},  {1, 42},   {16, 42},   {2, 1110},  {3, 1211}, {4, 37},  {5, 39},  {6, 1134},  {7, 1135},
    {8, 43}, {9, 1860}, {10, 1209}, {11, 1861}, {12, 44},  {13, 45}, {14, 46}, {15, 1830},
};
constexpr DocCaption kPitchTargetCaptions[] = {{0, 915}, {1, 917}}; // Light, Dark

constexpr DocField kPitchItemWord = PitchField("ModulePitchItems.PitchItems");
constexpr DocField kPitchShape = PitchField("ModulePitchMeasurement.PitchAreaShape");
constexpr DocField kPitchDirection = PitchField("ModulePitchMeasurement.PitchAreaDirection");
constexpr DocField kPitchDesignation = PitchField("ModulePitchJudgement.PitchJudgeDesignation");
// Pitch number lines are printed for this designation and for no other value.
constexpr int64_t kDesignationSpecified = 1;

// The item lines: the label and the bit of the item word. Bit 0 (the pitch count) has none.
struct PitchItem {
    int label;
    int bit;
};
// Each item has its line whether it is on or off. An item word of 2 has bit 1 alone set, so the
// line of label 366 reads valid and the other four invalid.
constexpr PitchItem kPitchItems[] = {{366, 1}, {368, 2}, {362, 3}, {364, 4}, {519, 5}};

// The evaluation entries by item bit: heading, range and pitch number, and the angle entry
// an arc area adds (heading 0: none).
struct PitchEntry {
    int bit;
    int heading;
    DocField range;
    // An empty field, whose ref is null, means that the entry has no pitch number line.
    DocField pitch;
    // An angle entry has no pitch field of its own; it is printed with the pitch number of the
    // entry it belongs to.
    int angleHeading = 0;
    DocField angleRange{};
};
// Entries print in this order, filtered by the item word. Bit 0 can appear here although it has no
// item line above, and bits 0 and 5 have no angle entry, so an arc adds nothing to them.
constexpr PitchEntry kPitchEntries[] = {
    {0, 510, PitchField("ModulePitchJudgement.PitchJudgeCount"), DocField{}},
    {1, 515, PitchField("ModulePitchJudgement.PitchJudgeLight"),
     PitchField("ModulePitchJudgement.PitchJudgeLightPitch"), 516,
     PitchField("ModulePitchJudgement.PitchJudgeLightAngle")},
    {2, 517, PitchField("ModulePitchJudgement.PitchJudgeLightDistance"),
     PitchField("ModulePitchJudgement.PitchJudgeLightDistancePitch"), 518,
     PitchField("ModulePitchJudgement.PitchJudgeLightDistanceAngle")},
    {3, 511, PitchField("ModulePitchJudgement.PitchJudgeDark"), PitchField("ModulePitchJudgement.PitchJudgeDarkPitch"),
     512, PitchField("ModulePitchJudgement.PitchJudgeDarkAngle")},
    {4, 513, PitchField("ModulePitchJudgement.PitchJudgeDarkDistance"),
     PitchField("ModulePitchJudgement.PitchJudgeDarkDistancePitch"), 514,
     PitchField("ModulePitchJudgement.PitchJudgeDarkDistanceAngle")},
    {5, 519, PitchField("ModulePitchJudgement.PitchJudgeHeight"),
     PitchField("ModulePitchJudgement.PitchJudgeHeightPitch")},
};

constexpr DocRow kPitchMeasurementRows[] = {
    DocRow::Heading(0, HEADING_BRACKET, kLabelMeasurementArea),
    DocRow::Value(1, kLabelShape, kPitchShape, kPitchShapeCaptions),
};

// One entry: its heading, the pitch number when pitches are specified, the range.
void WritePitchEntry(CStdioFile* file, int level, const DocRecord& block, int heading, const DocField& range,
                     const DocField& pitch, bool specified)
{
    WriteDocHeading(file, level + 1, HEADING_BRACKET, heading, -1);
    // The null test must come before the read: the count entry carries an empty pitch field, which
    // names no place in the block.
    if (specified && pitch.ref)
        WriteDocNumber(file, level + 2, 973, static_cast<int32_t>(block.Int(pitch)), kNoLabel); // Select pitch
    CLowerUpperDocWriter writer;
    WriteDocSubRecord(writer, file, level + 2, block, range);
}

// ---- Point --------------------------------------------------------------------------------

consteval DocField PointField(std::string_view path)
{
    return DocFieldAt(kPointParamTable, path);
}

constexpr DocField kPointNum = PointField("PointArea.PointAreaPointNum");
constexpr DocField kPointPoints = PointField("PointArea.PointAreaPoint");
// The points the area stores: a larger PointNum never reads past them (nor past the
// judgement's 64 values).
constexpr int64_t kPointCount = FieldElementCount(*kPointPoints.ref.row);
constexpr DocField kPointMode = PointField("PointDetail.PointDetailMode");
constexpr DocField kPointJudgeBytes = PointField("PointJudgement.PointJudgePoint");
// The judgement's ranges share the bytes of the judgement values; the first one's fields.
constexpr DocField kPointJudgeRange0 = PointField("PointJudgement.PointJudgePoint_0.UCharLower");
// The distance between ranges is taken from the offsets of two neighbours, so it follows the field
// table and no size is written by hand. Range i then starts at the first one's offset plus i
// strides; for point 3 that is three strides on.
constexpr uint32_t kPointJudgeRangeStride =
    PointField("PointJudgement.PointJudgePoint_1.UCharLower").Offset() - kPointJudgeRange0.Offset();
// The mode decides how the judgement bytes are read: single values in this mode, lower and upper
// ranges in the average mode.
constexpr int64_t kPointModeBinary = 0;
constexpr int64_t kPointModeAverage = 1;

constexpr DocCaption kPointModeCaptions[] = {{0, 1102}, {1, 1223}};   // Binary conversion, average density
constexpr DocCaption kPointMethodCaptions[] = {{0, 1006}, {1, 1007}}; // bundle, Individual
constexpr DocCaption kPointValueCaptions[] = {{0, 22}, {1, 29}};      // Black, White

// These rows stop after the size because the areas of the single points come next, and their
// number is known only from the image. They hang below the POINT heading opened here.
constexpr DocRow kPointSizeRows[] = {
    DocRow::Heading(0, HEADING_BRACKET, kLabelMeasurementArea),
    DocRow::Heading(1, HEADING_BRACKET, 372),                                      // POINT
    DocRow::Heading(2, HEADING_BRACKET, 999),                                      // Size
    DocRow::Number(3, 499, PointField("PointArea.PointAreaSize.PointSizeWidth")),  // Width
    DocRow::Number(3, 500, PointField("PointArea.PointAreaSize.PointSizeHeight")), // Height
};
// Starts at level 1 without a section heading, because it continues the measurement area section
// opened by kPointSizeRows. It has to be printed after the point areas.
constexpr DocRow kPointArrayRows[] = {
    DocRow::Heading(1, HEADING_BRACKET, 998), // Array
    DocRow::Heading(2, HEADING_BRACKET, 998),
    DocRow::Number(3, 1001, PointField("PointArea.PointAreaArrey.PointProcessColumn")), // Clomun
    DocRow::Number(3, 1002, PointField("PointArea.PointAreaArrey.PointProcessRow")),    // Row
    DocRow::Heading(2, HEADING_BRACKET, 1000),                                          // interval
    DocRow::Number(3, 1001, PointField("PointArea.PointAreaApace.PointProcessColumn")),
    DocRow::Number(3, 1002, PointField("PointArea.PointAreaApace.PointProcessRow")),
};
constexpr DocField kPointNoise = PointField("PointNoise");
constexpr int kPointNoiseSteps = 4;

// The number of points to print: PointAreaPointNum, none when it is 0 or less, at most the
// points stored.
int PointsToPrint(const DocRecord& block)
{
    // The limit is applied to the 64-bit value before the cast, so a huge stored number cannot
    // wrap on narrowing. A stored -1 gives 0, and kPointCount + 1 gives kPointCount. A number
    // lying past the end of a short image reads as 0, so no points are printed.
    return static_cast<int>(std::clamp<int64_t>(block.Int(kPointNum), 0, kPointCount));
}

// ---- Shift --------------------------------------------------------------------------------

consteval DocField ShiftField(std::string_view path)
{
    return DocFieldAt(kShiftParamTable, path);
}

constexpr DocField kShiftEdgeMode = ShiftField("ShiftMeasurement.ShiftAreaEdgeMode");
constexpr DocField kShiftShape = ShiftField("ShiftMeasurement.ShiftAreaShape");
constexpr DocField kShiftDirection = ShiftField("ShiftMeasurement.ShiftAreaDirection");
// This mode measures a single edge position: one threshold and one coordinate pair. Every other
// value takes the width branch, with divided thresholds and ranges for a start and an end point.
constexpr int64_t kShiftEdgePoint = 0;

// The measurement object by ShiftAreaEdgeMode: the edge position, or the width of light or
// dark parts.
struct ShiftObject {
    int64_t mode;
    int object;
    // The label added in parentheses after the object's text.
    int part; // 0: none
};
// Mode 2, for example, prints the text of label 1133 followed by that of 917 in parentheses.
constexpr ShiftObject kShiftObjects[] = {{0, 1023, 0},
                                         {1, 1133, 915},
                                         {2, 1133, 917}}; // Edge position, Edge width (Light|Dark)
constexpr int kLabelMeasurementObject = 982;

constexpr DocCaption kShiftWayCaptions[] = {{0, 1124}, {1, 1127}, {2, 1131}}; // Right(→), Down(↓), CCW
// Not interchangeable with the edge captions: codes 5 and 6 name light and dark here, while the
// edge table counts them among the center captions.
constexpr DocCaption kShiftModeCaptions[] = {
    {0, 1113}, {1, 1114}, {2, 1115},  // Change point, Dark→Bright, Bright→Dark
    {3, 1116}, {7, 1116}, {9, 1116},  // Bright center
    {4, 1117}, {8, 1117}, {10, 1117}, // Dark center
    {5, 915},  {6, 917},              // Light, Dark
};
// Each row holds the direction first and its opposite second, so neighbouring rows mirror each
// other: 0 is 1124 then 1125, and 1 is 1125 then 1124. Swapping the columns would exchange the
// headings of the two divided thresholds.
constexpr DocDirectionPair kShiftDirectionPairs[] = {
    {0, {1124, 1125}}, {1, {1125, 1124}}, {2, {1127, 1126}}, {3, {1126, 1127}}, {4, {986, 987}}, {5, {987, 986}},
};

// There is no heading row, because Write prints the section heading and the measurement object
// line before these rows.
constexpr DocRow kShiftAreaRows[] = {
    DocRow::Value(1, kLabelShape, kShiftShape, kPitchShapeCaptions),
    DocRow::Value(1, 984, ShiftField("ShiftMeasurement.ShiftAreaProjection"), kDocDisabledEnabled), // Projection
    DocRow::Heading(1, HEADING_BRACKET, 985),                                                       // Shift setting
    DocRow::Value(2, 1028, ShiftField("ShiftMeasurement.ShiftAreaShift.ShiftWay"),
                  kShiftWayCaptions),                                                     // Shift direction
    DocRow::Number(2, 990, ShiftField("ShiftMeasurement.ShiftAreaShift.ShiftCellWidth")), // Cell width
    DocRow::Number(2, 991, ShiftField("ShiftMeasurement.ShiftAreaShift.ShiftWidth")),     // Shift amount
    DocRow::Value(1, kLabelDetectionMethod, ShiftField("ShiftMeasurement.ShiftAreaMode"), kShiftModeCaptions),
};

// Holds the detail section and the start of the evaluation section. The table ends inside the
// evaluation, so the ranges that Write prints next at level + 1 fall under that heading; rows of
// another section must not be added at the end.
constexpr DocRow kShiftDetailRows[] = {
    DocRow::Heading(0, HEADING_BRACKET, kLabelDetail),
    DocRow::Number(1, 1017, ShiftField("ShiftDetails.ShiftDetailsLengthRange.Upper")), // Detect width upper
    DocRow::Number(1, 1018, ShiftField("ShiftDetails.ShiftDetailsLengthRange.Lower")), // Detect width lower
    DocRow::Number(1, 992, ShiftField("ShiftDetails.ShiftDetailsOutputCell")),         // Nmbr of cell output
    DocRow::Value(1, kLabelOutputCoordinates, ShiftField("ShiftDetails.ShiftDetailsCoordinate"), kDocOutputCoordinates),
    DocRow::Heading(0, HEADING_BRACKET, kLabelEvaluation),
    DocRow::Value(1, 988, ShiftField("ShiftJudgement.ShiftJudgeDesignation"), kDocAllSpecified), // Traget cell
    DocRow::Number(1, 989, ShiftField("ShiftJudgement.ShiftJudgeCell")),                         // Select cell
};

// The coordinates and the radius are arrays. Edge position uses element 0 alone; a width uses
// element 0 for the start point and element 1 for the end point. The angle is a single range in
// both cases.
constexpr DocField kShiftCoordinateX = ShiftField("ShiftJudgement.ShiftJudgeCoordinateX");
constexpr DocField kShiftCoordinateY = ShiftField("ShiftJudgement.ShiftJudgeCoordinateY");
constexpr DocField kShiftRadius = ShiftField("ShiftJudgement.ShiftJudgeRadius");
constexpr DocField kShiftAngle = ShiftField("ShiftJudgement.ShiftJudgeAngle");

// "[<point>X]" or "[<point>Y]" at level and the range one level deeper.
void WritePointRange(CStdioFile* file, int level, const DocRecord& block, int point, std::string_view axis,
                     const DocField& range)
{
    // The heading is put together by hand because the axis letter must stand inside the brackets,
    // joined to the point's text. WriteDocHeading takes just a label and a number.
    WriteDocLine(file, level, {"[" + std::string(GetLabelText(point)) + std::string(axis) + "]"});
    CLowerUpperDocWriter writer;
    WriteDocSubRecord(writer, file, level + 1, block, range);
}

// Checks the label numbers of these caption tables at compile time. A new table gets the same
// check only when it is added to this list.
static_assert(DocLabelsExist(kDocAxisDirections) && DocLabelsExist(kEdgeShapeCaptions) &&
              DocLabelsExist(kEdgeModeCaptions) && DocLabelsExist(kEdgeDirectionCaptions) &&
              DocLabelsExist(kPitchShapeCaptions) && DocLabelsExist(kPitchTargetCaptions) &&
              DocLabelsExist(PitchThresholdDirectionTable) && DocLabelsExist(kPointModeCaptions) &&
              DocLabelsExist(kPointMethodCaptions) && DocLabelsExist(kPointValueCaptions) &&
              DocLabelsExist(kShiftWayCaptions) && DocLabelsExist(kShiftModeCaptions) &&
              DocLabelsExist(kShiftDirectionPairs) && DocLabelsExist(kDocAllSpecified));

} // namespace

// The first loop reads both shapes while it prints the measurement areas; the threshold section
// and the relative angle depend on them afterwards, so that loop has to come first.
void CEdgeDocWriter::Write(const BYTE* data, UINT size, CStdioFile* file, BYTE swap, int level)
{
    const DocRecord block(data, size, swap);
    WriteDocOpeningLines(file, level, block, EdgeField("EdgeCamera"), EdgeField("EdgeRefimageNum"),
                         EdgeField("EdgePreprocess"));

    CShapeAreaDocWriter area;
    // Filled for both edges before any of them is skipped, so the later sections can read either
    // entry.
    int64_t shapes[kEdgeCount];
    WriteDocHeading(file, level, HEADING_BRACKET, kLabelMeasurementArea, -1);
    for (int e = 0; e < kEdgeCount; ++e) {
        const DocRecord measurement = EdgeMeasurement(block, e);
        shapes[e] = measurement.Int(kEdgeShape);
        WriteEdgeHeading(file, level, e);
        WriteDocValue(file, level + 2, kLabelShape, DocCaptionOf(kEdgeShapeCaptions, shapes[e]));
        // An edge with shape 0 shows its heading and shape line and nothing more here.
        if (shapes[e] == kShapeNone)
            continue;
        WriteDocValue(file, level + 2, kLabelDetectionMethod,
                      DocCaptionOf(kEdgeModeCaptions, measurement.Int(kEdgeMode)));
        WriteDocValue(file, level + 2, kLabelDetectionDirection,
                      DocCaptionOf(kEdgeDirectionCaptions, measurement.Int(kEdgeDirection)));
        WriteDocHeading(file, level + 2, HEADING_BRACKET, 825, -1); // Area...
        // The figure lines land at level + 3, one below the area heading, because WriteDocBareArea
        // prints them one level deeper than it is told.
        WriteDocBareArea(area, file, level + 2, measurement, kEdgeArea);
    }

    // Uses the same area writer as the loop above. Its flag is set again by then, so the masks
    // keep their shape lines.
    WriteDocMaskSection(area, file, level, block, EdgeField("EdgeMask"));

    // The heading follows edge 0 alone: edge 1's thresholds may stand without it.
    if (shapes[0] != kShapeNone)
        WriteDocHeading(file, level, HEADING_BRACKET, kLabelThresholdSettings, -1);
    for (int e = 0; e < kEdgeCount; ++e) {
        if (shapes[e] == kShapeNone)
            continue;
        WriteEdgeHeading(file, level, e);
        WriteEdgeThreshold(file, level + 1, block, kEdgeThresholds, e);
    }

    WriteDocHeading(file, level, HEADING_BRACKET, kLabelDetail, -1);
    WriteDocValue(file, level + 1, kLabelOutputCoordinates,
                  DocCaptionOf(kDocOutputCoordinates, block.Int(EdgeField("EdgeDetailes.EdgeAdjustMode"))));

    WriteDocHeading(file, level, HEADING_BRACKET, kLabelEvaluation, -1);
    // Unlike the thresholds, the ranges are printed for both edges, even for one whose shape is 0.
    for (int e = 0; e < kEdgeCount; ++e) {
        WriteEdgeHeading(file, level, e);
        for (const EdgeRange& r : kEdgeRanges) {
            if (r.charRange)
                WriteCharRange(file, level + 2, block, r.heading, r.ranges.Element(e));
            else
                WriteRange(file, level + 2, block, r.heading, r.ranges.Element(e));
        }
    }
    // An angle between the edges needs both of them, so one missing shape drops this range. It
    // stands at the level of the edge headings because it belongs to neither edge.
    if (shapes[0] != kShapeNone && shapes[1] != kShapeNone)
        WriteRange(file, level + 1, block, 468, EdgeField("Edgejudgement.EdgeJugementRelativeAngle")); // Co-angle
}

// The item word read at the start is used twice: for the valid or invalid lines, and at the end to
// choose the evaluation entries. The shape and direction read with the area likewise come back in
// the evaluation and the thresholds.
void CPitchDocWriter::Write(const BYTE* data, UINT size, CStdioFile* file, BYTE swap, int level)
{
    const DocRecord block(data, size, swap);
    WriteDocOpeningLines(file, level, block, PitchField("ModulePitchCamera"), PitchField("ModulePitchRefimageNum"),
                         PitchField("ModulePitchPreprocess"));

    const int64_t items = block.Int(kPitchItemWord);
    WriteDocHeading(file, level, HEADING_BRACKET, kLabelMeasurementItems, -1);
    WriteDocValue(file, level + 1, 965, DocCaptionOf(kPitchTargetCaptions, block.Int(PitchField("ModulePitchTarget"))));
    for (const PitchItem& item : kPitchItems)
        WriteDocChoice(file, level + 1, item.label, kLabelValid, kLabelInvalid, ItemOn(items, item.bit) ? 1 : 0);

    const int64_t shape = block.Int(kPitchShape);
    const int64_t direction = block.Int(kPitchDirection);
    WriteDocRows(file, level, block, kPitchMeasurementRows);
    // The directions are printed outside the row table because they use label pairs, which a
    // DocRow cannot hold. Column 0 gives the direction itself.
    WriteDocValue(file, level + 1, kLabelDetectionDirection,
                  DocDirectionPairLabel(PitchThresholdDirectionTable, direction, 0));
    WriteDocValue(file, level + 1, 1010, // Height detection direction
                  DocDirectionPairLabel(PitchThresholdDirectionTable,
                                        block.Int(PitchField("ModulePitchMeasurement.PitchAreaHeightDirection")), 0));
    WriteDocHeading(file, level + 1, HEADING_BRACKET, kLabelArea, -1);
    CShapeAreaDocWriter area;
    // Passing level + 2 puts the figure lines at level + 3, two below the area heading. The shift
    // writer passes level + 1 and gets them one level higher.
    WriteDocBareArea(area, file, level + 2, block, PitchField("ModulePitchMeasurement.PitchAreaArea"));

    WriteDocMaskSection(area, file, level, block, PitchField("ModulePitchMask"));

    WriteDocHeading(file, level, HEADING_BRACKET, kLabelThresholdSettings, -1);
    WriteDividedThresholds(file, level, block, PitchField("ModulePitchThreshold.PitchThresholdDivide"),
                           PitchField("ModulePitchThreshold.PitchThresholdDivideThreshold"),
                           PitchThresholdDirectionTable, direction);

    WriteDocHeading(file, level, HEADING_BRACKET, kLabelDetail, -1);
    WriteRange(file, level + 1, block, 366, PitchField("ModulePitchDetailes.LightRange")); // L WDTH
    WriteRange(file, level + 1, block, 362, PitchField("ModulePitchDetailes.DarkRange"));  // D WDTH
    WriteDocNumber(file, level + 1, 967, static_cast<int32_t>(block.Int(PitchField("ModulePitchDetailes.OutputPitch"))),
                   kNoLabel); // Nmbr of pitch output

    const int64_t designation = block.Int(kPitchDesignation);
    // With any other designation the ranges are still printed, but without the pitch number line.
    const bool specified = designation == kDesignationSpecified;
    WriteDocHeading(file, level, HEADING_BRACKET, kLabelEvaluation, -1);
    WriteDocValue(file, level + 1, 972, DocCaptionOf(kDocAllSpecified, designation)); // Traget pitch
    // For an item word of 3 and an arc shape (14), bits 0 and 1 are on: the headings are 510, then
    // 515, then 516 for the angle. If a pitch is specified, its number stands under 515 and 516
    // but not under 510.
    for (const PitchEntry& entry : kPitchEntries) {
        if (!ItemOn(items, entry.bit))
            continue;
        WritePitchEntry(file, level, block, entry.heading, entry.range, entry.pitch, specified);
        if (shape == kShapeArc && entry.angleHeading != 0)
            WritePitchEntry(file, level, block, entry.angleHeading, entry.angleRange, entry.pitch, specified);
    }
}

// The count of points and the mode steer this section: the count bounds both the area list and the
// evaluation list, so they cover the same points, and the mode picks the detail line and the form
// of each judgement.
void CPointDocWriter::Write(const BYTE* data, UINT size, CStdioFile* file, BYTE swap, int level)
{
    const DocRecord block(data, size, swap);
    WriteDocOpeningLines(file, level, block, PointField("PointCamera"), PointField("PointRefimageNum"),
                         PointField("PointPreprocess"));

    const int points = PointsToPrint(block);
    WriteDocRows(file, level, block, kPointSizeRows);
    CShortPointDocWriter point;
    for (int i = 0; i < points; ++i) {
        // Areas are numbered from 1, while the noise steps and the point headings of the
        // evaluation get their index from 0. The first point is therefore 1 here and 0 below.
        WriteDocHeading(file, level + 2, HEADING_BRACKET, kLabelArea, i + 1);
        WriteDocSubRecord(point, file, level + 3, block, kPointPoints.Element(i));
    }
    WriteDocRows(file, level, block, kPointArrayRows);

    CShapeAreaDocWriter area;
    WriteDocMaskSection(area, file, level, block, PointField("PointMask"));

    WriteDocHeading(file, level, HEADING_BRACKET, kLabelThresholdSettings, -1);
    CBinarizeSettingDocWriter threshold;
    WriteDocSubRecord(threshold, file, level + 1, block, PointField("PointThreshold"));

    WriteDocHeading(file, level, HEADING_BRACKET, kLabelNoiseSettings, -1);
    CNoiseRemoveDocWriter noise;
    for (int i = 0; i < kPointNoiseSteps; ++i) {
        WriteDocHeading(file, level + 1, HEADING_BRACKET, kLabelNoiseSettings, i);
        WriteDocSubRecord(noise, file, level + 2, block, kPointNoise.Element(i));
    }

    const int64_t mode = block.Int(kPointMode);
    // The caption is kept because it appears twice: as the mode's value in the details and as a
    // heading in the evaluation.
    const int modeCaption = DocCaptionOf(kPointModeCaptions, mode);
    WriteDocHeading(file, level, HEADING_BRACKET, kLabelDetail, -1);
    WriteDocValue(file, level + 1, 993, modeCaption); // Mode
    // The ratio line belongs to binary conversion; in every other mode the detail section ends
    // with the mode line.
    if (mode == kPointModeBinary)
        WriteDocNumber(file, level + 1, 1224,
                       static_cast<int32_t>(block.Int(PointField("PointDetail.PointDetailPercentage"))),
                       kNoLabel); // White judgment ratio

    WriteDocHeading(file, level, HEADING_BRACKET, kLabelEvaluation, -1);
    WriteDocValue(file, level + 1, 1009, // Judgment method
                  DocCaptionOf(kPointMethodCaptions, block.Int(PointField("PointJudgement.PointJudgeMethod"))));
    WriteDocHeading(file, level + 1, HEADING_BRACKET, modeCaption, -1);
    // An unknown mode gives no way to tell whether the judgement bytes are values or ranges, so
    // the section ends after its heading.
    if (mode != kPointModeBinary && mode != kPointModeAverage)
        return;
    CUCharRangeDocWriter range;
    for (int i = 0; i < points; ++i) {
        WriteDocFormattedHeading(file, level + 2, HEADING_BRACKET, kLabelPointFormat, i);
        if (mode == kPointModeBinary) {
            WriteDocValue(file, level + 3, 186, // Evaluation value
                          DocCaptionOf(kPointValueCaptions, block.Int(kPointJudgeBytes.Element(i))));
        } else {
            // The same bytes read as ranges. No field names range i, so its place is worked out
            // from the first range and the stride; the limit on points keeps i within the stored
            // points.
            const DocRecord judged = block.Part(
                kPointJudgeRange0.Offset() + static_cast<uint32_t>(i) * kPointJudgeRangeStride, kUCharRangeTable.size);
            // Calls the writer directly, since there is no DocField to hand to WriteDocSubRecord.
            // The record's swap setting has to go along so that the writer reads in the same byte
            // order.
            range.Write(judged.Data(), judged.Size(), file, judged.Swap(), level + 3);
        }
    }
}

// The edge mode splits this section twice, at the thresholds and at the evaluation ranges, while
// the area, masks and details are printed the same way in both cases.
void CShiftDocWriter::Write(const BYTE* data, UINT size, CStdioFile* file, BYTE swap, int level)
{
    const DocRecord block(data, size, swap);
    WriteDocOpeningLines(file, level, block, ShiftField("ShiftCamera"), ShiftField("ShiftRefimageNum"),
                         ShiftField("ShiftPreprocess"));

    const int64_t edgeMode = block.Int(kShiftEdgeMode);
    const int64_t shape = block.Int(kShiftShape);
    const int64_t direction = block.Int(kShiftDirection);
    WriteDocHeading(file, level, HEADING_BRACKET, kLabelMeasurementArea, -1);
    // Searches by the mode member; a stored mode outside 0 to 2 ends at the array's end and must
    // not be dereferenced.
    const auto object = std::ranges::find(kShiftObjects, edgeMode, &ShiftObject::mode);
    if (object == std::end(kShiftObjects)) {
        // No text names this object: the caption stands with an empty value.
        WriteDocValue(file, level + 1, kLabelMeasurementObject, kLabelNoCaption);
    } else {
        std::string value = GetLabelText(object->object);
        // Part 0 means no addition, so edge position prints its text without parentheses.
        if (object->part != 0)
            value += "(" + std::string(GetLabelText(object->part)) + ")";
        WriteDocLine(file, level + 1, {GetLabelText(kLabelMeasurementObject), value});
    }
    WriteDocRows(file, level, block, kShiftAreaRows);
    WriteDocValue(file, level + 1, kLabelDetectionDirection, DocDirectionPairLabel(kShiftDirectionPairs, direction, 0));
    WriteDocHeading(file, level + 1, HEADING_BRACKET, kLabelArea, -1);
    CShapeAreaDocWriter area;
    WriteDocBareArea(area, file, level + 1, block, ShiftField("ShiftMeasurement.ShiftAreaArea"));

    WriteDocMaskSection(area, file, level, block, ShiftField("ShiftMask"));

    // The whole array is kept here because the two branches below use it differently: one takes
    // element 0, the other picks one or two elements by the division.
    const DocField thresholds = ShiftField("ShiftThreshold.ShiftThresholdEdge");
    WriteDocHeading(file, level, HEADING_BRACKET, 911, -1); // Threshold
    // Edge position prints element 0 directly below the threshold heading, without a division line
    // or direction headings. The stored division is not read in this case.
    if (edgeMode == kShiftEdgePoint)
        WriteEdgeThreshold(file, level, block, thresholds, 0);
    else
        WriteDividedThresholds(file, level, block, ShiftField("ShiftThreshold.ShiftThresholdDivide"), thresholds,
                               kShiftDirectionPairs, direction);

    // Must come before the ranges below: its last rows open the evaluation section they belong to.
    WriteDocRows(file, level, block, kShiftDetailRows);
    if (edgeMode == kShiftEdgePoint) {
        WriteRange(file, level + 1, block, 448, kShiftCoordinateX.Element(0)); // Coordinate X
        WriteRange(file, level + 1, block, 449, kShiftCoordinateY.Element(0)); // Coordinate Y
        // Element 0 of the radius is the only distance here; for a width the same element serves
        // as the start distance.
        WriteRange(file, level + 1, block, 469, kShiftRadius.Element(0));      // Distance
        if (shape == kShapeArc)
            WriteRange(file, level + 1, block, 470, kShiftAngle); // Angle
    } else {
        WriteRange(file, level + 1, block, 499, ShiftField("ShiftJudgement.ShiftJudgeLength")); // Width
        // Prints X and Y of the start point, then X and Y of the end point, taking element 0 and
        // then element 1 of both coordinate arrays.
        for (int p = 0; p < 2; ++p) {
            const int point = p == 0 ? 480 : 481; // Start point, End point
            WritePointRange(file, level + 1, block, point, "X", kShiftCoordinateX.Element(p));
            WritePointRange(file, level + 1, block, point, "Y", kShiftCoordinateY.Element(p));
        }
        // Distances in this mode are printed for an arc alone, whereas edge position prints its
        // distance for every shape.
        if (shape == kShapeArc) {
            WriteRange(file, level + 1, block, 482, kShiftRadius.Element(0)); // Start distance
            WriteRange(file, level + 1, block, 483, kShiftRadius.Element(1)); // End distance
            WriteRange(file, level + 1, block, 470, kShiftAngle);
        }
    }
    // Stands outside the branches because the detection range closes the section in both modes.
    WriteCharRange(file, level + 1, block, 467, ShiftField("ShiftJudgement.ShiftJudgeDetect")); // Detection
}
