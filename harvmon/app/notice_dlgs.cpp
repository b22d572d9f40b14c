#include "harvmon/app/notice_dlgs.h"

#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QProgressBar>
#include <QScreen>
#include <QTreeWidget>

#include "harvmon/app/gleanor_resources.h"
#include "harvmon/app/gleanor_strings.h"
#include "ui/posted_work.h"
#include "ui/win_app.h"

void PostToWindow(QObject* receiver, std::function<void()> handler)
{
    // A functor call with a context object is dropped by Qt when the context is destroyed
    // before the event is delivered; a hold of posted work keeps the call waiting.
    QMetaObject::invokeMethod(
        receiver, [receiver, handler = std::move(handler)]() mutable { RunPostedWork(receiver, std::move(handler)); },
        Qt::QueuedConnection);
}

CNoticeDlg::CNoticeDlg(CWinApp& app, const DialogTemplate& dialogTemplate, INoticeOwner& owner, QWidget* parent)
    : CDialog(app, dialogTemplate, parent), owner_(owner)
{
}

bool CNoticeDlg::CreateAndShow()
{
    if (!Create())
        return false;
    show();
    return true;
}

void CNoticeDlg::CentreOnScreen()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    QRect frame(QPoint(), size());
    frame.moveCenter(screen->availableGeometry().center());
    move(frame.topLeft());
}

CDiscSpaceErrDlg::CDiscSpaceErrDlg(CWinApp& app, INoticeOwner& owner, QWidget* parent)
    : CNoticeDlg(app, DiscSpaceErrDialogTemplate(), owner, parent)
{
}

bool CDiscSpaceErrDlg::OnInitDialog()
{
    setWindowTitle(App().Strings().Text(IDS_DISC_ERROR_TITLE));
    SetDlgItemText(IDC_DISCSPACE_TEXT, App().Strings().Text(IDS_DISC_ERROR));
    CentreOnScreen();
    return true;
}

void CDiscSpaceErrDlg::ShowLostRecords(int count)
{
    SetDlgItemText(IDC_LOST_RECORDS_TEXT, App().Strings().Text(IDS_RECORDS_LOST).arg(count));
}

CSaveErrDlg::CSaveErrDlg(CWinApp& app, INoticeOwner& owner, QWidget* parent)
    : CNoticeDlg(app, SaveErrDialogTemplate(), owner, parent)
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
    Post(WM_SAVEERR_CLOSE);
    EndDialog(IDOK);
}

void CSaveErrDlg::ShowLostRecords(int count, const std::string& failure)
{
    // The failure names a path, whose bytes are the file system's: shown as far as they are text.
    QString text = App().Strings().Text(IDS_RECORDS_LOST).arg(count);
    if (!failure.empty())
        text += QLatin1Char('\n') + QString::fromLocal8Bit(failure);
    SetDlgItemText(IDC_LOST_RECORDS_TEXT, text);
}

CStartErrDlg::CStartErrDlg(CWinApp& app, INoticeOwner& owner, QWidget* parent)
    : CNoticeDlg(app, StartErrDialogTemplate(), owner, parent)
{
}

void CStartErrDlg::SetStationList(const std::vector<int>& stations)
{
    stations_ = stations;
}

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

void CStartErrDlg::OnCancel()
{
    Post(WM_STARTERR_CLOSE);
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

void CDialogOutputMsg::OnCancel()
{
    Post(WM_OUTPUT_CANCEL);
    Post(WM_OUTPUTMSG_CLOSE);
}

void CDialogOutputMsg::PostMessage(int message, intptr_t wParam, intptr_t lParam)
{
    PostToWindow(this, [this, message, wParam, lParam] { OnMessage(message, wParam, lParam); });
}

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
        if (auto* bar = Item<QProgressBar>(IDC_OUTPUT_PROGRESS))
            bar->setValue(static_cast<int>(wParam));
        return 0;
    default:
        return 0;
    }
    for (const int step : kOutputSteps)
        EnableDlgItem(step, step == shown);
    if (wParam < lParam)
        if (auto* bar = Item<QProgressBar>(IDC_OUTPUT_PROGRESS))
            bar->setRange(static_cast<int>(wParam), static_cast<int>(lParam));
    return 0;
}

CSetupStateDlg::CSetupStateDlg(CWinApp& app, QWidget* parent) : CDialog(app, SetupStateDialogTemplate(), parent) {}
