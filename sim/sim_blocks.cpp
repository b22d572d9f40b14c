/*
 * Parses request data strictly and joins files that arrive in blocks. SimDecimal is the number
 * check under both SplitFileData and SimBlockJoin::Add, and bad input gives nullopt or refused,
 * never a partial result. SimBlockJoin keeps one file at a time: Add is called per block until it
 * says complete, then TakeFile hands the bytes over and clears the state.
 */
#include "sim/sim_blocks.h"

#include "sim/push_options.h"

namespace {

// Counts and indexes beyond this many digits are refused (far beyond any file a sensor holds).
constexpr size_t kMostBlockDigits = 9;
// A byte count of more digits cannot describe a frame's bytes.
constexpr size_t kMostSizeDigits = 10;

} // namespace

std::optional<long> SimDecimal(std::string_view text, size_t digits)
{
    // The limit on digits also bounds the value before it is computed: nine digits end at
    // 999999999. Leading zeros count as digits.
    if (text.empty() || text.size() > digits)
        return std::nullopt;
    long value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9')
            return std::nullopt;
        value = value * 10 + (c - '0');
    }
    return value;
}

std::optional<std::vector<std::string>> SimSplitFields(std::string_view data)
{
    std::vector<std::string> fields;
    if (data.empty())
        return fields;
    // A lone comma is refused, while ",," is one empty field.
    if (data.size() < 2 || data.front() != ',' || data.back() != ',')
        return std::nullopt;
    // With the outer commas gone, ",A,B," becomes "A,B", and the last field is added after the
    // loop.
    data = data.substr(1, data.size() - 2);
    for (size_t comma; (comma = data.find(',')) != std::string_view::npos; data.remove_prefix(comma + 1))
        fields.emplace_back(data.substr(0, comma));
    fields.emplace_back(data);
    return fields;
}

// The returned views point into data, which must outlive them.
std::optional<SimFileData> SplitFileData(std::string_view data, size_t fields)
{
    SimFileData split;
    size_t at = 0;
    for (size_t i = 0; i < fields; ++i) {
        if (at >= data.size() || data[at] != ',')
            return std::nullopt;
        const size_t comma = data.find(',', at + 1);
        if (comma == std::string_view::npos)
            return std::nullopt;
        split.fields.push_back(data.substr(at + 1, comma - at - 1));
        at = comma;
    }
    if (fields == 0)
        return std::nullopt;
    // With two fields, ",N,3,a,b," leaves at = 4 of 9 characters, so 9 - 4 - 2 = 3 bytes, "a,b",
    // must match the count. The size is tested before the subtraction, which would wrap.
    const std::optional<long> count = SimDecimal(split.fields.back(), kMostSizeDigits);
    // The comma behind the last field, the bytes, one comma and the end.
    if (!count || data.size() < at + 2 || static_cast<size_t>(*count) != data.size() - at - 2 || data.back() != ',')
        return std::nullopt;
    split.fieldsLength = at + 1;
    split.bytes = data.substr(at + 1, static_cast<size_t>(*count));
    return split;
}

SimBlockJoin::Take SimBlockJoin::Add(const std::string& key, std::string_view countField, std::string_view indexField,
                                     std::string_view bytes)
{
    const std::optional<long> count = SimDecimal(countField, kMostBlockDigits);
    const std::optional<long> index = SimDecimal(indexField, kMostBlockDigits);
    if (!count || !index || *count < 1 || *index >= *count) {
        Drop();
        return Take::refused;
    }
    if (*index == 0) {
        Drop();
        key_ = key;
        count_ = *count;
    } else if (next_ == 0 || key != key_ || *count != count_ || *index != next_) {
        Drop();
        return Take::refused;
    }
    // A last block of no bytes is accepted only as the single block of an empty file. A file one
    // byte over a block has count 2: one full block, then one byte.
    const bool last = *index == *count - 1;
    const bool fits = last ? bytes.size() <= kSimBlockSize && (bytes.size() > 0 || *count == 1)
                           : bytes.size() == kSimBlockSize;
    if (!fits) {
        Drop();
        return Take::refused;
    }
    bytes_.append(bytes);
    next_ = *index + 1;
    if (!last)
        return Take::more;
    // No later block can now be added to the finished file, but bytes_ stays for TakeFile.
    next_ = 0;
    return Take::complete;
}

std::string SimBlockJoin::TakeFile()
{
    std::string file = std::move(bytes_);
    Drop();
    return file;
}

void SimBlockJoin::Drop()
{
    key_.clear();
    count_ = 0;
    next_ = 0;
    bytes_.clear();
}
