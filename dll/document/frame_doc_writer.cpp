/*
 * Prints the parameter block of a frame tool as captioned, indented lines in a document file.
 * Constant tables pair fields of kFrameParamTable with label numbers, and Write prints them in
 * page order, filling the places between them with nested records such as areas and ranges. Three
 * stored settings, the target overlap, the final pattern and the threshold type, decide whether
 * further lines follow. Levels in the tables are relative to the level passed to Write, so the
 * tables and the direct calls must agree on depth.
 */
#include "dll/document/frame_doc_writer.h"

#include <span>
#include <string_view>

#include "dll/document/area_doc_writers.h"
#include "dll/document/doc_lines.h"
#include "dll/document/doc_mask_section.h"
#include "dll/document/doc_rows.h"
#include "dll/document/edge_tool_doc_writers.h"
#include "dll/document/module_opening_lines.h"
#include "dll/document/sub_record_doc_writers.h"
#include "dll/modules/frame_parameters.h"
#include "dll/tables/label_table.h"

// constinit makes the build fail unless the writer is constant-initialised, so it is ready before
// any dynamic initialiser could use it.
constinit CFrameDocWriter gFrameDocWriter;

namespace {

// Being consteval, it resolves the path during compilation, so the tables hold finished fields and
// printing does no lookup by name.
consteval DocField FrameField(std::string_view path)
{
    return DocFieldAt(kFrameParamTable, path);
}

constexpr int kLabelPatternArea = 1170;
constexpr int kLabelSearchArea = 1171;
constexpr int64_t kEnabled = 1;
constexpr int64_t kFinalPatternManual = 1;
constexpr int64_t kThresholdManual = 0; // the threshold type off: the range is set by hand

// A stored 4, for example, prints label 1877, X Ascend.
constexpr DocCaption kSortCaptions[] = {
    {0, 1883}, {1, 1884}, // Y→X Order, X→Y Order
    {2, 1875}, {3, 1876}, // Match Ascend, Match Descend
    {4, 1877}, {5, 1878}, // X Ascend, X Descend
    {6, 1879}, {7, 1880}, // Y Ascend, Y Descend
    {8, 1881}, {9, 1882}, // Angle Ascend, Angle Descend
};
constexpr DocCaption kPrecisionCaptions[] = {{0, 1222}, {1, 1221}, {2, 1220}}; // High speed, Standard, High precision
constexpr DocCaption kExtractionCaptions[] = {{0, 1221}, {1, 1236}};           // Standard, Fine
constexpr DocCaption kFinalPatternCaptions[] = {{0, 832}, {1, 833}};           // Auto, Manual

// These three fields have names because Write uses each twice: a row prints the setting, then a
// comparison decides whether a dependent part follows.
constexpr DocField kOverlap = FrameField("FrameDetail.FrameDetailOverlap");
constexpr DocField kFinalPattern = FrameField("FrameAccuracy.AccuracySettingFinalPatarn");
constexpr DocField kThresholdType = FrameField("FrameThreshold.FrameThresholdType");

// Separate from kDetailValueRows because the angle range is a nested record, which Write prints
// between the two tables, under the second heading.
constexpr DocRow kDetailRows[] = {
    DocRow::Heading(0, HEADING_BRACKET, 1047), // Detail settings
    DocRow::Heading(1, HEADING_BRACKET, 1189), // Angle detection range
};
constexpr DocRow kDetailValueRows[] = {
    DocRow::Number(1, 1891, FrameField("FrameDetail.FrameDetailNumber")),                 // Detection Count
    DocRow::Value(1, 1249, kOverlap, kDocDisabledEnabled),                                // Target overlap
    DocRow::Value(1, 1873, FrameField("FrameDetail.FrameDetailSorttype"), kSortCaptions), // Label Order
    DocRow::Number(1, 1186, FrameField("FrameDetail.FrameDetailLowerMatch")),             // Lower Deg-of-match
    DocRow::Number(1, 1246, FrameField("FrameDetail.FrameDetailDeviationLabel")),         // Gap label
    DocRow::Value(1, 1093, FrameField("FrameDetail.FrameDetailCoordinate"), kDocOutputCoordinates),
    DocRow::Heading(1, HEADING_BRACKET, 1241), // Measurement condition
    DocRow::Value(2, 1219, FrameField("FrameAccuracy.AccuracySettingRoughRotateType"), kPrecisionCaptions),
    DocRow::Value(2, 1242, FrameField("FrameAccuracy.AccuracySettingExtraction"), kExtractionCaptions),
    DocRow::Number(2, 1247, FrameField("FrameAccuracy.AccuracySettingUnitDistance")), // Label unite distane
};
// Kept out of the tables because it is printed only while the target overlap is enabled.
constexpr DocRow kUnitAngleRow = DocRow::Number(2, 1248, FrameField("FrameAccuracy.AccuracySettingUnitAngle"));
constexpr DocRow kFinalPatternRow =
    DocRow::Value(2, 1244, kFinalPattern, kFinalPatternCaptions); // Feature srea setting

// The levels continue below the measurement condition heading, which stands at level 1 in
// kDetailValueRows, so these rows must come after that group.
constexpr DocRow kThresholdRows[] = {
    DocRow::Heading(2, HEADING_BRACKET, 1243),                   // Edge pattern
    DocRow::Heading(3, HEADING_BRACKET, 1632),                   // Histogram
    DocRow::Value(4, 1238, kThresholdType, kDocDisabledEnabled), // Auto threshold
};

constexpr DocRow kJudgementRows[] = {
    DocRow::Heading(0, HEADING_BRACKET, 1042), // Evaluation settings
    DocRow::Value(1, 970, FrameField("FrameJudgement.FrameJudgementDesignation"), kDocAllSpecified), // Traget label
    DocRow::Number(1, 971, FrameField("FrameJudgement.FrameJudgementLabel")),                        // Select label
};

// Becomes a heading and, one level deeper, the record of lower and upper limits found at range.
struct JudgeRange {
    int heading;
    DocField range;
};
constexpr JudgeRange kJudgeRanges[] = {
    {1891, FrameField("FrameJudgement.FrameJudgementDetectNumber")}, // Detection Count
    {448, FrameField("FrameJudgement.FrameJudgementCoordinateX")},   // Coordinate X
    {449, FrameField("FrameJudgement.FrameJudgementCoordinateY")},   // Coordinate Y
    {470, FrameField("FrameJudgement.FrameJudgementAngle")},         // Angle
    {484, FrameField("FrameJudgement.FrameJudgementMatch")},         // Match
    {457, FrameField("FrameJudgement.FrameJudgementDeviateX")},      // Gap X
    {458, FrameField("FrameJudgement.FrameJudgementDeviateY")},      // Gap Y
    {468, FrameField("FrameJudgement.FrameJudgementDeviateAngle")},  // Co-angle
};

// Stops the build when a caption's label number lies outside 0 to kLabelCount - 1. Numbers written
// directly in the rows or in kJudgeRanges are not covered here, so compare those with the label
// table when changing them.
static_assert(DocLabelsExist(kDocAllSpecified) && DocLabelsExist(kSortCaptions) && DocLabelsExist(kPrecisionCaptions) &&
              DocLabelsExist(kExtractionCaptions) && DocLabelsExist(kFinalPatternCaptions));

} // namespace

void CFrameDocWriter::Write(const BYTE* data, UINT size, CStdioFile* file, BYTE swap, int level)
{
    const DocRecord block(data, size, swap);
    WriteDocOpeningLines(file, level, block, FrameField("FrameCamera"), FrameField("FrameRefimageNum"),
                         FrameField("FramePreprocess"));

    // Reused for the pattern, the search area, the masks and the manual final area.
    CShapeAreaDocWriter area;
    WriteDocHeading(file, level, HEADING_BRACKET, 1038, -1); // Measurement area settings
    WriteDocHeading(file, level + 1, HEADING_BRACKET, kLabelPatternArea, -1);
    WriteDocSubRecord(area, file, level + 2, block, FrameField("FrameMeasurement.FrameAreaPattern"));
    WriteDocHeading(file, level + 1, HEADING_BRACKET, kLabelSearchArea, -1);
    // A bare area is given the level of its heading, whereas a sub-record is given one level more.
    // The final area below follows the same rule.
    WriteDocBareArea(area, file, level + 1, block, FrameField("FrameMeasurement.FrameAreaSearch"));

    WriteDocMaskSection(area, file, level, block, FrameField("FrameMask"), FrameField("FrameMaskTarget"));

    WriteDocRows(file, level, block, kDetailRows);
    CShortRangeDocWriter angles;
    WriteDocSubRecord(angles, file, level + 2, block, FrameField("FrameDetail.FrameDetailAngleRange"));
    WriteDocRows(file, level, block, kDetailValueRows);
    // The unit angle goes between the unit distance, which ends kDetailValueRows, and the final
    // pattern. Called with level 1, this line lands at level 3.
    if (block.Int(kOverlap) == kEnabled)
        WriteDocRow(file, level, block, kUnitAngleRow);
    WriteDocRow(file, level, block, kFinalPatternRow);
    // Any other value leaves the stored final area out of the document, even if it is filled in.
    if (block.Int(kFinalPattern) == kFinalPatternManual) {
        WriteDocHeading(file, level + 2, HEADING_BRACKET, 1245, -1); // Feature srea...
        WriteDocBareArea(area, file, level + 2, block, FrameField("FrameAccuracy.AccuracySettingFinalArea"));
    }

    WriteDocRows(file, level, block, kThresholdRows);
    // The limits stand at level + 4, beside the auto threshold row. When the type is not 0, the
    // stored range is left out.
    if (block.Int(kThresholdType) == kThresholdManual) {
        CUCharRangeDocWriter range;
        WriteDocSubRecord(range, file, level + 4, block, FrameField("FrameThreshold.FrameThresholdRange"));
    }

    WriteDocRows(file, level, block, kJudgementRows);
    CLowerUpperDocWriter range;
    // These ranges are printed whatever the designation and label above them say.
    for (const JudgeRange& r : kJudgeRanges) {
        WriteDocHeading(file, level + 1, HEADING_BRACKET, r.heading, -1);
        WriteDocSubRecord(range, file, level + 2, block, r.range);
    }
}
