/*
 * Brings a record into the form it would have after being written as text and read back over the
 * presets. The presets are first expanded into a byte image, then the table's rows are walked
 * recursively through nested records and unions. The record is changed in place, and only
 * enumerated codes and union bytes are touched.
 */
#include "dll/modules/preset_normalise.h"

#include <algorithm>
#include <cstring>
#include <span>
#include <vector>

#include "dll/engine/byte_order.h"
#include "dll/engine/enum_def.h"
#include "dll/engine/field_access.h"
#include "dll/engine/record_engine.h"

namespace {

// The bytes the presets write (the same over zero bytes and over FF bytes) and their values.
struct PresetBytes {
    std::vector<uint8_t> value;
    std::vector<bool> written;

    explicit PresetBytes(const RecordTable& table) : value(table.size, 0), written(table.size, false)
    {
        // Two opposite fills tell a preset of 0 or 0xFF from a byte left alone: an unwritten byte
        // ends as 00 in one buffer and FF in the other.
        std::vector<uint8_t> ones(table.size, 0xFF);
        ApplyPresets(table, value.data(), 0);
        ApplyPresets(table, ones.data(), 0);
        for (size_t n = 0; n < value.size(); ++n)
            written[n] = value[n] == ones[n];
    }

    bool All(uint32_t at, uint32_t size) const
    {
        return std::all_of(written.begin() + at, written.begin() + at + size, [](bool b) { return b; });
    }
};

// Whether the line of code reads back as a code: a name, or a fixed name the reader knows.
bool ReadsBack(const EnumDef& def, int32_t code)
{
    const char* name = EnumNameOf(def, code);
    if (!name && def.noName == EnumNoName::FixedName)
        name = def.fixedName;
    int32_t value = 0;
    return name && EnumValueOf(def, name, value);
}

struct Normaliser {
    const PresetBytes& presets;
    uint8_t* record;

    void Enum(const Field& row, uint32_t at)
    {
        const EnumDef& def = *row.enumDef;
        const FieldType type = EnumValueType(def);
        const uint32_t size = FixedTypeSize(type);
        // Without a preset over its full width the code stays as it is, since there is no preset
        // value to fall back on.
        if (!presets.All(at, size))
            return;
        const int64_t code = LoadInt(type, record + at, false);
        // Only four-byte codes are also tried in swapped order; a code that reads back in either
        // order is kept.
        if (ReadsBack(def, static_cast<int32_t>(code)) ||
            (size == 4 && ReadsBack(def, static_cast<int32_t>(LoadInt(type, record + at, true)))))
            return;
        if (def.unmatched == EnumUnmatched::FixedValue)
            StoreInt(type, record + at, def.fixedValue, false);
        else
            std::memcpy(record + at, presets.value.data() + at, size);
    }

    // The member that the selector of element place names, read in either byte order.
    static const UnionMember* Member(const Field& row, const uint8_t* owner, uint32_t place)
    {
        // An index selector depends on the caller's index, which is not known here, so no member
        // is chosen.
        if (row.selector.IsIndex())
            return nullptr;
        for (const int order : {0, 1})
            if (const UnionMember* m =
                    UnionMemberBySelector(*row.unionDef, ReadSelector(row.selector, owner, place, -1, order)))
                return m;
        return nullptr;
    }

    void Union(const Field& row, uint32_t owner, uint32_t at, uint32_t place)
    {
        const UnionTable& u = *row.unionDef;
        const UnionMember* m = Member(row, record + owner, place);
        // With no member the range is empty, so every preset byte of the union is restored. With a
        // member at offset 0 and 4 bytes long in an 8-byte union, only bytes 4 to 7 can change.
        const uint32_t from = m ? m->field.offset : 0;
        const uint32_t to = m ? m->field.offset + FieldExtent(m->field) : 0;
        for (uint32_t n = 0; n < u.size; ++n)
            if ((n < from || n >= to) && presets.written[at + n])
                record[at + n] = presets.value[at + n];
        // The member's offset counts from the union's start, hence the union's own position and
        // size are passed on.
        if (m)
            Rows(std::span<const Field>(&m->field, 1), at, u.size);
    }

    void Rows(std::span<const Field> rows, uint32_t at, uint32_t size)
    {
        // Table order matters: a union reads its selector from the record as earlier rows have
        // left it.
        for (const Field& row : rows) {
            if (!FieldFits(row, size))
                continue;
            for (uint32_t e = 0; e < FieldElementCount(row); ++e) {
                const uint32_t element = at + row.offset + e * FieldStride(row);
                if (row.type == FieldType::Enum)
                    Enum(row, element);
                else if (row.type == FieldType::Record)
                    Rows(row.table->fields, element, row.table->size);
                else if (row.type == FieldType::Union)
                    Union(row, at, element, e);
            }
        }
    }
};

} // namespace

void NormalisePresetRecord(const RecordTable& table, uint8_t* record)
{
    if (!record)
        return;
    const PresetBytes presets(table);
    Normaliser{presets, record}.Rows(table.fields, 0, table.size);
}
