#pragma once
// The result server, the party of channel 2: listens on the rda_opt_harvmon port for sensors
// that connect on their own, and runs one reader thread per connection. A reader answers the
// frames, joins the parts of results ("N00"), image files ("N01") and image information
// ("N02") into records for the filling result store, and hands search answers ("N10") to the
// client worker. Every number a sensor sends is checked before it is used: a frame that
// breaks a rule ends its connection without a reply, and what was pending on it is dropped.
// A part out of sequence is no such frame: its message is passed over and answered 20 at its
// last part, and the connection goes on.
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "link/link_context.h"
#include "link/link_server.h"
#include "link/result_store.h"
#include "platform/unique_fd.h"

// What a result frame carries.
enum ResultPartKind : uint16_t {
    RESULT_PART_DATA = 0,       // N00: result data
    RESULT_PART_IMAGE = 1,      // N01: an image file
    RESULT_PART_IMAGE_INFO = 2, // N02: the image information of the next result
};

// The most parts one result or image may come in: 64 x 247,808 bytes, about 15.9 MB, is
// the most a connection ever reserves for one message.
inline constexpr int RESULT_MAX_PARTS = 64;
// The longest model text a search answer may carry.
inline constexpr size_t RESULT_MAX_MODEL = 11;

class CResultServer {
public:
    // How long a failing accept with no message queued waits for one before it tries again.
    static constexpr std::chrono::milliseconds kQuietAcceptWait{100};

    // Enters itself as the context's running server.
    explicit CResultServer(LinkContext& context);
    ~CResultServer();
    CResultServer(const CResultServer&) = delete;
    CResultServer& operator=(const CResultServer&) = delete;

    // Listens, posts WN_SERVER_LISTENING, accepts until WC_QUIT arrives on channel 2, then
    // waits for every connection thread to end. 0, or -1 when it could not listen.
    int Run();

    // The connection count: entered by the listener for each thread it starts, left by the
    // thread as its very last use of the server.
    void EnterConnection();
    void LeaveConnection();
    // Waits until no connection thread runs, at most for the time (none: without limit);
    // false on time-out.
    bool WaitConnections(std::optional<std::chrono::milliseconds> wait = std::nullopt);

    // Shuts the listening socket and every open connection down (from any thread), so that
    // the accept wait and every reader wake up; connections accepted later are shut down at
    // once.
    void ShutdownSockets();

    LinkContext& Context() { return context_; }
    const CLinkServer& Link() const { return link_; }
    int Port() const { return link_.Port(); }

    // True once ShutdownSockets was called.
    bool ShuttingDown();

    // A connection's socket, known to ShutdownSockets from registration until it is closed.
    // Register shuts a socket down at once once the server is shutting down.
    void RegisterSocket(int socket);
    void UnregisterSocket(int socket);

private:
    LinkContext& context_;
    CLinkServer link_;
    std::mutex mutex_; // the connection count, the open sockets and the shutting-down flag
    std::condition_variable noConnection_;
    int connections_ = 0;
    int listenSocket_ = -1; // while Run listens
    std::set<int> sockets_;
    bool shuttingDown_ = false;
};

// One sensor connection: its socket, the message being joined and the parts of the result
// being built.
class CResultConnection {
public:
    CResultConnection(CResultServer& server, UniqueFd socket);
    ~CResultConnection();
    CResultConnection(const CResultConnection&) = delete;
    CResultConnection& operator=(const CResultConnection&) = delete;

    // Receives and handles frames until the peer closes, a receive fails (a frame stalled
    // beyond the frame wait included) or a frame ends the connection; then shuts the socket
    // down and closes it. Returns 0.
    int ReceiveLoop();
    // Handles one checked frame, received whole; 1 to end the connection, 0 to go on.
    int DispatchFrame(const char* frame, int length);
    // The sampling state a frame of `command` is handled by, read once per frame; see
    // frameCounted_.
    int32_t ReadSampling(std::string_view command);
    // The frame's count taken off again, at the end of its dispatch or of its receive.
    void EndFrameCount();
    void CountResult(bool counted);
    struct FrameCount {
        CResultConnection& connection;
        ~FrameCount() { connection.EndFrameCount(); }
    };

private:
    // One message being joined from its parts: the parts it announced, the next index due,
    // and the bytes so far (none when the buffer could not be had). Whether its bytes are
    // kept, and the sampling state its result is stored by, are decided at its part 0 and
    // hold for all of its parts. A message whose parts come out of sequence is passed over
    // until its last part, which is answered 20.
    struct Assembly {
        bool active = false;     // a message is open: its parts are joined
        bool passedOver = false; // an open message out of sequence: its parts are passed over
        bool keep = false;
        int32_t sampling = SAMPLING_STOPPED;
        int parts = 0;
        int nextIndex = 0;
        bool bufferFailed = false;
        size_t received = 0; // bytes of the parts so far, kept or not; a kept message's begin `bytes`
        ResultBytes bytes;   // the room of a kept message: its size is the whole room
        // Room taken for a message whose first part is arriving (PlaceRest), for Join to begin
        // the message with; given back when the frame did not begin one.
        ResultBytes ready;
    };
    // What one part frame says.
    struct Part {
        int parts = 0;
        int index = 0;
        std::string_view name; // N01
        int type = 0;          // N00
        std::string_view bytes;
    };
    // What a part did to its message.
    enum class Joined {
        part,           // joined; more parts are due
        complete,       // joined as the last part
        passedOver,     // out of sequence; more parts of it are due
        passedOverLast, // out of sequence, and the last part of its message
        broken,         // its bytes would overrun what the message announced
    };
    enum class Step { goOn, end };

    // A frame's handling with its data (behind the command) and the sampling state read once
    // for it.
    int Dispatch(const char* frame, std::string_view data, int32_t sampling);
    // Once the first bytes of a long N00 or N01 frame are in: when the part continues the
    // message being joined (or begins one that is kept), room right where its bytes belong,
    // which the part's bytes already in the head are copied to; the rest of the frame is
    // received behind them, and Join finds the part in place. nullptr: the frame is received
    // whole into the frame buffer, and Join copies its bytes.
    char* PlaceRest(std::string_view head, size_t rest);
    // The room a kept message is joined in: its one part, or all of its parts and the end of
    // the last part's frame, received behind its bytes.
    static size_t MessageRoom(int parts, size_t firstPart);
    // Gives the room PlaceRest took and no message used back.
    void GiveBackReady();
    // Before each frame: waits while the result room in use is at its ceiling (see
    // CResultBuffers::MayTake), so that the sensor waits on the network until the writer has
    // made room, or, with nothing stored, while its own room is at the allowance. A search
    // answer, which needs no room, and what a sensor that has stopped sending has sent still
    // come in. False when the server shuts down meanwhile.
    bool WaitForRoom();
    bool WaitForRoomToRead();
    void LetGoWhenQuiet();
    // The result room this connection holds: its open messages and the images and image
    // information of the result it is building.
    size_t OwnRoom() const;
    // The frame the sensor has begun to send is a search answer (its command is in); `begun`
    // tells whether any of it is.
    bool SearchAnswerComing(bool& begun) const;

    Step OnSearchReply(std::string_view data);
    Step OnResultPart(std::string_view data, int32_t sampling);
    Step OnData(std::string_view data, int32_t sampling);
    // Stores the result whose last data part has come, by what its part 0 decided, in the
    // store filling when it is added: the reply status. The store takes over the joined
    // buffers.
    int StoreResult();
    Step OnImage(std::string_view data);
    Step OnImageInfo(std::string_view data);

    // Takes a part into the assembly. An index 0 begins a message (an open one is dropped),
    // with `keep` and `sampling` held for all of its parts; any other index must be the next
    // of the open message, or the message is passed over until its last part.
    // The room of a kept message comes from the context's result buffers.
    Joined Join(Assembly& assembly, const Part& part, bool keep, int32_t sampling);
    // Replies with the command and status; false when the reply could not be sent.
    bool Reply(std::string_view command, int status);
    // Notice 23 for a part answered 00.
    void AnnounceStored();
    // The reply to the last part of a message, and its notice when it is 00.
    Step Answer(std::string_view command, int status);
    // Drops the images and the image information of the result being built.
    void DropPending();

    CResultServer& server_;
    LinkContext& context_;
    CMsgQueue& queue_;
    UniqueFd socket_;
    // Its claim on the result room, told its own room before each frame (WaitForRoom).
    CResultBuffers::Reader roomReader_{context_.resultBuffers};
    int station_ = 0;
    uint16_t type_ = 0; // of the latest N00 on this connection
    uint16_t partKind_ = RESULT_PART_DATA;
    Assembly data_;
    Assembly image_;
    std::string imageName_;
    bool imageRefused_ = false; // its name failed the check: answered 20, nothing kept
    ResultBytes imageInfo_;
    ImageList images_;
    // The frame being handled came in two pieces: its data behind the fields, up to the
    // checksum, lies in `placed_` (where PlaceRest said).
    bool placedFrame_ = false;
    std::string_view placed_;
    // The sampling state the frame's head was read by (PlaceRest), placed or not: the frame is
    // handled by it. None when PlaceRest read no state for the frame.
    std::optional<int32_t> headSampling_;
    // The frame being handled is counted in the context's resultsBeingStored (ReadSampling).
    bool frameCounted_ = false;
    // The result being joined, begun while the collection stores, is counted there too from
    // its first part until it is stored or given up, or its sensor is quiet between two parts
    // as long as a holder of the overdraft may be: the run's last drain waits for it between
    // its parts as well (CountResult, LetGoWhenQuiet).
    bool resultCounted_ = false;
    // Signalled when room may have been made while WaitForRoom waits; made at its first wait.
    UniqueFd roomWake_;
};

// The thread procedure of channel 2: waits until the main window has registered for the
// queue's notices, then runs a CResultServer inside the busy counter. -1 when the server
// could not listen, else 0. A WC_QUIT that comes before the main window ends it at once.
int ResultServerThread(LinkContext& context);
// The thread procedure of one accepted connection; the listener has entered it already.
void ResultConnectionThread(CResultServer& server, UniqueFd socket);

// Starts ResultServerThread on a thread of its own.
std::thread StartResultServer(LinkContext& context);
// The shut-down of the result server, for programs and tests alike: posts WC_QUIT to channel
// 2, then shuts the listening socket and every open connection down, so that the server
// thread ends soon after (a server still starting finds the WC_QUIT and does not listen).
void ShutDownResultServer(LinkContext& context);
// ShutDownResultServer, then the wait for the busy counter, at most `wait`. When the thread
// has ended, joins it and returns 0; otherwise lets it go and returns -1.
int StopResultServer(LinkContext& context, std::thread& thread, std::chrono::milliseconds wait = std::chrono::seconds(10));
