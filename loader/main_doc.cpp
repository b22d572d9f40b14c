/*
 * Keeps one decoded image in two forms, the bitmap data in image_ and the drawable picture_, which
 * DecodeImage clears and fills together so that HasImage answers for both. Loading goes through
 * LoadFromFile, and drawing, measuring and copying then use picture_. SaveBmp stands apart: it
 * decodes its source file afresh into a local image, so the one on show is untouched.
 */
#include "loader/main_doc.h"

#include <cerrno>

#include <QPainter>

#include "common/image_decoder.h"
#include "loader/loader_strings.h"
#include "loader/project_files.h"
#include "platform/files.h"
#include "ui/clipboard.h"
#include "ui/dib_picture.h"
#include "ui/wait_cursor.h"
#include "ui/win_app.h"
#include "ui/window_message_sink.h"

namespace {

DibParts PartsOf(const DecodedImage& image)
{
    return {image.fileHeader, image.info, image.pixels};
}

} // namespace

QImage ImageFromDib(const DecodedImage& image)
{
    // The argument's type picks the overload for DibParts here, so this is no call to itself.
    return ImageFromDib(PartsOf(image));
}

std::optional<std::string> BmpFileBytes(const DecodedImage& image)
{
    return BmpFileBytes(PartsOf(image));
}

CMainDoc::CMainDoc(CWinApp& app) : app_(app) {}

bool CMainDoc::LoadFromFile(const std::string& path)
{
    if (!DecodeImage(path))
        return false;
    // Stored only once the decode worked, so a failed load never puts its own path here.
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
    // The smoothing hint set below is undone by restore, so the caller's painter keeps its own
    // hints.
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
    // Close comes on every path, also after a failed Open, and before the message box waits for
    // the user.
    clipboard.Close();
    if (failure == 0)
        return 0;
    app_.MessageBoxById(app_.m_pMainWnd, failure, QStringLiteral("error"));
    return -1;
}

int CMainDoc::SaveBmp(const std::string& source, const std::string& destination, bool useQuality, int quality)
{
    uint32_t failure = 0;
    FileFailure file; // the source that could not be read, or the destination not written
    if (source.empty() || destination.empty()) {
        failure = IDS_BAD_ARGUMENT;
    } else {
        // Lives only in this block, so it is gone before the message box is shown.
        const CWaitCursor wait;
        // The range check comes before the cast: 0, 1 and 2 pick a method by number, while -1 or 3
        // falls back to Bilinear.
        const DemosaicMethod method = quality >= 0 && quality <= 2 ? static_cast<DemosaicMethod>(quality)
                                                                   : DemosaicMethod::Bilinear;
        DecodedImage fresh;
        std::optional<std::string> bytes;
        std::string contents;
        if (!ReadWholeFile(source, contents, nullptr, CImageDecoder::kImageFileLimit))
            file = {IDS_FILE_READ, source, errno};
        else if (CImageDecoder::DecodeBuffer(reinterpret_cast<const uint8_t*>(contents.data()), contents.size(),
                                             useQuality ? kTrailerBayer : kTrailerCameraOther, method, fresh))
            bytes = BmpFileBytes(fresh);
        if (bytes && !WriteWholeFile(destination, *bytes))
            file = ReplaceFailure(destination, errno);
        // A source that was read but would not decode leaves bytes empty and file without an
        // action, so the missing bytes must count as a failure too.
        if (!bytes || file.actionId != 0)
            failure = IDS_FILE_OPEN_FAILED;
    }
    if (failure == 0)
        return 0;
    MessageBoxAfterFailure(app_, app_.m_pMainWnd, failure, file, MB_OK, QStringLiteral("Error"));
    return -1;
}
