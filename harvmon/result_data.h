#pragma once
// The result data of one record as gleanor reads it: per module of the type, two int32 words
// (camera index from 0, image number) and then the values of the module's items, each of its
// item's size: 1 to 4 bytes an unsigned integer, least significant byte first; any other
// size an 8-byte IEEE double. Every read checks that the data holds all the bytes it needs.
#include <cstdint>
#include <cstring>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "common/little_endian.h"
#include "dll/exports/exports.h"
#include "platform/system_time.h"

// Bytes the value of an item of that size takes in the data.
inline int ValueWidth(int32_t size)
{
    return size >= 1 && size <= 4 ? size : 8;
}

// One value as it lies in the data.
struct RawValue {
    bool isInteger = false; // sizes 1 to 4
    uint32_t integer = 0;   // the unsigned integer, missing high bytes zero
    double real = 0;        // the double (sizes other than 1 to 4)

    double AsDouble() const { return isInteger ? static_cast<double>(integer) : real; }
};

// The value of an item of `size` at `offset`; none when the data does not hold all its bytes
// (a negative offset included). Inline: the statistics read every value of every record on
// each refresh.
inline std::optional<RawValue> ReadRawValue(std::span<const char> data, int64_t offset, int32_t size)
{
    const int width = ValueWidth(size);
    if (offset < 0 || offset > static_cast<int64_t>(data.size()) - width)
        return std::nullopt;
    const auto* bytes = reinterpret_cast<const unsigned char*>(data.data()) + offset;
    // Fixed-width reads, each one load, where a loop over the width took a branch per byte.
    uint64_t bits = 0;
    switch (width) {
    case 1:
        bits = bytes[0];
        break;
    case 2:
        bits = Le16(bytes);
        break;
    case 3:
        bits = Le16(bytes) | static_cast<uint32_t>(bytes[2]) << 16;
        break;
    case 4:
        bits = Le32(bytes);
        break;
    default:
        bits = Le64(bytes);
        break;
    }
    RawValue value;
    if (width <= 4) {
        value.isInteger = true;
        value.integer = static_cast<uint32_t>(bits);
    } else {
        std::memcpy(&value.real, &bits, sizeof bits);
    }
    return value;
}
// The int32 word at `offset`; none when it does not fit.
std::optional<int32_t> ReadWord(std::span<const char> data, int64_t offset);

// Bytes before the first value of each module: camera index and image number.
inline constexpr int kModuleHeaderSize = 8;

// Visits the values of a record in item order: `visit(index, item, value)` for each item
// whose value fits, the walk skipping kModuleHeaderSize bytes wherever the module number
// changes (before the first item too). Stops at the first value that does not fit, or when
// `visit` returns false.
template <typename Visit>
void WalkResultData(std::span<const ResultItemDef> items, std::span<const char> data, Visit&& visit)
{
    int64_t offset = 0;
    bool first = true;
    int32_t module = 0;
    for (size_t i = 0; i < items.size(); ++i) {
        const ResultItemDef& item = items[i];
        if (first || item.moduleNo != module) {
            offset += kModuleHeaderSize;
            module = item.moduleNo;
            first = false;
        }
        const std::optional<RawValue> value = ReadRawValue(data, offset, item.size);
        if (!value)
            return;
        if (!visit(i, item, value->AsDouble()))
            return;
        offset += ValueWidth(item.size);
    }
}

// Far wider fields or finer decimals than this are no number format a sensor gives: a column
// definition asking for more (its width and decimals are whatever the file says) is held to
// it, so that a value's text stays small.
inline constexpr int kMaxValueDigits = 64;

// The value's text as the item's format numbers give it ("%W.Df", each number held to
// kMaxValueDigits); "%4.1f" when the width or the decimals are negative (not given in the
// column definition), as the graph labels do. Every text of a value by its column definition
// (panes, pictures, CSV files) is made here.
void AppendValueText(std::string& out, double value, int width, int decimals);
std::string ValueText(double value, int width, int decimals);

// A text field of a column definition, up to its first zero byte (or all 64 bytes).
std::string FieldText(const char (&field)[64]);
// "%03d_%s_%s" of module number, item name and model text: the key of an item's values.
std::string ItemKey(int module, std::string_view name, std::string_view model);
// "%03d_%04d" of station and type: the key of a station's type.
std::string StationTypeKey(int station, int type);

// Arrival times compared as calendar times in whole seconds; a year below 1900 counts as
// time 0.
int64_t CalendarSeconds(const SystemTime& time);
// Year, month and day all 0: no time yet.
inline bool IsZeroDate(const SystemTime& time)
{
    return time.year == 0 && time.month == 0 && time.day == 0;
}
