// The end of both link threads as the programs stop them once their main window is gone,
// with every station still pushing and nothing taking channel 0 any more.
#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "link/client_worker.h"
#include "link/link_threads.h"
#include "link/result_server.h"
#include "link/worker_code.h"
#include "platform/files.h"
#include "tests/link/loopback.h"
#include "tests/support/sim_process.h"
#include "tests/support/temp_folder.h"

namespace {

using namespace std::chrono_literals;

// 256 stations push results as fast as they are answered, while the window that registered
// for channel 0 takes nothing: the readers' notices fill the queue. Both threads still end,
// and are joined, within a second of the stop.
TEST(LinkThreadsStop, EndsWithinASecondWithEveryStationPushing)
{
    ScopedProgramFolder program;
    ASSERT_TRUE(WriteWholeFile(program.Path() + "rda410sp.ini", "[Rda410sp]\nrda_opt_harvmon=0\n"));
    // Left to the process's end when a thread outlives the stop, as the programs leave it.
    auto owned = std::make_unique<LinkContext>();
    LinkContext& context = *owned;
    context.samplingState = SAMPLING_RESULTS_AND_IMAGES;
    context.queue.SetNotifyWindow([] {});
    std::thread worker = StartClientWorker(context);
    std::thread server = StartResultServer(context);
    ASSERT_TRUE(WaitUntil([&] { return context.queue.HasMessage(QUEUE_GUI, WN_SERVER_LISTENING) == 1; }));
    int port = 0;
    {
        std::lock_guard lock(context.resultServerMutex);
        ASSERT_NE(context.resultServer, nullptr);
        port = context.resultServer->Port();
    }

    SimProcess sim;
    ASSERT_TRUE(sim.Start({"--stations", "00-ff", "--result-port", std::to_string(port), "--push", "1000000",
                           "--images", "1", "--image-size", "512", "--data-size", "256"}));
    ASSERT_TRUE(WaitUntil([&] { return context.queue.CountMessages(QUEUE_GUI) == CMsgQueue::kMaxMessages; }));
    ASSERT_TRUE(WaitUntil([&] { return context.receivedResultCount.load() > 0; }));

    const int stopped = StopLinkThreads(context, worker, server, 1s);
    EXPECT_EQ(stopped, 0);
    EXPECT_FALSE(worker.joinable());
    EXPECT_FALSE(server.joinable());
    EXPECT_EQ(context.queue.CountMessages(QUEUE_GUI), 0);
    // 256 pushing stations take a while to wind down on a loaded machine (and under the
    // thread sanitizer): the simulator's clean end is waited for longer than usual.
    EXPECT_EQ(sim.Stop(30s), 0);
    if (stopped != 0)
        (void)owned.release();
}

} // namespace
