#include "dll/document/system_io_doc_writer.h"

#include "dll/document/system_section_doc_writer.h"

namespace {

constexpr int kLabelMs = 1343;
constexpr int kLabelMicroseconds = 1345;

constexpr DocCaption kTriggerModeCaptions[] = {{0, 1329}, {1, 1330}}; // One trigger, Two trigger
constexpr DocCaption kOutputControlCaptions[] = {{0, 1346}, {1, 1349}, {2, 1350}}; // Micro PLC, 32bit, 16bit
constexpr DocCaption kOutputSynchronousCaptions[] = {{0, 1352}, {1, 1353}}; // No handshake, Uses a handshake
constexpr DocCaption kFlashTimingCaptions[] = {{0, 1359}, {1, 1360}}; // Before, after starting to take images
constexpr DocCaption kFlashMethodCaptions[] = {{0, 1361}, {1, 1362}}; // Normal close, Normal open

constexpr DocField kPipeline = DocFieldAt(kSystemTable, "StIo.SystemTrigger.Pipeline");
constexpr DocField kInput = DocFieldAt(kSystemTable, "StIo.Input");

constexpr DocRow kTriggerRows[] = {
    DocRow::Heading(0, HEADING_DASH, 1255),                               // IO settings
    DocRow::Heading(0, HEADING_BRACKET, 1256),                            // Trigger settings
    DocRow::Value(1, 1327, kSystemTriggerMode, kTriggerModeCaptions),     // Trigger mode
};
constexpr DocRow kOutputRows[] = {
    DocRow::Heading(0, HEADING_BRACKET, 1260), // Output settings
    DocRow::Value(1, 1338, DocFieldAt(kSystemTable, "StIo.SystemOutput.OutputControl"), kOutputControlCaptions),
    DocRow::Value(1, 1339, DocFieldAt(kSystemTable, "StIo.SystemOutput.OutputSynchronous"),
                  kOutputSynchronousCaptions),
    DocRow::Number(1, 1340, DocFieldAt(kSystemTable, "StIo.SystemOutput.StandupTime"), kLabelMs), // Output rise time
    DocRow::Number(1, 1341, DocFieldAt(kSystemTable, "StIo.SystemOutput.OutputTime"), kLabelMs),  // Output time
    DocRow::Number(1, 1342, DocFieldAt(kSystemTable, "StIo.SystemOutput.CycleTime"), kLabelMs),   // Output cycle time
    DocRow::Heading(0, HEADING_BRACKET, 1262), // Strobe setting: output timing, delay time, output mode
    DocRow::Value(1, 74, DocFieldAt(kSystemTable, "StIo.SystemFlash.FlashTiming"), kFlashTimingCaptions),
    DocRow::Number(1, 1357, DocFieldAt(kSystemTable, "StIo.SystemFlash.Time"), kLabelMicroseconds),
    DocRow::Value(1, 1358, DocFieldAt(kSystemTable, "StIo.SystemFlash.FlashMethod"), kFlashMethodCaptions),
    DocRow::Empty(),
};

} // namespace

constinit CStIoDocWriter gStIoDocWriter;

void CStIoDocWriter::Write(const BYTE* data, UINT size, CStdioFile* file, BYTE swap, int level)
{
    const DocRecord system(data, size, swap);
    WriteDocRows(file, level, system, kTriggerRows);
    // Pipeline trigger, then [Input setting] with its command input.
    WriteDocChoice(file, level + 1, 1328, kLabelValid, kLabelInvalid, static_cast<int32_t>(system.Int(kPipeline)));
    WriteDocHeading(file, level, HEADING_BRACKET, 1259, -1);
    WriteDocChoice(file, level + 1, 1337, kLabelOn, kLabelOff, static_cast<int32_t>(system.Int(kInput)));
    WriteDocRows(file, level, system, kOutputRows);
}
