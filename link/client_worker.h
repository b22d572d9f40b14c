#pragma once
// The client worker, the party of queue channel 1: every exchange the PC starts with a sensor
// (the search, the request/reply transactions on a sensor's tool port, the reads). The GUI
// posts a WorkerCode with a short text; the worker answers with notices to channel 0 and steps
// its transfers by posting codes to itself, so that a cancel the GUI posts in between is
// dispatched before the next step. One transfer at a time, in one set of fields.
#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "link/host_address.h"
#include "link/link_client.h"
#include "link/link_context.h"
#include "link/received_file_failure.h"
#include "platform/files.h"
#include "platform/unique_fd.h"

// The second argument of WC_READ_START, WC_IMAGE_START and WC_WRITE_START; the values match
// WorkFolderKind, so a kind also names its working folder.
enum TransferKind : int32_t {
    TRANSFER_PARAMETERS = 0,   // system file or version (single), per-type files (list)
    TRANSFER_IMAGES = 2,       // the sensor's image memory (list)
    TRANSFER_SNAPSHOT = 3,     // one image into the snapshot folder (single)
    TRANSFER_NOTHING = 5,      // reported done at once (single)
    TRANSFER_FILE_FORMATS = 6, // one station's file formats (single)
    TRANSFER_UPGRADE = 7,      // firmware upgrade (write)
    TRANSFER_MODE_CHANGE = 9,  // write
    TRANSFER_VALUE_READ = 10,  // write
};

// The numbers the worker's failures travel as, in its own error codes and in its notices.
enum TransferError : int32_t {
    TE_HOST_NAME = 1,             // the PC's host name could not be read
    TE_HOST_RESOLVE = 2,          // the host name could not be resolved
    TE_HOST_NO_IPV4 = 3,          // the host has no IPv4 address
    TE_SEARCH_SEND = 4,           // the search broadcast could not be sent
    TE_NO_SENSOR = 5,             // no sensor answered (the loader's transfer dialog posts it)
    TE_INVALID_REQUEST = 6,       // empty name, refused kind, or no client socket
    TE_STATION_ADDRESS = 7,       // the station's address could not be set
    TE_DUPLICATE_STATION = 8,     // a search found a station number more than once
    TE_UNKNOWN_STATION = 9,       // not in the StationTable, or its version could not be read
    TE_STOPPED = 15,              // WC_READ_STOP, WC_WRITE_STOP
    TE_SEND_FILE_OPEN = 20,
    TE_WRITE_REQUEST = 22,
    TE_WRITE_INCOMPLETE = 23,
    TE_UPGRADE_REFUSED_50 = 24,
    TE_UPGRADE_REFUSED_60 = 25,
    TE_UPGRADE_FILES = 33,
    TE_READ_SETUP = 34,           // a read could not be set up
    TE_FILE_CREATE = 39,          // a received file could not be created
    TE_FILE_WRITE = 40,           // a received file could not be written whole; or no version
    TE_REPLY = 41,                // a reply or list could not be handled, or an unknown kind
};

// Reply statuses as the worker reads them (hexadecimal).
inline constexpr int LINK_STATUS_OK = 0x00;
inline constexpr int LINK_STATUS_BUSY = 0x61;
// Handed on in place of the status when a transaction got no valid reply.
inline constexpr int LINK_STATUS_NO_REPLY = 48;
// The constant second number of WN_READ_FAILED.
inline constexpr int READ_FAILED_MARK = 38;

// What the read steps share (client_reads.h).
class ReceivedFile;
struct PartsRead;
enum class PartsEnd;
struct TypeFilePair;

// What the worker knows of each station: found by the search or entered by hand.
struct StationEntry {
    uint8_t found = 0;
    Ipv4Address address{};
    char model[9] = {}; // the sensor's 8-character model, zero-terminated
};
using StationTable = std::array<StationEntry, 256>;

// An image of a group in a list read.
struct TransferItem {
    std::string name; // six characters
    int32_t state = 0; // 0 not started, 1 in progress, 2 done
};
// A type number or an image group of a list read.
struct TransferEntry {
    std::string name; // as received
    int32_t state = 0; // 0 not started, 1 in progress, 2 done
    std::vector<TransferItem> items;
};
// What a list read's set-up fetched and its run works through.
struct TransferList {
    std::vector<TransferEntry> entries;
};

// The pauses of the firmware upgrade and the mode change, which give a sensor time to take
// what it was sent; tests shorten them, or hold a mode change before one of its C50. A
// cancel or the shut-down ends each of them at once.
struct ControlPauses {
    std::chrono::milliseconds upgradeFile{100}; // before each upgrade file
    std::chrono::milliseconds modeStep{400};    // before each C50 of a mode change
    std::chrono::milliseconds modeSettle{8000}; // after the C50 sequence, before C01
    // The pause before the C50 of that place in the sequence, where not zero, in place of modeStep.
    std::array<std::chrono::milliseconds, 6> modeStepAt{};
};

// How far a mode change came: the number of its requests in order (six C50, then C01) that
// the sensor accepted, and whether the request after them went out and the cut came while
// its answer was awaited (the sensor may have taken it).
struct ModeChangeProgress {
    int32_t accepted = 0;
    bool unanswered = false;
};

// The worker's settings that are not the programs' to change: tests shorten the reply wait
// and the control pauses, and stand the PC's network in.
struct ClientWorkerOptions {
    std::chrono::microseconds replyWait = CLinkClient::kReplyWait;
    HostNetwork network;
    ControlPauses pauses;
};

class CClientWorker {
public:
    // Every step keeps the pauses that pace a sensor.
    static constexpr std::chrono::milliseconds kTransactPause{30};
    static constexpr std::chrono::milliseconds kBusyPause{100};
    // Receives tried for one reply when each times out.
    static constexpr int kReplyTries = 3;
    // How long the search collects answers.
    static constexpr int kSearchMs = 1000;
    static constexpr int kMaxName = 255; // read and write names
    // The object type a value read (kind 10) switches a sensor to for a multi-sensor write.
    static constexpr const char* kTransferObjectType = "31";

    explicit CClientWorker(LinkContext& context, ClientWorkerOptions options = {});
    // Posts WN_ONLINE_STOPPED, which the GUIs expect at the worker's end.
    ~CClientWorker();
    CClientWorker(const CClientWorker&) = delete;
    CClientWorker& operator=(const CClientWorker&) = delete;

    // Receives on channel 1 and dispatches until WC_QUIT. Returns 0.
    int Run();
    // 1 for WC_QUIT, else 0; codes no handler knows are dropped.
    int Dispatch(const QueueMessage& message);

    // Opens the station socket for the current station and sets the peer address (the tool
    // port of rda410sp.ini); does not connect. 0, -1 (no socket: error 6) or -2 (address:
    // error 7).
    int ConnectStation(int* error = nullptr);
    // Closes the station socket if one is open. Returns 0.
    int CloseStation();
    // One request and its reply: the reply's length, -1 (no valid reply) or -2 (not sent).
    // A request that goes out on a fresh connection (the first of a transfer, or the first
    // after a failed one) and gets nothing back, its connect failing or the connection ending
    // or staying silent before a byte of a reply, finds the sensor unreachable (Unreachable).
    int SendAndReceive(CommandWord command, const char* data, int length, LinkBuffer& reply, bool connectFirst);
    // One transaction with the busy repetition. `status` gets the reply's status, or
    // LINK_STATUS_NO_REPLY when the transaction failed without a refusing status. 0, or -1
    // when it failed. After a failed exchange the station socket is opened afresh, so a late
    // reply never answers a later request.
    int Transact(CommandWord command, const char* data, int length, LinkStatus& status, LinkBuffer& reply);
    // The setting-data write (kind 0) sends a file of that name (by its extension, without
    // regard to case).
    static bool IsParameterFile(std::string_view name);
    // Of a listing of temp/param/, the names of the files that the setting-data write to a
    // sensor of that data version sends, in listing order: not those it refuses unsent (a
    // title that names no type, a whole file larger than a frame), nor, in system-first mode,
    // a .sys file other than the system file that went first.
    static std::vector<std::string> ParameterFilesToSend(const std::vector<FolderEntry>& entries, int32_t version);
    // Transact with the fields written as the requests carry them: each behind a comma, a
    // comma after the last; no fields, no data.
    int TransactFields(CommandWord command, std::span<const std::string_view> fields, LinkStatus& status,
                       LinkBuffer& reply);

private:
    using Args = std::span<char* const>;

    // One entry of the dispatch table: the codes first to last go to the handler.
    struct Route {
        int32_t first;
        int32_t last;
        void (CClientWorker::*handler)(const QueueMessage&, Args);
    };
    static const Route kRoutes[];
    // An argument of a message as a decimal number; missing or not a number: 0.
    static int ArgInt(Args args, size_t index);

    // The read machines (codes 2040 to 2045 and 2050 to 2055).
    void OnRead(const QueueMessage& message, Args args);
    void StartRead(Args args, bool list);
    // Set-up by kind: 0, or the TransferError that makes the set-up fail.
    int ArmRead();
    int ArmListRead();
    void RunRead();
    void RunListRead();
    // A start's common part: ends whatever transfer was set up, notes the start code (the
    // machine), numbers the set-up, takes the station, the kind and the name from the arguments.
    void BeginSetup(int32_t start, Args args, std::string& name);
    // A transfer that is set up and not yet ended ends as its machine's stop ends it (code 15),
    // with its end notice; a search or nothing set up is left alone.
    void StopSetUpTransfer();
    // Ends a transfer: disarmed (a running search keeps its arming), station socket closed.
    void EndTransfer();
    // The request's end, queued on the worker's own channel with the set-up's number: its
    // finished code (error 0) or its error code. Only the first is queued: a request has one end.
    void QueueEnd(int32_t code, int error = 0);
    // Posts the outstanding request's one end notice for an end code of its machine (a read's
    // for WC_READ_* and WC_IMAGE_*, a write's for WC_WRITE_*): done for a finished code, the
    // failure with `error` for an error code, in the form of the code. Nothing when no request
    // of that machine is outstanding. True when the notice was posted.
    bool ReportEnd(int32_t code, int error);
    // The end a transfer of the other machine than `cancel`'s gets when the cancel meets it:
    // what its steps had queued, else stopped (15).
    void ReportOtherMachineEnd();
    // WC_READ_CANCEL and WC_WRITE_CANCEL, as the promise in worker_code.h says.
    void OnCancel(int32_t cancel);
    // The read name, or for a file that could not be made or written (39, 40), or a folder that
    // could not be made, in its place that file or folder and the cause, as the failure
    // notices carry them.
    std::string FailureName(int error) const;
    // A received file that could not be created (39) or written (40): kept with the cause for
    // the failure notice (the first one stands), and the error queued as the step's end.
    void KeepFileFailure(const ReceivedFile& file);
    // The working folder of the kind (WorkFolderKind), made when missing; false when it cannot
    // be, and a folder that could not be made is kept with its cause as a file is (its path
    // ends in '/'), for the failure notice.
    bool MakeReadFolder(int kind, std::string& folder);
    void KeepFailure(const std::string& path, int error);
    void DeleteTempFolder();
    // Closes the station socket and opens it again, unconnected, for the current station.
    void ReopenStation();
    // The sensor of the station socket could not be reached, for the cause (errno).
    void NoteUnreachable(int cause);
    // The latest transaction found the sensor unreachable (a fresh connection got nothing).
    bool Unreachable() const { return lastUnreachable_; }
    // The name of a failure notice: the unreachable sensor, as the failure notices carry it,
    // else `name`.
    std::string NameOrSensor(const std::string& name) const;
    void OnVersionCode(const QueueMessage& message, Args args);

    // The write machine (codes 2090 to 2095). WC_WRITE_START sets up, WC_WRITE_CONNECTED runs
    // the step of the kind (RunWrite): 0 WriteParameters, 2 WriteImages (client_write*.cpp),
    // 7 the firmware upgrade (client_upgrade*.cpp), 9 the mode change and 10 the value read
    // (client_control*.cpp). A step returns 0 when it ran to its end, which posts
    // WC_WRITE_FINISHED; a step that fails has posted its one WC_WRITE_ERROR through
    // PostWriteError, or stopped at WriteCancelled and the cancel follows.
    void OnWrite(const QueueMessage& message, Args args); // the route: the start, else WriteState
    void WriteState(const QueueMessage& message, Args args); // connected, finished, cancel, stop, error
    // Set-up by kind: 0, or the TransferError that makes the set-up fail.
    int ArmWrite();
    void RunWrite();
    // The cancel check of the writes: a cancel of either machine, WC_WRITE_STOP or
    // WC_WRITE_ERROR waits, or the shut-down.
    bool WriteCancelled();
    // A write step's failure, dispatched after the step returns. Nothing is posted while a
    // cancel, stop or error of the write waits: the transfer gets exactly one end notice.
    void PostWriteError(int error);
    // A write request found the sensor unreachable: the write ends there (error 22, the
    // failure notice naming the sensor), as every later file would only wait for the same
    // silence on a connection of its own.
    void EndWriteLost();
    // write steps (client_write*.cpp): 0, -1 (failed before the listing, or cancelled) or -2
    // (a file failed, or the closing D41).
    int WriteParameters(); // kind 0: the files of temp/param/
    int WriteImages();     // kind 2: the REC folders of temp/image/
    // One frame of a write: the fields, then `length` bytes of the file from `offset`, then a
    // comma, sent with Transact into `status`. 0, or the TransferError when no frame went out
    // because the file could not be opened (20) or not read whole (22).
    int SendFileFrame(CommandWord command, std::span<const std::string_view> fields, const std::string& path,
                      uint64_t offset, size_t length, std::vector<char>& request, LinkStatus& status);
    // The blocks a file of the size travels in; an empty file still goes as one.
    static uint32_t BlockCount(uint64_t size);
    // The pause after each image folder's information file and after each image.
    static constexpr std::chrono::milliseconds kImagePause{30};
    // How long the closing D41 of a cancelled write waits for its answer before the cancel
    // gives the wait up (the sensor is then not known to have kept the files).
    static constexpr std::chrono::milliseconds kCloseAfterCancelWait{3000};

    // The firmware upgrade (client_upgrade.cpp) and the control commands (client_control.cpp):
    // write steps as above, and the sends and D10/D11, each of which opens and closes its own
    // connection inside one dispatch.
    int WriteUpgrade(); // kind 7: the files of versionup/, upgrade.inf last
    int ChangeMode();   // kind 9: six C50, then C01 with the write name
    // One request of the mode change, counted in modeChange_: true when the sensor accepted it.
    bool ModeChangeRequest(CommandWord command, std::string_view field);
    int ReadValue();    // kind 10: C00 into WN_VALUE, then C01 "31"
    void OnSendControl(const QueueMessage& message, Args args); // WC_SEND_START, WC_SEND_STOP
    // One C71 or C72 exchange on a fresh connection, without pause or busy handling: true when
    // the sensor accepted it (status 00).
    bool SendControl(CommandWord command, const std::string& data);
    void OnSendD1x(const QueueMessage& message, Args args);
    void SendD10(int station);
    void SendD11(int station);
    // D10 or D11 on a connection of its own: `notice` with 0, or `failure` when it failed.
    void SendDCommand(CommandWord command, int failure, int32_t notice, int station);
    // The online reception (client_online.cpp): WC_ONLINE_START connects the station socket and
    // starts OnlineReceiveThread, which alone reads the socket until WC_ONLINE_STOP or the
    // connection closes. A transfer still set up is ended first, with its end notice. Meanwhile ConnectStation refuses (error 6)
    // and CloseStation leaves the socket alone, so a transfer, send or version request fails
    // through its own error path.
    void OnOnlineStart(const QueueMessage& message, Args args);
    void OnOnlineStop(const QueueMessage& message, Args args);
    // Stop flag, the pending receive woken, the thread joined, the station socket closed.
    void EndOnlineReception();
    bool OnlineHoldsSocket() const { return onlineReceiving_.load(); }
    friend int OnlineReceiveThread(CClientWorker& worker);

    // The search (codes 5, 2001, 3001) and the station entered by hand (6).
    void OnSearch(const QueueMessage& message, Args args);
    void StartSearch(Args args);
    void OnSearchReply(Args args);
    void EndSearch();
    void FindHostAddress();
    int SendSearchRequest();
    void OnSetStationIp(const QueueMessage& message, Args args);

    CMsgQueue& Queue() { return context_.queue; }

    // A give-up of the worker's waits by the check, asked as soon as a message is posted to
    // the worker's channel.
    WaitGiveUp GiveUpOn(bool (CClientWorker::*check)());
    // One of the codes waits on the worker's own channel (looked at, not taken).
    bool AnyQueued(std::initializer_list<int32_t> codes);
    // The GUI's cancel of the running transfer or version read waits (never while a firmware
    // upgrade runs).
    bool TransferCancelQueued();
    // The shut-down's WC_QUIT waits: every wait and every step ends, so that the thread
    // takes it at once.
    bool ShutDownQueued();
    // A transaction waits for a sensor that does not answer (its connect, its request's send,
    // each wait for its reply) or keeps answering busy: the shut-down or the transfer's cancel
    // ends the wait, so that neither waits out the reply wait.
    bool WaitGivenUp();
    // The cancel check of the reads: a cancel of either machine, WC_READ_STOP or WC_READ_ERROR
    // waits, or the shut-down.
    bool ReadCancelled();
    // A cancel or stop of the GUI waits: it ends the transfer, so no error is posted beside it.
    bool CancelQueued();
    // A read step's failure, dispatched after the step returns; the steps post their errors
    // only through these. Nothing is posted while a cancel or stop waits: that ends the
    // transfer, with its own notice.
    void PostReadError(int error);
    void PostImageError(int error);

    // read steps (client_reads_*.cpp). Each returns 0 when it ran to its end. A step that
    // fails has posted its one error to the worker's own channel (a list run only once, when
    // it returns), or it stopped at a cancel check and the cancel follows; either way it
    // returns non-zero. The list set-ups return -1 when the list could not be kept, the
    // status of a refused request, or -2 for a reply they cannot use; stopped at a cancel
    // check, the type lists return 0 and ReadImageGroups -5.
    // 1 with the model and the data version when D00 succeeded, else 0.
    int ReadVersion(std::string* model, int32_t* version);
    void OnReadVersion(int station);
    int ReadSystemFile();    // single, kind 0: "P00", "P00-S", "D00"
    int ReadSnapshotImage(); // single, kind 3
    int ReadFileFormats();   // single, kind 6: fileformat/staNNN/
    int ReadTypeList();      // list set-up, kind 0: "P10"
    int ReadImageTypeList(); // "P20", "P20-JP2"
    int ReadDataList();      // "P30"
    int ReadImageGroups();   // list set-up, kind 2: groups and their image.inf
    int ReadTypeFiles();     // list runs
    int ReadReferenceImages();
    int ReadDataFiles();
    int ReadGroupImages();
    void FreeTransferList();

    // What the read steps share (client_reads.h).
    // Asks a file part after part until its last, writing each into the file; a cancel check
    // before each request.
    PartsEnd ReadFileParts(CommandWord command, std::span<const std::string_view> fields, ReceivedFile& file,
                           PartsRead how);
    // The entries of the TransferList a list run works through (none when no list was kept).
    std::vector<TransferEntry>& RunEntries();
    // A list run reports only one error, when it ends: posts it and gives -2, or 0 without.
    int EndListRun(int error);
    // A type of a list run begins: its two files become the read name ("NNNN" + extension,
    // a comma, "NNNN" + second extension), announced unless the type before failed. "NNNN".
    std::string BeginEntry(TransferEntry& entry, const char* extension, const char* secondExtension, bool announce);
    // A list entry whose files all arrived is done, and the run's progress is posted.
    void EndEntry(TransferEntry& entry, bool arrived, size_t index, size_t count);
    // The list set-ups of kind 0: the request and its type numbers into the TransferList.
    int ReadList(CommandWord command);
    // The runs of kind 0 that read two files of each listed type.
    int ReadTypeFilePairs(const TypeFilePair& pair);
    // The last data version whose P11 and P31 come whole.
    static constexpr int32_t kLastWholeFileVersion = 1010909;

    LinkContext& context_;
    ClientWorkerOptions options_;
    CLinkClient link_;
    UniqueFd stationSocket_;
    Ipv4Address hostAddress1_{};
    Ipv4Address hostAddress2_{};
    bool hasHostAddress2_ = false;
    StationTable stations_{};
    static constexpr int32_t kTransferArmed = 1;
    int32_t armed_ = 0;     // kTransferArmed: a transfer is set up or running; 2 while a search runs
    int32_t kind_ = -1;     // TransferKind of the transfer
    int32_t searchMode_ = 0; // low eight bits of the search's first argument
    bool searching_ = false; // from a search's start to its end
    int32_t searchDuplicateRule_ = 0;
    int32_t searchStation_ = 0;
    int32_t duplicateCount_ = 0;
    std::string readName_;  // the start's third argument, then the file being worked on
    std::string writeName_;
    int32_t currentStation_ = 0;
    int32_t connectNeeded_ = 1; // the next request connects first
    static constexpr int kOwnChannel = QUEUE_WORKER;
    std::unique_ptr<TransferList> transferList_;
    // Numbers each set-up; its connected code carries it, so that the code of a set-up that a
    // later start replaced runs nothing.
    int32_t setupNumber_ = 0;
    int32_t setupStart_ = 0; // WC_READ_START, WC_IMAGE_START or WC_WRITE_START of the set-up
    // Whose end notice the GUI is owed: the machine of the request outstanding, from its
    // start until its one end notice.
    enum class Owed { none, read, list, write };
    Owed owed_ = Owed::none;
    // The end the request's steps have queued (its finished or error code, 0 for none) and
    // its error: a cancel of the other machine reports it at once.
    int32_t queuedEnd_ = 0;
    int32_t queuedError_ = 0;
    // The received file the request could not make or write, with the cause (errno).
    std::string failedFile_;
    int failedCause_ = 0;
    // The sensor that the latest request could not reach, with the cause (errno): kept until
    // a reply comes, so that the request's failure notice names it.
    std::optional<ReceivedFileFailure> unreachable_;
    // The latest transaction found the sensor unreachable.
    bool lastUnreachable_ = false;
    // From the set-up of a mode change until its end notice: how far it came, for the
    // notice of its cancel.
    std::optional<ModeChangeProgress> modeChange_;
    // A cancelled setting-data write whose closing D41 went unanswered or was refused: its
    // cancel notice says so, since whether the sensor kept the files sent is not known.
    bool writeUnclosed_ = false;
    // While the closing D41 of a cancelled write is under way: until when the cancel does not
    // give its wait up.
    std::optional<std::chrono::steady_clock::time_point> closeUntil_;
    // The last frame of a file whose answer a cancel gave up the wait for: the sensor may
    // still take it whole. The closing D41 passes over its late answer and notes here
    // whether the sensor accepted it.
    std::optional<CommandWord> cutFileEnd_;
    bool cutFileEndAccepted_ = false;
    // The one reply buffer of every step, on the heap (a frame is 248,064 bytes).
    std::unique_ptr<LinkBuffer> reply_ = std::make_unique<LinkBuffer>();

    // The online reception: set by WC_ONLINE_START before its thread starts and read by the
    // thread; the worker writes none of them while the thread runs.
    int32_t onlineStation_ = 0;
    std::string onlineFolder_;
    int32_t onlineFileMode_ = 0;
    int32_t onlineRotationUnit_ = 0;
    int32_t onlineLineLimit_ = 0;
    std::atomic<bool> onlineStop_{false};
    // True from the thread's start until it has let go of the station socket.
    std::atomic<bool> onlineReceiving_{false};
    std::thread onlineThread_;
};

// The receive thread of the online reception: each frame the sensor sends is posted as
// WN_FRAME_RECEIVED and logged as a line of text; a frame that fails its checks is passed
// over. A closed connection ends it unasked: the texts left are written and WN_ONLINE_STOPPED
// is posted. Returns 0.
int OnlineReceiveThread(CClientWorker& worker);

// The thread procedure of channel 1: waits until the main window has registered for the
// queue's notices (a WC_QUIT before that ends it at once; other messages stay queued), then
// runs a CClientWorker inside the busy counter. Returns 0.
int ClientWorkerThread(LinkContext& context, ClientWorkerOptions options = {});
// Starts ClientWorkerThread on a thread of its own.
std::thread StartClientWorker(LinkContext& context, ClientWorkerOptions options = {});
