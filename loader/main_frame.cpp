#include "loader/main_frame.h"

#include <cstring>
#include <ctime>
#include <optional>

#include <QCloseEvent>
#include <QMdiArea>

#include "link/worker_code.h"
#include "loader/dlg_common_prog.h"
#include "loader/dlg_file_view.h"
#include "loader/frame_controls.h"
#include "loader/loader_app.h"
#include "loader/loader_resources.h"
#include "loader/loader_strings.h"
#include "platform/format.h"
#include "ui/dialog.h"
#include "ui/menu.h"
#include "ui/queue_wakeup.h"
#include "ui/screen_text.h"

namespace {

// Where an argument of a notice goes: none, or the index of the argument.
constexpr int kNone = -1;

// A notice for the transfer dialog: its operation and where its numbers and its text come from.
struct TransferRow {
    int32_t code;
    int operation;
    int number1; // argument index, or kNone for 0
    int number2;
    int text;    // argument index, or kNone for no text
    bool onlyWhileTransferring;
    // The numbers are 0 when the notice carries none (a cancel of a write that is no mode
    // change tells no progress).
    bool numbersOptional = false;
};

constexpr TransferRow kTransferRows[] = {
    {WN_BUSY, 11, kNone, kNone, kNone, true},
    {WN_READ_FILE, 5, kNone, 0, 1, false},
    {WN_PART_FILE, 5, kNone, 0, 1, false},
    {WN_READ_FILE_DONE, 9, 0, kNone, kNone, false},
    {WN_PART_PROGRESS, 9, 0, kNone, kNone, false},
    {WN_READ_FAILED, 10, 0, 1, 3, false},
    {WN_IMAGE_FAILED, 10, 0, 1, 2, false},
    {WN_READ_DONE, 7, kNone, 0, 1, false},
    {WN_IMAGE_DONE, 7, kNone, 0, 1, false},
    {WN_READ_CANCELLED, 6, kNone, kNone, kNone, false},
    {WN_IMAGE_CANCELLED, 6, kNone, kNone, kNone, false},
    {WN_SEARCH_DONE, 1, 0, kNone, kNone, true},
    {WN_VERSION, 12, 0, 1, kNone, false},
    {WN_WRITE_FILE, 2, kNone, 0, 1, false},
    {2080, 2, kNone, 0, 1, false},
    {WN_WRITE_PROGRESS, 9, 0, kNone, kNone, false},
    {2081, 9, 0, kNone, kNone, false},
    {WN_OP_FAILED, 10, 0, 1, 2, true},
    {2082, 10, 0, 1, 2, true},
    {WN_WRITE_DONE, 4, kNone, kNone, kNone, true},
    {2083, 4, kNone, kNone, kNone, true},
    {WN_MODE_CHANGE_START, 13, kNone, 0, 1, false},
    {WN_VALUE_READ_START, 14, kNone, 0, 1, false},
    {WN_VALUE, 15, 0, kNone, kNone, false},
    // A cancelled mode change tells how many of its requests the sensor accepted, and whether
    // the cut came while the answer to the next one was awaited.
    {WN_WRITE_CANCELLED, 3, 0, 1, kNone, true, true},
    {2088, 3, 0, 1, kNone, true, true},
};

// A whole decimal number (an optional sign, then digits only, within int); nothing else.
std::optional<int> Number(const char* text)
{
    const char* p = text;
    if (*p == '-' || *p == '+')
        ++p;
    if (*p == '\0')
        return std::nullopt;
    long long value = 0;
    for (; *p; ++p) {
        if (*p < '0' || *p > '9')
            return std::nullopt;
        value = value * 10 + (*p - '0');
        if (value > 2147483648LL)
            return std::nullopt;
    }
    if (text[0] == '-')
        value = -value;
    if (value > 2147483647LL)
        return std::nullopt;
    return static_cast<int>(value);
}

// A menu caption: a popup by its position, an item of a popup by its position, or an item
// by its command.
struct CaptionRow {
    enum class Where { popup, popupItem, command } where;
    int position; // popup position, or command id
    int item;     // item position inside the popup
    uint32_t stringId;
};

constexpr CaptionRow kCaptions[] = {
    {CaptionRow::Where::popup, 0, 0, IDS_MENU_FILE},
    {CaptionRow::Where::command, ID_IMAGE_SAVE, 0, 3114},
    {CaptionRow::Where::command, ID_IMAGE_SAVE_HIGH_SPEED, 0, 3124},
    {CaptionRow::Where::command, ID_IMAGE_SAVE_STANDARD, 0, 3125},
    {CaptionRow::Where::command, ID_IMAGE_SAVE_HIGH_PRECISION, 0, 3126},
    {CaptionRow::Where::command, ID_FILE_NEW, 0, 3115},
    {CaptionRow::Where::command, ID_PROJECT_OPEN, 0, 3116},
    {CaptionRow::Where::command, ID_PROJECT_SAVE, 0, 3117},
    {CaptionRow::Where::command, ID_PROJECT_SAVE_AS, 0, 3118},
    {CaptionRow::Where::command, ID_PROJECT_CLOSE, 0, 3119},
    {CaptionRow::Where::command, ID_PROJECT_PROPERTIES, 0, 3122},
    {CaptionRow::Where::command, ID_APP_EXIT, 0, 3123},
    {CaptionRow::Where::popup, 1, 0, IDS_MENU_EDIT},
    {CaptionRow::Where::command, ID_EDIT_COPY, 0, 3132},
    {CaptionRow::Where::command, ID_EDIT_DELETE, 0, 3134},
    {CaptionRow::Where::popup, 2, 0, IDS_MENU_VIEW},
    {CaptionRow::Where::popupItem, 2, 0, IDS_MENU_TOOLBARS},
    {CaptionRow::Where::command, ID_VIEW_STATUS_BAR, 0, 3142},
    {CaptionRow::Where::command, ID_VIEW_PARAMETER_LIST, 0, 3146},
    {CaptionRow::Where::command, ID_VIEW_STANDARD_TOOLBAR, 0, 3147},
    {CaptionRow::Where::popup, 3, 0, IDS_MENU_COMMUNICATION},
    {CaptionRow::Where::popupItem, 3, 0, IDS_MENU_TRANSFER},
    {CaptionRow::Where::command, ID_UPGRADE_VERSION, 0, 3152},
    {CaptionRow::Where::command, ID_OPTION, 0, 3153},
    {CaptionRow::Where::command, ID_TRANSFER_WRITE, 0, 3154},
    {CaptionRow::Where::command, ID_TRANSFER_READ, 0, 3155},
    {CaptionRow::Where::command, ID_TRANSFER_VERIFY, 0, 3156},
    {CaptionRow::Where::command, ID_TRANSFER_INITIALIZE, 0, 3157},
    {CaptionRow::Where::command, ID_TRANSFER_VERSION, 0, 3158},
    {CaptionRow::Where::popup, 4, 0, IDS_MENU_WINDOW},
    {CaptionRow::Where::command, ID_WINDOW_CASCADE, 0, 3171},
    {CaptionRow::Where::command, ID_WINDOW_TILE, 0, 3172},
    {CaptionRow::Where::popup, 5, 0, IDS_MENU_HELP},
    {CaptionRow::Where::command, ID_APP_ABOUT, 0, 3181},
};

} // namespace

CMainFrame::CMainFrame(CLoaderApp& app) : CFrameWnd(app), loaderApp_(app), queue_(app.Link().queue) {}

CMainFrame::~CMainFrame()
{
    queue_.SetNotifyWindow({});
}

bool CMainFrame::OnCreate()
{
    LoadMenu(MainMenuTemplate());
    toolBar_ = new CToolBarSub(this);
    CreateToolBar(toolBar_, MainToolBarTemplate());
    // Button 32777 has no handler anywhere, so it shows disabled.
    if (QAction* unhandled = ToolButton(ID_TOOLBAR_UNHANDLED))
        unhandled->setEnabled(false);
    SetStatusPanes(MainStatusPanes());

    imageBrowser_ = new CDlgFileView(loaderApp_);
    browserBar_ = new CSizingBar(this, imageBrowser_, QStringLiteral("tabubu"), ID_IMAGE_BROWSER_BAR);

    if (toolBar_->CreateModelBox() != 0)
        return false;
    setWindowTitle(App().Strings().Text(IDS_FRAME_TITLE));
    // Each pane starts with its own string, until the clock or the image view writes it.
    for (const int pane : {ID_INDICATOR_POSITION, ID_INDICATOR_DATE, ID_INDICATOR_TIME}) {
        SetPaneWidth(pane, 100);
        SetPaneText(pane, App().Strings().Text(static_cast<uint32_t>(pane)));
    }
    Timers().SetTimer(kClockTimer, kClockPeriod);
    OnTimer(kClockTimer);
    resize(1000, 700);

    wakeup_ = new CQueueWakeup(this, [this] { OnQueueMessage(); });
    wakeup_->setParent(this);
    queue_.SetNotifyWindow(wakeup_->Notifier());
    setFocus();
    return true;
}

int CMainFrame::RelabelMenus()
{
    CMenu* menu = Menu();
    if (!menu)
        return 0;
    for (const CaptionRow& row : kCaptions) {
        const QString text = App().Strings().Text(row.stringId);
        switch (row.where) {
        case CaptionRow::Where::popup:
            menu->SetPopupText(row.position, text);
            break;
        case CaptionRow::Where::popupItem:
            menu->SetPopupItemText(row.position, row.item, text);
            break;
        case CaptionRow::Where::command:
            menu->SetItemText(row.position, text);
            break;
        }
    }
    return 0;
}

void CMainFrame::OnQueueMessage()
{
    QueueMessage message;
    // One wake-up, one message; a wake-up whose message is gone takes nothing (never waits).
    if (queue_.CountMessages(QUEUE_GUI) <= 0 || queue_.Receive(QUEUE_GUI, message) != 0)
        return;
    DispatchQueueMessage(message);
}

void CMainFrame::DispatchQueueMessage(const QueueMessage& message)
{
    char buffer[CMsgQueue::kArgBufferSize] = {};
    std::strncpy(buffer, message.text, sizeof buffer - 1);
    char* args[CMsgQueue::kMaxArgs] = {};
    const int count = CMsgQueue::SplitArgs(buffer, args);
    // A number the notice needs and does not carry, or one that is none, drops it. A text
    // comes last: an empty one leaves only the blank before it, which the split drops, so a
    // missing text is the empty text (the worker names no file in most of its failures).
    const auto number = [&](int index) -> std::optional<int> {
        if (index == kNone)
            return 0;
        return index < count ? Number(args[index]) : std::nullopt;
    };
    const auto text = [&](int index) {
        return index == kNone || index >= count ? std::string() : std::string(args[index]);
    };

    for (const TransferRow& row : kTransferRows) {
        if (row.code != message.code)
            continue;
        if (row.onlyWhileTransferring && loaderApp_.TransferState() == 0)
            return;
        const bool carried = !row.numbersOptional || count > 0;
        const auto n1 = carried ? number(row.number1) : std::optional<int>(0);
        const auto n2 = carried ? number(row.number2) : std::optional<int>(0);
        if (!n1 || !n2)
            return;
        if (onTransferReply)
            onTransferReply({row.operation, *n1, *n2, text(row.text)});
        return;
    }

    switch (message.code) {
    case WN_PROGRESS_TIMER:
        loaderApp_.ProgressDialog().OnWorkTimer();
        break;
    case WN_SEARCH_STARTED:
        loaderApp_.ClearStationList();
        break;
    case WN_SEARCH_DONE_OPTION:
        if (const auto found = number(0); found && onSearchEnd)
            onSearchEnd(*found);
        break;
    case WN_SEARCH_HIT:
        if (const auto station = number(0), last = number(1); station && last)
            loaderApp_.AddStation(static_cast<uint32_t>(*station), static_cast<uint32_t>(*last));
        break;
    case WN_SEARCH_DUPLICATE:
        if (const auto error = number(0), duplicates = number(1); error && duplicates && onSearchError)
            onSearchError(*error, *duplicates);
        break;
    case WN_SERVER_LISTENING:
        if (const auto socket = number(0); socket && *socket >= 0)
            loaderApp_.Link().busyCounter.SetListenSocket(*socket);
        break;
    case WN_TIMER_REQUEST:
        // Only the queue's own ids: never the clock's, whatever the text says.
        if (const auto id = number(0), period = number(1);
            id && period && *id >= CMsgQueue::kFirstTimerId && *id <= CMsgQueue::kLastTimerId && *period >= 0)
            Timers().SetTimer(*id, *period);
        break;
    case WN_TIMER_CANCEL:
        if (const auto id = number(0); id && *id >= CMsgQueue::kFirstTimerId && *id <= CMsgQueue::kLastTimerId) {
            Timers().KillTimer(*id);
            queue_.RemoveTimer(*id);
        }
        break;
    default:
        break; // every other code, WN_HOST_ERROR, WN_FRAME_RECEIVED and WN_RESULT_STORED among them
    }
}

void CMainFrame::OnTimer(int id)
{
    if (id == kClockTimer) {
        const std::time_t now = std::time(nullptr);
        struct tm local {};
        if (localtime_r(&now, &local))
            ShowClock(local);
        return;
    }
    // A queue timer fires once.
    Timers().KillTimer(id);
    queue_.OnTimer(id);
    queue_.RemoveTimer(id);
}

void CMainFrame::ShowClock(const struct tm& local)
{
    SetPaneText(ID_INDICATOR_DATE,
                Cp932ToScreen(Format("%04d/%02d/%02d", local.tm_year + 1900, local.tm_mon + 1, local.tm_mday)));
    SetPaneText(ID_INDICATOR_TIME, Cp932ToScreen(Format("%02d:%02d:%02d", local.tm_hour, local.tm_min, local.tm_sec)));
}

void CMainFrame::OnCommand(int id)
{
    switch (id) {
    case ID_EDIT_COPY:
        loaderApp_.OnEditCopy();
        break;
    case ID_IMAGE_SAVE:
        loaderApp_.OnImageSave();
        break;
    case ID_IMAGE_SAVE_HIGH_SPEED:
        loaderApp_.OnImageSaveFast();
        break;
    case ID_IMAGE_SAVE_STANDARD:
        loaderApp_.OnImageSaveStandard();
        break;
    case ID_IMAGE_SAVE_HIGH_PRECISION:
        loaderApp_.OnImageSaveHighPrecision();
        break;
    case ID_FILE_PRINT:
        loaderApp_.OnFilePrint();
        break;
    case ID_FILE_PRINT_SETUP:
        loaderApp_.OnFilePrintSetup();
        break;
    case ID_APP_ABOUT:
        loaderApp_.OnAppAbout();
        break;
    case ID_OPTION:
        loaderApp_.OnOptions();
        break;
    case ID_APP_EXIT:
        close();
        break;
    case ID_WINDOW_CASCADE:
        MdiArea()->cascadeSubWindows();
        break;
    case ID_WINDOW_TILE:
        MdiArea()->tileSubWindows();
        break;
    case ID_FILE_NEW:
        loaderApp_.OnProjectNew();
        break;
    case ID_PROJECT_OPEN:
        loaderApp_.OnProjectOpen();
        break;
    case ID_PROJECT_SAVE:
    case ID_FILE_SAVE: // Ctrl+S: the file a user saves here is the project
        loaderApp_.OnProjectSave();
        break;
    case ID_PROJECT_SAVE_AS:
        loaderApp_.OnProjectSaveAs();
        break;
    case ID_PROJECT_CLOSE:
        loaderApp_.OnProjectClose();
        break;
    case ID_PROJECT_PROPERTIES:
        loaderApp_.OnProjectProperties();
        break;
    case ID_EDIT_DELETE:
        loaderApp_.OnEditDelete();
        break;
    case ID_VIEW_STANDARD_TOOLBAR:
        loaderApp_.OnViewToolbar();
        break;
    case ID_VIEW_PARAMETER_LIST:
        loaderApp_.OnViewParameterList();
        break;
    case ID_VIEW_STATUS_BAR:
        loaderApp_.OnViewStatusBar();
        break;
    case ID_TOOLS_DATA_COLLECTION:
        loaderApp_.OnToolsDataCollection();
        break;
    case ID_TRANSFER_WRITE:
        loaderApp_.OnTransferWrite();
        break;
    case ID_TRANSFER_READ:
        loaderApp_.OnTransferRead();
        break;
    case ID_TRANSFER_VERIFY:
        loaderApp_.OnTransferVerify();
        break;
    case ID_TRANSFER_INITIALIZE:
        loaderApp_.OnTransferInitialize();
        break;
    case ID_TRANSFER_VERSION:
        loaderApp_.OnTransferVersion();
        break;
    case ID_UPGRADE_VERSION:
        loaderApp_.OnVersionUp();
        break;
    default:
        break;
    }
}

bool CMainFrame::OnClose()
{
    return loaderApp_.SaveModifiedProject();
}

void CMainFrame::closeEvent(QCloseEvent* event)
{
    // The close box and File > Exit alike: a modified project is offered for saving first,
    // and Cancel keeps the program running.
    if (OnClose())
        event->accept();
    else
        event->ignore();
}
