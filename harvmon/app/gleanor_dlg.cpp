#include "harvmon/app/gleanor_dlg.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <thread>
#include <utility>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QScrollBar>
#include <QTreeWidget>

#include "common/version_reader.h"
#include "harvmon/app/choose_folder.h"
#include "harvmon/app/color_list_ctrl.h"
#include "harvmon/app/display_settings_view.h"
#include "harvmon/app/dlg_opt_connect.h"
#include "harvmon/app/dlg_opt_sampling.h"
#include "harvmon/app/gleanor_about_dlg.h"
#include "harvmon/app/gleanor_app.h"
#include "harvmon/app/gleanor_resources.h"
#include "harvmon/app/gleanor_strings.h"
#include "harvmon/app/program_icon.h"
#include "harvmon/app/wait_progress_dlg.h"
#include "harvmon/app/writer_failure_text.h"
#include "harvmon/app/writer_timer.h"
#include "harvmon/harvmon_ini.h"
#include "harvmon/trend_data.h"
#include "link/rda410sp_ini.h"
#include "link/worker_code.h"
#include "platform/files.h"
#include "platform/format.h"
#include "platform/numbers.h"
#include "platform/program_folder.h"
#include "platform/settings_rewrite.h"
#include "ui/menu.h"
#include "ui/queue_wakeup.h"
#include "ui/screen_text.h"
#include "ui/tab_control.h"
#include "ui/window_timers.h"

namespace {

constexpr CaptionEntry kCaptions[] = {
    {IDC_MAX_LABEL, IDS_MAX},
    {IDC_MIN_LABEL, IDS_MIN},
    {IDC_AVERAGE_LABEL, IDS_AVERAGE},
    {IDC_DEVIATION_LABEL, IDS_STANDARD_DEVIATION},
    {IDC_STATION_LABEL, IDS_STATION_NO},
    {IDC_TYPE_LABEL, IDS_TYPE_NO},
    {IDC_STATUS_LABEL, IDS_STATUS},
    {IDC_RESULT_COUNT_LABEL, IDS_DATA_RECEPTION},
    {IDC_IMAGE_COUNT_LABEL, IDS_IMAGE_RECEPTION},
    {IDC_PROCESS_COUNT_LABEL, IDS_PROCESS_COUNT},
    {IDC_RESULT_COUNT_UNIT, IDS_TIMES},
    {IDC_IMAGE_COUNT_UNIT, IDS_TIMES},
    {IDC_PROCESS_COUNT_UNIT, IDS_TIMES},
    {IDC_MODE_LABEL, IDS_MODE_LABEL},
    {IDC_RENEWAL, IDS_RENEWAL},
    {IDC_RENEWAL_AUTO, IDS_RENEWAL_AUTO},
    {IDC_ITEM_SET, IDS_ITEM_SET},
    {IDC_REPLAY_FORMER, IDS_FORMER},
    {IDC_REPLAY_NEXT, IDS_NEXT},
};

struct MenuCaption {
    int id;
    uint32_t stringId;
};
constexpr uint32_t kPopupCaptions[] = {IDS_MENU_FILE, IDS_MENU_SETTING, IDS_MENU_OPERATION, IDS_MENU_MODE,
                                       IDS_MENU_HELP};
constexpr MenuCaption kItemCaptions[] = {
    {ID_FILE_SAVE_IMAGE, IDS_MENU_SAVE_IMAGE},
    {ID_FILE_SAVE_HISTOGRAM, IDS_MENU_SAVE_HISTOGRAM},
    {ID_FILE_SAVE_TREND, IDS_MENU_SAVE_TREND},
    {ID_FILE_DATA_READ, IDS_MENU_DATA_READ},
    {ID_FILE_EXIT, IDS_MENU_EXIT},
    {ID_SETTING_COMMUNICATION, IDS_MENU_COMMUNICATION},
    {ID_SETTING_SAMPLING, IDS_MENU_SAMPLING},
    {ID_OPERATION_SETUP, IDS_MENU_SETUP},
    {ID_OPERATION_SAMPLING_START, IDS_MENU_SAMPLING_START},
    {ID_OPERATION_SAMPLING_END, IDS_MENU_SAMPLING_END},
    {ID_OPERATION_DISPLAY_RESET, IDS_MENU_DISPLAY_RESET},
    {ID_MODE_DATA, IDS_MENU_MODE_DATA},
    {ID_MODE_NG_DATA, IDS_MENU_MODE_NG_DATA},
    {ID_MODE_GRAPH, IDS_MENU_MODE_GRAPH},
    {ID_MODE_OUTPUT, IDS_MENU_MODE_OUTPUT},
    {ID_APP_ABOUT, IDS_MENU_ABOUT},
};

// The Mode items in the order of the modes they mark: 0, 1, 2 and 4.
struct ModeItem {
    int id;
    int mode;
    uint32_t text;
};
constexpr ModeItem kModeItems[] = {
    {ID_MODE_DATA, COLLECT_DATA_SAVE, IDS_MODE_TEXT_DATA},
    {ID_MODE_NG_DATA, COLLECT_NG_DATA_SAVE, IDS_MODE_TEXT_NG_DATA},
    {ID_MODE_GRAPH, COLLECT_GRAPH, IDS_MODE_TEXT_GRAPH},
    {ID_MODE_OUTPUT, COLLECT_OUTPUT_DATA, IDS_MODE_TEXT_OUTPUT},
};

struct ListColumn {
    uint32_t text;
    int width;
};
// The last column holds the colour number that the colour cell is painted from.
constexpr ListColumn kItemColumns[] = {
    {IDS_COLUMN_NO, 40},           {IDS_COLUMN_MODULE, 110},      {IDS_COLUMN_ITEM, 70},
    {IDS_COLUMN_MODEL, 90},        {IDS_COLUMN_DISPLAY_MIN, 85},  {IDS_COLUMN_DISPLAY_MAX, 85},
    {IDS_COLUMN_COLOR, 30},        {IDS_COLUMN_COLOR, 0},
};

constexpr int kCounterControls[] = {IDC_RESULT_COUNT, IDC_PROCESS_COUNT, IDC_IMAGE_COUNT};

// A modeless notice of the dialog: created and shown on its first call, then kept in its slot
// (and only returned) until it closes.
template <class Notice, class App, class Owner>
Notice* ShowOnce(std::unique_ptr<Notice>& slot, App& app, Owner& owner)
{
    if (!slot) {
        auto notice = std::make_unique<Notice>(app, owner, &owner);
        if (notice->CreateAndShow())
            slot = std::move(notice);
    }
    return slot.get();
}

} // namespace

int CGleanorDlg::SelectedNumber(int id) const
{
    const auto* combo = Item<QComboBox>(id);
    if (!combo || combo->currentIndex() < 0)
        return -1;
    return ParseScreenLong32(combo->currentText());
}

bool CGleanorDlg::IsNumberText(const char* text)
{
    if (*text == '-' || *text == '+')
        ++text;
    if (*text == '\0')
        return false;
    for (; *text; ++text)
        if (*text < '0' || *text > '9')
            return false;
    return true;
}

namespace {

// The first numbers.size() arguments as numbers; false when one is missing or is not a number.
bool ReadNumbers(std::span<char* const> args, std::span<int> numbers)
{
    if (args.size() < numbers.size())
        return false;
    for (size_t i = 0; i < numbers.size(); ++i) {
        if (!CGleanorDlg::IsNumberText(args[i]))
            return false;
        numbers[i] = ParseLong32(args[i]);
    }
    return true;
}

// The step of the received-text logger as the writers' failures word it.
WriterStep LogWriterStep(LogStep step)
{
    switch (step) {
    case LogStep::CreateFolder:
        return WriterStep::CreateFolder;
    case LogStep::OpenFile:
        return WriterStep::OpenFile;
    case LogStep::CloseFile:
        return WriterStep::CloseFile;
    case LogStep::WriteFile:
        break;
    }
    return WriterStep::WriteFile;
}

// A queue timer never takes the place of one of the dialog's own.
bool IsQueueTimer(int id)
{
    return id != TIMER_AUTO_REFRESH && id != TIMER_STORE_DRAIN && id != TIMER_RECEIVE_BLINK;
}

bool IsCollecting(const LinkContext& link)
{
    return link.samplingState.load() != SAMPLING_STOPPED;
}

// The wait cursor, balanced however often the dispatcher asks for its end.
bool waitCursorShown = false;

} // namespace

void CGleanorDlg::BeginWaitCursor()
{
    if (waitCursorShown)
        return;
    waitCursorShown = true;
    QApplication::setOverrideCursor(Qt::WaitCursor);
}
void CGleanorDlg::EndWaitCursor()
{
    if (!waitCursorShown)
        return;
    waitCursorShown = false;
    QApplication::restoreOverrideCursor();
}

namespace {

// A folder on a network file system, where the saves refuse to write.
bool IsNetworkFolder(const std::string& folder)
{
    return FileSystemPlaceOf(folder) == FileSystemPlace::Network;
}

} // namespace

const CommandEntry<CGleanorDlg> CGleanorDlg::kCommandMap[] = {
    {ID_FILE_EXIT, &CGleanorDlg::OnExit},
    {ID_OPERATION_SETUP, &CGleanorDlg::OnSetup},
    {ID_OPERATION_SAMPLING_START, &CGleanorDlg::OnSamplingStart},
    {ID_OPERATION_SAMPLING_END, &CGleanorDlg::OnSamplingEnd},
    {ID_OPERATION_DISPLAY_RESET, &CGleanorDlg::OnDisplayReset},
    {ID_APP_ABOUT, &CGleanorDlg::OnAbout},
    {ID_SETTING_COMMUNICATION, &CGleanorDlg::OnOptConnect},
    {ID_SETTING_SAMPLING, &CGleanorDlg::OnOptSampling},
    {IDC_RENEWAL, &CGleanorDlg::OnRenewal},
    {ID_FILE_SAVE_HISTOGRAM, &CGleanorDlg::OnSaveHistogram},
    {ID_FILE_SAVE_TREND, &CGleanorDlg::OnSaveTrend},
    {ID_MODE_DATA, &CGleanorDlg::OnModeData},
    {ID_MODE_NG_DATA, &CGleanorDlg::OnModeNgData},
    {ID_MODE_GRAPH, &CGleanorDlg::OnModeGraph},
    {ID_MODE_OUTPUT, &CGleanorDlg::OnModeOutput},
    {IDC_PREVIOUS_PAGE, &CGleanorDlg::OnPagePrev},
    {IDC_NEXT_PAGE, &CGleanorDlg::OnPageNext},
    {IDC_ITEM_SET, &CGleanorDlg::OnItemSet},
    {ID_FILE_DATA_READ, &CGleanorDlg::OnDataRead},
    {IDC_REPLAY_FORMER, &CGleanorDlg::OnReplayPrev},
    {IDC_REPLAY_NEXT, &CGleanorDlg::OnReplayNext},
};

CGleanorDlg::CGleanorDlg(CGleanorApp& app, QWidget* parent)
    : CDialog(app, GleanorDialogTemplate(), parent), app_(app), queue_(app.Queue()),
      timers_(std::make_unique<CWindowTimers>(this, [this](int id) { OnTimer(id); })),
      writerTimer_(std::make_unique<CWriterTimer>(*this, app)),
      view_(std::make_unique<CDisplaySettingsView>(app, *this, stationList_))
{
    view_->onItemRowsLoaded = [this] {
        LayoutPanes(app_.graphTab);
        RegisterItems();
    };
    LinkContext& link = app_.Link();
    link.samplingState = SAMPLING_STOPPED;
    app_.limitNoticeShown = 0;
    link.receivedResultCount = 0;
    link.receivedImageCount = 0;
    LoadSamplingSettings();
}

int CGleanorDlg::ShownStation() const
{
    return view_->ShownStation();
}

int CGleanorDlg::ShownType() const
{
    return view_->ShownType();
}

CGleanorDlg::~CGleanorDlg()
{
    if (!destroyed_)
        OnDestroy();
}

bool CGleanorDlg::OnInitDialog()
{
    destroyed_ = false;
    // The queue's wake-up from now on; the link threads wait for it before they start.
    wakeup_ = std::make_unique<CQueueWakeup>(this, [this] { OnQueueNotify(); });
    queue_.SetNotifyWindow(wakeup_->Notifier());

    SetMenuCaptions();
    SetCaptions(kCaptions);
    if (const QString about = app_.Strings().Text(IDS_ABOUTBOX); !about.isEmpty())
        AddSystemMenuItem(IDM_ABOUTBOX, about);
    setWindowIcon(GleanorProgramIcon());
    if (QAction* saveImage = Menu()->Item(ID_FILE_SAVE_IMAGE))
        saveImage->setVisible(false);
    for (const ModeItem& item : kModeItems)
        if (QAction* action = Menu()->Item(item.id))
            action->setCheckable(true);
    if (QAction* output = Menu()->Item(ID_MODE_OUTPUT))
        output->setChecked(false);
    // The menu state is brought up to date whenever a pop-up opens.
    for (int position = 0; Menu()->Popup(position); ++position)
        if (QMenu* popup = Menu()->Popup(position)->menu())
            QObject::connect(popup, &QMenu::aboutToShow, this, [this] { UpdateMenuState(); });

    if (auto* tab = Item<CTabControl>(IDC_GRAPH_TAB)) {
        tab->clear();
        for (const uint32_t page : {IDS_TAB_HISTOGRAM, IDS_TAB_TREND, IDS_TAB_PICTURE})
            tab->AddPage(new QWidget(tab), app_.Strings().Text(page));
        QObject::connect(tab, &QTabWidget::currentChanged, this, [this](int index) { OnGraphTabChange(index); });
    }
    app_.graphTab = GRAPH_TAB_HISTOGRAM;
    CreateGraphPanes();
    ConnectReplayControls();
    if (auto* count = Item<QLabel>(IDC_PANE_COUNT))
        count->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    if (auto* station = Item<QComboBox>(IDC_STATION))
        QObject::connect(station, &QComboBox::activated, this, [this] { OnStationChange(); });
    if (auto* type = Item<QComboBox>(IDC_TYPE))
        QObject::connect(type, &QComboBox::activated, this, [this] { OnTypeChange(); });

    programSettingsFolder_ = ProgramFolder() + "fileformat/";
    view_->SetOwnSettingsFolder(programSettingsFolder_);
    view_->SetSettingsFolderInForce(programSettingsFolder_);

    app_.displayMode = COLLECT_GRAPH;
    FillStationList();
    ShowModeMarks(COLLECT_GRAPH);

    SetDlgItemText(IDC_STATUS, app_.Strings().Text(IDS_UNDER_SUSPENSION));
    UpdateMenuState();
    Menu()->Item(ID_OPERATION_DISPLAY_RESET)->setEnabled(false);
    Menu()->Item(ID_FILE_SAVE_IMAGE)->setEnabled(false);

    receiveFlag_ = false;
    timers_->SetTimer(TIMER_AUTO_REFRESH, kAutoRefreshMs);
    timers_->SetTimer(TIMER_RECEIVE_BLINK, kReceiveBlinkMs);

    lastShownResultCount_ = -1;
    lastShownImageCount_ = -1;
    SetupItemList();
    if (CHarvMonIni ini; ini.SetFileName(HARVMON_INI_NAME)) {
        pictures_ = ReadPictureSettings(ini);
        displayNumber_ = ini.GetValue(HARVMON_SET_DISPLAYNUM);
    }
    LayoutPanes(app_.graphTab);
    view_->LoadDisplaySettings(programSettingsFolder_);
    CheckShownType();

    app_.Statistics().ClearRecords();
    view_->SetSettingsFolderInForce(programSettingsFolder_);
    SwitchDisplayMode(COLLECT_REPLAY);
    LoadStationAddresses();
    return true;
}

void CGleanorDlg::SetMenuCaptions()
{
    const CStringTable& strings = app_.Strings();
    for (size_t position = 0; position < std::size(kPopupCaptions); ++position)
        Menu()->SetPopupText(static_cast<int>(position), strings.Text(kPopupCaptions[position]));
    for (const MenuCaption& caption : kItemCaptions)
        Menu()->SetItemText(caption.id, strings.Text(caption.stringId));
}

void CGleanorDlg::SetupItemList()
{
    auto* list = Item<QTreeWidget>(IDC_ITEM_LIST);
    if (!list)
        return;
    list->setColumnCount(static_cast<int>(std::size(kItemColumns)));
    QStringList headers;
    for (const ListColumn& column : kItemColumns)
        headers << app_.Strings().Text(column.text);
    list->setHeaderLabels(headers);
    for (int i = 0; i < static_cast<int>(std::size(kItemColumns)); ++i)
        list->setColumnWidth(i, kItemColumns[i].width);
    const int colourColumn = static_cast<int>(std::size(kItemColumns)) - 1;
    list->setColumnHidden(colourColumn, true);
    list->setAllColumnsShowFocus(true);
    // The cell before the hidden colour number shows the row's colour, whoever writes the row.
    if (!dynamic_cast<CColorListCtrl*>(list->itemDelegateForColumn(colourColumn - 1)))
        (new CColorListCtrl(list))->SetColorColumn(colourColumn);
}

void CGleanorDlg::OnCommand(int id)
{
    if (!DispatchCommand<CGleanorDlg>(kCommandMap, *this, id))
        CDialog::OnCommand(id);
}

void CGleanorDlg::OnSysCommand(int id)
{
    if (id == IDM_ABOUTBOX)
        OnAbout();
}

void CGleanorDlg::OnAbout()
{
    CGleanorAboutDlg about(app_, GetOwnProductVersion(), app_.LibraryNumberText(), this);
    about.DoModal();
}

void CGleanorDlg::OnOptConnect()
{
    CDlgOptConnect dialog(app_, this);
    // The search's notices reach the dialog while it is open.
    optConnect_ = &dialog;
    dialog.DoModal();
    optConnect_ = nullptr;
}

void CGleanorDlg::OnOptSampling()
{
    CDlgOptSampling dialog(app_, this);
    // Apply saves too: what the file holds when the dialog closes is what the next run uses,
    // even when Cancel closes it.
    dialog.DoModal();
    if (dialog.Saved())
        LoadSamplingSettings();
}

void CGleanorDlg::OnClose()
{
    if (closeAllowed_)
        CloseSaving(IDCANCEL);
}

void CGleanorDlg::OnExit()
{
    CloseSaving(IDOK);
}

void CGleanorDlg::CloseSaving(int result)
{
    // A check mark changed in a replay is written only with the rows: a copy that refuses it is
    // told now, over the window, not in the log once the window is gone.
    SaveShownSettings();
    view_->EndTelling();
    shownSavedAtClose_ = true;
    EndDialog(result);
}

void CGleanorDlg::OnDestroy()
{
    if (destroyed_)
        return;
    destroyed_ = true;
    notices_.Close();
    // The page read touches the replay store and the dialog's replay state.
    StopReplayLoad();
    queue_.Post(QUEUE_GUI, QUEUE_WORKER, WC_ONLINE_STOP);
    // The shown key as the user left it, for the next start: written before the list is
    // emptied, which would otherwise leave an empty file (the user's close wrote it already).
    // The window is going: what cannot be written goes to the log, not into a box over no window.
    view_->EndTelling();
    if (!std::exchange(shownSavedAtClose_, false))
        SaveShownSettings();
    if (auto* list = Item<QTreeWidget>(IDC_ITEM_LIST))
        list->clear();
    timers_->KillTimer(TIMER_AUTO_REFRESH);
    discSpaceErr_.reset();
    saveErr_.reset();
    startErr_.reset();
    leftOut_.reset();
    // The shown key's two keys go into the file together.
    const int station = view_->ShownStation();
    const int type = view_->ShownType();
    SettingsWriteFailure failure;
    if (!WriteSettingsTogether<CHarvMonIni>(
            HARVMON_INI_NAME,
            [&](CHarvMonIni& ini) {
                return ini.SetValue(HARVMON_SET_TERM, station) && ini.SetValue(HARVMON_SET_TYPE, type);
            },
            &failure))
        ReportSettingsNotWritten(app_, this, HARVMON_INI_NAME, IDS_SAVE_ERROR_TITLE, failure);
    // The export ends before its notice goes.
    StopCsvSave();
    outputMsg_.reset();
    setupState_.reset();
    DestroyPicturePanes();
    EndWaitAnimation();
    EndWaitCursor();
    // No more wake-ups into a dialog that is going.
    queue_.SetNotifyWindow({});
    wakeup_.reset();
}

// The notice dispatcher.

void CGleanorDlg::OnQueueNotify()
{
    if (destroyed_ || queue_.CountMessages(QUEUE_GUI) <= 0)
        return;
    QueueMessage message;
    if (queue_.Receive(QUEUE_GUI, message) == 0)
        Dispatch(message);
}

void CGleanorDlg::Dispatch(const QueueMessage& message)
{
    // Inside a step, or behind notices held before it, the notice waits its turn.
    if (!notices_.Hold(message))
        HandleNotice(message, false);
}

void CGleanorDlg::HandleNotice(const QueueMessage& message, bool ofEndedRun)
{
    const int selectMethod = SelectMethod();
    LinkContext& link = app_.Link();
    const bool searchCounts = selectMethod == SELECT_METHOD_SEARCH || !IsCollecting(link);

    char text[CMsgQueue::kArgBufferSize] = {};
    std::strncpy(text, message.text, sizeof(text) - 1);
    std::array<char*, CMsgQueue::kMaxArgs> argBuffer{};
    const int count = CMsgQueue::SplitArgs(text, argBuffer);
    const std::span<char* const> args(argBuffer.data(), static_cast<size_t>(count));

    switch (message.code) {
    case WC_QUIT:
        return;
    case WN_RESULT_STORED: {
        // A result the stopped run took counts against none of the next run's limit.
        std::array<int, 3> numbers{};
        if (!ofEndedRun && ReadNumbers(args, numbers))
            OnResultStored(numbers);
        return;
    }
    case WN_ONLINE_STARTED:
        SetDlgItemText(IDC_STATUS, app_.Strings().Text(IDS_UNDER_OPERATION));
        return;
    case WN_ONLINE_STOPPED:
        SetDlgItemText(IDC_STATUS, app_.Strings().Text(IDS_UNDER_SUSPENSION));
        return;
    case WN_FRAME_RECEIVED:
        if (IsCollecting(link) || app_.displayMode == COLLECT_OUTPUT_DATA)
            receiveFlag_ = true;
        return;
    case WN_LOG_ERROR:
        OnLogError(ReadLogFailure(message.text));
        return;
    case WN_READ_FILE:
    case WN_READ_FILE_DONE:
    case WN_READ_FAILED:
    case WN_READ_DONE:
    case WN_SETUP_STEP:
        OnSetupNotice(message, args);
        return;
    case WN_SEND_RESULT: {
        std::array<int, 3> numbers{};
        if (ReadNumbers(args, numbers))
            OnSendResult(numbers[0], numbers[1], numbers[2]);
        return;
    }
    case WN_SEARCH_STARTED:
        if (!searchCounts)
            return;
        if (optConnect_)
            optConnect_->OnSearchStarted();
        stationCount_ = 0;
        return;
    case WN_SEARCH_DONE_OPTION:
        if (searchCounts)
            OnSetupNotice(message, args);
        return;
    case WN_SEARCH_HIT: {
        std::array<int, 2> numbers{};
        if (searchCounts && ReadNumbers(args, numbers))
            OnSearchHit(numbers[0], numbers[1]);
        return;
    }
    case WN_SEARCH_DUPLICATE:
        if (setupState_)
            OnDuplicateStation();
        else if (searchStart_ != SearchStart::None)
            EndSearchStartOnDuplicate();
        return;
    case WN_SERVER_LISTENING: {
        std::array<int, 1> numbers{};
        if (ReadNumbers(args, numbers))
            link.busyCounter.SetListenSocket(numbers[0]);
        return;
    }
    case WN_TIMER_REQUEST: {
        std::array<int, 2> numbers{};
        if (ReadNumbers(args, numbers) && IsQueueTimer(numbers[0]) && numbers[1] >= 0)
            timers_->SetTimer(numbers[0], numbers[1], CWindowTimers::Kind::OneShot);
        return;
    }
    case WN_TIMER_CANCEL: {
        std::array<int, 1> numbers{};
        if (ReadNumbers(args, numbers) && IsQueueTimer(numbers[0])) {
            timers_->KillTimer(numbers[0]);
            queue_.RemoveTimer(numbers[0]);
        }
        return;
    }
    default:
        OnUnknownCode();
        return;
    }
}

void CGleanorDlg::OnResultStored(std::span<const int> numbers)
{
    // Image parts never count towards the limit.
    if (numbers[2] != 0)
        return;
    LinkContext& link = app_.Link();
    const int state = link.samplingState.load();
    if (state != SAMPLING_RESULTS && state != SAMPLING_RESULTS_AND_IMAGES)
        return;
    if (!sampling_.countLimitOn || link.receivedResultCount.load() <= sampling_.countLimit - 1)
        return;
    if (state == SAMPLING_RESULTS) {
        // Notices taken before the sampling end has run find the state unchanged: the end is
        // asked for, and the limit told, once.
        if (limitEndPosted_)
            return;
        limitEndPosted_ = true;
        PostCommand(ID_OPERATION_SAMPLING_END);
    } else {
        link.samplingState = SAMPLING_IMAGES;
    }
    if (link.samplingState.load() != SAMPLING_STOPPED && app_.limitNoticeShown == 0) {
        app_.limitNoticeShown = 1;
        app_.MessageBoxById(this, IDS_COUNT_LIMIT_REACHED);
        app_.limitNoticeShown = 0;
    }
}

void CGleanorDlg::OnSendResult(int result, int step, int station)
{
    lastStartResult_ = result;
    if (step != 1 && step != 2) {
        ResetCounters();
        // The stations the start could not reach at all stay listed.
        startFailures_ = notStarted_;
    }
    if (result < 0)
        startFailures_.push_back(station);
    if (step == 5) {
        EnableDlgItem(IDC_STATION, true);
        EndWaitAnimation();
        EndWaitCursor();
        // A refused save held for the end of the start's wait.
        view_->TellHeldSave();
    }
    RefreshDisplay(-1);
    ShowStartFailures();
}

void CGleanorDlg::ShowStartFailures()
{
    if (startFailures_.empty())
        return;
    // A later answer while the notice is up replaces it: the new one lists every station
    // that failed so far.
    startErr_.reset();
    auto notice = std::make_unique<CStartErrDlg>(app_, *this, this);
    notice->SetStationList(startFailures_);
    if (notice->CreateAndShow())
        startErr_ = std::move(notice);
}

void CGleanorDlg::OnSearchHit(int station, int lastIpByte)
{
    // The list holds 256 stations; a further answer is not kept.
    if (stationCount_ >= kStationListSize)
        return;
    stationList_[static_cast<size_t>(stationCount_)] = {lastIpByte, station};
    if (optConnect_)
        optConnect_->OnSearchHit(station, lastIpByte);
    ++stationCount_;
}

void CGleanorDlg::OnDuplicateStation()
{
    if (duplicateShown_)
        return;
    duplicateShown_ = true;
    app_.MessageBoxById(this, IDS_DUPLICATE_STATION);
    duplicateShown_ = false;
    DestroySetupState();
    update();
    BringToTop();
    if (auto* list = Item<QTreeWidget>(IDC_ITEM_LIST))
        list->clear();
}

void CGleanorDlg::OnLogError(const std::optional<LogFailure>& failure)
{
    if (logErrorShown_)
        return;
    logErrorShown_ = true;
    // The file or folder the texts could not be written to, and why, where the notice says.
    WriterFailure told;
    if (failure)
        told = {LogWriterStep(failure->step), failure->path, failure->error};
    WriterFailureBox(app_, this, IDS_OUTPUT_SAVE_ERROR, told);
    // Told after the output-data mode was left (its stop on the way): there is no mode to
    // go back from.
    if (app_.displayMode != COLLECT_OUTPUT_DATA) {
        logErrorShown_ = false;
        return;
    }
    const int mode = modeBeforeOutput_;
    if (mode == COLLECT_REPLAY) {
        BeginWaitCursor();
        BeginWaitAnimation(app_);
    }
    SwitchDisplayMode(mode);
    if (mode == COLLECT_REPLAY) {
        EndWaitAnimation();
        EndWaitCursor();
    }
    logErrorShown_ = false;
}

void CGleanorDlg::OnUnknownCode()
{
    if (setupState_) {
        DestroySetupState();
        update();
    }
    BringToTop();
}

void CGleanorDlg::BringToTop()
{
    setEnabled(true);
    raise();
}

CSetupStateDlg* CGleanorDlg::CreateSetupState()
{
    if (!setupState_) {
        auto window = std::make_unique<CSetupStateDlg>(app_, this);
        if (!window->Create())
            return nullptr;
        window->show();
        setupState_ = std::move(window);
    }
    return setupState_.get();
}

void CGleanorDlg::DestroySetupState()
{
    setupState_.reset();
}

void CGleanorDlg::DestroyStartErr()
{
    startErr_.reset();
}

CDiscSpaceErrDlg* CGleanorDlg::ShowDiscSpaceErr()
{
    return ShowOnce(discSpaceErr_, app_, *this);
}

CSaveErrDlg* CGleanorDlg::ShowSaveErr()
{
    return ShowOnce(saveErr_, app_, *this);
}

CLeftOutDlg* CGleanorDlg::ShowLeftOut()
{
    return ShowOnce(leftOut_, app_, *this);
}

CDialogOutputMsg* CGleanorDlg::ShowOutputMsg()
{
    return ShowOnce(outputMsg_, app_, *this);
}

// Messages of the notices.

void CGleanorDlg::PostMessage(int message, intptr_t wParam, intptr_t lParam)
{
    PostToWindow(this, [this, message, wParam, lParam] { OnMessage(message, wParam, lParam); });
}

void CGleanorDlg::OnMessage(int message, intptr_t wParam, intptr_t lParam)
{
    switch (message) {
    case WM_DISCSPACEERR_CLOSE:
        discSpaceErr_.reset();
        break;
    case WM_SAVEERR_CLOSE:
        saveErr_.reset();
        break;
    case WM_STARTERR_CLOSE:
        startErr_.reset();
        break;
    case WM_LEFTOUT_CLOSE:
        leftOut_.reset();
        break;
    case WM_OUTPUT_CANCEL:
        csvCancel_ = 1;
        break;
    case WM_OUTPUTMSG_CLOSE:
        outputMsg_.reset();
        break;
    // The export's progress reaches the notice only while it is shown: after Cancel it is gone.
    case WM_OUTPUT_STEP_SETUP:
    case WM_OUTPUT_STEP_OUTPUT:
    case WM_OUTPUT_STEP_ACQUIRE:
    case WM_OUTPUT_STEP_TOTAL:
    case WM_OUTPUT_PROGRESS:
        if (outputMsg_)
            outputMsg_->OnMessage(message, wParam, lParam);
        break;
    default:
        break;
    }
}

void CGleanorDlg::PostCommand(int id)
{
    PostToWindow(this, [this, id] { OnCommand(id); });
}

// Timers.

void CGleanorDlg::OnTimer(int id)
{
    switch (id) {
    case TIMER_AUTO_REFRESH:
        OnAutoRefreshTimer();
        break;
    case TIMER_STORE_DRAIN:
        // The result writer's pass, armed by the sampling start.
        writerTimer_->OnTimer();
        break;
    case TIMER_RECEIVE_BLINK:
        OnReceiveBlinkTimer();
        break;
    default:
        OnQueueTimer(id);
        break;
    }
}

void CGleanorDlg::OnQueueTimer(int id)
{
    timers_->KillTimer(id);
    queue_.OnTimer(id);
    queue_.RemoveTimer(id);
}

void CGleanorDlg::OnAutoRefreshTimer()
{
    if (!IsDlgButtonChecked(IDC_RENEWAL_AUTO) || !IsCollecting(app_.Link()))
        return;
    timers_->KillTimer(TIMER_AUTO_REFRESH);
    // The written counters are the result writer's.
    const WriterCounts& counts = writerTimer_->Writer().Counts();
    if (counts.processedResults != lastShownResultCount_) {
        lastShownResultCount_ = counts.processedResults;
        RefreshDisplay(-1, 1);
    } else if (counts.processedImages != lastShownImageCount_) {
        lastShownImageCount_ = counts.processedImages;
        RefreshDisplay(-1, 1);
    }
    timers_->SetTimer(TIMER_AUTO_REFRESH, kAutoRefreshMs);
}

void CGleanorDlg::OnReceiveBlinkTimer()
{
    if (receiveFlag_) {
        const bool empty = GetDlgItemText(IDC_RECEIVING).isEmpty();
        SetDlgItemText(IDC_RECEIVING, empty ? app_.Strings().Text(IDS_RECEIVING) : QString());
        receiveFlag_ = false;
    } else {
        SetDlgItemText(IDC_RECEIVING, QString());
    }
}

// The menus and modes.

void CGleanorDlg::UpdateMenuState()
{
    CMenu& menu = *Menu();
    const auto enable = [&menu](int id, bool on) {
        if (QAction* item = menu.Item(id))
            item->setEnabled(on);
    };
    const auto enablePopup = [&menu](int position, bool on) {
        if (QAction* popup = menu.Popup(position))
            popup->setEnabled(on);
    };
    LinkContext& link = app_.Link();
    if (IsCollecting(link)) {
        enable(ID_OPERATION_SETUP, false);
        enable(ID_OPERATION_SAMPLING_START, false);
        enable(ID_OPERATION_SAMPLING_END, true);
        enablePopup(0, false);
        enablePopup(1, false);
        enablePopup(3, false);
        closeAllowed_ = false;
        enable(ID_OPERATION_DISPLAY_RESET, false);
    } else if (app_.displayMode != COLLECT_REPLAY) {
        enable(ID_OPERATION_SETUP, true);
        enable(ID_OPERATION_SAMPLING_START, true);
        enable(ID_OPERATION_SAMPLING_END, false);
        enablePopup(0, true);
        if (app_.displayMode != COLLECT_OUTPUT_DATA)
            enablePopup(1, true);
        enablePopup(3, true);
        closeAllowed_ = true;
        enable(ID_OPERATION_DISPLAY_RESET, link.receivedResultCount.load() != 0);
    }
}

int CGleanorDlg::MarkedMode() const
{
    for (const ModeItem& item : kModeItems)
        if (QAction* action = Menu()->Item(item.id); action && action->isChecked())
            return item.mode;
    return COLLECT_REPLAY;
}

void CGleanorDlg::ShowModeMarks(int mode)
{
    for (const ModeItem& item : kModeItems) {
        if (QAction* action = Menu()->Item(item.id))
            action->setChecked(item.mode == mode);
        if (item.mode == mode)
            SetDlgItemText(IDC_MODE_TEXT, app_.Strings().Text(item.text));
    }
}

void CGleanorDlg::ResetCounters()
{
    for (const int control : kCounterControls)
        SetDlgItemText(control, QStringLiteral("0"));
    LinkContext& link = app_.Link();
    link.receivedResultCount = 0;
    link.receivedImageCount = 0;
    writerTimer_->Writer().ResetCounts();
    lastShownResultCount_ = -1;
    lastShownImageCount_ = -1;
}

void CGleanorDlg::FillStationList()
{
    CheckDlgButton(IDC_RENEWAL_AUTO, true);
    ResetCounters();
    const std::string& folder =
        app_.displayMode == COLLECT_REPLAY ? view_->SettingsFolderInForce() : programSettingsFolder_;
    view_->LoadStationFolders(folder);
    EnableDlgItem(IDC_STATION, true);
}

void CGleanorDlg::SwitchDisplayMode(int mode)
{
    const CNoticeHold::Step held(notices_);
    LinkContext& link = app_.Link();
    EnableDlgItem(IDC_TREND_SCROLL, false);
    auto* combo = Item<QComboBox>(IDC_STATION);
    ReplayPlace place;
    if (app_.displayMode == COLLECT_OUTPUT_DATA && mode != COLLECT_OUTPUT_DATA) {
        // The mode is left before the stop is posted: a notice handled on the way finds it
        // over. The menus follow while the output-data mode is still the display mode.
        link.samplingState = SAMPLING_STOPPED;
        UpdateMenuState();
        app_.displayMode = mode;
        // A start refused before it asked the worker for anything has nothing to stop.
        const bool asked = std::exchange(onlineAsked_, false);
        if (asked && !PostWithRoom([this] { return queue_.Post(QUEUE_GUI, QUEUE_WORKER, WC_ONLINE_STOP); }))
            app_.MessageBoxById(this, IDS_WORKER_POST_FAILED);
        ResetCounters();
        // Back into the replay the output-data mode left: its station list, key, items and rows
        // from its own settings folder again, none of the program folder's kept or saved.
        if (mode == COLLECT_REPLAY) {
            FillStationList();
            ShowKeyOfFolder(replayKey_.station, replayKey_.type, view_->SettingsFolderInForce());
            place = std::exchange(replayPlace_, {});
        }
    } else if ((app_.displayMode == COLLECT_REPLAY && mode != COLLECT_REPLAY) ||
               (mode == COLLECT_REPLAY && app_.displayMode != COLLECT_REPLAY &&
                !view_->SettingsFolderInForce().empty())) {
        // Replay applied again (Item Set) is no switch: the station, type and rows the user
        // chose stay shown rather than being chosen anew from the files.
        const int selected = SelectedNumber(IDC_STATION);
        if (app_.displayMode == COLLECT_REPLAY) {
            replayKey_ = {view_->ShownStation(), view_->ShownType()};
            const auto* bar = Item<QScrollBar>(IDC_TREND_SCROLL);
            replayPlace_ = {ReplayLoading() && replayAgain_ ? replayAgainStart_ : replay_.pageStart,
                            bar && app_.graphTab == GRAPH_TAB_TREND ? bar->value() : 1};
        }
        // The key shown goes with its folder: nothing of it is kept, or saved into the other.
        view_->ClearShownKey();
        if (combo)
            combo->clear();
        app_.displayMode = mode;
        FillStationList();
        // The station selected is shown again when the other folder lists it.
        ShowKeyOfFolder(selected, -1, ShownSettingsFolder());
    } else if (mode != app_.displayMode) {
        app_.displayMode = mode;
        ResetCounters();
    }
    CResultStatistics& statistics = app_.Statistics();
    statistics.ClearRecords();
    statistics.ClearValues(0);
    statistics.ClearValues(1);
    statistics.ClearPictureList();
    if (app_.displayMode == COLLECT_REPLAY) {
        ComputeReplayStatistics(place.pageStart);
        if (auto* bar = Item<QScrollBar>(IDC_TREND_SCROLL); bar && app_.graphTab == GRAPH_TAB_TREND)
            bar->setValue(1);
        trendPositionToShow_ = place.trendPosition;
        ReloadReplayPage(place.pageStart);
    }

    Menu()->Item(ID_FILE_SAVE_HISTOGRAM)->setEnabled(true);
    Menu()->Item(ID_FILE_SAVE_TREND)->setEnabled(true);
    Menu()->Item(ID_FILE_DATA_READ)->setEnabled(true);
    EnableDlgItem(IDC_STATION, true);
    Menu()->Popup(1)->setEnabled(!IsCollecting(link));
    Menu()->Popup(2)->setEnabled(true);
    switch (mode) {
    case COLLECT_DATA_SAVE:
        for (const int id : {IDC_PREVIOUS_PAGE, IDC_NEXT_PAGE, IDC_RENEWAL, IDC_RENEWAL_AUTO})
            EnableDlgItem(id, false);
        EnableDlgItem(IDC_TYPE, true);
        EnableDlgItem(IDC_ITEM_SET, true);
        break;
    case COLLECT_OUTPUT_DATA:
        for (const int id : {IDC_PREVIOUS_PAGE, IDC_NEXT_PAGE, IDC_RENEWAL, IDC_RENEWAL_AUTO, IDC_TYPE, IDC_ITEM_SET})
            EnableDlgItem(id, false);
        break;
    default:
        for (const int id : {IDC_RENEWAL, IDC_RENEWAL_AUTO, IDC_TYPE, IDC_ITEM_SET})
            EnableDlgItem(id, true);
        break;
    }
    RefreshDisplay(-1);
    UpdateReplayControls();
}

// Commands.

void CGleanorDlg::OnSetup()
{
    const CNoticeHold::Step held(notices_);
    DestroyStartErr();
    const int marked = MarkedMode();
    if (marked == COLLECT_OUTPUT_DATA) {
        app_.MessageBoxById(this, IDS_SETUP_IN_OUTPUT_MODE);
        return;
    }
    const uint64_t total = GetFolderSize(programSettingsFolder_);
    if (total > 0 && app_.MessageBoxById(this, IDS_SETUP_OVERWRITES, MB_OKCANCEL) == IDCANCEL)
        return;
    SaveShownSettings();
    SwitchDisplayMode(marked);
    LoadProgramSettings();
    RunSetup();
    ResetStatistics();
    ResetCounters();
}

void CGleanorDlg::OnSamplingStart()
{
    const CNoticeHold::Step held(notices_);
    const int marked = MarkedMode();
    DestroyStartErr();
    if (marked == COLLECT_REPLAY)
        return;
    lastStartResult_ = 0;
    notStarted_.clear();
    if (marked == COLLECT_OUTPUT_DATA) {
        StartOutputMode();
        return;
    }
    SaveShownSettings();
    SwitchDisplayMode(marked);
    StartSampling();
}

void CGleanorDlg::OnSamplingEnd()
{
    const CNoticeHold::Step held(notices_);
    const int marked = MarkedMode();
    // A run ends once: a further end asked for before (by the count limit or the writer) finds
    // it ended.
    if (marked == COLLECT_REPLAY || !IsCollecting(app_.Link()))
        return;
    EndRunToReplay(marked == COLLECT_OUTPUT_DATA, false);
}

void CGleanorDlg::EndRunToReplay(bool output, bool sensorsStopped, uint32_t why, int runStation)
{
    const CNoticeHold::Step held(notices_);
    bool stopsTaken = true;
    if (output) {
        StopCollecting();
        // Refused, it is not told here: the switch to replay below posts the stop again and
        // tells the user when that one is refused too.
        if (!sensorsStopped)
            PostWithRoom([this] { return queue_.Post(QUEUE_GUI, QUEUE_WORKER, WC_ONLINE_STOP); });
        UpdateMenuState();
    } else {
        stopsTaken = StopSampling(sensorsStopped, runStation);
    }
    // Told once the run has ended: why it ended here, else a stop the worker did not take.
    if (why != 0 || !stopsTaken)
        app_.MessageBoxById(this, why != 0 ? why : IDS_WORKER_POST_FAILED);
    BeginWaitCursor();
    BeginWaitAnimation(app_);
    LoadRunForReplay(!output);
    SwitchDisplayMode(COLLECT_REPLAY);
    EndWaitUnlessLoading();
}

void CGleanorDlg::OnDisplayReset()
{
    SaveShownSettings();
    auto notice = std::make_unique<CDialogDeleteDataMsg>(app_, *this, this);
    notice->CreateAndShow();
    ResetStatistics();
    StartReplay({});
    ResetCounters();
    Menu()->Item(ID_OPERATION_DISPLAY_RESET)->setEnabled(false);
    Menu()->Item(ID_FILE_SAVE_IMAGE)->setEnabled(false);
    notice.reset();
    app_.displayMode = COLLECT_GRAPH;
    FillStationList();
    ShowModeMarks(COLLECT_GRAPH);
    LoadProgramSettings();
    CheckShownType();
    RefreshDisplay(-1);
    UpdateReplayControls();
    update();
}

void CGleanorDlg::OnRenewal()
{
    if (view_->ShownStation() < 0 && Item<QComboBox>(IDC_STATION)->currentIndex() < 0)
        app_.MessageBoxById(this, IDS_NO_STATION_SELECTED);
    else
        RefreshDisplay(-1);
}

void CGleanorDlg::OnGraphTabChange(int index)
{
    BeginWaitCursor();
    BeginWaitAnimation(app_);
    // The tab is no part of a settings copy: no save carries it.
    app_.graphTab = index >= GRAPH_TAB_HISTOGRAM && index <= GRAPH_TAB_PICTURE ? index : GRAPH_TAB_HISTOGRAM;
    LayoutPanes(app_.graphTab);
    PumpWaitAnimation();
    EnableDlgItem(IDC_TREND_SCROLL, false);
    if (app_.displayMode == COLLECT_REPLAY && app_.graphTab == GRAPH_TAB_TREND && !ReplayLoading()) {
        if (auto* bar = Item<QScrollBar>(IDC_TREND_SCROLL))
            bar->setValue(1);
        FillTrendFromReplay(replay_.pageStart);
    }
    RefreshDisplay(-1);
    EndWaitUnlessLoading();
}

void CGleanorDlg::OnStationChange()
{
    const CNoticeHold::Step held(notices_);
    auto* combo = Item<QComboBox>(IDC_STATION);
    if (!combo || combo->currentIndex() < 0)
        return;
    const int station = ParseScreenLong32(combo->currentText());
    // The station the run takes results from until the switch.
    const int previous = view_->ShownStation();
    if (station == previous)
        return;
    MarkReplayChange();
    LinkContext& link = app_.Link();
    // In SELECT mode, choosing another station while collecting moves the collection to it.
    const bool switching = SelectMethod() == SELECT_METHOD_SELECT && IsCollecting(link);
    const bool output = app_.displayMode == COLLECT_OUTPUT_DATA;
    bool stopped = true;
    if (switching) {
        // Stopped first, as a sampling end is. The notices the stop's posts take on the way
        // are held to the switch's end, then acted on as the old run's (BeginCollecting). What
        // the old station sends meanwhile is answered but not stored: the run counts it.
        StopCollecting(true);
        if (lastStartResult_ >= 0) {
            if (output) {
                stopped = PostWithRoom([this] { return queue_.Post(QUEUE_GUI, QUEUE_WORKER, WC_ONLINE_STOP); });
            } else {
                const std::vector<StationListEntry> started(Stations().begin(), Stations().end());
                for (const StationListEntry& entry : started)
                    stopped = PostWithRoom([this, &entry] {
                        return queue_.PostInt(QUEUE_GUI, QUEUE_WORKER, WC_SEND_STOP, entry.station);
                    }) && stopped;
            }
        }
    }
    ShowStation(station);
    if (app_.displayMode == COLLECT_REPLAY)
        ReloadReplayFromStart();
    if (!switching) {
        CheckShownType();
        return;
    }

    DestroyStartErr();
    // The run has taken what the stations sent so far: wherever the switch cannot go on, the
    // run ends as the Sampling End button ends it (what it took written, its day history line,
    // the settings copies, its replay), and the user is told why. A station whose stop was
    // lost is asked once more, as that button asks it, and no other one is started beside it;
    // a refused address is never used; a station without a type file in the settings folder
    // would send results that none of the run's keys can keep.
    StationAddress address{};
    uint32_t refusal = 0;
    if (!stopped)
        refusal = IDS_WORKER_POST_FAILED;
    else if (!SelectedStationAddress(station, address))
        refusal = IDS_STATION_ADDRESS_REFUSED;
    else if (!output && !StationSetUp(station))
        refusal = IDS_SWITCH_SETUP_NEEDED;
    if (refusal != 0) {
        if (output && !stopped)
            AbortOutputStart();
        else
            EndRunToReplay(output, stopped, refusal, previous);
        return;
    }
    const bool posted = PostStationAddress(address, station);
    stationList_[0] = {address[3], station};
    stationCount_ = 1;
    setupIndex_ = 0;

    if (output) {
        EnableDlgItem(IDC_STATION, false);
        // It ends with the start's answer (notice 2027).
        BeginWaitCursor();
        BeginWaitAnimation(app_);
        BeginCollecting(SAMPLING_OUTPUT_DATA);
        EnableDlgItem(IDC_TYPE, false);
        if (!posted || !PostOnlineStart(station, kLastStartStep)) {
            AbortOutputStart();
            EnableDlgItem(IDC_STATION, true);
            EndWaitAnimation();
            EndWaitCursor();
            return;
        }
        CheckShownType();
        return;
    }
    if (!posted) {
        EndRunToReplay(false, true, IDS_WORKER_POST_FAILED, previous);
        return;
    }
    EnableDlgItem(IDC_STATION, false);
    // It ends with the start's answer (notice 2027).
    BeginWaitCursor();
    BeginWaitAnimation(app_);
    BeginCollecting(SamplingState());
    // The writer's pass may have stopped while nothing was collected; the new station's
    // results are written as they come.
    ArmStoreDrain();
    // The one station of the switch is not started when its start is refused: none to stop.
    if (PostSendStarts(kLastStartStep) < static_cast<size_t>(stationCount_)) {
        EndRunToReplay(false, true, IDS_WORKER_POST_FAILED, previous);
        return;
    }
    // Told once the new station collects: the message waits for the user, the results do not.
    CheckShownType();
}

void CGleanorDlg::OnTypeChange()
{
    auto* combo = Item<QComboBox>(IDC_TYPE);
    if (!combo || combo->currentIndex() < 0)
        return;
    const int type = ParseScreenLong32(combo->currentText());
    if (type != view_->ShownType()) {
        MarkReplayChange();
        ShowType(type);
        if (app_.displayMode == COLLECT_REPLAY)
            ReloadReplayFromStart();
    }
    CheckShownType();
}

const std::string& CGleanorDlg::ShownSettingsFolder() const
{
    return app_.displayMode == COLLECT_REPLAY ? view_->SettingsFolderInForce() : programSettingsFolder_;
}

void CGleanorDlg::ResetStatistics()
{
    CResultStatistics& statistics = app_.Statistics();
    statistics.ClearRecords();
    statistics.ClearImageRecords();
    statistics.ClearValues(0);
    statistics.ClearValues(1);
    statistics.ClearPictureList();
}

void CGleanorDlg::ShowStation(int station)
{
    const std::string folder = ShownSettingsFolder();
    // The rows of the key shown until now are kept before another key's replace them.
    if (view_->ShownType() >= 0)
        view_->SaveDisplaySettings(folder);
    view_->SetShownStation(station);
    view_->LoadTypeSettings(folder);
    // A station without types shows no rows, and none of the former key's items stay
    // registered.
    view_->LoadDisplaySettings(folder, station);
    ResetStatistics();
    RefreshDisplay(-1);
}

void CGleanorDlg::ShowType(int type)
{
    const std::string folder = ShownSettingsFolder();
    // The type chosen is the station's type shown last from now on: whatever shows the
    // station again (another station and back, Item Set, a restart) shows this type.
    view_->ChangeShownType(folder, type);
    view_->SelectTypeItem(folder, view_->ShownStation(), type);
    view_->LoadDisplaySettings(folder, view_->ShownStation(), type);
    ResetStatistics();
    RefreshDisplay(-1);
}

void CGleanorDlg::SaveShownSettings()
{
    view_->SaveDisplaySettings(ShownSettingsFolder(), view_->ShownType(), view_->ShownStation());
}

void CGleanorDlg::MarkReplayChange()
{
    if (app_.displayMode == COLLECT_REPLAY)
        view_->UserChanged();
}

void CGleanorDlg::LoadProgramSettings(int wantedStation, int wantedType)
{
    if (wantedStation < 0) {
        view_->LoadDisplaySettings(programSettingsFolder_);
    } else {
        view_->LoadStationFolders(programSettingsFolder_);
        view_->ShowListedKey(programSettingsFolder_, wantedStation, wantedType);
    }
    LayoutPanes(app_.graphTab);
    RegisterItems();
}

void CGleanorDlg::SelectStationType(int station, int type, const std::string& folder)
{
    ShowKeyOfFolder(station, type, folder);
    CheckShownType();
}

void CGleanorDlg::ShowKeyOfFolder(int station, int type, const std::string& folder)
{
    view_->ShowListedKey(folder, station, type);
    ResetStatistics();
    RefreshDisplay(-1);
}

void CGleanorDlg::CheckShownType()
{
    // With no station shown (a first start, nothing found) there is no type to tell of.
    if (view_->ShownStation() >= 0 && view_->FirstItemIndex(view_->ShownType()) < 0)
        app_.MessageBoxById(this, IDS_TYPE_WITHOUT_ITEMS);
}

void CGleanorDlg::RegisterItems()
{
    CResultStatistics& statistics = app_.Statistics();
    statistics.ClearItemPositions();
    statistics.ClearItemDefs();
    const int first = view_->FirstItemIndex(view_->ShownType());
    const std::span<const ResultItemDef> items = view_->Items().Items();
    for (const ItemSettingsRow& row : view_->ItemRows()) {
        const int module = ParseLong32(row.module);
        const std::string model = row.label.empty() ? std::string("-1") : row.label;
        statistics.AddItemDef(module, model, row.item, ParseLong32(row.colour), row.displayMin, row.displayMax,
                              row.checked ? 1 : 0);
        if (first < 0)
            continue;
        // Each module's values follow 8 bytes of their own, in the column definitions' order.
        int32_t blockOffset = 0;
        int32_t position = 0;
        int previousModule = -1;
        for (size_t index = static_cast<size_t>(first); index < items.size(); ++index) {
            const ResultItemDef& item = items[index];
            if (item.moduleNo != previousModule) {
                blockOffset += position + 8;
                position = 0;
                previousModule = item.moduleNo;
            }
            const std::string_view name(item.name, strnlen(item.name, sizeof(item.name)));
            const std::string_view modelNo(item.modelNo, strnlen(item.modelNo, sizeof(item.modelNo)));
            if (item.type == view_->ShownType() && item.moduleNo == module && name == row.item && modelNo == model) {
                ItemPosition at;
                at.moduleName.assign(item.moduleName, strnlen(item.moduleName, sizeof(item.moduleName)));
                at.size = item.size;
                at.width = item.columnFrom;
                at.decimals = item.columnTo;
                at.sign = item.negative;
                at.position = position;
                at.blockOffset = blockOffset;
                statistics.SetItemPosition(module, model, row.item, at);
                break;
            }
            position += item.size;
        }
        // A row whose item the type does not have gets no position: no value is read for it.
    }
}

void CGleanorDlg::OnSaveHistogram()
{
    SaveGraphData(IDS_CHOOSE_HISTOGRAM_FOLDER);
}

void CGleanorDlg::OnSaveTrend()
{
    SaveGraphData(IDS_CHOOSE_TREND_FOLDER);
}

void CGleanorDlg::SaveGraphData(uint32_t title)
{
    if (app_.displayMode != COLLECT_REPLAY) {
        app_.MessageBoxById(this, IDS_IMPOSSIBLE_IN_MODE);
        return;
    }
    if (!app_.ReplayStore().HasRecords(-1, -1)) {
        app_.MessageBoxById(this, IDS_NO_DATA_READ);
        return;
    }
    const auto* station = Item<QComboBox>(IDC_STATION);
    const auto* type = Item<QComboBox>(IDC_TYPE);
    if (!station || !type || station->currentIndex() < 0 || type->currentIndex() < 0) {
        app_.MessageBoxById(this, IDS_NO_STATION_OR_TYPE);
        return;
    }
    if (!app_.ReplayStore().HasRecords(view_->ShownStation(), view_->ShownType())) {
        app_.MessageBoxById(this, IDS_NO_DATA_OF_TYPE);
        return;
    }
    FolderDialogRequest request;
    request.owner = this;
    request.title = app_.Strings().Text(title);
    const std::optional<std::string> folder = app_.Host().ChooseFolder(request);
    if (!folder)
        return;
    if (IsNetworkFolder(*folder)) {
        app_.MessageBoxById(this, IDS_NETWORK_FOLDER);
        return;
    }
    if (title == IDS_CHOOSE_TREND_FOLDER)
        StartTrendCsvSave(*folder);
    else
        StartHistogramCsvSave(*folder);
}
