#pragma once
// What the record engine's tests share: small records defined here that cover every field
// type, the text of a converter in memory, and records drawn at random from a table (any
// bytes, or only values the text form represents exactly).
#include <algorithm>
#include <cmath>
#include <cstring>
#include <ostream>
#include <random>
#include <set>
#include <span>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "dll/engine/byte_order.h"
#include "dll/engine/conv_registry.h"
#include "dll/engine/element_no_converter.h"
#include "dll/engine/enum_conv.h"
#include "dll/engine/enum_def.h"
#include "dll/engine/record_engine.h"
#include "dll/engine/record_table_check.h"
#include "dll/engine/text_version.h"

// Test names and failure messages show a converter by its name, not its bytes.
inline void PrintTo(const ConvRegistration& entry, std::ostream* out)
{
    *out << entry.name;
}

namespace record_test {

// A parameterised test over converters, named after each.
inline std::string ConverterName(const testing::TestParamInfo<ConvRegistration>& info)
{
    return info.param.name;
}

// ---- Enumerations -----------------------------------------------------------------------

inline constexpr EnumMember kColourMembers[] = {{-1, "Clear"}, {0, "Black"}, {1, "Red"}, {7, "White"}};
inline constexpr EnumMember kColourAliases[] = {{1, "Crimson"}};
inline constexpr EnumDef kColourEnum{"CTestColourEnum", EnumWidth::Int32, kColourMembers, kColourAliases,
                                     EnumNoName::EmptyValue, nullptr, EnumUnmatched::Kept, 0};

inline constexpr EnumMember kModeMembers[] = {{0, "Auto"}, {1, "Manual"}, {2, "Off"}};
inline constexpr EnumDef kModeEnum{"CTestModeEnum", EnumWidth::Byte, kModeMembers, {}, EnumNoName::FixedName, "Auto",
                                   EnumUnmatched::FixedValue, 2};

inline constexpr EnumMember kShapeMembers[] = {{0, "None"}, {1, "Rect"}, {2, "Square"},
                                               {3, "Dot"},  {4, "Fill"}, {5, "Outline"}};
inline constexpr EnumDef kShapeEnum{"CTestShapeEnum", EnumWidth::Int32, kShapeMembers, {}, EnumNoName::FixedName,
                                    "None", EnumUnmatched::Kept, 0};

inline constexpr EnumMember kDivisionMembers[] = {{0, "Two"}, {1, "Three"}};
inline constexpr EnumDef kDivisionEnum{"CTestDivisionEnum", EnumWidth::Byte, kDivisionMembers, {},
                                       EnumNoName::FixedName, "Two", EnumUnmatched::Kept, 0};

// ---- Small records ----------------------------------------------------------------------

inline constexpr Field kPointFields[] = {row::I32(0, "PointX"), row::I32(4, "PointY")};
inline constexpr RecordTable kPointTable{"TestPoint", 8, kPointFields};
class CTestPointConv final : public CTableConv<kPointTable> {};

inline constexpr Field kSpotFields[] = {row::I16(0, "X"), row::I16(2, "Y")};
inline constexpr RecordTable kSpotTable{"TestSpot", 4, kSpotFields};

inline constexpr Field kRectFields[] = {row::I16(0, "Left"), row::I16(2, "Top"), row::I16(4, "Right"),
                                        row::I16(6, "Bottom")};
inline constexpr RecordTable kRectTable{"TestRect", 8, kRectFields};

inline constexpr Field kRangeFields[] = {row::U8(0, "Lower"), row::U8(1, "Upper")};
inline constexpr RecordTable kRangeTable{"TestRange", 2, kRangeFields};

// A figure: its layout chosen by a shape code that its owner holds.
inline constexpr UnionMember kFigureMembers[] = {
    {1, row::Rec(0, "Rect", kRectTable)},
    {2, row::Rec(0, "Rect", kRectTable)},
    {3, row::Rec(0, "Dot", kSpotTable)},
    {4, row::Enum(0, "Fill", kColourEnum)},
};
inline constexpr UnionTable kFigureUnion{"TestFigure", 8, kFigureMembers};
class CTestFigureConv final : public CUnionConv<kFigureUnion> {};

// Every field type once, arrays of one and two dimensions, a nested record, a union, a
// child converter and bytes carried through.
inline constexpr Field kSampleFields[] = {
    row::I8(0, "Small"),
    row::U8(1, "Byte"),
    row::I16(2, "Short"),
    row::U16(4, "Word"),
    row::Bytes(6, 2),
    row::I32(8, "Long"),
    row::U32(12, "Address"),
    row::Flag(16, "Enabled"),
    row::Enum(17, "Mode", kModeEnum),
    row::Bytes(18, 2),
    row::Bits(20, "Items"),
    row::Float(24, "Rate"),
    row::Bytes(28, 4),
    row::Double(32, "Value"),
    row::Text(40, "Name", 12),
    row::TextFull(52, "Code", 4),
    row::Enum(56, "Colour", kColourEnum),
    row::I16(60, "Pair").Array(2),
    row::U8(64, "Cells").Array(2, 3).KeyIndicesReversed(),
    row::Bytes(70, 2),
    row::Rec(72, "Origin", kPointTable),
    row::Rec(80, "Corner", kSpotTable).Array(2),
    row::Enum(88, "Shape", kShapeEnum),
    row::Union(92, "Figure", kFigureUnion, 88),
    row::Conv(100, "Extra", 8, &MakeConv<CTestPointConv>),
    row::Flag(108, "Lamp").Array(4),
    row::Double(112, "Limit").Array(2),
    row::I32(128, "Grid").Array(2, 2),
};
inline constexpr RecordTable kSampleTable{"Sample", 144, kSampleFields};
class CTestSampleConv final : public CTableConv<kSampleTable> {};

// A union chosen by a byte of its owner.
inline constexpr UnionMember kTargetMembers[] = {
    {0, row::Enum(0, "Invert", kColourEnum)},
    {1, row::Enum(0, "Target", kShapeEnum)},
};
inline constexpr UnionTable kTargetUnion{"TestTarget", 4, kTargetMembers};
inline constexpr Field kBinarizeFields[] = {
    row::Enum(0, "Binarize", kModeEnum),
    row::Enum(1, "Division", kDivisionEnum),
    row::Bytes(2, 2),
    row::Union(4, "Target", kTargetUnion, 1, 1),
    row::Rec(8, "Range", kRangeTable),
    row::Bytes(10, 2),
};
inline constexpr RecordTable kBinarizeTable{"TestBinarize", 12, kBinarizeFields};
class CTestBinarizeConv final : public CTableConv<kBinarizeTable> {};

// A record whose layout follows a mode that its owner's owner holds (the index argument);
// the members' lines go directly under the record's key.
inline constexpr UnionMember kJudgeMembers[] = {
    {0, row::U8(0, "Point").Array(8)},
    {1, row::Rec(0, "Point", kRangeTable).Array(4)},
};
inline constexpr UnionTable kJudgeUnion{"TestJudgePoints", 8, kJudgeMembers};
inline constexpr Field kJudgeFields[] = {
    row::Enum(0, "Method", kColourEnum),
    row::UnionByIndex(4, nullptr, kJudgeUnion),
};
inline constexpr RecordTable kJudgeTable{"TestJudge", 12, kJudgeFields};
class CTestJudgeConv final : public CTableConv<kJudgeTable> {};

// The synthetic converters, as the registry would list them.
inline const ConvRegistration kSyntheticConverters[] = {
    TableConvEntry<CTestPointConv>("CTestPointConv"),
    TableConvEntry<CTestSampleConv>("CTestSampleConv"),
    TableConvEntry<CTestBinarizeConv>("CTestBinarizeConv"),
    TableConvEntry<CTestJudgeConv>("CTestJudgeConv"),
    UnionConvEntry<CTestFigureConv>("CTestFigureConv"),
    EnumConvEntry<CEnumConv<kColourEnum>>("CTestColourEnum"),
    EnumConvEntry<CEnumConv<kModeEnum>>("CTestModeEnum"),
};

// ---- Text in memory ---------------------------------------------------------------------

inline std::string TextOf(CRecordConv& conv, const void* data, uint8_t swap, const std::string& key, int index = -1)
{
    CStdioFile out;
    out.OpenMemoryWrite();
    conv.ToText(data, &out, swap, key, index);
    return out.MemoryText();
}

inline ParamKeyMap MapOf(const std::string& text)
{
    CStdioFile in;
    in.OpenMemoryRead(text);
    ParamKeyMap map;
    ReadParamKeyMap(&in, &map);
    return map;
}

// Sets TextVersion for one test and puts the previous one back.
class ScopedTextVersion {
public:
    explicit ScopedTextVersion(const std::string& version) : previous_(GetTextVersion()) { SetTextVersion(version); }
    ~ScopedTextVersion() { SetTextVersion(previous_); }
    ScopedTextVersion(const ScopedTextVersion&) = delete;
    ScopedTextVersion& operator=(const ScopedTextVersion&) = delete;

private:
    std::string previous_;
};

// ---- Drawing records --------------------------------------------------------------------

using Rng = std::mt19937;

// The registered converter of that class name; a second registration under it fails.
inline const ConvRegistration* RegisteredConverter(std::string_view className)
{
    const ConvRegistration* found = nullptr;
    for (const ConvRegistration& entry : RegisteredConverters()) {
        if (className == entry.name) {
            EXPECT_EQ(found, nullptr) << className << " registered twice";
            found = &entry;
        }
    }
    return found;
}

inline const ConvRegistration* EntryOfFactory(ConvFactory make)
{
    for (const ConvRegistration& entry : kSyntheticConverters)
        if (entry.make == make)
            return &entry;
    for (const ConvRegistration& entry : RegisteredConverters())
        if (entry.make == make)
            return &entry;
    return nullptr;
}

inline int64_t Uniform(Rng& rng, int64_t low, int64_t high)
{
    return std::uniform_int_distribution<int64_t>(low, high)(rng);
}

// A text of whole characters that fits the capacity: printable ASCII and now and then a
// double-byte character.
inline std::string DrawText(Rng& rng, size_t capacity)
{
    std::string text;
    const size_t length = static_cast<size_t>(Uniform(rng, 0, static_cast<int64_t>(capacity)));
    while (text.size() < length) {
        if (text.size() + 2 <= length && Uniform(rng, 0, 5) == 0)
            text += "\x88\x9F"; // a kanji in code page 932
        else
            text += static_cast<char>(Uniform(rng, 0x20, 0x7E));
    }
    return text;
}

// The low width bytes of value, in the PC's (little-endian) order.
inline void StoreWidth(uint8_t* at, uint32_t width, int64_t value)
{
    std::memcpy(at, &value, width);
}

inline void DrawRepresentableRows(std::span<const Field> rows, uint8_t* base, uint32_t size, Rng& rng, int index);
inline int DrawRepresentableEntry(const ConvRegistration& entry, uint8_t* at, Rng& rng);

inline void DrawRepresentable(const RecordTable& table, uint8_t* base, Rng& rng, int index = -1)
{
    DrawRepresentableRows(table.fields, base, table.size, rng, index);
}

inline void DrawRepresentableElement(const Field& row, uint8_t* at, Rng& rng)
{
    if (IsIntegerType(row.type)) {
        const int64_t value = row.rangeChecked ? Uniform(rng, row.rangeLow, row.rangeHigh)
                                               : Uniform(rng, INT32_MIN, INT32_MAX);
        StoreWidth(at, FixedTypeSize(row.type), value);
        return;
    }
    switch (row.type) {
    case FieldType::Flag:
        at[0] = static_cast<uint8_t>(Uniform(rng, 0, 1));
        break;
    case FieldType::Float: // whole 64ths: six decimals print them exactly
        StoreField(at, static_cast<float>(Uniform(rng, -(1 << 20), 1 << 20)) / 64.0f);
        break;
    case FieldType::Double: // whole thousandths, computed as the reader computes them
        StoreField(at, static_cast<double>(Uniform(rng, -1000000000, 1000000000)) / 1000.0);
        break;
    case FieldType::Text: {
        const std::string text = DrawText(rng, row.fit == TextFit::Full ? row.size : row.size - 1);
        std::memset(at, 0, row.size);
        std::memcpy(at, text.data(), text.size());
        break;
    }
    case FieldType::Enum: {
        const auto& members = row.enumDef->members;
        const int32_t value = members[static_cast<size_t>(Uniform(rng, 0, static_cast<int64_t>(members.size()) - 1))].value;
        StoreWidth(at, FieldElementSize(row), value);
        break;
    }
    case FieldType::Record:
        DrawRepresentable(*row.table, at, rng);
        break;
    case FieldType::Conv:
        // A child is called with index -1, which chooses no member of a union.
        if (const ConvRegistration* entry = EntryOfFactory(row.make); entry && !entry->unionTable)
            DrawRepresentableEntry(*entry, at, rng);
        break;
    default:
        break;
    }
}

inline const UnionMember& DrawMember(const UnionTable& u, Rng& rng)
{
    return u.members[static_cast<size_t>(Uniform(rng, 0, static_cast<int64_t>(u.members.size()) - 1))];
}

// Fills a union's block with a member chosen at random; returns its selector.
inline int32_t DrawRepresentableUnion(const UnionTable& u, uint8_t* at, Rng& rng)
{
    const UnionMember& m = DrawMember(u, rng);
    DrawRepresentableRows(std::span<const Field>(&m.field, 1), at, u.size, rng, -1);
    return m.selector;
}

// A code of a list, drawn.
inline int32_t DrawCode(std::span<const int32_t> codes, Rng& rng)
{
    return codes[static_cast<size_t>(Uniform(rng, 0, static_cast<int64_t>(codes.size()) - 1))];
}

// A record of a registered converter's layout whose every value the text form represents,
// in the PC's order; returns the index to call the converter with (a union's selector, else
// -1). A layout of codes stores one of them in its first bytes.
inline int DrawRepresentableEntry(const ConvRegistration& entry, uint8_t* at, Rng& rng)
{
    if (entry.table) {
        DrawRepresentable(*entry.table, at, rng);
    } else if (entry.unionTable) {
        return DrawRepresentableUnion(*entry.unionTable, at, rng);
    } else if (entry.enumDef) {
        std::vector<int32_t> codes;
        for (const EnumMember& m : entry.enumDef->members)
            codes.push_back(m.value);
        StoreWidth(at, entry.size, DrawCode(codes, rng));
    } else if (entry.codes) {
        StoreWidth(at, 4, DrawCode(entry.codes(), rng));
    }
    return -1;
}

// Stores the selector of element place of a union row so that the record, read in the
// PC's order (swap 0), chooses value: reversed for a selector always read in the sensor's.
inline void StoreSelector(uint8_t* base, const SelectorRef& selector, uint32_t place, int64_t value)
{
    uint8_t* at = base + selector.OffsetOf(place);
    StoreWidth(at, selector.width, value);
    if (selector.order == SelectorOrder::Sensor)
        ReverseBytes(at, selector.width);
}

inline void DrawRepresentableRows(std::span<const Field> rows, uint8_t* base, uint32_t size, Rng& rng, int index)
{
    std::memset(base, 0, size);
    for (const Field& row : rows) {
        if (!FieldFits(row, size))
            continue;
        const uint32_t stride = FieldStride(row);
        if (row.type == FieldType::Union) {
            // Every element: a member of its own where each element has its own selector,
            // else the one member that the shared selector (or the owner's mode) names.
            const SelectorRef& selector = row.selector;
            const UnionMember* shared = nullptr;
            for (uint32_t e = 0; e < FieldElementCount(row) && !row.unionDef->members.empty(); ++e) {
                uint8_t* at = base + row.offset + e * stride;
                if (selector.IsIndex()) {
                    // The owner's mode chooses; draw the member it names, if any.
                    for (const UnionMember& m : row.unionDef->members)
                        if (m.selector == index)
                            DrawRepresentableRows(std::span<const Field>(&m.field, 1), at, row.unionDef->size, rng,
                                                  -1);
                    continue;
                }
                const UnionMember& m = shared ? *shared : DrawMember(*row.unionDef, rng);
                if (selector.stride == 0)
                    shared = &m;
                DrawRepresentableRows(std::span<const Field>(&m.field, 1), at, row.unionDef->size, rng, -1);
                if (selector.stride != 0 || e == 0)
                    StoreSelector(base, selector, e, m.selector);
            }
            continue;
        }
        for (uint32_t e = 0; e < FieldElementCount(row); ++e)
            DrawRepresentableElement(row, base + row.offset + e * stride, rng);
    }
}

// Random bytes, with limits. Doubles are always kept within a million, read in either byte
// order (or NaN or an infinity); that every double's text reads back to itself is the param
// text tests' concern. FirstPass adds what the first pass must carry through
// unchanged: values inside a row's range (outside it they are replaced when read), a NUL in
// the texts that are written whole without one, and union selectors that name a member (or
// nothing is written to read back).
enum class RandomLimits { DoublesOnly, FirstPass };

inline void DrawRandomRows(std::span<const Field> rows, uint8_t* base, uint32_t size, Rng& rng, RandomLimits limits);

inline void DrawRandom(const RecordTable& table, uint8_t* base, Rng& rng, RandomLimits limits)
{
    for (uint32_t i = 0; i < table.size; ++i)
        base[i] = static_cast<uint8_t>(rng());
    DrawRandomRows(table.fields, base, table.size, rng, limits);
}

inline void DrawRandomRows(std::span<const Field> rows, uint8_t* base, uint32_t size, Rng& rng, RandomLimits limits)
{
    const bool firstPass = limits == RandomLimits::FirstPass;
    for (const Field& row : rows) {
        if (!FieldFits(row, size))
            continue;
        const uint32_t stride = FieldStride(row);
        const UnionMember* shared = nullptr; // a union array's member under one shared selector
        for (uint32_t e = 0; e < FieldElementCount(row); ++e) {
            uint8_t* at = base + row.offset + e * stride;
            if (row.type == FieldType::Double) {
                const double value = LoadField<double>(at);
                if (std::isfinite(value) && std::fabs(value) > 1e6)
                    StoreField(at, std::uniform_real_distribution<double>(-1e6, 1e6)(rng));
                // Read in the sensor's order (swap 1) this byte leads the value: kept below 0x40
                // it gives a value below 2, so the double is within bounds in either order.
                at[0] &= 0x3F;
            } else if (row.rangeChecked && firstPass) {
                StoreWidth(at, FixedTypeSize(row.type), Uniform(rng, row.rangeLow, row.rangeHigh));
            } else if (row.type == FieldType::Text && row.fit == TextFit::StoredTerminated && firstPass) {
                at[row.size - 1] = 0; // written whole without it, but read back with one
            } else if (row.type == FieldType::Record) {
                DrawRandomRows(row.table->fields, at, row.table->size, rng, limits);
            } else if (row.type == FieldType::Conv) {
                if (const ConvRegistration* entry = EntryOfFactory(row.make); entry && entry->table)
                    DrawRandomRows(entry->table->fields, at, entry->table->size, rng, limits);
            } else if (row.type == FieldType::Union) {
                // Every element of an array: one member each where each has its own selector.
                const auto& members = row.unionDef->members;
                if (members.empty())
                    continue;
                const SelectorRef& selector = row.selector;
                const UnionMember* m = shared ? shared : &DrawMember(*row.unionDef, rng);
                if (selector.stride == 0)
                    shared = m;
                if (firstPass && !selector.IsIndex() && (selector.stride != 0 || e == 0))
                    StoreSelector(base, selector, e, m->selector);
                else if (!firstPass && !selector.IsIndex())
                    m = nullptr; // the drawn selector decides
                if (m)
                    DrawRandomRows(std::span<const Field>(&m->field, 1), at, row.unionDef->size, rng, limits);
                else
                    for (const UnionMember& any : members) // every member's doubles stay in bounds
                        DrawRandomRows(std::span<const Field>(&any.field, 1), at, row.unionDef->size, rng,
                                       RandomLimits::DoublesOnly);
            }
        }
    }
}

// ---- Walking the registry --------------------------------------------------------------

struct ExpectedRegistration {
    const char* name;
    uint32_t size;
};

// Each class registered once under its name, with its record size: a converter left out of
// the registry would be missed by every test that walks it.
inline void ExpectRegistered(std::span<const ExpectedRegistration> classes)
{
    for (const ExpectedRegistration& c : classes) {
        const ConvRegistration* entry = RegisteredConverter(c.name);
        ASSERT_NE(entry, nullptr) << c.name << " is not registered";
        EXPECT_EQ(entry->size, c.size) << c.name;
    }
}

inline const std::string kLibraryVersionText = std::to_string(kLibraryDataVersion);

// The text versions the converters are read at: the library's own first, then each limit of
// every version window that a registered layout names, and the versions either side of it.
inline std::vector<std::string> TextVersionsToWalk()
{
    std::set<int64_t> versions;
    const auto addWindow = [&](const Field& row) {
        if (row.oldKey == OldKey::None)
            return;
        for (const int64_t limit : {int64_t{row.newKeyAbove}, int64_t{row.newKeyBelow}})
            if (limit != kNoVersionLimit)
                for (const int64_t v : {limit - 1, limit, limit + 1})
                    if (v >= 0 && v != kLibraryDataVersion)
                        versions.insert(v);
    };
    for (const ConvRegistration& entry : RegisteredConverters()) {
        if (entry.table)
            ForEachRow(*entry.table, addWindow);
        if (entry.unionTable)
            ForEachRow(*entry.unionTable, addWindow);
    }
    std::vector<std::string> texts{kLibraryVersionText};
    for (const int64_t v : versions)
        texts.push_back(std::to_string(v));
    return texts;
}

// The indices a converter is called with: -1 for a record of fixed layout; for a union
// each member's selector, one above them all and a negative one (which choose none).
inline std::vector<int> IndicesOf(const ConvRegistration& entry)
{
    if (!entry.unionTable)
        return {-1};
    std::vector<int> indices{-7};
    int highest = 0;
    for (const UnionMember& m : entry.unionTable->members) {
        indices.push_back(m.selector);
        highest = std::max(highest, m.Last());
    }
    indices.push_back(highest + 1);
    return indices;
}

// The index as an owner hands it over with swap or flag 1: in the sensor's order.
inline int SensorIndex(int index)
{
    return index == -1 ? -1 : static_cast<int32_t>(SwapLong(static_cast<uint32_t>(index)));
}

inline void AddRowKeys(std::span<const Field> rows, const std::string& key, std::set<std::string>& keys);

inline void AddTableKeys(const RecordTable& table, const std::string& key, std::set<std::string>& keys)
{
    AddRowKeys(table.fields, table.rootKey ? MakeParamKey(key, table.rootKey) : key, keys);
}

inline void AddEntryKeys(const ConvRegistration& entry, const std::string& key, std::set<std::string>& keys)
{
    if (entry.table) {
        AddTableKeys(*entry.table, key, keys);
    } else if (entry.unionTable) {
        for (const UnionMember& m : entry.unionTable->members)
            AddRowKeys(std::span<const Field>(&m.field, 1), key, keys);
    } else {
        keys.insert(key);
    }
}

// The keys of one element of a row whose own key is at.
inline void AddElementKeys(const Field& row, const std::string& at, std::set<std::string>& keys)
{
    switch (row.type) {
    case FieldType::Record:
        AddTableKeys(*row.table, at, keys);
        break;
    case FieldType::Conv:
        if (const ConvRegistration* entry = EntryOfFactory(row.make))
            AddEntryKeys(*entry, at, keys);
        break;
    case FieldType::Union:
        for (const UnionMember& m : row.unionDef->members)
            AddRowKeys(std::span<const Field>(&m.field, 1), at, keys);
        break;
    case FieldType::Bytes:
    case FieldType::Hook:
        break;
    default:
        keys.insert(at);
        break;
    }
}

inline void AddRowKeys(std::span<const Field> rows, const std::string& key, std::set<std::string>& keys)
{
    for (const Field& row : rows) {
        const bool keyed = row.key && *row.key;
        if (!keyed && row.type != FieldType::Union)
            continue;
        const uint32_t inner = row.count2 != 0 ? row.count2 : 1;
        for (uint32_t e = 0; e < std::max<uint32_t>(row.count1, 1) * inner; ++e) {
            int i = row.count1 == 0 ? -1 : static_cast<int>(e / inner);
            int j = row.count2 == 0 ? -1 : static_cast<int>(e % inner);
            if (row.keyIndicesReversed && row.count2 != 0)
                std::swap(i, j);
            AddElementKeys(row, keyed ? MakeParamKey(key, row.key, i, j) : key, keys);
            // The forms of older texts: another name, no index, the owner's key.
            if (row.oldName && *row.oldName)
                AddElementKeys(row, MakeParamKey(key, row.oldName, i, j), keys);
            if (row.oldKey == OldKey::NoIndex && keyed)
                AddElementKeys(row, MakeParamKey(key, row.key), keys);
            if (row.oldKey == OldKey::OwnerKey)
                AddElementKeys(row, key, keys);
        }
    }
}

// Every key the converter's layout may read under key, in the form of every text version,
// for every member of its unions.
inline std::set<std::string> LayoutKeys(const ConvRegistration& entry, const std::string& key)
{
    std::set<std::string> keys;
    AddEntryKeys(entry, key, keys);
    return keys;
}

// What a text without any of a record's keys leaves in it, as the rows say (read in the
// PC's order at the library's version): kept values, the value a row stores for a missing
// key, an unmatched enumeration's fixed value, a kept value outside a row's range replaced,
// zero bytes where a table starts from them. Bytes under rules of their own (a hook, a
// preset, a child converter of unknown layout) are unknown.
class MissingKeyRule {
public:
    // record: the record before reading, in the PC's order; index as the converter gets it.
    MissingKeyRule(const ConvRegistration& entry, std::vector<uint8_t> record, int index)
        : expected_(std::move(record)), known_(expected_.size(), true)
    {
        Entry(entry, 0, index);
    }

    const std::vector<uint8_t>& Expected() const { return expected_; }
    bool Known(size_t at) const { return known_[at]; }

private:
    void Unknown(uint32_t at, uint32_t size)
    {
        std::fill(known_.begin() + at, known_.begin() + std::min<size_t>(at + size, known_.size()), false);
    }

    void Entry(const ConvRegistration& entry, uint32_t at, int index)
    {
        if (entry.table) {
            Table(*entry.table, at, index);
        } else if (entry.unionTable) {
            if (const UnionMember* m = UnionMemberOf(*entry.unionTable, index, 0))
                Rows(std::span<const Field>(&m->field, 1), at, entry.unionTable->size, -1);
        } else if (entry.enumDef) {
            Enum(*entry.enumDef, at);
        } else if (!entry.codes) {
            Unknown(at, entry.size);
        }
    }

    void Enum(const EnumDef& def, uint32_t at)
    {
        if (def.unmatched == EnumUnmatched::FixedValue)
            StoreWidth(&expected_[at], FixedTypeSize(EnumValueType(def)), def.fixedValue);
    }

    void MarkPresets(const RecordTable& table, uint32_t at)
    {
        for (const Field& row : table.fields) {
            if (!FieldFits(row, table.size))
                continue;
            for (uint32_t e = 0; e < FieldElementCount(row); ++e) {
                const uint32_t element = at + row.offset + e * FieldStride(row);
                if (row.presetKind != PresetKind::None || row.presetInsideCount != 0)
                    Unknown(element, FieldElementSize(row));
                if (row.type == FieldType::Record)
                    MarkPresets(*row.table, element);
            }
        }
        for (const PresetAt& p : table.presets)
            Unknown(at + p.offset, p.type == FieldType::Text ? p.size : FixedTypeSize(p.type));
    }

    void Table(const RecordTable& table, uint32_t at, int index = -1)
    {
        if (table.start == ReadStart::ZeroThenPresets)
            std::fill(expected_.begin() + at, expected_.begin() + at + table.size, uint8_t{0});
        if (table.start != ReadStart::Kept)
            MarkPresets(table, at);
        Rows(table.fields, at, table.size, index);
    }

    void Rows(std::span<const Field> rows, uint32_t at, uint32_t size, int index)
    {
        for (const Field& row : rows)
            if (FieldFits(row, size))
                for (uint32_t e = 0; e < FieldElementCount(row); ++e)
                    Element(row, at, at + row.offset + e * FieldStride(row), e, index);
    }

    void Element(const Field& row, uint32_t record, uint32_t at, uint32_t place, int index)
    {
        uint8_t* bytes = &expected_[at];
        const uint32_t size = FieldElementSize(row);
        if (IsIntegerType(row.type)) {
            int64_t value = row.missingStores ? row.missingValue : LoadInt(row.type, bytes, false);
            if (row.rangeChecked && (value < row.rangeLow || value > row.rangeHigh))
                value = row.rangeStore;
            StoreWidth(bytes, size, value);
            return;
        }
        switch (row.type) {
        case FieldType::Flag:
        case FieldType::Enum:
            if (row.missingStores)
                StoreWidth(bytes, size, row.missingValue);
            else if (row.type == FieldType::Enum)
                Enum(*row.enumDef, at);
            break;
        case FieldType::Float:
            if (row.missingStores)
                StoreField(bytes, static_cast<float>(row.missingValue));
            break;
        case FieldType::Double:
            if (row.missingStores)
                StoreField(bytes, static_cast<double>(row.missingValue));
            break;
        case FieldType::Text:
            if (row.missingStores)
                std::memset(bytes, 0, size);
            break;
        case FieldType::Record:
            Table(*row.table, at);
            break;
        case FieldType::Conv:
            if (const ConvRegistration* entry = EntryOfFactory(row.make))
                Entry(*entry, at, -1);
            else
                Unknown(at, size);
            break;
        case FieldType::Union: {
            // Chosen by its selector as it now stands, as the reader chooses it.
            const int32_t selector = ReadSelector(row.selector, &expected_[record], place, index, 0);
            if (const UnionMember* m = UnionMemberBySelector(*row.unionDef, selector))
                Rows(std::span<const Field>(&m->field, 1), at, row.unionDef->size, -1);
            break;
        }
        case FieldType::Hook:
            if (row.hooks->fromText)
                Unknown(0, static_cast<uint32_t>(known_.size())); // a hook may change anything
            break;
        default:
            break;
        }
    }

    std::vector<uint8_t> expected_;
    std::vector<bool> known_;
};

} // namespace record_test
