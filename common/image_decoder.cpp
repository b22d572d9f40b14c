/*
 * Decodes sensor image files into a file header, an info block and pixel bytes. CheckTrailer
 * classifies a file by its last 16 bytes, and the caller passes that answer to DecodeFile or
 * DecodeBuffer, which picks the Bayer or the plain bitmap path. Both paths clear the image first,
 * check the header sizes against the buffer, and only then copy. The Bayer path also rebuilds the
 * colours and rewrites the headers to describe the new picture. The class keeps no state between
 * calls.
 */
#include "common/image_decoder.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <vector>
#include <sys/stat.h>
#include <unistd.h>

#include "common/little_endian.h"
#include "platform/files.h"

namespace {

constexpr size_t kTrailerSize = 16;
// Eight characters, padded with a blank; the comparisons leave out the terminating NUL.
constexpr char kColourCamera[] = "RDC470K ";
constexpr char kBayerFormat[] = "BAYER   ";

// The sizes a bitmap's headers give, read once and checked by the decoders.
struct BitmapHeaders {
    uint32_t fileSize;
    uint32_t pixelOffset;
    int32_t width;
    int32_t height;
    uint16_t bitCount;
    uint32_t compression;
};

// The buffer must hold both headers, as nothing is checked here; the decoders test the length
// first.
BitmapHeaders ReadHeaders(const uint8_t* buffer)
{
    const uint8_t* info = buffer + bmp::kFileHeaderSize;
    return {Le32(buffer + bmp::kFileSize),
            Le32(buffer + bmp::kPixelOffset),
            static_cast<int32_t>(Le32(info + bmp::kWidth)),
            static_cast<int32_t>(Le32(info + bmp::kHeight)),
            Le16(info + bmp::kBitCount),
            Le32(info + bmp::kCompression)};
}

// The pixel data lies between bfOffBits and bfSize, and bfSize inside the buffer.
bool PixelDataInside(const BitmapHeaders& h, size_t length)
{
    // The second test also keeps fileSize - pixelOffset, which both decoders compute, from
    // wrapping below zero.
    return h.fileSize <= length && h.pixelOffset <= h.fileSize;
}

// Reads the last bytes of the file; when it cannot, failure holds CheckTrailer's answer.
bool ReadTrailer(const std::string& path, char (&trailer)[kTrailerSize], int& failure)
{
    // Holds for each failure below except a file that is too short.
    failure = kTrailerUnreadable;
    const int fd = OpenRegularFile(path, O_RDONLY).Release(); // closed below
    if (fd < 0)
        return false;
    bool read = false;
    struct stat st {};
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
        // A readable file without room for a trailer is simply another kind of image, not a read
        // error.
        if (st.st_size < static_cast<off_t>(kTrailerSize)) {
            failure = kTrailerOther;
        } else {
            ssize_t n;
            // Reads at the end without moving a file position: a file of 1000 bytes is read from
            // 984. An interrupted call is repeated, while a short read counts as unreadable.
            do
                n = ::pread(fd, trailer, kTrailerSize, st.st_size - static_cast<off_t>(kTrailerSize));
            while (n < 0 && errno == EINTR);
            read = n == static_cast<ssize_t>(kTrailerSize);
        }
    }
    ::close(fd);
    return read;
}

} // namespace

void DecodedImage::Clear()
{
    fileHeader.fill(0);
    info.clear();
    pixels.clear();
}

int32_t DecodedImage::Width() const
{
    // A cleared image has no info block, so its size reads as 0.
    return info.size() >= bmp::kInfoHeaderSize ? static_cast<int32_t>(Le32(info.data() + bmp::kWidth)) : 0;
}

int32_t DecodedImage::Height() const
{
    return info.size() >= bmp::kInfoHeaderSize ? static_cast<int32_t>(Le32(info.data() + bmp::kHeight)) : 0;
}

uint16_t DecodedImage::BitCount() const
{
    return info.size() >= bmp::kInfoHeaderSize ? Le16(info.data() + bmp::kBitCount) : 0;
}

// The first eight bytes name the camera and the last eight the format, so the format matters only
// once the camera has matched.
int CImageDecoder::CheckTrailer(const std::string& path)
{
    char trailer[kTrailerSize];
    int failure = kTrailerUnreadable;
    if (!ReadTrailer(path, trailer, failure))
        return failure;
    if (std::memcmp(trailer, kColourCamera, 8) != 0)
        return kTrailerOther;
    return std::memcmp(trailer + 8, kBayerFormat, 8) == 0 ? kTrailerBayer : kTrailerCameraOther;
}

bool CImageDecoder::DecodeFile(const std::string& path, int trailer, DemosaicMethod method, DecodedImage& image)
{
    image.Clear();
    std::string contents;
    if (path.empty() || !ReadWholeFile(path, contents, nullptr, kImageFileLimit))
        return false;
    return DecodeBuffer(reinterpret_cast<const uint8_t*>(contents.data()), contents.size(), trailer, method, image);
}

bool CImageDecoder::DecodeBuffer(const uint8_t* buffer, size_t length, int trailer, DemosaicMethod method,
                                 DecodedImage& image)
{
    // A file whose trailer could not be read, or was never checked, is therefore tried as a plain
    // bitmap.
    return trailer == kTrailerBayer ? DecodeBayer(buffer, length, method, image) : DecodeBmp(buffer, length, image);
}

bool CImageDecoder::DecodeBayer(const uint8_t* buffer, size_t length, DemosaicMethod method, DecodedImage& image)
{
    image.Clear();
    if (!buffer || length < bmp::kHeadersSize)
        return false;
    if (method != DemosaicMethod::Nearest && method != DemosaicMethod::Bilinear && method != DemosaicMethod::Adaptive)
        return false;
    const BitmapHeaders h = ReadHeaders(buffer);
    // A negative height, which marks a top-down bitmap, is refused because the copy below relies
    // on bottom-up rows.
    if (h.width <= 0 || h.height <= 0 || !PixelDataInside(h, length))
        return false;
    const uint64_t width = static_cast<uint64_t>(h.width);
    const uint64_t height = static_cast<uint64_t>(h.height);
    const uint64_t pixelBytes = h.fileSize - h.pixelOffset;
    // The whole picture must be there: a short file would leave rows unset.
    if (pixelBytes < width * height || pixelBytes > (height + 2) * width)
        return false;
    const uint64_t imageSize = width * height * 3;
    // The bitmap's size fields hold 32 bits.
    if (imageSize + bmp::kHeadersSize > UINT32_MAX)
        return false;

    // Raw copy, top row first (the file holds the bottom row first), with two copies of the
    // last row below it.
    const size_t rowBytes = static_cast<size_t>(width);
    // Left uninitialised because the copies below fill all height + 2 rows.
    const auto raw = std::make_unique_for_overwrite<uint8_t[]>((height + 2) * width);
    const uint8_t* bottomUp = buffer + h.pixelOffset;
    for (size_t row = 0; row < height; ++row)
        std::memcpy(raw.get() + row * rowBytes, bottomUp + (height - 1 - row) * rowBytes, rowBytes);
    uint8_t* lastRow = raw.get() + (height - 1) * width;
    // The demosaic methods take Row(y + 1) for the last row too; without these copies they would
    // read past the buffer.
    std::memcpy(lastRow + rowBytes, lastRow, rowBytes);
    std::memcpy(lastRow + 2 * rowBytes, lastRow, rowBytes);

    image.info.assign(bmp::kInfoHeaderSize + bmp::kPaletteEntrySize, 0);
    // Width and height are taken over from the source; only the fields that change with the new
    // depth are replaced.
    std::memcpy(image.info.data(), buffer + bmp::kFileHeaderSize, bmp::kInfoHeaderSize);
    PutLe16(image.info.data() + bmp::kBitCount, 24);
    PutLe32(image.info.data() + bmp::kImageSize, static_cast<uint32_t>(imageSize));
    std::memcpy(image.fileHeader.data(), buffer, bmp::kFileHeaderSize);
    // The source's pixel offset and file size describe the raw data and no longer fit the colour
    // image.
    PutLe32(image.fileHeader.data() + bmp::kPixelOffset, static_cast<uint32_t>(bmp::kHeadersSize));
    PutLe32(image.fileHeader.data() + bmp::kFileSize, static_cast<uint32_t>(imageSize + bmp::kHeadersSize));

    // The colour rows are written bottom row first, as the bitmap holds them.
    image.pixels.resize(static_cast<size_t>(imageSize));
    const ptrdiff_t outRow = static_cast<ptrdiff_t>(width * 3);
    const BayerPicture picture{raw.get(), h.width, h.height};
    // The target starts at the last row in memory and steps backwards. At 640 x 480 a row is 1,920
    // bytes, so picture row 0 lands at 919,680 and row 479 at 0.
    const BgrTarget target{image.pixels.data() + (h.height - 1) * outRow, -outRow};
    // The region's corners are inclusive, hence the - 1.
    if (!Demosaic(method, picture, target, {0, 0, h.width - 1, h.height - 1})) {
        // The headers and pixel buffer are already filled, so they are dropped to leave a failed
        // image empty.
        image.Clear();
        return false;
    }
    return true;
}

bool CImageDecoder::DecodeBmp(const uint8_t* buffer, size_t length, DecodedImage& image)
{
    image.Clear();
    if (!buffer || length < bmp::kHeadersSize)
        return false;
    const BitmapHeaders h = ReadHeaders(buffer);
    // A negative height is allowed here, unlike in DecodeBayer: the rows are passed on in the
    // order they are stored.
    if (h.width <= 0 || h.height == 0 || h.bitCount == 0 || h.bitCount > 32 || !PixelDataInside(h, length))
        return false;
    const uint64_t pixelBytes = h.fileSize - h.pixelOffset;
    // Uncompressed rows are padded to four bytes; whoever draws the image reads them all.
    if (h.compression == bmp::kCompressionNone || h.compression == bmp::kCompressionBitFields) {
        // Rounds the row's bits up to whole 32-bit units: 5 pixels of 24 bits are 120 bits, which
        // makes 4 units or 16 bytes.
        const uint64_t stride = (static_cast<uint64_t>(h.width) * h.bitCount + 31) / 32 * 4;
        // Widened before the sign change, because the lowest 32-bit value has no positive
        // counterpart.
        const uint64_t rows = h.height < 0 ? -static_cast<int64_t>(h.height) : h.height;
        if (pixelBytes < stride * rows)
            return false;
    }
    // 8 bits per pixel give 256 entries; from 16 bits on there is no palette to copy.
    const size_t paletteBytes = h.bitCount < 16 ? (size_t{1} << h.bitCount) * bmp::kPaletteEntrySize : 0;
    // The length was checked to cover the headers, so this subtraction cannot wrap.
    if (paletteBytes > length - bmp::kHeadersSize)
        return false;

    std::memcpy(image.fileHeader.data(), buffer, bmp::kFileHeaderSize);
    // Without a palette, one zeroed entry still follows the info header, as in DecodeBayer.
    image.info.assign(bmp::kInfoHeaderSize + (paletteBytes ? paletteBytes : bmp::kPaletteEntrySize), 0);
    std::memcpy(image.info.data(), buffer + bmp::kFileHeaderSize, bmp::kInfoHeaderSize);
    std::memcpy(image.info.data() + bmp::kInfoHeaderSize, buffer + bmp::kHeadersSize, paletteBytes);
    // Bytes beyond the file size given in the header are left out.
    image.pixels.assign(buffer + h.pixelOffset, buffer + h.fileSize);
    return true;
}

bool CImageDecoder::FlipRows(uint8_t* pixels, int width, int height, int bitsPerPixel)
{
    if (!pixels || width <= 0 || height <= 0 || bitsPerPixel <= 0)
        return false;
    const size_t rowBytes = static_cast<size_t>(width) * static_cast<size_t>(bitsPerPixel) / 8;
    // Very narrow images of few bits can round down to no whole byte, such as 4 pixels of 1 bit.
    if (rowBytes == 0)
        return false;
    std::vector<uint8_t> spare(rowBytes);
    // The two indexes meet in the middle: of 5 rows, 0 and 4 then 1 and 3 are swapped, and row 2
    // stays.
    for (size_t top = 0, bottom = static_cast<size_t>(height) - 1; top < bottom; ++top, --bottom) {
        std::memcpy(spare.data(), pixels + top * rowBytes, rowBytes);
        std::memcpy(pixels + top * rowBytes, pixels + bottom * rowBytes, rowBytes);
        std::memcpy(pixels + bottom * rowBytes, spare.data(), rowBytes);
    }
    return true;
}
