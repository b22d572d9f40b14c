#include "harvmon/writer_failure.h"

#include <cerrno>

#include <fcntl.h>

#include "common/replace_check.h"
#include "platform/files.h"
#include "platform/format.h"

std::string WriterFailure::Text() const
{
    static constexpr const char* kSteps[] = {"cannot create folder", "cannot open", "cannot create", "cannot write",
                                             "cannot close", "cannot write the count of", "cannot read",
                                             "cannot make a file in folder"};
    return Format("%s %s: %s", kSteps[static_cast<int>(step)], path.c_str(), SystemErrorText(error));
}

bool KeptFailure(bool done, WriterStep step, const std::string& path, std::vector<WriterFailure>* failures)
{
    const int error = errno; // the failed call's, before anything else can change it
    if (!done && failures)
        failures->push_back(WriterFailure{step, path, error});
    return done;
}

WriterFailure WholeFileFailure(const std::string& path, int error)
{
    // The temporary beside the file is what the folder refuses: the folder is named.
    const ReplaceRefusal refusal = RefusalAfterFailure(path, error);
    if (refusal.where == ReplaceRefusal::Where::folder)
        return WriterFailure{WriterStep::MakeInFolder, refusal.folder, refusal.error};
    return WriterFailure{WriterStep::WriteFile, path, refusal.error};
}

bool WriteWholeFileKept(const std::string& path, std::string_view contents, std::vector<WriterFailure>* failures)
{
    if (WriteWholeFile(path, contents))
        return true;
    const int error = errno;
    if (failures)
        failures->push_back(WholeFileFailure(path, error));
    errno = error;
    return false;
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
