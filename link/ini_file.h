#pragma once
// One settings file beside the program, read and written through the INI profile
// functions. A user constructs the object, names the file, reads or writes and drops it;
// nothing is cached between uses.
#include <cstdint>
#include <string>
#include <string_view>

// How a text written into a settings file now is read back.
enum class IniTextFit {
    whole,   // exactly as written
    tooLong, // cut to CIniFile::kMaxText bytes
    altered, // without the blanks or tabs at its ends, or not at all (a line end)
};

class CIniFile {
public:
    // Texts read back are cut to at most this many bytes.
    static constexpr size_t kMaxText = 255;

    // How the text would be read back. A path that would not come back whole would come back
    // as another folder, so a dialog refuses it where it is entered.
    static IniTextFit Fit(std::string_view text);
    static bool HoldsWhole(std::string_view text) { return Fit(text) == IniTextFit::whole; }

    // The text cut to at most maxBytes bytes, never inside a character: a character that the
    // limit falls into is left out whole. UTF-8 text is cut as UTF-8, any other as code
    // page 932.
    static std::string_view WholeCharactersWithin(std::string_view text, size_t maxBytes);

    CIniFile();
    virtual ~CIniFile();
    CIniFile(const CIniFile&) = delete;
    CIniFile& operator=(const CIniFile&) = delete;

    // Clears the file name, the program folder and the full path.
    virtual bool Initialize();
    virtual bool Terminate();

    // The file of that name in the program folder; false, changing nothing, while the
    // program folder cannot be obtained.
    bool SetFileName(std::string_view fileName);

    // Write "%d" of the value, or the text; false when the file could not be written.
    bool WriteInt(std::string_view section, std::string_view key, int32_t value);
    bool WriteString(std::string_view section, std::string_view key, std::string_view text);
    // Why the last write failed: the errno of the file's read or write, 0 after a write that
    // worked or a key, section or text the file refuses.
    int WriteError() const { return writeError_; }

    // The key's integer value: 0, or -1 for ReadIntOrUnset, when the key is missing.
    int32_t ReadInt(std::string_view section, std::string_view key) const;
    int32_t ReadIntOrUnset(std::string_view section, std::string_view key) const;
    // The key's text cut to kMaxText bytes (WholeCharactersWithin), empty when the key is
    // missing.
    std::string ReadString(std::string_view section, std::string_view key) const;

    const std::string& FullPath() const { return fullPath_; }
    const std::string& SectionName() const { return sectionName_; }

protected:
    std::string fileName_;
    std::string programFolder_;
    std::string fullPath_;
    std::string sectionName_;

private:
    bool Write(std::string_view section, std::string_view key, std::string_view text);

    int writeError_ = 0;
};
