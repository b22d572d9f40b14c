/*
 * Fills and sizes the notice windows and turns their buttons into messages to the owner. A button
 * that closes a notice queues its close message through Post, and some handlers also end the
 * dialog straight away. Texts whose length varies go through FitText, which enlarges the window to
 * hold them. The export's window also receives messages: PostMessage brings them onto the window's
 * own thread, and OnMessage applies them to the step labels and the bar.
 */
#include "harvmon/app/notice_dlgs.h"

#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QProgressBar>
#include <QScreen>
#include <QTreeWidget>

#include "harvmon/app/gleanor_resources.h"
#include "harvmon/app/gleanor_strings.h"
#include "harvmon/app/writer_failure_text.h"
#include "ui/posted_work.h"
#include "ui/win_app.h"

// The closure is mutable so that the handler can be moved on to RunPostedWork; the closure is
// invoked once and does not need it afterwards.
void PostToWindow(QObject* receiver, std::function<void()> handler)
{
    // A functor call with a context object is dropped by Qt when the context is destroyed
    // before the event is delivered; a hold of posted work keeps the call waiting.
    QMetaObject::invokeMethod(
        receiver, [receiver, handler = std::move(handler)]() mutable { RunPostedWork(receiver, std::move(handler)); },
        Qt::QueuedConnection);
}

// Only a reference to the owner is kept, so the owner must outlive the notice: every Post goes
// through it.
CNoticeDlg::CNoticeDlg(CWinApp& app, const DialogTemplate& dialogTemplate, INoticeOwner& owner, QWidget* parent)
    : CDialog(app, dialogTemplate, parent), owner_(owner)
{
}

bool CNoticeDlg::CreateAndShow()
{
    if (!Create())
        return false;
    // show() returns at once without an event loop of its own, which keeps the notice modeless.
    show();
    return true;
}

// Uses the primary screen's area without task bars and the window's size without its frame. A
// window of 400 by 200 on a free area of 1920 by 1040 at 0,0 goes to 760,420. Without a screen the
// window stays where it is.
void CNoticeDlg::CentreOnScreen()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    QRect frame(QPoint(), size());
    frame.moveCenter(screen->availableGeometry().center());
    move(frame.topLeft());
}

namespace {

// A path may break after each of its separators when its line is wrapped.
QString BreakablePath(const QString& text)
{
    // A zero-width space after each slash gives the label a place to wrap. The result is meant for
    // display only, since with these characters it no longer names the file.
    QString broken = text;
    broken.replace(QLatin1Char('/'), QStringLiteral("/\u200B"));
    return broken;
}

} // namespace

// Only ever enlarges: a text that fits leaves label, window and position alone, and a later
// shorter text does not shrink them. If a label 60 high needs 100, grow is 40; the label and the
// window gain 40, and the controls below move down by 40.
void CNoticeDlg::FitText(int id, const QString& text)
{
    auto* label = Item<QLabel>(id);
    if (!label)
        return;
    // Wrapping is switched on before measuring, because the height asked for below is that of the
    // wrapped text.
    label->setWordWrap(true);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    label->setText(text);
    const QRect at = label->geometry();
    const int grow = label->heightForWidth(at.width()) - at.height();
    if (grow <= 0)
        return;
    // The comparison uses the label's geometry from before it grows. bottom() is the label's last
    // pixel row, so a control that begins directly beneath it is moved as well.
    for (QWidget* child : findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (child != label && child->y() >= at.bottom())
            child->move(child->x(), child->y() + grow);
    label->resize(at.width(), at.height() + grow);
    resize(width(), height() + grow);
    CentreOnScreen();
}

void CLostRecordsNotice::AddLostRecords(int count)
{
    // Counts add up over the life of the notice: calls with 3 and then 2 show 5.
    lost_ += count;
    ShowLost();
}

void CLostRecordsNotice::SetCause(const QString& cause)
{
    cause_ = cause;
    ShowLost();
}

void CLostRecordsNotice::ShowLost()
{
    // The singular text serves exactly 1; 0 takes the plural. The cause is appended after arg()
    // has run, so a percent sign followed by a digit in a path is not taken for a place to fill.
    QString text = App().Strings().Text(lost_ == 1 ? IDS_RECORD_LOST : IDS_RECORDS_LOST).arg(lost_);
    if (!cause_.isEmpty())
        text += QLatin1Char('\n') + cause_;
    FitText(IDC_LOST_RECORDS_TEXT, text);
}

CDiscSpaceErrDlg::CDiscSpaceErrDlg(CWinApp& app, INoticeOwner& owner, QWidget* parent)
    : CLostRecordsNotice(app, DiscSpaceErrDialogTemplate(), owner, parent)
{
}

bool CDiscSpaceErrDlg::OnInitDialog()
{
    setWindowTitle(App().Strings().Text(IDS_DISC_ERROR_TITLE));
    SetDlgItemText(IDC_DISCSPACE_TEXT, App().Strings().Text(IDS_DISC_ERROR));
    CentreOnScreen();
    return true;
}

CSaveErrDlg::CSaveErrDlg(CWinApp& app, INoticeOwner& owner, QWidget* parent)
    : CLostRecordsNotice(app, SaveErrDialogTemplate(), owner, parent)
{
}

bool CSaveErrDlg::OnInitDialog()
{
    setWindowTitle(App().Strings().Text(IDS_SAVE_ERROR_TITLE));
    SetDlgItemText(IDC_SAVE_ERR_TEXT, App().Strings().Text(IDS_SAVE_ERROR));
    CentreOnScreen();
    return true;
}

void CSaveErrDlg::OnOK()
{
    // The message is queued, so the owner cannot destroy this notice before EndDialog below has
    // run.
    Post(WM_SAVEERR_CLOSE);
    EndDialog(IDOK);
}

void CSaveErrDlg::ShowFailure(const WriterFailure& failure)
{
    // The failure names a path, shown whole on as many lines as it takes.
    SetCause(BreakablePath(WriterFailureText(App().Strings(), failure)));
}

CStartErrDlg::CStartErrDlg(CWinApp& app, INoticeOwner& owner, QWidget* parent)
    : CNoticeDlg(app, StartErrDialogTemplate(), owner, parent)
{
}

void CStartErrDlg::SetStationList(const std::vector<int>& stations)
{
    stations_ = stations;
}

// Reads the stations stored earlier, so a list set after this has run does not reach the rows.
// Clearing first keeps a repeated run from doubling them.
bool CStartErrDlg::OnInitDialog()
{
    setWindowTitle(App().Strings().Text(IDS_START_ERROR_TITLE));
    SetDlgItemText(IDC_START_ERR_TEXT, App().Strings().Text(IDS_START_ERROR));
    if (auto* list = Item<QTreeWidget>(IDC_START_ERR_LIST)) {
        list->clear();
        list->setColumnCount(1);
        list->header()->hide();
        list->setColumnWidth(0, 50);
        for (const int station : stations_)
            list->addTopLevelItem(new QTreeWidgetItem(QStringList{QString::number(station)}));
    }
    CentreOnScreen();
    return true;
}

void CStartErrDlg::OnOK()
{
    Post(WM_STARTERR_CLOSE);
    EndDialog(IDOK);
}

// Posts the same message as OnOK, so the owner cannot tell the two apart; only the dialog's own
// result differs.
void CStartErrDlg::OnCancel()
{
    Post(WM_STARTERR_CLOSE);
    EndDialog(IDCANCEL);
}

CLeftOutDlg::CLeftOutDlg(CWinApp& app, INoticeOwner& owner, QWidget* parent)
    : CNoticeDlg(app, LeftOutDialogTemplate(), owner, parent)
{
}

bool CLeftOutDlg::OnInitDialog()
{
    setWindowTitle(App().Strings().Text(IDS_LEFT_OUT_TITLE));
    CentreOnScreen();
    return true;
}

// Builds the whole text anew on each call, so the counts passed must be totals and not increments.
// With every count at 0 only the heading line remains.
void CLeftOutDlg::ShowLeftOut(const WriterCounts& counts, const std::vector<WriterKey>& unlistedKeys)
{
    // At most this many keys are named; the rest are counted.
    constexpr size_t kKeysNamed = 8;
    const CStringTable& strings = App().Strings();
    QStringList lines{strings.Text(IDS_LEFT_OUT)};
    // Kinds that did not occur get no line.
    const auto line = [&](int count, uint32_t text) {
        if (count > 0)
            lines << strings.Text(text).arg(count);
    };
    line(counts.unlistedDropped, IDS_LEFT_OUT_UNLISTED);
    if (counts.unlistedDropped > 0) {
        // Ten keys give eight lines and one more that counts the remaining 2. Station 7 with type
        // 12 appears as 007 and 0012.
        for (size_t i = 0; i < unlistedKeys.size() && i < kKeysNamed; ++i)
            lines << strings.Text(IDS_LEFT_OUT_KEY)
                         .arg(QString::asprintf("%03d", unlistedKeys[i].station),
                              QString::asprintf("%04d", unlistedKeys[i].type));
        if (unlistedKeys.size() > kKeysNamed)
            lines << strings.Text(IDS_LEFT_OUT_MORE_KEYS).arg(unlistedKeys.size() - kKeysNamed);
    }
    line(counts.thinned, IDS_LEFT_OUT_THINNED);
    line(counts.refusedNames, IDS_LEFT_OUT_REFUSED);
    line(counts.collidedImages, IDS_LEFT_OUT_COLLIDED);
    line(counts.renamedImages, IDS_LEFT_OUT_RENAMED);
    line(counts.incompleteCopies, IDS_LEFT_OUT_COPIES);
    line(counts.uncollected, IDS_LEFT_OUT_UNCOLLECTED);
    FitText(IDC_LEFT_OUT_TEXT, lines.join(QLatin1Char('\n')));
}

void CLeftOutDlg::OnOK()
{
    Post(WM_LEFTOUT_CLOSE);
    EndDialog(IDOK);
}

void CLeftOutDlg::OnCancel()
{
    Post(WM_LEFTOUT_CLOSE);
    EndDialog(IDCANCEL);
}

CDialogDeleteDataMsg::CDialogDeleteDataMsg(CWinApp& app, INoticeOwner& owner, QWidget* parent)
    : CNoticeDlg(app, DeleteDataMsgDialogTemplate(), owner, parent)
{
}

bool CDialogDeleteDataMsg::OnInitDialog()
{
    SetDlgItemText(IDC_DELETE_DATA_TEXT, App().Strings().Text(IDS_DATA_REMOVE));
    if (auto* text = Item<QLabel>(IDC_DELETE_DATA_TEXT))
        text->setAlignment(Qt::AlignCenter);
    return true;
}

namespace {

// OnMessage walks this list to enable one step and disable the others; a step label left out would
// keep its state whatever message arrives.
constexpr int kOutputSteps[] = {IDC_OUTPUT_STEP_SETUP, IDC_OUTPUT_STEP_ACQUIRE, IDC_OUTPUT_STEP_TOTAL,
                                IDC_OUTPUT_STEP_OUTPUT};

} // namespace

CDialogOutputMsg::CDialogOutputMsg(CWinApp& app, INoticeOwner& owner, QWidget* parent)
    : CNoticeDlg(app, OutputMsgDialogTemplate(), owner, parent)
{
}

bool CDialogOutputMsg::OnInitDialog()
{
    const CStringTable& strings = App().Strings();
    setWindowTitle(strings.Text(IDS_OUTPUT_TITLE));
    SetDlgItemText(IDC_OUTPUT_MESSAGE, strings.Text(IDS_OUTPUT_CANCEL_HINT));
    SetDlgItemText(IDC_OUTPUT_STEP_SETUP, strings.Text(IDS_OUTPUT_STEP_SETUP));
    SetDlgItemText(IDC_OUTPUT_STEP_ACQUIRE, strings.Text(IDS_OUTPUT_STEP_ACQUIRE));
    SetDlgItemText(IDC_OUTPUT_STEP_TOTAL, strings.Text(IDS_OUTPUT_STEP_TOTAL));
    SetDlgItemText(IDC_OUTPUT_STEP_OUTPUT, strings.Text(IDS_OUTPUT_STEP_OUTPUT));
    SetDlgItemText(IDCANCEL, strings.Text(IDS_OUTPUT_CANCEL));
    for (const int step : kOutputSteps)
        if (auto* label = Item<QLabel>(step))
            label->setAlignment(Qt::AlignCenter);
    return true;
}

// The request to stop is posted ahead of the request to remove the window. EndDialog is not
// called, so the window stays up until the owner acts.
void CDialogOutputMsg::OnCancel()
{
    Post(WM_OUTPUT_CANCEL);
    Post(WM_OUTPUTMSG_CLOSE);
}

// The arguments are captured by value, so the caller need not wait for the call to run.
void CDialogOutputMsg::PostMessage(int message, intptr_t wParam, intptr_t lParam)
{
    PostToWindow(this, [this, message, wParam, lParam] { OnMessage(message, wParam, lParam); });
}

// A step message enables its own label, disables the other three and may carry a new range for the
// bar in wParam and lParam. A progress message moves only the bar. Any other message changes
// nothing.
intptr_t CDialogOutputMsg::OnMessage(int message, intptr_t wParam, intptr_t lParam)
{
    int shown = 0;
    switch (message) {
    case WM_OUTPUT_STEP_SETUP:
        shown = IDC_OUTPUT_STEP_SETUP;
        break;
    case WM_OUTPUT_STEP_ACQUIRE:
        shown = IDC_OUTPUT_STEP_ACQUIRE;
        break;
    case WM_OUTPUT_STEP_TOTAL:
        shown = IDC_OUTPUT_STEP_TOTAL;
        break;
    case WM_OUTPUT_STEP_OUTPUT:
        shown = IDC_OUTPUT_STEP_OUTPUT;
        break;
    case WM_OUTPUT_PROGRESS:
        // QProgressBar ignores a value outside its range, so the step message with the range must
        // come first: after 0 and 250, a progress of 125 stands at half.
        if (auto* bar = Item<QProgressBar>(IDC_OUTPUT_PROGRESS))
            bar->setValue(static_cast<int>(wParam));
        return 0;
    default:
        return 0;
    }
    for (const int step : kOutputSteps)
        EnableDlgItem(step, step == shown);
    // A step sent without a range, with both values 0, keeps the bar's earlier one. Setting 0 to 0
    // would turn the bar into a busy indicator.
    if (wParam < lParam)
        if (auto* bar = Item<QProgressBar>(IDC_OUTPUT_PROGRESS))
            bar->setRange(static_cast<int>(wParam), static_cast<int>(lParam));
    return 0;
}

// Derives from CDialog directly and so has no owner to post to.
CSetupStateDlg::CSetupStateDlg(CWinApp& app, QWidget* parent) : CDialog(app, SetupStateDialogTemplate(), parent) {}
