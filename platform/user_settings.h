#pragma once
// The per-user settings store that stands where a program keeps its settings under the
// user's registry key: one file per program with the same sections and value names.
// Numbers and texts are typed as registry values are: a value that is not a whole
// decimal number in the 32-bit range is no number, and a reader then takes its default.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

// Tests move the per-user settings folder through this variable, so parallel tests and
// the user's own settings never meet. Without it: XDG_CONFIG_HOME, else ~/.config.
inline constexpr const char* kUserSettingsFolderVariable = "RDA410_SETTINGS_DIR";

// The per-user settings folder with a trailing '/'; empty when none can be found.
std::string UserSettingsFolder();

// Why a save of the store failed: the store's file (or the folder that could not be made)
// and the cause (an errno value). The store is replaced whole as any file written whole is, so
// a caller tells the failure by the same rule as every other save: a folder that takes no new
// file is named for it, not a store that could be written. With no settings folder at all,
// `noFolder` is set and `path` names the store inside the folder it would have
// (<key>/<program>.ini).
struct UserSettingsFailure {
    std::string path;
    int error = 0;
    bool noFolder = false;
};

class CUserSettings {
public:
    // The store of one program: <settings folder>/<key>/<program>.ini, or
    // <settings folder>/<program>.ini when the key is empty.
    CUserSettings(std::string_view key, std::string_view program);

    // Empty when there is no settings folder.
    const std::string& Path() const { return path_; }
    // The store inside the settings folder: <key>/<program>.ini or <program>.ini.
    const std::string& Name() const { return name_; }

    std::optional<int32_t> ReadInt(std::string_view section, std::string_view name) const;
    std::optional<std::string> ReadString(std::string_view section, std::string_view name) const;

    // Creates the folder and the file as needed; the file is replaced whole, never left
    // half-written. A text holding a line end is refused.
    bool WriteInt(std::string_view section, std::string_view name, int32_t value) const;
    bool WriteString(std::string_view section, std::string_view name, std::string_view value) const;

    // The values one save writes go into the file together: `write` writes them into a copy
    // of the file beside it (stopping at the first that fails), and the copy's contents take
    // the file's place in one whole-file write only when every value was written. The file
    // holds all the new values or, after any failure, its old contents byte for byte. False
    // with the file and the cause where given.
    bool WriteTogether(const std::function<bool(const CUserSettings&)>& write,
                       UserSettingsFailure* failure = nullptr) const;

private:
    CUserSettings() = default;

    std::string path_;
    std::string name_;
};
