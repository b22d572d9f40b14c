#include "platform/settings_rewrite.h"

#include <cerrno>

#include "platform/files.h"
#include "platform/program_folder.h"
#include "platform/saving_copy.h"

CSettingsCopy::CSettingsCopy(const std::string& fileName) : fileName_(fileName)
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
        made_ = !FileExists(copyPath_);
        return;
    }
    std::string contents;
    made_ = ReadWholeFile(filePath_, contents) && WriteWholeFile(copyPath_, contents, nullptr, false);
}

CSettingsCopy::~CSettingsCopy()
{
    if (!copyPath_.empty())
        RemoveFile(copyPath_);
}

bool CSettingsCopy::Replace() const
{
    std::string contents;
    return made_ && ReadWholeFile(copyPath_, contents) && WriteWholeFile(filePath_, contents);
}

UserSettingsFailure CSettingsCopy::Failure(int error) const
{
    if (filePath_.empty())
        return {fileName_, ENOENT, true};
    return {filePath_, error};
}
