#include "link/ini_file.h"

#include "platform/cp932_chars.h"
#include "platform/format.h"
#include "platform/ini_profile.h"
#include "platform/program_folder.h"

namespace {

bool IsContinuation(unsigned char c)
{
    return (c & 0xC0) == 0x80;
}

// The bytes of the UTF-8 character that begins at pos, 0 when none does: a stray
// continuation byte, a byte that never opens one, a sequence cut short, or an overlong or
// surrogate form, or a code point beyond U+10FFFF.
size_t Utf8CharLength(std::string_view text, size_t pos)
{
    const auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(pos);
    if (lead < 0x80)
        return 1;
    size_t length = 0;
    unsigned char low = 0x80; // the range of the byte behind the lead
    unsigned char high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        low = lead == 0xE0 ? 0xA0 : 0x80;
        high = lead == 0xED ? 0x9F : 0xBF;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        low = lead == 0xF0 ? 0x90 : 0x80;
        high = lead == 0xF4 ? 0x8F : 0xBF;
    } else {
        return 0;
    }
    if (pos + length > text.size() || byte(pos + 1) < low || byte(pos + 1) > high)
        return 0;
    for (size_t i = 2; i < length; ++i)
        if (!IsContinuation(byte(pos + i)))
            return 0;
    return length;
}

bool IsUtf8(std::string_view text)
{
    for (size_t pos = 0; pos < text.size();) {
        const size_t length = Utf8CharLength(text, pos);
        if (length == 0)
            return false;
        pos += length;
    }
    return true;
}

} // namespace

std::string_view CIniFile::WholeCharactersWithin(std::string_view text, size_t maxBytes)
{
    if (text.size() <= maxBytes)
        return text;
    // Paths are the file system's bytes (UTF-8 here); a text that is no UTF-8 is taken as
    // code page 932, the programs' own 8-bit text.
    if (!IsUtf8(text))
        return Cp932Prefix(text, maxBytes);
    size_t end = maxBytes;
    while (end > 0 && IsContinuation(static_cast<unsigned char>(text[end])))
        --end;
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
    fullPath_ = programFolder_ + fileName_;
    return true;
}

bool CIniFile::WriteInt(std::string_view section, std::string_view key, int32_t value)
{
    return WriteProfileString(fullPath_, section, key, Format("%d", value));
}

bool CIniFile::WriteString(std::string_view section, std::string_view key, std::string_view text)
{
    return WriteProfileString(fullPath_, section, key, text);
}

int32_t CIniFile::ReadInt(std::string_view section, std::string_view key) const
{
    return ReadProfileInt(fullPath_, section, key, 0);
}

int32_t CIniFile::ReadIntOrUnset(std::string_view section, std::string_view key) const
{
    return ReadProfileInt(fullPath_, section, key, -1);
}

std::string CIniFile::ReadString(std::string_view section, std::string_view key) const
{
    const std::string text = ReadProfileString(fullPath_, section, key, "");
    return std::string(WholeCharactersWithin(text, kMaxText));
}
