// The transfer dialog's side of the worker's notices: the operations, the end of each mode
// with its boxes, the messages of the transfer errors, and the multisend list.
#include <algorithm>
#include <cstdio>

#include <QComboBox>
#include <QCoreApplication>
#include <QHeaderView>
#include <QProgressBar>
#include <QTreeWidget>

#include "link/client_worker.h"
#include "link/file_util.h"
#include "link/msg_queue.h"
#include "link/rda410sp_ini.h"
#include "link/received_file_failure.h"
#include "link/worker_code.h"
#include "loader/dlg_paramup.h"
#include "loader/loader_app.h"
#include "loader/loader_strings.h"
#include "loader/project_files.h"
#include "platform/files.h"
#include "platform/find_files.h"
#include "platform/format.h"
#include "platform/stdio_file.h"
#include "ui/failure_cause.h"
#include "ui/screen_text.h"

namespace {

struct ErrorText {
    int code;
    uint32_t text;
};
constexpr ErrorText kErrorTexts[] = {
    {1, 3211},  {2, 3212},  {3, 3213},  {4, 3214},  {5, 3215},  {6, 3216},  {7, 3217},  {8, 3219},
    {9, 3220},  {11, 3222}, {12, 3223}, {15, 3225}, {16, 3226}, {17, 3227}, {18, 3228}, {19, 3229},
    {20, 3230}, {21, 3231}, {22, 3232}, {23, 3245}, {24, 3305}, {25, 3306}, {26, 3307}, {27, 3308},
    {28, 3309}, {29, 3271}, {30, 3272}, {31, 3273}, {32, 3274}, {33, 3275}, {34, 3234}, {35, 3235},
    {36, 3236}, {37, 3237}, {38, 3238}, {39, 3239}, {40, 3240}, {41, 3241}, {42, 3250}, {43, 3293},
    {44, 4109}, {45, 4110}, {46, 3233}, {47, 3246}, {CDlgParamup::kNoSettingDataError, IDS_WRITE_NO_SETTING_DATA},
    {CDlgParamup::kNoConversionError, IDS_WRITE_NO_CONVERSION},
};

// The text without the blanks (spaces and tabs) around it.
std::string Trimmed(const std::string& text)
{
    const size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos)
        return {};
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// A decimal field of 1 to 3 digits, 0 to 255, and nothing else but blanks around it.
bool ByteField(const std::string& field, int& value)
{
    const std::string text = Trimmed(field);
    if (text.empty() || text.size() > 3)
        return false;
    value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9')
            return false;
        value = value * 10 + (c - '0');
    }
    return value <= 255;
}

} // namespace

uint32_t CDlgParamup::TransferErrorText(int code)
{
    for (const ErrorText& row : kErrorTexts)
        if (row.code == code)
            return row.text;
    return IDS_ERROR_UNDEFINED;
}

int CDlgParamup::ShowRequest(MessageBoxRequest request)
{
    // On the way out of the program nobody answers a box.
    if (closing_)
        return IDOK;
    request.owner = this;
    ++boxesOpen_;
    const int answer = App().Host().MessageBox(request);
    --boxesOpen_;
    if (!dispatching_)
        RunDeferred();
    return answer;
}

int CDlgParamup::ShowBox(uint32_t textId, const QString& caption)
{
    MessageBoxRequest request;
    request.text = App().Strings().Text(textId);
    request.caption = caption;
    request.textId = textId;
    return ShowRequest(request);
}

int CDlgParamup::ShowBox(uint32_t textId)
{
    return ShowBox(textId, App().Caption());
}

int CDlgParamup::ShowBox(uint32_t textId, uint32_t captionId)
{
    return ShowBox(textId, App().Strings().Text(captionId));
}

int CDlgParamup::OnWorkerReply(int op, int number1, int number2, const std::string& text)
{
    if (!active_ || IsEnded())
        return 0;
    const TransferReply reply{op, number1, number2, text};
    if (boxesOpen_ > 0 || dispatching_) {
        deferred_.push_back(reply);
        return 0;
    }
    dispatching_ = true;
    Dispatch(reply);
    dispatching_ = false;
    RunDeferred();
    return 0;
}

void CDlgParamup::RunDeferred()
{
    if (dispatching_)
        return;
    dispatching_ = true;
    while (boxesOpen_ == 0 && !deferred_.empty()) {
        // A notice that waited for a box that ended the dialog belongs to nothing any more.
        if (!active_ || IsEnded()) {
            deferred_.clear();
            break;
        }
        const TransferReply reply = deferred_.front();
        deferred_.pop_front();
        Dispatch(reply);
    }
    dispatching_ = false;
}

void CDlgParamup::Dispatch(const TransferReply& reply)
{
    // The Write mode's run takes what its state allows: anything else is a late notice of a
    // step already over, or one nobody asked for.
    if (mode_ == TRANSFER_MODE_WRITE && !TransferRunTakes(run_, reply.operation))
        return;
    if (mode_ == TRANSFER_MODE_WRITE)
        CountSentFile(reply);
    if (mode_ == TRANSFER_MODE_WRITE && run_ == TransferRun::Cancelling) {
        switch (reply.operation) {
        case OP_WRITE_CANCELLED:
        case OP_WRITE_DONE:
        case OP_READ_DONE:
        case OP_READ_DONE_2:
        case OP_READ_CANCELLED:
        case OP_ERROR:
            OnCancellingNotice(reply.operation, reply.number1, reply.number2 != 0);
            return;
        default:
            break;
        }
    }
    if ((mode_ == TRANSFER_MODE_READ || mode_ == TRANSFER_MODE_VERIFY) && run_ == TransferRun::Cancelling) {
        switch (reply.operation) {
        case OP_READ_CANCELLED:
            EndReadRunCancelled();
            return;
        case OP_READ_DONE:
        case OP_READ_DONE_2:
        case OP_WRITE_DONE:
        case OP_ERROR:
            // The end of the request the cancel cut: no next request follows it. Should the
            // cancel's answer never come, a further Cancel stops waiting for it.
            cutStepEnded_ = true;
            EnableDlgItem(IDCANCEL, true);
            return;
        case OP_BUSY:
        case OP_PROGRESS:
            break;
        default:
            // A late file notice of the cut request turns nothing on again, a search's end
            // starts nothing.
            return;
        }
    }
    switch (reply.operation) {
    case OP_SEARCH_DONE:
        OnSearchDone(reply.number1);
        break;
    case OP_FILE_WRITING:
    case OP_FILE_READING:
    case OP_COMMAND_SENDING:
    case OP_TYPE_SWITCHING:
        OnFileNotice(reply.operation, reply.number2, reply.text);
        break;
    case OP_WRITE_CANCELLED:
        OnWriteCancelled(reply.number1, reply.number2 != 0);
        break;
    case OP_WRITE_DONE:
        OnWriteDone();
        break;
    case OP_READ_CANCELLED:
        OnReadCancelled();
        break;
    case OP_READ_DONE:
    case OP_READ_DONE_2:
        OnReadDone();
        break;
    case OP_PROGRESS:
        if (QProgressBar* bar = Progress())
            bar->setValue(reply.number1);
        break;
    case OP_ERROR:
        OnError(reply.number1, reply.text);
        break;
    case OP_BUSY:
        OnBusy();
        break;
    case OP_VERSION:
        ShowVersion(reply.number2);
        break;
    case OP_VALUE:
        SetValueText(reply.number1);
        break;
    default:
        break;
    }
}

void CDlgParamup::OnSearchDone(int count)
{
    if (count <= 0) {
        // The same road as the worker's errors.
        queue_.PostInt2Str(QUEUE_GUI, QUEUE_GUI, WN_OP_FAILED, 5, 0, "");
        return;
    }
    loaderApp_.SetSearchDone(true);
    RunStep();
}

void CDlgParamup::OnFileNotice(int op, int station, const std::string& name)
{
    EnableDlgItem(IDOK, false);
    EnableDlgItem(IDC_TRANSFER_OPTION, false);
    // The worker announces the upgrade's start under the write's own name before its first
    // file: that is no file yet, so the first file proper stays beyond cancel.
    const bool announcement = mode_ == TRANSFER_MODE_UPGRADE && op == OP_FILE_WRITING && name == kPlaceholderName;
    // The first file of an upgrade cannot be cancelled; a cancel on its way is not asked for
    // twice. After a Cancel only the switch back that ends the run can still be cut short.
    const bool cancelling = mode_ == TRANSFER_MODE_WRITE && run_ == TransferRun::Cancelling;
    const bool switchBackAfterCancel =
        endAfterSwitchBack_ && run_ == TransferRun::SwitchingBack && op == OP_COMMAND_SENDING;
    if (!announcement && !cancelling && (!endAfterSwitchBack_ || switchBackAfterCancel) &&
        (op == OP_FILE_READING || mode_ != TRANSFER_MODE_UPGRADE || running_ != 0))
        EnableDlgItem(IDCANCEL, true);
    uint32_t textId = IDS_FILE_WRITING;
    if (op == OP_FILE_READING)
        textId = IDS_FILE_READING;
    else if (op == OP_COMMAND_SENDING)
        textId = IDS_COMMAND_SENDING;
    else if (op == OP_TYPE_SWITCHING)
        textId = IDS_TYPE_SWITCHING;
    const std::string format = ScreenToCp932(App().Strings().Text(textId)).value_or(std::string());
    const std::string text = op == OP_FILE_WRITING || op == OP_FILE_READING
                                 ? Format(format.c_str(), station, name.c_str())
                                 : Format(format.c_str(), station);
    SetInfoText(Cp932ToScreen(text));
    if (switchBackAfterCancel)
        ShowSwitchBackNote(station);
    if (!announcement)
        running_ = op == OP_FILE_READING ? 2 : 1;
}

void CDlgParamup::ShowSwitchBackNote(int station)
{
    const std::string format =
        ScreenToCp932(App().Strings().Text(IDS_SWITCH_BACK_BEFORE_END)).value_or(std::string());
    SetInfoText(Cp932ToScreen(Format(format.c_str(), station, switched_.ownType.c_str(),
                                     CClientWorker::kTransferObjectType)));
}

void CDlgParamup::OnBusy()
{
    SetInfoText(App().Strings().Text(IDS_BUSY_FIRST + static_cast<uint32_t>(busyCount_)));
    busyCount_ = (busyCount_ + 1) % 10;
    // A sensor may answer busy for as long as it likes, before any file of the request has
    // started: Cancel is the visible way out of that wait, and it cancels the request as it
    // would once a file had started.
    if (!BusyWaitCancellable())
        return;
    if (running_ == 0)
        running_ = mode_ == TRANSFER_MODE_WRITE && run_ != TransferRun::ReadingSystemFile ? 1 : 2;
    EnableDlgItem(IDCANCEL, true);
}

bool CDlgParamup::BusyWaitCancellable() const
{
    switch (mode_) {
    case TRANSFER_MODE_WRITE:
        switch (run_) {
        case TransferRun::Switching:
        case TransferRun::ReadingSystemFile:
        case TransferRun::Writing:
            // After a Cancel only the switch back that ends the run can still be cut short.
            return !endAfterSwitchBack_;
        case TransferRun::SwitchingBack:
            return true;
        default:
            return false;
        }
    case TRANSFER_MODE_READ:
    case TRANSFER_MODE_VERIFY: {
        // A request is under way while Start is off; once cancelling, the cancel's own
        // notice is awaited.
        const QWidget* start = GetDlgItem(IDOK);
        return run_ != TransferRun::Cancelling && start && !start->isEnabled();
    }
    default:
        // The version read-out and the initialisation keep Cancel on while they wait; the
        // worker does not give an upgrade's busy sensor up, so Cancel stays as its files
        // left it.
        return false;
    }
}

void CDlgParamup::ShowVersion(int version)
{
    int digits[8] = {};
    auto value = static_cast<uint32_t>(version);
    for (int& digit : digits) {
        digit = static_cast<int>(value % 10);
        value /= 10;
    }
    const std::string format = ScreenToCp932(App().Strings().Text(IDS_VERSION_FORMAT)).value_or(std::string());
    const std::string text =
        Format(format.c_str(), digits[6], digits[5], digits[4], digits[3], digits[2], digits[1], digits[0]);
    MessageBoxRequest request;
    request.text = Cp932ToScreen(text);
    request.caption = App().Strings().Text(IDS_VERSION_CAPTION);
    request.textId = IDS_VERSION_FORMAT;
    ShowRequest(request);
    End(-1);
}

void CDlgParamup::SetValueText(int value)
{
    valueText_ = Format("%d", value);
    // The value read switches the sensor to the transfer's object type right after.
    if (mode_ == TRANSFER_MODE_WRITE && listShown_) {
        typeSwitched_ = true;
        switched_ = SwitchedSensor{};
        uint8_t bytes[4] = {};
        RowTarget(currentRow_, switched_.station, bytes);
        if (QTreeWidgetItem* row = MultisendList()->topLevelItem(currentRow_))
            switched_.address = row->text(MULTISEND_ADDRESS);
        switched_.ownType = valueText_;
    }
}

void CDlgParamup::ClearWriteFlags()
{
    writeStarted_ = writeParameters_ = writePictures_ = restorePending_ = typeReadPending_ = false;
    systemReadPending_ = false;
}

void CDlgParamup::End(int result)
{
    running_ = 0;
    loaderApp_.SetTransferState(0);
    EndDialog(result);
}

int CDlgParamup::RowCount() const
{
    QTreeWidget* list = MultisendList();
    return list ? list->topLevelItemCount() : 0;
}

void CDlgParamup::SetRowState(int row, uint32_t textId)
{
    QTreeWidget* list = MultisendList();
    QTreeWidgetItem* item = list ? list->topLevelItem(row) : nullptr;
    if (!item)
        return;
    item->setText(MULTISEND_STATE, textId ? App().Strings().Text(textId) : QString());
    // A failed row says why when the pointer rests on it.
    const QString why = textId == IDS_MULTISEND_FAILURE ? rowFailure_ : QString();
    for (const int column : {MULTISEND_TERM, MULTISEND_ADDRESS, MULTISEND_STATE})
        item->setToolTip(column, why);
}

void CDlgParamup::FailRow(int transferError)
{
    FailRow(App().Strings().Text(TransferErrorText(transferError)));
}

QString CDlgParamup::RowFailure(int row) const
{
    QTreeWidget* list = MultisendList();
    const QTreeWidgetItem* item = list ? list->topLevelItem(row) : nullptr;
    return item ? item->toolTip(MULTISEND_STATE) : QString();
}

uint32_t CDlgParamup::RowTarget(int row, int& station, uint8_t bytes[4]) const
{
    QTreeWidget* list = MultisendList();
    const QTreeWidgetItem* item = list ? list->topLevelItem(row) : nullptr;
    if (!item)
        return IDS_MULTISEND_NO_SENSOR;
    return MultisendTargetProblem(ScreenToCp932(item->text(MULTISEND_TERM)).value_or(std::string("?")),
                                  ScreenToCp932(item->text(MULTISEND_ADDRESS)).value_or(std::string("?")), station,
                                  bytes);
}

bool CDlgParamup::RefuseListWithoutSensor()
{
    CRda410spIni ini;
    ini.SetFileName(RDA410SP_INI_NAME);
    // Without the parameter write the rows are not sent to one by one (all go to the
    // station of the settings), so the list's lines do not matter.
    const bool perRow = (writeParameters_ || ini.GetWriteValue(WRITE_PARAMETER) != 0) &&
                        ini.GetWriteValue(WRITE_MULTISEND) != 0;
    if (!perRow)
        return false;
    std::vector<uint32_t> problems;
    for (int row = 0; row < RowCount(); ++row) {
        int station = 0;
        uint8_t bytes[4] = {};
        problems.push_back(RowTarget(row, station, bytes));
        if (problems.back() == 0)
            return false;
    }
    for (int row = 0; row < RowCount(); ++row) {
        rowFailure_ = App().Strings().Text(problems[static_cast<size_t>(row)]);
        SetRowState(row, IDS_MULTISEND_FAILURE);
    }
    rowFailure_.clear();
    ShowBox(IDS_MULTISEND_NO_SENSOR, QStringLiteral("error"));
    return true;
}

void CDlgParamup::FailRow(const QString& why)
{
    if (rowResult_ >= 0)
        rowFailure_ = why;
    rowResult_ = -1;
    writeParameters_ = writePictures_ = typeReadPending_ = systemReadPending_ = false;
    restorePending_ = restorePending_ && typeSwitched_;
}

void CDlgParamup::FinishWriteRow(bool afterRead)
{
    if (listShown_) {
        NoteRowLeftSwitched();
        SetRowState(currentRow_, rowResult_ >= 0 ? IDS_MULTISEND_FINISH : IDS_MULTISEND_FAILURE);
        if (rowResult_ < 0)
            ++failedRows_;
        ++currentRow_;
        // On the way out of the program no further sensor is started.
        if (currentRow_ < RowCount() && !closing_) {
            if (!afterRead)
                Progress()->setValue(0);
            ClearWriteFlags();
            StartRowWrite();
            return;
        }
    }
    run_ = TransferRun::Ending;
    if (listShown_ && failedRows_ > 0)
        ShowRowsFailed();
    else if (afterRead)
        ShowBox(IDS_READ_COMPLETED, IDS_READ_COMPLETED_CAPTION);
    else
        ShowBox(IDS_WRITE_COMPLETED, IDS_WRITE_COMPLETED_CAPTION);
    ShowLeftSwitched();
    SetInfoText(App().Strings().Text(IDS_TRANSFER_HINT));
    EnableButtons(true, true, true);
    if (listShown_ && !afterRead) {
        Progress()->setValue(0);
        EnableDlgItem(IDC_MULTISEND_COMBO, true);
        ClearWriteFlags();
        running_ = 0;
        run_ = TransferRun::Idle;
        return;
    }
    End(IDOK);
}

void CDlgParamup::ShowRowsFailed()
{
    const std::string format = ScreenToCp932(App().Strings().Text(IDS_MULTISEND_ROWS_FAILED)).value_or(std::string());
    MessageBoxRequest request;
    request.text = Cp932ToScreen(Format(format.c_str(), failedRows_, RowCount()));
    request.caption = App().Strings().Text(IDS_MULTISEND_ROWS_FAILED_CAPTION);
    request.textId = IDS_MULTISEND_ROWS_FAILED;
    request.type = MB_OK | MB_ICONEXCLAMATION;
    ShowRequest(request);
}

void CDlgParamup::NoteRowLeftSwitched()
{
    if (!typeSwitched_)
        return;
    typeSwitched_ = false;
    leftSwitched_.push_back(switched_);
}

void CDlgParamup::ShowLeftSwitched()
{
    if (leftSwitched_.empty())
        return;
    std::string lines;
    for (const SwitchedSensor& sensor : leftSwitched_) {
        if (!lines.empty())
            lines += "\n";
        const std::string lineFormat =
            ScreenToCp932(App().Strings().Text(sensor.unsure ? IDS_MULTISEND_UNSURE_LINE : IDS_MULTISEND_LEFT_LINE))
                .value_or(std::string());
        lines += Format(lineFormat.c_str(), sensor.station,
                        ScreenToCp932(sensor.address).value_or(std::string("?")).c_str(),
                        CClientWorker::kTransferObjectType, sensor.ownType.c_str());
    }
    leftSwitched_.clear();
    const std::string format =
        ScreenToCp932(App().Strings().Text(IDS_MULTISEND_LEFT_SWITCHED)).value_or(std::string());
    const QString text = Cp932ToScreen(Format(format.c_str(), lines.c_str()));
    if (closing_) {
        std::fprintf(stderr, "%s\n", ScreenToConsole(text).c_str());
        std::fflush(stderr);
        return;
    }
    MessageBoxRequest request;
    request.text = text;
    request.caption = App().Strings().Text(IDS_MULTISEND_LEFT_CAPTION);
    request.textId = IDS_MULTISEND_LEFT_SWITCHED;
    request.type = MB_OK | MB_ICONEXCLAMATION;
    ShowRequest(request);
}

void CDlgParamup::FinishRunOnClose()
{
    // Only a multisend run switches sensors.
    if (mode_ != TRANSFER_MODE_WRITE || !listShown_ || running_ == 0 ||
        !(restorePending_ || typeSwitched_ || run_ == TransferRun::SwitchingBack || endAfterSwitchBack_))
        return;
    closing_ = true;
    if (run_ != TransferRun::Cancelling && !endAfterSwitchBack_) {
        if (run_ == TransferRun::SwitchingBack) {
            endAfterSwitchBack_ = true;
        } else {
            // The step under way is cancelled; the cancel's road switches the sensor back.
            CancelStep();
        }
    }
    // The worker's notices come through the main window as ever; the user's input waits.
    const auto deadline = std::chrono::steady_clock::now() + kCloseWait;
    while (running_ != 0 && std::chrono::steady_clock::now() < deadline) {
        queue_.WaitForMessage(QUEUE_GUI, std::chrono::milliseconds(50));
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }
    if (running_ != 0) {
        NoteRowLeftSwitched();
        ShowLeftSwitched();
    }
    closing_ = false;
}

void CDlgParamup::StartRowWrite()
{
    // A row that fails before anything is sent (a line naming no valid sensor) ends here.
    if (StepWrite() < 0 && listShown_ && rowResult_ < 0)
        FinishWriteRow(false);
}

void CDlgParamup::ContinueWrite(bool afterRead)
{
    // The step is over; the next one, if any, says what the run does next.
    run_ = TransferRun::Idle;
    // The switch back of a cancelled row is done (or has failed): the run ends.
    if (endAfterSwitchBack_) {
        FinishCancel();
        return;
    }
    if (writeParameters_ || writePictures_ || restorePending_ || typeReadPending_) {
        const int result = StepWrite();
        rowResult_ = result < 0 ? -1 : rowResult_;
        if (!listShown_ || result >= 0)
            return;
    }
    FinishWriteRow(afterRead);
}

void CDlgParamup::OnWriteDone()
{
    switch (mode_) {
    case TRANSFER_MODE_WRITE:
        // The sensor is back on its own object type.
        if (run_ == TransferRun::SwitchingBack)
            typeSwitched_ = false;
        ContinueWrite(false);
        return;
    case TRANSFER_MODE_READ:
        if (AnyReadPending()) {
            StepRead();
            return;
        }
        ShowBox(IDS_WRITE_COMPLETED, IDS_WRITE_COMPLETED_CAPTION);
        break;
    case TRANSFER_MODE_INITIALIZE:
        ShowBox(IDS_COMMUNICATION_COMPLETED, IDS_WRITE_COMPLETED_CAPTION);
        break;
    case TRANSFER_MODE_UPGRADE:
        ShowBox(IDS_WRITE_COMPLETED, IDS_WRITE_COMPLETED_CAPTION);
        break;
    default:
        ShowBox(IDS_ERROR_NOT_DEFINED, QStringLiteral("SendStop"));
        break;
    }
    SetInfoText(App().Strings().Text(IDS_TRANSFER_HINT));
    EnableButtons(true, true, true);
    End(IDOK);
}

void CDlgParamup::OnReadDone()
{
    switch (mode_) {
    case TRANSFER_MODE_WRITE:
        ContinueWrite(true);
        return;
    case TRANSFER_MODE_READ:
        if (AnyReadPending()) {
            StepRead();
            return;
        }
        // A read is complete only once its data are in the project: a store that fails has
        // kept the old data and said so, and the read ends as failed.
        if (storeReceived && !storeReceived()) {
            EnableButtons(true, true, true);
            End(-1);
            return;
        }
        ShowBox(IDS_READ_COMPLETED, IDS_READ_COMPLETED_CAPTION);
        break;
    case TRANSFER_MODE_VERIFY:
        if (verifyStage_ < 6) {
            StepVerify();
            return;
        }
        ShowBox(IDS_VERIFY_SUCCEEDED, IDS_VERIFY_CAPTION);
        break;
    case TRANSFER_MODE_INITIALIZE:
        ShowBox(IDS_COMMUNICATION_COMPLETED, IDS_READ_COMPLETED_CAPTION);
        break;
    case TRANSFER_MODE_UPGRADE:
        StepUpgrade();
        return;
    default:
        break;
    }
    EnableButtons(true, true, true);
    End(IDOK);
}

void CDlgParamup::OnWriteCancelled(int accepted, bool unanswered)
{
    // Only the Write mode's run while cancelling (Dispatch) and the Upgrade come here.
    OnCancellingNotice(OP_WRITE_CANCELLED, accepted, unanswered);
}

void CDlgParamup::OnCancellingNotice(int op, int number1, bool unanswered)
{
    // The worker answers a cancel with its own notice, the last of the request it cut; the
    // cut step's own end (done, failed, cancelled) may come before it and is kept.
    // The cancel's notice of a cut setting-data write tells whether it was closed.
    if (op == OP_WRITE_CANCELLED && cutStep_ == TransferRun::Writing && !cutStepEnded_)
        sentFiles_.kept = !unanswered;
    if (op != OP_WRITE_CANCELLED) {
        if (cutStep_ == TransferRun::SwitchingBack && !cutStepEnded_) {
            if (op == OP_WRITE_DONE)
                typeSwitched_ = false; // the sensor is back on its own type
            else if (op == OP_ERROR)
                FailRow(number1);
        }
        // A write that went whole before the cancel was taken (its last step) is told as done.
        cutStepDone_ = !cutStepEnded_ && op == OP_WRITE_DONE && cutStep_ == TransferRun::Writing;
        cutStepEnded_ = true;
        // Should the cancel's answer never come, a further Cancel stops waiting for it.
        EnableDlgItem(IDCANCEL, true);
        if (listShown_ && typeSwitched_) {
            const std::string format =
                ScreenToCp932(App().Strings().Text(IDS_CANCEL_AWAITS_STEP)).value_or(std::string());
            SetInfoText(Cp932ToScreen(Format(format.c_str(), switched_.station, CClientWorker::kTransferObjectType)));
        }
        return;
    }
    if (mode_ == TRANSFER_MODE_WRITE && !listShown_ && cutStepDone_ && !writeParameters_ && !writePictures_) {
        FinishWriteRow(false);
        return;
    }
    if (mode_ != TRANSFER_MODE_WRITE || !listShown_) {
        run_ = TransferRun::Ending;
        EnableButtons(true, true, true);
        ShowCancelledBox();
        End(-1);
        return;
    }
    if (cutStep_ == TransferRun::SwitchingBack) {
        // How far the cut switch back came tells the type the sensor is on (a cancel's
        // notice carries how many of its requests the sensor accepted).
        if (!cutStepEnded_) {
            if (number1 >= kSwitchBackRequests)
                typeSwitched_ = false; // its own type was accepted
            else
                switched_.unsure = number1 == kSwitchBackRequests - 1 && unanswered;
        }
        FinishCancel();
        return;
    }
    EndAfterCancel();
}

void CDlgParamup::EndAfterCancel()
{
    if (!listShown_) {
        run_ = TransferRun::Ending;
        EnableButtons(true, true, true);
        ShowCancelledBox();
        End(-1);
        return;
    }
    // A sensor switched to the transfer's object type is switched back before the run ends,
    // else it would stay on that type (and the next run would take it for its own).
    if (restorePending_ && typeSwitched_) {
        endAfterSwitchBack_ = true;
        writeParameters_ = writePictures_ = typeReadPending_ = systemReadPending_ = false;
        if (StepWrite() == 0)
            return;
    }
    FinishCancel();
}

void CDlgParamup::CountSentFile(const TransferReply& reply)
{
    if (!sentFiles_.counting)
        return;
    if (reply.operation == OP_FILE_WRITING)
        sentFiles_.going = reply.text;
    // system.sys that went first is announced twice; a file passed by unsent (another .sys
    // in system-first mode) is announced with its end all the same, and not counted.
    else if (reply.operation == OP_PROGRESS && reply.number1 == 100 && sentFiles_.toSend.contains(sentFiles_.going))
        sentFiles_.sent.insert(sentFiles_.going);
    // A write that ended whole was closed: the sensor keeps what it sent.
    else if (reply.operation == OP_WRITE_DONE)
        sentFiles_.kept = true;
}

void CDlgParamup::ShowCancelledBox()
{
    MessageBoxRequest request;
    request.textId = IDS_TRANSFER_CANCELLED;
    request.text = App().Strings().Text(IDS_TRANSFER_CANCELLED);
    request.caption = QStringLiteral("SendStop");
    const int sent = static_cast<int>(sentFiles_.sent.size());
    if (sentFiles_.counting && sent > 0) {
        // Whether the sensor keeps the files is said only when it is known.
        const uint32_t textId = sentFiles_.kept ? IDS_FILES_SENT_BEFORE_CANCEL : IDS_FILES_SENT_UNCONFIRMED;
        const std::string format = ScreenToCp932(App().Strings().Text(textId)).value_or(std::string());
        const int total = std::max(static_cast<int>(sentFiles_.toSend.size()), sent);
        QString count = Cp932ToScreen(Format(format.c_str(), sent, total));
        if (sentFiles_.station >= 0) {
            const std::string station =
                ScreenToCp932(App().Strings().Text(IDS_FILES_SENT_STATION)).value_or(std::string());
            count = Cp932ToScreen(Format(station.c_str(), sentFiles_.station,
                                         ScreenToCp932(sentFiles_.address).value_or(std::string("?")).c_str())) +
                    count;
        }
        request.text = count + QLatin1Char('\n') + request.text;
    }
    sentFiles_ = {};
    ShowRequest(request);
}

void CDlgParamup::StopWaiting()
{
    // A sensor whose switch back was cut, and not reported ended, may be on either type.
    if (run_ == TransferRun::Cancelling && cutStep_ == TransferRun::SwitchingBack && !cutStepEnded_)
        switched_.unsure = true;
    if (!listShown_) {
        EndAfterCancel();
        return;
    }
    FinishCancel();
}

void CDlgParamup::FinishCancel()
{
    // A row whose switch back failed says so; a row written whole and switched back is
    // finished (the cancel came during its switch back); otherwise the cancelled row is
    // emptied.
    uint32_t state = 0;
    if (rowResult_ < 0)
        state = IDS_MULTISEND_FAILURE;
    else if (rowWritten_ && !typeSwitched_)
        state = IDS_MULTISEND_FINISH;
    NoteRowLeftSwitched();
    run_ = TransferRun::Ending;
    // The notes of a cancel under way are over with the run.
    SetInfoText(App().Strings().Text(IDS_TRANSFER_HINT));
    endAfterSwitchBack_ = false;
    EnableButtons(true, true, true);
    SetRowState(currentRow_, state);
    currentRow_ = RowCount();
    Progress()->setValue(0);
    EnableDlgItem(IDC_MULTISEND_COMBO, true);
    ClearWriteFlags();
    rowWritten_ = false;
    running_ = 0;
    ShowCancelledBox();
    ShowLeftSwitched();
    run_ = TransferRun::Idle;
}

void CDlgParamup::OnReadCancelled()
{
    // The Write mode's read of the system file, cancelled though no Cancel asked for it: the
    // run goes the cancel's road.
    if (mode_ == TRANSFER_MODE_WRITE) {
        run_ = TransferRun::Idle;
        EndAfterCancel();
        return;
    }
    EnableButtons(true, true, true);
    ShowBox(IDS_TRANSFER_CANCELLED, QStringLiteral("SendStop"));
    End(-1);
}

void CDlgParamup::EndReadRunCancelled()
{
    run_ = TransferRun::Ending;
    // Nothing the cut read left in temp/ is taken for a later transfer's: the worker writes
    // there no more once its cancel notice is out.
    if (mode_ == TRANSFER_MODE_READ)
        CProjectFiles(loaderApp_.ProgramFolderPath(), loaderApp_.ProjectName(), loaderApp_.ProjectFolder(), nullptr)
            .ClearTempFolder();
    OnReadCancelled();
}

void CDlgParamup::OnError(int code, const std::string& name)
{
    if (listShown_ && mode_ == TRANSFER_MODE_WRITE) {
        // A switch back that failed leaves its sensor switched (named at the run's end).
        run_ = TransferRun::Idle;
        // The row tells what the box would: a received file's name and cause above the text.
        FailRow(TextAfterFailure(App().Strings(), TransferErrorText(code), ReceivedFileFailureOf(code, name)));
        OnWriteDone();
        return;
    }
    ShowTransferError(code, ReceivedFileFailureOf(code, name));
}

FileFailure CDlgParamup::ReceivedFileFailureOf(int code, const std::string& name) const
{
    const std::optional<ReceivedFileFailure> file = ReadReceivedFileFailure(name);
    if (!file)
        return {};
    // A sensor that could not be reached is named by its address and tool port.
    if (file->sensor)
        return FileFailure{IDS_SENSOR_NO_ANSWER, file->path, file->error};
    // A folder that could not be made (its path ends in '/') is told as such, a file that could
    // not be created by its folder, one not written whole by itself.
    const std::string path = loaderApp_.ProgramFolderPath() + file->path;
    if (path.back() == '/')
        return FileFailure{IDS_FILE_CREATE_FOLDER, path.substr(0, path.size() - 1), file->error};
    const size_t slash = path.rfind('/');
    return code == TE_FILE_CREATE && slash != std::string::npos
               ? FileFailure{IDS_FILE_CREATE_IN_FOLDER, path.substr(0, slash), file->error}
               : FileFailure{IDS_FILE_WRITE, path, file->error};
}

void CDlgParamup::ShowTransferError(int code, const FileFailure& failure)
{
    MessageBoxRequest request;
    request.textId = TransferErrorText(code);
    request.text = TextAfterFailure(App().Strings(), request.textId, failure);
    request.caption = code == 43 ? App().Strings().Text(IDS_VERIFY_CAPTION) : QStringLiteral("error");
    ShowRequest(request);
    EnableButtons(true, true, true);
    loaderApp_.SetSearchDone(false);
    if (QProgressBar* bar = Progress())
        bar->setValue(0);
    End(-1);
}

bool CDlgParamup::ParseMultisendTarget(const std::string& station, const std::string& address, int& stationNumber,
                                       uint8_t bytes[4])
{
    return MultisendTargetProblem(station, address, stationNumber, bytes) == 0;
}

uint32_t CDlgParamup::MultisendTargetProblem(const std::string& station, const std::string& addressField,
                                             int& stationNumber, uint8_t bytes[4])
{
    if (!ByteField(station, stationNumber))
        return IDS_MULTISEND_BAD_STATION;
    const std::string address = Trimmed(addressField);
    size_t start = 0;
    for (int field = 0; field < 4; ++field) {
        const size_t end = field < 3 ? address.find('.', start) : address.size();
        if (end == std::string::npos)
            return IDS_MULTISEND_BAD_ADDRESS;
        int value = 0;
        if (!ByteField(address.substr(start, end - start), value))
            return IDS_MULTISEND_BAD_ADDRESS;
        bytes[field] = static_cast<uint8_t>(value);
        start = end + 1;
    }
    return 0;
}

void CDlgParamup::ShowMultisendList(bool show)
{
    QTreeWidget* list = MultisendList();
    QComboBox* combo = MultisendCombo();
    if (!list || !combo)
        return;
    if (show != listShown_) {
        const int listHeight = list->height();
        resize(width(), show ? height() + listHeight : height() - listHeight);
        list->setVisible(show);
        combo->setVisible(show);
        listShown_ = show;
    }
    if (!listShown_ || combo->count() > 0)
        return;
    list->setColumnCount(3);
    list->setHeaderLabels({App().Strings().Text(IDS_MULTISEND_TERM), App().Strings().Text(IDS_MULTISEND_ADDRESS),
                           App().Strings().Text(IDS_MULTISEND_STATE)});
    list->setColumnWidth(MULTISEND_TERM, 40);
    list->setColumnWidth(MULTISEND_ADDRESS, 90);
    list->setColumnWidth(MULTISEND_STATE, 60);
    // Each entry keeps its file's name as listed: two files whose names differ only in case are
    // two lists, and the title shown is no way back to the file.
    const std::vector<std::string> names = CFileUtil().ListMultisendFiles();
    for (const std::string& name : names)
        combo->addItem(Cp932ToScreen(FileTitleOf(name)), QByteArray(name.data(), static_cast<qsizetype>(name.size())));
    if (!names.empty()) {
        combo->setCurrentIndex(0);
        LoadMultisendList();
    }
}

void CDlgParamup::OnCbnSelchangeMultisend()
{
    LoadMultisendList();
}

void CDlgParamup::LoadMultisendList()
{
    QComboBox* combo = MultisendCombo();
    QTreeWidget* list = MultisendList();
    if (!combo || !list || combo->currentIndex() < 0)
        return;
    const QByteArray listed = combo->currentData().toByteArray();
    const std::string name(listed.constData(), static_cast<size_t>(listed.size()));
    list->clear();
    std::vector<std::string> lines;
    if (!name.empty() && ReadTextLines(loaderApp_.ProgramFolderPath() + name, lines)) {
        for (const std::string& line : lines) {
            // "1, 192.168.1.21" names station 1 at 192.168.1.21: blanks around a field are no part of it.
            const std::string station = Trimmed(loaderApp_.Binder().GetStringForCSV(line, 1, ","));
            const std::string address = Trimmed(loaderApp_.Binder().GetStringForCSV(line, 2, ","));
            if (station.empty() || address.empty())
                continue;
            auto* item = new QTreeWidgetItem(list);
            item->setText(MULTISEND_TERM, Cp932ToScreen(station));
            item->setText(MULTISEND_ADDRESS, Cp932ToScreen(address));
        }
    }
    if (QTreeWidgetItem* first = list->topLevelItem(0)) {
        list->setCurrentItem(first);
        first->setSelected(true);
    }
}

void CDlgParamup::EnsureRowVisible()
{
    QTreeWidget* list = MultisendList();
    if (QTreeWidgetItem* item = list ? list->topLevelItem(currentRow_) : nullptr)
        list->scrollToItem(item);
}
