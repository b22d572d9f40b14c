/*
 * Prints a tool's masking section and its bare shape area into the setting document. Both section
 * functions end in one helper that walks the masks of a block and differs only in whether a target
 * line follows each mask. The area writer belongs to the caller, so its show-shape flag is shared
 * state: the bare area clears it for one call and sets it again, and a masking section printed
 * later finds it set.
 */
#include "dll/document/doc_mask_section.h"

#include "dll/document/doc_lines.h"
#include "dll/document/sub_record_doc_writers.h"

namespace {

constexpr int kLabelMasking = 1039;     // Masking area settings
constexpr int kLabelMask0 = 1076;       // Mask 0, then one label per mask
constexpr int kLabelObject = 830;       // Object
constexpr int kLabelPatternArea = 1170; // Pattern area
constexpr int kLabelSearchArea = 1171;  // Search area

void WriteMasks(CShapeAreaDocWriter& area, CStdioFile* file, int level, const DocRecord& block, const DocField& masks,
                const DocField* targets)
{
    WriteDocHeading(file, level, HEADING_BRACKET, kLabelMasking, -1);
    for (int i = 0; i < kDocMaskCount; ++i) {
        // The mask labels are consecutive, so mask 3 takes 1076 + 3 = 1079.
        WriteDocHeading(file, level + 1, HEADING_BRACKET, kLabelMask0 + i, -1);
        WriteDocSubRecord(area, file, level + 2, block, masks.Element(i));
        if (targets)
            WriteDocChoice(file, level + 2, kLabelObject, kLabelPatternArea, kLabelSearchArea,
                           static_cast<int32_t>(block.Int(targets->Element(i))));
    }
}

} // namespace

void WriteDocMaskSection(CShapeAreaDocWriter& area, CStdioFile* file, int level, const DocRecord& block,
                         const DocField& masks)
{
    WriteMasks(area, file, level, block, masks, nullptr);
}

void WriteDocMaskSection(CShapeAreaDocWriter& area, CStdioFile* file, int level, const DocRecord& block,
                         const DocField& masks, const DocField& targets)
{
    WriteMasks(area, file, level, block, masks, &targets);
}

void WriteDocBareArea(CShapeAreaDocWriter& area, CStdioFile* file, int level, const DocRecord& block,
                      const DocField& shapeArea)
{
    area.SetShowShape(0);
    WriteDocSubRecord(area, file, level, block, shapeArea);
    area.SetShowShape(1);
}
