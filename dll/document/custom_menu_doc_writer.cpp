/*
 * Prints the shortcut menu of an object type by walking its table of 32 entries once, in stored
 * order. That order alone ties items to groups: an item stands under the last group entry before
 * it. Two variables carried through the loop, the running group number and the pending heading
 * flag, hold this state. Entries whose kind is neither group nor menu print nothing.
 */
#include "dll/document/custom_menu_doc_writer.h"

#include "dll/document/doc_field.h"
#include "dll/document/doc_label_format.h"
#include "dll/document/doc_lines.h"
#include "dll/document/screen_captions.h"
#include "dll/modules/shortcut_plc_blocks.h"
#include "dll/objtype/objtype_setting.h"
#include "dll/tables/label_table.h"

constinit CSetCustomMenuDocWriter gSetCustomMenuDocWriter;

namespace {

// The fields describe entry 0; Write reaches entry e by shifting them by e * kEntryBytes.
#define RDA_ENTRY(path) DocFieldAt(kObjtypeSettingTable, "Set_CustomMenu_0." path)
constexpr DocField kKind = RDA_ENTRY("Kind");
constexpr DocField kVisible = RDA_ENTRY("Visible");
constexpr DocField kName = RDA_ENTRY("Name");
constexpr DocField kScreen = RDA_ENTRY("UI");
constexpr DocField kModule = RDA_ENTRY("Module");
#undef RDA_ENTRY
constexpr uint32_t kEntryBytes = kSetCustomMenuTable.size;
constexpr int kEntryCount = 32;

enum : int64_t { kKindGroup = 1, kKindMenu = 2 };
constexpr int kOn = 3;
constexpr int kOff = 4;

} // namespace

void CSetCustomMenuDocWriter::Write(const BYTE* data, UINT size, CStdioFile* file, BYTE swap, int level)
{
    const DocRecord image(data, size, swap);
    WriteDocHeading(file, level, HEADING_DASH, 626, -1); // Shortcut menu
    int32_t group = 0;
    // Set by a group and cleared by its first item, so a group without items prints no heading,
    // and items ahead of the first group go without one.
    bool menuHeadingDue = false;
    for (int e = 0; e < kEntryCount; ++e) {
        const uint32_t at = static_cast<uint32_t>(e) * kEntryBytes;
        const int64_t kind = image.Int(kKind.Shifted(at));
        const auto visible = static_cast<int32_t>(image.Int(kVisible.Shifted(at)));
        if (kind == kKindGroup) {
            // The number counts groups, not entries: groups at entries 0 and 4 print as 0 and 1.
            WriteDocNumber(file, level + 1, 629, group++, kNoLabel);
            WriteDocChoice(file, level + 1, 188, kOn, kOff, visible);
            WriteDocLine(file, level + 1, {GetLabelText(630), image.Text(kName.Shifted(at))});
            menuHeadingDue = true;
        } else if (kind == kKindMenu) {
            // The items after a group stand under one "Menu" heading.
            if (menuHeadingDue)
                WriteDocHeading(file, level + 1, HEADING_BRACKET, 10, -1);
            menuHeadingDue = false;
            WriteDocLine(file, level + 2, {GetLabelText(1829), image.Text(kName.Shifted(at))});
            WriteDocChoice(file, level + 2, 188, kOn, kOff, visible);
            WriteDocValue(file, level + 2, 88, GetScreenCaption(image.Word32(kScreen.Shifted(at))));
            const int64_t module = image.Int(kModule.Shifted(at));
            // -1 means that the item names no module; 7 prints as M007.
            if (module != -1)
                WriteDocLine(file, level + 2, {GetLabelText(1826), FormatDocText("M%03d", {module})});
            WriteDocText(file, 0, "\n");
        }
    }
}
