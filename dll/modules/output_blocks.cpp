/*
 * Registers three block converters and writes the scale conversion block as text. The other two
 * blocks are converted entirely by their tables, while this one needs its own loop because its
 * lines are grouped by camera although its arrays are grouped by field.
 */
#include "dll/modules/output_blocks.h"

#include "dll/engine/conv_registry.h"
#include "platform/format.h"

RDA_REGISTER_TABLE_CONV(CSetCaribrationConv);
RDA_REGISTER_TABLE_CONV(CSetOutputConv);
RDA_REGISTER_TABLE_CONV(CSetStatisticConv);

void CSetCaribrationConv::ToText(const void* data, CStdioFile* out, uint8_t swap, const std::string& key, int)
{
    if (!data || key.empty()) // the line primitives write nothing without a prefix
        return;
    const auto* block = static_cast<const uint8_t*>(data);
    for (uint32_t camera = 0; camera < kScaleCameras; ++camera) {
        for (const Field& row : kSetCaribrationFields) {
            // Each field is an array over the cameras, so CoefficientX of camera 2 lies at 16 + 2
            // * 4 = 24.
            const uint8_t* at = block + row.offset + camera * FieldStride(row);
            const std::string lineKey = MakeParamKey(key, row.key, static_cast<int>(camera));
            if (row.type == FieldType::Enum)
                EnumFieldToText(*row.enumDef, at, out, swap, lineKey);
            else
                WriteParamLine(lineKey, Format("%d", static_cast<int32_t>(LoadInt(row.type, at, swap == 1))).c_str(),
                               out);
        }
    }
}
