// The loader's image windows and the commands that work on them: copy, image save in three
// qualities, print, printer setup and the arrangement of the windows.
#include <algorithm>
#include <exception>

#include <QApplication>
#include <QMdiArea>
#include <QPainter>
#include <QPrinter>
#include <QScrollBar>

#include "common/image_decoder.h"
#include "link/file_util.h"
#include "loader/child_frame.h"
#include "loader/dlg_file_view.h"
#include "loader/loader_app.h"
#include "loader/loader_resources.h"
#include "loader/loader_strings.h"
#include "loader/main_doc.h"
#include "loader/main_frame.h"
#include "loader/main_view.h"
#include "platform/files.h"
#include "ui/screen_text.h"

namespace {

// The image keeps this distance in printer pixels from the page's printable edge.
constexpr int kPrintMargin = 100;
constexpr int kMaxWindowWidth = 800;
constexpr int kMaxWindowHeight = 600;

// Whether the keyboard focus lies on the frame or inside its view.
bool HasFocusInside(const CChildFrame& frame)
{
    // isAncestorOf is false for the frame itself, so the frame is compared separately. The focus
    // widget is null while no widget of this program has the focus, and the answer is then false.
    const QWidget* focus = QApplication::focusWidget();
    return focus && (focus == &frame || frame.isAncestorOf(focus));
}

} // namespace

// The entry is listed before the file is read. A failed first load therefore leaves a hidden frame
// under that path, and the next call for the same path reuses it instead of adding a second one.
// This is why the enabling rules ask whether a frame is visible and not just whether it exists.
bool CLoaderApp::OpenImageWindow(const std::string& path)
{
    CMainFrame* main = MainFrame();
    if (!main)
        return false;
    // Entries whose frame went with an earlier main window are forgotten.
    std::erase_if(imageWindows_, [](const ImageWindowEntry& entry) { return !entry.frame; });
    // Searched after the erase above, so an entry found here still has its frame and can be
    // dereferenced below.
    const auto found = std::find_if(imageWindows_.begin(), imageWindows_.end(),
                                    [&](const ImageWindowEntry& entry) { return entry.name == path; });
    CChildFrame* frame = nullptr;
    if (found != imageWindows_.end()) {
        frame = found->frame;
    } else {
        frame = new CChildFrame(*this);
        main->MdiArea()->addSubWindow(frame);
        frame->hide();
        frame->setWindowTitle(FileNameToScreen(path));
        // The entry keeps the path's own bytes for comparison and file access; only the window
        // title is converted for the screen.
        imageWindows_.push_back({path, &frame->Document(), frame});
    }
    if (!frame->Document().LoadFromFile(path)) {
        frame->View().OnUpdate();
        frame->View().viewport()->update();
        return false;
    }

    // The image with the frame's borders and the view's edge, never above 800 x 600.
    QRect image;
    frame->Document().GetImageRect(image);
    const QMargins borders = frame->contentsMargins();
    // With borders of 4 on each side a 320 x 240 image gives 320 + 4 + 4 + 4 = 332 by 252, while a
    // 1280 x 960 image is cut to 800 x 600.
    const int width = std::min(image.width() + borders.left() + borders.right() + 4, kMaxWindowWidth);
    const int height = std::min(image.height() + borders.top() + borders.bottom() + 4, kMaxWindowHeight);
    if (!frame->isMaximized())
        frame->resize(width, height);
    main->PlaceNewChild(frame);

    frame->show();
    frame->raise();
    main->MdiArea()->setActiveSubWindow(frame);
    frame->View().OnInitialUpdate();
    frame->update();
    return true;
}

// Deleting a frame empties its QPointer, and the erase afterwards drops the entries marked that
// way, so the list does not change while the loop runs over it. The '/' that ends the folder
// matters for the prefix test: without it, folder "1" would also match the files of folder "10".
void CLoaderApp::CloseImageWindows(const std::string& deletedFolder)
{
    const auto closes = [&deletedFolder](const ImageWindowEntry& entry) {
        return deletedFolder.empty()
            || (entry.name.starts_with(deletedFolder) && !FileExists(entry.name));
    };
    for (ImageWindowEntry& entry : imageWindows_)
        if (closes(entry))
            delete entry.frame.data();
    std::erase_if(imageWindows_, [](const ImageWindowEntry& entry) { return !entry.frame; });
}

// Closes by way of the windows and has no failing case, so the result is always true. Called after
// a browser reset, it also catches a window opened since the previous close.
bool CLoaderApp::CloseImageDocuments()
{
    // A document lives and dies with its window.
    CloseImageWindows();
    return true;
}

// The current child is looked up in the window list instead of being cast, so a child that is not
// an image window gives null.
CChildFrame* CLoaderApp::ActiveImageFrame() const
{
    CMainFrame* main = MainFrame();
    if (!main)
        return nullptr;
    // The current child stays current while another program has the focus.
    const QMdiSubWindow* current = main->MdiArea()->currentSubWindow();
    for (const ImageWindowEntry& entry : imageWindows_)
        if (entry.frame && entry.frame == current)
            return entry.frame;
    return nullptr;
}

// Goes by the keyboard focus, unlike ActiveImageFrame: with the focus in the image browser or in
// another program the name is empty, although an image window may still be the current child.
std::string CLoaderApp::GetActiveImageName() const
{
    if (!IsWorkAreaLoaded())
        return {};
    for (const ImageWindowEntry& entry : imageWindows_)
        if (entry.frame && entry.frame->isVisible() && HasFocusInside(*entry.frame))
            return entry.name;
    return {};
}

void CLoaderApp::OnEditCopy()
{
    try {
        // The image browser's selected thumbnail comes first.
        if (CDlgFileView* browser = MainFrame() ? MainFrame()->ImageBrowser() : nullptr;
            browser && browser->IsImageListActive()) {
            browser->CopySelectedImage();
            return;
        }
        CChildFrame* frame = ActiveImageFrame();
        if (frame && frame->Document().HasImage())
            frame->Document().CopyToClipboard(MainFrame());
    } catch (const std::exception&) {
        // A copy that fails on the way is not reported.
    }
}

// Asks for the focus inside a visible image window but not for a decoded image; OnEditCopy tests
// that itself and copies nothing without one. Unlike GetActiveImageName, this does not depend on
// the work area being loaded.
bool CLoaderApp::OnUpdateEditCopy() const
{
    if (const CDlgFileView* browser = MainFrame() ? MainFrame()->ImageBrowser() : nullptr;
        browser && browser->IsImageListActive())
        return true;
    return std::any_of(imageWindows_.begin(), imageWindows_.end(), [](const ImageWindowEntry& entry) {
        return entry.frame && entry.frame->isVisible() && HasFocusInside(*entry.frame);
    });
}

// Works on the current child, while the enabling rules go by the focus, so a missing frame, or one
// still hidden after a failed load, has to be caught here too.
void CLoaderApp::SaveImageAs(bool useQuality, int quality)
{
    CChildFrame* frame = ActiveImageFrame();
    if (!frame || !frame->isVisible()) {
        MessageBoxById(MainFrame(), IDS_NO_IMAGE, Strings().Text(IDS_IMAGE_SAVE_CAPTION));
        return;
    }
    FileDialogRequest request;
    request.save = true;
    request.owner = MainFrame();
    request.defaultExtension = QStringLiteral("bmp");
    request.filter = Strings().Text(IDS_BITMAP_FILTER);
    // The question about overwriting an existing file is left to the dialog through these flags;
    // nothing below asks again.
    request.flags = OFN_OVERWRITEPROMPT | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY;
    const std::optional<std::string> destination = Host().ChooseFile(request);
    if (!destination)
        return;
    CFileUtil().CreateFolderPath(*destination);
    // SaveBmp takes the path of the source file besides the destination, and the frame's entry in
    // the list supplies it.
    const auto entry = std::find_if(imageWindows_.begin(), imageWindows_.end(),
                                    [&](const ImageWindowEntry& e) { return e.frame == frame; });
    frame->Document().SaveBmp(entry->name, *destination, useQuality, quality);
}

bool CLoaderApp::OnUpdateImageSave() const
{
    const std::string name = GetActiveImageName();
    return !name.empty() && CImageDecoder::CheckTrailer(name) != kTrailerBayer;
}

// The counterpart of OnUpdateImageSave: for a focused image, a Bayer trailer enables the three
// quality commands and any other result the plain save. Without a name both rules are false.
bool CLoaderApp::OnUpdateImageSaveQuality() const
{
    const std::string name = GetActiveImageName();
    return !name.empty() && CImageDecoder::CheckTrailer(name) == kTrailerBayer;
}

// The printer is chosen before the image is looked for, so the choice stays in printer_ even when
// there turns out to be nothing to print.
void CLoaderApp::OnFilePrint()
{
    if (!printer_)
        printer_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
    if (!Host().ChoosePrinter({MainFrame(), false}, *printer_))
        return;
    CChildFrame* frame = ActiveImageFrame();
    if (!frame || !frame->Document().HasImage()) {
        MessageBoxById(MainFrame(), IDS_NOTHING_TO_PRINT, Strings().Text(IDS_PRINT_CAPTION));
        return;
    }
    QPainter painter;
    if (!painter.begin(printer_.get()))
        return;
    // The whole image on the page, as large as the page allows, its proportions kept.
    QRect image;
    frame->Document().GetImageRect(image);
    // A quarter of the page caps the margin, so at least half of each side is left for the image
    // on a tiny page: 200 x 300 pixels gives a margin of 50 and an area of 100 x 200.
    const int margin = std::min({kPrintMargin, printer_->width() / 4, printer_->height() / 4});
    // The smaller ratio wins so that both sides fit. A 1600 x 1200 image on a 5000 x 7000 page has
    // 4800 / 1600 = 3 and 6800 / 1200 = 5.67, and is drawn at 4800 x 3600. The casts keep the
    // fraction that an integer division would drop.
    const double scale = std::min(static_cast<double>(printer_->width() - 2 * margin) / image.width(),
                                  static_cast<double>(printer_->height() - 2 * margin) / image.height());
    frame->Document().DrawStretch(painter, margin, margin, static_cast<int>(image.width() * scale),
                                  static_cast<int>(image.height() * scale));
    painter.end();
}

// Works on the same printer object as OnFilePrint, which is how a choice made here reaches the
// next print. A cancel needs no step of its own, so the result is not looked at.
void CLoaderApp::OnFilePrintSetup()
{
    if (!printer_)
        printer_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
    Host().ChoosePrinter({MainFrame(), true}, *printer_);
}

bool CLoaderApp::OnUpdateWindowArrange() const
{
    return std::any_of(imageWindows_.begin(), imageWindows_.end(),
                       [](const ImageWindowEntry& entry) { return entry.frame && entry.frame->isVisible(); });
}

// Needs the main window, so InitInstance calls it after creating that window; earlier it does
// nothing. The rules capture this object, which therefore has to outlive the window.
void CLoaderApp::RegisterImageCommandUpdates()
{
    CMainFrame* main = MainFrame();
    if (!main)
        return;
    main->SetCommandUpdate(ID_EDIT_COPY, [this] { return OnUpdateEditCopy(); });
    main->SetCommandUpdate(ID_IMAGE_SAVE, [this] { return OnUpdateImageSave(); });
    for (const int id : {ID_IMAGE_SAVE_HIGH_SPEED, ID_IMAGE_SAVE_STANDARD, ID_IMAGE_SAVE_HIGH_PRECISION})
        main->SetCommandUpdate(id, [this] { return OnUpdateImageSaveQuality(); });
    for (const int id : {ID_WINDOW_CASCADE, ID_WINDOW_TILE})
        main->SetCommandUpdate(id, [this] { return OnUpdateWindowArrange(); });
}
