/*
 * Shows the pictures of a list of positions one at a time, scrolled or fitted, and writes the
 * selected one out as a BMP file. A new position refills the list through ShowPosition, and a new
 * row goes through OnListSelection; for an entry both lead to LoadPictureFile, ShowPicture and
 * LayoutPictureArea, in that order. The layout resets the scroll positions from which painting
 * later works out what to draw. filling_ is set while code changes the widgets, so that their
 * signals do not start the same path again. Saving decodes the file's bytes anew instead of using
 * the picture on screen.
 */
#include "harvmon/app/ng_picture_dlg.h"

#include <cerrno>

#include <QEvent>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QScrollBar>
#include <QTreeWidget>

#include "common/image_decoder.h"
#include "harvmon/app/gleanor_strings.h"
#include "harvmon/app/view_picture.h"
#include "harvmon/app/writer_failure_text.h"
#include "platform/files.h"
#include "ui/dib_picture.h"
#include "ui/screen_text.h"
#include "ui/spin_button.h"
#include "ui/wait_cursor.h"
#include "ui/win_app.h"

namespace {

using enum ControlKind;
using D = CNgPictureDialog;

// The picture is drawn inside a two-pixel border of its area.
constexpr int kBorder = 2;
// An arrow moves one pixel and a page area ten, so a range of 143 is crossed in 15 page steps.
constexpr int kPageStep = 10;

// kRadioGroup stands on the first button of each set, so the two display types and the three
// qualities are chosen independently. The vertical bar beside an area of full width covers x 523
// to 537, just short of the controls that begin at 540.
constexpr ControlTemplate kControls[] = {
    {D::IDC_PICTURE_AREA, Static, D::kAreaX, D::kAreaY, D::kAreaWidth, D::kAreaHeight},
    // Both bars as they stand beside the area when both are shown (LayoutPictureArea); the
    // controls on the right leave room for the vertical bar beside an area of full width.
    {D::IDC_HSCROLL, HorizontalScrollBar, 7, 476, 501, D::kScrollBarSize},
    {D::IDC_VSCROLL, VerticalScrollBar, 508, 7, D::kScrollBarSize, 469},
    {D::IDC_POSITION_LABEL, Static, 540, 10, 70, 22, "Point"},
    {D::IDC_POSITION, ReadOnlyEdit, 615, 8, 70, 26},
    {D::IDC_POSITION_SPIN, SpinButton, 687, 8, 20, 26, "", kSpinSetBuddyInt},
    {D::IDC_JUDGEMENT_LABEL, Static, 540, 42, 90, 22, "Dudgement"},
    {D::IDC_JUDGEMENT, Static, 635, 42, 125, 22},
    {D::IDC_DATE_LABEL, Static, 540, 66, 90, 22, "Date"},
    {D::IDC_DATE, Static, 635, 66, 125, 22},
    {D::IDC_TIME_LABEL, Static, 540, 90, 90, 22, "Time"},
    {D::IDC_TIME, Static, 635, 90, 125, 22},
    {D::IDC_VALUE_LABEL, Static, 540, 118, 100, 22, "Value"},
    {D::IDC_VALUE_LIST, ReportList, 540, 142, 220, 170},
    {D::IDC_DISPLAY_TYPE, GroupBox, 540, 320, 220, 76, "Display Type"},
    {D::IDC_ORIGINAL_SIZE, RadioButton, 552, 342, 205, 22, "Original Size", kRadioGroup},
    {D::IDC_WHOLE, RadioButton, 552, 366, 205, 22, "Whole Indication"},
    {D::IDC_SAVE_GROUP, GroupBox, 540, 402, 220, 96, "Image Save"},
    {D::IDC_HIGH_SPEED, RadioButton, 552, 424, 110, 22, "High speed", kRadioGroup},
    {D::IDC_STANDARD, RadioButton, 552, 446, 110, 22, "Standard"},
    {D::IDC_HIGH_PRECISION, RadioButton, 552, 468, 110, 22, "High precision"},
    {D::IDC_SAVE, PushButton, 667, 444, 90, 28, "Save"},
    {IDOK, PushButton, 670, 504, 90, 28, "OK"},
};
constexpr DialogTemplate kTemplate{D::IDD, 768, 540, "Picture", kControls};

// These texts from the string table replace the template's captions. The OK button has no entry
// and keeps its template text; a new captioned control needs an entry here to take its text from
// the table.
constexpr CaptionEntry kCaptions[] = {
    {D::IDC_POSITION_LABEL, IDS_PICTURE_POINT},       {D::IDC_JUDGEMENT_LABEL, IDS_PICTURE_JUDGEMENT},
    {D::IDC_DATE_LABEL, IDS_PICTURE_DATE},            {D::IDC_TIME_LABEL, IDS_PICTURE_TIME},
    {D::IDC_VALUE_LABEL, IDS_PICTURE_VALUE},          {D::IDC_DISPLAY_TYPE, IDS_PICTURE_DISPLAY_TYPE},
    {D::IDC_ORIGINAL_SIZE, IDS_PICTURE_ORIGINAL_SIZE}, {D::IDC_WHOLE, IDS_PICTURE_WHOLE},
    {D::IDC_SAVE_GROUP, IDS_PICTURE_SAVE_GROUP},      {D::IDC_HIGH_SPEED, IDS_PICTURE_HIGH_SPEED},
    {D::IDC_STANDARD, IDS_PICTURE_STANDARD},          {D::IDC_HIGH_PRECISION, IDS_PICTURE_HIGH_PRECISION},
    {D::IDC_SAVE, IDS_PICTURE_SAVE},
};

// LoadPictureFile returns a reference, so its empty answer must be an object that outlives the
// call.
const std::vector<uint8_t> kNoBytes;

} // namespace

CNgPictureDialog::CNgPictureDialog(CWinApp& app, QWidget* parent) : CDialog(app, kTemplate, parent) {}

CNgPictureDialog::~CNgPictureDialog() = default;

void CNgPictureDialog::AddEntry(const NgPictureEntry& entry)
{
    // current_ points into this vector and an append may move the elements, so the pointer holds
    // only until then; ShowPosition takes it afresh. The spin button's range is also read from the
    // count in OnInitDialog and does not follow later appends.
    entries_.push_back(entry);
}

bool CNgPictureDialog::OnInitDialog()
{
    setWindowTitle(App().Strings().Text(IDS_PICTURE_TITLE));
    SetCaptions(kCaptions);
    auto* list = Item<QTreeWidget>(IDC_VALUE_LIST);
    // wired_ keeps a second run from connecting the signals again, which would call each handler
    // twice per change.
    if (list && !wired_) {
        wired_ = true;
        list->setColumnCount(2);
        list->setHeaderLabels({App().Strings().Text(IDS_PICTURE_ITEM), App().Strings().Text(IDS_PICTURE_VALUE)});
        list->setColumnWidth(0, 100);
        list->setColumnWidth(1, 100);
        list->setAllColumnsShowFocus(true);
        connect(list, &QTreeWidget::itemSelectionChanged, this, [this] { OnListSelection(); });
        auto* area = Item<QLabel>(IDC_PICTURE_AREA);
        area->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        area->setLineWidth(kBorder);
        // The label itself draws only its frame; eventFilter adds the picture after it.
        area->installEventFilter(this);
        for (const int id : {IDC_HSCROLL, IDC_VSCROLL}) {
            auto* bar = Item<QScrollBar>(id);
            bar->setSingleStep(1);
            bar->setPageStep(kPageStep);
            connect(bar, &QScrollBar::valueChanged, this, [this, id](int value) { OnScroll(id, value); });
        }
        connect(Item<QLineEdit>(IDC_POSITION), &QLineEdit::textChanged, this, [this] { OnPositionUpdate(); });
    }

    // Positions count from 1 but startPosition_ from 0: a start of 2 opens the third entry. A
    // start of -1 opens the first, with the edit and the spin button switched off below.
    position_ = startPosition_ >= 0 ? startPosition_ + 1 : 1;
    // The layout run by ShowPosition reads the display type, so it is set first.
    displayType_ = DISPLAY_ORIGINAL;
    CheckDlgButton(IDC_ORIGINAL_SIZE, true);
    CheckDlgButton(IDC_WHOLE, false);
    // The range goes by control number: 1197 to 1199 takes in High precision, 1198, although its
    // button stands last in the group.
    CheckRadioButton(IDC_HIGH_SPEED, IDC_STANDARD, IDC_HIGH_SPEED);
    ShowPosition();
    const bool movable = startPosition_ >= 0;
    if (movable) {
        if (auto* spin = Item<CSpinButton>(IDC_POSITION_SPIN))
            spin->SetRange(1, EntryCount());
        // The edit receives the position already shown; the flag keeps its textChanged signal from
        // acting in OnPositionUpdate.
        filling_ = true;
        SetDlgItemText(IDC_POSITION, QString::number(position_));
        filling_ = false;
    }
    EnableDlgItem(IDC_POSITION, movable);
    EnableDlgItem(IDC_POSITION_SPIN, movable);
    return true;
}

void CNgPictureDialog::OnCommand(int id)
{
    switch (id) {
    case IDC_ORIGINAL_SIZE:
        SetDisplayType(DISPLAY_ORIGINAL);
        return;
    case IDC_WHOLE:
        SetDisplayType(DISPLAY_WHOLE);
        return;
    case IDC_SAVE:
        OnBnClickedSave();
        return;
    default:
        CDialog::OnCommand(id);
    }
}

// The new layout puts both scroll positions back to 0, so returning from the fitted view starts at
// the picture's top left corner.
void CNgPictureDialog::SetDisplayType(int type)
{
    displayType_ = type;
    LayoutPictureArea();
}

void CNgPictureDialog::ShowPosition()
{
    for (const int id : {IDC_JUDGEMENT, IDC_DATE, IDC_TIME})
        SetDlgItemText(id, QString());
    auto* list = Item<QTreeWidget>(IDC_VALUE_LIST);
    // The selected row is noted before the list is cleared, so that stepping through the positions
    // stays on the same row: the third row of one entry leads to the third row of the next.
    int remembered = 0;
    if (list && list->currentItem() && list->currentItem()->isSelected())
        remembered = list->indexOfTopLevelItem(list->currentItem());
    current_ = position_ >= 1 && position_ <= EntryCount() ? &entries_[static_cast<size_t>(position_ - 1)] : nullptr;
    // Clearing and filling the list can change its selection. Without the flag, OnListSelection
    // would load pictures while the rows and rowPaths_ do not yet match.
    filling_ = true;
    rowPaths_.clear();
    if (list)
        list->clear();
    // Without an entry at this position, for instance when none was added, the earlier picture and
    // path are dropped and the layout hides both bars.
    if (!current_) {
        filling_ = false;
        decoded_.Clear();
        picture_ = QImage();
        shownPath_.clear();
        LayoutPictureArea();
        return;
    }
    SetDlgItemCp932(IDC_JUDGEMENT, current_->judgement);
    SetDlgItemCp932(IDC_DATE, current_->date);
    SetDlgItemCp932(IDC_TIME, current_->time);
    if (list) {
        list->setEnabled(false);
        // rowPaths_ grows in step with the rows, so a row's index is also the index of its path.
        for (const NgPictureLine& line : current_->lines) {
            auto* row = new QTreeWidgetItem(list);
            row->setText(0, Cp932ToScreen(line.item));
            row->setText(1, Cp932ToScreen(line.value));
            rowPaths_.push_back(line.path);
        }
        list->setEnabled(true);
        // A position with fewer rows shows its first.
        if (remembered >= list->topLevelItemCount())
            remembered = 0;
        if (QTreeWidgetItem* row = list->topLevelItem(remembered)) {
            list->setCurrentItem(row);
            row->setSelected(true);
            list->setFocus();
        }
    }
    filling_ = false;
    // The selection signal was held back above, so the picture of the chosen row is loaded here,
    // once.
    const std::string path = SelectedPicturePath();
    ShowPicture(LoadPictureFile(path), path);
}

// A missing current row, or one outside rowPaths_, falls back to the first row. For an entry
// without lines the map decides, and its first key is the path that sorts lowest, not the one
// added first. An empty result means that there is no picture to load.
std::string CNgPictureDialog::SelectedPicturePath() const
{
    if (!current_)
        return {};
    const auto* list = Item<QTreeWidget>(IDC_VALUE_LIST);
    if (!rowPaths_.empty()) {
        int row = list && list->currentItem() ? list->indexOfTopLevelItem(list->currentItem()) : 0;
        if (row < 0 || row >= static_cast<int>(rowPaths_.size()))
            row = 0;
        return rowPaths_[static_cast<size_t>(row)];
    }
    return current_->pictures.empty() ? std::string() : current_->pictures.begin()->first;
}

// Bytes once read are kept per path as long as the dialog lives, so a later change of the file is
// not seen. A std::map does not move its elements when it grows, so a returned reference stays
// valid across later calls. A failed read is not kept, and the next call for that path tries
// again.
const std::vector<uint8_t>& CNgPictureDialog::LoadPictureFile(const std::string& path)
{
    if (path.empty())
        return kNoBytes;
    const auto held = read_.find(path);
    if (held != read_.end())
        return held->second;
    std::string contents;
    if (!ReadWholeFile(path, contents))
        return kNoBytes;
    return read_[path] = std::vector<uint8_t>(contents.begin(), contents.end());
}

// Replaces decoded_, picture_ and shownPath_ together, even when nothing can be decoded: an
// unreadable file then leaves the area blank instead of showing the earlier picture, while
// shownPath_ still names the file that was tried.
void CNgPictureDialog::ShowPicture(const std::vector<uint8_t>& data, const std::string& path)
{
    decoded_.Clear();
    picture_ = QImage();
    shownPath_ = path;
    // The trailer tells raw camera data from other pictures and is looked up by path, not in the
    // bytes passed. The view always uses Bilinear, the method behind Standard in OnBnClickedSave,
    // whatever quality is selected.
    const int trailer = path.empty() ? kTrailerUnreadable : CImageDecoder::CheckTrailer(path);
    if (!data.empty() &&
        CImageDecoder::DecodeBuffer(data.data(), data.size(), trailer, DemosaicMethod::Bilinear, decoded_)) {
        picture_ = ImageFromDib({decoded_.fileHeader, decoded_.info, decoded_.pixels});
        // A bitmap that cannot be drawn is no picture here either.
        if (picture_.isNull())
            decoded_.Clear();
    }
    // The qualities choose how raw camera data is rebuilt: nothing else has them.
    const bool bayer = trailer == kTrailerBayer;
    for (const int id : {IDC_HIGH_SPEED, IDC_STANDARD, IDC_HIGH_PRECISION})
        EnableDlgItem(id, bayer);
    // Comes last because the bars and the area's size depend on the new picture's width and
    // height.
    LayoutPictureArea();
}

void CNgPictureDialog::LayoutPictureArea()
{
    // At original size a picture wider than the area shows 15 pixels less of the area's width
    // and gets the horizontal bar; one taller than the area shows 15 pixels less of its height
    // and gets the vertical bar. Each bar lies beside the area, never over a row or column of
    // the picture, and each range ends where the picture's last column or row reaches the
    // area's inner edge.
    const bool original = displayType_ == DISPLAY_ORIGINAL && !picture_.isNull();
    // The area of 516 by 484 leaves 512 by 480 inside its border. A picture of 640 by 480
    // therefore gets only the horizontal bar: the area narrows to 501, shows 497 columns, and the
    // bar runs from 0 to 640 - 497 = 143.
    const bool horizontal = original && picture_.width() > kAreaWidth - 2 * kBorder;
    const bool vertical = original && picture_.height() > kAreaHeight - 2 * kBorder;
    // Each bar shortens the area only in the direction it scrolls, so the need for one does not
    // depend on the other being shown.
    const int width = kAreaWidth - (horizontal ? kScrollBarSize : 0);
    const int height = kAreaHeight - (vertical ? kScrollBarSize : 0);
    MoveItem(IDC_PICTURE_AREA, QRect(kAreaX, kAreaY, width, height));
    hPosition_ = 0;
    vPosition_ = 0;
    // setRange and setValue can emit valueChanged, and OnScroll must not act on it while the bars
    // are being set.
    filling_ = true;
    if (auto* bar = Item<QScrollBar>(IDC_HSCROLL)) {
        MoveItem(IDC_HSCROLL, QRect(kAreaX, kAreaY + height, width, kScrollBarSize));
        bar->setRange(0, horizontal ? picture_.width() - (width - 2 * kBorder) : 0);
        bar->setValue(0);
        bar->setVisible(horizontal);
    }
    if (auto* bar = Item<QScrollBar>(IDC_VSCROLL)) {
        MoveItem(IDC_VSCROLL, QRect(kAreaX + width, kAreaY, kScrollBarSize, height));
        bar->setRange(0, vertical ? picture_.height() - (height - 2 * kBorder) : 0);
        bar->setValue(0);
        bar->setVisible(vertical);
    }
    filling_ = false;
    if (QWidget* area = GetDlgItem(IDC_PICTURE_AREA))
        area->update();
}

// Only records the offset and asks for a repaint; SourceRect turns the offset into the part of the
// picture drawn.
void CNgPictureDialog::OnScroll(int barId, int position)
{
    const auto* bar = Item<QScrollBar>(barId);
    if (!bar || filling_)
        return;
    position = std::clamp(position, bar->minimum(), bar->maximum());
    (barId == IDC_HSCROLL ? hPosition_ : vPosition_) = position;
    if (QWidget* area = GetDlgItem(IDC_PICTURE_AREA))
        area->update();
}

void CNgPictureDialog::OnPositionUpdate()
{
    if (filling_)
        return;
    bool ok = false;
    const int position = GetDlgItemText(IDC_POSITION).trimmed().toInt(&ok);
    // With five entries, 0, 6 and an empty field are ignored and the entry shown stays. The number
    // already shown is ignored too, which spares a needless refill.
    if (!ok || position == position_ || position < 1 || position > EntryCount())
        return;
    position_ = position;
    ShowPosition();
}

// Losing the selection changes nothing: the picture stays until a row is selected again.
void CNgPictureDialog::OnListSelection()
{
    const auto* list = Item<QTreeWidget>(IDC_VALUE_LIST);
    if (filling_ || !list || !list->currentItem() || !list->currentItem()->isSelected())
        return;
    const std::string path = SelectedPicturePath();
    ShowPicture(LoadPictureFile(path), path);
}

// At original size the picture lies at the top left inside the border, unscaled and not centred:
// one of 300 by 200 is drawn at 2,2 with just that size.
QRect CNgPictureDialog::DrawnRect() const
{
    const QWidget* area = GetDlgItem(IDC_PICTURE_AREA);
    if (!area || picture_.isNull())
        return {};
    const QRect inner = area->rect().adjusted(kBorder, kBorder, -kBorder, -kBorder);
    if (displayType_ == DISPLAY_WHOLE)
        return FitPictureRect(picture_.width(), picture_.height(), inner);
    return QRect(inner.topLeft(), SourceRect().size());
}

// The intersection limits the visible window to pixels the picture has. At offset 143 with 497
// columns visible, a picture 640 wide gives columns 143 to 639; one smaller than the area gives
// itself whole.
QRect CNgPictureDialog::SourceRect() const
{
    const QWidget* area = GetDlgItem(IDC_PICTURE_AREA);
    if (!area || picture_.isNull())
        return {};
    const QRect inner = area->rect().adjusted(kBorder, kBorder, -kBorder, -kBorder);
    return QRect(hPosition_, vPosition_, inner.width(), inner.height()).intersected(picture_.rect());
}

void CNgPictureDialog::PaintPictureArea()
{
    auto* area = Item<QLabel>(IDC_PICTURE_AREA);
    // DrawnRect is empty without a picture, so the painter is created only when there is something
    // to draw.
    const QRect target = DrawnRect();
    if (!area || target.isEmpty())
        return;
    QPainter painter(area);
    if (displayType_ == DISPLAY_WHOLE) {
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(target, picture_);
    } else {
        painter.drawImage(target.topLeft(), picture_, SourceRect());
    }
}

bool CNgPictureDialog::eventFilter(QObject* watched, QEvent* event)
{
    // event() is called directly because that bypasses the event filters; sending the event would
    // come back here without end. Returning true keeps Qt from delivering the paint again, which
    // would draw the label over the picture.
    if (event->type() == QEvent::Paint && watched == GetDlgItem(IDC_PICTURE_AREA)) {
        // The frame first, then the picture inside it.
        static_cast<QObject*>(watched)->event(event);
        PaintPictureArea();
        return true;
    }
    return CDialog::eventFilter(watched, event);
}

void CNgPictureDialog::OnBnClickedSave()
{
    FileDialogRequest request;
    request.save = true;
    request.owner = this;
    request.defaultExtension = QStringLiteral("bmp");
    request.filter = App().Strings().Text(IDS_PICTURE_FILTER);
    request.flags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT | OFN_PATHMUSTEXIST;
    const std::optional<std::string> destination = App().Host().ChooseFile(request);
    // No answer from the file dialog ends the save quietly, while an empty name is reported.
    if (!destination)
        return;
    if (destination->empty()) {
        App().MessageBoxById(this, IDS_PICTURE_NO_DESTINATION);
        return;
    }
    const CWaitCursor wait;
    // Saving starts from the file's bytes because decoded_ holds the Bilinear rebuilding, which
    // need not be the quality chosen.
    const std::string path = SelectedPicturePath();
    const std::vector<uint8_t>& data = LoadPictureFile(path);
    const int trailer = path.empty() ? kTrailerUnreadable : CImageDecoder::CheckTrailer(path);
    DecodedImage saved;
    bool decoded = false;
    if (trailer == kTrailerBayer) {
        // Adaptive is what remains when neither of the other two buttons is checked, so it stands
        // for High precision.
        const DemosaicMethod method = IsDlgButtonChecked(IDC_HIGH_SPEED) ? DemosaicMethod::Nearest
                                      : IsDlgButtonChecked(IDC_STANDARD) ? DemosaicMethod::Bilinear
                                                                         : DemosaicMethod::Adaptive;
        decoded = CImageDecoder::DecodeBayer(data.data(), data.size(), method, saved);
    } else {
        decoded = CImageDecoder::DecodeBmp(data.data(), data.size(), saved);
    }
    // The pixel bytes written are those the headers' sizes give, checked against what is held.
    const std::optional<std::string> bytes =
        decoded ? BmpFileBytes({saved.fileHeader, saved.info, saved.pixels}) : std::nullopt;
    if (!bytes) {
        App().MessageBoxById(this, IDS_PICTURE_NO_BITMAP);
        return;
    }
    if (!WriteWholeFile(*destination, *bytes)) {
        // errno is taken at once, since the calls that build the message may overwrite it.
        const int error = errno;
        WriterFailureBox(App(), this, IDS_PICTURE_WRITE_FAILED, WholeFileFailure(*destination, error));
    }
}
