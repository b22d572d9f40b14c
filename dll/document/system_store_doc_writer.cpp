#include "dll/document/system_store_doc_writer.h"

#include <cmath>
#include <string>

#include "dll/document/system_section_doc_writer.h"

namespace {

constexpr DocCaption kStoreModeCaptions[] = {{0, kLabelDisabled}, {1, 47}, {2, 48}, {3, 49}}; // each trigger, OK, NG
constexpr DocRow kStoreRows[] = {
    DocRow::Heading(0, HEADING_DASH, 168), // Image memory setting
    DocRow::Value(1, 169, DocFieldAt(kSystemTable, "StStore.Mode"), kStoreModeCaptions), // Screen save mode
    DocRow::Empty(),
};

constexpr DocCaption kConditionModeCaptions[] = {{0, 1492}, {1, 1493}}; // Original, Contraction
constexpr DocField kConditionMode = DocFieldAt(kSystemTable, "RefImage.SystemRefimageJpeg2000.Jpeg2000ConditionMode");
constexpr DocField kRate = DocFieldAt(kSystemTable, "RefImage.SystemRefimageJpeg2000.Jpeg2000Rate");
constexpr int64_t kContraction = 1;
constexpr int kLabelContractionRate = 1494;

constexpr DocRow kRefImageRows[] = {
    DocRow::Heading(0, HEADING_DASH, 1280), // Reference image settings
    DocRow::Value(1, 1491, kConditionMode, kConditionModeCaptions), // Save method
};

} // namespace

constinit CStStoreDocWriter gStStoreDocWriter;
constinit CRefImageDocWriter gRefImageDocWriter;

void CStStoreDocWriter::Write(const BYTE* data, UINT size, CStdioFile* file, BYTE swap, int level)
{
    WriteDocRows(file, level, DocRecord(data, size, swap), kStoreRows);
}

void CRefImageDocWriter::Write(const BYTE* data, UINT size, CStdioFile* file, BYTE swap, int level)
{
    const DocRecord system(data, size, swap);
    WriteDocRows(file, level, system, kRefImageRows);
    if (system.Int(kConditionMode) != kContraction)
        return;
    // The float rate times 100 in double precision, truncated toward zero (0.29 as a float
    // is a little below 0.29 and prints 28). A rate whose percentage no int holds (NaN,
    // infinite, huge) has no number to print: its line keeps an empty value.
    const double percent = std::trunc(system.Real(kRate) * 100.0);
    if (percent >= -2147483648.0 && percent <= 2147483647.0)
        WriteDocNumber(file, level + 1, kLabelContractionRate, static_cast<int32_t>(percent), kNoLabel);
    else
        WriteDocLine(file, level + 1, {GetLabelText(kLabelContractionRate), std::string_view()});
}
