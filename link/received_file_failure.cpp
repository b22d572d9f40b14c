/*
 * Converts a failure to the quoted text of a notice argument and parses it back once the quotes
 * are gone, rejecting whatever does not fit the form.
 */
#include "link/received_file_failure.h"

#include "platform/format.h"
#include "platform/numbers.h"

namespace {

// In front of the address of a sensor that could not be reached.
constexpr char kSensorMark[] = "@";

} // namespace

std::string FormatReceivedFileFailure(const ReceivedFileFailure& failure)
{
    if (failure.error <= 0 || failure.path.empty() || failure.path.find_first_of("\"\t\r\n") != std::string::npos)
        return {};
    return Format("\"%d %s%s\"", failure.error, failure.sensor ? kSensorMark : "", failure.path.c_str());
}

std::optional<ReceivedFileFailure> ReadReceivedFileFailure(std::string_view argument)
{
    // Only the first blank separates, so the path may hold more: "13 data/a b.csv" gives error 13
    // and path "data/a b.csv".
    const size_t blank = argument.find(' ');
    if (blank == std::string_view::npos || blank + 1 >= argument.size())
        return std::nullopt;
    // The INT32_MAX bound keeps the later cast to int from losing digits.
    const std::optional<int64_t> error = ParseDigitsUpTo(argument.substr(0, blank), INT32_MAX);
    if (!error || *error == 0)
        return std::nullopt;
    std::string_view path = argument.substr(blank + 1);
    const bool sensor = path.starts_with(kSensorMark);
    if (sensor)
        path.remove_prefix(1);
    if (path.empty())
        return std::nullopt;
    return ReceivedFileFailure{static_cast<int>(*error), std::string(path), sensor};
}
