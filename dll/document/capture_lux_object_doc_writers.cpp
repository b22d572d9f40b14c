/*
 * Prints the settings of the image capture, lux and object modules as indented document lines.
 * Each Write wraps the raw bytes in a DocRecord, which carries the size and byte order, then
 * prints fixed sections in order from constant tables that pair label numbers with field
 * positions. Capture repeats its sections for each camera that is switched on and cuts nested
 * gamma and range records out of the block with PartOf; lux and object are a single pass that
 * hands areas and limits to sub-record writers built on the stack. The global writers hold no
 * state between calls, since all working data is local to Write.
 */
#include "dll/document/capture_lux_object_doc_writers.h"

#include <string>

#include "dll/document/area_doc_writers.h"
#include "dll/document/doc_mask_section.h"
#include "dll/document/doc_rows.h"
#include "dll/document/module_opening_lines.h"
#include "dll/document/sub_record_doc_writers.h"
#include "dll/modules/capture_parameters.h"
#include "dll/modules/lux_object_parameters.h"
#include "platform/format.h"

namespace {

constexpr int kCameraCount = 4;
constexpr int kGammaPointCount = 32;
constexpr int kLabelMode = 993;
constexpr int kLabelGamma = 1019;

// The record an element of a record array holds, in the same byte order; what lies past the
// image is left out.
DocRecord PartOf(const DocRecord& record, const DocField& field)
{
    // The field's offset already includes the element chosen with Element, and the length is that
    // of one element, not of the whole array. A field without a table row gives a record with no
    // bytes.
    return field.ref ? record.Part(field.Offset(), FieldElementSize(*field.ref.row)) : DocRecord(nullptr, 0, 0);
}

// ---- Capture --------------------------------------------------------------------------------

constexpr DocField kExecute = DocFieldAt(kCaptureParameterTable, "Execute");
constexpr int64_t kCameraCaptures = 1;
constexpr DocRow kCameraRows[] = {
    DocRow::Number(1, 851, DocFieldAt(kCaptureParameterTable, "Shutter")), // Shutter speed 1/
    DocRow::Number(1, 853, DocFieldAt(kCaptureParameterTable, "Gain")),    // Gain
    DocRow::Number(1, 854, DocFieldAt(kCaptureParameterTable, "Offset")),  // Offset
};
// Outside of image gray level
constexpr DocRow kDensityRow = DocRow::Number(1, 856, DocFieldAt(kCaptureParameterTable, "Density"));

constexpr DocField kGamma = DocFieldAt(kCaptureParameterTable, "Gamma");
// This field and the others taken from the nested tables have offsets relative to their own
// record, so they must be read from the part PartOf returns, not from the whole capture block.
constexpr DocField kGammaMode = DocFieldAt(kCaptureGammaTable, "CaptureGammaMode");
constexpr DocField kGammaPoints = DocFieldAt(kCaptureGammaTable, "CaptureGammaBrightPoint");
constexpr DocField kPointCamera = DocFieldAt(kGammaBrightPointTable, "GammaBrightPointCamera");
constexpr DocField kPointSystem = DocFieldAt(kGammaBrightPointTable, "GammaBrightPointSystem");
constexpr int64_t kGammaOff = 0;
constexpr DocCaption kGammaModeCaptions[] = {{0, 6}, {1, 1020}, {2, 1021}}; // Disabled, Straight line, Curvilinear
constexpr DocRow kGammaPointRows[] = {
    DocRow::Number(1, 490, kPointCamera), // Input
    DocRow::Number(1, 491, kPointSystem), // Output
};

constexpr DocField kRange = DocFieldAt(kCaptureParameterTable, "Range");
constexpr DocField kRangeMode = DocFieldAt(kCaptureRangeTable, "Mode");
constexpr DocField kRangeRect = DocFieldAt(kCaptureRangeTable, "Rect");
constexpr int64_t kRangeManual = 0;
// Manual, System variable, Module variable
constexpr DocCaption kRangeModeCaptions[] = {{0, 1199}, {1, 1755}, {2, 1756}};

// A range taken from variables names each limit by the variable's prefix and number.
struct RangeVariable {
    // The range mode this prefix belongs to; it has to match the keys of kRangeModeCaptions.
    int64_t mode;
    const char* prefix;
};
constexpr RangeVariable kRangeVariables[] = {{1, "SV"}, {2, "MV"}};
struct LimitVariable {
    int label;
    DocField number;
};
// The same Rect fields serve both ways of setting the range: in manual mode they are printed as
// limits, in the variable modes they hold the number of the variable that supplies the limit.
constexpr LimitVariable kLimitVariables[] = {
    {1914, DocFieldAt(kCaptureRangeTable, "Rect.Top")},    // Upper limit line variable
    {1915, DocFieldAt(kCaptureRangeTable, "Rect.Bottom")}, // lower limit line variable
};

// Takes the gamma record of one camera. The mode line is printed in every case; the points follow
// for any mode other than 0, including one that has no caption.
void WriteGamma(CStdioFile* file, int level, const DocRecord& gamma)
{
    WriteDocHeading(file, level, HEADING_BRACKET, kLabelGamma, -1);
    const int64_t mode = gamma.Int(kGammaMode);
    WriteDocValue(file, level + 1, kLabelMode, DocCaptionOf(kGammaModeCaptions, mode));
    if (mode == kGammaOff)
        return;
    for (int k = 0; k < kGammaPointCount; ++k) {
        const DocRecord point = PartOf(gamma, kGammaPoints.Element(k));
        // A point unused on both sides is no point of the curve.
        if (point.Int(kPointCamera) < 0 && point.Int(kPointSystem) < 0)
            continue;
        // The heading keeps the point's place in the array, so skipped points leave gaps: with
        // only elements 0 and 2 in use the headings are numbered 1 and 3. A point with just one
        // negative side still gets here and is printed.
        WriteDocHeading(file, level + 1, HEADING_BRACKET, kLabelGamma, k + 1);
        WriteDocRows(file, level + 1, point, kGammaPointRows);
    }
}

// Takes the range record of one camera and prints the mode, then either the limits themselves or
// the names of the variables holding them.
void WriteRange(CStdioFile* file, int level, const DocRecord& range)
{
    WriteDocHeading(file, level, HEADING_BRACKET, 1048, -1); // Image capture range settings
    const int64_t mode = range.Int(kRangeMode);
    WriteDocValue(file, level + 1, kLabelMode, DocCaptionOf(kRangeModeCaptions, mode));
    if (mode == kRangeManual) {
        CLimitLineDocWriter limits;
        WriteDocSubRecord(limits, file, level, range, kRangeRect);
        return;
    }
    // A mode that is neither manual nor in the table matches no entry, so only its mode line is
    // printed.
    for (const RangeVariable& variable : kRangeVariables) {
        if (variable.mode != mode)
            continue;
        for (const LimitVariable& limit : kLimitVariables) {
            // Mode 2 with a Top of 7 gives "MV07"; a number above 99 is printed in full, as the
            // width of two is only a minimum. The cast is there because %d takes an int.
            const std::string name = Format("%s%02d", variable.prefix, static_cast<int>(range.Int(limit.number)));
            WriteDocLine(file, level + 1, {GetLabelText(limit.label), name});
        }
    }
}

// ---- Lux ------------------------------------------------------------------------------------

constexpr DocCaption kLuxExecuteCaptions[] = {{0, 4}, {1, 3}}; // Off, On
constexpr DocRow kLuxExecuteRow = // CORRECT
    DocRow::Value(0, 349, DocFieldAt(kLuxParameterTable, "ModuleLuxIllumination.Execute"), kLuxExecuteCaptions);
constexpr DocField kLuxArea = DocFieldAt(kLuxParameterTable, "ModuleLuxIllumination.Area");
constexpr DocRow kLuxTimesRow = // Number to get mean light correction
    DocRow::Number(0, 889, DocFieldAt(kLuxParameterTable, "ModuleLuxIllumination.Times"));
constexpr DocField kLuxJudgement = DocFieldAt(kLuxParameterTable, "ModuleLuxIllumination.Judgement");

// ---- Object ---------------------------------------------------------------------------------

constexpr DocField kObjectShape = DocFieldAt(kObjectParamTable, "ModuleObjectDrawArea.Shape");
// The whole area record, of which kObjectShape is one member.
constexpr DocField kObjectArea = DocFieldAt(kObjectParamTable, "ModuleObjectDrawArea");
constexpr int64_t kShapeNone = 0;
// The figures an object draws; a rectangle or any other shape prints the empty value.
constexpr DocCaption kObjectShapeCaptions[] = {{0, 6}, {3, 34}, {4, 37}, {9, 1830}}; // Disabled, Line, Circle, Point
constexpr DocRow kObjectDetailRows[] = {
    DocRow::Heading(0, HEADING_BRACKET, 1047), // Detail settings
    DocRow::Value(1, 1093, DocFieldAt(kObjectParamTable, "ModuleObjectDetailes.Coordinate"), kDocOutputCoordinates),
};

} // namespace

constinit CCaptureDocWriter gCaptureDocWriter;
constinit CLuxDocWriter gLuxDocWriter;
constinit CObjectDocWriter gObjectDocWriter;

void CCaptureDocWriter::Write(const BYTE* data, UINT size, CStdioFile* file, BYTE swap, int level)
{
    const DocRecord block(data, size, swap);
    // Execute, the camera rows, Gamma, Range and Density are parallel arrays, so the one index i
    // must select the same camera in all of them. A camera that is not switched on leaves no
    // trace, not even a heading.
    for (int i = 0; i < kCameraCount; ++i) {
        if (block.Int(kExecute.Element(i)) != kCameraCaptures)
            continue;
        WriteDocHeading(file, level, HEADING_BRACKET, 150, i + 1); // Camera number.
        // The caption is fixed rather than looked up because only cameras whose Execute is 1 reach
        // this line.
        WriteDocValue(file, level + 1, 850, 5);                   // Image capture: Enabled
        WriteDocRowsOf(file, level, block, kCameraRows, i);
        WriteGamma(file, level + 1, PartOf(block, kGamma.Element(i)));
        WriteRange(file, level + 1, PartOf(block, kRange.Element(i)));
        // Kept out of kCameraRows because it is printed after the gamma and range sections.
        WriteDocRow(file, level, block, kDensityRow.Element(i));
    }
}

// Unlike capture, nothing is skipped when Execute is 0: the area, the count and the evaluation are
// still printed below the "Off" line.
void CLuxDocWriter::Write(const BYTE* data, UINT size, CStdioFile* file, BYTE swap, int level)
{
    const DocRecord block(data, size, swap);
    WriteDocRow(file, level, block, kLuxExecuteRow);
    WriteDocCameraLine(file, level, block, DocFieldAt(kLuxParameterTable, "ModuleLuxCamera"));
    WriteDocRefImageLine(file, level, block, DocFieldAt(kLuxParameterTable, "ModuleLuxRefimageNum"));
    WriteDocHeading(file, level, HEADING_BRACKET, 888, -1); // Light correction area...
    CShapeAreaDocWriter area;
    WriteDocBareArea(area, file, level, block, kLuxArea);
    WriteDocRow(file, level, block, kLuxTimesRow);
    WriteDocHeading(file, level, HEADING_BRACKET, 1042, -1); // Evaluation settings
    CLowerUpperTwinDocWriter judgement;
    WriteDocSubRecord(judgement, file, level + 1, block, kLuxJudgement);
}

void CObjectDocWriter::Write(const BYTE* data, UINT size, CStdioFile* file, BYTE swap, int level)
{
    const DocRecord block(data, size, swap);
    WriteDocCameraLine(file, level, block, DocFieldAt(kObjectParamTable, "ModuleObjectCamera"));
    WriteDocRefImageLine(file, level, block, DocFieldAt(kObjectParamTable, "ModuleObjectRefImageNum"));
    WriteDocHeading(file, level, HEADING_BRACKET, 1059, -1); // Drawn area setting
    const int64_t shape = block.Int(kObjectShape);
    WriteDocValue(file, level + 1, 824, DocCaptionOf(kObjectShapeCaptions, shape)); // Shape
    // Only shape 0 drops the area section. A shape without a caption, such as 1, still gets the
    // heading and is passed to the area writer.
    if (shape != kShapeNone) {
        WriteDocHeading(file, level + 1, HEADING_BRACKET, 974, -1); // Area
        CShapeAreaDocWriter area;
        WriteDocBareArea(area, file, level + 1, block, kObjectArea);
    }
    WriteDocRows(file, level, block, kObjectDetailRows);
}
