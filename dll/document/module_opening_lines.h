#pragma once
// The lines that open nearly every image tool's section: the camera it looks through, its
// reference image and its preprocessing. Each tool names its own fields, so the routines take
// the fields by key:
//
//   WriteDocOpeningLines(file, level, block, DocFieldAt(kEdgeParameterTable, "EdgeCamera"),
//                        DocFieldAt(kEdgeParameterTable, "EdgeRefimageNum"),
//                        DocFieldAt(kEdgeParameterTable, "EdgePreprocess"));
#include "dll/document/doc_field.h"
#include "platform/stdio_file.h"

// CAMERA1 to CAMERA4, and 5 for no camera; 4 and every other value print empty.
inline constexpr DocCaption kDocCameraCaptions[] = {{0, 274}, {1, 275}, {2, 276}, {3, 277}, {5, 6}};

// "Select a camera" with the camera's caption.
void WriteDocCameraLine(CStdioFile* file, int level, const DocRecord& block, const DocField& camera);
// "Ref image": "Disabled" for a negative number, else the number.
void WriteDocRefImageLine(CStdioFile* file, int level, const DocRecord& block, const DocField& refImage);
// "Pre-process settings", then the preprocessing record one level deeper.
void WriteDocPreprocessSection(CStdioFile* file, int level, const DocRecord& block, const DocField& preprocess);
// The three above in that order, all at level.
void WriteDocOpeningLines(CStdioFile* file, int level, const DocRecord& block, const DocField& camera,
                          const DocField& refImage, const DocField& preprocess);
