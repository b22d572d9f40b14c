/*
 * Prints the parameter blocks of the search tools as indented headings, values and sub-records.
 * The gray search is written by code, because what it prints depends on the number of objects and
 * on which models are on; the other three are constant lists of steps that
 * CSearchPlanDocWriter::Write walks through WriteStep. Both routes wrap the raw bytes in a
 * DocRecord, write the opening lines first and then follow the order of the sections. The fields
 * are resolved at compile time from the parameter tables, and each call makes its own area writer
 * for the figures and masks.
 */
#include "dll/document/search_tool_doc_writers.h"

#include <iterator>
#include <span>
#include <string_view>

#include "dll/document/doc_lines.h"
#include "dll/document/doc_mask_section.h"
#include "dll/document/doc_rows.h"
#include "dll/document/edge_tool_doc_writers.h"
#include "dll/document/module_opening_lines.h"
#include "dll/document/sub_record_doc_writers.h"
#include "dll/modules/gray_search_parameters.h"
#include "dll/modules/search_tool_parameters.h"

namespace {

constexpr int kLabelMeasurementArea = 1038;
constexpr int kLabelThreshold = 1040;
constexpr int kLabelEvaluation = 1042;
constexpr int kLabelDetail = 1047;
constexpr int kLabelPatternArea = 1170;
constexpr int kLabelSearchArea = 1171;
constexpr int kLabelModelFormat = 492; // "Model%d"

// Fixes the bracket style, so that a heading can stand as a row among values and be printed by the
// same row calls.
constexpr DocRow Heading(int level, int label)
{
    return DocRow::Heading(level, HEADING_BRACKET, label);
}

// ---- Gray search ----------------------------------------------------------------------------

constexpr const RecordTable& kGray = kGraySearchParameterTable;

constexpr DocCaption kStoreCaptions[] = {{0, 4}, {1, 3}}; // Off, On
constexpr DocCaption kSortCaptions[] = {{0, 1883}, {1, 1884}, {2, 1875}, {3, 1876},  // Y→X, X→Y, Match up, down
                                        {4, 1877}, {5, 1878}, {6, 1879}, {7, 1880}}; // X up, X down, Y up, Y down
constexpr DocCaption kCompressCaptions[] = {{0, 6}, {1, 1177}, {2, 1178}, {3, 1179}, {4, 1180}};
constexpr DocCaption kStandardPositionCaptions[] = {{0, 1194}, {1, 1197}, {2, 1195}, // upper left, lower left, upper right
                                                    {3, 1196}, {4, 1198}, {5, 1199}}; // lower right, center, Manual
// Must stay equal to the key captioned Manual in kStandardPositionCaptions, since WriteGrayDetails
// prints the offset for this value alone.
constexpr int64_t kStandardManual = 5;

// One search model's block: whether it searches, and its two areas.
struct GrayModel {
    DocField store;
    DocField referenceArea;
    DocField searchArea;
};
// Looks up a model's three fields inside its own Measurement record. The two models are separate
// named members there, unlike the details and judgements, which are arrays reached with Element.
consteval GrayModel Model(std::string_view measurement)
{
    return GrayModel{DocFieldAt(kGray, measurement, kGSearchMeasurementTable, "Measurement"),
                     DocFieldAt(kGray, measurement, kGSearchMeasurementTable, "ReferenceArea"),
                     DocFieldAt(kGray, measurement, kGSearchMeasurementTable, "SearchArea")};
}
constexpr GrayModel kModels[] = {Model("Measurement_0"), Model("Measurement_1")};
// Bounds every loop over the models, and its index also selects the element of the detail and
// judgement arrays. A further entry in kModels therefore needs a further element in each of those
// arrays.
constexpr int kModelCount = static_cast<int>(std::size(kModels));

constexpr DocField kMask = DocFieldAt(kGray, "Mask");
constexpr DocField kMaskTarget = DocFieldAt(kGray, "MaskTarget");

constexpr DocField kSearchNumber = DocFieldAt(kGray, "Detail.SearchNumber");
// From two objects on, the search sorts and labels what it finds.
constexpr int64_t kMultipleObjects = 2;
// The levels in these rows count from the level passed to WriteDocRows, so 1 puts them directly
// below the Detail heading. The same holds for the other row tables.
constexpr DocRow kMultipleObjectRows[] = {
    DocRow::Number(1, 1185, DocFieldAt(kGray, "Detail.Scorethrshold")),                // Deg-of-match
    DocRow::Value(1, 1873, DocFieldAt(kGray, "Detail.SortType"), kSortCaptions),       // Label Order
    DocRow::Number(1, 1173, DocFieldAt(kGray, "Detail.ReferenceLabel")),               // Reference label
    DocRow::Number(1, 1174, DocFieldAt(kGray, "Detail.NearestNeighborDistancereX")),   // Nearest neighbor X
    DocRow::Number(1, 1175, DocFieldAt(kGray, "Detail.NearestNeighborDistancereY")),   // Y
};
constexpr DocRow kCoordinateRow =
    DocRow::Value(1, 1093, DocFieldAt(kGray, "Detail.Coordinate"), kDocOutputCoordinates); // Output coordinates

// A model's details, each row for the model's element of its array.
constexpr DocRow kModelDetailRows[] = {
    DocRow::Value(2, 1029, DocFieldAt(kGray, "Detail.Compress"), kCompressCaptions), // pixel contraction
    DocRow::Number(2, 1030, DocFieldAt(kGray, "Detail.Skip")),                      // Amount of movement
    DocRow::Number(2, 1186, DocFieldAt(kGray, "Detail.LowerMatch")),                // Lower Deg-of-match
    Heading(2, 1187),                                                                // Reference point...
    DocRow::Value(3, 1193, DocFieldAt(kGray, "Detail.StandardPosition"), kStandardPositionCaptions),
};
// Read again by WriteGrayDetails after its row is printed, to decide whether the offset follows.
// That row has to stay last in kModelDetailRows, or the offset would land below some other value.
constexpr DocField kStandardPosition = DocFieldAt(kGray, "Detail.StandardPosition");
constexpr DocField kStandardOffset = DocFieldAt(kGray, "Detail.StandardOffset");

// The judgement ranges of a model, each under its heading; Detect only for a single object.
struct GrayRange {
    int heading;
    // Names the whole array for the ranges of a model; WriteRange picks the element. Only
    // kRelativeAngle is a single range.
    DocField range;
};
constexpr GrayRange kModelRanges[] = {
    {448, DocFieldAt(kGray, "Judgement.CoordinateX")}, // Coordinate X
    {449, DocFieldAt(kGray, "Judgement.CoordinateY")}, // Coordinate Y
    {457, DocFieldAt(kGray, "Judgement.DeviateX")},    // Gap X
    {458, DocFieldAt(kGray, "Judgement.DeviateY")},    // Gap Y
    {484, DocFieldAt(kGray, "Judgement.Match")},       // Match
};
constexpr GrayRange kModelDetect = {467, DocFieldAt(kGray, "Judgement.Detect")}; // Detection
constexpr GrayRange kRelativeAngle = {468, DocFieldAt(kGray, "Judgement.RelativeAngle")}; // Co-angle
constexpr int64_t kSingleObject = 1;
// The co-angle of the two models needs both exactly on.
constexpr int64_t kModelOn = 1;

// Ends with a heading that has no value of its own: WriteGrayEvaluation writes kDetectNumber one
// level deeper right after these rows, so a row added behind it would separate the two.
constexpr DocRow kDesignationRows[] = {
    DocRow::Value(2, 970, DocFieldAt(kGray, "Judgement.Designation"), kDocAllSpecified), // Traget label
    DocRow::Number(2, 971, DocFieldAt(kGray, "Judgement.Label")),                           // Select label
    Heading(2, 1891),                                                                        // Detection Count
};
constexpr DocField kDetectNumber = DocFieldAt(kGray, "Judgement.DetectNumber");

void WriteModelHeading(CStdioFile* file, int level, int model)
{
    // The index goes in as it is, counted from zero, so the first model is headed "Model0".
    WriteDocFormattedHeading(file, level, HEADING_BRACKET, kLabelModelFormat, model);
}

// A heading at level and the range (element model of its array) one level deeper.
template <class RangeWriter>
void WriteRange(CStdioFile* file, int level, const DocRecord& block, const GrayRange& range, int model)
{
    WriteDocHeading(file, level, HEADING_BRACKET, range.heading, -1);
    RangeWriter writer;
    // A negative model means that the range is no array and is used whole, as for the co-angle.
    // RangeWriter has to suit the way the bounds are stored: kModelDetect goes through
    // CCharRangeDocWriter, the other ranges through CLowerUpperDocWriter.
    WriteDocSubRecord(writer, file, level + 1, block, model < 0 ? range.range : range.range.Element(model));
}

void WriteGrayMeasurement(CStdioFile* file, int level, const DocRecord& block, CShapeAreaDocWriter& area)
{
    WriteDocHeading(file, level, HEADING_BRACKET, kLabelMeasurementArea, -1);
    for (int i = 0; i < kModelCount; ++i) {
        const GrayModel& model = kModels[i];
        WriteModelHeading(file, level + 1, i);
        const int64_t store = block.Int(model.store);
        WriteDocValue(file, level + 2, 1205, DocCaptionOf(kStoreCaptions, store)); // Store: on/off
        // A model that is off still gets its heading and its Store line, but no areas. Any value
        // other than 0 counts as on here.
        if (store == 0)
            continue;
        WriteDocHeading(file, level + 2, HEADING_BRACKET, kLabelPatternArea, -1);
        WriteDocSubRecord(area, file, level + 3, block, model.referenceArea);
        WriteDocHeading(file, level + 2, HEADING_BRACKET, kLabelSearchArea, -1);
        // WriteDocBareArea takes the level of the heading above it, while WriteDocSubRecord takes
        // one level more. The steps of the angle and line searches follow the same rule.
        WriteDocBareArea(area, file, level + 2, block, model.searchArea);
    }
}

void WriteGrayDetails(CStdioFile* file, int level, const DocRecord& block, int64_t searchNumber)
{
    WriteDocHeading(file, level, HEADING_BRACKET, kLabelDetail, -1);
    WriteDocNumber(file, level + 1, 1172, static_cast<int32_t>(searchNumber), kNoLabel); // Number of objects
    // Two or more objects add the sorting rows and limit the details to one model. With both
    // models on, a count of 1 prints both models' details and a count of 3 only those of model 0;
    // with model 0 off, a count of 3 prints those of model 1. A count of 0 is treated like 1 here,
    // but not in WriteGrayEvaluation.
    const bool multiple = searchNumber >= kMultipleObjects;
    if (multiple)
        WriteDocRows(file, level, block, kMultipleObjectRows);
    WriteDocRow(file, level, block, kCoordinateRow);
    for (int i = 0; i < kModelCount; ++i) {
        if (block.Int(kModels[i].store) == 0)
            continue;
        WriteModelHeading(file, level + 1, i);
        // Takes element i of each row's array. The rows carry levels 2 and 3, which places them
        // below the model heading at level + 1.
        WriteDocRowsOf(file, level, block, kModelDetailRows, i);
        if (block.Int(kStandardPosition.Element(i)) == kStandardManual) {
            CShortPointDocWriter offset;
            // Level + 3 puts the offset beside the standard position it completes.
            WriteDocSubRecord(offset, file, level + 3, block, kStandardOffset.Element(i));
        }
        // Several objects share the first searching model's details.
        if (multiple)
            break;
    }
}

void WriteGrayEvaluation(CStdioFile* file, int level, const DocRecord& block, int64_t searchNumber)
{
    WriteDocHeading(file, level, HEADING_BRACKET, kLabelEvaluation, -1);
    // Tests for exactly 1, so a count of 0 goes with several objects below. In this branch both
    // models print their ranges whatever their store value is.
    if (searchNumber == kSingleObject) {
        for (int i = 0; i < kModelCount; ++i) {
            WriteModelHeading(file, level + 1, i);
            for (const GrayRange& range : kModelRanges)
                WriteRange<CLowerUpperDocWriter>(file, level + 2, block, range, i);
            WriteRange<CCharRangeDocWriter>(file, level + 2, block, kModelDetect, i);
        }
        // Stricter than the test for 0 elsewhere: with stores 1 and 2 both models print their
        // areas, yet the co-angle is left out. It belongs to the pair, so it stands one level
        // above the ranges of a model.
        if (block.Int(kModels[0].store) == kModelOn && block.Int(kModels[1].store) == kModelOn)
            WriteRange<CLowerUpperDocWriter>(file, level + 1, block, kRelativeAngle, -1);
        return;
    }
    // Several objects (or none set): which labels count, then model 0's ranges alone.
    WriteDocRows(file, level, block, kDesignationRows);
    CShortRangeDocWriter count;
    WriteDocSubRecord(count, file, level + 3, block, kDetectNumber);
    for (const GrayRange& range : kModelRanges)
        WriteRange<CLowerUpperDocWriter>(file, level + 2, block, range, 0);
}

// ---- Angle, circle and line searches ------------------------------------------------------

// What a step of a plan prints: a row, or the sub-record its field names through a writer.
enum class SearchPart : uint8_t {
    Row,
    Range,         // CLowerUpperDocWriter
    CharRange,     // CCharRangeDocWriter
    ByteRange,     // CUCharRangeDocWriter: a binarize record's range
    BareArea,      // CShapeAreaDocWriter, the figure alone
    Masks,         // the masking section over the whole array of shape areas
    CircleAreas,   // CCSearchMesurmentDocWriter
    CircleDetails, // CCSearchDetailsDocWriter
    CircleJudge,   // CCSearchJudgeDocWriter
};

// One entry of a plan. The part tells which of row and field is in use; the other stays empty.
// Build entries through Line and Sub, which keep them matched.
struct SearchStep {
    SearchPart part;
    int level; // below the writer's level; a row carries its own
    DocRow row;
    DocField field;

    // The step's level stays 0 because WriteStep does not use it for a row. A heading that should
    // move needs its level changed in the DocRow.
    static constexpr SearchStep Line(DocRow row) { return SearchStep{SearchPart::Row, 0, row, {}}; }
    static constexpr SearchStep Sub(int level, SearchPart part, DocField field)
    {
        return SearchStep{part, level, {}, field};
    }
};

// Holds only what differs between the tools. The steps are a view of a constant array, which must
// outlive the plan, as the arrays at namespace scope do.
struct SearchPlan {
    DocSearchTool tool;
    DocField camera;
    DocField refImage;
    DocField preprocess;
    std::span<const SearchStep> steps;
};

constexpr SearchStep H(int level, int label)
{
    return SearchStep::Line(Heading(level, label));
}

constexpr const RecordTable& kAngle = kASearchParamTable;
// Steps print strictly in this order, so a heading must come directly before what it covers. Field
// names are written as the parameter table has them, "Detailes" included, because they are the
// keys of the lookup.
constexpr SearchStep kASearchSteps[] = {
    H(0, kLabelMeasurementArea),
    SearchStep::Sub(0, SearchPart::BareArea, DocFieldAt(kAngle, "Measurement")),
    H(0, kLabelThreshold),
    SearchStep::Sub(1, SearchPart::ByteRange, DocFieldAt(kAngle, "Threshold.Range")),
    H(0, kLabelDetail),
    SearchStep::Line(DocRow::Value(1, 1012, DocFieldAt(kAngle, "Detailes.NoiseMode"), kDocNoiseModes)), // Image for measurement
    H(0, kLabelEvaluation),
    H(1, 323), // ANGLE
    SearchStep::Sub(2, SearchPart::Range, DocFieldAt(kAngle, "Judge.Angle")),
    H(1, 321), // CO-ANGL
    SearchStep::Sub(2, SearchPart::Range, DocFieldAt(kAngle, "Judge.RelativeAngle")),
};

constexpr const RecordTable& kCircle = kCSearchParamTable;
// The areas, details and judgement are whole sub-records left to writers of their own, while each
// threshold is a range with its heading here. The masks stand between areas and threshold, as in
// the gray search.
constexpr SearchStep kCSearchSteps[] = {
    H(0, kLabelMeasurementArea),
    SearchStep::Sub(1, SearchPart::CircleAreas, DocFieldAt(kCircle, "Mesurment")),
    SearchStep::Sub(0, SearchPart::Masks, DocFieldAt(kCircle, "Mask")),
    H(0, kLabelThreshold),
    H(1, 925), // Coarse search threshold
    SearchStep::Sub(2, SearchPart::ByteRange, DocFieldAt(kCircle, "Threshold.CompressImage.Range")),
    H(1, 926), // Performance search threshold
    SearchStep::Sub(2, SearchPart::ByteRange, DocFieldAt(kCircle, "Threshold.OriginalImage.Range")),
    H(0, kLabelDetail),
    SearchStep::Sub(1, SearchPart::CircleDetails, DocFieldAt(kCircle, "Details")),
    H(0, kLabelEvaluation),
    SearchStep::Sub(1, SearchPart::CircleJudge, DocFieldAt(kCircle, "Judge")),
};

constexpr const RecordTable& kLine = kLSearchParamTable;
constexpr DocCaption kLineObjectCaptions[] = {{0, 1212}, {1, 1214}, {2, 1213}}; // Border, Black line, White line
// The judgement nests three deep: the point at 1, the coordinate at 2 and its range at 3. For a
// writer called at level 1, the range of StartX is thus written at level 4.
constexpr SearchStep kLSearchSteps[] = {
    H(0, kLabelMeasurementArea),
    SearchStep::Line(DocRow::Value(1, 909, DocFieldAt(kLine, "Object"), kLineObjectCaptions)), // Detection object
    H(1, 974),                                                                                 // Area
    SearchStep::Sub(1, SearchPart::BareArea, DocFieldAt(kLine, "Measurement")),
    H(0, kLabelThreshold),
    SearchStep::Sub(1, SearchPart::ByteRange, DocFieldAt(kLine, "Threshold.Range")),
    H(0, kLabelDetail),
    SearchStep::Line(DocRow::Number(1, 907, DocFieldAt(kLine, "Details.DetectMinmum"))),  // Detection line lower
    SearchStep::Line(DocRow::Number(1, 908, DocFieldAt(kLine, "Details.MarginOfBreak"))), // Segment uniting level
    SearchStep::Line(DocRow::Value(1, 994, DocFieldAt(kLine, "Details.Mode"), kDocNoiseModes)),
    SearchStep::Line(DocRow::Value(1, 1093, DocFieldAt(kLine, "Details.Coordinate"), kDocOutputCoordinates)),
    H(0, kLabelEvaluation),
    H(1, 480), // Start point
    H(2, 448), SearchStep::Sub(3, SearchPart::Range, DocFieldAt(kLine, "Judge.StartX")),
    H(2, 449), SearchStep::Sub(3, SearchPart::Range, DocFieldAt(kLine, "Judge.StartY")),
    H(1, 481), // End point
    H(2, 448), SearchStep::Sub(3, SearchPart::Range, DocFieldAt(kLine, "Judge.EndX")),
    H(2, 449), SearchStep::Sub(3, SearchPart::Range, DocFieldAt(kLine, "Judge.EndY")),
    H(1, 467), // Detection
    SearchStep::Sub(2, SearchPart::CharRange, DocFieldAt(kLine, "Judge.Detect")),
};

// The order must follow DocSearchTool, since Write takes the tool's value as the index.
constexpr SearchPlan kPlans[] = {
    {DocSearchTool::ASearch, DocFieldAt(kAngle, "Camera"), DocFieldAt(kAngle, "RefImageNum"),
     DocFieldAt(kAngle, "Preprocess"), kASearchSteps},
    {DocSearchTool::CSearch, DocFieldAt(kCircle, "Camera"), DocFieldAt(kCircle, "RefImageNum"),
     DocFieldAt(kCircle, "Preprocess"), kCSearchSteps},
    {DocSearchTool::LSearch, DocFieldAt(kLine, "Camera"), DocFieldAt(kLine, "RefimageNum"),
     DocFieldAt(kLine, "Preprocess"), kLSearchSteps},
};

// Compares each entry's tool with its position, so swapping two plans stops the build instead of
// printing one tool's block with another's fields. It checks the plans that are present; a tool
// added to the enumeration needs its own plan as well.
consteval bool PlansInToolOrder()
{
    for (size_t i = 0; i < std::size(kPlans); ++i)
        if (static_cast<size_t>(kPlans[i].tool) != i)
            return false;
    return true;
}
static_assert(PlansInToolOrder(), "kPlans is indexed by DocSearchTool");

// Makes a new writer for each step, so nothing is carried from one sub-record to the next.
template <class Writer>
void WriteWith(CStdioFile* file, int level, const DocRecord& block, const DocField& field)
{
    Writer writer;
    WriteDocSubRecord(writer, file, level, block, field);
}

// Prints one step of a plan. The area writer comes from the caller and serves the mask and figure
// steps of the whole block. A new SearchPart needs a case here, since a value without one prints
// nothing.
void WriteStep(CStdioFile* file, int level, const DocRecord& block, const SearchStep& step,
               CShapeAreaDocWriter& area)
{
    const int at = level + step.level;
    switch (step.part) {
    case SearchPart::Row:
        // Gets the writer's own level, not the sum, because the row adds its own.
        WriteDocRow(file, level, block, step.row);
        break;
    case SearchPart::Range:
        WriteWith<CLowerUpperDocWriter>(file, at, block, step.field);
        break;
    case SearchPart::CharRange:
        WriteWith<CCharRangeDocWriter>(file, at, block, step.field);
        break;
    case SearchPart::ByteRange:
        WriteWith<CUCharRangeDocWriter>(file, at, block, step.field);
        break;
    case SearchPart::Masks:
        WriteDocMaskSection(area, file, at, block, step.field);
        break;
    case SearchPart::BareArea:
        WriteDocBareArea(area, file, at, block, step.field);
        break;
    case SearchPart::CircleAreas:
        WriteWith<CCSearchMesurmentDocWriter>(file, at, block, step.field);
        break;
    case SearchPart::CircleDetails:
        WriteWith<CCSearchDetailsDocWriter>(file, at, block, step.field);
        break;
    case SearchPart::CircleJudge:
        WriteWith<CCSearchJudgeDocWriter>(file, at, block, step.field);
        break;
    }
}

} // namespace

// Constant initialization makes the writers ready before any dynamic initializer runs, in whatever
// order the files are initialized.
constinit CGraySearchDocWriter gGraySearchDocWriter;
constinit CASearchDocWriter gASearchDocWriter;
constinit CCSearchDocWriter gCSearchDocWriter;
constinit CLSearchDocWriter gLSearchDocWriter;

void CGraySearchDocWriter::Write(const BYTE* data, UINT size, CStdioFile* file, BYTE swap, int level)
{
    const DocRecord block(data, size, swap);
    WriteDocOpeningLines(file, level, block, DocFieldAt(kGray, "Camera"), DocFieldAt(kGray, "RefimageNum"),
                         DocFieldAt(kGray, "Preprocess"));
    CShapeAreaDocWriter area;
    WriteGrayMeasurement(file, level, block, area);
    WriteDocMaskSection(area, file, level, block, kMask, kMaskTarget);
    // Read once and handed to both sections, which choose their layout by it.
    const int64_t searchNumber = block.Int(kSearchNumber);
    WriteGrayDetails(file, level, block, searchNumber);
    WriteGrayEvaluation(file, level, block, searchNumber);
}

void CSearchPlanDocWriter::Write(const BYTE* data, UINT size, CStdioFile* file, BYTE swap, int level)
{
    const DocRecord block(data, size, swap);
    // The tool is set by the derived class's constructor and picks the fields and steps, so the
    // block must be of that same tool: its bytes are read by this plan's offsets.
    const SearchPlan& plan = kPlans[static_cast<size_t>(m_tool)];
    WriteDocOpeningLines(file, level, block, plan.camera, plan.refImage, plan.preprocess);
    CShapeAreaDocWriter area;
    for (const SearchStep& step : plan.steps)
        WriteStep(file, level, block, step, area);
}
