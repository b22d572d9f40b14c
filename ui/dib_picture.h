#pragma once
// A device-independent bitmap held as its parts (file header, information header with its
// palette, pixel rows), turned into a picture to paint or into the bytes of a BMP file.
#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include <QImage>

struct DibParts {
    std::span<const uint8_t> fileHeader; // 14 bytes
    std::span<const uint8_t> info;       // the 40-byte information header, then the palette
    std::span<const uint8_t> pixels;     // bottom row first unless the height is negative
};

// The picture of a bitmap of 1, 4, 8, 16, 24 or 32 bits, rows padded to four bytes or, as
// the colour rebuild gives them, packed; a null image when the headers are short, the
// bitmap is compressed or holds fewer pixel bytes than its size needs.
QImage ImageFromDib(const DibParts& dib);

// The bytes of the BMP file of a bitmap: file header, information header, 1,024 palette
// bytes below 16 bits per pixel (the bitmap's entries, then zeros), and exactly the pixel
// bytes that width, height and bit count give (rows padded to four bytes), the offset and
// sizes of the headers set to match. nullopt when the bitmap holds fewer pixel bytes than
// that or is compressed without a size of its own that its pixels hold.
std::optional<std::string> BmpFileBytes(const DibParts& dib);
