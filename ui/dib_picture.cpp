/*
 * Reads the headers of a bitmap held in memory and works out its row sizes once, for painting and
 * for saving alike. Both public functions start with RowsOf, which checks the header lengths
 * before other fields are read, and HeldStride then tells whether uncompressed rows are padded or
 * packed. ImageFromDib copies or unpacks those rows into a top-down picture, while BmpFileBytes
 * keeps their stored order and adds any missing padding. The parts are only viewed, so their bytes
 * must outlive the call.
 */
#include "ui/dib_picture.h"

#include <algorithm>
#include <climits>
#include <cstring>

#include <QtEndian>

namespace {

constexpr size_t kFileHeaderSize = 14;
constexpr size_t kInfoHeaderSize = 40;
constexpr size_t kPaletteEntrySize = 4;
// Offsets in the file header and in the information header.
constexpr size_t kFileSize = 2;
constexpr size_t kPixelOffset = 10;
constexpr size_t kWidth = 4;
constexpr size_t kHeight = 8;
constexpr size_t kBitCount = 14;
constexpr size_t kCompression = 16;
constexpr size_t kImageSize = 20;
constexpr uint32_t kCompressionNone = 0;
constexpr uint32_t kCompressionBitFields = 3;

// Does no bounds check: the caller must know that the field lies inside the span, which RowsOf
// establishes for both headers.
template <typename T>
T Field(std::span<const uint8_t> bytes, size_t offset)
{
    return qFromLittleEndian<T>(bytes.data() + offset);
}

// The sizes of a bitmap's pixel rows: as many bytes as the pixels need, and that padded to
// four bytes as a bitmap file holds them.
struct RowLayout {
    // Five pixels of 24 bits need 15 bytes (rowBytes) and take 16 once padded (stride).
    int32_t width = 0;
    uint16_t bits = 0;
    uint64_t rows = 0;
    uint64_t rowBytes = 0;
    uint64_t stride = 0;
    bool bottomUp = true;
};

std::optional<RowLayout> RowsOf(const DibParts& dib)
{
    if (dib.info.size() < kInfoHeaderSize || dib.fileHeader.size() < kFileHeaderSize)
        return std::nullopt;
    const auto width = Field<int32_t>(dib.info, kWidth);
    const auto height = Field<int32_t>(dib.info, kHeight);
    const auto bits = Field<uint16_t>(dib.info, kBitCount);
    // With at most 32 bits and both dimensions below 2^31, stride times rows still fits in 64
    // bits, so the size comparisons further on cannot wrap.
    if (width <= 0 || height == 0 || height == INT32_MIN || bits == 0 || bits > 32)
        return std::nullopt;
    RowLayout layout;
    layout.width = width;
    layout.bits = bits;
    // A negative height means the top row is stored first; its magnitude is the row count.
    layout.rows = static_cast<uint64_t>(height < 0 ? -static_cast<int64_t>(height) : height);
    layout.rowBytes = (static_cast<uint64_t>(width) * bits + 7) / 8;
    layout.stride = (static_cast<uint64_t>(width) * bits + 31) / 32 * 4;
    layout.bottomUp = height > 0;
    return layout;
}

bool Uncompressed(const DibParts& dib)
{
    const auto compression = Field<uint32_t>(dib.info, kCompression);
    return compression == kCompressionNone || compression == kCompressionBitFields;
}

// The stride of the rows the bitmap holds: padded when there are bytes enough for that, else
// packed (the colour rebuild's rows); 0 when the pixels are too few for either.
uint64_t HeldStride(const DibParts& dib, const RowLayout& layout)
{
    // Padded is tried first because a padded bitmap also has bytes enough to pass as packed. Four
    // rows of 15 bytes are padded from 64 bytes up, packed from 60 to 63, and refused below 60.
    if (dib.pixels.size() >= layout.stride * layout.rows)
        return layout.stride;
    return dib.pixels.size() >= layout.rowBytes * layout.rows ? layout.rowBytes : 0;
}

} // namespace

QImage ImageFromDib(const DibParts& dib)
{
    const auto layout = RowsOf(dib);
    if (!layout || !Uncompressed(dib) || layout->rows > INT32_MAX)
        return {};
    const uint64_t stride = HeldStride(dib, *layout);
    if (stride == 0)
        return {};
    const uint16_t bits = layout->bits;
    QImage::Format format = QImage::Format_Indexed8;
    switch (bits) {
    case 1:
    case 4:
    case 8:
        break;
    case 16:
        format = QImage::Format_RGB555;
        break;
    case 24:
        format = QImage::Format_BGR888;
        break;
    case 32:
        format = QImage::Format_RGB32;
        break;
    default:
        return {};
    }
    QImage picture(layout->width, static_cast<int>(layout->rows), format);
    if (picture.isNull())
        return {};
    if (format == QImage::Format_Indexed8) {
        // A palette may be shorter than the bit count allows: 48 bytes of info leave room for two
        // entries.
        const size_t entries = std::min<size_t>(size_t{1} << bits, (dib.info.size() - kInfoHeaderSize) / 4);
        // The table has a colour for every index a pixel can hold; those the palette lacks stay
        // black.
        QList<QRgb> colours(static_cast<qsizetype>(size_t{1} << bits), qRgb(0, 0, 0));
        for (size_t i = 0; i < entries; ++i) {
            const uint8_t* entry = dib.info.data() + kInfoHeaderSize + i * 4;
            // Palette entries are stored blue, green, red and a spare byte.
            colours[static_cast<qsizetype>(i)] = qRgb(entry[2], entry[1], entry[0]);
        }
        picture.setColorTable(colours);
    }
    const int width = layout->width;
    for (uint64_t y = 0; y < layout->rows; ++y) {
        const uint8_t* source = dib.pixels.data() + (layout->bottomUp ? layout->rows - 1 - y : y) * stride;
        uint8_t* target = picture.scanLine(static_cast<int>(y));
        if (bits >= 8) {
            std::memcpy(target, source, layout->rowBytes);
            // The fourth byte of a stored pixel need not be 255, but Format_RGB32 expects it to
            // be.
            if (bits == 32)
                for (int x = 0; x < width; ++x)
                    target[x * 4 + 3] = 0xFF;
            continue;
        }
        const unsigned mask = (1u << bits) - 1;
        for (int x = 0; x < width; ++x) {
            const size_t bit = static_cast<size_t>(x) * bits;
            // The leftmost pixel sits in the highest bits. At 4 bits, pixel 2 starts at bit 8 and
            // takes byte 1 shifted by 4; pixel 3 takes the same byte unshifted.
            target[x] = static_cast<uint8_t>((source[bit / 8] >> (8 - bits - bit % 8)) & mask);
        }
    }
    return picture;
}

std::optional<std::string> BmpFileBytes(const DibParts& dib)
{
    const auto layout = RowsOf(dib);
    if (!layout)
        return std::nullopt;
    uint64_t pixelBytes = 0;
    // Stays 0 for a compressed bitmap, which has no fixed row size and is copied in one piece
    // below.
    uint64_t heldStride = 0;
    if (Uncompressed(dib)) {
        heldStride = HeldStride(dib, *layout);
        if (heldStride == 0)
            return std::nullopt;
        pixelBytes = layout->stride * layout->rows;
    } else {
        // A compressed bitmap has no size that the pixels give: its own size field must fit.
        pixelBytes = Field<uint32_t>(dib.info, kImageSize);
        if (pixelBytes == 0 || pixelBytes > dib.pixels.size())
            return std::nullopt;
    }
    const uint64_t paletteBytes = layout->bits < 16 ? 256 * kPaletteEntrySize : 0;
    // An 8-bit bitmap of 5 by 2 pixels gives 14 + 40 + 1024 + 16 = 1094 bytes, its pixels starting
    // at 1078.
    const uint64_t total = kFileHeaderSize + kInfoHeaderSize + paletteBytes + pixelBytes;
    // The header's file size field has 32 bits.
    if (total > UINT32_MAX)
        return std::nullopt;

    // The zero fill supplies the palette entries and row padding that are not copied later.
    std::string bytes(static_cast<size_t>(total), '\0');
    auto* out = reinterpret_cast<uint8_t*>(bytes.data());
    std::memcpy(out, dib.fileHeader.data(), kFileHeaderSize);
    qToLittleEndian<uint32_t>(static_cast<uint32_t>(total), out + kFileSize);
    qToLittleEndian<uint32_t>(static_cast<uint32_t>(kFileHeaderSize + kInfoHeaderSize + paletteBytes),
                              out + kPixelOffset);
    uint8_t* info = out + kFileHeaderSize;
    std::memcpy(info, dib.info.data(), kInfoHeaderSize);
    // Adding padding changes the image size, here from 60 to 64 for four rows of 15 bytes.
    if (heldStride != 0 && heldStride != layout->stride)
        qToLittleEndian<uint32_t>(static_cast<uint32_t>(pixelBytes), info + kImageSize);
    uint8_t* palette = info + kInfoHeaderSize;
    // The smaller count keeps a short palette from being read past its end and a long one from
    // running into the pixels.
    std::memcpy(palette, dib.info.data() + kInfoHeaderSize,
                std::min<size_t>(paletteBytes, dib.info.size() - kInfoHeaderSize));
    uint8_t* pixels = palette + paletteBytes;
    if (heldStride == 0 || heldStride == layout->stride) {
        std::memcpy(pixels, dib.pixels.data(), static_cast<size_t>(pixelBytes));
    } else {
        // Each packed row goes to its padded start, leaving the gap after it zero.
        for (uint64_t row = 0; row < layout->rows; ++row)
            std::memcpy(pixels + row * layout->stride, dib.pixels.data() + row * heldStride, layout->rowBytes);
    }
    return bytes;
}
