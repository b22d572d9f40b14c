#include "link/result_server.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <span>
#include <sys/socket.h>
#include <system_error>
#include <utility>

#include "link/file_util.h"
#include "link/link_threads.h"
#include "link/rda410sp_ini.h"
#include "link/wire_fields.h"
#include "link/worker_code.h"
#include "platform/system_time.h"

namespace {

constexpr std::string_view kImageInfoName = "image.inf";

// The comma-ended fields that open a frame's data, every one of them; `rest` is what
// follows the comma after the last one: the raw bytes, where the frame has them.
bool TakeFields(std::string_view data, std::span<std::string_view> fields, std::string_view& rest)
{
    return SplitFields(data, fields, rest) == fields.size();
}

// The value of two characters read as a hexadecimal byte; any other character counts as 0.
int HexByte(std::string_view two)
{
    return static_cast<int>(CLinkSocket::ParseHex(two.substr(0, 2)) & 0xFF);
}

int ReadResultPort()
{
    CRda410spIni ini;
    if (!ini.SetFileName(RDA410SP_INI_NAME))
        return DEFAULT_HARVMONPORT;
    return PortOrDefault(ini.GetEtherValue(ETHER_HARVMON), DEFAULT_HARVMONPORT);
}

} // namespace

// ---- the server -------------------------------------------------------------------------

CResultServer::CResultServer(LinkContext& context) : context_(context), link_(ReadResultPort())
{
    std::lock_guard lock(context_.resultServerMutex);
    context_.resultServer = this;
    // Created unowned and never waited on: it tells that a result server runs.
    context_.resultMutex = NamedMutex::Open(kResultMutexName);
}

CResultServer::~CResultServer()
{
    std::lock_guard lock(context_.resultServerMutex);
    if (context_.resultServer == this)
        context_.resultServer = nullptr;
    context_.resultMutex.reset();
}

void CResultServer::EnterConnection()
{
    std::lock_guard lock(mutex_);
    ++connections_;
}

void CResultServer::LeaveConnection()
{
    std::lock_guard lock(mutex_);
    // Told under the mutex: the listener may destroy the server as soon as it sees 0.
    if (--connections_ <= 0)
        noConnection_.notify_all();
}

bool CResultServer::WaitConnections(std::optional<std::chrono::milliseconds> wait)
{
    std::unique_lock lock(mutex_);
    const auto none = [this] { return connections_ <= 0; };
    if (!wait) {
        noConnection_.wait(lock, none);
        return true;
    }
    return noConnection_.wait_for(lock, *wait, none);
}

void CResultServer::ShutdownSockets()
{
    // Under the mutex, so that no socket is closed (and its number reused) meanwhile.
    std::lock_guard lock(mutex_);
    shuttingDown_ = true;
    if (listenSocket_ >= 0)
        ::shutdown(listenSocket_, SHUT_RDWR);
    for (const int socket : sockets_)
        ::shutdown(socket, SHUT_RDWR);
}

bool CResultServer::ShuttingDown()
{
    std::lock_guard lock(mutex_);
    return shuttingDown_;
}

void CResultServer::RegisterSocket(int socket)
{
    std::lock_guard lock(mutex_);
    sockets_.insert(socket);
    if (shuttingDown_)
        ::shutdown(socket, SHUT_RDWR);
}

void CResultServer::UnregisterSocket(int socket)
{
    std::lock_guard lock(mutex_);
    sockets_.erase(socket);
}

int CResultServer::Run()
{
    CMsgQueue& queue = context_.queue;
    UniqueFd listener;
    int result = 0;
    if (!link_.OpenListenSocket(listener).Ok()) {
        result = -1;
    } else {
        {
            std::lock_guard lock(mutex_);
            listenSocket_ = listener.Get();
            if (shuttingDown_)
                ::shutdown(listenSocket_, SHUT_RDWR);
        }
        // A shut-down that came before this server entered the context finds only its quit.
        if (queue.HasMessage(QUEUE_SERVER, WC_QUIT) == 1)
            ShutdownSockets();
        queue.PostInt(QUEUE_SERVER, QUEUE_GUI, WN_SERVER_LISTENING, listener.Get());

        bool end = false;
        while (!end) {
            UniqueFd accepted;
            if (link_.Accept(listener.Get(), accepted).Ok()) {
                // Entered before the thread starts, so the end of Run cannot miss it.
                EnterConnection();
                try {
                    std::thread(ResultConnectionThread, std::ref(*this), std::move(accepted)).detach();
                } catch (const std::system_error&) {
                    LeaveConnection(); // the socket went with the thread that never started
                }
                continue;
            }
            // The accept failed: a shut-down, or a fault that would fail again at once. A
            // shut-down ends the loop even when its WC_QUIT found no room in the queue;
            // otherwise wait for a message a while rather than spin.
            end = ShuttingDown();
            if (!end && queue.CountMessages(QUEUE_SERVER) <= 0 && !queue.WaitForMessage(QUEUE_SERVER, kQuietAcceptWait))
                continue;
            while (queue.CountMessages(QUEUE_SERVER) > 0) {
                QueueMessage message;
                if (queue.Receive(QUEUE_SERVER, message) == 0 && message.code == WC_QUIT)
                    end = true;
            }
        }
        std::lock_guard lock(mutex_);
        listenSocket_ = -1;
        listener.Reset();
    }
    WaitConnections();
    return result;
}

// ---- one connection ---------------------------------------------------------------------

CResultConnection::CResultConnection(CResultServer& server, UniqueFd socket)
    : server_(server), context_(server.Context()), queue_(server.Context().queue), socket_(std::move(socket))
{
}

CResultConnection::~CResultConnection()
{
    CountResult(false);
}

void CResultConnection::CountResult(bool counted)
{
    if (counted == resultCounted_)
        return;
    resultCounted_ = counted;
    if (counted)
        ++context_.resultsBeingStored;
    else
        --context_.resultsBeingStored;
}

int CResultConnection::ReceiveLoop()
{
    const int socket = socket_.Get();
    server_.RegisterSocket(socket);
    {
        // Not cleared first: a frame is read before it is looked at, and only the pages a
        // frame reaches are ever touched.
        auto buffer = std::make_unique_for_overwrite<LinkBuffer>();
        // Quiet between frames for as long as the sensor likes; inside a frame, each wait is
        // bounded, so a stalled frame cannot hold the connection for ever.
        const LinkWait frameWait(context_.resultFrameWait);
        const CLinkSocket::FramePlace place = [this](std::string_view head, size_t rest) { return PlaceRest(head, rest); };
        for (;;) {
            if (!WaitForRoom())
                break;
            placedFrame_ = false;
            headSampling_.reset();
            // A result's frame that read the collection running (ReadSampling, at its head
            // when PlaceRest looks at it) stays counted until it has been dispatched, or
            // has failed.
            const FrameCount counted{*this};
            const LinkResult received = server_.Link().Receive(socket, *buffer, std::nullopt, frameWait, place);
            if (!received.Ok())
                break;
            const int end = placedFrame_
                                ? Dispatch(buffer->data(),
                                           std::string_view(buffer->data() + LINK_REQUEST_DATA_OFFSET,
                                                            CLinkSocket::kFrameHead - LINK_REQUEST_DATA_OFFSET),
                                           *headSampling_)
                                : DispatchFrame(buffer->data(), received.value);
            GiveBackReady();
            if (end != 0)
                break;
        }
    }
    server_.UnregisterSocket(socket);
    ::shutdown(socket, SHUT_RDWR);
    socket_.Reset();
    CountResult(false);
    data_ = Assembly{};
    DropPending();
    return 0;
}

int CResultConnection::DispatchFrame(const char* frame, int length)
{
    const FrameCount counted{*this};
    // Between the command and the checksum; the state is read once per frame: a frame whose
    // head PlaceRest looked at and left in the frame buffer goes by the state its head read
    // (and was counted by), though the collection may have stopped while its rest came in.
    const std::optional<int32_t> head = std::exchange(headSampling_, std::nullopt);
    return Dispatch(frame,
                    std::string_view(frame + LINK_REQUEST_DATA_OFFSET, static_cast<size_t>(length - LINK_REQUEST_OVERHEAD)),
                    head ? *head : ReadSampling(std::string_view(frame + LINK_COMMAND_OFFSET, 3)));
}

void CResultConnection::EndFrameCount()
{
    if (frameCounted_)
        --context_.resultsBeingStored;
    frameCounted_ = false;
}

int32_t CResultConnection::ReadSampling(std::string_view command)
{
    // Only a result's data can end it and store it.
    if (command != "N00")
        return context_.samplingState.load();
    // Counted before the state is read: a frame that read the collection running and is
    // preempted before it stores its result, or whose bytes come after the run's end, is
    // waited for by the run's last drain. A frame that reads it stopped stores nothing, unless
    // it goes on a result whose first part read it running (that part decides).
    if (!frameCounted_) {
        ++context_.resultsBeingStored;
        frameCounted_ = true;
    }
    const int32_t sampling = context_.samplingState.load();
    const auto stores = [](int32_t state) { return state != SAMPLING_STOPPED && state != SAMPLING_OUTPUT_DATA; };
    if (!stores(sampling) && !(data_.active && !data_.passedOver && stores(data_.sampling)))
        EndFrameCount();
    return sampling;
}

int CResultConnection::Dispatch(const char* frame, std::string_view data, int32_t sampling)
{
    const std::string_view command(frame + LINK_COMMAND_OFFSET, 3);
    station_ = static_cast<int>(CLinkSocket::ParseHex(std::string_view(frame + LINK_STATION_OFFSET, 2)));
    queue_.Post(QUEUE_SERVER, QUEUE_GUI, WN_FRAME_RECEIVED);
    const bool takesImages = sampling == SAMPLING_IMAGES || sampling == SAMPLING_RESULTS_AND_IMAGES;

    Step step = Step::end;
    if (command == "N10") {
        step = OnSearchReply(data);
    } else if (command == "N00") {
        partKind_ = RESULT_PART_DATA;
        step = OnResultPart(data, sampling);
    } else if (command == "N01" || command == "N02") {
        partKind_ = command == "N01" ? RESULT_PART_IMAGE : RESULT_PART_IMAGE_INFO;
        // An image begun while images were collected is joined to its end, whatever the
        // state meanwhile.
        const bool imageOpen = partKind_ == RESULT_PART_IMAGE && image_.active && !image_.passedOver;
        step = takesImages || imageOpen ? OnResultPart(data, sampling) : Reply(command, 20) ? Step::goOn : Step::end;
    }
    return step == Step::end ? 1 : 0;
}

CResultConnection::Step CResultConnection::OnSearchReply(std::string_view data)
{
    std::string_view fields[2];
    std::string_view rest;
    if (!TakeFields(data, fields, rest))
        return Step::end;
    const std::string_view stationText = fields[0];
    const std::string_view address = fields[1];
    // The model runs to its comma, or to the end of the data.
    const std::string_view model = rest.substr(0, rest.find(','));
    if (stationText.empty() || stationText.size() > 2 || address.size() < 8 || model.size() > RESULT_MAX_MODEL)
        return Step::end;
    const int station = static_cast<int>(CLinkSocket::ParseHex(stationText));
    Reply("N10", 0);
    // The reply goes to the header's station, the search table takes the data's.
    queue_.PostInt5Str(QUEUE_SERVER, QUEUE_WORKER, WC_SEARCH_REPLY, HexByte(address.substr(0, 2)),
                       HexByte(address.substr(2, 2)), HexByte(address.substr(4, 2)), HexByte(address.substr(6, 2)),
                       station, model);
    return Step::end;
}

CResultConnection::Step CResultConnection::OnResultPart(std::string_view data, int32_t sampling)
{
    switch (partKind_) {
    case RESULT_PART_DATA:
        return OnData(data, sampling);
    case RESULT_PART_IMAGE:
        return OnImage(data);
    default:
        return OnImageInfo(data);
    }
}

CResultConnection::Joined CResultConnection::Join(Assembly& assembly, const Part& part, bool keep, int32_t sampling)
{
    if (part.index == 0) {
        // A message begins; one still open (a sensor that restarted it) is dropped. The room
        // its first part was received into, when PlaceRest took some, is its room.
        ResultBytes ready = std::move(assembly.ready);
        assembly = Assembly{};
        assembly.active = true;
        assembly.keep = keep;
        assembly.sampling = sampling;
        assembly.parts = part.parts;
        if (keep) {
            const size_t room = MessageRoom(part.parts, part.bytes.size());
            try {
                if (ready.size() >= room) {
                    assembly.bytes = std::move(ready);
                } else {
                    assembly.bytes = context_.resultBuffers.Take(room);
                    assembly.bytes.resize(room);
                }
            } catch (const std::bad_alloc&) {
                assembly.bufferFailed = true;
            }
        }
        // Kept to the end of the frame: the part's bytes may lie in it.
        assembly.ready = std::move(ready);
    } else if (assembly.passedOver || !assembly.active || part.parts != assembly.parts
               || part.index != assembly.nextIndex) {
        // Not the next part of the open message: the message is passed over, nothing of it
        // kept, until the part that says it is its last.
        assembly = Assembly{};
        if (part.index == part.parts - 1)
            return Joined::passedOverLast;
        assembly.active = true;
        assembly.passedOver = true;
        return Joined::passedOver;
    }
    if (assembly.received + part.bytes.size() > static_cast<size_t>(assembly.parts) * LINK_BLOCK_SIZE)
        return Joined::broken;
    // Joined within the room taken at the first part: never a reallocation. A part that
    // PlaceRest placed is where it belongs already.
    if (assembly.keep && !assembly.bufferFailed && !part.bytes.empty()) {
        char* const at = assembly.bytes.data() + assembly.received;
        if (part.bytes.data() != at)
            std::memcpy(at, part.bytes.data(), part.bytes.size());
    }
    assembly.received += part.bytes.size();
    if (++assembly.nextIndex < assembly.parts)
        return Joined::part;
    assembly.active = false;
    return Joined::complete;
}

namespace {

// Parts, index and length of a part frame, checked against the limits and the bytes that
// follow the fields.
bool ParsePartNumbers(std::string_view partsText, std::string_view indexText, std::string_view lengthText,
                      size_t following, int& parts, int& index, int& length)
{
    if (!ParseCount(partsText, parts) || !ParseCount(indexText, index) || !ParseCount(lengthText, length))
        return false;
    return parts >= 1 && parts <= RESULT_MAX_PARTS && index < parts && static_cast<size_t>(length) <= following;
}

// The same, with the part's bytes taken from what follows the fields.
bool ReadPartNumbers(std::string_view partsText, std::string_view indexText, std::string_view lengthText,
                     std::string_view rest, int& parts, int& index, std::string_view& bytes)
{
    int length = 0;
    if (!ParsePartNumbers(partsText, indexText, lengthText, rest.size(), parts, index, length))
        return false;
    bytes = rest.substr(0, static_cast<size_t>(length));
    return true;
}

} // namespace

CResultConnection::Step CResultConnection::OnData(std::string_view data, int32_t sampling)
{
    std::string_view fields[4];
    std::string_view rest;
    Part part;
    int type = 0;
    const bool split = TakeFields(data, fields, rest);
    if (placedFrame_)
        rest = placed_;
    if (!split || !ReadPartNumbers(fields[0], fields[1], fields[3], rest, part.parts, part.index, part.bytes)
        || !ParseCount(fields[2], type) || type > 0xFFFF)
        return Step::end;
    const bool keep = sampling == SAMPLING_RESULTS || sampling == SAMPLING_RESULTS_AND_IMAGES;
    const Joined joined = Join(data_, part, keep, sampling);
    // Between its parts, a result that will be stored is waited for by the run's last drain.
    CountResult(joined == Joined::part && data_.sampling != SAMPLING_STOPPED
                && data_.sampling != SAMPLING_OUTPUT_DATA);
    if (joined == Joined::broken)
        return Step::end;
    type_ = static_cast<uint16_t>(type);
    if (joined == Joined::part || joined == Joined::passedOver)
        return Step::goOn; // only the last part is answered
    // The result ends here, stored or not; the store keeps copies of its own.
    const size_t images = images_.size();
    const int status = joined == Joined::complete ? StoreResult() : 20;
    // Stored or not, the result is settled: the answer and the notices that follow may wait
    // for room in the queue, and the end of a run need not wait for them.
    EndFrameCount();
    data_ = Assembly{};
    DropPending();
    const Step step = Answer("N00", status);
    // Once the sensor has its answer, leftovers of the records the writer has removed are
    // freed here, off the writer's thread.
    context_.resultBuffers.FreeSetAside(CResultBuffers::LeftoversToFree(images));
    return step;
}

int CResultConnection::StoreResult()
{
    Assembly& result = data_;
    if (result.sampling == SAMPLING_STOPPED)
        ++context_.uncollectedResultCount;
    if (result.sampling == SAMPLING_STOPPED || result.sampling == SAMPLING_OUTPUT_DATA)
        return 0;
    // Its first part decided that it is stored, though the collection may have stopped since:
    // counted while it is stored, so that the run's last drain takes it.
    ++context_.resultsBeingStored;
    const struct Stored {
        std::atomic<int32_t>& count;
        ~Stored() { --count; }
    } stored{context_.resultsBeingStored};
    if (result.keep && result.bufferFailed)
        return 20; // the result was not kept: the sensor must not count it as stored
    // The store takes the joined buffers over: the bytes are not copied again.
    const auto images = static_cast<int32_t>(images_.size());
    HeldResult held;
    if (result.keep) {
        held.data = std::move(result.bytes);
        held.data.resize(result.received);
    }
    held.images = std::move(images_);
    held.imageInfo = std::move(imageInfo_);
    int status = 20;
    try {
        held.name = kImageInfoName;
        held.arrivalTime = LocalSystemTime();
        status = context_.AddToFillingStore(station_, type_, std::move(held)) == RESULT_STORE_OK ? 0 : 20;
    } catch (const std::bad_alloc&) {
        status = 20;
    }
    if (status == 0 && result.keep)
        ++context_.receivedResultCount;
    // Images are counted as they are stored, with their result: those that an N02, the end of
    // the connection or a result that is not stored drops were never received for the user.
    if (status == 0)
        context_.receivedImageCount += images;
    return status;
}

// Called while images are collected, and for the parts of an image begun then.
CResultConnection::Step CResultConnection::OnImage(std::string_view data)
{
    std::string_view fields[4];
    std::string_view rest;
    if (!TakeFields(data, fields, rest))
        return Step::end;
    if (placedFrame_)
        rest = placed_;
    const std::string_view name = fields[2];
    // A part without a file name is passed over: nothing kept, no reply, no notice.
    if (name.empty())
        return Step::goOn;
    Part part;
    if (!ReadPartNumbers(fields[0], fields[1], fields[3], rest, part.parts, part.index, part.bytes))
        return Step::end;
    if (part.index == 0) {
        imageRefused_ = false;
        imageName_.clear();
    }
    // The name becomes part of a path when the image is written: a part whose name fails the
    // check is refused with 20 as it comes, as a refused image always is, and none of the
    // image is kept.
    std::string unused;
    const bool nameRefused = !CFileUtil::JoinWireName("", name, unused);
    if (nameRefused)
        imageRefused_ = true;
    const Joined joined = Join(image_, part, !imageRefused_, SAMPLING_IMAGES);
    if (joined == Joined::broken)
        return Step::end;
    if (joined == Joined::passedOver || joined == Joined::passedOverLast) {
        imageName_.clear();
        imageRefused_ = false;
        if (joined == Joined::passedOverLast || nameRefused)
            return Reply("N01", 20) ? Step::goOn : Step::end;
        return Step::goOn;
    }
    if (imageRefused_)
        Release(image_.bytes);
    else
        imageName_.assign(name);
    if (joined == Joined::part) {
        if (nameRefused && !Reply("N01", 20))
            return Step::end;
        return Step::goOn;
    }

    int status = 20;
    if (!imageRefused_ && !image_.bufferFailed) {
        try {
            image_.bytes.resize(image_.received);
            images_.push_back(ImageRecord{std::move(image_.bytes), imageName_});
            status = 0;
        } catch (const std::bad_alloc&) {
        }
    }
    image_ = Assembly{};
    imageName_.clear();
    imageRefused_ = false;
    return Answer("N01", status);
}

CResultConnection::Step CResultConnection::OnImageInfo(std::string_view data)
{
    std::string_view fields[1];
    std::string_view rest;
    int length = 0;
    if (!TakeFields(data, fields, rest) || !ParseCount(fields[0], length) || length > LINK_BLOCK_SIZE
        || static_cast<size_t>(length) > rest.size())
        return Step::end;
    // An N02 begins a new result: what was pending of the last one goes.
    DropPending();
    int status = 0;
    try {
        imageInfo_ = context_.resultBuffers.Take(static_cast<size_t>(length));
        imageInfo_.assign(rest.begin(), rest.begin() + length);
    } catch (const std::bad_alloc&) {
        Release(imageInfo_);
        status = 20;
    }
    return Answer("N02", status);
}

size_t CResultConnection::MessageRoom(int parts, size_t firstPart)
{
    // The checksum and the CR of a part's frame are received behind its bytes.
    constexpr size_t kFrameEnd = 3;
    return parts == 1 ? firstPart : static_cast<size_t>(parts) * LINK_BLOCK_SIZE + kFrameEnd;
}

char* CResultConnection::PlaceRest(std::string_view head, size_t rest)
{
    placedFrame_ = false;
    const std::string_view command = head.substr(LINK_COMMAND_OFFSET, 3);
    const bool data = command == "N00";
    if (!data && command != "N01")
        return nullptr;
    std::string_view fields[4];
    std::string_view inHead;
    if (!TakeFields(head.substr(LINK_REQUEST_DATA_OFFSET), fields, inHead))
        return nullptr; // the fields run on beyond the head
    // The part's bytes, anything behind them, the checksum and the CR.
    const size_t space = inHead.size() + rest;
    constexpr size_t kFrameEnd = 3;
    int parts = 0;
    int index = 0;
    int length = 0;
    if (!ParsePartNumbers(fields[0], fields[1], fields[3], space - kFrameEnd, parts, index, length))
        return nullptr;
    const int32_t sampling = ReadSampling(command);
    headSampling_ = sampling;
    Assembly& assembly = data ? data_ : image_;
    bool keep = false;
    if (data) {
        keep = sampling == SAMPLING_RESULTS || sampling == SAMPLING_RESULTS_AND_IMAGES;
    } else {
        // As Dispatch and OnImage decide: an image is joined while images are collected, or
        // when it was begun then; a part without a name or with one that fails is not kept.
        const bool takesImages = sampling == SAMPLING_IMAGES || sampling == SAMPLING_RESULTS_AND_IMAGES;
        std::string unused;
        keep = (takesImages || (assembly.active && !assembly.passedOver)) && !fields[2].empty()
               && CFileUtil::JoinWireName("", fields[2], unused) && (index == 0 || !imageRefused_);
    }
    if (!keep)
        return nullptr;
    char* at = nullptr;
    if (index == 0) {
        const size_t room = std::max(MessageRoom(parts, static_cast<size_t>(length)), space);
        try {
            assembly.ready = context_.resultBuffers.Take(room);
            assembly.ready.resize(room);
        } catch (const std::bad_alloc&) {
            Release(assembly.ready);
            return nullptr;
        }
        at = assembly.ready.data();
    } else if (assembly.active && !assembly.passedOver && assembly.keep && !assembly.bufferFailed
               && parts == assembly.parts && index == assembly.nextIndex
               && assembly.bytes.size() - assembly.received >= space) {
        at = assembly.bytes.data() + assembly.received;
    } else {
        return nullptr;
    }
    std::memcpy(at, inHead.data(), inHead.size());
    placedFrame_ = true;
    placed_ = std::string_view(at, space - kFrameEnd);
    return at + inHead.size();
}

void CResultConnection::GiveBackReady()
{
    for (Assembly* assembly : {&data_, &image_})
        Release(assembly->ready);
}

bool CResultConnection::Reply(std::string_view command, int status)
{
    return server_.Link().SendReply(socket_.Get(), station_, command, status, nullptr, 0).Ok();
}

CResultConnection::Step CResultConnection::Answer(std::string_view command, int status)
{
    if (!Reply(command, status))
        return Step::end;
    if (status == 0)
        AnnounceStored();
    return Step::goOn;
}

void CResultConnection::AnnounceStored()
{
    // The name text is always empty, so the notice's text ends in a blank.
    queue_.PostInt4Str(QUEUE_SERVER, QUEUE_GUI, WN_RESULT_STORED, station_, type_, partKind_, 0, "");
}

void CResultConnection::DropPending()
{
    images_.clear();
    Release(imageInfo_);
    image_ = Assembly{};
    imageName_.clear();
    imageRefused_ = false;
}

// ---- threads and shut-down --------------------------------------------------------------

void ResultConnectionThread(CResultServer& server, UniqueFd socket)
{
    {
        CResultConnection connection(server, std::move(socket));
        connection.ReceiveLoop();
    }
    // The last use of the server: it may be gone right after.
    server.LeaveConnection();
}

int ResultServerThread(LinkContext& context)
{
    CMsgQueue& queue = context.queue;
    while (!queue.WaitForNotifyWindow(QUEUE_SERVER)) {
        bool quit = false;
        while (queue.CountMessages(QUEUE_SERVER) > 0) {
            QueueMessage message;
            if (queue.Receive(QUEUE_SERVER, message) == 0 && message.code == WC_QUIT)
                quit = true;
        }
        if (quit)
            return 0;
    }
    context.busyCounter.Enter();
    int result = 0;
    {
        CResultServer server(context);
        result = server.Run();
    }
    context.busyCounter.Leave();
    return result;
}

std::thread StartResultServer(LinkContext& context)
{
    return std::thread([&context] { ResultServerThread(context); });
}

void ShutDownResultServer(LinkContext& context)
{
    // The quit first: a server that is still starting finds it before it would wait.
    context.queue.Post(QUEUE_GUI, QUEUE_SERVER, WC_QUIT);
    std::lock_guard lock(context.resultServerMutex);
    if (context.resultServer)
        context.resultServer->ShutdownSockets();
}

int StopResultServer(LinkContext& context, std::thread& thread, std::chrono::milliseconds wait)
{
    ShutDownResultServer(context);
    const bool ended = context.busyCounter.Wait(static_cast<int>(wait.count())) == 0;
    JoinOrLetGo(thread, ended);
    return ended ? 0 : -1;
}
