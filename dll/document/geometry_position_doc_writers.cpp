/*
 * Prints the parameter blocks of two tools that work on the results of other modules: a
 * calculation over two or three sources, and a position adjustment with X, Y and angle sources. A
 * source is stored as a module number and an element number, and the Format functions turn the
 * pair into text through the module table and a catalogue. Both Write methods take that table from
 * m_pModuleTable and m_nModuleTableSize without setting them, so it must be in place before
 * printing. One swap flag serves both the block and the table.
 */
#include "dll/document/geometry_position_doc_writers.h"

#include <span>

#include "dll/document/doc_field.h"
#include "dll/document/doc_label_format.h"
#include "dll/document/doc_lines.h"
#include "dll/document/doc_module_types.h"
#include "dll/document/module_catalogue.h"
#include "dll/document/module_opening_lines.h"
#include "dll/document/sub_record_doc_writers.h"
#include "dll/engine/element_no_converter.h"
#include "dll/modules/control_parameters.h"
#include "dll/modules/numeric_geometry_parameters.h"
#include "dll/tables/label_table.h"

constinit CGeometryDocWriter gGeometryDocWriter;
constinit CPositionDocWriter gPositionDocWriter;

namespace {

constexpr int kLabelDisabled = 6;
constexpr int kLabelNotSelect = 248;
// The module type whose blocks follow kGeometryParameterTable. FormatElementLabel tests for it
// before reading kMeasKind from a source's block.
constexpr int kGeometryType = 11;

// ---- Geometry -----------------------------------------------------------------------------

constexpr DocField kGeometryCamera = DocFieldAt(kGeometryParameterTable, "MojuleGeometryCamera");
constexpr DocField kMeasKind = DocFieldAt(kGeometryParameterTable, "MojuleGeometryMeasurement.GeometryMeasKind");
// Module and element of the first source. Write reaches source i by shifting both fields by i *
// kSourceBytes, which relies on the conditions lying back to back in the block.
constexpr DocField kSourceModule =
    DocFieldAt(kGeometryParameterTable, "MojuleGeometryMeasurement.GeometryMeasCondition_0.GeometryConditionModule");
constexpr DocField kSourceElement =
    DocFieldAt(kGeometryParameterTable, "MojuleGeometryMeasurement.GeometryMeasCondition_0.GeometryConditionElement");
constexpr uint32_t kSourceBytes = kGeometryConditionTable.size;

// The caption of each calculation kind and how many sources it takes; other kinds print
// empty and three sources.
struct MeasKind {
    int caption;
    int sources;
};
// The stored kind, 0 to 14, is the index, so the order of the entries must match the stored
// values. Kind 2, for example, is the third entry: label 1150 with three sources.
constexpr MeasKind kMeasKinds[] = {
    {1148, 2}, {1149, 3}, {1150, 3}, {1152, 2}, {1162, 2}, {1163, 2}, {1151, 2}, {1164, 2},
    {1153, 2}, {1154, 2}, {1155, 2}, {1161, 2}, {1158, 3}, {1159, 2}, {1160, 2},
};
constexpr MeasKind kOtherKind{kLabelNoCaption, 3};

// The judgement ranges by the kinds that print them, in printing order.
struct JudgeRange {
    // Both bounds are inclusive: 8 and 11 cover the kinds 8, 9, 10 and 11.
    int low;
    int high;
    int label;
    DocField range;
};
// Joins the common prefix to the path as adjacent string literals, so the argument must itself be
// a literal.
#define RDA_JUDGE(path) DocFieldAt(kGeometryParameterTable, "MojuleGeometryjudgement." path)
// Kinds 4 to 5 and 6 to 7 read the same start, end and deviation fields but print them under
// different labels. Kind 5 gives eight ranges, labels 451 to 464, while kind 9 gives just 469.
constexpr JudgeRange kJudgeRanges[] = {
    {0, 3, 448, RDA_JUDGE("GeometryJudgeCoordinateX")},
    {0, 3, 449, RDA_JUDGE("GeometryJudgeCoordinateY")},
    {8, 11, 469, RDA_JUDGE("GeometryJudgeDistance")},
    {12, 14, 470, RDA_JUDGE("GeometryJudgeAngle")},
    {6, 7, 472, RDA_JUDGE("GeometryJudgeStartX")},
    {6, 7, 473, RDA_JUDGE("GeometryJudgeStartY")},
    {6, 7, 474, RDA_JUDGE("GeometryJudgeEndX")},
    {6, 7, 475, RDA_JUDGE("GeometryJudgeEndY")},
    {4, 5, 451, RDA_JUDGE("GeometryJudgeStartX")},
    {4, 5, 452, RDA_JUDGE("GeometryJudgeStartY")},
    {4, 5, 454, RDA_JUDGE("GeometryJudgeEndX")},
    {4, 5, 455, RDA_JUDGE("GeometryJudgeEndY")},
    {0, 3, 457, RDA_JUDGE("GeometryJudgeDeviateX_0")},
    {0, 3, 458, RDA_JUDGE("GeometryJudgeDeviateY_0")},
    {4, 5, 460, RDA_JUDGE("GeometryJudgeDeviateX_0")},
    {4, 5, 461, RDA_JUDGE("GeometryJudgeDeviateY_0")},
    {4, 5, 463, RDA_JUDGE("GeometryJudgeDeviateX_1")},
    {4, 5, 464, RDA_JUDGE("GeometryJudgeDeviateY_1")},
    {6, 7, 476, RDA_JUDGE("GeometryJudgeDeviateX_0")},
    {6, 7, 477, RDA_JUDGE("GeometryJudgeDeviateY_0")},
    {6, 7, 478, RDA_JUDGE("GeometryJudgeDeviateX_1")},
    {6, 7, 479, RDA_JUDGE("GeometryJudgeDeviateY_1")},
    {12, 14, 468, RDA_JUDGE("GeometryJudgeRelativeAngle")},
};
#undef RDA_JUDGE

// ---- Position -------------------------------------------------------------------------------

constexpr DocField kPositionCamera = DocFieldAt(kPositionParameterTable, "PositionCamera");
constexpr DocField kAdjustMode = DocFieldAt(kPositionParameterTable, "PositionAdjustMode");
// The first of three slots. Slot i starts i * kAdjustBytes further on, in the order of
// kAdjustSources.
constexpr DocField kAdjustModule = DocFieldAt(kPositionParameterTable, "PositionAdjust_0.PositionAdjustModule");
constexpr DocField kAdjustElement = DocFieldAt(kPositionParameterTable, "PositionAdjust_0.PositionAdjustElement");
constexpr uint32_t kAdjustBytes = kPositionAdjustTable.size;
constexpr DocCaption kPositionCameraCaptions[] = {{0, 98}, {1, 99}, {2, 101}, {3, 102}}; // Camera1 .. Camera4
constexpr DocCaption kAdjustModeCaptions[] = {{0, 1091}, {1, 1092}};                   // Adjust XY, Adjust theta

using AdjustFormat = std::string (*)(int64_t, int64_t, const BYTE*, UINT, BYTE);
struct AdjustSource {
    int label;
    AdjustFormat format;
};
// The index is also the slot number in the block: 0 for X, 1 for Y, 2 for theta. Reordering the
// entries would print one slot's source under another's label.
const AdjustSource kAdjustSources[] = {
    {487, CPositionDocWriter::FormatAdjustXLabel},
    {488, CPositionDocWriter::FormatAdjustYLabel},
    {489, CPositionDocWriter::FormatAdjustThetaLabel},
};

// Does the work of the three position formatters, which differ only in the catalogue copy they
// pass. Module 7 gives M007, the type name in brackets, a space and the element's text.
std::string AdjustLabel(int64_t module, int64_t element, const BYTE* table, UINT tableSize, BYTE swap,
                        CatalogueCopy copy)
{
    // A source never chosen (-1) or past the table reads as an empty slot.
    const ModuleTableView view(table, tableSize, swap);
    const int64_t type = view.TypeOf(module);
    if (type <= 0)
        return GetLabelText(kLabelDisabled);
    // A type that this catalogue copy does not hold leaves the text after the line's label empty.
    if (!FindModuleCatalogue(type, copy))
        return {};
    const CatalogueEntry entry = FindCatalogueEntry(view, module, element, copy, CatalogueNumbering::PerDetection);
    // Without a matching entry the type name stands in for the element, so it appears twice, once
    // in brackets.
    const std::string elementText = entry ? CatalogueEntryLabel(entry) : GetModuleTypeName(type);
    return FormatDocText("M%03d%s %s", {module, FormatDocText("(%s)", {GetModuleTypeName(type)}), elementText});
}

} // namespace

// A negative module number and an empty slot get different labels here, whereas AdjustLabel prints
// the disabled label for both.
std::string CGeometryDocWriter::FormatElementLabel(int64_t module, int64_t element, const BYTE* table, UINT tableSize,
                                                   int64_t measKind, int index, BYTE swap)
{
    if (module < 0)
        return GetLabelText(kLabelNotSelect);
    const ModuleTableView view(table, tableSize, swap);
    const int64_t type = view.TypeOf(module);
    if (type == 0)
        return GetLabelText(kLabelDisabled);
    if (!FindModuleCatalogue(type, CatalogueCopy::GeometrySource))
        return {};
    const std::string typeText = FormatDocText("(%s)", {GetModuleTypeName(type)});
    // Gives the lookup the calculation kind and the source's position counted from 0, although
    // Write prints that position counted from 1.
    const int64_t context[] = {measKind, index};
    const CatalogueEntry entry =
        FindCatalogueEntry(view, module, element, CatalogueCopy::GeometrySource, CatalogueNumbering::PerObject, context);
    std::string elementText;
    if (entry)
        elementText = CatalogueEntryLabel(entry);
    else if (type != kGeometryType || view.BlockOf(module).Int(kMeasKind) <= 6)
        elementText = GetModuleTypeName(type); // a calculation past the line kinds offers nothing
    // With no element text the module number is dropped as well, and only the bracketed type name
    // is printed.
    if (elementText.empty())
        return typeText;
    return FormatDocText("M%03d %s %s", {module, typeText, elementText});
}

void CGeometryDocWriter::Write(const BYTE* data, UINT size, CStdioFile* file, BYTE swap, int level)
{
    const DocRecord block(data, size, swap);
    WriteDocHeading(file, level, HEADING_BRACKET, 413, -1); // GEOMETRY
    WriteDocCameraLine(file, level + 1, block, kGeometryCamera);
    WriteDocHeading(file, level + 1, HEADING_BRACKET, 895, -1); // Specify a measurement
    const int64_t kind = block.Int(kMeasKind);
    // The kind comes straight from the block, so it is checked before it becomes an index. Both -1
    // and 15 take kOtherKind.
    const MeasKind& meas = kind >= 0 && kind < static_cast<int64_t>(std::size(kMeasKinds)) ? kMeasKinds[kind] : kOtherKind;
    WriteDocValue(file, level + 2, 1169, meas.caption);
    for (int i = 0; i < meas.sources; ++i) {
        const uint32_t at = static_cast<uint32_t>(i) * kSourceBytes;
        WriteDocLine(file, level + 2,
                     {FormatDocText("%s%d", {GetLabelText(1828), i + 1}),
                      FormatElementLabel(block.Int(kSourceModule.Shifted(at)), block.Int(kSourceElement.Shifted(at)),
                                         m_pModuleTable, m_nModuleTableSize, kind, i, swap)});
    }
    WriteDocHeading(file, level + 1, HEADING_BRACKET, 1042, -1); // Evaluation settings
    CLowerUpperDocWriter range;
    for (const JudgeRange& r : kJudgeRanges) {
        // A kind outside 0 to 14 matches no row, so the evaluation heading then stands with
        // nothing below it, although three sources were printed above.
        if (kind < r.low || kind > r.high)
            continue;
        WriteDocHeading(file, level + 2, HEADING_BRACKET, r.label, -1);
        WriteDocSubRecord(range, file, level + 3, block, r.range);
    }
}

// This function and the two after it share the AdjustFormat signature so that kAdjustSources can
// point to them. A change to the parameters has to be made in all three and in that alias.
std::string CPositionDocWriter::FormatAdjustXLabel(int64_t module, int64_t element, const BYTE* table, UINT tableSize,
                                                   BYTE swap)
{
    return AdjustLabel(module, element, table, tableSize, swap, CatalogueCopy::PositionX);
}

std::string CPositionDocWriter::FormatAdjustYLabel(int64_t module, int64_t element, const BYTE* table, UINT tableSize,
                                                   BYTE swap)
{
    return AdjustLabel(module, element, table, tableSize, swap, CatalogueCopy::PositionY);
}

std::string CPositionDocWriter::FormatAdjustThetaLabel(int64_t module, int64_t element, const BYTE* table,
                                                       UINT tableSize, BYTE swap)
{
    return AdjustLabel(module, element, table, tableSize, swap, CatalogueCopy::PositionTheta);
}

// Writes no heading of its own, and its lines all stand at the level passed in.
void CPositionDocWriter::Write(const BYTE* data, UINT size, CStdioFile* file, BYTE swap, int level)
{
    const DocRecord block(data, size, swap);
    const int64_t camera = block.Int(kPositionCamera);
    const int cameraLabel = DocCaptionOf(kPositionCameraCaptions, camera);
    // A camera value without a caption, such as 4, prints the disabled label. An unknown mode
    // below has no such replacement.
    WriteDocValue(file, level, 860, cameraLabel == kLabelNoCaption ? kLabelDisabled : cameraLabel);
    const int64_t mode = block.Int(kAdjustMode);
    WriteDocValue(file, level, 1090, DocCaptionOf(kAdjustModeCaptions, mode));
    // Mode XY prints the X and Y sources, mode theta the angle's, any other all three.
    const int first = mode == 1 ? 2 : 0;
    // Mode 0 runs i from 0 to 1, mode 1 from 2 to 2, and a mode of 5 from 0 to 2, so i stays
    // within kAdjustSources whatever value is stored.
    const int last = mode == 0 ? 1 : 2;
    for (int i = first; i <= last; ++i) {
        const uint32_t at = static_cast<uint32_t>(i) * kAdjustBytes;
        const AdjustSource& source = kAdjustSources[i];
        // The formatters are called through plain function pointers and have no object to read
        // from, so the module table is passed along with each source.
        WriteDocLine(file, level,
                     {GetLabelText(source.label),
                      source.format(block.Int(kAdjustModule.Shifted(at)), block.Int(kAdjustElement.Shifted(at)),
                                    m_pModuleTable, m_nModuleTableSize, swap)});
    }
}
