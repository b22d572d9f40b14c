#include "dll/engine/param_text.h"

#include <charconv>
#include <cmath>

#include "platform/format.h"
#include "platform/numbers.h"

namespace {

// Callers have checked that prefix is not empty.
std::string LineKey(const std::string& prefix, const std::string& name, int index)
{
    std::string key;
    AssignParamKey(key, prefix, name, index);
    return key;
}

void AppendIndex(std::string& key, int index)
{
    char digits[16];
    const auto end = std::to_chars(digits, digits + sizeof digits, index).ptr;
    key += '_';
    key.append(digits, end);
}

int WriteValue(const std::string& prefix, const std::string& name, const std::string& value, CStdioFile* out,
               int index)
{
    if (prefix.empty() || name.empty() || !out)
        return 0;
    out->WriteString(LineKey(prefix, name, index) + "=" + value + "\n");
    return 1;
}

// Looks the key up; on success leaves the value in *found.
int Lookup(const std::string& prefix, const std::string& name, const void* target, const ParamKeyMap* map,
           int index, const std::string** found)
{
    if (prefix.empty() || name.empty() || !target || !map)
        return kParamBadArgs;
    // One key buffer per thread: a record's read looks up a key for every field.
    thread_local std::string key;
    AssignParamKey(key, prefix, name, index);
    const auto it = map->find(key);
    if (it == map->end())
        return kParamNotFound;
    *found = &it->second;
    return kParamFound;
}

// A value near quotient whose text is the given one, else quotient. For texts from 2^32 on the
// six decimals are finer than the spacing of the doubles, so the number read from them is not
// always a product of 1000; the double that was written then lies within a few steps of the
// quotient.
double NeighbourWithText(double quotient, const std::string& text)
{
    if (FormatParamDouble(quotient) == text)
        return quotient;
    double below = quotient;
    double above = quotient;
    for (int step = 0; step < 4; ++step) {
        below = std::nextafter(below, -HUGE_VAL);
        if (FormatParamDouble(below) == text)
            return below;
        above = std::nextafter(above, HUGE_VAL);
        if (FormatParamDouble(above) == text)
            return above;
    }
    return quotient;
}

} // namespace

std::string MakeParamKey(const std::string& prefix, const std::string& name, int i, int j)
{
    std::string key;
    AssignParamKey(key, prefix, name, i, j);
    return key;
}

void AssignParamKey(std::string& out, std::string_view prefix, std::string_view name, int i, int j)
{
    out.clear();
    out.reserve(prefix.size() + name.size() + 24);
    if (!prefix.empty()) {
        out.append(prefix);
        out += '.';
    }
    out.append(name);
    if (i >= 0)
        AppendIndex(out, i);
    if (j >= 0)
        AppendIndex(out, j);
}

std::string FormatParamBool(uint8_t value)
{
    return value != 0 ? "TRUE" : "FALSE";
}

uint8_t ParseParamBool(const std::string& text)
{
    return text == "FALSE" ? 0 : 1;
}

std::string FormatParamDouble(double value)
{
    return FormatFixed6(value * 1000.0);
}

double ParseParamDouble(const std::string& text)
{
    // Divided by 1000 rather than multiplied by the inexact 0.001, which for texts from 2^31 on
    // gives a neighbour of the written double whose text differs; where the quotient times 1000 is
    // not the number read, the double is chosen whose text is the number's own, so that every
    // text written reads back to a value written as the same text.
    const double milli = ParseDouble(text);
    const double value = milli / 1000.0;
    if (!std::isfinite(value) || value * 1000.0 == milli)
        return value;
    return NeighbourWithText(value, FormatFixed6(milli));
}

int WriteParamString(const std::string& prefix, const std::string& name, const char* value, CStdioFile* out,
                     int index)
{
    if (!value)
        return 0;
    return WriteValue(prefix, name, value, out, index);
}

int WriteParamInt(const std::string& prefix, const std::string& name, int value, CStdioFile* out, int index)
{
    return WriteValue(prefix, name, Format("%d", value), out, index);
}

int WriteParamBool(const std::string& prefix, const std::string& name, uint8_t value, CStdioFile* out, int index)
{
    return WriteValue(prefix, name, FormatParamBool(value), out, index);
}

int WriteParamDouble(const std::string& prefix, const std::string& name, double value, CStdioFile* out, int index)
{
    return WriteValue(prefix, name, FormatParamDouble(value), out, index);
}

int WriteParamFloat(const std::string& prefix, const std::string& name, float value, CStdioFile* out, int index)
{
    return WriteValue(prefix, name, FormatFixed6(value), out, index);
}

int WriteParamLine(const std::string& key, const char* value, CStdioFile* out)
{
    if (key.empty() || !value || !out)
        return 0;
    // In pieces: a line built first would cost a string or two for every key of a record.
    out->WriteString(key);
    out->WriteString("=");
    out->WriteString(value);
    out->WriteString("\n");
    return 1;
}

int ReadParamString(const std::string& prefix, const std::string& name, std::string* target, const ParamKeyMap* map,
                    int index)
{
    const std::string* value = nullptr;
    const int r = Lookup(prefix, name, target, map, index, &value);
    if (r == kParamFound)
        *target = *value;
    return r;
}

int ReadParamInt(const std::string& prefix, const std::string& name, int* target, const ParamKeyMap* map, int index)
{
    const std::string* value = nullptr;
    const int r = Lookup(prefix, name, target, map, index, &value);
    if (r == kParamFound)
        *target = ParseLong32(*value);
    return r;
}

int ReadParamBool(const std::string& prefix, const std::string& name, uint8_t* target, const ParamKeyMap* map,
                  int index)
{
    const std::string* value = nullptr;
    const int r = Lookup(prefix, name, target, map, index, &value);
    if (r == kParamFound)
        *target = ParseParamBool(*value);
    return r;
}

int ReadParamDouble(const std::string& prefix, const std::string& name, double* target, const ParamKeyMap* map,
                    int index)
{
    const std::string* value = nullptr;
    const int r = Lookup(prefix, name, target, map, index, &value);
    if (r == kParamFound)
        *target = ParseParamDouble(*value);
    return r;
}

int ReadParamFloat(const std::string& prefix, const std::string& name, float* target, const ParamKeyMap* map,
                   int index)
{
    const std::string* value = nullptr;
    const int r = Lookup(prefix, name, target, map, index, &value);
    if (r == kParamFound)
        ScanFloat(*value, *target);
    return r;
}

int ReadParamLine(const std::string& key, std::string* target, const ParamKeyMap* map)
{
    if (key.empty() || !target || !map)
        return kParamBadArgs;
    const auto it = map->find(key);
    if (it == map->end())
        return kParamNotFound;
    *target = it->second;
    return kParamFound;
}

bool SplitParamKeyLine(std::string_view line, std::string_view& key, std::string_view& value)
{
    const size_t firstEq = line.find('=');
    if (firstEq == std::string_view::npos)
        return false;
    const size_t keyStart = line.find_first_not_of('=');
    if (keyStart == std::string_view::npos)
        return false; // nothing but "=": no key
    const size_t keyEnd = line.find('=', keyStart);
    key = line.substr(keyStart, (keyEnd == std::string_view::npos ? line.size() : keyEnd) - keyStart);
    value = line.substr(firstEq + 1);
    return true;
}

void ParseParamKeyLine(std::string_view line, ParamKeyMap* map)
{
    std::string_view key, value;
    if (SplitParamKeyLine(line, key, value))
        map->try_emplace(std::string(key)).first->second.assign(value);
}

void ParseParamKeyText(std::string_view text, ParamKeyMap* map)
{
    if (!map)
        return;
    map->clear();
    ForEachTextLine(text, [map](std::string_view line) { ParseParamKeyLine(line, map); });
}

void ReadParamKeyMap(CStdioFile* in, ParamKeyMap* map)
{
    if (!map)
        return;
    map->clear();
    if (!in)
        return;
    std::string line;
    while (in->ReadString(line))
        ParseParamKeyLine(line, map);
}
