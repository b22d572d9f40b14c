#include "harvmon/writer_failure.h"

#include <cerrno>
#include <cstring>

#include <fcntl.h>

#include "platform/files.h"
#include "platform/format.h"

std::string WriterFailure::Text() const
{
    static constexpr const char* kSteps[] = {"cannot create folder", "cannot open", "cannot create", "cannot write",
                                             "cannot close", "cannot write the count of", "cannot read"};
    return Format("%s %s: %s", kSteps[static_cast<int>(step)], path.c_str(), std::strerror(error));
}

bool KeptFailure(bool done, WriterStep step, const std::string& path, std::vector<WriterFailure>* failures)
{
    const int error = errno; // the failed call's, before anything else can change it
    if (!done && failures)
        failures->push_back(WriterFailure{step, path, error});
    return done;
}

bool ReadWholeFileKept(const std::string& path, std::string& contents, std::vector<WriterFailure>* failures)
{
    if (ReadWholeFile(path, contents))
        return true;
    const int error = errno;
    // The read does not say which of its calls failed: a file that opens now was opened then,
    // and its read failed.
    const WriterStep step = OpenRegularFile(path, O_RDONLY) ? WriterStep::ReadFile : WriterStep::OpenFile;
    if (failures)
        failures->push_back(WriterFailure{step, path, error});
    errno = error;
    return false;
}
