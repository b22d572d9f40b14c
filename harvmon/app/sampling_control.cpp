// gleanor's sampling control: the setup that finds the sensors and reads each one's type files
// into the settings folder, the start and end of a run in the result and image modes, and the
// start of the output-data mode. Every step is a post to the client worker; its answers come
// back through the notice dispatcher. A post the queue refuses ends the step with a message
// and leaves the dialog usable.
#include <unistd.h>
#include <cerrno>

#include <algorithm>
#include <climits>
#include <functional>
#include <chrono>
#include <thread>

#include <QComboBox>
#include <QLineEdit>
#include <QProgressBar>

#include "harvmon/app/display_settings_view.h"
#include "harvmon/app/gleanor_app.h"
#include "harvmon/app/gleanor_dlg.h"
#include "harvmon/app/gleanor_resources.h"
#include "harvmon/app/gleanor_strings.h"
#include "harvmon/app/settings_paths.h"
#include "harvmon/app/wait_progress_dlg.h"
#include "harvmon/app/writer_failure_text.h"
#include "harvmon/app/writer_timer.h"
#include "harvmon/harvmon_ini.h"
#include "link/file_util.h"
#include "link/rda410sp_ini.h"
#include "link/worker_code.h"
#include "platform/files.h"
#include "platform/format.h"
#include "platform/name_chars.h"
#include "platform/names.h"
#include "platform/numbers.h"
#include "ui/screen_text.h"
#include "ui/window_timers.h"

namespace {

// The search as gleanor asks for it: option mode, duplicates refused, no own station.
constexpr int kSearchMode = 4;
constexpr int kSearchDuplicateRule = 1;
constexpr const char* kSearchProgram = "harvmon.exe";
// The read kind of the type files and what it reads.
constexpr int kTypeFileKind = 6;
constexpr const char* kTypeFileName = "*.typ";
// The start steps the worker hands back with its answer.
enum StartStep : int {
    STEP_FIRST_SEARCHED = 0,
    STEP_FURTHER_SEARCHED = 1,
    STEP_LAST_SEARCHED = 2,
    STEP_ONLY_SEARCHED = 3,
    STEP_MANUAL = 4,
    STEP_SELECT = 5,
};
constexpr int kProgressRange = 100;

// The folder a settings key names, or the one made under the current folder.
std::string FolderOrDefault(const CHarvMonIni& ini, int option, MadeFolderKind kind)
{
    std::string folder;
    ini.GetString(option, folder);
    return folder.empty() ? FolderUnderCurrent(kind).path : folder;
}

bool EndsWithIni(const std::string& name)
{
    const size_t dot = FindLastInName(name, ".");
    return dot != std::string::npos && EqualsNoCase(std::string_view(name).substr(dot), ".ini");
}

} // namespace

int CGleanorDlg::SelectMethod()
{
    CRda410spIni ini;
    return ini.SetFileName(RDA410SP_INI_NAME) ? ini.GetEtherValue(ETHER_SELECT_METHOD_IP) : SELECT_METHOD_SEARCH;
}

void CGleanorDlg::LoadStationAddresses()
{
    std::vector<std::string> texts;
    FileReadFailure unread;
    const std::vector<int> refused = view_->LoadStationAddresses(&texts, &unread);
    if (unread.error != 0) {
        WriterFailureBox(app_, this, IDS_SETFILE_UNREAD, WriterFailure{WriterStep::ReadFile, unread.path, unread.error},
                         MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    if (refused.empty())
        return;
    // Each line by its number and text, so that the user finds it in the file.
    QStringList list;
    for (size_t i = 0; i < refused.size(); ++i)
        list << app_.Strings().Text(IDS_SETFILE_LINE).arg(refused[i]).arg(Cp932ToScreen(texts[i]));
    app_.MessageBoxWithList(this, IDS_SETFILE_LINES_REFUSED, list, MB_OK | MB_ICONEXCLAMATION);
}

void CGleanorDlg::LoadSamplingSettings()
{
    CHarvMonIni ini;
    if (!ini.SetFileName(HARVMON_INI_NAME))
        return;
    sampling_.collectResults = ini.GetValue(HARVMON_CHK_RESULT);
    sampling_.collectNgImages = ini.GetValue(HARVMON_CHK_NGPIC);
    sampling_.countLimitOn = ini.GetValue(HARVMON_SMP_NUMONOFF);
    sampling_.countLimit = ini.GetValue(HARVMON_SMP_NUM);
    sampling_.resultFolder = FolderOrDefault(ini, HARVMON_RESULT_SAVEPATH, MadeFolderKind::result);
    sampling_.csvFolder = FolderOrDefault(ini, HARVMON_CSV_SAVEPATH, MadeFolderKind::csv);
    sampling_.outputFolder = FolderOrDefault(ini, HARVMON_OUTPUT_SAVEPATH, MadeFolderKind::output);
    // One level each; the starts make sure of the whole path (an empty one, which the current
    // folder could not give, they refuse as a folder that cannot be made).
    for (const std::string* folder : {&sampling_.resultFolder, &sampling_.csvFolder, &sampling_.outputFolder})
        if (!folder->empty())
            CreateFolder(*folder);
    sampling_.outputChangeTiming = ini.GetValue(HARVMON_OUTPUTFILE_CHANGE_TIMING);
    sampling_.outputChangeTime = ini.GetValue(HARVMON_OUTPUTFILE_CHANGE_TIME);
    const int count = ini.GetValue(HARVMON_OUTPUTFILE_CHANGE_COUNT);
    sampling_.outputChangeCount = count == 0 ? 1000 : count;
}

// The setup.

void CGleanorDlg::RunSetup()
{
    const int method = SelectMethod();
    StationAddress manualAddress{};
    int manualStation = 0;
    // A MANUAL station or address that is not one reads nothing: the stations set up before
    // are kept, and the user is told what is wrong.
    if (method == SELECT_METHOD_MANUAL && !ManualStation(manualAddress, manualStation)) {
        ReportSetupError(SETUP_ERROR_STATION);
        return;
    }
    auto* stationCombo = Item<QComboBox>(IDC_STATION);
    auto* typeCombo = Item<QComboBox>(IDC_TYPE);
    if (stationCombo)
        stationCombo->clear();
    setupSavedKey_ = {view_->ShownStation(), view_->ShownType()};
    // Nothing is shown until the setup has listed its stations: a setup that fails leaves no
    // type behind without its station, and no rows of either.
    view_->ClearShownKey();
    view_->ClearItemRows();
    if (typeCombo)
        typeCombo->clear();
    EnableDlgItem(IDC_STATION, false);
    EnableDlgItem(IDC_TYPE, false);

    CSetupStateDlg* state = CreateSetupState();
    if (!state) {
        ReportSetupError(SETUP_ERROR_STATE_WINDOW);
        return;
    }
    state->move(geometry().center() - state->rect().center());
    setEnabled(false);
    // The progress window is the main dialog's own but stays enabled while the dialog waits:
    // its text is not drawn greyed.
    state->setEnabled(true);
    ClearSettingsFolder(programSettingsFolder_);
    state->SetDlgItemText(IDC_SETUP_TEXT, app_.Strings().Text(IDS_SETUP_STARTED));
    if (auto* bar = state->Item<QProgressBar>(IDC_SETUP_PROGRESS)) {
        bar->setRange(0, kProgressRange);
        bar->setValue(0);
    }

    bool posted = true;
    switch (method) {
    case SELECT_METHOD_MANUAL: {
        const StationAddress& address = manualAddress;
        posted = queue_.PostInt5(QUEUE_GUI, QUEUE_WORKER, WC_SET_STATION_IP, address[0], address[1], address[2],
                                 address[3], manualStation) == 0;
        stationList_[0] = {address[3], manualStation};
        // An empty text: one station.
        posted = posted && queue_.Post(QUEUE_GUI, QUEUE_GUI, WN_SEARCH_DONE_OPTION) == 0;
        break;
    }
    case SELECT_METHOD_SELECT: {
        int count = 0;
        for (const auto& [key, text] : app_.StationAddresses()) {
            const std::optional<int> station = ParseStationNumber(key);
            const std::optional<StationAddress> read = ParseStationAddress(text);
            // A line that is not a station and an address is left out, as if unreadable.
            if (!station || !read || count >= kStationListSize)
                continue;
            const StationAddress address = OrDefaultAddress(*read);
            if (queue_.PostInt5(QUEUE_GUI, QUEUE_WORKER, WC_SET_STATION_IP, address[0], address[1], address[2],
                                address[3], *station) != 0) {
                posted = false;
                break;
            }
            stationList_[static_cast<size_t>(count++)] = {address[3], *station};
        }
        posted = posted && queue_.PostInt(QUEUE_GUI, QUEUE_GUI, WN_SEARCH_DONE_OPTION, count) == 0;
        break;
    }
    default:
        posted = queue_.PostInt3Str(QUEUE_GUI, QUEUE_WORKER, WC_SEARCH, kSearchMode, kSearchDuplicateRule, 0,
                                    kSearchProgram) == 0;
        break;
    }
    if (!posted)
        ReportSetupError(SETUP_ERROR_POST);
}

bool CGleanorDlg::PostSetupRead()
{
    const int station = stationList_[static_cast<size_t>(setupIndex_)].station;
    if (queue_.PostInt2Str(QUEUE_GUI, QUEUE_WORKER, WC_READ_START, station, kTypeFileKind, kTypeFileName) == 0)
        return true;
    ReportSetupError(SETUP_ERROR_POST);
    return false;
}

void CGleanorDlg::OnSetupNotice(const QueueMessage& message, std::span<char* const> args)
{
    const auto firstNumber = [&args](int otherwise) {
        return !args.empty() && CGleanorDlg::IsNumberText(args[0]) ? ParseLong32(args[0]) : otherwise;
    };
    CSetupStateDlg* state = setupState_.get();
    switch (message.code) {
    case WN_SEARCH_DONE_OPTION: {
        stationCount_ = std::clamp(firstNumber(args.empty() ? 1 : 0), 0, kStationListSize);
        setupIndex_ = 0;
        if (searchStart_ != SearchStart::None) {
            ContinueSearchStart(stationCount_);
            return;
        }
        if (!state)
            return;
        SortStationList();
        // Nothing found: nothing to read.
        if (stationCount_ == 0) {
            FinishSetup(true);
            return;
        }
        if (PostSetupRead()) {
            state->SetDlgItemText(IDC_SETUP_TEXT, app_.Strings().Text(IDS_SETUP_RECEIVING));
            state->update();
        }
        return;
    }
    case WN_READ_FILE:
        if (state)
            state->update();
        return;
    case WN_READ_FILE_DONE:
        if (state && !args.empty() && CGleanorDlg::IsNumberText(args[0])) {
            if (auto* bar = state->Item<QProgressBar>(IDC_SETUP_PROGRESS))
                bar->setValue(std::clamp(static_cast<int>(ParseLong32(args[0])), 0, kProgressRange));
            state->update();
        }
        return;
    case WN_READ_FAILED:
        if (!state)
            return;
        if (SelectMethod() == SELECT_METHOD_SELECT) {
            // The station is skipped; the setup goes on with the next one.
            if (queue_.PostInt(QUEUE_GUI, QUEUE_GUI, WN_SETUP_STEP, kTypeFileKind) != 0)
                ReportSetupError(SETUP_ERROR_POST);
        } else {
            ReportSetupError(SETUP_ERROR_RECEIVE);
        }
        return;
    case WN_READ_DONE:
    case WN_SETUP_STEP:
        break;
    default:
        return;
    }

    // A read done, or a station skipped.
    if (!state)
        return;
    if (firstNumber(-1) != kTypeFileKind) {
        DestroySetupState();
        BringToTop();
        return;
    }
    state->SetDlgItemText(IDC_SETUP_TEXT, app_.Strings().Text(IDS_SETUP_OUTPUTTING));
    update();
    if (message.code == WN_READ_DONE) {
        if (auto* combo = Item<QComboBox>(IDC_STATION))
            combo->addItem(Cp932ToScreen(
                Format("%03d", stationList_[static_cast<size_t>(setupIndex_)].station)));
    }
    ++setupIndex_;
    if (setupIndex_ < stationCount_) {
        PostSetupRead();
        return;
    }
    FinishSetup(message.code == WN_SETUP_STEP);
}

void CGleanorDlg::FinishSetup(bool lastWasSkip)
{
    auto* combo = Item<QComboBox>(IDC_STATION);
    const bool none = !combo || combo->count() == 0;
    app_.MessageBoxById(this, lastWasSkip && none ? IDS_NO_SENSOR_FOUND : IDS_SETUP_END);
    DestroySetupState();
    update();
    EnableDlgItem(IDC_STATION, true);
    BringToTop();
    SelectStationType(setupSavedKey_.station, setupSavedKey_.type, programSettingsFolder_);
}

bool CGleanorDlg::SortStationList()
{
    const auto begin = stationList_.begin();
    std::stable_sort(begin, begin + stationCount_,
                     [](const StationListEntry& a, const StationListEntry& b) { return a.station < b.station; });
    return true;
}

void CGleanorDlg::ReportSetupError(SetupError error)
{
    uint32_t text = IDS_SETUP_STATE_FAILED;
    if (error == SETUP_ERROR_RECEIVE)
        text = IDS_SETUP_RECEIVE_ERROR;
    else if (error == SETUP_ERROR_POST)
        text = IDS_WORKER_POST_FAILED;
    else if (error == SETUP_ERROR_STATION)
        text = IDS_STATION_ADDRESS_REFUSED;
    app_.MessageBoxById(nullptr, text);
    if (setupState_) {
        setupState_->update();
        DestroySetupState();
    }
    EnableDlgItem(IDC_STATION, true);
    BringToTop();
}

// The address and station of the MANUAL method: the address from the connection settings
// (0 standing for the default), the station when it is one.
bool CGleanorDlg::ManualStation(StationAddress& address, int& station) const
{
    CRda410spIni ini;
    if (!ini.SetFileName(RDA410SP_INI_NAME))
        return false;
    address = UnpackStationAddress(static_cast<uint32_t>(ini.GetEtherValue(ETHER_RD_IPADDRESS)));
    station = ini.GetCommonValue(COMMON_TERM);
    return station >= 0 && station <= 255;
}

bool CGleanorDlg::SelectedStationAddress(int station, StationAddress& address) const
{
    // A station whose line setfile.ini holds but was refused is not one without a line: its
    // sensor lies elsewhere than the default address.
    if (app_.RefusedStations().contains(station) || app_.StationFileUnread())
        return false;
    const auto known = app_.StationAddresses().find(Format("%d", station));
    if (known == app_.StationAddresses().end()) {
        address = kDefaultStationAddress;
        return true;
    }
    const std::optional<StationAddress> read = ParseStationAddress(known->second);
    if (!read)
        return false;
    address = OrDefaultAddress(*read);
    return true;
}

// The sampling start and end.

void CGleanorDlg::StartSampling()
{
    const CNoticeHold::Step held(notices_);
    if (!sampling_.collectResults && !sampling_.collectNgImages) {
        app_.MessageBoxById(this, IDS_NO_COLLECTION_SET);
        return;
    }
    if (WriterFailure failure; !EnsureFolderPath(sampling_.resultFolder, &failure)) {
        WriterFailureBox(app_, this, IDS_RESULT_FOLDER_FAILED, failure);
        return;
    }
    // The shown key of the settings folder, with its panes emptied. The key shown stays shown
    // where the folder lists it: the station chosen (in the replay too) is the one started.
    LoadProgramSettings(view_->ShownStation(), view_->ShownType());
    CheckShownType();
    ResetStatistics();
    RefreshDisplay(-1);

    const int method = SelectMethod();

    // The station list of the combo box when nothing else has filled it.
    if (stationCount_ < 1) {
        if (const auto* combo = Item<QComboBox>(IDC_STATION))
            stationCount_ = std::min(combo->count(), kStationListSize);
        setupIndex_ = 0;
    }

    // Where a MANUAL or SELECT start goes; a refused address starts nothing, and neither
    // does SELECT without a station shown.
    StationAddress address{};
    int station = view_->ShownStation();
    if (method == SELECT_METHOD_SELECT && station < 0) {
        app_.MessageBoxById(this, IDS_STATION_NOT_CHOSEN);
        return;
    }
    if ((method == SELECT_METHOD_MANUAL && !ManualStation(address, station)) ||
        (method == SELECT_METHOD_SELECT && !SelectedStationAddress(station, address))) {
        app_.MessageBoxById(this, IDS_STATION_ADDRESS_REFUSED);
        return;
    }

    // A run whose results have no settings to be written by would be lost whole: the user is
    // told to run Setup first, and neither the run nor a sensor is started.
    const std::vector<WriterKey>& keys = writerTimer_->BuildKeyList();
    if (keys.empty() || (method != SELECT_METHOD_SEARCH && !StationSetUp(station))) {
        app_.MessageBoxById(this, IDS_SETUP_NEEDED);
        return;
    }
    // The writer's run: new pairs and the day history's start.
    writerTimer_->StartRun();
    leftOut_.reset();
    BeginCollecting(SamplingState());
    ArmStoreDrain();

    if (method == SELECT_METHOD_SEARCH) {
        // The worker refreshes the stations' addresses; the stations it finds are started once
        // the search has ended, so none is started before its address is known again.
        searchStart_ = SearchStart::Sampling;
        // The stations set up are those it is to find.
        searchStartStations_.clear();
        if (const auto* combo = Item<QComboBox>(IDC_STATION))
            for (int i = 0; i < combo->count(); ++i)
                searchStartStations_.push_back(ParseScreenLong32(combo->itemText(i)));
        if (!PostSearch()) {
            searchStart_ = SearchStart::None;
            AbortSamplingStart(0);
            return;
        }
    } else {
        if (method == SELECT_METHOD_SELECT) {
            EnableDlgItem(IDC_STATION, false);
            BeginWaitCursor();
            BeginWaitAnimation(app_);
        }
        const bool posted = PostStationAddress(address, station);
        stationList_[0] = {address[3], station};
        stationCount_ = 1;
        setupIndex_ = 0;
        if (!posted) {
            AbortSamplingStart(0);
            return;
        }
        if (const size_t started = PostSendStarts(method == SELECT_METHOD_SELECT ? STEP_SELECT : STEP_MANUAL);
            started < static_cast<size_t>(stationCount_)) {
            AbortSamplingStart(started);
            return;
        }
    }
    SetDlgItemText(IDC_STATUS, app_.Strings().Text(IDS_UNDER_OPERATION));
    UpdateMenuState();
}

void CGleanorDlg::ArmStoreDrain()
{
    timers_->SetTimer(TIMER_STORE_DRAIN, kStoreDrainMs, CWindowTimers::Kind::OneShot);
}

bool CGleanorDlg::StationSetUp(int station) const
{
    const std::vector<WriterKey>& keys = writerTimer_->Writer().WriterKeyList();
    return std::any_of(keys.begin(), keys.end(), [station](const WriterKey& key) { return key.station == station; });
}

size_t CGleanorDlg::PostSendStarts(int step)
{
    const CNoticeHold::Step held(notices_);
    CHarvMonIni ini;
    ini.SetFileName(HARVMON_INI_NAME);
    const int intervalSwitch = ini.GetValue(HARVMON_SENDINTERVAL_ONOFF);
    const int interval = SendIntervalOrDefault(ini.GetValue(HARVMON_SENDINTERVAL_NUM));
    for (int i = 0; i < stationCount_; ++i) {
        if (step == STEP_FURTHER_SEARCHED && i == stationCount_ - 1)
            step = STEP_LAST_SEARCHED;
        const int station = stationList_[static_cast<size_t>(i)].station;
        if (!PostWithRoom([&] {
                return queue_.PostInt4(QUEUE_GUI, QUEUE_WORKER, WC_SEND_START, station, intervalSwitch, interval,
                                       step);
            }))
            return static_cast<size_t>(i);
        if (step == STEP_FIRST_SEARCHED)
            step = STEP_FURTHER_SEARCHED;
    }
    return static_cast<size_t>(stationCount_);
}

// The queue is shared with the link threads' notices, which only this thread takes: while a
// sensor pushes, the result server can fill it, and a post from here would wait in vain. So the
// notices waiting are taken first, and a refused post is tried again after them. Every caller is
// a step (CNoticeHold::Step): what is taken here is held and acted on once the step has ended.
bool CGleanorDlg::PostWithRoom(const std::function<int()>& post)
{
    for (int attempt = 0; attempt < kPostAttempts; ++attempt) {
        QueueMessage message;
        while (!destroyed_ && queue_.CountMessages(QUEUE_GUI) > 0 && queue_.Receive(QUEUE_GUI, message) == 0)
            Dispatch(message);
        if (post() == 0)
            return true;
    }
    return false;
}

bool CGleanorDlg::PostSearch()
{
    return PostWithRoom([this] {
        return queue_.PostInt3Str(QUEUE_GUI, QUEUE_WORKER, WC_SEARCH, kSearchMode, kSearchDuplicateRule, 0,
                                  kSearchProgram);
    });
}

bool CGleanorDlg::PostStationAddress(const StationAddress& address, int station)
{
    return PostWithRoom([&] {
        return queue_.PostInt5(QUEUE_GUI, QUEUE_WORKER, WC_SET_STATION_IP, address[0], address[1], address[2],
                               address[3], station);
    });
}

// A start the worker did not take, or one without a station: the stations started so far are
// stopped again and the run ends before it began. A run that has taken results by then (a
// search start collects from the search on) ends as the Sampling End button ends it.
void CGleanorDlg::AbortSamplingStart(size_t started, uint32_t message)
{
    const CNoticeHold::Step held(notices_);
    // Stopped first, as a sampling end is: a notice handled on the way finds the run ended.
    writerTimer_->Writer().CloseRun();
    app_.Link().samplingState = SAMPLING_STOPPED;
    const std::vector<StationListEntry> stop(stationList_.begin(), stationList_.begin() + static_cast<ptrdiff_t>(started));
    bool stopped = true;
    for (const StationListEntry& entry : stop)
        stopped = PostWithRoom([this, &entry] {
            return queue_.PostInt(QUEUE_GUI, QUEUE_WORKER, WC_SEND_STOP, entry.station);
        }) && stopped;
    EnableDlgItem(IDC_STATION, true);
    if (writerTimer_->TookResults()) {
        EndWaitAnimation();
        EndWaitCursor();
        EndRunToReplay(false, true, message != 0 ? message : stopped ? 0 : IDS_WORKER_POST_FAILED);
        return;
    }
    EndWaitAnimation();
    EndWaitCursor();
    if (message != 0)
        app_.MessageBoxById(this, message);
    SetDlgItemText(IDC_STATUS, app_.Strings().Text(IDS_UNDER_SUSPENSION));
    UpdateMenuState();
}

void CGleanorDlg::StartOutputMode()
{
    const CNoticeHold::Step held(notices_);
    if (app_.displayMode == COLLECT_OUTPUT_DATA)
        return;
    if (WriterFailure failure; !EnsureFolderPath(sampling_.outputFolder, &failure)) {
        WriterFailureBox(app_, this, IDS_OUTPUT_FOLDER_FAILED, failure);
        return;
    }
    const int method = SelectMethod();
    StationAddress address{};
    int station = -1;
    if (method == SELECT_METHOD_MANUAL && !ManualStation(address, station)) {
        app_.MessageBoxById(this, IDS_STATION_ADDRESS_REFUSED);
        return;
    }
    modeBeforeOutput_ = app_.displayMode;
    // The rows shown stay with their own folder (a replayed run's), where a return to the
    // replay finds them, before the program folder's take their place.
    view_->SaveDisplaySettings(ShownSettingsFolder());
    SwitchDisplayMode(COLLECT_OUTPUT_DATA);
    // SEARCH and SELECT receive from the station the window shows now: the one the switch chose
    // from the program's folder (after a replay of a station it does not list, another).
    if (method != SELECT_METHOD_MANUAL) {
        station = view_->ShownStation();
        uint32_t refusal = 0;
        if (station < 0)
            refusal = IDS_STATION_NOT_CHOSEN;
        else if (method == SELECT_METHOD_SELECT && !SelectedStationAddress(station, address))
            refusal = IDS_STATION_ADDRESS_REFUSED;
        if (refusal != 0) {
            AbortOutputStart(refusal);
            if (QWidget* combo = GetDlgItem(IDC_STATION); combo && refusal == IDS_STATION_NOT_CHOSEN)
                combo->setFocus();
            return;
        }
    }
    BeginCollecting(SAMPLING_OUTPUT_DATA);
    onlineAsked_ = true;

    if (method == SELECT_METHOD_SEARCH) {
        // The reception starts once the search has ended, as a sampling start's stations do:
        // the worker knows the station's address only then.
        searchStart_ = SearchStart::Output;
        searchStartStation_ = station;
        if (!PostSearch()) {
            searchStart_ = SearchStart::None;
            AbortOutputStart();
            return;
        }
        UpdateMenuState();
        return;
    }
    const int step = method == SELECT_METHOD_SELECT ? STEP_SELECT : STEP_MANUAL;
    const bool posted = PostStationAddress(address, station);
    stationList_[0] = {address[3], station};
    stationCount_ = 1;
    if (!posted || !PostOnlineStart(station, step)) {
        AbortOutputStart();
        return;
    }
    UpdateMenuState();
}

void CGleanorDlg::ContinueSearchStart(int found)
{
    const CNoticeHold::Step held(notices_);
    const SearchStart start = searchStart_;
    searchStart_ = SearchStart::None;
    if (start == SearchStart::Output) {
        if (found == 0)
            AbortOutputStart(IDS_NO_SENSOR_FOUND);
        else if (!PostOnlineStart(searchStartStation_, STEP_ONLY_SEARCHED))
            AbortOutputStart();
        return;
    }
    std::vector<int> expected = std::move(searchStartStations_);
    searchStartStations_.clear();
    if (found > 0) {
        // A station set up that no longer answers is not started: the start-error notice
        // names it now, and with the stations that refuse the start once they have answered.
        notStarted_.clear();
        for (const int station : expected)
            if (std::none_of(Stations().begin(), Stations().end(),
                             [station](const StationListEntry& entry) { return entry.station == station; }))
                notStarted_.push_back(station);
        startFailures_ = notStarted_;
        ShowStartFailures();
        if (const size_t started = PostSendStarts(found == 1 ? STEP_ONLY_SEARCHED : STEP_FIRST_SEARCHED);
            started < static_cast<size_t>(stationCount_))
            AbortSamplingStart(started);
        return;
    }
    if (expected.empty()) {
        AbortSamplingStart(0, IDS_NO_SENSOR_FOUND);
        return;
    }
    // None answered: none of the stations the run was to start has confirmed it, and the
    // start-error notice lists them as it lists stations that refuse a start.
    AbortSamplingStart(0, 0);
    lastStartResult_ = -1;
    startFailures_ = std::move(expected);
    ShowStartFailures();
}

void CGleanorDlg::EndSearchStartOnDuplicate()
{
    const CNoticeHold::Step held(notices_);
    const SearchStart start = searchStart_;
    searchStart_ = SearchStart::None;
    if (start == SearchStart::Output)
        AbortOutputStart(IDS_DUPLICATE_STATION);
    else
        AbortSamplingStart(0, IDS_DUPLICATE_STATION);
}

bool CGleanorDlg::PostOnlineStart(int station, int step)
{
    // The worker's search answers come in before the reception starts.
    std::this_thread::sleep_for(std::chrono::milliseconds(kStartPauseMs));
    const std::string folder = Format("\"%s\"", sampling_.outputFolder.c_str());
    return PostWithRoom([&] {
        return queue_.PostInt5Str(QUEUE_GUI, QUEUE_WORKER, WC_ONLINE_START, station, sampling_.outputChangeTiming,
                                  sampling_.outputChangeTime, sampling_.outputChangeCount, step, folder);
    });
}

void CGleanorDlg::AbortOutputStart(uint32_t message)
{
    const CNoticeHold::Step held(notices_);
    app_.MessageBoxById(this, message);
    SwitchDisplayMode(modeBeforeOutput_);
}

void CGleanorDlg::StopCollecting(bool runGoesOn)
{
    if (!runGoesOn)
        writerTimer_->Writer().CloseRun();
    searchStart_ = SearchStart::None;
    app_.Link().samplingState = SAMPLING_STOPPED;
}

void CGleanorDlg::BeginCollecting(int state)
{
    // What was held up to here was taken before this run began: of the run stopped before it.
    notices_.BeginRun();
    limitEndPosted_ = false;
    app_.Link().samplingState = state;
}

int CGleanorDlg::SamplingState() const
{
    if (sampling_.collectResults && sampling_.collectNgImages)
        return SAMPLING_RESULTS_AND_IMAGES;
    return sampling_.collectResults ? SAMPLING_RESULTS : SAMPLING_IMAGES;
}

void CGleanorDlg::EndSampling()
{
    const CNoticeHold::Step held(notices_);
    // A sensor whose stop was lost may still push: the result server stores nothing now.
    if (!StopSampling(false))
        app_.MessageBoxById(this, IDS_WORKER_POST_FAILED);
}

bool CGleanorDlg::StopSampling(bool sensorsStopped, int runStation)
{
    const CNoticeHold::Step held(notices_);
    // Stopped before the notices waiting are handled on the way: a count limit or a search's
    // end among them finds the run ended and neither ends nor starts it again.
    StopCollecting();
    bool posted = true;
    if (!sensorsStopped) {
        // The stations the run started; a search answer handled on the way does not change them.
        const std::vector<StationListEntry> started(Stations().begin(), Stations().end());
        for (const StationListEntry& entry : started)
            posted = PostWithRoom([this, &entry] {
                return queue_.PostInt(QUEUE_GUI, QUEUE_WORKER, WC_SEND_STOP, entry.station);
            }) && posted;
    }
    FinishSampling(runStation);
    return posted;
}

void CGleanorDlg::FinishSampling(int runStation)
{
    SetDlgItemText(IDC_STATUS, app_.Strings().Text(IDS_UNDER_SUSPENSION));
    UpdateMenuState();
    // What the run took and is still queued is written first, so that the day history line
    // of the run counts it (a short run may have written nothing yet); then the line.
    writerTimer_->Drain();
    writerTimer_->EndRun();
    // Each settings copy of the run carries the display settings in force at its end, so
    // that its replay shows the key shown now.
    SaveShownSettings();
    view_->CopyIntoSettingCopies(writerTimer_->Writer().SettingFolderList(), ShownSettingsFolder(), runStation);
}

// Folder operations.

bool CGleanorDlg::EnsureFolderPath(const std::string& path, WriterFailure* failure)
{
    if (path.empty()) {
        // A folder to be made under the current folder, which cannot be had: its cause is told.
        char current[PATH_MAX];
        const int error = ::getcwd(current, sizeof current) ? ENOENT : errno;
        if (failure)
            *failure = {WriterStep::CreateFolder, ".", error};
        return false;
    }
    if (CreateFolders(path))
        return true;
    const int error = errno; // before the look for the folder that failed, which changes it
    if (failure)
        *failure = {WriterStep::CreateFolder, FirstMissingFolder(path), error};
    return false;
}

void CGleanorDlg::ClearSettingsFolder(const std::string& folder)
{
    std::vector<FolderEntry> entries;
    if (!ListFolder(folder, entries))
        return;
    for (const FolderEntry& entry : entries) {
        if (EndsWithIni(entry.name))
            continue;
        const std::string path = folder + entry.name;
        if (entry.isFolder && !entry.isLink) {
            ClearSettingsFolder(path + "/");
        } else {
            // A link goes as a name; what it points at stays.
            ::unlink(path.c_str());
        }
    }
    // Fails while .ini files remain, which is meant.
    ::rmdir(folder.c_str());
}

uint64_t CGleanorDlg::GetFolderSize(const std::string& folder)
{
    std::vector<FolderEntry> entries;
    if (!ListFolder(folder, entries))
        return 0;
    uint64_t total = 0;
    for (const FolderEntry& entry : entries) {
        if (entry.isLink)
            continue;
        total += entry.isFolder ? GetFolderSize(folder + entry.name + "/") : entry.size;
    }
    return total;
}
