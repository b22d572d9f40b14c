/*
 * Joins a file name to the program folder and reads and writes that file through the profile
 * functions. SetFileName has to succeed first, because the reads and writes pass on the full path
 * it stores. Both kinds of write go through Write, which keeps the errno of a failure for
 * WriteError.
 */
#include "link/ini_file.h"

#include <cerrno>

#include "platform/cp932_chars.h"
#include "platform/format.h"
#include "platform/ini_profile.h"
#include "platform/program_folder.h"
#include "platform/utf8_chars.h"

IniTextFit CIniFile::Fit(std::string_view text)
{
    // Length is judged first: 256 bytes are tooLong whatever their ends look like, while 255 go on
    // to the read-back check.
    if (text.size() > kMaxText)
        return IniTextFit::tooLong;
    return ProfileValueReadsBack(text) ? IniTextFit::whole : IniTextFit::altered;
}

std::string_view CIniFile::WholeCharactersWithin(std::string_view text, size_t maxBytes)
{
    if (text.size() <= maxBytes)
        return text;
    // Paths are the file system's bytes (UTF-8 here); a text that is no UTF-8 is taken as
    // code page 932, the programs' own 8-bit text.
    if (!IsUtf8(text))
        return Cp932Prefix(text, maxBytes);
    // Well-formed throughout, so every character has its length.
    size_t end = 0;
    // With maxBytes 4 and two three-byte characters, end moves to 3, the next step would reach 6,
    // and the first 3 bytes are returned.
    while (end < text.size()) {
        const size_t next = end + Utf8CharLength(text, end);
        if (next > maxBytes)
            break;
        end = next;
    }
    return text.substr(0, end);
}

CIniFile::CIniFile()
{
    CIniFile::Initialize();
}

CIniFile::~CIniFile()
{
    CIniFile::Terminate();
}

bool CIniFile::Initialize()
{
    fileName_.clear();
    programFolder_.clear();
    fullPath_.clear();
    return true;
}

bool CIniFile::Terminate()
{
    return true;
}

bool CIniFile::SetFileName(std::string_view fileName)
{
    const std::string folder = ProgramFolder();
    if (folder.empty())
        return false;
    fileName_ = fileName;
    programFolder_ = folder;
    // Joined without a separator, so the folder text has to end in one.
    fullPath_ = programFolder_ + fileName_;
    return true;
}

bool CIniFile::WriteInt(std::string_view section, std::string_view key, int32_t value)
{
    return Write(section, key, Format("%d", value));
}

bool CIniFile::WriteString(std::string_view section, std::string_view key, std::string_view text)
{
    return Write(section, key, text);
}

bool CIniFile::Write(std::string_view section, std::string_view key, std::string_view text)
{
    // A refusal leaves errno as it finds it: cleared first, it tells no file failure.
    errno = 0;
    const bool written = WriteProfileString(fullPath_, section, key, text);
    writeError_ = written ? 0 : errno;
    return written;
}

int32_t CIniFile::ReadInt(std::string_view section, std::string_view key) const
{
    return ReadProfileInt(fullPath_, section, key, 0);
}

int32_t CIniFile::ReadIntOrUnset(std::string_view section, std::string_view key) const
{
    // A stored -1 looks the same as a missing key.
    return ReadProfileInt(fullPath_, section, key, -1);
}

std::string CIniFile::ReadString(std::string_view section, std::string_view key) const
{
    // Held in a local because the cut below is only a view, which is copied before this string
    // goes.
    const std::string text = ReadProfileString(fullPath_, section, key, "");
    return std::string(WholeCharactersWithin(text, kMaxText));
}
