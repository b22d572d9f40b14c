#pragma once
// The soundness check of record tables, run over every registered converter by the tests:
// keys unique within a record, every row inside its record and no two rows on the same
// bytes (unless a row says it shares them), each text form valid for its type, selectors,
// element references, presets and version rules that point where they should.
#include <string>
#include <vector>

#include "dll/engine/record_table.h"

// One line per problem, naming the record and the row; empty when the table is sound.
// Nested tables and unions are checked too.
std::vector<std::string> CheckRecordTable(const RecordTable& table);
std::vector<std::string> CheckUnionTable(const UnionTable& u);
