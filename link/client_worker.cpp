// The client worker's thread, its receive loop and its dispatch.
#include "link/client_worker.h"

#include "link/worker_code.h"

CClientWorker::CClientWorker(LinkContext& context, ClientWorkerOptions options)
    : context_(context), options_(std::move(options))
{
    link_.SetReplyWait(options_.replyWait);
}

CClientWorker::~CClientWorker()
{
    Queue().Post(kOwnChannel, QUEUE_GUI, WN_ONLINE_STOPPED);
}

int CClientWorker::Run()
{
    for (;;) {
        QueueMessage message;
        lastReceiveResult_ = Queue().Receive(kOwnChannel, message);
        if (lastReceiveResult_ == 0 && Dispatch(message) == 1)
            return 0;
    }
}

int CClientWorker::Dispatch(const QueueMessage& message)
{
    return message.code == WC_QUIT ? 1 : 0;
}

int ClientWorkerThread(LinkContext& context, ClientWorkerOptions options)
{
    CMsgQueue& queue = context.queue;
    while (!queue.WaitForNotifyWindow(QUEUE_WORKER)) {
        if (queue.HasMessage(QUEUE_WORKER, WC_QUIT) == 1)
            return 0;
        // Messages for the worker stay queued until the main window is there.
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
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
    return std::thread([&context, options = std::move(options)]() mutable { ClientWorkerThread(context, std::move(options)); });
}
