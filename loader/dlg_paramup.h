#pragma once
// The transfer dialog: one transfer between the PC and a sensor (or, writing with the
// multisend list, a row of sensors) in one of six modes. It never touches a socket: each step
// posts one request to the client worker and returns; the worker's notices come back through
// the main frame as OnWorkerReply operations, which send the next request or end the mode.
#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "common/message_sink.h"
#include "loader/main_frame.h"
#include "loader/transfer_run.h"
#include "ui/dialog.h"

class CLoaderApp;
class CMsgQueue;
class QComboBox;
class QProgressBar;
class QTreeWidget;

enum TransferMode : int {
    TRANSFER_MODE_WRITE = 1,
    TRANSFER_MODE_READ = 2,
    TRANSFER_MODE_VERIFY = 3,
    TRANSFER_MODE_INITIALIZE = 4,
    TRANSFER_MODE_VERSION = 5,
    TRANSFER_MODE_UPGRADE = 6,
};

enum TransferDialogControl : int {
    IDD_TRANSFER = 171,
    IDC_TRANSFER_PROGRESS = 1003,
    IDC_TRANSFER_OPTION = 1042,
    IDC_TRANSFER_INFO = 1043,
    IDC_MULTISEND_LIST = 1077,
    IDC_MULTISEND_COMBO = 1093,
};

// The operations of OnWorkerReply.
enum TransferReplyOp : int {
    OP_SEARCH_DONE = 1,
    OP_FILE_WRITING = 2,
    OP_WRITE_CANCELLED = 3,
    OP_WRITE_DONE = 4,
    OP_FILE_READING = 5,
    OP_READ_CANCELLED = 6,
    OP_READ_DONE = 7,
    OP_READ_DONE_2 = 8,
    OP_PROGRESS = 9,
    OP_ERROR = 10,
    OP_BUSY = 11,
    OP_VERSION = 12,
    OP_COMMAND_SENDING = 13,
    OP_TYPE_SWITCHING = 14,
    OP_VALUE = 15,
};

// The multisend row states (column 2).
enum MultisendColumn : int { MULTISEND_TERM = 0, MULTISEND_ADDRESS = 1, MULTISEND_STATE = 2 };

class CDlgParamup : public CDialog {
public:
    // The kinds 2, 7 and 10 carry no name; the worker refuses only an empty one.
    static constexpr const char* kPlaceholderName = "none";
    static constexpr const char* kSnapshotName = "image_snapshot.bmp";
    // The dialog's own TransferError: setting data to be written, but the staged project holds
    // no system file.
    static constexpr int kNoSettingDataError = 48;
    // And setting data that the bound library cannot bring to the sensor's data version, as it
    // holds no VersionConvert: they are not written.
    static constexpr int kNoConversionError = 49;
    // How long the end of the session waits for a multisend run to switch its sensor back:
    // the switch back itself takes about 10 s.
    static constexpr std::chrono::milliseconds kCloseWait{20000};
    // The requests of a switch back to the sensor's own object type: six C50, then C01.
    static constexpr int kSwitchBackRequests = 7;

    CDlgParamup(CLoaderApp& app, CMsgQueue& queue);

    // Runs the dialog modally in the mode: IDOK after a completed transfer, -1 after an error,
    // a cancel or the version box, IDCANCEL when closed without a transfer.
    int RunTransfer(int mode);
    int Mode() const { return mode_; }

    // Each opening: the state of a fresh run (ResetForOpening), caption, hint and the list
    // as the mode wants it.
    bool OnInitDialog() override;
    void OnCommand(int id) override;
    // Enter is Start, Escape and the close box are Cancel. While a Write run waits for a step
    // that a cancel cut, they stop the wait (so a notice that never comes leaves a way out),
    // and before a step has reported anything they cancel it though Cancel is still off.
    void OnOK() override { OnBnClickedStart(); }
    void OnCancel() override;
    void OnBnClickedStart();
    void OnBnClickedCancel();
    void OnBnClickedOption();
    void SetButtonCaptions();

    // The steps: each sends the next request of its mode. 0 when a request was sent or
    // nothing was left, -1 when the step failed (its message already shown).
    int StepWrite();
    int StepRead();
    int StepVerify();
    int StepInitialize();
    int StepVersion();
    int StepUpgrade();

    void StartSearch(int searchMode, int duplicateRule, int station);
    // -1 and nothing posted for a kind or name that has no read.
    int RequestRead(int station, int kind, const std::string& name);
    void RequestWrite(int station, int kind, const std::string& name);
    // a<<24 | b<<16 | c<<8 | d into a, b, c, d; 0 gives 192.168.1.20.
    static void SplitAddress(int32_t packed, uint8_t address[4]);
    // The staged project's system.sys and the sensor's system.tmp name the same model.
    bool IsSameModel() const;
    void PrepareImageInfo() const;
    // The data version of the sensor's system file read at the start of the Write (0 when
    // it cannot be read).
    int32_t SensorDataVersion() const;
    // Sets the count of the setting files up before their write starts.
    void StartCountingSentFiles(const std::string& folder);
    // Widens each three-digit "objtype = " line of the image information file to four
    // digits; true when the file was rewritten.
    bool WidenObjectTypes(const std::string& path) const;
    void SetInfoText(const QString& text);

    // A worker notice as the main frame turned it into an operation. Always 0. While a box of
    // the dialog is open the notice waits and runs, once, after the box has closed.
    int OnWorkerReply(int op, int number1, int number2, const std::string& text);
    // The message of the code, with what could not be done to which file and why on a line
    // above it when the failure names that.
    void ShowTransferError(int code, const FileFailure& failure = {});
    // What a read's failure notice says of the file it could not create or write, as it carries
    // it in place of the name; nothing when it names no file.
    FileFailure ReceivedFileFailureOf(int code, const std::string& name) const;
    // The message text id of a TransferError.
    static uint32_t TransferErrorText(int code);

    void ShowMultisendList(bool show);
    void LoadMultisendList();
    void OnCbnSelchangeMultisend();
    void EnsureRowVisible();
    // A multisend line's station and address: station 0 to 255 and four fields 0 to 255,
    // decimal digits only; blanks around the station, the address and its fields are taken
    // away. False for anything else (such a row is never sent to).
    static bool ParseMultisendTarget(const std::string& station, const std::string& address, int& stationNumber,
                                     uint8_t bytes[4]);
    // The same, with the reason a line names no sensor: the text id of the field at fault,
    // or 0 when it names one.
    static uint32_t MultisendTargetProblem(const std::string& station, const std::string& address,
                                           int& stationNumber, uint8_t bytes[4]);
    // Why the row's write failed as its row shows it (empty while it has not failed).
    QString RowFailure(int row) const;

    // The option sheet at a page (set by the application; none: nothing is shown).
    std::function<void(int page)> runOptionSheet;
    // Stores what the Read mode received into the project before the read is reported
    // complete; false when it could not (already told): the read then ends as failed.
    // Set by the application; none: nothing is stored here.
    std::function<bool()> storeReceived;

    // What tests and the benchmark look at.
    QProgressBar* Progress() const;
    QTreeWidget* MultisendList() const;
    QComboBox* MultisendCombo() const;
    bool IsListShown() const { return listShown_; }
    // A sensor of the list is being switched back to its own object type.
    bool SwitchingBack() const { return run_ == TransferRun::SwitchingBack; }
    // Where the Write mode's run stands.
    TransferRun Run() const { return run_; }
    int Running() const { return running_; }
    int BusyCounter() const { return busyCount_; }

private:
    // Everything a run leaves behind, put back as the template and a new run have it.
    void ResetForOpening();
    // The sensor of the next request. 0 with the station when the request can go; 1 when a
    // search was started (the step returns 0 and runs again after it); -1 when the current
    // multisend row names no valid sensor.
    int ChooseSensor(int searchMode, int& station);
    void EnableButtons(bool start, bool cancel, bool option);
    void DisableButtons() { EnableButtons(false, false, false); }
    // A box owned by the dialog; notices that arrive meanwhile wait for it.
    int ShowRequest(MessageBoxRequest request);
    int ShowBox(uint32_t textId, const QString& caption);
    // With the caption every box of the program has that names none of its own.
    int ShowBox(uint32_t textId);
    int ShowBox(uint32_t textId, uint32_t captionId);
    // The step of the dialog's mode.
    int RunStep();
    bool AnyReadPending() const;
    void Dispatch(const TransferReply& reply);
    void RunDeferred();
    void End(int result);
    void ClearWriteFlags();
    void SetRowState(int row, uint32_t textId);
    int RowCount() const;
    // The row's write failed for the reason given (the first reason stands): nothing more is
    // sent to its sensor but the switch back to its own object type, when it was switched.
    void FailRow(const QString& why);
    void FailRow(int transferError);
    // The station and address of a multisend row; the text id of what is wrong with it, or 0.
    uint32_t RowTarget(int row, int& station, uint8_t bytes[4]) const;
    // Start with the multisend list when no row names a sensor: every row marked with its
    // fault and the user told, nothing sent. False when some row can be written to.
    bool RefuseListWithoutSensor();
    // The end of one sensor of the Write mode: its row marked and the next row started, or
    // the whole write finished (with the read box after a read notice).
    void FinishWriteRow(bool afterRead);
    // The first step of a row; a row that fails before anything is sent ends at once.
    void StartRowWrite();
    // A write or read notice of the Write mode: the next step, or the end of the sensor.
    void ContinueWrite(bool afterRead);
    // Switches the sensor back to the object type it reported before the transfer; 0.
    int SendRestore(int station);
    // The end of a multisend run that was cancelled: the dialog back to idle with the box.
    void FinishCancel();
    // The box that ends a multisend run in which rows failed: how many of the list's.
    void ShowRowsFailed();
    // The current row is over: its sensor, when it was switched for the transfer and its
    // switch back has not been completed, joins the sensors the run's end names.
    void NoteRowLeftSwitched();
    // Names the sensors of the run left on the transfer's object type (a box; on the way out
    // of the program, where nobody answers a box, the standard error), then forgets them.
    void ShowLeftSwitched();
    // The dialog's modal run was ended from outside (the end of the session) while a multisend
    // run went on: a switched sensor is still switched back, as far as kCloseWait allows, and
    // what is left is named.
    void FinishRunOnClose();
    void ShowSwitchBackNote(int station);
    // Stages the project (with the group; empty: none) for the write again; a failure has
    // been shown, and Start then stays off, as nothing whole is there to send.
    void StageForWrite(const std::string& group);
    std::string TempParamFolder() const;

    void OnSearchDone(int count);
    void OnFileNotice(int op, int station, const std::string& name);
    // The worker's cancel of a write; a cancelled switch back tells how many of its requests
    // (six C50, then C01) the sensor accepted, and whether the answer to the next was awaited.
    void OnWriteCancelled(int accepted, bool unanswered);
    // Cancels the Write mode's step under way: the worker is asked to, and the run waits for
    // the end of the step.
    void CancelStep();
    // Cancels the Read or Verify run: the worker is asked to, no further request goes out,
    // and the run ends at the cancel's notice (EndReadRunCancelled).
    void CancelReadRun();
    void EndReadRunCancelled();
    // A notice of the Write mode while the run is cancelling: the cut step's own end (done,
    // failed, cancelled) is kept, and the cancel's notice, which comes last, goes on with the
    // cancel's road. number1 is the operation's first number (a failure's TransferError, a
    // cancelled switch back's count of accepted requests).
    void OnCancellingNotice(int op, int number1, bool unanswered);
    // What a cancel leaves to do once the step it cut has ended: a switched sensor is switched
    // back, after which (or at once) the run ends.
    void EndAfterCancel();
    // The user stops waiting for the end of a cut step (or of a search): the run ends at once,
    // and a sensor left on the transfer's object type is named.
    void StopWaiting();
    void OnWriteDone();
    void OnReadCancelled();
    void OnReadDone();
    void OnError(int code, const std::string& name);
    void OnBusy();
    // A busy answer leaves the user a Cancel: a Write, Read or Verify request is under way
    // and no cancel of it has been asked for.
    bool BusyWaitCancellable() const;
    void ShowVersion(int version);
    void SetValueText(int value);
    // The comparison of Verify's last stage; posts its result to the dialog itself.
    void CompareVerify(int station);

    CLoaderApp& loaderApp_;
    CMsgQueue& queue_;
    int mode_ = 0;
    int running_ = 0;
    std::string valueText_;
    bool writeStarted_ = false;
    bool writeParameters_ = false;
    bool writePictures_ = false;
    bool restorePending_ = false;
    bool typeReadPending_ = false;
    bool readStarted_ = false;
    bool imagesPending_ = false;
    std::string imageChoice_;
    bool systemReadPending_ = false;
    bool typeListPending_ = false;
    bool referenceListPending_ = false;
    bool dataListPending_ = false;
    bool snapshotPending_ = false;
    int verifyStage_ = 0;
    bool listShown_ = false;
    int currentRow_ = 0;
    int rowResult_ = 0;
    QString rowFailure_;
    // The rows of the current multisend run that failed.
    int failedRows_ = 0;
    // The current row's sensor reported its object type and was switched for the transfer;
    // it stays set until its switch back has been completed.
    bool typeSwitched_ = false;
    // The current row's sensor as it was switched: station, address and its own object type.
    struct SwitchedSensor {
        int station = 0;
        QString address;
        std::string ownType;
        // The last request of its switch back went out unanswered: it may be on either type.
        bool unsure = false;
    };
    SwitchedSensor switched_;
    // The sensors of this run whose switch back was not completed.
    std::vector<SwitchedSensor> leftSwitched_;
    // The modal run has been ended from outside: no box is shown, no further row is started.
    bool closing_ = false;
    // The Write mode's run; while it is cancelling, the step the cancel cut.
    TransferRun run_ = TransferRun::Idle;
    TransferRun cutStep_ = TransferRun::Idle;
    // While cancelling: the cut step's own end has come; the cancel's notice, the last of
    // the cut request, is still awaited.
    bool cutStepEnded_ = false;
    bool cutStepDone_ = false; // the cut step reported itself done before the cancel's notice
    // The run ends once the current row's sensor has been switched back (a Cancel came
    // during the row or its switch back); a further Cancel cuts the switch back short.
    bool endAfterSwitchBack_ = false;
    // Everything of the current row was written; what is left is its switch back.
    bool rowWritten_ = false;
    // The last staging of the project failed: temp/ holds nothing to send.
    bool stagingFailed_ = false;
    // The setting-data write under way (or cut): the files it is to send (as the worker
    // announces them), the file it announced last, and those of them it sent whole. The
    // sensor keeps those when the write is cancelled, as it is closed, not undone; `kept` is
    // whether that is known (the write was closed, or needed no closing). In a multisend
    // list, the row's station and address.
    struct SentFiles {
        bool counting = false;
        std::set<std::string> toSend;
        std::string going;
        std::set<std::string> sent;
        bool kept = false;
        int station = -1;
        QString address;
    };
    SentFiles sentFiles_;
    // Notes what a notice of the setting-data write says of its files.
    void CountSentFile(const TransferReply& reply);
    // The cancel's box: above its text, the setting files sent before it, when there are any.
    void ShowCancelledBox();
    // Program-wide: the points of the busy text keep counting across transfers.
    int busyCount_ = 0;
    bool active_ = false;
    bool comboConnected_ = false;
    int boxesOpen_ = 0;
    bool dispatching_ = false;
    std::deque<TransferReply> deferred_;
};
