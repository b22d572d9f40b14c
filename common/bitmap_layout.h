#pragma once
// The Windows bitmap layout the sensors' image files use: a 14-byte file header and a
// 40-byte information header, little-endian; pixel rows bottom row first.
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace bmp {

inline constexpr size_t kFileHeaderSize = 14;
inline constexpr size_t kInfoHeaderSize = 40;
inline constexpr size_t kHeadersSize = kFileHeaderSize + kInfoHeaderSize; // 54
inline constexpr size_t kPaletteEntrySize = 4;

// File header fields (offsets in the file).
inline constexpr size_t kFileSize = 2;   // bfSize, uint32
inline constexpr size_t kPixelOffset = 10; // bfOffBits, uint32
// Information header fields (offsets in the information header).
inline constexpr size_t kWidth = 4;        // int32
inline constexpr size_t kHeight = 8;       // int32; negative: top row first
inline constexpr size_t kBitCount = 14;    // uint16
inline constexpr size_t kCompression = 16; // uint32
inline constexpr size_t kImageSize = 20;   // uint32

inline constexpr uint32_t kCompressionNone = 0;      // BI_RGB
inline constexpr uint32_t kCompressionBitFields = 3; // BI_BITFIELDS: uncompressed too

} // namespace bmp

// A decoded image as a device-independent bitmap: what the decoder hands back, owned by
// the caller. The pixels lie bottom row first, as a bitmap file holds them.
struct DecodedImage {
    std::array<uint8_t, bmp::kFileHeaderSize> fileHeader{};
    std::vector<uint8_t> info;   // information header, then the palette (or one unused entry)
    std::vector<uint8_t> pixels; // the pixel rows

    bool IsEmpty() const { return info.empty(); }
    void Clear();
    int32_t Width() const;
    int32_t Height() const;
    uint16_t BitCount() const;
};
