/*
 * Translates enumeration codes to text and back by linear search through the definition's member
 * lists. Writing goes from EnumWriteText through EnumTextOf to the members alone, so an alias is
 * read but never written; reading tries the members, then the aliases, and otherwise falls back on
 * the unmatched policy.
 */
#include "dll/engine/enum_def.h"

namespace {

const EnumMember* FindByValue(std::span<const EnumMember> members, int32_t value)
{
    // The first match wins, so where two members share a value, the earlier one gives the name
    // that is written.
    for (const EnumMember& m : members)
        if (m.value == value)
            return &m;
    return nullptr;
}

const EnumMember* FindByName(std::span<const EnumMember> members, std::string_view name)
{
    for (const EnumMember& m : members)
        if (name == m.name)
            return &m;
    return nullptr;
}

// A byte field holds 0 to 255 whatever the caller widened it to.
int32_t AsField(const EnumDef& def, int32_t value)
{
    return def.width == EnumWidth::Byte ? static_cast<uint8_t>(value) : value;
}

} // namespace

const char* EnumNameOf(const EnumDef& def, int32_t value)
{
    const EnumMember* m = FindByValue(def.members, value);
    return m ? m->name : nullptr;
}

bool EnumValueOf(const EnumDef& def, std::string_view name, int32_t& value)
{
    const EnumMember* m = FindByName(def.members, name);
    if (!m)
        m = FindByName(def.aliases, name);
    if (!m)
        return false;
    // Assigned only on a match; EnumReadText relies on this to keep the fallback it has already
    // placed in its result.
    value = m->value;
    return true;
}

const char* EnumTextOf(const EnumDef& def, int32_t value)
{
    // A byte code is narrowed before the lookup, so -1 is searched as 255.
    if (const char* name = EnumNameOf(def, AsField(def, value)))
        return name;
    switch (def.noName) {
    case EnumNoName::NoLine:
        return nullptr;
    case EnumNoName::FixedName:
        return def.fixedName;
    case EnumNoName::EmptyValue:
        break;
    }
    return "";
}

int EnumWriteText(const EnumDef& def, const std::string& key, int32_t value, CStdioFile* out)
{
    const char* text = EnumTextOf(def, value);
    return text ? WriteParamLine(key, text, out) : 0;
}

int32_t EnumReadText(const EnumDef& def, const std::string& key, const ParamKeyMap& map, int32_t current)
{
    // The fallback goes in first and a matching name overwrites it.
    int32_t result = def.unmatched == EnumUnmatched::FixedValue ? def.fixedValue : AsField(def, current);
    // A missing key reads as an empty text, which no name equals.
    const std::string_view* text = key.empty() ? nullptr : map.Find(key);
    EnumValueOf(def, text ? *text : std::string_view(), result);
    return result;
}
