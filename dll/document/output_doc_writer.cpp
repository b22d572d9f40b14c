/*
 * Prints the output section from an object-type image as nested headings and lines: the modules of
 * the total evaluation, then data output, then image output. Constant tables pair label numbers
 * with fields whose offsets are worked out at compile time, and Write walks them in order over a
 * DocRecord laid on the image. The evaluation values to send are stored as module and element
 * pairs; FormatMeasurementItem looks each pair up in the module catalogue and turns it into text.
 * It is static and holds no state, so it needs only the image, not a preceding Write.
 */
#include "dll/document/output_doc_writer.h"

#include "dll/document/doc_field.h"
#include "dll/document/doc_label_format.h"
#include "dll/document/doc_lines.h"
#include "dll/document/doc_module_types.h"
#include "dll/document/doc_rows.h"
#include "dll/document/module_catalogue.h"
#include "dll/document/module_mask_lines.h"
#include "dll/modules/output_blocks.h"
#include "dll/objtype/module_table.h"
#include "dll/objtype/objtype_setting.h"
#include "dll/tables/label_table.h"

constinit CSetOutputDocWriter gSetOutputDocWriter;

namespace {

constexpr DocField kModuleName = DocFieldAt(kObjtypeSettingTable, "Set_Module", kSetModuleTable, "Name");
#define RDA_OUTPUT(path) DocFieldAt(kObjtypeSettingTable, "Set_Output", kSetOutputTable, path)
constexpr DocField kTotalModules = RDA_OUTPUT("Total.SelectModule");
constexpr DocField kDataModules = RDA_OUTPUT("Data.SelectModule");
constexpr DocField kMeasurementModule = RDA_OUTPUT("Data.SelectMeasurement_0.ModuleNo");
constexpr DocField kMeasurementElement = RDA_OUTPUT("Data.SelectMeasurement_0.ElementNo");
// Distance in bytes between two entries of the SelectMeasurement array; the two fields above
// describe entry 0 and are moved on by multiples of this.
constexpr uint32_t kMeasurementBytes = kSelectMeasurementTable.size;
constexpr int kMeasurementCount = 256;

constexpr DocCaption kTimingCaptions[] = {{0, 6}, {1, 47}, {2, 48}, {3, 49}};
constexpr DocCaption kDestinationCaptions[] = {{0, 6}, {1, 53}, {2, 54}, {3, 52}, {4, 50}, {5, 55}};
constexpr DocCaption kFormCaptions[] = {{0, 194}, {1, 195}};

constexpr DocRow kOperationRows[] = {
    DocRow::Heading(0, HEADING_BRACKET, 191), // Output operation
    DocRow::Value(1, 74, RDA_OUTPUT("Data.Timing"), kTimingCaptions),
    DocRow::Value(1, 75, RDA_OUTPUT("Data.Destination"), kDestinationCaptions),
    DocRow::Value(1, 193, RDA_OUTPUT("Data.Form"), kFormCaptions),
};
// The data items: a flag byte each, 0 Off and anything else On.
struct FlagLine {
    int label;
    DocField flag;
};
// Lines print in table order, which is not label order: 79 comes before 78.
constexpr FlagLine kDataFlags[] = {
    {76, RDA_OUTPUT("Data.ObjectType")},     {77, RDA_OUTPUT("Data.TimesMeasurement")},
    {79, RDA_OUTPUT("Data.TimesOK")},        {78, RDA_OUTPUT("Data.TimesNG")},
    {80, RDA_OUTPUT("Data.TimesError")},     {82, RDA_OUTPUT("Data.TotalJudgement")},
};
constexpr DocRow kImageRows[] = {
    DocRow::Value(0, 74, RDA_OUTPUT("Image.Timing"), kTimingCaptions),
    DocRow::Value(0, 75, RDA_OUTPUT("Image.Destination"), kDestinationCaptions),
};
#undef RDA_OUTPUT

} // namespace

const char* CSetOutputDocWriter::GetModuleTypeName(int64_t type)
{
    // The leading :: is required: without it the name would find this member itself and the call
    // would recurse without end.
    return ::GetModuleTypeName(type);
}

std::string CSetOutputDocWriter::FormatMeasurementItem(int64_t module, int64_t element, const BYTE* image, UINT size,
                                                       BYTE swap)
{
    const ModuleTableView table(image, size, swap);
    // The lookup comes before the name is read, so a pair that names no result returns early and
    // its module number is never used as an index into the module names.
    const CatalogueEntry entry =
        FindCatalogueEntry(table, module, element, CatalogueCopy::Output, CatalogueNumbering::PerDetection);
    if (!entry)
        return {};
    const DocRecord record(image, size, swap);
    return FormatDocText("M%03d %s %s %s",
                         {module, record.Text(kModuleName.Element(static_cast<int>(module))),
                          FormatDocText("(%s)", {GetModuleTypeName(entry.type)}), CatalogueEntryLabel(entry)});
}

void CSetOutputDocWriter::Write(const BYTE* data, UINT size, CStdioFile* file, BYTE swap, int level)
{
    const DocRecord image(data, size, swap);
    WriteDocHeading(file, level, HEADING_DASH, 70, -1); // Output settings
    WriteDocHeading(file, level + 1, HEADING_DASH, 71, -1); // Total evaluation settings
    WriteDocModuleMaskLines(file, level + 2, image, kTotalModules, false);

    WriteDocHeading(file, level + 1, HEADING_DASH, 72, -1); // Data output settings
    WriteDocRows(file, level + 2, image, kOperationRows);
    WriteDocHeading(file, level + 2, HEADING_BRACKET, 192, -1); // Data selection
    for (const FlagLine& f : kDataFlags)
        WriteDocValue(file, level + 3, f.label, image.Int(f.flag) == 0 ? 4 : 3);
    WriteDocHeading(file, level + 3, HEADING_DASH, 83, -1); // Select an evaluation value
    WriteDocModuleMaskLines(file, level + 4, image, kDataModules, true);
    WriteDocHeading(file, level + 3, HEADING_DASH, 84, -1); // Select mesrmnt
    // Entry k starts k * kMeasurementBytes after entry 0, so both fields are shifted by the same
    // amount and stay a pair. All 256 entries are visited because used ones may follow unused
    // ones.
    for (int k = 0; k < kMeasurementCount; ++k) {
        const uint32_t at = static_cast<uint32_t>(k) * kMeasurementBytes;
        // Module -1 marks an unused entry; it is skipped rather than taken as the end of the list.
        const int64_t module = image.Int(kMeasurementModule.Shifted(at));
        if (module == -1)
            continue;
        // The raw image is passed on, not the DocRecord, because the function builds its own table
        // and record views. An empty result prints nothing, so a pair with an unknown element
        // leaves no blank line.
        const std::string text =
            FormatMeasurementItem(module, image.Int(kMeasurementElement.Shifted(at)), data, size, swap);
        if (!text.empty())
            WriteDocLine(file, level + 4, {text});
    }

    WriteDocHeading(file, level + 1, HEADING_DASH, 73, -1); // Image output settings
    WriteDocRows(file, level + 2, image, kImageRows);
}
