#include "dll/document/temporary_document.h"

#include <cerrno>

TemporaryDocument::~TemporaryDocument()
{
    Remove();
}

bool TemporaryDocument::Create(const std::string& target)
{
    Remove();
    constexpr mode_t kPlainCreateMode = 0666; // less the umask, as fopen makes a file
    if (replacement_.Begin(target, nullptr, LinkAtPath::Follow, kPlainCreateMode) &&
        file_.OpenWriteOn(replacement_.Fd()))
        return true;
    Remove();
    return false;
}

bool TemporaryDocument::Replace(const std::string&)
{
    // The document is whole on disk before it takes the old one's place.
    if (file_.Close() && replacement_.Finish() && replacement_.Commit())
        return true;
    Remove();
    return false;
}

void TemporaryDocument::Remove()
{
    const int err = errno; // the cause of a failure outlives the clean-up
    file_.Close();
    replacement_.Abandon();
    errno = err;
}
