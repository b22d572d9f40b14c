#pragma once
// The column-definition file: a ";" header line naming the columns by keyword ("TYPE",
// "MODULENO", "MODULENAME", "MODELNO", "NAME", "SIZE", "COLUMN") and one ResultItemDef
// per other line, whose values stand at the keywords' positions.
#include "dll/exports/exports.h"

// Empties items and appends one record per data line, in file order. 1 when the file was
// read and has a header line (the last one counts for every data line), 0 when it cannot
// be opened or has no header (items stays empty). Text values longer than their field
// are cut on a character boundary.
int ReadColumnDefinitions(const char* path, ResultItemList* items);
