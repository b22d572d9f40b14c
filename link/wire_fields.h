#pragma once
// The two readers of the texts that travel between the parties: decimal numbers and the
// comma-ended fields of a frame's data. Every number a sensor or a queue message carries is
// read by ParseDecimal, and every frame's fields are split by SplitFields.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

// A whole text as a decimal number: an optional '-' and at least one digit, within int32.
// False, leaving `value` alone, for an empty text, any other character (no blank, no '+')
// or a number beyond int32.
bool ParseDecimal(std::string_view text, int32_t& value);

// A count, index, length or type number as a sensor sends it: ParseDecimal of one to nine
// digits without a sign (more digits are no number any sensor sends).
bool ParseCount(std::string_view text, int32_t& value);

// The fields at the front of a frame's data, which begins with a comma and ends each field
// with a comma: as many as `fields` holds, in order. Returns how many were filled; `rest`
// gets what follows the comma that ended the last one. When the commas run out first,
// `rest` is what follows the last comma found (a field without its closing comma). Data
// that does not begin with a comma fills none, and `rest` is empty.
size_t SplitFields(std::string_view data, std::span<std::string_view> fields, std::string_view& rest);
