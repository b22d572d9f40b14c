#pragma once
// The keys one settings dialog saves go into its file together. They are written into a copy
// of the file beside it (this process's own, see platform/saving_copy.h), and the copy's contents take the file's place only when every key
// was written: a key the file refuses, or a write that fails, leaves the file byte for byte
// as it was, and a reader never meets half of one save.
#include <string>

// Why the keys were not saved: the settings file (a step on the copy beside it is told of the
// file it is made for: the copy is the save's own and gone again when the user reads the
// message), whether it was read or written, and the cause (an errno value). Error 0: no file
// failed (no program folder, or a key the settings refuse).
struct SettingsWriteFailure {
    std::string path;
    int error = 0;
    bool read = false;
};

class CSettingsCopy {
public:
    // Copies the file of that name in the program folder (no copy while it does not exist);
    // `failure` (where given) says why no copy was made.
    explicit CSettingsCopy(const std::string& fileName, SettingsWriteFailure* failure = nullptr);
    // Removes the copy.
    ~CSettingsCopy();
    CSettingsCopy(const CSettingsCopy&) = delete;
    CSettingsCopy& operator=(const CSettingsCopy&) = delete;

    // False when the file could not be read or the copy not made.
    bool Made() const { return made_; }
    // The copy's name in the program folder, for the settings object's SetFileName.
    const std::string& Name() const { return name_; }
    const std::string& FilePath() const { return filePath_; }
    // The file replaced whole by the copy; `failure` (where given) says why it was not.
    bool Replace(SettingsWriteFailure* failure = nullptr) const;

private:
    std::string filePath_;
    std::string name_;
    std::string copyPath_;
    bool made_ = false;
};

// Writes the keys through `write(ini)` on a settings object of the copy, then replaces the
// file; true when every key was written and the file replaced. `write` stops at the first
// key that could not be written. `failure` (where given) says which file failed and why.
template <class Ini, class Write>
bool WriteSettingsTogether(const std::string& fileName, Write&& write, SettingsWriteFailure* failure = nullptr)
{
    const CSettingsCopy copy(fileName, failure);
    if (!copy.Made())
        return false;
    Ini ini;
    if (!ini.SetFileName(copy.Name()))
        return false;
    if (!write(ini)) {
        if (failure)
            *failure = {copy.FilePath(), ini.WriteError(), false};
        return false;
    }
    return copy.Replace(failure);
}
