#include "link/received_file_failure.h"

#include "platform/format.h"
#include "platform/numbers.h"

std::string FormatReceivedFileFailure(const ReceivedFileFailure& failure)
{
    if (failure.error <= 0 || failure.path.empty() || failure.path.find_first_of("\"\t\r\n") != std::string::npos)
        return {};
    return Format("\"%d %s\"", failure.error, failure.path.c_str());
}

std::optional<ReceivedFileFailure> ReadReceivedFileFailure(std::string_view argument)
{
    const size_t blank = argument.find(' ');
    if (blank == std::string_view::npos || blank + 1 >= argument.size())
        return std::nullopt;
    const std::optional<int64_t> error = ParseDigitsUpTo(argument.substr(0, blank), INT32_MAX);
    if (!error || *error == 0)
        return std::nullopt;
    return ReceivedFileFailure{static_cast<int>(*error), std::string(argument.substr(blank + 1))};
}
