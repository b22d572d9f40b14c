/*
 * Writes the parameter blocks of two kinds of module into the document as captioned lines. Both
 * Write methods wrap the raw block in a DocRecord that carries the swap setting, then step through
 * the repeated entries by moving the fields of entry 0 forward. Module numbers found there are
 * resolved through the module table inherited from the base class, so that table has to be set
 * before Write for type names to appear. The static label methods take the table as arguments and
 * keep no state.
 */
#include "dll/document/jump_doc_writers.h"

#include "dll/document/doc_field.h"
#include "dll/document/doc_label_format.h"
#include "dll/document/doc_lines.h"
#include "dll/document/doc_module_types.h"
#include "dll/document/module_catalogue.h"
#include "dll/engine/element_no_converter.h"
#include "dll/modules/jump_parameters.h"
#include "dll/tables/label_table.h"

// constinit makes the compiler reject anything but constant initialization, so the writer exists
// before any dynamic initializer in another source file could use it.
constinit CJumpDocWriter gJumpDocWriter;
constinit CJPOutDocWriter gJPOutDocWriter;

namespace {

constexpr int kLabelDisabled = 6;
constexpr int kLabelEnd = 585;
constexpr int kLabelModule = 1351;
constexpr int kLabelCondition = 1828;

// ---- Jump -----------------------------------------------------------------------------------

constexpr int kConditionCount = 7;
constexpr DocField kJumpMethod = DocFieldAt(kJnmpParameterTable, "MojuleJumpMethod");
// This field and the next describe condition 0. Write reaches condition c by shifting both by c *
// kConditionBytes.
constexpr DocField kConditionModule = DocFieldAt(kJnmpParameterTable, "MojuleJumpCondition_0.JumpObjectModule");
constexpr DocField kConditionJudgement = DocFieldAt(kJnmpParameterTable, "MojuleJumpCondition_0.JumpObjectJudgement");
constexpr uint32_t kConditionBytes = kJumpObjectTable.size;
constexpr DocCaption kMethodCaptions[] = {{0, 1758}, {1, 1759}};    // Judgement AND, Judgement OR
constexpr DocCaption kJudgementCaptions[] = {{0, 1770}, {1, 1771}}; // =OK, =NG

struct Destination {
    int label;
    DocField module;
};
// The order of the rows is the order of the lines in the document.
constexpr Destination kDestinations[] = {
    {1767, DocFieldAt(kJnmpParameterTable, "MojuleJumpOK")},
    {1768, DocFieldAt(kJnmpParameterTable, "MojuleJumpNG")},
    {1769, DocFieldAt(kJnmpParameterTable, "MojuleJumpUncondition")},
    {1773, DocFieldAt(kJnmpParameterTable, "MojuleJumpManual")},
};

// ---- JPOut ----------------------------------------------------------------------------------

constexpr int kOutputCount = 16;
// Start is a plain array and is stepped with Element(i), while the judge fields sit inside an
// array of records and are stepped by whole record sizes.
constexpr DocField kStart = DocFieldAt(kJPOutParamTable, "Start");
constexpr DocField kJudgeModule = DocFieldAt(kJPOutParamTable, "JudgeModule_0.Module");
constexpr DocField kJudgeElement = DocFieldAt(kJPOutParamTable, "JudgeModule_0.Element");
constexpr uint32_t kJudgeModuleBytes = kJudgeModuleTable.size;
constexpr DocCaption kStartCaptions[] = {{0, 1}, {1, 2}, {2, 248}}; // Invalid, Valid, Not select

// Y0 to Y7, then Y8 to Y15 past the label between them.
int OutputLabel(int i)
{
    // The step at 8 skips label 1570: output 7 gives 1569, output 8 gives 1571 and output 15 gives
    // 1578.
    return i < 8 ? 1562 + i : 1571 + (i - 8);
}

} // namespace

std::string CJumpDocWriter::FormatModuleLabel(int64_t module, const BYTE* table, UINT tableSize, BYTE swap)
{
    const int64_t type = ModuleTableView(table, tableSize, swap).TypeOf(module);
    // Type 0 is an empty slot. Types 1 and 2, and the -1 that TypeOf returns for a number it
    // cannot read, leave the name empty, so module 12 then gives "M012 " with its trailing space.
    const char* name = type == 0 ? GetLabelText(kLabelDisabled) : type >= 3 ? GetModuleTypeName(type) : "";
    return FormatDocText("M%03d %s", {module, name});
}

void CJumpDocWriter::Write(const BYTE* data, UINT size, CStdioFile* file, BYTE swap, int level)
{
    const DocRecord block(data, size, swap);
    WriteDocHeading(file, level, HEADING_BRACKET, 416, -1); // JUMP
    WriteDocValue(file, level + 1, 1757, DocCaptionOf(kMethodCaptions, block.Int(kJumpMethod)));
    for (int c = 0; c < kConditionCount; ++c) {
        WriteDocHeading(file, level + 1, HEADING_BRACKET, kLabelCondition, c + 1);
        const uint32_t at = static_cast<uint32_t>(c) * kConditionBytes;
        const int64_t module = block.Int(kConditionModule.Shifted(at));
        // A negative number means the condition is unused. Its judgement line is left out as well,
        // so an unused condition takes one line under its heading.
        if (module < 0) {
            WriteDocValue(file, level + 2, kLabelModule, kLabelDisabled);
            continue;
        }
        // A number past the module table names no module; like a destination, it is the end.
        if (module >= kModuleCount)
            WriteDocValue(file, level + 2, kLabelModule, kLabelEnd);
        else
            WriteDocLine(file, level + 2,
                         {GetLabelText(kLabelModule), FormatModuleLabel(module, m_pModuleTable, m_nModuleTableSize, swap)});
        // Reached for numbers past the module table too, so a condition shown as the end still
        // prints its judgement.
        WriteDocValue(file, level + 2, 149, DocCaptionOf(kJudgementCaptions, block.Int(kConditionJudgement.Shifted(at))));
    }
    // The destinations use the same three ranges as the conditions: negative is disabled,
    // kModuleCount and above is the end, and the rest is a module label.
    for (const Destination& d : kDestinations) {
        const int64_t module = block.Int(d.module);
        if (module < 0)
            WriteDocValue(file, level + 1, d.label, kLabelDisabled);
        else if (module >= kModuleCount)
            WriteDocValue(file, level + 1, d.label, kLabelEnd);
        else
            WriteDocLine(file, level + 1,
                         {GetLabelText(d.label), FormatModuleLabel(module, m_pModuleTable, m_nModuleTableSize, swap)});
    }
}

std::string CJPOutDocWriter::FormatElementLabel(int64_t module, int64_t element, const BYTE* table, UINT tableSize,
                                                BYTE swap)
{
    const ModuleTableView view(table, tableSize, swap);
    // With SingleValue numbering an item takes one number however many detections it has. Element
    // -1 is valid here and gives the label of the module as a whole.
    const CatalogueEntry entry =
        FindCatalogueEntry(view, module, element, CatalogueCopy::JPOut, CatalogueNumbering::SingleValue);
    if (!entry)
        return GetLabelText(kLabelDisabled);
    return FormatDocText("M%03d %s %s", {module, FormatDocText("(%s)", {GetModuleTypeName(entry.type)}),
                                         CatalogueEntryLabel(entry)});
}

void CJPOutDocWriter::Write(const BYTE* data, UINT size, CStdioFile* file, BYTE swap, int level)
{
    const DocRecord block(data, size, swap);
    for (int i = 0; i < kOutputCount; ++i) {
        WriteDocHeading(file, level, HEADING_BRACKET, OutputLabel(i), -1);
        WriteDocValue(file, level + 1, 70, DocCaptionOf(kStartCaptions, block.Int(kStart.Element(i))));
        // Byte distance from judge record 0 to record i, shared by the module and element fields
        // so that both come from the same record.
        const uint32_t at = static_cast<uint32_t>(i) * kJudgeModuleBytes;
        WriteDocLine(file, level + 1,
                     {GetLabelText(190), FormatElementLabel(block.Int(kJudgeModule.Shifted(at)),
                                                            block.Int(kJudgeElement.Shifted(at)), m_pModuleTable,
                                                            m_nModuleTableSize, swap)});
    }
}
