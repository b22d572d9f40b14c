#include "harvmon/app/writer_failure_text.h"

#include <cerrno>
#include <cstring>

#include "harvmon/app/gleanor_strings.h"
#include "ui/screen_text.h"

namespace {

struct ErrorEntry {
    int error;
    uint32_t text;
};
constexpr ErrorEntry kFileErrors[] = {
    {EROFS, IDS_ERROR_READ_ONLY},        {ENOSPC, IDS_ERROR_NO_SPACE},
    {EDQUOT, IDS_ERROR_QUOTA},           {EACCES, IDS_ERROR_ACCESS},
    {EPERM, IDS_ERROR_NOT_PERMITTED},    {ENOTDIR, IDS_ERROR_NOT_FOLDER},
    {EEXIST, IDS_ERROR_EXISTS},          {ENOENT, IDS_ERROR_NO_ENTRY},
    {EIO, IDS_ERROR_IO},                 {ENAMETOOLONG, IDS_ERROR_NAME_TOO_LONG},
    {EISDIR, IDS_ERROR_IS_FOLDER},       {ELOOP, IDS_ERROR_LINK_LOOP},
};

// By WriterStep.
constexpr uint32_t kStepTexts[] = {IDS_WRITE_STEP_CREATE_FOLDER, IDS_WRITE_STEP_OPEN,  IDS_WRITE_STEP_CREATE,
                                   IDS_WRITE_STEP_WRITE,         IDS_WRITE_STEP_CLOSE, IDS_WRITE_STEP_COUNT};

} // namespace

QString FileErrorText(const CStringTable& strings, int error)
{
    for (const ErrorEntry& entry : kFileErrors)
        if (entry.error == error)
            return strings.Text(entry.text);
    return QString::fromLocal8Bit(std::strerror(error));
}

QString WriterFailureText(const CStringTable& strings, const WriterFailure& failure)
{
    const size_t step = static_cast<size_t>(failure.step);
    const uint32_t text = step < std::size(kStepTexts) ? kStepTexts[step] : IDS_WRITE_STEP_WRITE;
    // The path is the file system's bytes: shown as far as they are text.
    return strings.Text(text).arg(FileNameToScreen(failure.path)) + QStringLiteral(": ") +
           FileErrorText(strings, failure.error);
}
