#pragma once
// Reading a settings text file for "Setting Load": the file is small, so it is read whole
// at once, up to a bound; and why a read was refused is kept for the message that tells it.
#include <cstddef>
#include <string>
#include <vector>

enum class SettingReadCause {
    none,
    system,             // a call of the system failed: `error` holds its errno value (kErrorNotRegularFile
                        // for a named pipe, a device or a socket in the file's place)
    tooLarge,           // larger than kSettingFileLimit
    noSignalTypeBlock,  // the file holds no signal-type block
    valueOutOfRange,    // a value of a block does not fit its field
};

struct SettingReadFailure {
    SettingReadCause cause = SettingReadCause::none;
    int error = 0; // for SettingReadCause::system
};

// A settings file holds a few hundred bytes; anything past this bound is no settings file,
// and it is refused before it is read.
inline constexpr size_t kSettingFileLimit = 64 * 1024;

// The lines of the file without their line ends (CR LF or LF alone) in place of what the list
// held; false with the cause (the list as it was) when the file cannot be opened, is no
// regular file, is past the bound or cannot be read whole.
bool ReadSettingFileLines(const std::string& path, std::vector<std::string>& lines, SettingReadFailure& why);
