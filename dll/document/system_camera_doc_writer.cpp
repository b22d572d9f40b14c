#include "dll/document/system_camera_doc_writer.h"

#include "dll/document/doc_label_format.h"
#include "dll/document/system_section_doc_writer.h"

namespace {

constexpr DocCaption kCameraNumberCaptions[] = {{0, 1312}, {1, 1313}}; // 1 - 2 sets, 3 - 4 sets
constexpr DocCaption kCameraKindCaptions[] = {{0, 1306}, {1, 1307}, {2, 1308}, {3, 1309}}; // RD-A410C6 ...
constexpr DocCaption kCameraCaptureCaptions[] = {{0, 1310}, {1, 1311}}; // Full, Half

constexpr DocField kCameraNumber = DocFieldAt(kSystemTable, "StCamera.CameraNumber");
constexpr int64_t kThreeOrFourCameras = 1;

constexpr DocRow kHeadRows[] = {
    DocRow::Heading(0, HEADING_DASH, 1251),                                  // Camera settings
    DocRow::Value(1, 1305, kCameraNumber, kCameraNumberCaptions),            // Number of cameras
};
// One camera's lines, for element k of the per-camera arrays.
constexpr DocRow kCameraRows[] = {
    DocRow::Value(2, 1299, DocFieldAt(kSystemTable, "StCamera.CameraKind"), kCameraKindCaptions),       // Camera type
    DocRow::Value(2, 1304, DocFieldAt(kSystemTable, "StCamera.CameraCapture"), kCameraCaptureCaptions), // Capture mode
};

} // namespace

constinit CStCameraDocWriter gStCameraDocWriter;

void CStCameraDocWriter::Write(const BYTE* data, UINT size, CStdioFile* file, BYTE swap, int level)
{
    const DocRecord system(data, size, swap);
    WriteDocRows(file, level, system, kHeadRows);
    // A value without a caption gives no count; the arrays hold four cameras, so the two
    // every sensor has are the blocks that surely mean something.
    const int cameras = system.Int(kCameraNumber) == kThreeOrFourCameras ? 4 : 2;
    for (int k = 0; k < cameras; ++k) {
        WriteDocFormattedHeading(file, level + 1, HEADING_BRACKET, kLabelCameraFormat, k + 1);
        WriteDocRowsOf(file, level, system, kCameraRows, k);
    }
    WriteDocText(file, 0, "\n");
}
