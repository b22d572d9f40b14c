/*
 * Takes one collected result, finds its bitmap bytes, parses them once and draws the picture
 * scaled into the pane. SetPicture clears the old state, points data_ and length_ at the entry's
 * bytes or at ownCopy_, and leaves picture_ ready for painting. Painting needs picture_, a drag
 * needs path_ and the dialog needs length_, so bytes that cannot be parsed draw nothing yet can
 * still be opened. The mouse handlers tell a drag from a double-click through pressed_ and
 * pressAt_.
 */
#include "harvmon/app/view_picture.h"

#include <QApplication>
#include <QDrag>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QUrl>

#include "common/image_decoder.h"
#include "harvmon/app/ng_picture_dlg.h"
#include "harvmon/app/wait_progress_dlg.h"
#include "platform/files.h"
#include "platform/find_files.h"
#include "platform/name_chars.h"
#include "ui/dib_picture.h"
#include "ui/screen_text.h"
#include "ui/wait_cursor.h"
#include "ui/win_app.h"

namespace {

// The other camera pictures of a result differ from its picture after the last '_'.
constexpr char kSiblingPattern[] = "M???C?.BMP";

} // namespace

// The smaller of the two scales is used, so only the other side shrinks. A 640 x 480 picture in a
// 200 x 100 rectangle has rx 0.3125 and ry about 0.208: the width becomes 133, the left edge moves
// in by 33 and the height stays 100.
QRect FitPictureRect(int w, int h, const QRect& rect)
{
    if (w <= 0 || h <= 0 || rect.width() <= 0 || rect.height() <= 0)
        return {};
    const double rx = static_cast<double>(rect.width()) / w;
    const double ry = static_cast<double>(rect.height()) / h;
    QRect fitted = rect;
    if (rx > ry) {
        const int width = static_cast<int>(w * ry);
        // setLeft holds the right edge and so changes the width, which is why the width is set
        // after it.
        fitted.setLeft(rect.left() + (rect.width() - width) / 2);
        fitted.setWidth(width);
    } else {
        const int height = static_cast<int>(h * rx);
        fitted.setTop(rect.top() + (rect.height() - height) / 2);
        fitted.setHeight(height);
    }
    return fitted.isEmpty() ? QRect() : fitted;
}

// The parts are handed over only on success; after a failure they hold what they held before.
QImage ParseBitmap(const uint8_t* data, size_t length, DecodedImage* parts)
{
    DecodedImage decoded;
    // The decoder checks the offset, the file size, the rows and the palette against the bytes.
    if (!data || !CImageDecoder::DecodeBmp(data, length, decoded))
        return {};
    QImage picture = ImageFromDib({decoded.fileHeader, decoded.info, decoded.pixels});
    if (parts && !picture.isNull())
        *parts = std::move(decoded);
    return picture;
}

CViewPicture::CViewPicture(CWinApp& app, QWidget* parent) : QWidget(parent), app_(app) {}

CViewPicture::~CViewPicture() = default;

void CViewPicture::SetPicture(PictureEntry entry)
{
    ClearPicture();
    entry_ = std::move(entry);
    if (entry_.image) {
        path_ = entry_.FileName();
        // The bytes are borrowed, not copied, so entry_ has to be kept for as long as data_ points
        // at them.
        const ResultBytes& bytes = entry_.Bytes();
        data_ = reinterpret_cast<const uint8_t*>(bytes.data());
        length_ = bytes.size();
    }
    if (entry_.record) {
        judgement_ = entry_.Judgement();
        day_ = entry_.Day();
        time_ = entry_.Time();
    }
    values_ = entry_.values;
    // Only an entry without bytes costs a file read; if that fails too, length_ stays 0 and there
    // is no picture.
    if (length_ == 0 && !path_.empty()) {
        std::string contents;
        if (ReadWholeFile(path_, contents)) {
            ownCopy_.assign(contents.begin(), contents.end());
            data_ = ownCopy_.data();
            length_ = ownCopy_.size();
        }
    }
    if (length_ == 0)
        data_ = nullptr;
    picture_ = ParseBitmap(data_, length_, &parts_);
    update();
}

void CViewPicture::ClearPicture()
{
    entry_ = PictureEntry();
    ownCopy_.clear();
    // Clearing alone would keep the memory of the last file read.
    ownCopy_.shrink_to_fit();
    data_ = nullptr;
    length_ = 0;
    path_.clear();
    judgement_.clear();
    day_.clear();
    time_.clear();
    values_.clear();
    parts_.Clear();
    picture_ = QImage();
    update();
}

QRect CViewPicture::PictureRect() const
{
    return picture_.isNull() ? QRect() : FitPictureRect(picture_.width(), picture_.height(), rect());
}

std::vector<std::string> CViewPicture::BuildDragList() const
{
    std::vector<std::string> names;
    if (path_.empty())
        return names;
    size_t used = 1; // the zero that ends the list
    // A name that does not fit is skipped without ending the list, so a shorter one after it may
    // still go in. Names of 103 bytes cost 104 each: nine bring the sum to 937, and a tenth would
    // make it 1041 and is left out.
    const auto take = [&](const std::string& name) {
        if (used + name.size() + 1 > kDragListBytes)
            return;
        used += name.size() + 1;
        names.push_back(name);
    };
    take(path_);
    const std::string_view fileName = FileNameOf(path_);
    const size_t underscore = FindLastInName(path_, "_");
    // Only a '_' of the file name marks a result's pictures.
    if (underscore == std::string::npos || underscore < path_.size() - fileName.size())
        return names;
    const std::string folder = FolderOf(path_);
    for (const FolderEntry& entry : FindFiles(path_.substr(0, underscore + 1) + kSiblingPattern)) {
        // The path's own file can match the pattern too, and it has been offered already.
        if (entry.isFolder || entry.name == fileName)
            continue;
        take(folder + entry.name);
    }
    return names;
}

std::unique_ptr<QMimeData> CViewPicture::BuildDragData() const
{
    const std::vector<std::string> names = BuildDragList();
    if (names.empty())
        return nullptr;
    QList<QUrl> urls;
    for (const std::string& name : names)
        urls.push_back(FileNameToUrl(name));
    auto data = std::make_unique<QMimeData>();
    data->setUrls(urls);
    return data;
}

std::unique_ptr<CNgPictureDialog> CViewPicture::MakePictureDialog() const
{
    if (length_ == 0)
        return nullptr;
    NgPictureEntry entry;
    entry.pictures[path_] = length_;
    entry.judgement = judgement_;
    entry.date = day_;
    entry.time = time_;
    for (const auto& [key, value] : values_)
        entry.lines.push_back({key, value, path_});
    auto dialog = std::make_unique<CNgPictureDialog>(app_, window());
    dialog->AddEntry(entry);
    dialog->SetStartPosition(-1);
    return dialog;
}

void CViewPicture::OpenPictureDialog()
{
    // The inner block ends the wait cursor and the marquee before DoModal, which would otherwise
    // run under both until the dialog is closed.
    std::unique_ptr<CNgPictureDialog> dialog;
    {
        const CWaitCursor wait;
        BeginWaitAnimation(app_);
        dialog = MakePictureDialog();
        EndWaitAnimation();
    }
    if (dialog)
        dialog->DoModal();
}

void CViewPicture::paintEvent(QPaintEvent* event)
{
    if (picture_.isNull()) {
        QWidget::paintEvent(event);
        return;
    }
    const QRect target = PictureRect();
    if (target.isEmpty())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(target, picture_);
}

void CViewPicture::mousePressEvent(QMouseEvent* event)
{
    pressed_ = event->button() == Qt::LeftButton && !path_.empty();
    pressAt_ = event->position().toPoint();
    QWidget::mousePressEvent(event);
}

// The drag begins once the mouse has moved while pressed, so that a double-click stays one.
void CViewPicture::mouseMoveEvent(QMouseEvent* event)
{
    // No release handler resets pressed_, so the buttons held now are checked as well.
    if (pressed_ && (event->buttons() & Qt::LeftButton) &&
        (event->position().toPoint() - pressAt_).manhattanLength() >= QApplication::startDragDistance()) {
        // Reset before exec, which handles events until the drop, so that further moves do not
        // start a second drag.
        pressed_ = false;
        if (std::unique_ptr<QMimeData> data = BuildDragData()) {
            auto* drag = new QDrag(this);
            drag->setMimeData(data.release());
            drag->exec(Qt::CopyAction);
        }
        return;
    }
    QWidget::mouseMoveEvent(event);
}

void CViewPicture::mouseDoubleClickEvent(QMouseEvent* event)
{
    // Qt sends the second press as this event and not as a press, so pressed_ may still be set
    // from the first click, and a move with the button held would begin a drag.
    pressed_ = false;
    if (event->button() == Qt::LeftButton && length_ > 0) {
        OpenPictureDialog();
        return;
    }
    QWidget::mouseDoubleClickEvent(event);
}
