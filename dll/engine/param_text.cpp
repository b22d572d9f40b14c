#include "dll/engine/param_text.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <functional>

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
           int index, const std::string_view** found)
{
    if (prefix.empty() || name.empty() || !target || !map)
        return kParamBadArgs;
    *found = map->FindKey(prefix, name, index);
    return *found ? kParamFound : kParamNotFound;
}

uint64_t Mixed(uint64_t h)
{
    h ^= h >> 33;
    h *= 0xff51afd7ed558ccdull;
    h ^= h >> 33;
    h *= 0xc4ceb9fe1a85ec53ull;
    h ^= h >> 33;
    return h;
}

// A key's hash, sixteen bytes at a step in two independent lanes (so that the multiplications
// of one do not wait for the other's): keys share long starts and differ in a few last
// characters, each of which changes every bit of the result.
uint64_t HashOfKey(std::string_view key)
{
    uint64_t h = 0x9e3779b97f4a7c15ull ^ key.size();
    uint64_t g = 0xc2b2ae3d27d4eb4full;
    size_t at = 0;
    for (; at + 16 <= key.size(); at += 16) {
        uint64_t first = 0;
        uint64_t second = 0;
        std::memcpy(&first, key.data() + at, 8);
        std::memcpy(&second, key.data() + at + 8, 8);
        h = (h ^ first) * 0x100000001b3ull;
        g = (g ^ second) * 0x9fb21c651e98df25ull;
        h ^= h >> 29;
        g ^= g >> 31;
    }
    if (at + 8 <= key.size()) {
        uint64_t word = 0;
        std::memcpy(&word, key.data() + at, 8);
        h = (h ^ word) * 0x100000001b3ull;
        h ^= h >> 29;
        at += 8;
    }
    // The rest as the key's last eight bytes (reaching back over bytes hashed already), a copy of
    // fixed length that needs no call.
    uint64_t last = 0;
    if (at < key.size() && key.size() >= 8) {
        std::memcpy(&last, key.data() + key.size() - 8, 8);
    } else {
        for (size_t n = at; n < key.size(); ++n)
            last |= static_cast<uint64_t>(static_cast<uint8_t>(key[n])) << (8 * (n - at));
    }
    return Mixed(h ^ ((g << 23) | (g >> 41)) ^ last);
}

// True when key is the one AssignParamKey makes of prefix, name and indices, compared part
// for part without building it.
bool KeyBuiltOf(std::string_view key, std::string_view prefix, std::string_view name, int i, int j)
{
    if (!prefix.empty()) {
        if (!key.starts_with(prefix) || key.size() == prefix.size() || key[prefix.size()] != '.')
            return false;
        key.remove_prefix(prefix.size() + 1);
    }
    if (!key.starts_with(name))
        return false;
    key.remove_prefix(name.size());
    for (const int index : {i, j}) {
        if (index < 0)
            continue;
        char digits[16];
        digits[0] = '_';
        const std::string_view part(digits, static_cast<size_t>(std::to_chars(digits + 1, digits + sizeof digits, index).ptr - digits));
        if (!key.starts_with(part))
            return false;
        key.remove_prefix(part.size());
    }
    return key.empty();
}

constexpr size_t kOwnBlock = 4096;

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

// ---- ParamKeyMap ----------------------------------------------------------------------

ParamKeyMap::ParamKeyMap(std::initializer_list<Entry> entries)
{
    for (const Entry& e : entries)
        Set(e.first, e.second);
}

ParamKeyMap::ParamKeyMap(const ParamKeyMap& other)
{
    for (const Entry& e : other)
        Set(e.first, e.second);
}

ParamKeyMap& ParamKeyMap::operator=(const ParamKeyMap& other)
{
    if (this != &other)
        *this = ParamKeyMap(other);
    return *this;
}

ParamKeyMap::ParamKeyMap(ParamKeyMap&& other) noexcept
{
    *this = std::move(other);
}

ParamKeyMap& ParamKeyMap::operator=(ParamKeyMap&& other) noexcept
{
    if (this == &other)
        return *this;
    // Every view points into a heap block that moves along with its owner.
    text_ = std::move(other.text_);
    entries_ = std::move(other.entries_);
    slots_ = std::move(other.slots_);
    own_ = std::move(other.own_);
    ownAt_ = std::exchange(other.ownAt_, nullptr);
    ownLeft_ = std::exchange(other.ownLeft_, 0);
    next_.store(other.next_.load(std::memory_order_relaxed), std::memory_order_relaxed);
    other.clear();
    return *this;
}

ParamKeyMap::~ParamKeyMap() = default;

void ParamKeyMap::clear()
{
    text_.reset();
    entries_.clear();
    slots_.clear(); // sized again by the next Set or Hold
    next_.store(0, std::memory_order_relaxed);
    own_.clear();
    ownAt_ = nullptr;
    ownLeft_ = 0;
}

std::string_view ParamKeyMap::Hold(std::string text)
{
    clear();
    // Room for lines of some 40 characters (a setting text's usual), grown where they are shorter.
    const size_t lines = text.size() / 40 + 1;
    text_ = std::make_unique<std::string>(std::move(text));
    entries_.reserve(lines);
    SizeSlots(lines);
    return *text_;
}

bool ParamKeyMap::Held(std::string_view part) const
{
    if (!text_ || !part.data())
        return false;
    const std::less<const char*> before;
    const char* const start = text_->data();
    return !before(part.data(), start) && !before(start + text_->size(), part.data() + part.size());
}

std::string_view ParamKeyMap::Own(std::string_view part)
{
    if (part.empty())
        return {};
    if (part.size() > ownLeft_) {
        const size_t block = std::max(part.size(), kOwnBlock);
        own_.push_back(std::make_unique<char[]>(block));
        ownAt_ = own_.back().get();
        ownLeft_ = block;
    }
    std::memcpy(ownAt_, part.data(), part.size());
    const std::string_view copy(ownAt_, part.size());
    ownAt_ += part.size();
    ownLeft_ -= part.size();
    return copy;
}

void ParamKeyMap::SizeSlots(size_t entries)
{
    size_t slots = 16;
    while (slots < 2 * entries)
        slots *= 2;
    std::vector<uint64_t> old(slots, 0);
    old.swap(slots_);
    const size_t mask = slots - 1;
    for (const uint64_t slot : old) {
        if (slot == 0)
            continue;
        size_t at = (slot >> 32) & mask;
        while (slots_[at] != 0)
            at = (at + 1) & mask;
        slots_[at] = slot;
    }
}

void ParamKeyMap::Set(std::string_view key, std::string_view value)
{
    if (entries_.size() >= UINT32_MAX - 1)
        return; // no file comes near: four thousand million lines
    if (2 * (entries_.size() + 1) > slots_.size())
        SizeSlots(2 * (entries_.size() + 1));
    const uint64_t hash = HashOfKey(key) & 0xffffffff00000000ull;
    const size_t mask = slots_.size() - 1;
    for (size_t at = (hash >> 32) & mask;; at = (at + 1) & mask) {
        uint64_t& slot = slots_[at];
        if (slot == 0) {
            const std::string_view storedKey = Held(key) ? key : Own(key);
            entries_.emplace_back(storedKey, Held(value) ? value : Own(value));
            slot = hash | entries_.size();
            return;
        }
        if ((slot & 0xffffffff00000000ull) != hash)
            continue;
        Entry& e = entries_[(slot & 0xffffffffu) - 1];
        if (e.first == key) {
            e.second = Held(value) ? value : Own(value);
            return;
        }
    }
}

const std::string_view* ParamKeyMap::Find(std::string_view key) const
{
    const size_t guess = next_.load(std::memory_order_relaxed);
    if (guess < entries_.size() && entries_[guess].first == key) {
        next_.store(static_cast<uint32_t>(guess + 1), std::memory_order_relaxed);
        return &entries_[guess].second;
    }
    return FindHashed(key);
}

const std::string_view* ParamKeyMap::FindKey(std::string_view prefix, std::string_view name, int i, int j) const
{
    const size_t guess = next_.load(std::memory_order_relaxed);
    if (guess < entries_.size() && KeyBuiltOf(entries_[guess].first, prefix, name, i, j)) {
        next_.store(static_cast<uint32_t>(guess + 1), std::memory_order_relaxed);
        return &entries_[guess].second;
    }
    if (entries_.empty())
        return nullptr;
    // One key buffer per thread: a record's read looks up a key for every field.
    thread_local std::string key;
    AssignParamKey(key, prefix, name, i, j);
    return FindHashed(key);
}

const std::string_view* ParamKeyMap::FindHashed(std::string_view key) const
{
    if (entries_.empty())
        return nullptr;
    const uint64_t hash = HashOfKey(key) & 0xffffffff00000000ull;
    const size_t mask = slots_.size() - 1;
    for (size_t at = (hash >> 32) & mask;; at = (at + 1) & mask) {
        const uint64_t slot = slots_[at];
        if (slot == 0)
            return nullptr;
        if ((slot & 0xffffffff00000000ull) != hash)
            continue;
        const size_t n = (slot & 0xffffffffu) - 1;
        if (entries_[n].first == key) {
            next_.store(static_cast<uint32_t>(n + 1), std::memory_order_relaxed);
            return &entries_[n].second;
        }
    }
}

bool operator==(const ParamKeyMap& a, const ParamKeyMap& b)
{
    if (a.size() != b.size())
        return false;
    for (const ParamKeyMap::Entry& e : a) {
        const std::string_view* other = b.Find(e.first);
        if (!other || *other != e.second)
            return false;
    }
    return true;
}

// ---- Keys, writers and readers --------------------------------------------------------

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

uint8_t ParseParamBool(std::string_view text)
{
    return text == "FALSE" ? 0 : 1;
}

std::string FormatParamDouble(double value)
{
    return FormatFixed6(value * 1000.0);
}

double ParseParamDouble(std::string_view text)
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

int WriteParamKeyLine(std::string_view prefix, std::string_view name, int i, int j, std::string_view value,
                      CStdioFile* out)
{
    if (!out || (prefix.empty() && name.empty() && i < 0 && j < 0))
        return 0;
    // Built on the stack when it fits (nearly every line does), else written in its pieces.
    char line[512];
    char* at = line;
    const auto put = [&](std::string_view part) {
        std::memcpy(at, part.data(), part.size());
        at += part.size();
    };
    const size_t indices = (i >= 0 ? 12 : 0) + (j >= 0 ? 12 : 0); // "_" and at most 11 characters each
    if (prefix.size() + name.size() + indices + value.size() + 3 > sizeof line) {
        std::string key;
        AssignParamKey(key, prefix, name, i, j);
        out->WriteString(key);
        out->WriteString("=");
        out->WriteString(value);
        out->WriteString("\n");
        return 1;
    }
    if (!prefix.empty()) {
        put(prefix);
        *at++ = '.';
    }
    put(name);
    for (const int index : {i, j}) {
        if (index < 0)
            continue;
        *at++ = '_';
        at = std::to_chars(at, line + sizeof line, index).ptr;
    }
    *at++ = '=';
    put(value);
    *at++ = '\n';
    out->WriteString(std::string_view(line, static_cast<size_t>(at - line)));
    return 1;
}

int ReadParamString(const std::string& prefix, const std::string& name, std::string* target, const ParamKeyMap* map,
                    int index)
{
    const std::string_view* value = nullptr;
    const int r = Lookup(prefix, name, target, map, index, &value);
    if (r == kParamFound)
        target->assign(*value);
    return r;
}

int ReadParamInt(const std::string& prefix, const std::string& name, int* target, const ParamKeyMap* map, int index)
{
    const std::string_view* value = nullptr;
    const int r = Lookup(prefix, name, target, map, index, &value);
    if (r == kParamFound)
        *target = ParseLong32(*value);
    return r;
}

int ReadParamBool(const std::string& prefix, const std::string& name, uint8_t* target, const ParamKeyMap* map,
                  int index)
{
    const std::string_view* value = nullptr;
    const int r = Lookup(prefix, name, target, map, index, &value);
    if (r == kParamFound)
        *target = ParseParamBool(*value);
    return r;
}

int ReadParamDouble(const std::string& prefix, const std::string& name, double* target, const ParamKeyMap* map,
                    int index)
{
    const std::string_view* value = nullptr;
    const int r = Lookup(prefix, name, target, map, index, &value);
    if (r == kParamFound)
        *target = ParseParamDouble(*value);
    return r;
}

int ReadParamFloat(const std::string& prefix, const std::string& name, float* target, const ParamKeyMap* map,
                   int index)
{
    const std::string_view* value = nullptr;
    const int r = Lookup(prefix, name, target, map, index, &value);
    if (r == kParamFound)
        ScanFloat(*value, *target);
    return r;
}

int ReadParamLine(const std::string& key, std::string* target, const ParamKeyMap* map)
{
    if (key.empty() || !target || !map)
        return kParamBadArgs;
    const std::string_view* value = map->Find(key);
    if (!value)
        return kParamNotFound;
    target->assign(*value);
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
        map->Set(key, value);
}

void ParseParamKeyText(std::string text, ParamKeyMap* map)
{
    if (!map)
        return;
    ForEachTextLine(map->Hold(std::move(text)), [map](std::string_view line) { ParseParamKeyLine(line, map); });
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
