#pragma once
// The end of both link threads, as the loader and gleanor stop them when their main window
// is gone.
#include <chrono>
#include <thread>

#include "link/link_context.h"

// Channel 0 is closed first (what it holds is dropped, and later notices are dropped at once),
// so the quits always find room however busy the sensors are; then WC_QUIT goes to the
// worker, the result server is shut down (ShutDownResultServer), and the busy counter is
// waited for, at most `wait`. Threads not started are passed over. When the threads have
// ended they are joined and 0 is returned; otherwise they are let go and -1 returned.
int StopLinkThreads(LinkContext& context, std::thread& worker, std::thread& server, std::chrono::milliseconds wait);

// Joins the thread when the wait for it ended in time, else lets it go; nothing when it was
// never started.
void JoinOrLetGo(std::thread& thread, bool ended);
