/*
 * Walks the module slots of an object-type image, reads each type through the catalogue's table
 * view and each name from the image itself, and prints next to them whether the slot's mask bit is
 * set.
 */
#include "dll/document/module_mask_lines.h"

#include <string>

#include "dll/document/doc_label_format.h"
#include "dll/document/doc_lines.h"
#include "dll/document/doc_module_types.h"
#include "dll/document/module_catalogue.h"
#include "dll/engine/element_no_converter.h"
#include "dll/objtype/module_table.h"
#include "dll/objtype/objtype_setting.h"
#include "dll/tables/label_table.h"

namespace {

constexpr DocField kModuleName = DocFieldAt(kObjtypeSettingTable, "Set_Module", kSetModuleTable, "Name");
constexpr int kFirstListedSlot = 2;

bool IsSelected(const DocRecord& image, const DocField& mask, int slot)
{
    // Slot 37 is bit 5 of the second word: 37 / 32 = 1 picks the word and 37 % 32 = 5 the bit; the
    // final & 1 drops the bits of higher slots.
    return ((image.Int(mask.Element(slot / 32)) >> (slot % 32)) & 1) != 0;
}

} // namespace

void WriteDocModuleMaskLines(CStdioFile* file, int level, const DocRecord& image, const DocField& mask,
                             bool outputsToo)
{
    const ModuleTableView table(image.Data(), image.Size(), image.Swap());
    for (int slot = kFirstListedSlot; slot < kModuleCount; ++slot) {
        const int64_t type = table.TypeOf(slot);
        // Outputs and waits take no part in an evaluation or a window.
        if (type == 0 || (!outputsToo && (type == 9 || type == 13 || type == 18)))
            continue;
        const std::string module =
            FormatDocText("M%03d %s (%s)", {slot, image.Text(kModuleName.Element(slot)), GetModuleTypeName(type)});
        WriteDocLine(file, level, {module, GetLabelText(IsSelected(image, mask, slot) ? 5 : 6)});
    }
}
