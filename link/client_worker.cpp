// The client worker's thread, its receive loop, its dispatch and the error and cancel posts
// that every transfer step shares.
#include "link/client_worker.h"

#include <cstring>

#include "link/wire_fields.h"
#include "link/worker_code.h"

// Codes without a route are taken off the queue and dropped.
const CClientWorker::Route CClientWorker::kRoutes[] = {
    {WC_SEARCH, WC_SEARCH, &CClientWorker::OnSearch},
    {WC_SEARCH_TIMEOUT, WC_SEARCH_TIMEOUT, &CClientWorker::OnSearch},
    {WC_SEARCH_REPLY, WC_SEARCH_REPLY, &CClientWorker::OnSearch},
    {WC_SET_STATION_IP, WC_SET_STATION_IP, &CClientWorker::OnSetStationIp},
    {WC_READ_VERSION, WC_READ_VERSION, &CClientWorker::OnVersionCode},
    {WC_READ_START, WC_READ_ERROR, &CClientWorker::OnRead},
    {WC_IMAGE_START, WC_IMAGE_CONNECTED, &CClientWorker::OnRead},
    {WC_IMAGE_ERROR, WC_IMAGE_ERROR, &CClientWorker::OnRead},
    {WC_WRITE_START, WC_WRITE_ERROR, &CClientWorker::OnWrite},
    {WC_SEND_START, WC_SEND_START, &CClientWorker::OnSendControl},
    {WC_SEND_STOP, WC_SEND_STOP, &CClientWorker::OnSendControl},
    {WC_ONLINE_START, WC_ONLINE_START, &CClientWorker::OnOnlineStart},
    {WC_ONLINE_STOP, WC_ONLINE_STOP, &CClientWorker::OnOnlineStop},
    {WC_SEND_D10, WC_SEND_D10, &CClientWorker::OnSendD1x},
    {WC_SEND_D11, WC_SEND_D11, &CClientWorker::OnSendD1x},
};

CClientWorker::CClientWorker(LinkContext& context, ClientWorkerOptions options)
    : context_(context), options_(std::move(options))
{
    // Read from the member, because the constructor's parameter has already been moved from.
    link_.SetReplyWait(options_.replyWait);
}

CClientWorker::~CClientWorker()
{
    // The receive thread works on this object's fields, so it is joined before any member is
    // destroyed; the closing notice follows once it has ended.
    EndOnlineReception();
    Queue().Post(kOwnChannel, QUEUE_GUI, WN_ONLINE_STOPPED);
}

int CClientWorker::Run()
{
    // A failed receive is passed over and the loop waits again; only a dispatched WC_QUIT leaves
    // it.
    for (;;) {
        QueueMessage message;
        if (Queue().Receive(kOwnChannel, message) == 0 && Dispatch(message) == 1)
            return 0;
    }
}

int CClientWorker::Dispatch(const QueueMessage& message)
{
    if (message.code == WC_QUIT)
        return 1;
    // The message is const, so the split works on a copy. The zero fill and the size less one keep
    // it terminated even when the text is cut. The arguments live only until this call returns: a
    // handler copies what it keeps.
    char text[CMsgQueue::kArgBufferSize] = {};
    std::strncpy(text, message.text, sizeof text - 1);
    std::array<char*, CMsgQueue::kMaxArgs> args{};
    const int count = CMsgQueue::SplitArgs(text, args);
    // Both ends of a range count and the first match wins, so overlapping routes would hide the
    // later one.
    for (const Route& route : kRoutes)
        if (message.code >= route.first && message.code <= route.last) {
            (this->*route.handler)(message, Args(args.data(), static_cast<size_t>(count)));
            break;
        }
    return 0;
}

// A missing argument, a malformed one and a real 0 all look alike to the caller.
int CClientWorker::ArgInt(Args args, size_t index)
{
    int32_t value = 0;
    return index < args.size() && ParseDecimal(args[index], value) ? value : 0;
}

void CClientWorker::OnVersionCode(const QueueMessage&, Args args)
{
    OnReadVersion(ArgInt(args, 0));
}

// The check captures this worker, so the result must not outlive it.
WaitGiveUp CClientWorker::GiveUpOn(bool (CClientWorker::*check)())
{
    return WaitGiveUp([this, check] { return (this->*check)(); }, Queue().ArrivalDescriptor(kOwnChannel));
}

// The codes stay queued, so the step that sees one returns and the receive loop still dispatches
// it.
bool CClientWorker::AnyQueued(std::initializer_list<int32_t> codes)
{
    if (Queue().CountMessages(kOwnChannel) <= 0)
        return false;
    for (const int32_t code : codes)
        if (Queue().HasMessage(kOwnChannel, code) == 1)
            return true;
    return false;
}

bool CClientWorker::ReadCancelled()
{
    // The Write mode cancels its read of the sensor's system file with WC_WRITE_CANCEL.
    return AnyQueued({WC_READ_CANCEL, WC_WRITE_CANCEL, WC_READ_STOP, WC_READ_ERROR, WC_QUIT});
}

// Narrower than ReadCancelled: a waiting WC_READ_ERROR or WC_QUIT does not keep an error from
// being queued.
bool CClientWorker::CancelQueued()
{
    return AnyQueued({WC_READ_CANCEL, WC_WRITE_CANCEL, WC_READ_STOP});
}

void CClientWorker::PostReadError(int error)
{
    if (!CancelQueued())
        QueueEnd(WC_READ_ERROR, error);
}

void CClientWorker::PostImageError(int error)
{
    if (!CancelQueued())
        QueueEnd(WC_IMAGE_ERROR, error);
}

int ClientWorkerThread(LinkContext& context, ClientWorkerOptions options)
{
    CMsgQueue& queue = context.queue;
    // Each round looks for WC_QUIT without taking it, so a shut-down before the window registers
    // ends the thread with no worker built and the busy counter untouched.
    while (!queue.WaitForNotifyWindow(QUEUE_WORKER)) {
        if (queue.HasMessage(QUEUE_WORKER, WC_QUIT) == 1)
            return 0;
        // Messages for the worker stay queued until the main window is there.
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // The inner block destroys the worker before Leave, so the counter also covers the join and
    // the last notice of its destructor.
    context.busyCounter.Enter();
    {
        CClientWorker worker(context, std::move(options));
        worker.Run();
    }
    context.busyCounter.Leave();
    return 0;
}

std::thread StartClientWorker(LinkContext& context, ClientWorkerOptions options)
{
    // The context is captured by reference and must outlive the thread; the options are moved in,
    // and the lambda is mutable so they can be moved on.
    return std::thread(
        [&context, options = std::move(options)]() mutable { ClientWorkerThread(context, std::move(options)); });
}
