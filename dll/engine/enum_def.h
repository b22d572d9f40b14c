#pragma once
// An enumeration of the setting data as data: its (value, name) pairs, the older names it
// still reads, and its two policies. The record engine and the enumeration converter
// classes run every enumeration through the functions below.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "dll/engine/param_text.h"
#include "platform/stdio_file.h"

enum class EnumWidth : uint8_t {
    Int32, // a 32-bit signed field in the record's byte order
    Byte,  // one unsigned byte: never swapped
};

// What ToText writes for a value that has no name.
enum class EnumNoName : uint8_t {
    EmptyValue, // "key=" with nothing behind the '='
    NoLine,     // nothing at all
    FixedName,  // "key=" + fixedName
};

// What FromText stores for a missing key or a text that matches no name.
enum class EnumUnmatched : uint8_t {
    Kept,       // the field keeps its present value
    FixedValue, // fixedValue is stored
};

struct EnumMember {
    int32_t value;
    const char* name;
};

struct EnumDef {
    const char* className;              // "CCameraEnum"
    EnumWidth width;
    std::span<const EnumMember> members; // written and read
    std::span<const EnumMember> aliases; // read only (older names of the same codes)
    EnumNoName noName;
    const char* fixedName;               // with EnumNoName::FixedName
    EnumUnmatched unmatched;
    int32_t fixedValue;                  // with EnumUnmatched::FixedValue
};

// The name of a value, or nullptr when the value has none.
const char* EnumNameOf(const EnumDef& def, int32_t value);
// True and the value when the text equals a name or an alias exactly (case-sensitive).
bool EnumValueOf(const EnumDef& def, std::string_view name, int32_t& value);

// The text one value is written as, following the class's policy; nullptr when the value
// writes no line.
const char* EnumTextOf(const EnumDef& def, int32_t value);
// Writes the line of one enumerated value under its complete key, following the class's
// policy; 1 when a line was written, 0 when none.
int EnumWriteText(const EnumDef& def, const std::string& key, int32_t value, CStdioFile* out);
// The value FromText stores for the key: the named value when the text matches, else the
// class's unmatched policy applied to current (a missing key counts as unmatched text).
int32_t EnumReadText(const EnumDef& def, const std::string& key, const ParamKeyMap& map, int32_t current);
