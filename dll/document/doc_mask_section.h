#pragma once
// The masking section and the bare area that the image tools' writers share. A writer
// builds one CShapeAreaDocWriter on its stack for its call and hands it to both:
//
//   CShapeAreaDocWriter area;
//   WriteDocMaskSection(area, file, level, block, DocFieldAt(kEdgeParameterTable, "EdgeMask"));
//   WriteDocBareArea(area, file, level + 2, block, DocFieldAt(kEdgeParameterTable, "EdgeMeasurement_0.EdgeArea"));
#include "dll/document/area_doc_writers.h"
#include "dll/document/doc_field.h"
#include "platform/stdio_file.h"

// Masks 0 to 3 of a tool, each a shape area.
inline constexpr int kDocMaskCount = 4;

// "Masking area settings" at level; for each mask "Mask i" at level+1 and its shape area with
// its shape line at level+2. masks names the whole array of shape areas.
void WriteDocMaskSection(CShapeAreaDocWriter& area, CStdioFile* file, int level, const DocRecord& block,
                         const DocField& masks);
// The same, each mask followed at level+2 by what it covers ("Object": the pattern area when
// its flag in the array targets is 1, else the search area).
void WriteDocMaskSection(CShapeAreaDocWriter& area, CStdioFile* file, int level, const DocRecord& block,
                         const DocField& masks, const DocField& targets);

// A shape area without its shape line and "Area" heading: its figure lines at level+1 (a
// shape 0 or one without a caption still prints its shape line at level). The writer's flag
// is 1 again afterwards.
void WriteDocBareArea(CShapeAreaDocWriter& area, CStdioFile* file, int level, const DocRecord& block,
                      const DocField& shapeArea);
