#pragma once
// The four item lists of one custom screen page: free texts, judgement displays, value
// displays and figures, each item either with its own colours or linked to a module whose
// result state (OK, NG, error, not executed) chooses them. Also what the page's other
// parts share with them: the captions of sizes and colours and the row printers.
#include <cstdint>
#include <span>

#include "dll/document/doc_field.h"
#include "dll/document/doc_rows.h"
#include "platform/stdio_file.h"

inline constexpr DocCaption kCustomTextSizeCaptions[] = {{0, 159}, {1, 160}}; // Standard, Large
inline constexpr DocCaption kCustomColorCaptions[] = {{0, 22}, {1, 30}, {2, 27}, {3, 23}, {4, 25},
                                                      {5, 24}, {6, 28}, {7, 26}, {8, 29}}; // Black ... White

// label, "On" for a flag of 1 and "Off" for anything else.
void WriteCustomOnOff(CStdioFile* file, int level, int label, const DocRecord& image, const DocField& flag);
// The rows, each of its field that lies bytes further on (another page, item or region).
void WriteCustomRows(CStdioFile* file, int level, const DocRecord& image, std::span<const DocRow> rows,
                     uint32_t bytes);

// The lists of page (0 to 3) of the object-type image, their headings at level.
void WriteCustomScreenItems(CStdioFile* file, int level, const DocRecord& image, int page);
