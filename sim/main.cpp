// rda410sim: a sensor of the RDA410 series as the PC programs meet one, for tests and for
// trying the programs without hardware. Ends cleanly on SIGTERM or SIGINT.
#include <csignal>
#include <cstdio>
#include <malloc.h>
#include <pthread.h>
#include <thread>

#include "platform/files.h"
#include "sim/result_push.h"
#include "sim/search_answer.h"
#include "sim/serial_peer.h"
#include "sim/sim_journal.h"
#include "sim/sim_options.h"
#include "sim/sim_sensor.h"
#include "sim/tool_port.h"

int main(int argc, char** argv)
{
    // Each pushing station builds every frame it sends (up to 248 kB) in blocks of its own and
    // frees them once sent. With the allocator's defaults the freed top of a thread's heap goes
    // back to the system and such a block is soon mapped on its own, so that nearly every frame
    // is written into pages the system must find and fault in afresh: on a virtual machine
    // that cost the simulator several processors for a push of a few hundred MB a second,
    // taken from the program it pushes to. Freed blocks stay for the next frame instead.
    ::mallopt(M_MMAP_THRESHOLD, 4 << 20);
    ::mallopt(M_TRIM_THRESHOLD, 64 << 20);
    SimOptions options;
    bool help = false;
    std::string error;
    if (!ParseSimOptions(argc, argv, options, help, error)) {
        std::fprintf(stderr, "rda410sim: %s\n%s", error.c_str(), SimUsage().c_str());
        return 2;
    }
    if (help) {
        std::printf("%s", SimUsage().c_str());
        return 0;
    }

    // The stop signals are taken by sigwait below, in no other thread.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGTERM);
    sigaddset(&stopSignals, SIGINT);
    // SIGUSR1 lets the replies go that the fault hold keeps waiting.
    sigaddset(&stopSignals, SIGUSR1);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
    std::signal(SIGPIPE, SIG_IGN);

    for (const std::string& folder : {options.dataDir, options.firmwareDir})
        if (!folder.empty() && !FolderExists(folder)) {
            std::fprintf(stderr, "rda410sim: no such folder: %s\n", folder.c_str());
            return 1;
        }
    SimJournal journal;
    if (!journal.Open(options.journal, error)) {
        std::fprintf(stderr, "rda410sim: %s\n", error.c_str());
        return 1;
    }
    const SimSensor sensor(options);
    SimSerialPeer serialPeer(options, sensor);
    if (!serialPeer.Start(error)) {
        std::fprintf(stderr, "rda410sim: %s\n", error.c_str());
        return 1;
    }
    SimControl control(options);
    SimToolPort toolPort(options, sensor, control, journal);
    SimSearch search(options);
    if (!toolPort.Listen(error) || !search.Start(error)) {
        std::fprintf(stderr, "rda410sim: %s\n", error.c_str());
        return 1;
    }
    std::printf("tool-port %d\n", toolPort.Port());
    if (!serialPeer.TtyPath().empty())
        std::printf("serial-port %s %s\n", SimSerialPeer::kPortName, serialPeer.TtyPath().c_str());
    if (options.searchPort >= 0)
        std::printf("search-port %d\n", search.Port());
    std::fflush(stdout);

    std::thread server([&toolPort] { toolPort.Run(); });
    // The push's end lines follow the lines above.
    SimPusher pusher(options);
    if (options.push.results > 0 && !pusher.Start(error)) {
        std::fprintf(stderr, "rda410sim: %s\n", error.c_str());
        search.Stop();
        toolPort.Stop();
        server.join();
        serialPeer.Stop();
        return 1;
    }
    int signal = 0;
    while (sigwait(&stopSignals, &signal) == 0 && signal == SIGUSR1)
        toolPort.Release();
    pusher.Stop();
    search.Stop();
    toolPort.Stop();
    server.join();
    serialPeer.Stop();
    return 0;
}
