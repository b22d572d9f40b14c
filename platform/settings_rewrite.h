#pragma once
// The keys one settings dialog saves go into its file together. They are written into a copy
// of the file beside it (this process's own, see platform/saving_copy.h), and the copy's contents take the file's place only when every key
// was written: a key the file refuses, or a write that fails, leaves the file byte for byte
// as it was, and a reader never meets half of one save.
#include <cerrno>
#include <string>

#include "platform/user_settings.h"

class CSettingsCopy {
public:
    // Copies the file of that name in the program folder (no copy while it does not exist).
    explicit CSettingsCopy(const std::string& fileName);
    // Removes the copy.
    ~CSettingsCopy();
    CSettingsCopy(const CSettingsCopy&) = delete;
    CSettingsCopy& operator=(const CSettingsCopy&) = delete;

    // False when the file could not be read or the copy not made.
    bool Made() const { return made_; }
    // The copy's name in the program folder, for the settings object's SetFileName.
    const std::string& Name() const { return name_; }
    // The file replaced whole by the copy.
    bool Replace() const;
    // A failed save told of the file itself (whichever step of the copy failed) with the
    // cause; without a program folder, `noFolder` and the bare file name.
    UserSettingsFailure Failure(int error) const;

private:
    std::string fileName_;
    std::string filePath_;
    std::string name_;
    std::string copyPath_;
    bool made_ = false;
};

// Writes the keys through `write(ini)` on a settings object of the copy, then replaces the
// file; true when every key was written and the file replaced. `write` stops at the first
// key that could not be written. On failure `failure`, where given, names the file and the
// cause (taken before the copy is removed, which would change errno).
template <class Ini, class Write>
bool WriteSettingsTogether(const std::string& fileName, Write&& write, UserSettingsFailure* failure = nullptr)
{
    const CSettingsCopy copy(fileName);
    bool written = copy.Made();
    if (written) {
        Ini ini;
        written = ini.SetFileName(copy.Name()) && write(ini) && copy.Replace();
    }
    if (!written && failure)
        *failure = copy.Failure(errno);
    return written;
}
