#pragma once
// Field access by key: the one way to reach a value of a record image through its field
// table (record_table.h), for the record engine and for every reader of record images
// (the document writers among them), so nobody restates an offset or a swap rule.
//
//   constexpr FieldRef kCameraNumber = FieldAt(kSystemTable, "StCamera.CameraNumber");
//   const int64_t cameras = ReadInt(image, kCameraNumber, swap);
//
// A key path is the field's text key below the record's own key ("System." is not part of
// it): field keys joined by '.', an array element with "_i" (or "_i_j", in the order its
// key carries them), the members of a union under the union's key (or directly, for a
// union without a key). FieldAt resolves a path while compiling and cannot be evaluated for
// a path the table does not have, so such a path fails to compile; FindField is the same
// lookup with an empty result, for paths known only at run time. A path does not reach
// into a row handled by a converter object of its own (FieldType::Conv).
//
// Typed values: integers are sign- or zero-extended as the row's type says; swap exactly 1
// means the record is in the sensor's byte order, so multi-byte values are reversed (a
// bit-field word has the bits of each byte mirrored instead); a row that says NoSwap and
// every single byte read the same in both orders.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>

#include "dll/engine/enum_def.h"
#include "dll/engine/record_table.h"

// ---- Geometry of a row, from its type, its child table, union or enumeration -------------

namespace field_access_detail {

// Whether a row's pointer to a definition is set. While compiling, GCC cannot compare the
// address of a defined object with null when null-pointer checks are kept (as in the
// sanitizer build), so there every pointer counts as set: following a missing one fails
// to compile, as a path the table does not have does.
template <class T>
constexpr bool IsSet(T* pointer)
{
    return std::is_constant_evaluated() || pointer != nullptr;
}

} // namespace field_access_detail

// The type an enumeration's code is loaded as: a 32-bit code signed, a byte code unsigned.
constexpr FieldType EnumValueType(const EnumDef& def)
{
    return def.width == EnumWidth::Byte ? FieldType::U8 : FieldType::I32;
}

// The type a value of the row is loaded as: an enumeration by its width, every other row
// by its own type.
constexpr FieldType ValueTypeOf(const Field& row)
{
    return row.type == FieldType::Enum && field_access_detail::IsSet(row.enumDef) ? EnumValueType(*row.enumDef)
                                                                                   : row.type;
}

constexpr uint32_t FieldElementSize(const Field& row)
{
    switch (row.type) {
    case FieldType::Enum:
        return field_access_detail::IsSet(row.enumDef) ? FixedTypeSize(EnumValueType(*row.enumDef)) : 0;
    case FieldType::Record:
        return field_access_detail::IsSet(row.table) ? row.table->size : 0;
    case FieldType::Union:
        return field_access_detail::IsSet(row.unionDef) ? row.unionDef->size : 0;
    case FieldType::Text:
    case FieldType::Conv:
    case FieldType::Bytes:
    case FieldType::Hook:
        return row.size;
    default:
        return FixedTypeSize(row.type);
    }
}

// Bytes from one array element to the next.
constexpr uint32_t FieldStride(const Field& row)
{
    return row.stride != 0 ? row.stride : FieldElementSize(row);
}

// 1 for a field that is no array.
constexpr uint32_t FieldElementCount(const Field& row)
{
    if (row.count1 == 0)
        return 1;
    return static_cast<uint32_t>(row.count1) * (row.count2 != 0 ? row.count2 : 1);
}

// Bytes from the row's offset to its last byte.
constexpr uint32_t FieldExtent(const Field& row)
{
    const uint64_t extent =
        static_cast<uint64_t>(FieldElementCount(row) - 1) * FieldStride(row) + FieldElementSize(row);
    return extent > UINT32_MAX ? UINT32_MAX : static_cast<uint32_t>(extent);
}

// The elements of a union row whose selectors lie in the owner's record: all of them for
// a selector per element, else the one selector every element shares.
constexpr uint32_t SelectorCount(const Field& row)
{
    return row.selector.IsIndex() ? 0 : row.selector.stride != 0 ? FieldElementCount(row) : 1;
}

constexpr bool SelectorWidthValid(uint8_t width)
{
    return width == 1 || width == 2 || width == 4;
}

// The union's selector of every element lies inside the owner's record of recordSize bytes.
constexpr bool SelectorFits(const Field& row, uint32_t recordSize)
{
    if (row.selector.IsIndex())
        return true;
    if (!SelectorWidthValid(row.selector.width))
        return false;
    return row.selector.OffsetOf(SelectorCount(row) - 1) + row.selector.width <= recordSize;
}

// The row has what its type needs and lies, with every element and selector, inside a
// record of recordSize bytes. The engine skips a row that does not fit.
constexpr bool FieldFits(const Field& row, uint32_t recordSize)
{
    using field_access_detail::IsSet;
    switch (row.type) {
    case FieldType::Enum:
        if (!IsSet(row.enumDef))
            return false;
        break;
    case FieldType::Record:
        if (!IsSet(row.table))
            return false;
        break;
    case FieldType::Union:
        if (!IsSet(row.unionDef) || !SelectorFits(row, recordSize))
            return false;
        break;
    case FieldType::Conv:
        if (!IsSet(row.make))
            return false;
        break;
    case FieldType::Hook:
        if (!IsSet(row.hooks))
            return false;
        break;
    case FieldType::Text:
        if (row.size == 0)
            return false;
        break;
    default:
        break;
    }
    if (row.type != FieldType::Hook && FieldElementSize(row) == 0)
        return false;
    if (row.count1 == 0 && row.count2 != 0)
        return false;
    if (row.type != FieldType::Hook && FieldElementCount(row) > 1 && FieldStride(row) < FieldElementSize(row))
        return false;
    return static_cast<uint64_t>(row.offset) + FieldExtent(row) <= recordSize;
}

// The place of an element among the row's elements (the order they lie in) from the
// indices its key carries (-1: none); nothing for indices the row does not have.
constexpr std::optional<uint32_t> ElementPlace(const Field& row, int i, int j)
{
    if (row.count1 == 0)
        return i < 0 && j < 0 ? std::optional<uint32_t>(0) : std::nullopt;
    if (row.count2 == 0)
        return i >= 0 && j < 0 && i < row.count1 ? std::optional<uint32_t>(static_cast<uint32_t>(i)) : std::nullopt;
    if (i < 0 || j < 0)
        return std::nullopt;
    const int a = row.keyIndicesReversed ? j : i; // the key carries "_j_i"
    const int b = row.keyIndicesReversed ? i : j;
    if (a >= row.count1 || b >= row.count2)
        return std::nullopt;
    return static_cast<uint32_t>(a) * row.count2 + static_cast<uint32_t>(b);
}

// ---- Typed values at a field's bytes -----------------------------------------------------
// sensorOrder: the bytes lie in the sensor's order (reversed; a bit-field word mirrored).
// The engine and the typed reader and writer below share these.

// An integer, flag or bit-field word, sign- or zero-extended as the type says (I32 and
// Bits32 signed, U32 zero-extended); 0 for any other type.
int64_t LoadInt(FieldType type, const void* at, bool sensorOrder);
// The low bits of value that fit the type.
void StoreInt(FieldType type, void* at, int64_t value, bool sensorOrder);
float LoadFloat(const void* at, bool sensorOrder);
double LoadDouble(const void* at, bool sensorOrder);
void StoreFloat(void* at, float value, bool sensorOrder);
void StoreDouble(void* at, double value, bool sensorOrder);
// Converts one value between the two byte orders in place, as bytes only: every bit
// pattern passes. Single bytes and types without a fixed width stay.
void SwapValue(FieldType type, void* at);

// ---- Lookup by key path ------------------------------------------------------------------

// A field of a record image, resolved from a key path.
struct FieldRef {
    const Field* row = nullptr; // the row: a leaf, or a record, union or converter row
    uint32_t rowOffset = 0;     // bytes from the record's start to the row's first element
    uint32_t place = 0;         // the element among the row's elements, in the order they lie
    uint32_t end = 0;           // where the record or union block that holds the row ends
    bool wholeArray = false;    // the path named an array without an index: the first
                                // element stands for it, Element() picks the others

    constexpr explicit operator bool() const { return row != nullptr; }

    // Bytes from the record's start to the element. Known while compiling, except for an
    // element after the first of an array of enumerations whose definition lies in another
    // file (its width is out of reach there).
    constexpr uint32_t Offset() const { return place == 0 ? rowOffset : rowOffset + place * FieldStride(*row); }

    // One element of a whole array, by the indices its key carries. An index outside the
    // array cannot be evaluated while compiling; at run time it gives a FieldRef without a
    // row, which reads 0 (or "") and writes nothing.
    constexpr FieldRef Element(int i, int j = -1) const;
};

namespace field_access_detail {

// A non-constant call: reaching it while compiling stops the compilation here.
void KeyPathNotInTable();

// "12" as 12; nothing for an empty text, a sign, a leading zero or more than 5 digits.
constexpr std::optional<int> ParseIndex(std::string_view text)
{
    if (text.empty() || text.size() > 5 || (text.size() > 1 && text[0] == '0'))
        return std::nullopt;
    int value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9')
            return std::nullopt;
        value = value * 10 + (c - '0');
    }
    return value;
}

// Whether segment is the key, or the key with "_i" or "_i_j"; the indices, -1 when none.
constexpr bool MatchSegment(std::string_view segment, std::string_view key, int& i, int& j)
{
    i = j = -1;
    if (segment == key)
        return true;
    if (segment.size() <= key.size() + 1 || segment.substr(0, key.size()) != key || segment[key.size()] != '_')
        return false;
    const std::string_view indices = segment.substr(key.size() + 1);
    const size_t sep = indices.find('_');
    const std::optional<int> first = ParseIndex(indices.substr(0, sep));
    if (!first)
        return false;
    i = *first;
    if (sep == std::string_view::npos)
        return true;
    const std::optional<int> second = ParseIndex(indices.substr(sep + 1));
    if (!second)
        return false;
    j = *second;
    return true;
}

constexpr std::optional<FieldRef> Resolve(std::span<const Field> rows, uint32_t size, uint32_t base,
                                          std::string_view path);

// FieldFits, but for an enumeration only what is known while compiling (its width may be
// defined in another file): the readers check its bytes against FieldRef::end.
constexpr bool FitsForLookup(const Field& row, uint32_t size)
{
    if (row.type != FieldType::Enum)
        return FieldFits(row, size);
    return IsSet(row.enumDef) && !(row.count1 == 0 && row.count2 != 0) && row.offset < size;
}

// The members of a union whose block starts at base; the first member that resolves wins.
constexpr std::optional<FieldRef> ResolveMembers(const UnionTable& u, uint32_t base, std::string_view path)
{
    for (const UnionMember& m : u.members)
        if (const std::optional<FieldRef> found = Resolve(std::span<const Field>(&m.field, 1), u.size, base, path))
            return found;
    return std::nullopt;
}

constexpr std::optional<FieldRef> Resolve(std::span<const Field> rows, uint32_t size, uint32_t base,
                                          std::string_view path)
{
    const size_t dot = path.find('.');
    const bool last = dot == std::string_view::npos;
    const std::string_view segment = path.substr(0, dot);
    const std::string_view rest = last ? std::string_view() : path.substr(dot + 1);
    if (segment.empty() || (!last && rest.empty()))
        return std::nullopt;
    for (const Field& row : rows) {
        if (row.type == FieldType::Union && (!row.key || !*row.key)) {
            // The members' keys stand directly under the owner's key.
            if (row.count1 == 0 && FieldFits(row, size))
                if (const std::optional<FieldRef> found = ResolveMembers(*row.unionDef, base + row.offset, path))
                    return found;
            continue;
        }
        int i = -1;
        int j = -1;
        if (!row.key || !MatchSegment(segment, row.key, i, j) || !FitsForLookup(row, size))
            continue;
        if (i < 0 && row.count1 != 0) {
            if (last)
                return FieldRef{&row, base + row.offset, 0, base + size, true};
            continue;
        }
        const std::optional<uint32_t> place = ElementPlace(row, i, j);
        if (!place)
            continue;
        if (last)
            return FieldRef{&row, base + row.offset, *place, base + size, false};
        // Only records and unions lead further; their sizes are known while compiling.
        if (row.type != FieldType::Record && row.type != FieldType::Union)
            continue;
        const uint32_t at = base + row.offset + *place * FieldStride(row);
        if (row.type == FieldType::Record) {
            if (const std::optional<FieldRef> found = Resolve(row.table->fields, row.table->size, at, rest))
                return found;
        } else if (row.type == FieldType::Union) {
            if (const std::optional<FieldRef> found = ResolveMembers(*row.unionDef, at, rest))
                return found;
        }
    }
    return std::nullopt;
}

} // namespace field_access_detail

// The field at path in a record of table; nothing when the table has no such field.
constexpr std::optional<FieldRef> FindField(const RecordTable& table, std::string_view path)
{
    return field_access_detail::Resolve(table.fields, table.size, 0, path);
}

// The field at path, resolved while compiling: a path the table does not have fails to
// compile (the call cannot be evaluated).
consteval FieldRef FieldAt(const RecordTable& table, std::string_view path)
{
    const std::optional<FieldRef> found = FindField(table, path);
    if (!found)
        field_access_detail::KeyPathNotInTable();
    return *found;
}

constexpr FieldRef FieldRef::Element(int i, int j) const
{
    if (field_access_detail::IsSet(row) && wholeArray)
        if (const std::optional<uint32_t> element = ElementPlace(*row, i, j))
            return FieldRef{row, rowOffset, *element, end, false};
    if (std::is_constant_evaluated())
        field_access_detail::KeyPathNotInTable();
    return FieldRef{};
}

// ---- Typed reader and writer -------------------------------------------------------------
// record: the start of the record image the FieldRef was resolved in. A whole array reads
// and writes its first element. A value whose bytes would pass the end of the record or
// block that holds it reads 0 and is not written.

// An integer, flag or enumeration field (an enumeration's code); 0 for other fields.
int64_t ReadInt(const void* record, const FieldRef& field, uint8_t swap);
// A float or double field; 0 for other fields.
double ReadReal(const void* record, const FieldRef& field, uint8_t swap);
// A text field's characters up to its NUL, never past the field; "" for other fields.
std::string ReadText(const void* record, const FieldRef& field);
// The low bits of value that fit an integer, flag or enumeration field; other fields stay.
void WriteInt(void* record, const FieldRef& field, int64_t value, uint8_t swap);
// A float (rounded to float) or double field; other fields stay.
void WriteReal(void* record, const FieldRef& field, double value, uint8_t swap);

// ---- Union selectors ---------------------------------------------------------------------

// The number that chooses the member of element place of a union row: the selector field
// of that element (or index, for a selector that is the owner's index argument), read in
// the byte order the reference states (SelectorOrder::AsRecord: reversed when swapOrFlag is
// exactly 1). record: the owner's record, inside which FieldFits has placed the selector.
int32_t ReadSelector(const SelectorRef& selector, const void* record, uint32_t place, int index, int swapOrFlag);
