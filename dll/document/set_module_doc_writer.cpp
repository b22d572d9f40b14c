/*
 * Prints an object type's modules by walking the slots of its module table. Each used slot gives a
 * line with its number and name, then its type and its parameter block, which goes to the writer
 * that ModuleDocWriterTable holds for the type. The writers listed in ModuleTableDocWriters
 * receive the object-type image before the first slot is written.
 */
#include "dll/document/set_module_doc_writer.h"

#include "dll/document/doc_field.h"
#include "dll/document/doc_label_format.h"
#include "dll/document/doc_lines.h"
#include "dll/document/doc_module_types.h"
#include "dll/document/doc_writer_tables.h"
#include "dll/objtype/objtype_setting.h"

namespace {

constexpr int kLabelModuleSettings = 66;
constexpr int kLabelSelectModule = 173;
constexpr DocField kModuleName = DocFieldAt(kObjtypeSettingTable, "Set_Module", kSetModuleTable, "Name");
constexpr DocField kModuleCode = DocFieldAt(kObjtypeSettingTable, "Set_Module", kSetModuleTable, "Code");
constexpr DocField kModuleParameters = DocFieldAt(kObjtypeSettingTable, "Set_Module", kSetModuleTable, "Parameter");

} // namespace

constinit CSetModuleDocWriter gSetModuleDocWriter;

void CSetModuleDocWriter::Write(const BYTE* data, UINT size, CStdioFile* file, BYTE swap, int level)
{
    const DocRecord image(data, size, swap);
    for (const ModuleTableDocWriterEntry& entry : ModuleTableDocWriters)
        if (entry.writer)
            entry.writer->SetModuleTable(image.Data(), image.Size());
    WriteDocHeading(file, level, HEADING_DASH, kLabelModuleSettings, -1);
    for (int slot = 0; slot < kModuleCount; ++slot) {
        const int64_t type = image.Int(kModuleCode.Element(slot));
        // Also guards the lookups below, where the type is an index into ModuleDocWriterTable.
        // Skipped slots keep their number: with slots 0 and 2 in use, the lines show 0 and 2.
        if (!IsUsedModuleType(type))
            continue;
        WriteDocLine(file, level, {FormatDocLabel(kLabelInsertModule, {slot, image.Text(kModuleName.Element(slot))})});
        WriteDocValue(file, level + 1, kLabelSelectModule, DocCaptionOf(kModuleListCaptionLabels, type));
        // The block goes on in the order it lies in; its writer reads it through its own table.
        const DocField parameters = kModuleParameters.Element(slot);
        const DocRecord block = image.Part(parameters.Offset(), FieldElementSize(*parameters.ref.row));
        // The bytes are passed on unconverted, so swap has to go with them.
        if (block.Data())
            ModuleDocWriterTable[type]->Write(block.Data(), block.Size(), file, swap, level + 1);
    }
    WriteDocLine(file, 0, {});
}
