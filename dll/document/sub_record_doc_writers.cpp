/*
 * Prints small setting records as indented, labelled document lines, driven by constant tables
 * that pair a label and a level with a field of the record. Each Write wraps the raw bytes, their
 * size and the swap flag in a DocRecord, then sends rows to the line writers, whose levels are
 * added to the level the caller gave. Nested records go through WriteDocSubRecord, which cuts the
 * part out of the parent and runs another writer on it. The order of table rows and calls is the
 * order of lines in the document. The writers for nested parts are locals of the call, so no state
 * passes from one record to the next.
 */
#include "dll/document/sub_record_doc_writers.h"

#include <cstdint>

#include "dll/document/doc_rows.h"
#include "dll/modules/binarize_setting.h"
#include "dll/modules/figure_items.h"
#include "dll/modules/range_items.h"
#include "dll/tools/angle_circle_line_search.h"
#include "dll/tools/numeric_calc.h"
#include "dll/tools/preprocess.h"
#include "dll/tools/sub_records.h"

namespace {

// Shared by the range pairs and the numeric judgement; the two point pairs use the coordinate
// labels below, and the limit line has labels of its own.
constexpr int kLabelUpper = 287;
constexpr int kLabelLower = 288;
constexpr int kLabelCoordinateX = 448;
constexpr int kLabelCoordinateY = 449;

// One pair writer: its first and second line, each with its level below the given one.
struct DocPair {
    // Read only by the compile-time order check; at run time the row is picked by position.
    DocPairKind kind;
    DocRow first;
    DocRow second;
};

// Takes the lower field's name first but makes the upper one the first printed line, as the
// arguments follow the record and the result follows the document.
consteval DocPair LowerUpperPair(DocPairKind kind, const RecordTable& table, std::string_view lower,
                                 std::string_view upper)
{
    return DocPair{kind, DocRow::Number(0, kLabelUpper, DocFieldAt(table, upper)),
                   DocRow::Number(0, kLabelLower, DocFieldAt(table, lower))};
}

// CPairDocWriter::Write indexes this table with its kind and no bounds check, so a new DocPairKind
// needs a row here at the same position as its enumerator. LowerUpper and LowerUpperTwin read the
// same record table and print alike.
constexpr DocPair kPairTable[] = {
    LowerUpperPair(DocPairKind::LowerUpper, kLowerUpperTable, "Lower", "Upper"),
    LowerUpperPair(DocPairKind::LowerUpperTwin, kLowerUpperTable, "Lower", "Upper"),
    LowerUpperPair(DocPairKind::ULongRange, kULongRangeTable, "ULongLower", "ULongUpper"),
    LowerUpperPair(DocPairKind::ShortRange, kShortRangeTable, "ShortRange_Lower", "ShortRange_Upper"),
    LowerUpperPair(DocPairKind::CharRange, kCharRangeTable, "Lower", "Upper"),
    LowerUpperPair(DocPairKind::UCharRange, kUCharRangeTable, "UCharLower", "UCharUpper"),
    {DocPairKind::NumericJudgement, DocRow::Real(0, kLabelUpper, DocFieldAt(kNumericJudgementTable, "Upper")),
     DocRow::Real(0, kLabelLower, DocFieldAt(kNumericJudgementTable, "Lower"))},
    {DocPairKind::PointXY, DocRow::Number(0, kLabelCoordinateX, DocFieldAt(kPointXYTable, "PointX")),
     DocRow::Number(0, kLabelCoordinateY, DocFieldAt(kPointXYTable, "PointY"))},
    {DocPairKind::ShortPoint, DocRow::Number(0, kLabelCoordinateX, DocFieldAt(kPointTable, "Point_X")),
     DocRow::Number(0, kLabelCoordinateY, DocFieldAt(kPointTable, "Point_Y"))},
    {DocPairKind::LimitLine, DocRow::Number(1, 885, DocFieldAt(kRectTable, "Top")),   // Upper limit line
     DocRow::Number(1, 886, DocFieldAt(kRectTable, "Bottom"))},                      // lower limit line
};

// Compares each row's kind with its index, so a row that is swapped or inserted in the wrong place
// stops the build instead of printing one record with another's fields and labels.
consteval bool PairTableInKindOrder()
{
    for (size_t i = 0; i < std::size(kPairTable); ++i)
        if (static_cast<size_t>(kPairTable[i].kind) != i)
            return false;
    return true;
}
static_assert(PairTableInKindOrder(), "kPairTable is indexed by DocPairKind");

// ---- Start and end point ----------------------------------------------------------------

constexpr DocRow kStartEndRows[] = {
    DocRow::Heading(1, HEADING_BRACKET, 480),                             // Start point
    DocRow::Number(2, 472, DocFieldAt(kLineTable, "Start_X")),            // Start point X
    DocRow::Number(2, 473, DocFieldAt(kLineTable, "Start_Y")),            // Start point Y
    DocRow::Heading(1, HEADING_BRACKET, 481),                             // End point
    DocRow::Number(2, 474, DocFieldAt(kLineTable, "End_X")),              // End point X
    DocRow::Number(2, 475, DocFieldAt(kLineTable, "End_Y")),              // End point Y
};

// ---- Noise removal, circle search details ---------------------------------------------------

constexpr DocCaption kNoiseRemoveCaptions[] = {{0, 6}, {1, 1080}, {2, 1081}}; // Disabled, Swell, Shrink
constexpr DocRow kNoiseRemoveRows[] = {
    DocRow::Value(0, 1041, DocFieldAt(kNoiseRemoveTable, "NoiseRemoveKind"), kNoiseRemoveCaptions),
    DocRow::Number(0, 1648, DocFieldAt(kNoiseRemoveTable, "NoiseRemoveTimes")), // Number of measurements
};

constexpr DocCaption kPrecisionCaptions[] = {{0, 1220}, {1, 1221}, {2, 1222}}; // High precision, Standard, High speed
constexpr DocRow kCSearchDetailsRows[] = {
    DocRow::Value(0, 1219, DocFieldAt(kCSearchDetailsTable, "Precision"), kPrecisionCaptions),
    DocRow::Value(0, 1093, DocFieldAt(kCSearchDetailsTable, "Coordinate"), kDocOutputCoordinates),
};

// ---- Circle search judgement ----------------------------------------------------------------

// Optionally a group heading at the writer's level, then a heading at its level and the
// range under its key one level deeper.
constexpr int kNoGroup = -1;
// With a caller level of 2, the CenterX row prints group 1217 at level 2, heading 307 at level 3
// and its range at level 4. Radius has no group and headingLevel 0, so heading 506 is at level 2
// and its range at level 3.
struct JudgeRange {
    int group;
    int headingLevel;
    int heading;
    DocField range;
};
// Row order matters: CenterY and DeviateY carry no group because they stand under the group
// heading printed by the row before them.
constexpr JudgeRange kCSearchJudgeRanges[] = {
    {1217, 1, 307, DocFieldAt(kCSearchJudgeTable, "CenterX")},    // Circle center coordinate, CORDINT X
    {kNoGroup, 1, 308, DocFieldAt(kCSearchJudgeTable, "CenterY")}, // CORDINT Y
    {kNoGroup, 0, 506, DocFieldAt(kCSearchJudgeTable, "Radius")},  // Radius
    {456, 1, 457, DocFieldAt(kCSearchJudgeTable, "DeviateX")},     // Gap, Gap X
    {kNoGroup, 1, 458, DocFieldAt(kCSearchJudgeTable, "DeviateY")}, // Gap Y
};
// Kept out of the table above because it is a char range and needs a different pair writer from
// the other judgement ranges.
constexpr DocField kCSearchDetect = DocFieldAt(kCSearchJudgeTable, "Detect");

// ---- Binarize settings ----------------------------------------------------------------------

constexpr DocField kDivision = DocFieldAt(kBinarizeSettingTable, "Division");
constexpr DocCaption kDivisionCaptions[] = {{0, 913}, {1, 914}}; // Light|Dark, Light|Middle|Dark
constexpr DocCaption kTargetCaptions[] = {{0, 915}, {1, 916}, {2, 917},  // Light, Middle, Dark
                                          {3, 918}, {4, 919}, {5, 920}}; // Light+Middle, Middle+Dark, Light+Dark

// The last heading stays open: the target line and the threshold range that Write adds afterwards
// are one level deeper and so belong under it.
constexpr DocRow kBinarizeHeadRows[] = {
    DocRow::Value(0, 912, kDivision, kDivisionCaptions),                                           // Division method
    DocRow::Heading(0, HEADING_BRACKET, 921),                                                       // Threshold detail settings
    DocRow::Value(1, 899, DocFieldAt(kBinarizeSettingTable, "Binarize"), kDocDisabledEnabled),      // Auto binary separation
};
// The target line by Division: 0 an inversion, 1 the levels to detect.
constexpr DocRow kTargetRows[] = {
    DocRow::Value(1, 826, DocFieldAt(kBinarizeSettingTable, "Target.Invert"), kDocDisabledEnabled), // Black - white inversion
    DocRow::Value(1, 909, DocFieldAt(kBinarizeSettingTable, "Target.Target"), kTargetCaptions),     // Detection object
};
constexpr DocField kBinarizeRange = DocFieldAt(kBinarizeSettingTable, "Range");

// Ends with the heading for the range, which Write prints next, two levels below the caller's.
constexpr DocRow kBinarizeInvertHeadRows[] = {
    DocRow::Heading(0, HEADING_BRACKET, 1040),                                                      // Threshold value settings
    DocRow::Value(1, 826, DocFieldAt(kBinarizeInvertTable, "Invert"), kDocDisabledEnabled),         // Black - white inversion
    DocRow::Heading(1, HEADING_BRACKET, 187),                                                       // Setting value
};
// Separate from the head rows because it is printed after the range, back at the level of the
// heading over that range.
constexpr DocRow kBinarizeInvertAutoRow =
    DocRow::Value(1, 899, DocFieldAt(kBinarizeInvertTable, "Binarize"), kDocDisabledEnabled);      // Auto binary separation

// ---- Preprocessing --------------------------------------------------------------------------

// Fields of step 0 and of its filter 0; the others lie a step or a filter further on.
constexpr DocField kStep = DocFieldAt(kPreprocessTable, "Preproces_0");
// The strides between neighbouring steps and filters are the sizes of their record tables, so the
// offsets follow when a record's layout changes.
constexpr uint32_t kStepBytes = kPreprocessStepTable.size;
constexpr uint32_t kFilterBytes = kFilterSettingTable.size;
constexpr int kStepCount = 2;
constexpr int kFilterCount = 8;

// The row for the same field a step or a filter further on.
constexpr DocRow ShiftedRow(DocRow row, uint32_t bytes)
{
    // The row is a by-value copy, so the constant it came from keeps pointing at step 0 and filter
    // 0.
    row.field = row.field.Shifted(bytes);
    return row;
}

// The path is looked up in the step's own table, and the offset of step 0 is added as a base, so
// the field can be read straight from the whole preprocessing record.
consteval DocField StepField(std::string_view path)
{
    return DocField{FieldAt(kPreprocessStepTable, path), kStep.Offset()};
}

// Not interchangeable with kExpressionCaptions: label 1870 is value 2 here but value 4 there,
// since the expression has two more choices in between.
constexpr DocCaption kProcessObjectCaptions[] = {{0, 1061}, {1, 1060}, {2, 1870}, {3, 1871}, {4, 1872}};
constexpr DocCaption kGrayKindCaptions[] = {{0, 6}, {1, 1062}, {2, 1063}, {3, 1064}, {4, 1065}, {5, 1066}};
constexpr int64_t kGrayContrast = 1; // the one gray conversion with a magnification
constexpr DocCaption kFilterKindCaptions[] = {{0, 6},    {1, 1067}, {2, 1068}, {3, 1069}, {4, 1070},
                                              {5, 1071}, {6, 1072}, {7, 1073}, {8, 896},  {9, 897}};
constexpr int64_t kFilterBinarize = 7;
constexpr DocCaption kOperationCaptions[] = {{0, 6}, {1, 1074}, {2, 1075}}; // Disabled, Subtract, ABS diff
// Values 2 and 3 use the labels that head the two preprocessing steps, so an expression can name
// either of them.
constexpr DocCaption kExpressionCaptions[] = {{0, 1061}, {1, 1060}, {2, 807}, {3, 808},
                                              {4, 1870}, {5, 1871}, {6, 1872}};
constexpr int64_t kOperationDisabled = 0;

// Sized by kStepCount; raising that count without adding a label here would leave label 0 for the
// new step.
constexpr int kStepHeadings[kStepCount] = {807, 808}; // Pre-pro A, Pre-pro B
// The filter labels must be consecutive: filter 0 uses 812 and filter 7 uses 819.
constexpr int kFilterHeading = 812;                   // Filter 0, then one label per filter

constexpr DocRow kStepRows[] = {
    DocRow::Value(1, 810, StepField("ProcessObject"), kProcessObjectCaptions), // Object
    DocRow::Value(1, 811, StepField("GraySetting.Kind"), kGrayKindCaptions),   // Convert gray
};
constexpr DocField kGrayKind = StepField("GraySetting.Kind");
constexpr DocRow kMagnificationRow =
    DocRow::Number(1, 1103, StepField("GraySetting.Detail.Magnification")); // Magnification
constexpr DocField kFilterKind = StepField("FilterSetting_0.Kind");
constexpr DocField kFilterThreshold = StepField("FilterSetting_0.Detail.Threshold");
constexpr DocField kFilterHoleFill = StepField("FilterSetting_0.Detail.HoleFill");
constexpr DocField kFilterBoarder = StepField("FilterSetting_0.Detail.Boarder");
constexpr DocRow kFilterTimesRow = DocRow::Number(2, 1435, StepField("FilterSetting_0.Times")); // Settings

constexpr DocField kOperationKind = DocFieldAt(kPreprocessTable, "Operation.Kind");
constexpr DocField kExpression = DocFieldAt(kPreprocessTable, "Operation.Expression");
constexpr int kExpressionCount = 2;

// shift is the distance in bytes from filter 0 of step 0 to the wanted filter, with the step
// already included; j serves only to choose the label.
void WriteFilter(CStdioFile* file, int level, const DocRecord& record, uint32_t shift, int j)
{
    const int label = kFilterHeading + j;
    WriteDocHeading(file, level + 1, HEADING_BRACKET, label, -1);
    const int64_t kind = record.Int(kFilterKind.Shifted(shift));
    // The filter's label appears twice, as the heading and again one level deeper as the name of
    // the line that gives its kind.
    WriteDocValue(file, level + 2, label, DocCaptionOf(kFilterKindCaptions, kind));
    // Every kind but binarize prints its Times value, Disabled included; binarize prints threshold
    // settings and two choices instead.
    if (kind != kFilterBinarize) {
        WriteDocRow(file, level, record, ShiftedRow(kFilterTimesRow, shift));
        return;
    }
    // The nested writer starts at level + 2, beside the kind line, and its own deeper rows go on
    // from there.
    CBinarizeSettingDocWriter threshold;
    WriteDocSubRecord(threshold, file, level + 2, record, kFilterThreshold.Shifted(shift));
    WriteDocChoice(file, level + 2, 865, 5, 6, static_cast<int32_t>(record.Int(kFilterHoleFill.Shifted(shift))));
    WriteDocChoice(file, level + 2, 866, 5, 6, static_cast<int32_t>(record.Int(kFilterBoarder.Shifted(shift))));
}

} // namespace

void WriteDocSubRecord(CDocWriter& writer, CStdioFile* file, int level, const DocRecord& parent,
                       const DocField& field)
{
    // The size comes from the table row the field refers to; a field without such a row hands on a
    // size of 0.
    const uint32_t size = field.ref ? FieldElementSize(*field.ref.row) : 0;
    // The part brings its own swap flag along, so the nested writer gets the byte order together
    // with the data.
    const DocRecord part = parent.Part(field.Offset(), size);
    writer.Write(part.Data(), part.Size(), file, part.Swap(), level);
}

void CPairDocWriter::Write(const BYTE* data, UINT size, CStdioFile* file, BYTE swap, int level)
{
    const DocRecord record(data, size, swap);
    const DocPair& pair = kPairTable[static_cast<size_t>(m_kind)];
    WriteDocRow(file, level, record, pair.first);
    WriteDocRow(file, level, record, pair.second);
}

void CStartEndPointDocWriter::Write(const BYTE* data, UINT size, CStdioFile* file, BYTE swap, int level)
{
    // Nothing is printed at the given level itself: the point headings are one below it and the
    // coordinates two, which leaves that level to a heading of the caller.
    WriteDocRows(file, level, DocRecord(data, size, swap), kStartEndRows);
}

void CNoiseRemoveDocWriter::Write(const BYTE* data, UINT size, CStdioFile* file, BYTE swap, int level)
{
    WriteDocRows(file, level, DocRecord(data, size, swap), kNoiseRemoveRows);
}

void CCSearchDetailsDocWriter::Write(const BYTE* data, UINT size, CStdioFile* file, BYTE swap, int level)
{
    WriteDocRows(file, level, DocRecord(data, size, swap), kCSearchDetailsRows);
}

void CCSearchJudgeDocWriter::Write(const BYTE* data, UINT size, CStdioFile* file, BYTE swap, int level)
{
    const DocRecord record(data, size, swap);
    // One writer serves all the ranges, since it holds nothing but its kind.
    CLowerUpperDocWriter range;
    for (const JudgeRange& r : kCSearchJudgeRanges) {
        if (r.group != kNoGroup)
            WriteDocHeading(file, level, HEADING_BRACKET, r.group, -1);
        WriteDocHeading(file, level + r.headingLevel, HEADING_BRACKET, r.heading, -1);
        WriteDocSubRecord(range, file, level + r.headingLevel + 1, record, r.range);
    }
    WriteDocHeading(file, level, HEADING_BRACKET, 467, -1); // Detection
    CCharRangeDocWriter detect;
    WriteDocSubRecord(detect, file, level + 1, record, kCSearchDetect);
}

void CBinarizeSettingDocWriter::Write(const BYTE* data, UINT size, CStdioFile* file, BYTE swap, int level)
{
    const DocRecord record(data, size, swap);
    WriteDocRows(file, level, record, kBinarizeHeadRows);
    // Division is printed by the head rows and read again here, because it also decides what the
    // target line means.
    const int64_t division = record.Int(kDivision);
    // Division 0 prints the inversion with label 826 and 1 the detection object with label 909.
    // Any other value, say 2 or -1, would index outside the two rows, so it prints a line with
    // neither label nor value, and the range still follows.
    if (division >= 0 && division < static_cast<int64_t>(std::size(kTargetRows)))
        WriteDocRow(file, level, record, kTargetRows[division]);
    else
        WriteDocValue(file, level + 1, kLabelNoCaption, kLabelNoCaption);
    CUCharRangeDocWriter range;
    WriteDocSubRecord(range, file, level + 1, record, kBinarizeRange);
}

void CBinarizeInvertDocWriter::Write(const BYTE* data, UINT size, CStdioFile* file, BYTE swap, int level)
{
    const DocRecord record(data, size, swap);
    WriteDocRows(file, level, record, kBinarizeInvertHeadRows);
    CUCharRangeDocWriter range;
    WriteDocSubRecord(range, file, level + 2, record, DocFieldAt(kBinarizeInvertTable, "Range"));
    WriteDocRow(file, level, record, kBinarizeInvertAutoRow);
}

void CPreprocessDocWriter::Write(const BYTE* data, UINT size, CStdioFile* file, BYTE swap, int level)
{
    const DocRecord record(data, size, swap);
    for (int s = 0; s < kStepCount; ++s) {
        // Filter 3 of step 1 is read at kStepBytes + 3 * kFilterBytes from filter 0 of step 0,
        // under label 815.
        const uint32_t step = static_cast<uint32_t>(s) * kStepBytes;
        WriteDocHeading(file, level, HEADING_BRACKET, kStepHeadings[s], -1);
        for (const DocRow& row : kStepRows)
            WriteDocRow(file, level, record, ShiftedRow(row, step));
        // The magnification line appears only for gray conversion kind 1; with any other kind the
        // stored number is left out.
        if (record.Int(kGrayKind.Shifted(step)) == kGrayContrast)
            WriteDocRow(file, level, record, ShiftedRow(kMagnificationRow, step));
        for (int j = 0; j < kFilterCount; ++j)
            WriteFilter(file, level, record, step + static_cast<uint32_t>(j) * kFilterBytes, j);
    }
    WriteDocHeading(file, level, HEADING_BRACKET, 809, -1); // Manipulat
    const int64_t operation = record.Int(kOperationKind);
    WriteDocValue(file, level + 1, 821, DocCaptionOf(kOperationCaptions, operation)); // Calc type
    // A disabled operation prints just the first expression. Any other value prints both, even one
    // that has no caption.
    const int expressions = operation == kOperationDisabled ? 1 : kExpressionCount;
    for (int e = 0; e < expressions; ++e) {
        // The heading has no caption of its own and is told apart by its number, 1 or 2, while the
        // array is read from element 0.
        WriteDocHeading(file, level + 1, HEADING_BRACKET, kLabelNoCaption, e + 1);
        WriteDocValue(file, level + 2, 1687, DocCaptionOf(kExpressionCaptions, record.Int(kExpression.Element(e))));
    }
}
