#pragma once
// A record of the setting data as data: one row per field (offset, type, key, text form,
// preset, what a missing key does, swap rule, version-dependent key), one table per record.
// The record engine (record_engine.h) runs ToText, FromText and SwapBytes from the table.
//
//   inline constexpr Field kPointXYFields[] = {
//       row::I32(0, "PointX"),
//       row::I32(4, "PointY"),
//   };
//   inline constexpr RecordTable kPointXYTable{"PointXY", 8, kPointXYFields};
//
// Rows hold pointers to enumerations, child tables and unions, never their contents, so a
// table may refer to definitions that live in other files.
#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>
#include <span>
#include <string>

#include "dll/engine/param_text.h"
#include "platform/stdio_file.h"

struct EnumDef;
struct RecordTable;
struct UnionTable;
struct Field;
class CRecordConv;

enum class FieldType : uint8_t {
    I8,
    U8,
    I16,
    U16,
    I32,
    U32,    // written "%d" as a signed value like every 32-bit field
    Flag,   // one byte, TRUE/FALSE
    Bits32, // bit-field word: "%d" of the whole word; in the sensor's order the bits of
            // each byte are mirrored instead of the bytes reversed
    Float,
    Double,
    Text,   // characters in code page 932, field of a fixed size
    Enum,   // a code written by its name (EnumDef); 32-bit or one byte
    Record, // nested record with a table of its own
    Union,  // block whose layout a selector chooses
    Conv,   // nested record handled by a converter object of its own
    Bytes,  // carried through unchanged: never written, read or swapped
    Hook,   // what a table cannot say: functions of the converter, run at this row
};

// How a value appears in the text; each type has exactly one (FieldTextForm).
enum class TextForm : uint8_t {
    None,      // Bytes, Hook
    Decimal,   // "%d"
    TrueFalse, // "TRUE" / "FALSE"
    Fixed6,    // float: "%f"
    Milli,     // double: "%f" of the value x 1000
    Chars,     // the characters up to the terminating NUL
    Name,      // the enumeration name
    Lines,     // nested lines under the field's key
};

// Text fields: whether the text may fill the field without a terminating NUL.
enum class TextFit : uint8_t {
    Terminated,       // at most size - 1 characters and a NUL
    Full,             // up to size characters; a shorter text ends with a NUL
    StoredTerminated, // stored as Terminated, but a field that holds no NUL (written by the
                      // sensor) is written whole, all size characters
};

// How a text outside the version window (see Field::OldKeyOutside) names the field.
enum class OldKey : uint8_t {
    None,
    Renamed,  // under another name (oldName)
    NoIndex,  // every element of the array from the one key without index
    OwnerKey, // a nested record read with its owner's key as its own record key
    RenamedMilli, // an integer under oldName written as a double (x 1000 "%f"): the value
                  // read is truncated toward zero, saturated at the 32-bit bounds, NaN 0
    Narrower, // a nested record that older texts hold as a record of narrower fields
              // (oldTable) under oldName: each value is narrowed to the older field's type
              // and widened into this record's field of the same key; a value the text
              // lacks keeps the field
};

// Where the reference kind of an element number comes from (Field::ElementOf...).
enum class KindFrom : uint8_t {
    Fixed, // the row's own kind
    Index, // the converter's index argument, through the row's kind list
    Row,   // another row's value as read from the text (or kept), before any swap,
           // through the row's kind list
};

// A value of the kind's source and the reference kind it gives. A value that the list
// lacks leaves the element number as read.
struct KindOf {
    int32_t value;
    int8_t kind;
};

// The index argument a nested record or child converter is called with.
enum class ChildIndex : uint8_t {
    None,  // -1
    Place, // the element's place in the row's array: 0, 1, ...
    Word,  // the 32-bit word at Field::childIndexOffset of the owner's record as it stands
           // when the row's turn comes (a mode read or converted by a row before)
};

enum class PresetKind : uint8_t { None, Integer, Real, Text, Each, DefaultCamera };

// Where FromText starts from.
enum class ReadStart : uint8_t {
    Kept,            // the record as the caller passes it
    Presets,         // the caller's record with the table's presets written over it
    ZeroThenPresets, // zero bytes, then the presets
};

inline constexpr int32_t kNoVersionLimit = std::numeric_limits<int32_t>::max();
inline constexpr uint32_t kSelectorIsIndex = std::numeric_limits<uint32_t>::max();

// The byte order a union's selector is read in. The union is chosen by the number read.
enum class SelectorOrder : uint8_t {
    AsRecord, // as the record lies: reversed when swap (ToText, FromText) or flag (SwapBytes)
              // is exactly 1, the selector then being in the sensor's order
    Pc,       // always as a PC-order number, whatever swap or flag say
    Sensor,   // always as a sensor-order number: always reversed
};

// Where a union row finds the selector of each of its elements: the field of the owner's
// record at offset (element n's at offset + n x stride; stride 0: one selector for every
// element), width bytes (1 and 2 zero-extended, 4 signed), or the owner's index argument
// (offset kSelectorIsIndex). A selector of one byte reads the same in either order.
struct SelectorRef {
    uint32_t offset = 0;
    uint32_t stride = 0;
    uint8_t width = 4;
    SelectorOrder order = SelectorOrder::AsRecord;

    constexpr bool IsIndex() const { return offset == kSelectorIsIndex; }
    // The offset of element place's selector in the owner's record.
    constexpr uint64_t OffsetOf(uint32_t place) const
    {
        return static_cast<uint64_t>(offset) + static_cast<uint64_t>(place) * stride;
    }
};

namespace selector {

// One selector field for every element of the union row.
constexpr SelectorRef At(uint32_t offset, uint8_t width = 4, SelectorOrder order = SelectorOrder::AsRecord)
{
    return SelectorRef{offset, 0, width, order};
}

// Element n's selector at offset + n x stride: a parallel array of selectors.
constexpr SelectorRef Each(uint32_t offset, uint32_t stride, uint8_t width = 4,
                           SelectorOrder order = SelectorOrder::AsRecord)
{
    return SelectorRef{offset, stride, width, order};
}

// The owner's index argument (a mode that the owner's owner holds), a 32-bit number.
constexpr SelectorRef Index(SelectorOrder order = SelectorOrder::AsRecord)
{
    return SelectorRef{kSelectorIsIndex, 0, 4, order};
}

} // namespace selector

using ConvFactory = std::unique_ptr<CRecordConv> (*)();

template <class Conv>
std::unique_ptr<CRecordConv> MakeConv()
{
    return std::make_unique<Conv>();
}

// What a hook row sees. record: the record's start (in FromText the working copy); key:
// the record's key. A hook may change swap; the rows after it use the new value.
struct ToTextCall {
    const uint8_t* record;
    CStdioFile* out;
    const std::string& key;
    int index;
    uint8_t swap;
};

struct FromTextCall {
    uint8_t* record;
    const ParamKeyMap* map;
    const std::string& key;
    int index;
    uint8_t swap;
    int32_t defaultCamera;
};

struct SwapCall {
    uint8_t* record;
    int flag;
    int index;
};

struct FieldHooks {
    void (*toText)(const Field& row, ToTextCall& call) = nullptr;
    void (*fromText)(const Field& row, FromTextCall& call) = nullptr;
    void (*swapBytes)(const Field& row, SwapCall& call) = nullptr;
};

// A value FromText writes before it reads, at an offset of the record (or of each element
// of a nested record), in the PC's byte order. Built with the preset:: functions below.
struct PresetAt {
    uint32_t offset = 0;
    FieldType type = FieldType::I32;
    int64_t value = 0;
    double real = 0.0;
    const char* text = nullptr;
    uint32_t size = 0; // text fields
    bool defaultCamera = false;
    // A bit-field word that keeps its other bits: the bits of clearBits cleared, then those
    // of value set, on the word as it stands in the record (preset::Bits).
    bool keepsOtherBits = false;
    uint32_t clearBits = 0;
};

struct Field {
    uint32_t offset = 0;
    FieldType type = FieldType::Bytes;
    const char* key = nullptr;
    TextForm form = TextForm::None;
    uint32_t size = 0;   // Text, Conv, Bytes, Hook: bytes of one element; others: from the type
    uint32_t stride = 0; // bytes from one array element to the next; 0: the element's size
    uint16_t count1 = 0; // array elements (0: no array)
    uint16_t count2 = 0; // second dimension (0: one-dimensional)
    bool keyIndicesReversed = false; // 2-D: the key carries "_j_i"
    TextFit fit = TextFit::Terminated;

    const EnumDef* enumDef = nullptr;
    const RecordTable* table = nullptr;
    const UnionTable* unionDef = nullptr;
    SelectorRef selector;        // unions: what chooses the member of each element
    ConvFactory make = nullptr;
    const FieldHooks* hooks = nullptr;

    PresetKind presetKind = PresetKind::None;
    int64_t presetValue = 0;
    double presetReal = 0.0;
    const char* presetText = nullptr;
    const int64_t* presetEach = nullptr; // one value per element
    uint16_t presetEachCount = 0;
    const PresetAt* presetInside = nullptr; // nested rows: presets inside each element
    uint16_t presetInsideCount = 0;

    bool missingStores = false; // a missing key stores missingValue instead of keeping
    int64_t missingValue = 0;
    bool rangeChecked = false; // a value outside [rangeLow, rangeHigh] stores rangeStore
    int32_t rangeLow = 0;
    int32_t rangeHigh = 0;
    int32_t rangeStore = 0;
    bool swapped = true; // false: SwapBytes and the swap flag leave this field alone

    OldKey oldKey = OldKey::None;
    int32_t newKeyAbove = 0; // the newer key is read when newKeyAbove < version < newKeyBelow
    int32_t newKeyBelow = kNoVersionLimit;
    const char* oldName = nullptr;

    int8_t elementKind = -1;   // >= 0: an element number of this fixed kind, renumbered for old data
    uint32_t moduleOffset = 0; // the row holding the referenced module's number
    KindFrom kindFrom = KindFrom::Fixed;
    uint32_t kindOffset = 0;        // KindFrom::Row: the row whose value chooses the kind
    const KindOf* kinds = nullptr;  // KindFrom::Index and Row
    uint16_t kindCount = 0;
    const RecordTable* oldTable = nullptr; // OldKey::Narrower

    bool sharesBytes = false; // may overlap other rows (the table checker allows it)
    // Record and Conv rows: FromText hands the converter's DefaultCamera to the nested
    // record or child converter (false: it reads with camera 0, as a child never given one).
    bool handsDefaultCamera = true;

    ChildIndex childIndex = ChildIndex::None; // Record and Conv rows
    uint32_t childIndexOffset = 0;

private:
    // Defined ahead of the modifiers that use it: clang evaluates a member template only once
    // it has seen its body, so a later definition leaves the tables non-constant there.
    template <class Set>
    constexpr Field With(Set set) const
    {
        Field f = *this;
        set(f);
        return f;
    }

public:
    // Modifiers: each returns a copy of the row with one property set.
    constexpr Field Array(uint16_t n) const
    {
        return With([&](Field& f) { f.count1 = n; });
    }
    constexpr Field Array(uint16_t n1, uint16_t n2) const
    {
        return With([&](Field& f) { f.count1 = n1; f.count2 = n2; });
    }
    constexpr Field Stride(uint32_t bytes) const
    {
        return With([&](Field& f) { f.stride = bytes; });
    }
    constexpr Field KeyIndicesReversed() const
    {
        return With([](Field& f) { f.keyIndicesReversed = true; });
    }
    constexpr Field Preset(int64_t value) const
    {
        return With([&](Field& f) { f.presetKind = PresetKind::Integer; f.presetValue = value; });
    }
    constexpr Field PresetReal(double value) const
    {
        return With([&](Field& f) { f.presetKind = PresetKind::Real; f.presetReal = value; });
    }
    constexpr Field PresetText(const char* text) const
    {
        return With([&](Field& f) { f.presetKind = PresetKind::Text; f.presetText = text; });
    }
    template <size_t N>
    constexpr Field PresetEach(const int64_t (&values)[N]) const
    {
        return With([&](Field& f) {
            f.presetKind = PresetKind::Each; f.presetEach = values; f.presetEachCount = static_cast<uint16_t>(N);
        });
    }
    // The converter's DefaultCamera.
    constexpr Field PresetDefaultCamera() const
    {
        return With([](Field& f) { f.presetKind = PresetKind::DefaultCamera; });
    }
    template <size_t N>
    constexpr Field PresetInside(const PresetAt (&presets)[N]) const
    {
        return With([&](Field& f) { f.presetInside = presets; f.presetInsideCount = static_cast<uint16_t>(N); });
    }
    constexpr Field MissingStores(int64_t value) const
    {
        return With([&](Field& f) { f.missingStores = true; f.missingValue = value; });
    }
    // A value read (or kept) outside [low, high] stores store, compared before narrowing.
    constexpr Field OutOfRangeStores(int32_t low, int32_t high, int32_t store) const
    {
        return With([&](Field& f) { f.rangeChecked = true; f.rangeLow = low; f.rangeHigh = high; f.rangeStore = store; });
    }
    constexpr Field NoSwap() const
    {
        return With([](Field& f) { f.swapped = false; });
    }
    // FromText reads the field's own key when above < version < below (the data version of
    // the text, TextVersion), and otherwise in the older form. ToText writes the newer form.
    constexpr Field OldKeyOutside(int32_t above, int32_t below, OldKey form, const char* name = nullptr) const
    {
        return With([&](Field& f) { f.oldKey = form; f.newKeyAbove = above; f.newKeyBelow = below; f.oldName = name; });
    }
    // An element number of the module whose number the row at moduleRowOffset holds; a
    // found value passes through CElementNoConverter with this reference kind.
    constexpr Field ElementOf(uint32_t moduleRowOffset, int8_t referenceKind) const
    {
        return With([&](Field& f) { f.elementKind = referenceKind; f.moduleOffset = moduleRowOffset; });
    }
    // The same with the kind chosen by the converter's index argument (a place in the
    // owner's array): kinds maps index values to kinds.
    template <size_t N>
    constexpr Field ElementOfByIndex(uint32_t moduleRowOffset, const KindOf (&kinds)[N]) const
    {
        return With([&](Field& f) {
            f.moduleOffset = moduleRowOffset; f.kindFrom = KindFrom::Index; f.kinds = kinds;
            f.kindCount = static_cast<uint16_t>(N);
        });
    }
    // The same with the kind chosen by the value of the row at kindRowOffset (an integer or
    // enumeration) as read, before or after this row in the table.
    template <size_t N>
    constexpr Field ElementOfByRow(uint32_t moduleRowOffset, uint32_t kindRowOffset, const KindOf (&kinds)[N]) const
    {
        return With([&](Field& f) {
            f.moduleOffset = moduleRowOffset; f.kindFrom = KindFrom::Row; f.kindOffset = kindRowOffset;
            f.kinds = kinds; f.kindCount = static_cast<uint16_t>(N);
        });
    }
    constexpr bool IsElementNumber() const { return elementKind >= 0 || kindFrom != KindFrom::Fixed; }
    // A nested record that texts outside the window hold as the narrower record old under
    // name (OldKey::Narrower).
    constexpr Field OldRecordOutside(int32_t above, int32_t below, const char* name, const RecordTable& old) const
    {
        return With([&](Field& f) {
            f.oldKey = OldKey::Narrower; f.newKeyAbove = above; f.newKeyBelow = below; f.oldName = name;
            f.oldTable = &old;
        });
    }
    // A nested record or child converter called with its place in the row's array as index.
    constexpr Field IndexIsPlace() const
    {
        return With([](Field& f) { f.childIndex = ChildIndex::Place; });
    }
    // The same with the 32-bit word at offset of the owner's record as index, as the word
    // stands when this row's turn comes in each operation.
    constexpr Field IndexFromWordAt(uint32_t offset) const
    {
        return With([&](Field& f) { f.childIndex = ChildIndex::Word; f.childIndexOffset = offset; });
    }
    constexpr Field SharesBytes() const
    {
        return With([](Field& f) { f.sharesBytes = true; });
    }
    // A nested record or child converter that is not given the DefaultCamera.
    constexpr Field WithoutDefaultCamera() const
    {
        return With([](Field& f) { f.handsDefaultCamera = false; });
    }
    // A union: the byte order its selector is read in (SelectorOrder::AsRecord unless said).
    constexpr Field SelectorIn(SelectorOrder order) const
    {
        return With([&](Field& f) { f.selector.order = order; });
    }

};

struct RecordTable {
    const char* name; // the record's name, for messages
    uint32_t size;    // bytes of the record: no row reaches past it
    std::span<const Field> fields;
    const char* rootKey = nullptr; // the root of a file: its key is the parent key + rootKey
    ReadStart start = ReadStart::Kept;
    std::span<const PresetAt> presets = {}; // written after the rows' presets
    // ToText writes the rows' arrays element by element: element 0 of every row, then
    // element 1 of every row, and so on (parallel arrays whose text groups each element's
    // fields). FromText and SwapBytes run row by row as always.
    bool linesByElement = false;
};

inline constexpr int32_t kOneSelector = std::numeric_limits<int32_t>::min();

// One member of a union: the selector value that chooses it (or the values selector to
// last), and the field that it is, with its offset from the union's start. Its lines go
// under the union's key.
struct UnionMember {
    int32_t selector;
    Field field;
    int32_t last = kOneSelector; // kOneSelector: selector alone

    constexpr int32_t Last() const { return last == kOneSelector ? selector : last; }
    constexpr bool Selects(int32_t value) const { return value >= selector && value <= Last(); }
};

// A member chosen by every selector from first to last.
constexpr UnionMember UnionRange(int32_t first, int32_t last, const Field& field)
{
    return UnionMember{first, field, last};
}

struct UnionTable {
    const char* name;
    uint32_t size;
    std::span<const UnionMember> members;
    // SwapBytes with a selector that no member has converts the block as this row;
    // nullptr: the block stays as it is (ToText and FromText do nothing either way).
    const Field* swappedOtherwise = nullptr;
};

// The integer types: written "%d", read with atol, stored in their low bits.
constexpr bool IsIntegerType(FieldType type)
{
    switch (type) {
    case FieldType::I8:
    case FieldType::U8:
    case FieldType::I16:
    case FieldType::U16:
    case FieldType::I32:
    case FieldType::U32:
    case FieldType::Bits32:
        return true;
    default:
        return false;
    }
}

constexpr TextForm FieldTextForm(FieldType type)
{
    if (IsIntegerType(type))
        return TextForm::Decimal;
    switch (type) {
    case FieldType::Flag:
        return TextForm::TrueFalse;
    case FieldType::Float:
        return TextForm::Fixed6;
    case FieldType::Double:
        return TextForm::Milli;
    case FieldType::Text:
        return TextForm::Chars;
    case FieldType::Enum:
        return TextForm::Name;
    case FieldType::Record:
    case FieldType::Union:
    case FieldType::Conv:
        return TextForm::Lines;
    default:
        return TextForm::None;
    }
}

// Bytes of a value of a fixed-width type; 0 for the others.
constexpr uint32_t FixedTypeSize(FieldType type)
{
    switch (type) {
    case FieldType::I8:
    case FieldType::U8:
    case FieldType::Flag:
        return 1;
    case FieldType::I16:
    case FieldType::U16:
        return 2;
    case FieldType::I32:
    case FieldType::U32:
    case FieldType::Bits32:
    case FieldType::Float:
        return 4;
    case FieldType::Double:
        return 8;
    default:
        return 0;
    }
}

namespace row {

constexpr Field Leaf(FieldType type, uint32_t offset, const char* key, uint32_t size = 0)
{
    Field f;
    f.offset = offset;
    f.type = type;
    f.key = key;
    f.form = FieldTextForm(type);
    f.size = size != 0 ? size : FixedTypeSize(type);
    return f;
}

constexpr Field I8(uint32_t offset, const char* key) { return Leaf(FieldType::I8, offset, key); }
constexpr Field U8(uint32_t offset, const char* key) { return Leaf(FieldType::U8, offset, key); }
constexpr Field I16(uint32_t offset, const char* key) { return Leaf(FieldType::I16, offset, key); }
constexpr Field U16(uint32_t offset, const char* key) { return Leaf(FieldType::U16, offset, key); }
constexpr Field I32(uint32_t offset, const char* key) { return Leaf(FieldType::I32, offset, key); }
constexpr Field U32(uint32_t offset, const char* key) { return Leaf(FieldType::U32, offset, key); }
constexpr Field Flag(uint32_t offset, const char* key) { return Leaf(FieldType::Flag, offset, key); }
constexpr Field Bits(uint32_t offset, const char* key) { return Leaf(FieldType::Bits32, offset, key); }
constexpr Field Float(uint32_t offset, const char* key) { return Leaf(FieldType::Float, offset, key); }
constexpr Field Double(uint32_t offset, const char* key) { return Leaf(FieldType::Double, offset, key); }

// At most size - 1 characters and a terminating NUL.
constexpr Field Text(uint32_t offset, const char* key, uint32_t size)
{
    return Leaf(FieldType::Text, offset, key, size);
}

// Up to size characters; a text that fills the field has no NUL.
constexpr Field TextFull(uint32_t offset, const char* key, uint32_t size)
{
    Field f = Leaf(FieldType::Text, offset, key, size);
    f.fit = TextFit::Full;
    return f;
}

// At most size - 1 characters and a NUL are stored; a field without a NUL is written whole.
constexpr Field TextWrittenWhole(uint32_t offset, const char* key, uint32_t size)
{
    Field f = Leaf(FieldType::Text, offset, key, size);
    f.fit = TextFit::StoredTerminated;
    return f;
}

constexpr Field Enum(uint32_t offset, const char* key, const EnumDef& def)
{
    Field f = Leaf(FieldType::Enum, offset, key);
    f.enumDef = &def;
    return f;
}

constexpr Field Rec(uint32_t offset, const char* key, const RecordTable& table)
{
    Field f = Leaf(FieldType::Record, offset, key);
    f.table = &table;
    return f;
}

// A union chosen as chosenBy says; a row before the union holds every selector field.
// key may be nullptr: the members' lines then go directly under the owner's key.
constexpr Field Union(uint32_t offset, const char* key, const UnionTable& u, SelectorRef chosenBy)
{
    Field f = Leaf(FieldType::Union, offset, key);
    f.unionDef = &u;
    f.selector = chosenBy;
    return f;
}

// A union chosen by the selector field at selectorOffset of the owner's record (32-bit, or
// one byte), read as the record lies; every element of an array of it has that selector.
constexpr Field Union(uint32_t offset, const char* key, const UnionTable& u, uint32_t selectorOffset,
                      uint8_t selectorBytes = 4)
{
    return Union(offset, key, u, selector::At(selectorOffset, selectorBytes));
}

// A union chosen by the owner's index argument (a mode that the owner's owner holds).
constexpr Field UnionByIndex(uint32_t offset, const char* key, const UnionTable& u)
{
    return Union(offset, key, u, selector::Index());
}

// An array of unions, each element chosen by its own selector: element n's lies at
// selectorOffset + n x selectorStride (a parallel array of selectorBytes-wide codes), read
// as the record lies. Give the element count with Array():
//   row::UnionPerElement(4608, "Parameter", kModuleParameterUnion, 4096, 4).Array(128)
constexpr Field UnionPerElement(uint32_t offset, const char* key, const UnionTable& u, uint32_t selectorOffset,
                                uint32_t selectorStride, uint8_t selectorBytes = 4)
{
    return Union(offset, key, u, selector::Each(selectorOffset, selectorStride, selectorBytes));
}

constexpr Field Conv(uint32_t offset, const char* key, uint32_t size, ConvFactory make)
{
    Field f = Leaf(FieldType::Conv, offset, key, size);
    f.make = make;
    return f;
}

constexpr Field Bytes(uint32_t offset, uint32_t size)
{
    return Leaf(FieldType::Bytes, offset, nullptr, size);
}

// size: the bytes the hook reads or writes (0 when it only looks at other rows).
constexpr Field Hook(uint32_t offset, uint32_t size, const FieldHooks& hooks, const char* key = nullptr)
{
    Field f = Leaf(FieldType::Hook, offset, key, size);
    f.hooks = &hooks;
    return f;
}

} // namespace row

namespace preset {

constexpr PresetAt Int(FieldType type, uint32_t offset, int64_t value)
{
    PresetAt p;
    p.offset = offset;
    p.type = type;
    p.value = value;
    return p;
}

constexpr PresetAt I8(uint32_t offset, int64_t value) { return Int(FieldType::I8, offset, value); }
constexpr PresetAt U8(uint32_t offset, int64_t value) { return Int(FieldType::U8, offset, value); }
constexpr PresetAt Flag(uint32_t offset, int64_t value) { return Int(FieldType::Flag, offset, value); }
constexpr PresetAt I16(uint32_t offset, int64_t value) { return Int(FieldType::I16, offset, value); }
constexpr PresetAt U16(uint32_t offset, int64_t value) { return Int(FieldType::U16, offset, value); }
constexpr PresetAt I32(uint32_t offset, int64_t value) { return Int(FieldType::I32, offset, value); }

constexpr PresetAt Float(uint32_t offset, double value)
{
    PresetAt p;
    p.offset = offset;
    p.type = FieldType::Float;
    p.real = value;
    return p;
}

constexpr PresetAt Double(uint32_t offset, double value)
{
    PresetAt p = Float(offset, value);
    p.type = FieldType::Double;
    return p;
}

// The text cut to size - 1 characters, the rest of the field zero.
constexpr PresetAt Text(uint32_t offset, uint32_t size, const char* text)
{
    PresetAt p;
    p.offset = offset;
    p.type = FieldType::Text;
    p.text = text;
    p.size = size;
    return p;
}

// A 32-bit bit-field word: the bits of clear cleared, the bits of set set, every other bit
// kept. Like every preset it works on the word as a PC-order number, before the swap.
constexpr PresetAt Bits(uint32_t offset, uint32_t set, uint32_t clear)
{
    PresetAt p = Int(FieldType::Bits32, offset, set);
    p.keepsOtherBits = true;
    p.clearBits = clear;
    return p;
}

// The converter's DefaultCamera as a 32-bit value.
constexpr PresetAt Camera(uint32_t offset)
{
    PresetAt p = I32(offset, 0);
    p.defaultCamera = true;
    return p;
}

} // namespace preset
