/*
 * The constructor prepares the copy, the caller's keys go into it, Replace writes its contents
 * over the file, and the destructor removes it whatever the outcome.
 */
#include "platform/settings_rewrite.h"

#include <cerrno>

#include "platform/files.h"
#include "platform/program_folder.h"
#include "platform/saving_copy.h"

namespace {

// False, with the step's cause kept in `failure` where given.
bool Kept(bool done, SettingsWriteFailure* failure, const std::string& path, bool read)
{
    // errno is still that of the step just done; callers chain steps with &&, so no later step
    // runs and overwrites the cause.
    if (!done && failure)
        *failure = {path, errno, read};
    return done;
}

} // namespace

CSettingsCopy::CSettingsCopy(const std::string& fileName, SettingsWriteFailure* failure)
{
    const std::string folder = ProgramFolder();
    if (folder.empty())
        return;
    filePath_ = folder + fileName;
    copyPath_ = SavingCopyPath(filePath_);
    name_ = FileNameOf(copyPath_);
    // Copies left behind by saves that never ended are no part of this one.
    RemoveLeftSavingCopies(filePath_);
    if (!FileExists(filePath_)) {
        // With no file there is nothing to copy, but a copy that survived the clearing would bring
        // its old keys into the new file.
        made_ = !FileExists(copyPath_);
        if (!made_ && failure)
            *failure = {filePath_, EEXIST, false};
        return;
    }
    std::string contents;
    made_ = Kept(ReadWholeFile(filePath_, contents), failure, filePath_, true) &&
            Kept(WriteWholeFile(copyPath_, contents, nullptr, false), failure, filePath_, false);
}

CSettingsCopy::~CSettingsCopy()
{
    if (!copyPath_.empty())
        RemoveFile(copyPath_);
}

bool CSettingsCopy::Replace(SettingsWriteFailure* failure) const
{
    std::string contents;
    return made_ && Kept(ReadWholeFile(copyPath_, contents), failure, filePath_, false) &&
           Kept(WriteWholeFile(filePath_, contents), failure, filePath_, false);
}
