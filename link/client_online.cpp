// The online reception: a connection to the sensor's tool port held open while a thread of
// its own receives the text frames the sensor sends and hands them to the received-text logger.
#include <cstring>
#include <memory>
#include <string>
#include <sys/socket.h>
#include <system_error>

#include "link/client_worker.h"
#include "link/received_text_logger.h"
#include "link/worker_code.h"

void CClientWorker::OnOnlineStart(const QueueMessage&, Args args)
{
    const int station = ArgInt(args, 0);
    int result = -1;
    // A reception that runs keeps its socket; one that ended by itself is joined first.
    if (!OnlineHoldsSocket()) {
        if (onlineThread_.joinable())
            onlineThread_.join();
        // A transfer still set up would run its queued step on the socket the reception
        // reads: it ends first.
        StopSetUpTransfer();
        currentStation_ = station;
        onlineStation_ = station;
        onlineFileMode_ = ArgInt(args, 1);
        onlineRotationUnit_ = ArgInt(args, 2);
        onlineLineLimit_ = ArgInt(args, 3);
        std::string folder = args.size() > 5 ? args[5] : "";
        while (!folder.empty() && folder.front() == '"')
            folder.erase(0, 1);
        while (!folder.empty() && folder.back() == '"')
            folder.pop_back();
        onlineFolder_ = folder;
        onlineStop_ = false;
        // A sensor that does not answer is given up on the stop or the shut-down. Asked at the
        // wait's periodic check, not as each message is posted (GiveUpOn): a stop that comes
        // while the start is under way leaves a sensor that answers at once connected, so the
        // start succeeds and the stop then ends it, instead of failing as a station that did
        // not start.
        const auto givenUp = [this] { return AnyQueued({WC_QUIT, WC_ONLINE_STOP}); };
        if (ConnectStation() == 0 && link_.Connect(stationSocket_.Get(), givenUp).Ok()) {
            onlineReceiving_ = true;
            try {
                onlineThread_ = std::thread(OnlineReceiveThread, std::ref(*this));
                result = 0;
            } catch (const std::system_error&) {
                onlineReceiving_ = false;
            }
        }
        if (result == 0)
            Queue().Post(kOwnChannel, QUEUE_GUI, WN_ONLINE_STARTED);
        else
            CloseStation();
    }
    Queue().PostInt3(kOwnChannel, QUEUE_GUI, WN_SEND_RESULT, result, ArgInt(args, 4), station);
}

void CClientWorker::OnOnlineStop(const QueueMessage&, Args)
{
    EndOnlineReception();
    Queue().Post(kOwnChannel, QUEUE_GUI, WN_ONLINE_STOPPED);
}

void CClientWorker::EndOnlineReception()
{
    onlineStop_ = true;
    if (onlineThread_.joinable()) {
        // Wakes the pending receive; the socket is closed only once the thread has let go of
        // it, so it never reads a descriptor that has come to mean another file.
        if (stationSocket_)
            ::shutdown(stationSocket_.Get(), SHUT_RDWR);
        onlineThread_.join();
    }
    CloseStation();
}

int OnlineReceiveThread(CClientWorker& worker)
{
    const int socket = worker.stationSocket_.Get();
    bool dropped = false;
    {
        CReceivedTextLogger logger;
        const auto buffer = std::make_unique<LinkBuffer>();
        auto start = [&](uint8_t report) {
            return logger.Start(worker.onlineStation_, worker.onlineFolder_, worker.onlineFileMode_,
                                worker.onlineRotationUnit_, worker.onlineLineLimit_, &worker.Queue(), report);
        };
        for (;;) {
            const LinkResult received = worker.link_.ReceiveReply(socket, *buffer);
            if (!received.Ok()) {
                if (worker.onlineStop_)
                    break;
                // A silent sensor, or a frame that failed its checks: passed over, the
                // reception goes on. A frame of a wrong length leaves the rest of itself
                // behind, up to its CR.
                if (received.error == LINK_ERR_FRAME_SHAPE)
                    (void)worker.link_.SkipToNextFrame(socket);
                if (received.error != LINK_ERR_RECEIVE)
                    continue;
                // Closed: every later receive would fail the same way at once.
                dropped = true;
                break;
            }
            worker.Queue().Post(QUEUE_WORKER, QUEUE_GUI, WN_FRAME_RECEIVED);
            const char* frame = buffer->data();
            logger.Add(std::string_view(frame, ::strnlen(frame, static_cast<size_t>(received.value))));
            start(1);
        }
        // A pass still running may have left texts behind it: they go in one more.
        logger.WaitForWriter();
        start(0);
    }
    worker.onlineReceiving_ = false;
    if (dropped)
        worker.Queue().Post(QUEUE_WORKER, QUEUE_GUI, WN_ONLINE_STOPPED);
    return 0;
}
