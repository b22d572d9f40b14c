#pragma once
// The module lists that the output and operation screen sections print under a mask of
// four 32-bit words (one bit per module slot): "M003 name (type)" and Enabled or Disabled.
#include "dll/document/doc_field.h"
#include "platform/stdio_file.h"

// One line per module from slot 2 on (slots 0 and 1 hold the capture and trigger every
// object type starts with), empty slots left out, and outputs and waits unless outputsToo.
// image: the object-type image; mask: the first of the four words.
void WriteDocModuleMaskLines(CStdioFile* file, int level, const DocRecord& image, const DocField& mask,
                             bool outputsToo);
