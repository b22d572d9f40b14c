#pragma once
// The soundness check of record tables, run over every registered converter by the tests:
// line keys unique within a record, every row inside its record and no two rows on the same
// bytes (unless a row says it shares them), each text form valid for its type, selectors,
// element references, presets and version rules that point where they should; and of the
// registry's entries, each with one layout that records can be drawn from.
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "dll/engine/conv_registry.h"
#include "dll/engine/record_table.h"

// One line per problem, naming the record and the row; empty when the table is sound.
// Nested tables and unions are checked too.
std::vector<std::string> CheckRecordTable(const RecordTable& table);
std::vector<std::string> CheckUnionTable(const UnionTable& u);

// What is wrong with a registered converter: no name or factory, no layout to draw records
// from (or more than one), a size that differs from its layout's, an unsound table or
// union, an enumeration or code list without codes, a child converter (Conv row) that is
// not registered itself. One line per problem; empty when the entry is sound.
std::vector<std::string> CheckConvRegistration(const ConvRegistration& entry,
                                               std::span<const ConvRegistration> registered);

// Every row of the table, of the tables nested in it and of its unions' members, each
// table or union once (a child converter's rows belong to its own registration).
void ForEachRow(const RecordTable& table, const std::function<void(const Field&)>& visit);
void ForEachRow(const UnionTable& u, const std::function<void(const Field&)>& visit);
