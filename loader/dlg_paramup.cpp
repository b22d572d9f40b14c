#include "loader/dlg_paramup.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>

#include <QComboBox>
#include <QProgressBar>
#include <QTreeWidget>

#include "link/client_worker.h"
#include "link/file_util.h"
#include "link/msg_queue.h"
#include "link/rda410sp_ini.h"
#include "link/worker_code.h"
#include "loader/loader_app.h"
#include "loader/loader_strings.h"
#include "loader/project_files.h"
#include "platform/files.h"
#include "platform/find_files.h"
#include "platform/numbers.h"
#include "platform/stdio_file.h"
#include "ui/screen_text.h"
#include "ui/window_message_sink.h"

namespace {

constexpr ControlTemplate kControls[] = {
    {IDC_TRANSFER_INFO, ControlKind::Static, 12, 10, 356, 64},
    {IDC_TRANSFER_PROGRESS, ControlKind::ProgressBar, 12, 80, 356, 18},
    {IDOK, ControlKind::PushButton, 24, 108, 96, 26, "Start"},
    {IDCANCEL, ControlKind::PushButton, 142, 108, 96, 26, "Cancel"},
    {IDC_TRANSFER_OPTION, ControlKind::PushButton, 260, 108, 96, 26, "&Option..."},
    {IDC_MULTISEND_COMBO, ControlKind::DropDownList, 12, 146, 200, 24},
    {IDC_MULTISEND_LIST, ControlKind::ReportList, 12, 176, 356, 160},
};
// The template shows the list and the combo box; the dialog shrinks when it hides them.
constexpr DialogTemplate kTransferTemplate{IDD_TRANSFER, 380, 346, "", kControls};

struct ModeRow {
    uint32_t caption;
    uint32_t hint;
};
constexpr ModeRow kModes[] = {
    {IDS_TRANSFER_WRITE, IDS_TRANSFER_HINT},      {IDS_TRANSFER_READ, IDS_TRANSFER_HINT},
    {IDS_TRANSFER_VERIFY, IDS_TRANSFER_HINT},     {IDS_TRANSFER_INITIALIZE, IDS_TRANSFER_HINT},
    {IDS_TRANSFER_VERSION_READ, IDS_TRANSFER_HINT}, {IDS_UPGRADE_VERSION, IDS_UPGRADE_HINT},
};

bool IsTModel(const std::string& model)
{
    return model == "RDA410KT" || model == "RDA430KT" || model == "RDC470KT";
}

} // namespace

CDlgParamup::CDlgParamup(CLoaderApp& app, CMsgQueue& queue)
    : CDialog(app, kTransferTemplate), loaderApp_(app), queue_(queue)
{
}

QProgressBar* CDlgParamup::Progress() const
{
    return Item<QProgressBar>(IDC_TRANSFER_PROGRESS);
}

QTreeWidget* CDlgParamup::MultisendList() const
{
    return Item<QTreeWidget>(IDC_MULTISEND_LIST);
}

QComboBox* CDlgParamup::MultisendCombo() const
{
    return Item<QComboBox>(IDC_MULTISEND_COMBO);
}

std::string CDlgParamup::TempParamFolder() const
{
    std::string folder;
    CFileUtil().GetWorkFolder(folder, WORK_FOLDER_PARAM);
    return folder;
}

int CDlgParamup::RunTransfer(int mode)
{
    // One transfer at a time: an opening inside an open one would share its state.
    if (active_)
        return IDCANCEL;
    mode_ = mode;
    loaderApp_.SetTransferState(mode == TRANSFER_MODE_UPGRADE ? 1 : 2);
    active_ = true;
    const int result = DoModal();
    // A run the dialog did not end itself was ended from outside.
    if (!IsEnded())
        FinishRunOnClose();
    active_ = false;
    // However the dialog ended, no transfer runs any more.
    loaderApp_.SetTransferState(0);
    deferred_.clear();
    return result;
}

void CDlgParamup::ResetForOpening()
{
    // The object lives for the whole program: whatever an earlier run left (its size without
    // the list, a combo box that Start disabled, rows of files since changed, flags of an
    // unfinished mode) goes here, so every opening starts from the template and the first step.
    running_ = 0;
    ClearWriteFlags();
    readStarted_ = imagesPending_ = typeListPending_ = referenceListPending_ = dataListPending_ = false;
    snapshotPending_ = false;
    verifyStage_ = 0;
    currentRow_ = 0;
    rowResult_ = 0;
    failedRows_ = 0;
    typeSwitched_ = endAfterSwitchBack_ = closing_ = rowWritten_ = false;
    run_ = cutStep_ = TransferRun::Idle;
    leftSwitched_.clear();
    // The write command opens the dialog only on a staging that went through.
    stagingFailed_ = false;
    sentFiles_ = {};
    deferred_.clear();

    resize(kTransferTemplate.width, kTransferTemplate.height);
    listShown_ = true;
    ShowDlgItem(IDC_MULTISEND_LIST, true);
    ShowDlgItem(IDC_MULTISEND_COMBO, true);
    // Empty, so that showing the list collects the multisend files as they are now.
    if (QComboBox* combo = MultisendCombo())
        combo->clear();
    if (QTreeWidget* list = MultisendList())
        list->clear();
    EnableDlgItem(IDC_MULTISEND_COMBO, true);
    if (QProgressBar* bar = Progress()) {
        bar->setRange(0, 100);
        bar->setValue(0);
    }
    EnableButtons(true, true, true);
}

bool CDlgParamup::OnInitDialog()
{
    ResetForOpening();
    if (QProgressBar* bar = Progress())
        bar->setStyleSheet(QStringLiteral("QProgressBar { background: white; }"));
    if (mode_ >= TRANSFER_MODE_WRITE && mode_ <= TRANSFER_MODE_UPGRADE) {
        const ModeRow& row = kModes[mode_ - 1];
        setWindowTitle(App().Strings().Text(row.caption));
        SetInfoText(App().Strings().Text(row.hint));
    }
    if (QComboBox* combo = MultisendCombo(); combo && !comboConnected_) {
        connect(combo, &QComboBox::activated, this, [this](int) { OnCbnSelchangeMultisend(); });
        comboConnected_ = true;
    }
    bool wanted = false;
    if (mode_ == TRANSFER_MODE_WRITE) {
        CRda410spIni ini;
        ini.SetFileName(RDA410SP_INI_NAME);
        wanted = ini.GetWriteValue(WRITE_MULTISEND) == 1;
    }
    ShowMultisendList(wanted);
    SetButtonCaptions();
    return true;
}

void CDlgParamup::SetButtonCaptions()
{
    const bool upgrade = mode_ == TRANSFER_MODE_UPGRADE;
    SetDlgItemText(IDOK, App().Strings().Text(upgrade ? IDS_UPGRADE_START : IDS_TRANSFER_START));
    SetDlgItemText(IDCANCEL, App().Strings().Text(upgrade ? IDS_UPGRADE_CANCEL : IDS_TRANSFER_CANCEL));
    SetDlgItemText(IDC_TRANSFER_OPTION, App().Strings().Text(IDS_TRANSFER_OPTION));
    ShowDlgItem(IDC_TRANSFER_OPTION, !upgrade);
}

void CDlgParamup::OnCommand(int id)
{
    switch (id) {
    case IDC_TRANSFER_OPTION:
        OnBnClickedOption();
        break;
    default:
        CDialog::OnCommand(id);
        break;
    }
}

void CDlgParamup::EnableButtons(bool start, bool cancel, bool option)
{
    EnableDlgItem(IDOK, start);
    EnableDlgItem(IDCANCEL, cancel);
    EnableDlgItem(IDC_TRANSFER_OPTION, option);
}

void CDlgParamup::SetInfoText(const QString& text)
{
    if (GetDlgItem(IDC_TRANSFER_INFO))
        SetDlgItemText(IDC_TRANSFER_INFO, text);
}

void CDlgParamup::OnBnClickedStart()
{
    // Enter reaches here too: only an enabled Start starts.
    if (QWidget* start = GetDlgItem(IDOK); start && !start->isEnabled())
        return;
    switch (mode_) {
    case TRANSFER_MODE_WRITE:
        // Nothing whole is staged to be sent (the staging's failure has been shown).
        if (stagingFailed_)
            return;
        currentRow_ = 0;
        failedRows_ = 0;
        endAfterSwitchBack_ = false;
        leftSwitched_.clear();
        if (listShown_) {
            for (int row = 0; row < RowCount(); ++row)
                SetRowState(row, 0);
            if (RefuseListWithoutSensor())
                return;
            EnableDlgItem(IDC_MULTISEND_COMBO, false);
        }
        StartRowWrite();
        break;
    case TRANSFER_MODE_READ:
        StepRead();
        loaderApp_.SetModified(true);
        break;
    default:
        RunStep();
        break;
    }
}

int CDlgParamup::RunStep()
{
    switch (mode_) {
    case TRANSFER_MODE_WRITE:
        return StepWrite();
    case TRANSFER_MODE_READ:
        return StepRead();
    case TRANSFER_MODE_VERIFY:
        return StepVerify();
    case TRANSFER_MODE_INITIALIZE:
        return StepInitialize();
    case TRANSFER_MODE_VERSION:
        return StepVersion();
    case TRANSFER_MODE_UPGRADE:
        return StepUpgrade();
    default:
        return 0;
    }
}

bool CDlgParamup::AnyReadPending() const
{
    return snapshotPending_ || imagesPending_ || systemReadPending_ || typeListPending_ || referenceListPending_ ||
           dataListPending_;
}

void CDlgParamup::OnCancel()
{
    if (mode_ == TRANSFER_MODE_WRITE) {
        switch (run_) {
        case TransferRun::Cancelling:
        case TransferRun::Listing:
            StopWaiting();
            return;
        case TransferRun::Switching:
        case TransferRun::ReadingSystemFile:
        case TransferRun::Writing:
        case TransferRun::SwitchingBack:
            // Escape or the close box before the step's first notice turned Cancel on: as
            // the button would.
            if (QWidget* cancel = GetDlgItem(IDCANCEL); cancel && !cancel->isEnabled()) {
                if (run_ == TransferRun::SwitchingBack && !endAfterSwitchBack_) {
                    endAfterSwitchBack_ = true;
                    ShowSwitchBackNote(switched_.station);
                } else {
                    CancelStep();
                }
                return;
            }
            break;
        default:
            break;
        }
    }
    if (mode_ == TRANSFER_MODE_READ || mode_ == TRANSFER_MODE_VERIFY) {
        QWidget* cancel = GetDlgItem(IDCANCEL);
        QWidget* start = GetDlgItem(IDOK);
        if (run_ == TransferRun::Cancelling) {
            // The cut request has ended but the cancel's answer is still awaited: a further
            // Cancel stops waiting for it.
            if (cancel && cancel->isEnabled())
                EndReadRunCancelled();
            return;
        }
        // Escape or the close box between Start and the first file notice: as the button
        // would, had the notice turned it on.
        if (cancel && !cancel->isEnabled() && start && !start->isEnabled()) {
            CancelReadRun();
            return;
        }
    }
    OnBnClickedCancel();
}

void CDlgParamup::CancelReadRun()
{
    queue_.Post(QUEUE_GUI, QUEUE_WORKER, WC_READ_CANCEL);
    // No further request goes out: the cut request's end is passed over and the run ends at
    // the cancel's notice.
    run_ = TransferRun::Cancelling;
    cutStepEnded_ = false;
    EnableDlgItem(IDCANCEL, false);
}

void CDlgParamup::CancelStep()
{
    queue_.Post(QUEUE_GUI, QUEUE_WORKER, WC_WRITE_CANCEL);
    // No further step goes out: the end of the cut step goes on with the cancel's road.
    cutStep_ = run_;
    cutStepEnded_ = cutStepDone_ = false;
    run_ = TransferRun::Cancelling;
    EnableDlgItem(IDCANCEL, false);
}

void CDlgParamup::OnBnClickedCancel()
{
    if (QWidget* cancel = GetDlgItem(IDCANCEL); cancel && !cancel->isEnabled())
        return;
    if (running_ == 0) {
        EndDialog(IDCANCEL);
        return;
    }
    switch (mode_) {
    case TRANSFER_MODE_WRITE:
        // A sensor being switched back to its own object type is not left on the transfer's:
        // the run ends after its switch back, and only a further Cancel cuts that short.
        if (run_ == TransferRun::SwitchingBack && !endAfterSwitchBack_) {
            endAfterSwitchBack_ = true;
            ShowSwitchBackNote(switched_.station);
            return;
        }
        CancelStep();
        break;
    case TRANSFER_MODE_UPGRADE:
        queue_.Post(QUEUE_GUI, QUEUE_WORKER, WC_WRITE_CANCEL);
        break;
    case TRANSFER_MODE_READ:
    case TRANSFER_MODE_VERIFY:
        CancelReadRun();
        return;
    case TRANSFER_MODE_VERSION:
        // The version read-out's request is a read: its cancel ends the wait for a sensor
        // that does not answer, and the worker's cancel notice ends the dialog.
        queue_.Post(QUEUE_GUI, QUEUE_WORKER, WC_READ_CANCEL);
        break;
    default:
        break;
    }
    EnableDlgItem(IDCANCEL, false);
}

void CDlgParamup::OnBnClickedOption()
{
    bool wanted = false;
    if (mode_ == TRANSFER_MODE_WRITE) {
        if (runOptionSheet)
            runOptionSheet(0);
        CRda410spIni ini;
        ini.SetFileName(RDA410SP_INI_NAME);
        writeStarted_ = false;
        writeParameters_ = ini.GetWriteValue(WRITE_PARAMETER) != 0;
        writePictures_ = ini.GetWriteValue(WRITE_PICTURE) != 0;
        restorePending_ = typeReadPending_ = ini.GetWriteValue(WRITE_MULTISEND) != 0;
        const std::string group = loaderApp_.LastParameterSelection();
        if (!writeParameters_ && !writePictures_) {
            ShowBox(IDS_NO_TRANSFER_CHOSEN);
        } else if (writePictures_ && group.empty()) {
            // No group, no pictures: the write goes on without them (StepWrite keeps them off).
            writePictures_ = false;
            ShowBox(IDS_NO_SELECTED_GROUP);
        }
        // The group is staged for the picture write; a staging that failed before is tried
        // again, as its setting data are gone from temp/ too.
        if ((writePictures_ && !group.empty()) || stagingFailed_)
            StageForWrite(writePictures_ ? group : std::string());
        wanted = ini.GetWriteValue(WRITE_MULTISEND) == 1;
    } else if (mode_ == TRANSFER_MODE_READ) {
        if (runOptionSheet)
            runOptionSheet(1);
    } else if (mode_ != TRANSFER_MODE_UPGRADE) {
        if (runOptionSheet)
            runOptionSheet(0);
    }
    ShowMultisendList(wanted);
}

void CDlgParamup::StageForWrite(const std::string& group)
{
    CWindowMessageSink sink(loaderApp_, this);
    CProjectFiles files(loaderApp_.ProgramFolderPath(), loaderApp_.ProjectName(), loaderApp_.ProjectFolder(), &sink);
    run_ = TransferRun::Staging;
    stagingFailed_ = !files.StageProjectToTemp(group);
    run_ = TransferRun::Idle;
    EnableDlgItem(IDOK, !stagingFailed_);
}

void CDlgParamup::SplitAddress(int32_t packed, uint8_t address[4])
{
    if (packed == 0) {
        address[0] = 192;
        address[1] = 168;
        address[2] = 1;
        address[3] = 20;
        return;
    }
    const auto value = static_cast<uint32_t>(packed);
    address[0] = static_cast<uint8_t>(value >> 24);
    address[1] = static_cast<uint8_t>(value >> 16);
    address[2] = static_cast<uint8_t>(value >> 8);
    address[3] = static_cast<uint8_t>(value);
}

int CDlgParamup::ChooseSensor(int searchMode, int& station)
{
    CRda410spIni ini;
    ini.SetFileName(RDA410SP_INI_NAME);
    if (mode_ == TRANSFER_MODE_WRITE && restorePending_) {
        uint8_t bytes[4] = {};
        if (const uint32_t problem = RowTarget(currentRow_, station, bytes); problem != 0) {
            FailRow(App().Strings().Text(problem));
            return -1;
        }
        queue_.PostInt5(QUEUE_GUI, QUEUE_WORKER, WC_SET_STATION_IP, bytes[0], bytes[1], bytes[2], bytes[3], station);
        return 0;
    }
    station = ini.GetCommonValue(COMMON_TERM);
    if (ini.GetEtherValue(ETHER_SELECT_METHOD_IP) == SELECT_METHOD_SEARCH) {
        if (!loaderApp_.SearchDone()) {
            StartSearch(searchMode, 0, station);
            return 1;
        }
        return 0;
    }
    uint8_t bytes[4] = {};
    SplitAddress(ini.GetEtherValue(ETHER_RD_IPADDRESS), bytes);
    queue_.PostInt5(QUEUE_GUI, QUEUE_WORKER, WC_SET_STATION_IP, bytes[0], bytes[1], bytes[2], bytes[3], station);
    return 0;
}

void CDlgParamup::StartSearch(int searchMode, int duplicateRule, int station)
{
    DisableButtons();
    SetInfoText(App().Strings().Text(IDS_RD_SEARCHING));
    if (mode_ == TRANSFER_MODE_WRITE)
        run_ = TransferRun::Listing;
    queue_.PostInt3(QUEUE_GUI, QUEUE_WORKER, WC_SEARCH, searchMode, duplicateRule, station);
}

int CDlgParamup::RequestRead(int station, int kind, const std::string& name)
{
    if (kind == TRANSFER_PARAMETERS) {
        if (name == "P00") {
            queue_.PostInt2Str(QUEUE_GUI, QUEUE_WORKER, WC_READ_START, station, 0, writeStarted_ ? "P00-S" : "P00");
            return 0;
        }
        if (name == "P10" || name == "P20" || name == "P30") {
            queue_.PostInt2Str(QUEUE_GUI, QUEUE_WORKER, WC_IMAGE_START, station, 0, name);
            return 0;
        }
        if (name == "D00") {
            queue_.PostInt2Str(QUEUE_GUI, QUEUE_WORKER, WC_READ_START, station, 0, name);
            return 0;
        }
        return -1;
    }
    if (name.empty())
        return -1;
    if (kind == TRANSFER_IMAGES) {
        queue_.PostInt2Str(QUEUE_GUI, QUEUE_WORKER, WC_IMAGE_START, station, kind, name);
        return 0;
    }
    if (kind == TRANSFER_SNAPSHOT) {
        queue_.PostInt2Str(QUEUE_GUI, QUEUE_WORKER, WC_READ_START, station, kind, name);
        return 0;
    }
    return -1;
}

void CDlgParamup::RequestWrite(int station, int kind, const std::string& name)
{
    queue_.PostInt2Str(QUEUE_GUI, QUEUE_WORKER, WC_WRITE_START, station, kind, name.empty() ? kPlaceholderName : name);
}

bool CDlgParamup::IsSameModel() const
{
    const std::string folder = TempParamFolder();
    // The project's files keep the spelling they were listed with; the write finds them
    // without regard to case, and so does every step before it.
    return CLoaderApp::ReadModelName(ListedFile(folder, "system.sys")) ==
           CLoaderApp::ReadModelName(folder + "system.tmp");
}

int32_t CDlgParamup::SensorDataVersion() const
{
    char text[9] = {};
    std::FILE* file = OpenFileStream(TempParamFolder() + "system.tmp", O_RDONLY);
    if (!file)
        return 0;
    const size_t read = std::fread(text, 1, 8, file);
    std::fclose(file);
    return read < 8 ? 0 : ParseLong32(text);
}

void CDlgParamup::StartCountingSentFiles(const std::string& folder)
{
    sentFiles_ = SentFiles{};
    sentFiles_.counting = true;
    std::vector<FolderEntry> entries;
    if (ListFolder(folder, entries))
        for (const std::string& name : CClientWorker::ParameterFilesToSend(entries, SensorDataVersion()))
            sentFiles_.toSend.insert("param\\" + name);
    if (listShown_) {
        uint8_t bytes[4] = {};
        RowTarget(currentRow_, sentFiles_.station, bytes);
        if (QTreeWidgetItem* row = MultisendList()->topLevelItem(currentRow_))
            sentFiles_.address = row->text(MULTISEND_ADDRESS);
    }
}

void CDlgParamup::PrepareImageInfo() const
{
    if (SensorDataVersion() < 5000000)
        return;
    std::string images;
    CFileUtil().GetWorkFolder(images, WORK_FOLDER_IMAGE);
    if (const std::string info = ListedFile(images + "REC00000/", "image.inf"); !info.empty())
        WidenObjectTypes(info);
}

bool CDlgParamup::WidenObjectTypes(const std::string& path) const
{
    std::vector<std::string> lines;
    if (!ReadTextLines(path, lines))
        return false;
    static constexpr std::string_view kKey = "objtype = ";
    bool changed = false;
    for (std::string& line : lines) {
        if (line.rfind(kKey, 0) != 0)
            continue;
        const std::string number = loaderApp_.Binder().GetStringForCSV(line, 2, " = ");
        if (number.size() != 3)
            continue;
        line = std::string(kKey) + "0" + number;
        changed = true;
    }
    if (!changed)
        return false;
    std::string text;
    for (const std::string& line : lines)
        text += line + "\n";
    return WriteWholeFile(path, text);
}

int CDlgParamup::StepWrite()
{
    DisableButtons();
    CRda410spIni ini;
    ini.SetFileName(RDA410SP_INI_NAME);
    bool noSettingData = false;
    if (!writeStarted_) {
        writeStarted_ = true;
        systemReadPending_ = true;
        rowResult_ = 0;
        rowFailure_.clear();
        typeSwitched_ = rowWritten_ = false;
        sentFiles_ = {};
        writeParameters_ = writeParameters_ || ini.GetWriteValue(WRITE_PARAMETER) != 0;
        // Pictures go only with a chosen group; without one the write goes on without them.
        writePictures_ =
            writePictures_ || (ini.GetWriteValue(WRITE_PICTURE) != 0 && !loaderApp_.LastParameterSelection().empty());
        if (listShown_ && writeParameters_) {
            if (ini.GetWriteValue(WRITE_MULTISEND) != 0) {
                restorePending_ = typeReadPending_ = true;
                SetRowState(currentRow_, IDS_MULTISEND_SENDING);
                if (QTreeWidgetItem* row = MultisendList()->topLevelItem(currentRow_)) {
                    MultisendList()->setCurrentItem(row);
                    row->setSelected(true);
                }
                EnsureRowVisible();
            }
        } else {
            restorePending_ = typeReadPending_ = false;
        }
        // Setting data are written from the project's system file on: a project without it
        // (a new, empty one) has none to write, whatever the sensor holds.
        noSettingData = writeParameters_ && ListedFile(TempParamFolder(), "system.sys").empty();
    }
    // The switch back to the sensor's own object type still follows the setting files, so
    // a pending multisend step keeps the sensor going (else it would stay switched).
    if (!writeParameters_ && !writePictures_ && !restorePending_ && !typeReadPending_) {
        writeStarted_ = false;
        ShowTransferError(46);
        return -1;
    }
    int station = 0;
    // Inside a multisend list a failed step only fails its row, and a sensor already switched
    // for the transfer is switched back.
    const bool quiet = restorePending_;
    const auto fail = [&](int code) {
        if (!quiet) {
            ShowTransferError(code);
            return -1;
        }
        FailRow(code);
        return restorePending_ ? SendRestore(station) : -1;
    };
    // Found before anything goes to the sensor (so nothing is switched yet).
    if (noSettingData)
        return fail(kNoSettingDataError);
    const int chosen = ChooseSensor(0, station);
    if (chosen == 1)
        return 0;
    if (chosen < 0)
        return -1;
    if (typeReadPending_) {
        typeReadPending_ = false;
        run_ = TransferRun::Switching;
        RequestWrite(station, TRANSFER_VALUE_READ, kPlaceholderName);
        return 0;
    }
    if (systemReadPending_) {
        systemReadPending_ = false;
        run_ = TransferRun::ReadingSystemFile;
        RequestRead(station, TRANSFER_PARAMETERS, "P00");
        return 0;
    }
    if (writeParameters_) {
        writeParameters_ = false;
        if (!IsSameModel())
            return fail(47);
        const std::string folder = TempParamFolder();
        std::vector<std::string> warnings;
        const std::optional<int> converted = loaderApp_.ConvertDataVersion(folder, folder, warnings);
        for (const std::string& warning : warnings) {
            MessageBoxRequest request;
            request.text = Cp932ToScreen(warning);
            request.caption = windowTitle();
            ShowRequest(request);
        }
        // Data that could not be brought to the sensor's version are never sent as they are.
        if (!converted)
            return fail(kNoConversionError);
        if (*converted == 9)
            return fail(44);
        if (*converted != 0 && *converted != 1)
            return fail(45);
        run_ = TransferRun::Writing;
        StartCountingSentFiles(folder);
        RequestWrite(station, TRANSFER_PARAMETERS, "system.sys");
        return 0;
    }
    if (writePictures_) {
        writePictures_ = false;
        sentFiles_ = {};
        PrepareImageInfo();
        run_ = TransferRun::Writing;
        RequestWrite(station, TRANSFER_IMAGES, kPlaceholderName);
        return 0;
    }
    if (restorePending_) {
        // The row's last step: its data are written (a failed or cancelled row does not
        // come here).
        rowWritten_ = rowResult_ >= 0 && !endAfterSwitchBack_;
        return SendRestore(station);
    }
    return 0;
}

int CDlgParamup::SendRestore(int station)
{
    restorePending_ = false;
    // The sensor counts as switched until the worker reports the switch back done.
    run_ = TransferRun::SwitchingBack;
    RequestWrite(station, TRANSFER_MODE_CHANGE, valueText_.empty() ? std::string("0") : valueText_);
    return 0;
}

int CDlgParamup::StepRead()
{
    DisableButtons();
    if (!readStarted_) {
        readStarted_ = true;
        CRda410spIni ini;
        ini.SetFileName(RDA410SP_INI_NAME);
        if (ini.GetReadValue(READ_PARAMETER) != 0)
            systemReadPending_ = typeListPending_ = referenceListPending_ = true;
        const bool fresh = ini.GetReadValue(READ_NEWPICTURE) != 0;
        const bool all = ini.GetReadValue(READ_ALLPICTURE) != 0;
        imagesPending_ = fresh || all;
        imageChoice_ = !fresh ? "-1" : all ? "0" : "1";
        snapshotPending_ = ini.GetReadValue(READ_COPY) != 0;
        // Nothing of an earlier transfer may be taken for what this read receives; a temp/
        // that cannot be emptied is told by its name and cause, as the sensor was not asked.
        FileFailure failure{IDS_FILE_EMPTY_FOLDER, {}, 0};
        CFileUtil util;
        if (!util.GetWorkFolder(failure.path, -1)) {
            ShowTransferError(41);
            return -1;
        }
        errno = 0;
        if (!util.DeleteFolderTree(failure.path)) {
            // The tree's deletion sets no cause of its own only for something there that is
            // no folder.
            failure.error = errno != 0 ? errno : ENOTDIR;
            ShowTransferError(41, failure);
            return -1;
        }
        if (!systemReadPending_ && !imagesPending_ && !snapshotPending_) {
            readStarted_ = false;
            ShowTransferError(46);
            return -1;
        }
    }
    int station = 0;
    if (ChooseSensor(0, station) != 0)
        return 0;
    if (snapshotPending_) {
        snapshotPending_ = false;
        RequestRead(station, TRANSFER_SNAPSHOT, kSnapshotName);
    } else if (imagesPending_) {
        imagesPending_ = false;
        RequestRead(station, TRANSFER_IMAGES, imageChoice_);
    } else if (systemReadPending_) {
        systemReadPending_ = false;
        RequestRead(station, TRANSFER_PARAMETERS, "P00");
    } else if (typeListPending_) {
        typeListPending_ = false;
        RequestRead(station, TRANSFER_PARAMETERS, "P10");
    } else if (referenceListPending_) {
        referenceListPending_ = false;
        RequestRead(station, TRANSFER_PARAMETERS, "P20");
        dataListPending_ = IsTModel(CLoaderApp::ReadModelName(TempParamFolder() + "system.sys"));
    } else if (dataListPending_) {
        dataListPending_ = false;
        RequestRead(station, TRANSFER_PARAMETERS, "P30");
    }
    return 0;
}

int CDlgParamup::StepVerify()
{
    DisableButtons();
    CProjectFiles files(loaderApp_.ProgramFolderPath(), loaderApp_.ProjectName(), loaderApp_.ProjectFolder(), nullptr);
    if (verifyStage_ == 0) {
        // Files an earlier transfer left would be compared as if the sensor had sent them:
        // what cannot be deleted is told by its name and cause, and the sensor is not asked.
        FileFailure failure;
        if (!files.ClearFolderTree(TempParamFolder(), false, &failure)) {
            ShowTransferError(41, failure);
            return -1;
        }
        verifyStage_ = 1;
    }
    int station = 0;
    if (ChooseSensor(0, station) != 0)
        return 0;
    switch (verifyStage_) {
    case 1:
        RequestRead(station, TRANSFER_PARAMETERS, "P00");
        verifyStage_ = 2;
        return 0;
    case 2:
        RequestRead(station, TRANSFER_PARAMETERS, "P10");
        verifyStage_ = 3;
        return 0;
    case 3:
        RequestRead(station, TRANSFER_PARAMETERS, "P20");
        verifyStage_ = 4;
        return 0;
    case 4:
        verifyStage_ = 5;
        if (IsTModel(CLoaderApp::ReadModelName(TempParamFolder() + "system.sys"))) {
            RequestRead(station, TRANSFER_PARAMETERS, "P30");
            return 0;
        }
        [[fallthrough]];
    case 5:
        CompareVerify(station);
        return 0;
    default:
        return 0;
    }
}

void CDlgParamup::CompareVerify(int station)
{
    std::string project = {};
    CFileUtil util;
    util.GetProjectParamPath(project);
    const std::string received = TempParamFolder();
    std::vector<std::string> projectFiles;
    std::vector<std::string> receivedFiles;
    CProjectFiles::CollectFolderFiles(project, projectFiles);
    CProjectFiles::CollectFolderFiles(received, receivedFiles);
    std::string failed;
    if (projectFiles.size() != receivedFiles.size()) {
        failed = "system.sys";
    } else {
        for (const std::string& name : projectFiles) {
            // The sensor names the files it sends back in its own spelling: each project file
            // is found among them without regard to case, as the write found it to send.
            const std::string within = FolderOf(name);
            const std::string back = ListedFile(received + within, std::string_view(name).substr(within.size()));
            // A received file that only begins with the project's bytes differs as well.
            if (back.empty() || util.CompareFiles(project + name, back) != 1 ||
                util.GetFileSize64(project + name) != util.GetFileSize64(back)) {
                failed = name;
                break;
            }
        }
    }
    if (failed.empty()) {
        verifyStage_ = 6;
        queue_.PostIntStr(QUEUE_GUI, QUEUE_GUI, WN_READ_DONE, 0, "");
    } else {
        queue_.PostInt3Str(QUEUE_GUI, QUEUE_GUI, WN_READ_FAILED, 43, READ_FAILED_MARK, station, failed);
    }
    CProjectFiles(loaderApp_.ProgramFolderPath(), loaderApp_.ProjectName(), loaderApp_.ProjectFolder(), nullptr)
        .ClearFolderTree(received, false);
}

int CDlgParamup::StepInitialize()
{
    DisableButtons();
    SetInfoText(App().Strings().Text(IDS_RD_SEARCHING));
    int station = 0;
    if (ChooseSensor(0, station) != 0)
        return 0;
    queue_.PostInt2(QUEUE_GUI, QUEUE_WORKER, WC_INITIALIZE, station, 0);
    // No worker answers this request: Cancel stays usable (and closes the dialog), so the
    // mode never leaves the user without a way out.
    EnableDlgItem(IDCANCEL, true);
    return 0;
}

int CDlgParamup::StepVersion()
{
    DisableButtons();
    SetInfoText(App().Strings().Text(IDS_RD_SEARCHING));
    CRda410spIni ini;
    ini.SetFileName(RDA410SP_INI_NAME);
    const bool searched = ini.GetEtherValue(ETHER_SELECT_METHOD_IP) == SELECT_METHOD_SEARCH && loaderApp_.SearchDone();
    int station = 0;
    if (searched) {
        // The next transfer searches again.
        loaderApp_.SetSearchDone(false);
        station = ini.GetCommonValue(COMMON_TERM);
    } else if (ChooseSensor(0, station) != 0) {
        return 0;
    }
    SetInfoText(App().Strings().Text(IDS_VERSION_READING));
    queue_.PostInt2(QUEUE_GUI, QUEUE_WORKER, WC_READ_VERSION, station, 0);
    // The version is being read: the user may give the wait for the sensor up.
    running_ = 2;
    EnableDlgItem(IDCANCEL, true);
    return 0;
}

int CDlgParamup::StepUpgrade()
{
    DisableButtons();
    int station = 0;
    if (ChooseSensor(7, station) != 0)
        return 0;
    RequestWrite(station, TRANSFER_UPGRADE, kPlaceholderName);
    return 0;
}
