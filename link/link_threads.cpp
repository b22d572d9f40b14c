#include "link/link_threads.h"

#include "link/result_server.h"
#include "link/worker_code.h"

int StopLinkThreads(LinkContext& context, std::thread& worker, std::thread& server, std::chrono::milliseconds wait)
{
    context.queue.CloseWindowChannel();
    if (worker.joinable())
        context.queue.Post(QUEUE_GUI, QUEUE_WORKER, WC_QUIT);
    // WC_QUIT to the server, then its listening socket and every connection shut down, so
    // that its accept and reads wake up. The server closes its own sockets: closing them
    // from here could close a number another thread has been given meanwhile.
    if (server.joinable())
        ShutDownResultServer(context);
    const bool ended = context.busyCounter.Wait(static_cast<int>(wait.count())) == 0;
    // The busy counter falls to 0 as a thread's work ends; the join waits for the last
    // instructions of its procedure, which touch nothing of the context any more.
    JoinOrLetGo(worker, ended);
    JoinOrLetGo(server, ended);
    return ended ? 0 : -1;
}

void JoinOrLetGo(std::thread& thread, bool ended)
{
    if (!thread.joinable())
        return;
    if (ended)
        thread.join();
    else
        thread.detach();
}
