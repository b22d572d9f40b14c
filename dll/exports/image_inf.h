#pragma once
// One line of an image information file ("objtype = 0001" and the like) into the member
// of ImageInfData that its prefix names.
#include <string_view>

#include "dll/exports/exports.h"

// Assigns the value of the line (up to its first blank or "=") to the member whose prefix
// begins the line; a line with none of the prefixes changes nothing.
void ParseImageInfLine(ImageInfData& info, std::string_view line);
