#include "harvmon/writer_failure.h"

#include <cerrno>
#include <cstring>

#include "platform/format.h"

std::string WriterFailure::Text() const
{
    static constexpr const char* kSteps[] = {"cannot create folder", "cannot open", "cannot create",
                                             "cannot write", "cannot close", "cannot write the count of"};
    return Format("%s %s: %s", kSteps[static_cast<int>(step)], path.c_str(), std::strerror(error));
}

bool KeptFailure(bool done, WriterStep step, const std::string& path, std::vector<WriterFailure>* failures)
{
    const int error = errno; // the failed call's, before anything else can change it
    if (!done && failures)
        failures->push_back(WriterFailure{step, path, error});
    return done;
}
