/*
 * Holds three independent section writers that share only the input, the whole object-type image,
 * and the same pattern: lay a DocRecord on it, write a heading at the given level, then loop over
 * cameras, module slots or variables below it. They can run in any order. The scale writer takes
 * its loop count from m_nCameraCount, which must be set before Write; the other two take theirs
 * from constants and the field table.
 */
#include "dll/document/scale_statistic_variable_doc_writers.h"

#include <algorithm>

#include "dll/document/doc_field.h"
#include "dll/document/doc_label_format.h"
#include "dll/document/doc_lines.h"
#include "dll/document/doc_module_types.h"
#include "dll/document/doc_rows.h"
#include "dll/document/system_variable_doc_writer.h"
#include "dll/objtype/objtype_setting.h"
#include "dll/tables/label_table.h"
#include "platform/format.h"

namespace {

constexpr int kLabelInvalid = 1;
constexpr int kLabelValid = 2;
constexpr int kLabelScaleSettings = 67;
constexpr int kLabelStatisticsSettings = 171;
constexpr int kLabelSelectModule = 173;
constexpr int kLabelScaleConversion = 943;
constexpr int kLabelCoefficientX = 937;
constexpr int kLabelCoefficientY = 938;
constexpr int kLabelStatisticalProcessing = 1206;
constexpr int kLabelVariableSetting = 1907;
constexpr int kMaxCameras = 4;

// ---- Scale ----
constexpr DocField kInvert = DocFieldAt(kObjtypeSettingTable, "Set_Caribration", kSetCaribrationTable, "Invert");
constexpr DocCaption kScaleConversion[] = {{0, kLabelInvalid}, {1, kLabelValid}};
// Printed for a camera whose conversion is on.
constexpr DocRow kCoefficientRows[] = {
    DocRow::Number(2, kLabelCoefficientX,
                   DocFieldAt(kObjtypeSettingTable, "Set_Caribration", kSetCaribrationTable, "CoefficientX")),
    DocRow::Number(2, kLabelCoefficientY,
                   DocFieldAt(kObjtypeSettingTable, "Set_Caribration", kSetCaribrationTable, "CoefficientY")),
};

// ---- Statistics ----
constexpr DocField kExecute = DocFieldAt(kObjtypeSettingTable, "Set_Statistic.Execute");
// A bit mask stored as 32-bit words with one bit per module slot, the lowest bit first.
constexpr DocField kSelectModule = DocFieldAt(kObjtypeSettingTable, "Set_Statistic.SelectModule");
constexpr DocField kModuleName = DocFieldAt(kObjtypeSettingTable, "Set_Module", kSetModuleTable, "Name");
constexpr DocField kModuleCode = DocFieldAt(kObjtypeSettingTable, "Set_Module", kSetModuleTable, "Code");
constexpr DocCaption kStatisticExecute[] = {{0, 6}, {1, 1208}, {2, 1207}}; // Disabled, gleanor, memory
// Slots 0 and 1 are never listed.
constexpr int kFirstStatisticSlot = 2;
// Types whose results are never collected: empty, POUT, JUMP, WAIT, LUX, JPOUT.
constexpr int64_t kUncollectedTypes[] = {0, 9, 12, 13, 14, 18};

// ---- Module variables ----
constexpr FieldRef kVariables = FieldAt(kObjtypeSettingTable, "Set_Variable");

} // namespace

constinit CSetCaribrationDocWriter gSetCaribrationDocWriter;
constinit CSetStatisticDocWriter gSetStatisticDocWriter;
constinit CSetVariableDocWriter gSetVariableDocWriter;

void CSetCaribrationDocWriter::Write(const BYTE* data, UINT size, CStdioFile* file, BYTE swap, int level)
{
    const DocRecord image(data, size, swap);
    WriteDocHeading(file, level, HEADING_DASH, kLabelScaleSettings, -1);
    // Limits the loop, and with it the element index into the per-camera fields, to four; a count
    // of 0 or less prints only the section heading.
    const int cameras = std::min(m_nCameraCount, kMaxCameras);
    for (int camera = 0; camera < cameras; ++camera) {
        WriteDocFormattedHeading(file, level + 1, HEADING_BRACKET, kLabelCameraFormat, camera + 1);
        const int64_t invert = image.Int(kInvert.Element(camera));
        WriteDocValue(file, level + 2, kLabelScaleConversion, DocCaptionOf(kScaleConversion, invert));
        // Only the exact value 1 brings out the coefficients. The rows carry level 2 themselves,
        // so the section level is passed unchanged and they line up with the conversion line
        // above.
        if (invert == 1)
            WriteDocRowsOf(file, level, image, kCoefficientRows, camera);
    }
}

void CSetStatisticDocWriter::Write(const BYTE* data, UINT size, CStdioFile* file, BYTE swap, int level)
{
    const DocRecord image(data, size, swap);
    WriteDocHeading(file, level, HEADING_DASH, kLabelStatisticsSettings, -1);
    WriteDocValue(file, level + 1, kLabelStatisticalProcessing, DocCaptionOf(kStatisticExecute, image.Int(kExecute)));
    WriteDocHeading(file, level + 1, HEADING_DASH, kLabelSelectModule, -1);
    for (int slot = kFirstStatisticSlot; slot < kModuleCount; ++slot) {
        const int64_t type = image.Int(kModuleCode.Element(slot));
        // An uncollected type is passed over altogether, even if its mask bit is set; a
        // collectable module always gets a line, marked valid or invalid.
        if (std::find(std::begin(kUncollectedTypes), std::end(kUncollectedTypes), type) != std::end(kUncollectedTypes))
            continue;
        // Slot 37 is bit 5 of word 1, as 37 / 32 is 1 and 37 % 32 is 5. The cast to unsigned drops
        // any sign extension from the 64-bit read before the shift.
        const auto word = static_cast<uint32_t>(image.Int(kSelectModule.Element(slot / 32)));
        const bool collected = (word >> (slot % 32)) & 1u;
        const std::string module = Format("M%03d ", slot) + image.Text(kModuleName.Element(slot)) + " (" +
                                   GetModuleTypeName(type) + ")";
        WriteDocLine(file, level + 2, {module, GetLabelText(collected ? kLabelValid : kLabelInvalid)});
    }
    WriteDocLine(file, 0, {});
}

void CSetVariableDocWriter::Write(const BYTE* data, UINT size, CStdioFile* file, BYTE swap, int level)
{
    const DocRecord image(data, size, swap);
    // Stride and element count both come from the field table, so a change to the array there
    // carries through to this loop.
    const uint32_t stride = FieldStride(*kVariables.row);
    WriteDocHeading(file, level, HEADING_DASH, kLabelVariableSetting, -1);
    // The lines of the system variables, each followed by an empty line.
    for (int v = 0; v < static_cast<int>(FieldElementCount(*kVariables.row)); ++v) {
        // Passes the byte offset of variable v within the image, the array start plus v strides,
        // together with its number counted from 0.
        WriteDocVariableLines(file, level, image, kVariables.rowOffset + stride * static_cast<uint32_t>(v), v);
        WriteDocLine(file, 0, {});
    }
}
