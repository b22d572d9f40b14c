#pragma once
// The one engine that runs a record's field table (record_table.h) for ToText, FromText and
// SwapBytes, and the converter classes that are nothing but a table over it:
//
//   class CPointXYConv final : public CTableConv<kPointXYTable> {};
//
// Rules the engine follows for every table:
// - ToText reads each field (reversed first when swap is exactly 1) and writes one line per
//   leaf in row order; the caller's record never changes.
// - FromText works on a copy of the record and writes the whole copy back, so bytes that no
//   row names pass through. A found key replaces the field; a missing key keeps it (or
//   stores the row's missing value); with swap 1 every multi-byte value stored, read or
//   kept, is then reversed. Narrow integers store the low bits of the number read.
// - SwapBytes converts every multi-byte field in place, nested records included; only
//   unions consult flag and index.
// - A union row chooses the member of each element by that element's selector (one shared
//   by every element, or one per element), read in the byte order the row states.
// - No row outside the record is ever touched: a row that does not fit is skipped.
#include <cstdint>
#include <string>
#include <string_view>

#include "dll/engine/enum_def.h"
#include "dll/engine/field_access.h" // the geometry of a row and its typed values
#include "dll/engine/record_conv.h"
#include "dll/engine/record_table.h"

// key: the record's complete key (for a table with a rootKey, the parent's key).
void RecordToText(const RecordTable& table, const void* data, CStdioFile* out, uint8_t swap, const std::string& key,
                  int index);
void RecordFromText(const RecordTable& table, const ParamKeyMap* map, void* data, uint8_t swap,
                    const std::string& key, int index, int32_t defaultCamera);
int RecordSwapBytes(const RecordTable& table, void* data, int flag, int index);
// Writes the presets of the table's rows, of its nested tables and the table's own list.
void ApplyPresets(const RecordTable& table, void* data, int32_t defaultCamera);
// A PC-order record with each enumeration code that has no name of its own replaced by
// what FromText reads back from its line (the fixed name, an empty value or no line): the
// fixed name's code, the enumeration's fixed value, or the preset the read starts from (the
// code itself when the table keeps the record). A code is nameless when it names nothing in
// either byte order. Nested records are walked, and unions: the bytes of a union that the
// member its selector names (in either byte order) leaves alone take the presets written
// there; child converters are not. For the registry's normalisers.
void PresetNamelessCodes(const RecordTable& table, void* data, int32_t defaultCamera = 0);

// Unions: index is the selector as the owner hands it over, in the record's byte order; it
// is byte-reversed first when swap (in SwapBytes: flag) is 1. A selector that no member has
// writes no line, reads nothing and converts nothing (SwapBytes converts the union's
// swappedOtherwise row, when it has one).
const UnionMember* UnionMemberOf(const UnionTable& u, int index, int swapOrFlag);
// The member that selector (a number as read) chooses; nullptr when none does, or when the
// member it names does not fit the union.
const UnionMember* UnionMemberBySelector(const UnionTable& u, int32_t selector);
void UnionToText(const UnionTable& u, const void* data, CStdioFile* out, uint8_t swap, const std::string& key,
                 int index);
void UnionFromText(const UnionTable& u, const ParamKeyMap* map, void* data, uint8_t swap, const std::string& key,
                   int index, int32_t defaultCamera);
int UnionSwapBytes(const UnionTable& u, void* data, int flag, int index);

// A text field of size bytes as FromText stores it: the text up to its first NUL, as many
// whole code page 932 characters as the fit allows (size - 1 and a NUL, or size for
// TextFit::Full), the rest of the field zero.
void StoreText(uint8_t* at, uint32_t size, TextFit fit, std::string_view text);

// One enumerated field at field under its complete key: 32-bit fields in the record's byte
// order (reversed when swap is exactly 1), byte fields never swapped.
void EnumFieldToText(const EnumDef& def, const void* field, CStdioFile* out, uint8_t swap, const std::string& key);
void EnumFieldFromText(const EnumDef& def, const ParamKeyMap* map, void* field, uint8_t swap,
                       const std::string& key);
int EnumFieldSwapBytes(const EnumDef& def, void* field);

// A converter that is its table.
template <const RecordTable& Table>
class CTableConv : public CRecordConv {
public:
    static constexpr const RecordTable& kTable = Table;

    void ToText(const void* data, CStdioFile* out, uint8_t swap, const std::string& key, int index) override
    {
        RecordToText(Table, data, out, swap, key, index);
    }
    void FromText(const ParamKeyMap* map, void* data, uint8_t swap, const std::string& key, int index) override
    {
        RecordFromText(Table, map, data, swap, key, index, DefaultCamera());
    }
    int SwapBytes(void* data, int flag, int index) override { return RecordSwapBytes(Table, data, flag, index); }
};

// A union converter: index selects the member.
template <const UnionTable& Union>
class CUnionConv : public CRecordConv {
public:
    static constexpr const UnionTable& kUnion = Union;

    void ToText(const void* data, CStdioFile* out, uint8_t swap, const std::string& key, int index) override
    {
        UnionToText(Union, data, out, swap, key, index);
    }
    void FromText(const ParamKeyMap* map, void* data, uint8_t swap, const std::string& key, int index) override
    {
        UnionFromText(Union, map, data, swap, key, index, DefaultCamera());
    }
    int SwapBytes(void* data, int flag, int index) override { return UnionSwapBytes(Union, data, flag, index); }
};
