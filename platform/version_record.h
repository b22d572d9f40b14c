#pragma once
// The version record that the build stamps into every program and library of the suite
// (rda_stamp_version in CMake), in a section of its own so the reader finds it by name.
// Layout, all numbers little-endian:
//   0  char[8]  magic "RDAVREC1"
//   8  uint32   size of the whole record in bytes
//  12  uint16   translation count T
//  14  uint16   string block count B
//  16  T x { uint16 language, uint16 code page }
//  then B blocks: char[8] block name ("%04x%04x" of language and code page), uint16 entry
//  count E, then E x { uint16 key length, uint16 value length, key bytes, value bytes }.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#define RDA410_VERSION_SECTION ".rda410_version"

namespace version_record {

inline constexpr std::string_view kSectionName = RDA410_VERSION_SECTION;
inline constexpr std::string_view kMagic = "RDAVREC1";
inline constexpr size_t kHeaderSize = 16;
inline constexpr size_t kTranslationSize = 4;
inline constexpr size_t kBlockNameSize = 8;
inline constexpr std::string_view kProductVersionKey = "ProductVersion";

struct Translation {
    uint16_t language;
    uint16_t codePage;
};

// Every binary of the suite speaks Japanese (code page 932) and English (1252).
inline constexpr Translation kStampedTranslations[] = {{0x0411, 932}, {0x0409, 1252}};
inline constexpr size_t kStampedCount = std::size(kStampedTranslations);

constexpr size_t StampSize(size_t versionLength)
{
    const size_t block = kBlockNameSize + 2 + 4 + kProductVersionKey.size() + versionLength;
    return kHeaderSize + kStampedCount * (kTranslationSize + block);
}

namespace detail {

template <size_t Size>
struct Writer {
    std::array<unsigned char, Size> bytes{};
    size_t at = 0;

    constexpr void U16(unsigned value)
    {
        bytes[at++] = static_cast<unsigned char>(value & 0xFF);
        bytes[at++] = static_cast<unsigned char>((value >> 8) & 0xFF);
    }
    constexpr void U32(size_t value)
    {
        U16(static_cast<unsigned>(value & 0xFFFF));
        U16(static_cast<unsigned>((value >> 16) & 0xFFFF));
    }
    constexpr void Text(std::string_view text)
    {
        for (char c : text)
            bytes[at++] = static_cast<unsigned char>(c);
    }
    constexpr void Hex4(unsigned value)
    {
        constexpr std::string_view digits = "0123456789abcdef";
        for (int shift = 12; shift >= 0; shift -= 4)
            bytes[at++] = static_cast<unsigned char>(digits[(value >> shift) & 0xF]);
    }
};

} // namespace detail

// The record of one binary: the stamped translations, each with its ProductVersion.
template <size_t N>
constexpr std::array<unsigned char, StampSize(N - 1)> BuildStamp(const char (&version)[N])
{
    const std::string_view text(version, N - 1);
    detail::Writer<StampSize(N - 1)> w;
    w.Text(kMagic);
    w.U32(StampSize(N - 1));
    w.U16(kStampedCount);
    w.U16(kStampedCount);
    for (const Translation& t : kStampedTranslations) {
        w.U16(t.language);
        w.U16(t.codePage);
    }
    for (const Translation& t : kStampedTranslations) {
        w.Hex4(t.language);
        w.Hex4(t.codePage);
        w.U16(1);
        w.U16(kProductVersionKey.size());
        w.U16(text.size());
        w.Text(kProductVersionKey);
        w.Text(text);
    }
    return w.bytes;
}

} // namespace version_record

// One use per binary, in the source that rda_stamp_version generates.
#define RDA410_STAMP_VERSION_RECORD(version)                                                   \
    [[gnu::used, gnu::section(RDA410_VERSION_SECTION)]] static constexpr auto rda410VersionRecord = \
        ::version_record::BuildStamp(version)
