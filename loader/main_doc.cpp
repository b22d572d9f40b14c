#include "loader/main_doc.h"

#include <algorithm>
#include <cstring>

#include <QPainter>

#include "common/image_decoder.h"
#include "common/little_endian.h"
#include "loader/loader_strings.h"
#include "platform/files.h"
#include "ui/clipboard.h"
#include "ui/wait_cursor.h"
#include "ui/win_app.h"

namespace {

// The sizes of a bitmap's pixel rows: as many bytes as the pixels need, and that padded to
// four bytes as a bitmap file holds them.
struct RowLayout {
    uint64_t rows = 0;
    uint64_t rowBytes = 0;
    uint64_t stride = 0;
    bool bottomUp = true;
};

std::optional<RowLayout> RowsOf(const DecodedImage& image)
{
    const int32_t width = image.Width();
    const int32_t height = image.Height();
    const uint16_t bits = image.BitCount();
    if (width <= 0 || height == 0 || height == INT32_MIN || bits == 0 || bits > 32)
        return std::nullopt;
    RowLayout layout;
    layout.rows = static_cast<uint64_t>(height < 0 ? -static_cast<int64_t>(height) : height);
    layout.rowBytes = (static_cast<uint64_t>(width) * bits + 7) / 8;
    layout.stride = (static_cast<uint64_t>(width) * bits + 31) / 32 * 4;
    layout.bottomUp = height > 0;
    return layout;
}

bool Uncompressed(const DecodedImage& image)
{
    const uint32_t compression = Le32(image.info.data() + bmp::kCompression);
    return compression == bmp::kCompressionNone || compression == bmp::kCompressionBitFields;
}

// The stride of the rows the image holds: padded when there are bytes enough for that, else
// packed (the colour rebuild's rows); 0 when the pixels are too few for either.
uint64_t HeldStride(const DecodedImage& image, const RowLayout& layout)
{
    if (image.pixels.size() >= layout.stride * layout.rows)
        return layout.stride;
    return image.pixels.size() >= layout.rowBytes * layout.rows ? layout.rowBytes : 0;
}

} // namespace

QImage ImageFromDib(const DecodedImage& image)
{
    const auto layout = RowsOf(image);
    if (!layout || !Uncompressed(image) || layout->rows > INT32_MAX)
        return {};
    const uint64_t stride = HeldStride(image, *layout);
    if (stride == 0)
        return {};
    const uint16_t bits = image.BitCount();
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
    QImage picture(image.Width(), static_cast<int>(layout->rows), format);
    if (picture.isNull())
        return {};
    if (format == QImage::Format_Indexed8) {
        const size_t entries = std::min<size_t>(size_t{1} << bits, (image.info.size() - bmp::kInfoHeaderSize) / 4);
        QList<QRgb> colours(static_cast<qsizetype>(size_t{1} << bits), qRgb(0, 0, 0));
        for (size_t i = 0; i < entries; ++i) {
            const uint8_t* entry = image.info.data() + bmp::kInfoHeaderSize + i * 4;
            colours[static_cast<qsizetype>(i)] = qRgb(entry[2], entry[1], entry[0]);
        }
        picture.setColorTable(colours);
    }
    const int width = image.Width();
    for (uint64_t y = 0; y < layout->rows; ++y) {
        const uint8_t* source = image.pixels.data() + (layout->bottomUp ? layout->rows - 1 - y : y) * stride;
        uint8_t* target = picture.scanLine(static_cast<int>(y));
        if (bits >= 8) {
            std::memcpy(target, source, layout->rowBytes);
            if (bits == 32)
                for (int x = 0; x < width; ++x)
                    target[x * 4 + 3] = 0xFF;
            continue;
        }
        const unsigned mask = (1u << bits) - 1;
        for (int x = 0; x < width; ++x) {
            const size_t bit = static_cast<size_t>(x) * bits;
            target[x] = static_cast<uint8_t>((source[bit / 8] >> (8 - bits - bit % 8)) & mask);
        }
    }
    return picture;
}

std::optional<std::string> BmpFileBytes(const DecodedImage& image)
{
    const auto layout = RowsOf(image);
    if (!layout)
        return std::nullopt;
    uint64_t pixelBytes = 0;
    uint64_t heldStride = 0;
    if (Uncompressed(image)) {
        heldStride = HeldStride(image, *layout);
        if (heldStride == 0)
            return std::nullopt;
        pixelBytes = layout->stride * layout->rows;
    } else {
        // A compressed image has no size that the pixels give: its own size field must fit.
        pixelBytes = Le32(image.info.data() + bmp::kImageSize);
        if (pixelBytes == 0 || pixelBytes > image.pixels.size())
            return std::nullopt;
    }
    const uint64_t paletteBytes = image.BitCount() < 16 ? 256 * bmp::kPaletteEntrySize : 0;
    const uint64_t total = bmp::kHeadersSize + paletteBytes + pixelBytes;
    if (total > UINT32_MAX)
        return std::nullopt;

    std::string bytes(static_cast<size_t>(total), '\0');
    auto* out = reinterpret_cast<uint8_t*>(bytes.data());
    std::memcpy(out, image.fileHeader.data(), bmp::kFileHeaderSize);
    PutLe32(out + bmp::kFileSize, static_cast<uint32_t>(total));
    PutLe32(out + bmp::kPixelOffset, static_cast<uint32_t>(bmp::kHeadersSize + paletteBytes));
    uint8_t* info = out + bmp::kFileHeaderSize;
    std::memcpy(info, image.info.data(), bmp::kInfoHeaderSize);
    if (heldStride != 0 && heldStride != layout->stride)
        PutLe32(info + bmp::kImageSize, static_cast<uint32_t>(pixelBytes));
    uint8_t* palette = out + bmp::kHeadersSize;
    std::memcpy(palette, image.info.data() + bmp::kInfoHeaderSize,
                std::min<size_t>(paletteBytes, image.info.size() - bmp::kInfoHeaderSize));
    uint8_t* pixels = palette + paletteBytes;
    if (heldStride == 0 || heldStride == layout->stride) {
        std::memcpy(pixels, image.pixels.data(), static_cast<size_t>(pixelBytes));
    } else {
        for (uint64_t row = 0; row < layout->rows; ++row)
            std::memcpy(pixels + row * layout->stride, image.pixels.data() + row * heldStride, layout->rowBytes);
    }
    return bytes;
}

CMainDoc::CMainDoc(CWinApp& app) : app_(app) {}

bool CMainDoc::LoadFromFile(const std::string& path)
{
    if (!DecodeImage(path))
        return false;
    fileName_ = path;
    return true;
}

bool CMainDoc::DecodeImage(const std::string& path)
{
    image_.Clear();
    picture_ = QImage();
    if (!CImageDecoder::DecodeFile(path, CImageDecoder::CheckTrailer(path), DemosaicMethod::Bilinear, image_))
        return false;
    picture_ = ImageFromDib(image_);
    // A bitmap that cannot be drawn is no image to this window either.
    if (picture_.isNull())
        image_.Clear();
    return !image_.IsEmpty();
}

bool CMainDoc::Draw(QPainter& painter) const
{
    if (!HasImage())
        return false;
    painter.drawImage(0, 0, picture_);
    return true;
}

bool CMainDoc::DrawStretch(QPainter& painter, int x, int y, int width, int height) const
{
    if (!HasImage())
        return false;
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(QRect(x, y, width, height), picture_);
    painter.restore();
    return true;
}

bool CMainDoc::GetImageRect(QRect& rect) const
{
    if (!HasImage())
        return false;
    rect = QRect(0, 0, picture_.width(), picture_.height());
    return true;
}

int CMainDoc::CopyToClipboard(QWidget* owner)
{
    CClipboard clipboard;
    uint32_t failure = 0;
    if (!clipboard.Open(owner))
        failure = IDS_CLIPBOARD_OPEN_FAILED;
    else if (!clipboard.Empty())
        failure = IDS_CLIPBOARD_EMPTY_FAILED;
    else
        clipboard.SetImage(picture_);
    clipboard.Close();
    if (failure == 0)
        return 0;
    app_.MessageBoxById(app_.m_pMainWnd, failure, QStringLiteral("error"));
    return -1;
}

int CMainDoc::SaveBmp(const std::string& source, const std::string& destination, bool useQuality, int quality)
{
    uint32_t failure = 0;
    if (source.empty() || destination.empty()) {
        failure = IDS_BAD_ARGUMENT;
    } else {
        const CWaitCursor wait;
        const DemosaicMethod method = quality >= 0 && quality <= 2 ? static_cast<DemosaicMethod>(quality)
                                                                   : DemosaicMethod::Bilinear;
        DecodedImage fresh;
        std::optional<std::string> bytes;
        if (CImageDecoder::DecodeFile(source, useQuality ? kTrailerBayer : kTrailerCameraOther, method, fresh))
            bytes = BmpFileBytes(fresh);
        if (!bytes || !WriteWholeFile(destination, *bytes))
            failure = IDS_FILE_OPEN_FAILED;
    }
    if (failure == 0)
        return 0;
    app_.MessageBoxById(app_.m_pMainWnd, failure, QStringLiteral("Error"));
    return -1;
}
