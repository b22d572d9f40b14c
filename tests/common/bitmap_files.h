#pragma once
// Sensor image files built in code: the bitmap headers' fields at their offsets, the
// pixel rows bottom row first, the 16-byte trailer the sensors append.
#include <algorithm>
#include <cstdint>
#include <string_view>
#include <vector>

#include "common/little_endian.h"

inline constexpr std::string_view kBayerTrailer = "RDC470K BAYER   ";

struct BitmapSpec {
    int32_t width = 0;
    int32_t height = 0;
    uint16_t bitCount = 8;
    uint32_t paletteEntries = 256; // 4 bytes each, directly after the headers
    uint32_t compression = 0;
};

// A bitmap file with the given pixel bytes (already in file order) and trailer.
inline std::vector<uint8_t> BitmapFile(const BitmapSpec& spec, const std::vector<uint8_t>& pixelBytes,
                                       std::string_view trailer = {})
{
    const uint32_t pixelOffset = 54 + spec.paletteEntries * 4;
    const uint32_t fileSize = pixelOffset + static_cast<uint32_t>(pixelBytes.size());
    std::vector<uint8_t> file(fileSize, 0);
    file[0] = 'B';
    file[1] = 'M';
    PutLe32(&file[2], fileSize);
    PutLe32(&file[10], pixelOffset);
    PutLe32(&file[14], 40);
    PutLe32(&file[18], static_cast<uint32_t>(spec.width));
    PutLe32(&file[22], static_cast<uint32_t>(spec.height));
    PutLe16(&file[26], 1);
    PutLe16(&file[28], spec.bitCount);
    PutLe32(&file[30], spec.compression);
    PutLe32(&file[34], static_cast<uint32_t>(pixelBytes.size()));
    PutLe32(&file[46], spec.paletteEntries);
    for (uint32_t i = 0; i < spec.paletteEntries; ++i) { // grey palette: B, G, R, 0
        file[54 + i * 4] = file[55 + i * 4] = file[56 + i * 4] = static_cast<uint8_t>(i);
    }
    std::copy(pixelBytes.begin(), pixelBytes.end(), file.begin() + pixelOffset);
    file.insert(file.end(), trailer.begin(), trailer.end());
    return file;
}

// A colour camera's raw image: the values given top row first, stored bottom row first.
inline std::vector<uint8_t> BayerFile(int32_t width, int32_t height, const std::vector<uint8_t>& topFirst)
{
    std::vector<uint8_t> rows(topFirst.size());
    for (int32_t y = 0; y < height; ++y)
        std::copy_n(topFirst.begin() + y * width, width, rows.begin() + (height - 1 - y) * width);
    return BitmapFile({width, height}, rows, kBayerTrailer);
}
