#include "dll/engine/record_engine.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstring>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "dll/engine/byte_order.h"
#include "dll/engine/element_no_converter.h"
#include "dll/engine/text_version.h"
#include "platform/cp932.h"
#include "platform/format.h"
#include "platform/numbers.h"

namespace {

// One record, or the block of a union, as its rows see it: what a hook row sees, and the
// record's size.
struct WriteScope {
    ToTextCall call;
    uint32_t size;
};

struct ReadScope {
    FromTextCall call;
    uint32_t size;
    std::span<const Field> rows; // where an element number finds its module's row
};

// One element of a row: its offset in the record, its place among the row's elements and
// the indices its key carries.
struct Element {
    uint32_t offset;
    uint32_t place;
    int i;
    int j;
};

// The element at place (below FieldElementCount(row)), as ForEachElement visits it.
Element ElementAt(const Field& row, uint32_t place)
{
    if (row.count1 == 0)
        return Element{row.offset, 0, -1, -1};
    const uint32_t inner = row.count2 != 0 ? row.count2 : 1;
    int i = static_cast<int>(place / inner);
    int j = row.count2 != 0 ? static_cast<int>(place % inner) : -1;
    if (row.keyIndicesReversed && row.count2 != 0)
        std::swap(i, j);
    return Element{row.offset + place * FieldStride(row), place, i, j};
}

template <class Visit>
void ForEachElement(const Field& row, Visit visit)
{
    if (row.count1 == 0) {
        visit(Element{row.offset, 0, -1, -1});
        return;
    }
    const uint32_t stride = FieldStride(row);
    const uint32_t inner = row.count2 != 0 ? row.count2 : 1;
    for (uint32_t a = 0; a < row.count1; ++a) {
        for (uint32_t b = 0; b < inner; ++b) {
            int i = static_cast<int>(a);
            int j = row.count2 != 0 ? static_cast<int>(b) : -1;
            if (row.keyIndicesReversed && row.count2 != 0)
                std::swap(i, j);
            const uint32_t place = a * inner + b;
            visit(Element{row.offset + place * stride, place, i, j});
        }
    }
}

// A real in the PC's order; a float field holds it rounded to float.
void StoreReal(FieldType type, uint8_t* at, double value)
{
    if (type == FieldType::Float)
        StoreFloat(at, static_cast<float>(value), false);
    else if (type == FieldType::Double)
        StoreDouble(at, value, false);
}

// The longest start of text, at most capacity bytes, that does not cut a double-byte
// character in two.
size_t WholeCharsWithin(std::string_view text, size_t capacity)
{
    if (text.size() <= capacity)
        return text.size();
    size_t n = 0;
    while (n < text.size()) {
        const size_t step = IsCp932LeadByte(static_cast<unsigned char>(text[n])) && n + 1 < text.size() ? 2 : 1;
        if (n + step > capacity)
            break;
        n += step;
    }
    return n;
}

// The characters FromText stores at most, and those ToText writes at most.
size_t StoredCapacity(uint32_t size, TextFit fit)
{
    return fit == TextFit::Full ? size : size - 1;
}

size_t WrittenCapacity(uint32_t size, TextFit fit)
{
    return fit == TextFit::Terminated ? size - 1 : size;
}

// A text field's value: its characters up to the NUL, never past the field. A line break
// ends the value too: written raw it would end the line and start another one.
std::string_view FieldText(const uint8_t* at, uint32_t size, TextFit fit)
{
    size_t n = 0;
    while (n < size && at[n] != 0 && at[n] != '\n' && at[n] != '\r')
        ++n;
    const std::string_view text(reinterpret_cast<const char*>(at), n);
    return text.substr(0, WholeCharsWithin(text, WrittenCapacity(size, fit)));
}

} // namespace

void StoreText(uint8_t* at, uint32_t size, TextFit fit, std::string_view text)
{
    if (size == 0)
        return;
    text = text.substr(0, text.find('\0'));
    const size_t n = WholeCharsWithin(text, StoredCapacity(size, fit));
    if (n != 0) // an empty value may have no bytes behind it at all
        std::memcpy(at, text.data(), n);
    std::memset(at + n, 0, size - n);
}

namespace {

// The writers' and readers' key: prefix "." name ["_" i] ["_" j]; nothing without a prefix
// or a name, as the line primitives have it.
void WriteLeaf(const ToTextCall& c, const Field& row, const Element& e, std::string_view value)
{
    if (c.key.empty() || !row.key || !*row.key)
        return;
    WriteParamKeyLine(c.key, row.key, e.i, e.j, value, c.out);
}

// The key a row is read under, by the data version of the text being read.
struct ReadKey {
    const std::string* prefix;
    const char* name; // nullptr: the prefix itself (a nested record under its owner's key)
    int i;
    int j;
    bool narrower = false; // read as the older, narrower record (OldKey::Narrower)
    bool milli = false;    // an integer read from a double's text (OldKey::RenamedMilli)

    std::string Full() const
    {
        if (!name)
            return *prefix;
        std::string key;
        AssignParamKey(key, *prefix, name, i, j);
        return key;
    }
};

ReadKey ReadKeyOf(const Field& row, const std::string& recordKey, const Element& e)
{
    ReadKey k{&recordKey, row.key, e.i, e.j};
    if (row.oldKey == OldKey::None)
        return k;
    if (TextVersionBetween(row.newKeyAbove, row.newKeyBelow))
        return k;
    switch (row.oldKey) {
    case OldKey::Renamed:
        k.name = row.oldName;
        break;
    case OldKey::NoIndex:
        k.i = k.j = -1;
        break;
    case OldKey::OwnerKey:
        k.name = nullptr;
        k.i = k.j = -1;
        break;
    case OldKey::Narrower:
        k.name = row.oldName;
        k.narrower = true;
        break;
    case OldKey::RenamedMilli:
        k.name = row.oldName;
        k.milli = true;
        break;
    case OldKey::None:
        break;
    }
    return k;
}

const std::string_view* FindLeaf(const ParamKeyMap* map, const ReadKey& k)
{
    if (!map || k.prefix->empty() || !k.name || !*k.name)
        return nullptr;
    return map->FindKey(*k.prefix, k.name, k.i, k.j);
}

bool HasKey(const ParamKeyMap* map, const std::string& key)
{
    return map && map->Contains(key);
}

// The member of one element of a union row, by that element's selector in the owner's
// record (as it stands when the element's turn comes: the rows before are done).
const UnionMember* SelectedMember(const Field& row, const uint8_t* base, const Element& e, int index, int swapOrFlag)
{
    return UnionMemberBySelector(*row.unionDef, ReadSelector(row.selector, base, e.place, index, swapOrFlag));
}

// The index a nested record or child converter of the row gets for element e; -1 when
// the row names none, or names a word that does not lie inside the owner's record.
int ChildIndexOf(const Field& row, const uint8_t* base, uint32_t size, const Element& e)
{
    switch (row.childIndex) {
    case ChildIndex::None:
        break;
    case ChildIndex::Place:
        return static_cast<int>(e.place);
    case ChildIndex::Word:
        if (static_cast<uint64_t>(row.childIndexOffset) + 4 <= size)
            return static_cast<int32_t>(LoadInt(FieldType::I32, base + row.childIndexOffset, false));
        break;
    }
    return -1;
}

std::string UnionKeyOf(const Field& row, const std::string& recordKey, const Element& e)
{
    return row.key ? MakeParamKey(recordKey, row.key, e.i, e.j) : recordKey;
}

// ---- ToText ---------------------------------------------------------------------------

void MemberToText(const UnionTable& u, const UnionMember& member, const uint8_t* block, CStdioFile* out, uint8_t swap,
                  const std::string& key);

// One enumerated element under the key of prefix, name and the element's indices, as
// EnumFieldToText writes it under that key.
void EnumElementToText(const EnumDef& def, const void* field, CStdioFile* out, uint8_t swap, std::string_view prefix,
                       std::string_view name, const Element& e)
{
    if (!field)
        return;
    if (const char* text = EnumTextOf(def, static_cast<int32_t>(LoadInt(EnumValueType(def), field, swap == 1))))
        WriteParamKeyLine(prefix, name, e.i, e.j, text, out);
}

void ElementToText(const Field& row, const ToTextCall& c, const Element& e, int child)
{
    const uint8_t* at = c.record + e.offset;
    const bool swapping = c.swap == 1 && row.swapped;
    if (IsIntegerType(row.type)) {
        char digits[16]; // "%d" of a 32-bit value
        const char* end =
            std::to_chars(digits, digits + sizeof digits, static_cast<int32_t>(LoadInt(row.type, at, swapping))).ptr;
        WriteLeaf(c, row, e, std::string_view(digits, static_cast<size_t>(end - digits)));
        return;
    }
    switch (row.type) {
    case FieldType::Flag:
        WriteLeaf(c, row, e, at[0] != 0 ? "TRUE" : "FALSE");
        break;
    case FieldType::Float:
        WriteLeaf(c, row, e, FormatFixed6(LoadFloat(at, swapping)));
        break;
    case FieldType::Double:
        WriteLeaf(c, row, e, FormatParamDouble(LoadDouble(at, swapping)));
        break;
    case FieldType::Text:
        WriteLeaf(c, row, e, FieldText(at, row.size, row.fit));
        break;
    case FieldType::Enum:
        EnumElementToText(*row.enumDef, at, c.out, row.swapped ? c.swap : 0, c.key, row.key, e);
        break;
    case FieldType::Record:
        RecordToText(*row.table, at, c.out, c.swap, MakeParamKey(c.key, row.key, e.i, e.j), child);
        break;
    case FieldType::Conv:
        row.make()->ToText(at, c.out, c.swap, MakeParamKey(c.key, row.key, e.i, e.j), child);
        break;
    default:
        break;
    }
}

// only: the one element to write (its place), else every element.
void RowToText(const Field& row, WriteScope& s, std::optional<uint32_t> only = std::nullopt)
{
    // A record written element by element asks every row for every place: most rows have no
    // element there.
    if (only && *only >= (row.type == FieldType::Hook ? 1 : FieldElementCount(row)))
        return;
    if (!FieldFits(row, s.size))
        return;
    ToTextCall& c = s.call;
    if (row.type == FieldType::Hook) {
        if (row.hooks->toText)
            row.hooks->toText(row, c);
        return;
    }
    const auto write = [&](const Element& e) {
        if (row.type != FieldType::Union) {
            ElementToText(row, c, e, ChildIndexOf(row, c.record, s.size, e));
        } else if (const UnionMember* member = SelectedMember(row, c.record, e, c.index, c.swap)) {
            MemberToText(*row.unionDef, *member, c.record + e.offset, c.out, c.swap, UnionKeyOf(row, c.key, e));
        }
    };
    if (only)
        write(ElementAt(row, *only));
    else
        ForEachElement(row, write);
}

// One member's lines under the union's key, from the union's block.
void MemberToText(const UnionTable& u, const UnionMember& member, const uint8_t* block, CStdioFile* out, uint8_t swap,
                  const std::string& key)
{
    WriteScope s{{block, out, key, -1, swap}, u.size};
    RowToText(member.field, s);
}

// ---- FromText -------------------------------------------------------------------------

void MemberFromText(const UnionTable& u, const UnionMember& member, const ParamKeyMap* map, uint8_t* block,
                    uint8_t swap, const std::string& key, int32_t camera);

void ReadTable(const RecordTable& table, uint8_t* base, const ParamKeyMap* map, uint8_t swap, const std::string& key,
               int index, int32_t camera);

// A double as a 32-bit integer: truncated toward zero inside the range, saturated outside
// it, NaN 0 (a plain conversion of such values would be undefined).
int64_t TruncatedToInt32(double value)
{
    if (std::isnan(value))
        return 0;
    if (value <= static_cast<double>(INT32_MIN))
        return INT32_MIN;
    if (value >= static_cast<double>(INT32_MAX))
        return INT32_MAX;
    return static_cast<int32_t>(value);
}

// The number a found text gives an integer row: its whole number, or a double's truncated.
int64_t IntegerOfText(const ReadKey& k, std::string_view text)
{
    return k.milli ? TruncatedToInt32(ParseParamDouble(text)) : ParseLong32(text);
}

// The single integer row (or, with enums, enumeration row) at offset.
const Field* ValueRowAt(std::span<const Field> rows, uint32_t offset, bool enums)
{
    for (const Field& row : rows)
        if (row.offset == offset && row.count1 == 0 &&
            (IsIntegerType(row.type) || (enums && row.type == FieldType::Enum)))
            return &row;
    return nullptr;
}

// The value a single integer or enumeration row takes when read, before any swap: the
// text's whole number (an enumeration's by its name), else what the row keeps or stores
// for a missing key. The record holds a row read already in the target order, and a row
// still to come as the caller passed it.
int64_t ValueAsRead(const Field& source, const ReadScope& s, bool readAlready)
{
    const FromTextCall& c = s.call;
    const int64_t kept =
        LoadInt(ValueTypeOf(source), c.record + source.offset, readAlready && c.swap == 1 && source.swapped);
    const ReadKey k = ReadKeyOf(source, c.key, Element{source.offset, 0, -1, -1});
    if (source.missingStores && !HasKey(c.map, k.Full()))
        return source.missingValue;
    if (source.type == FieldType::Enum) {
        static const ParamKeyMap noKeys;
        return EnumReadText(*source.enumDef, k.Full(), c.map ? *c.map : noKeys, static_cast<int32_t>(kept));
    }
    const std::string_view* text = FindLeaf(c.map, k);
    return text ? IntegerOfText(k, *text) : kept;
}

// The reference kind of an element number row; nothing when its source gives a value that
// the row's list lacks.
std::optional<int> ReferenceKindOf(const Field& row, const ReadScope& s)
{
    int64_t value = 0;
    switch (row.kindFrom) {
    case KindFrom::Fixed:
        return row.elementKind;
    case KindFrom::Index:
        value = s.call.index;
        break;
    case KindFrom::Row: {
        const Field* source = ValueRowAt(s.rows, row.kindOffset, true);
        if (!source || !FieldFits(*source, s.size))
            return std::nullopt;
        value = ValueAsRead(*source, s, source < &row);
        break;
    }
    }
    for (uint16_t n = 0; n < row.kindCount; ++n)
        if (row.kinds[n].value == value)
            return row.kinds[n].kind;
    return std::nullopt;
}

// The element number to store for a found one: renumbered for old data by the referenced
// module, whose number is the one read from the text (kept: the field's value before any
// swap), with the row's reference kind; as read when the row has no kind for this reading.
int64_t ConvertElement(const Field& row, const ReadScope& s, int64_t elementNo)
{
    const std::optional<int> kind = ReferenceKindOf(row, s);
    const Field* moduleRow = ValueRowAt(s.rows, row.moduleOffset, false);
    if (!kind || !moduleRow || !FieldFits(*moduleRow, s.size))
        return elementNo;
    const int64_t module = ValueAsRead(*moduleRow, s, moduleRow < &row);
    return CElementNoConverter().Convert(TextVersionNumber(), static_cast<int32_t>(module),
                                         static_cast<int32_t>(elementNo), GetCurrentModuleTable(), *kind,
                                         s.call.swap);
}

// The first single integer row of rows under key.
const Field* IntegerRowNamed(std::span<const Field> rows, const char* key)
{
    for (const Field& row : rows)
        if (IsIntegerType(row.type) && row.count1 == 0 && row.key && key && std::strcmp(row.key, key) == 0)
            return &row;
    return nullptr;
}

// A record read from the narrower record that older texts hold in its place: each value the
// text has is narrowed to the older field's type and widened (sign- or zero-extended as that
// type says) into the field of the same key; a field the text lacks keeps its value.
void ReadNarrower(const RecordTable& table, const RecordTable* old, uint8_t* base, const ParamKeyMap* map,
                  uint8_t swap, const std::string& key)
{
    for (const Field& row : table.fields) {
        if (!IsIntegerType(row.type) || row.count1 != 0 || !FieldFits(row, table.size))
            continue;
        uint8_t* at = base + row.offset;
        int64_t value = LoadInt(row.type, at, false);
        const Field* narrow = old ? IntegerRowNamed(old->fields, row.key) : nullptr;
        if (const std::string_view* text = narrow ? FindLeaf(map, ReadKey{&key, row.key, -1, -1}) : nullptr) {
            uint8_t bytes[8] = {};
            StoreInt(narrow->type, bytes, ParseLong32(*text), false);
            value = LoadInt(narrow->type, bytes, false);
        }
        StoreInt(row.type, at, value, swap == 1 && row.swapped);
    }
}

// The value read, or kept (as the PC-order number the record holds), stored in the target order.
void IntegerFromText(const Field& row, const ReadScope& s, uint8_t* at, const ReadKey& k, bool swapping)
{
    const std::string_view* text = FindLeaf(s.call.map, k);
    int64_t value = text ? IntegerOfText(k, *text) : row.missingStores ? row.missingValue : LoadInt(row.type, at, false);
    if (row.rangeChecked && (value < row.rangeLow || value > row.rangeHigh))
        value = row.rangeStore;
    if (text && row.IsElementNumber())
        value = ConvertElement(row, s, value);
    StoreInt(row.type, at, value, swapping);
}

void ElementFromText(const Field& row, const ReadScope& s, const Element& e)
{
    const FromTextCall& c = s.call;
    uint8_t* at = c.record + e.offset;
    const bool swapping = c.swap == 1 && row.swapped;
    const ReadKey k = ReadKeyOf(row, c.key, e);
    if (IsIntegerType(row.type)) {
        IntegerFromText(row, s, at, k, swapping);
        return;
    }
    switch (row.type) {
    case FieldType::Flag:
        if (const std::string_view* text = FindLeaf(c.map, k))
            at[0] = ParseParamBool(*text);
        else if (row.missingStores)
            at[0] = static_cast<uint8_t>(row.missingValue);
        break;
    case FieldType::Float:
    case FieldType::Double:
        // A kept value stays bytes: it never passes through a floating-point value.
        if (const std::string_view* text = FindLeaf(c.map, k)) {
            if (row.type == FieldType::Double) {
                StoreDouble(at, ParseParamDouble(*text), false);
            } else {
                float value = 0.0f;
                if (ScanFloat(*text, value))
                    StoreFloat(at, value, false);
            }
        } else if (row.missingStores) {
            StoreReal(row.type, at, static_cast<double>(row.missingValue));
        }
        if (swapping)
            SwapValue(row.type, at);
        break;
    case FieldType::Text:
        if (const std::string_view* text = FindLeaf(c.map, k))
            StoreText(at, row.size, row.fit, *text);
        else if (row.missingStores)
            std::memset(at, 0, row.size);
        break;
    case FieldType::Enum: {
        // One key buffer per thread: nothing below reads another field.
        thread_local std::string key;
        if (k.name)
            AssignParamKey(key, *k.prefix, k.name, k.i, k.j);
        else
            key = *k.prefix;
        if (row.missingStores && !HasKey(c.map, key)) {
            StoreInt(ValueTypeOf(row), at, row.missingValue, swapping);
        } else {
            EnumFieldFromText(*row.enumDef, c.map, at, row.swapped ? c.swap : 0, key);
        }
        break;
    }
    case FieldType::Record:
        if (k.narrower)
            ReadNarrower(*row.table, row.oldTable, at, c.map, c.swap, k.Full());
        else
            ReadTable(*row.table, at, c.map, c.swap, k.Full(), ChildIndexOf(row, c.record, s.size, e),
                      row.handsDefaultCamera ? c.defaultCamera : 0);
        break;
    case FieldType::Conv: {
        const std::unique_ptr<CRecordConv> child = row.make();
        if (row.handsDefaultCamera)
            child->CopyDefaultCamera(&c.defaultCamera);
        child->FromText(c.map, at, c.swap, k.Full(), ChildIndexOf(row, c.record, s.size, e));
        break;
    }
    default:
        break;
    }
}

void RowFromText(const Field& row, ReadScope& s)
{
    if (!FieldFits(row, s.size))
        return;
    FromTextCall& c = s.call;
    if (row.type == FieldType::Hook) {
        if (row.hooks->fromText)
            row.hooks->fromText(row, c);
        return;
    }
    if (row.type == FieldType::Union) {
        // Each element's selector as it now stands in the record: read before the union.
        ForEachElement(row, [&](const Element& e) {
            if (const UnionMember* member = SelectedMember(row, c.record, e, c.index, c.swap))
                MemberFromText(*row.unionDef, *member, c.map, c.record + e.offset, c.swap, UnionKeyOf(row, c.key, e),
                               c.defaultCamera);
        });
        return;
    }
    ForEachElement(row, [&](const Element& e) { ElementFromText(row, s, e); });
}

void ReadRows(std::span<const Field> rows, uint8_t* base, uint32_t size, const ParamKeyMap* map, uint8_t swap,
              const std::string& key, int index, int32_t camera)
{
    ReadScope s{{base, map, key, index, swap, camera}, size, rows};
    for (const Field& row : rows)
        RowFromText(row, s);
}

// One member read into the union's block from the lines under the union's key.
void MemberFromText(const UnionTable& u, const UnionMember& member, const ParamKeyMap* map, uint8_t* block,
                    uint8_t swap, const std::string& key, int32_t camera)
{
    ReadRows(std::span<const Field>(&member.field, 1), block, u.size, map, swap, key, -1, camera);
}

void ReadTable(const RecordTable& table, uint8_t* base, const ParamKeyMap* map, uint8_t swap, const std::string& key,
               int index, int32_t camera)
{
    if (table.start == ReadStart::ZeroThenPresets)
        std::memset(base, 0, table.size);
    if (table.start != ReadStart::Kept)
        ApplyPresets(table, base, camera);
    const std::string recordKey = table.rootKey ? MakeParamKey(key, table.rootKey) : key;
    ReadRows(table.fields, base, table.size, map, swap, recordKey, index, camera);
}

// ---- SwapBytes ------------------------------------------------------------------------

// What a union's block is converted as: the member chosen, else the union's row for
// selectors that no member has (if any).
const Field* SwappedAs(const UnionTable& u, const UnionMember* member)
{
    return member ? &member->field : u.swappedOtherwise;
}

void SwapRow(const Field& row, uint8_t* base, uint32_t size, int flag, int index)
{
    if (!FieldFits(row, size))
        return;
    if (row.type == FieldType::Hook) {
        if (row.hooks->swapBytes) {
            SwapCall call{base, flag, index};
            row.hooks->swapBytes(row, call);
        }
        return;
    }
    // Rows before this one are converted already: a union's selectors are in the target order.
    ForEachElement(row, [&](const Element& e) {
        uint8_t* at = base + e.offset;
        switch (row.type) {
        case FieldType::Enum:
            if (row.swapped)
                EnumFieldSwapBytes(*row.enumDef, at);
            break;
        case FieldType::Record:
            RecordSwapBytes(*row.table, at, flag, ChildIndexOf(row, base, size, e));
            break;
        case FieldType::Union:
            if (const Field* member = SwappedAs(*row.unionDef, SelectedMember(row, base, e, index, flag)))
                SwapRow(*member, at, row.unionDef->size, flag, -1);
            break;
        case FieldType::Conv:
            row.make()->SwapBytes(at, flag, ChildIndexOf(row, base, size, e));
            break;
        default:
            if (row.swapped)
                SwapValue(row.type, at);
            break;
        }
    });
}

// ---- Presets --------------------------------------------------------------------------

void StorePreset(const Field& row, uint8_t* at, const Element& e, int32_t camera)
{
    const bool real = row.type == FieldType::Float || row.type == FieldType::Double;
    switch (row.presetKind) {
    case PresetKind::None:
        return;
    case PresetKind::Text:
        if (row.type == FieldType::Text && row.presetText)
            StoreText(at, row.size, row.fit, row.presetText);
        return;
    case PresetKind::Real:
        if (real)
            StoreReal(row.type, at, row.presetReal);
        return;
    case PresetKind::Integer:
    case PresetKind::Each:
    case PresetKind::DefaultCamera: {
        int64_t value = row.presetValue;
        if (row.presetKind == PresetKind::DefaultCamera)
            value = camera;
        if (row.presetKind == PresetKind::Each) {
            if (e.place >= row.presetEachCount)
                return;
            value = row.presetEach[e.place];
        }
        if (real)
            StoreReal(row.type, at, static_cast<double>(value));
        else if (IsIntegerType(row.type) || row.type == FieldType::Flag || row.type == FieldType::Enum)
            StoreInt(ValueTypeOf(row), at, value, false);
        return;
    }
    }
}

void ApplyPresetAt(const PresetAt& p, uint8_t* base, uint32_t size, int32_t camera)
{
    const uint32_t width = p.type == FieldType::Text ? p.size : FixedTypeSize(p.type);
    if (width == 0 || static_cast<uint64_t>(p.offset) + width > size)
        return;
    uint8_t* at = base + p.offset;
    if (p.type == FieldType::Text)
        StoreText(at, p.size, TextFit::Terminated, p.text ? p.text : "");
    else if (p.type == FieldType::Float || p.type == FieldType::Double)
        StoreReal(p.type, at, p.real);
    else if (p.keepsOtherBits)
        StoreInt(FieldType::U32, at,
                 (static_cast<uint32_t>(LoadInt(FieldType::U32, at, false)) & ~p.clearBits) |
                     static_cast<uint32_t>(p.value),
                 false);
    else
        StoreInt(p.type, at, p.defaultCamera ? camera : p.value, false);
}

bool NamesCode(const EnumDef& def, const uint8_t* at)
{
    if (def.width == EnumWidth::Byte)
        return EnumNameOf(def, at[0]) != nullptr;
    const auto code = LoadField<uint32_t>(at);
    return EnumNameOf(def, static_cast<int32_t>(code)) || EnumNameOf(def, static_cast<int32_t>(SwapLong(code)));
}

void PresetNamelessRows(std::span<const Field> rows, uint32_t size, uint8_t* base, const uint8_t* start,
                        const uint8_t* written);

// A union element at at: the bytes that its member (named by the selector in either byte
// order) leaves alone read back as the start holds them wherever the presets write them;
// the member's own rows as any rows.
void PresetNamelessUnion(const Field& row, const uint8_t* owner, const Element& e, uint8_t* at,
                         const uint8_t* start, const uint8_t* written)
{
    const UnionTable& u = *row.unionDef;
    const UnionMember* member = nullptr;
    for (const int order : {0, 1})
        if (!member && !row.selector.IsIndex())
            member = UnionMemberBySelector(u, ReadSelector(row.selector, owner, e.place, -1, order));
    const uint32_t from = member ? member->field.offset : 0;
    const uint32_t to = member ? member->field.offset + FieldExtent(member->field) : 0;
    for (uint32_t n = 0; n < u.size; ++n)
        if ((n < from || n >= to) && written[n])
            at[n] = start[n];
    if (member)
        PresetNamelessRows(std::span<const Field>(&member->field, 1), u.size, at, start, written);
}

// rows of a record at base, whose start FromText reads from (presets written) at start;
// written marks the bytes that the presets write whatever the record held.
void PresetNamelessRows(std::span<const Field> rows, uint32_t size, uint8_t* base, const uint8_t* start,
                        const uint8_t* written)
{
    for (const Field& row : rows) {
        if (!FieldFits(row, size))
            continue;
        ForEachElement(row, [&](const Element& e) {
            uint8_t* at = base + e.offset;
            if (row.type == FieldType::Record) {
                PresetNamelessRows(row.table->fields, row.table->size, at, start + e.offset, written + e.offset);
                return;
            }
            if (row.type == FieldType::Union) {
                PresetNamelessUnion(row, base, e, at, start + e.offset, written + e.offset);
                return;
            }
            if (row.type != FieldType::Enum || NamesCode(*row.enumDef, at))
                return;
            const EnumDef& def = *row.enumDef;
            const FieldType type = ValueTypeOf(row);
            int32_t named = 0;
            int64_t value = def.unmatched == EnumUnmatched::FixedValue ? def.fixedValue
                                                                        : LoadInt(type, start + e.offset, false);
            if (def.noName == EnumNoName::FixedName && def.fixedName && EnumValueOf(def, def.fixedName, named))
                value = named;
            if (def.noName == EnumNoName::NoLine && row.missingStores)
                value = row.missingValue;
            StoreInt(type, at, value, false);
        });
    }
}

} // namespace

// ---- Records --------------------------------------------------------------------------

void RecordToText(const RecordTable& table, const void* data, CStdioFile* out, uint8_t swap, const std::string& key,
                  int index)
{
    if (!data)
        return;
    std::string rooted;
    if (table.rootKey)
        rooted = MakeParamKey(key, table.rootKey);
    const std::string& recordKey = table.rootKey ? rooted : key;
    WriteScope s{{static_cast<const uint8_t*>(data), out, recordKey, index, swap}, table.size};
    if (!table.linesByElement) {
        for (const Field& row : table.fields)
            RowToText(row, s);
        return;
    }
    uint32_t elements = 0;
    for (const Field& row : table.fields)
        elements = std::max(elements, FieldElementCount(row));
    for (uint32_t place = 0; place < elements; ++place)
        for (const Field& row : table.fields)
            RowToText(row, s, place);
}

void RecordFromText(const RecordTable& table, const ParamKeyMap* map, void* data, uint8_t swap,
                    const std::string& key, int index, int32_t defaultCamera)
{
    if (!data)
        return;
    ReadTable(table, static_cast<uint8_t*>(data), map, swap, key, index, defaultCamera);
}

int RecordSwapBytes(const RecordTable& table, void* data, int flag, int index)
{
    if (!data)
        return 0;
    for (const Field& row : table.fields)
        SwapRow(row, static_cast<uint8_t*>(data), table.size, flag, index);
    return 0;
}

void ApplyPresets(const RecordTable& table, void* data, int32_t defaultCamera)
{
    if (!data)
        return;
    auto* base = static_cast<uint8_t*>(data);
    for (const Field& row : table.fields) {
        if (!FieldFits(row, table.size))
            continue;
        const uint32_t elementSize = FieldElementSize(row);
        ForEachElement(row, [&](const Element& e) {
            uint8_t* at = base + e.offset;
            StorePreset(row, at, e, defaultCamera);
            if (row.type == FieldType::Record)
                ApplyPresets(*row.table, at, defaultCamera);
            for (uint16_t p = 0; p < row.presetInsideCount; ++p)
                ApplyPresetAt(row.presetInside[p], at, elementSize, defaultCamera);
        });
    }
    for (const PresetAt& p : table.presets)
        ApplyPresetAt(p, base, table.size, defaultCamera);
}

void PresetNamelessCodes(const RecordTable& table, void* data, int32_t defaultCamera)
{
    if (!data)
        return;
    auto* bytes = static_cast<uint8_t*>(data);
    std::vector<uint8_t> start(bytes, bytes + table.size);
    if (table.start == ReadStart::ZeroThenPresets)
        std::memset(start.data(), 0, start.size());
    // The bytes the presets write: the same over zero bytes and over FF bytes.
    std::vector<uint8_t> written(table.size, 0);
    if (table.start != ReadStart::Kept) {
        ApplyPresets(table, start.data(), defaultCamera);
        std::vector<uint8_t> zeros(table.size, 0x00);
        std::vector<uint8_t> ones(table.size, 0xFF);
        ApplyPresets(table, zeros.data(), defaultCamera);
        ApplyPresets(table, ones.data(), defaultCamera);
        for (size_t n = 0; n < written.size(); ++n)
            written[n] = zeros[n] == ones[n] ? 1 : 0;
    }
    PresetNamelessRows(table.fields, table.size, bytes, start.data(), written.data());
}

// ---- Unions ---------------------------------------------------------------------------

const UnionMember* UnionMemberBySelector(const UnionTable& u, int32_t selector)
{
    for (const UnionMember& m : u.members)
        if (m.Selects(selector))
            return FieldFits(m.field, u.size) ? &m : nullptr;
    return nullptr;
}

const UnionMember* UnionMemberOf(const UnionTable& u, int index, int swapOrFlag)
{
    return UnionMemberBySelector(u, ReadSelector(selector::Index(), nullptr, 0, index, swapOrFlag));
}

void UnionToText(const UnionTable& u, const void* data, CStdioFile* out, uint8_t swap, const std::string& key,
                 int index)
{
    const UnionMember* member = UnionMemberOf(u, index, swap);
    if (member && data)
        MemberToText(u, *member, static_cast<const uint8_t*>(data), out, swap, key);
}

void UnionFromText(const UnionTable& u, const ParamKeyMap* map, void* data, uint8_t swap, const std::string& key,
                   int index, int32_t defaultCamera)
{
    const UnionMember* member = UnionMemberOf(u, index, swap);
    if (member && data)
        MemberFromText(u, *member, map, static_cast<uint8_t*>(data), swap, key, defaultCamera);
}

int UnionSwapBytes(const UnionTable& u, void* data, int flag, int index)
{
    const Field* member = SwappedAs(u, UnionMemberOf(u, index, flag));
    if (member && data)
        SwapRow(*member, static_cast<uint8_t*>(data), u.size, flag, -1);
    return 0;
}

// ---- Enumerated fields ----------------------------------------------------------------

void EnumFieldToText(const EnumDef& def, const void* field, CStdioFile* out, uint8_t swap, const std::string& key)
{
    if (!field)
        return;
    const auto value = static_cast<int32_t>(LoadInt(EnumValueType(def), field, swap == 1));
    EnumWriteText(def, key, value, out);
}

void EnumFieldFromText(const EnumDef& def, const ParamKeyMap* map, void* field, uint8_t swap,
                       const std::string& key)
{
    if (!field)
        return;
    static const ParamKeyMap noKeys;
    auto* at = static_cast<uint8_t*>(field);
    if (def.width == EnumWidth::Byte) {
        at[0] = static_cast<uint8_t>(EnumReadText(def, key, map ? *map : noKeys, at[0]));
        return;
    }
    // The present content, read as a PC-order number, then reversed with the rest.
    const auto current = static_cast<int32_t>(LoadInt(FieldType::I32, at, false));
    StoreInt(FieldType::I32, at, EnumReadText(def, key, map ? *map : noKeys, current), swap == 1);
}

int EnumFieldSwapBytes(const EnumDef& def, void* field)
{
    if (def.width == EnumWidth::Byte)
        return CRecordConv::SwapNothing(field, 0, -1);
    return CRecordConv::SwapOneLong(field, 0, -1);
}
