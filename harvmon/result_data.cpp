#include "harvmon/result_data.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <ctime>

#include "platform/format.h"

std::optional<int32_t> ReadWord(std::span<const char> data, int64_t offset)
{
    const std::optional<RawValue> value = ReadRawValue(data, offset, 4);
    if (!value)
        return std::nullopt;
    return static_cast<int32_t>(value->integer);
}

void AppendValueText(std::string& out, double value, int width, int decimals)
{
    if (width < 0 || decimals < 0) {
        width = 4;
        decimals = 1;
    }
    width = std::min(width, kMaxValueDigits);
    decimals = std::min(decimals, kMaxValueDigits);
    // printf's "%*.*f" without its cost per call: to_chars gives the same exactly rounded
    // digits, whatever the process locale; what does not fit the buffer goes through Format.
    char text[128];
    const std::to_chars_result done =
        std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, decimals);
    if (done.ec != std::errc()) {
        out += Format("%*.*f", width, decimals, value);
        return;
    }
    const auto length = static_cast<size_t>(done.ptr - text);
    if (length < static_cast<size_t>(width))
        out.append(static_cast<size_t>(width) - length, ' ');
    out.append(text, length);
}

std::string ValueText(double value, int width, int decimals)
{
    std::string text;
    AppendValueText(text, value, width, decimals);
    return text;
}

std::string FieldText(const char (&field)[64])
{
    return std::string(field, ::strnlen(field, sizeof field));
}

std::string ItemKey(int module, std::string_view name, std::string_view model)
{
    std::string key = Format("%03d_", module);
    key.append(name).append("_").append(model);
    return key;
}

std::string StationTypeKey(int station, int type)
{
    return Format("%03d_%04d", station, type);
}

int64_t CalendarSeconds(const SystemTime& time)
{
    if (time.year < 1900)
        return 0;
    tm parts{};
    parts.tm_year = time.year - 1900;
    parts.tm_mon = time.month - 1;
    parts.tm_mday = time.day;
    parts.tm_hour = time.hour;
    parts.tm_min = time.minute;
    parts.tm_sec = time.second;
    // The fields are taken as they stand (out-of-range ones carried over, as mktime does),
    // without a time zone, so that a daylight-saving change never reorders two times.
    return static_cast<int64_t>(::timegm(&parts));
}
