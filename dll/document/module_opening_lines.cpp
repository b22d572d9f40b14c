/*
 * Prints the camera, reference image and preprocessing settings of a parameter block; callers pass
 * the fields to read, so the same routines serve blocks with different layouts.
 */
#include "dll/document/module_opening_lines.h"

#include "dll/document/doc_lines.h"
#include "dll/document/sub_record_doc_writers.h"
#include "dll/tables/label_table.h"

namespace {
constexpr int kLabelSelectCamera = 860;
constexpr int kLabelRefImage = 1060;
constexpr int kLabelDisabled = 6;
constexpr int kLabelPreprocess = 1037;
} // namespace

void WriteDocCameraLine(CStdioFile* file, int level, const DocRecord& block, const DocField& camera)
{
    // A stored 0 prints label 274, and 5 prints label 6, the same label the reference image line
    // uses for a negative number.
    WriteDocValue(file, level, kLabelSelectCamera, DocCaptionOf(kDocCameraCaptions, block.Int(camera)));
}

void WriteDocRefImageLine(CStdioFile* file, int level, const DocRecord& block, const DocField& refImage)
{
    // The sign is tested on the full value before it is narrowed for printing: -1 prints as
    // disabled, while 0 is a real number and prints as 0.
    const int64_t number = block.Int(refImage);
    if (number < 0)
        WriteDocValue(file, level, kLabelRefImage, kLabelDisabled);
    else
        WriteDocNumber(file, level, kLabelRefImage, static_cast<int32_t>(number), kNoLabel);
}

void WriteDocPreprocessSection(CStdioFile* file, int level, const DocRecord& block, const DocField& preprocess)
{
    WriteDocHeading(file, level, HEADING_BRACKET, kLabelPreprocess, -1);
    CPreprocessDocWriter writer;
    WriteDocSubRecord(writer, file, level + 1, block, preprocess);
}

void WriteDocOpeningLines(CStdioFile* file, int level, const DocRecord& block, const DocField& camera,
                          const DocField& refImage, const DocField& preprocess)
{
    WriteDocCameraLine(file, level, block, camera);
    WriteDocRefImageLine(file, level, block, refImage);
    WriteDocPreprocessSection(file, level, block, preprocess);
}
