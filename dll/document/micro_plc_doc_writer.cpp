/*
 * Draws a ladder diagram as rows of quoted, comma-separated cells whose quotes enclose line
 * breaks. Write builds one string per row, AppendStepText adds a cell for each column, and the
 * finished row goes to the file in one call. The data passed in is the whole object type image,
 * not just the ladder: steps are read from it, and the same bytes serve as the module table when a
 * first-column step names a measured result. Cells keep three lines even when parts are blank, so
 * neighbouring cells stay aligned.
 */
#include "dll/document/micro_plc_doc_writer.h"

#include "dll/document/doc_field.h"
#include "dll/document/doc_label_format.h"
#include "dll/document/doc_lines.h"
#include "dll/document/module_catalogue.h"
#include "dll/modules/shortcut_plc_blocks.h"
#include "dll/objtype/objtype_setting.h"

constinit CSetMicroPLCDocWriter gSetMicroPLCDocWriter;

namespace {

// Resolves a path inside the step at row 0, column 0. Other steps are reached by shifting the
// resulting field by a multiple of kStepBytes.
#define RDA_STEP(path) DocFieldAt(kObjtypeSettingTable, "Set_MicroPLC", kSetMicroPLCTable, "Ladder_0_0." path)
constexpr DocField kCommand = RDA_STEP("Command");
constexpr DocField kIOKind = RDA_STEP("IOKind");
constexpr DocField kModuleNum = RDA_STEP("LadderInfo.MeasureData.ModuleNum");
constexpr DocField kElementNum = RDA_STEP("LadderInfo.MeasureData.ElementNum");
constexpr DocField kPortNum = RDA_STEP("LadderInfo.Input.PortNum");
constexpr DocField kRelayType = RDA_STEP("LadderInfo.Aux.RelayType");
constexpr DocField kOutNum = RDA_STEP("LadderInfo.Output.OutNum");
constexpr DocField kTimerNumber = RDA_STEP("LadderInfo.Timer.Number");
constexpr DocField kTimerValue = RDA_STEP("LadderInfo.Timer.Value");
#undef RDA_STEP
constexpr uint32_t kStepBytes = kLadderTable.size;

// The commands by their codes.
enum : int64_t { kOrStr = 5, kAndStr = 6, kTmr = 8, kCnt = 9 };

// The symbol each command draws; NOP and unknown codes draw none.
struct Symbol {
    int64_t command;
    const char* text;
};
constexpr Symbol kSymbols[] = {
    {1, "-| |-"}, {2, "-|X|-"}, {3, "-| |-"}, {4, "-|X|-"}, {5, "--+  "},
    {6, "  +--"}, {7, "--O--"}, {8, "[TMR]"}, {9, "[CNT]"}, {10, "-----"},
};

// The operand's name: a prefix by its kind and the number its kind stores.
struct OperandName {
    int64_t kind;
    const char* format;
    DocField number;
};
// Kinds 2 and 4 read the same relay field and kinds 5 and 6 the same timer field, so in those
// pairs only the prefix tells the operands apart.
constexpr OperandName kOperandNames[] = {
    {0, "M%03d", kModuleNum}, {1, "X%02d", kPortNum},     {2, "C%03d", kRelayType},   {3, "Y%02d", kOutNum},
    {4, "S%03d", kRelayType}, {5, "TM%02d", kTimerNumber}, {6, "CN%02d", kTimerNumber},
};

const char* SymbolOf(int64_t command)
{
    for (const Symbol& s : kSymbols)
        if (s.command == command)
            return s.text;
    return "";
}

// Appends nothing for a kind that is not in the table. The caller adds the line break itself, so
// the cell then just has a blank first line.
void AppendOperandName(std::string& text, const DocRecord& image, uint32_t at)
{
    const int64_t kind = image.Int(kIOKind.Shifted(at));
    for (const OperandName& n : kOperandNames)
        if (n.kind == kind) {
            text += FormatDocText(n.format, {image.Int(n.number.Shifted(at))});
            return;
        }
}

// Appends one step's cell, with the separator after it: a comma within the row, a line break
// after its last column whatever the step's command.
void AppendStepText(std::string& text, const DocRecord& image, const BYTE* data, UINT size, int row, int column)
{
    // Steps are stored row after row, so the step at row 2, column 3 has index 2 *
    // kLadderStepsPerRow + 3.
    const uint32_t at = kStepBytes * static_cast<uint32_t>(kLadderStepsPerRow * row + column);
    const char* end = column + 1 < kLadderStepsPerRow ? "\"," : "\"\n";
    const int64_t command = image.Int(kCommand.Shifted(at));
    // Tested before the first-column rule, so these two commands draw their vertical bars in
    // column 0 as well and read neither an operand nor a result.
    if (command == kOrStr || command == kAndStr) {
        ((text += "\"  |  \n  |  \n") += SymbolOf(command)) += end;
        return;
    }
    std::string middle;
    // The preset takes the middle line in any column. In column 0 it therefore replaces the result
    // lookup, and the step is drawn even if it names no result.
    if (command == kTmr || command == kCnt) {
        middle = FormatDocText("%03d", {image.Int(kTimerValue.Shifted(at))});
    } else if (column == 0) {
        // The cast keeps the low byte, so a stored module number of -1 is looked up as 255, not as
        // a negative number.
        middle = CSetMicroPLCDocWriter::FormatMeasureOperand(static_cast<uint8_t>(image.Int(kModuleNum.Shifted(at))),
                                                             image.Int(kElementNum.Shifted(at)), data, size,
                                                             image.Swap());
        // A first-column step that reads no result is drawn empty.
        if (middle.empty()) {
            (text += "\"\n\n") += end;
            return;
        }
    }
    text += '"';
    AppendOperandName(text, image, at);
    text += '\n';
    // Outside column 0 this is empty for contacts and coils, and the breaks around it keep the
    // symbol on the third line.
    text += middle;
    text += '\n';
    text += SymbolOf(command);
    text += end;
}

} // namespace

std::string CSetMicroPLCDocWriter::FormatMeasureOperand(uint8_t module, int64_t element, const BYTE* image, UINT size,
                                                        BYTE swap)
{
    // The view finds the module codes and blocks inside the full image, so the image must be the
    // object type the ladder belongs to.
    const ModuleTableView table(image, size, swap);
    return CatalogueEntryCode(
        FindCatalogueEntry(table, module, element, CatalogueCopy::Ladder, CatalogueNumbering::SingleValue));
}

void CSetMicroPLCDocWriter::Write(const BYTE* data, UINT size, CStdioFile* file, BYTE swap, int level)
{
    const DocRecord image(data, size, swap);
    WriteDocHeading(file, level, HEADING_DASH, 120, -1); // Micro PLC settings
    std::string text; // reused from row to row
    for (int row = 0; row < kLadderRows; ++row) {
        // The assignment replaces the previous row's text. Row 0 starts as "[00]," and the cells
        // follow directly.
        text = FormatDocText("[%02d],", {row});
        for (int column = 0; column < kLadderStepsPerRow; ++column)
            AppendStepText(text, image, data, size, row, column);
        WriteDocText(file, level + 1, text);
    }
}
