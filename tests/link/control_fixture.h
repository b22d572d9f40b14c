#pragma once
// What the upgrade and control-command tests share: the simulator with its journal, the
// worker with shortened pauses, a write run to its one end notice, and the requests the
// sensor received, up to a D10 the test sends behind them as a fence.
#include <algorithm>
#include <string>
#include <vector>

#include "tests/link/worker_fixture.h"

class ControlTest : public WorkerTest {
protected:
    static constexpr int kStation = 1;

    // The simulator with its journal, the worker with pauses of a millisecond, station 1.
    void StartSensor(std::vector<std::string> simArgs, ClientWorkerOptions options = ShortPauses())
    {
        ASSERT_TRUE(StartSim(std::move(simArgs), true));
        StartWorker(std::move(options));
        EnterStation(kStation);
    }

    static ClientWorkerOptions ShortPauses()
    {
        ClientWorkerOptions options;
        options.pauses = {std::chrono::milliseconds(1), std::chrono::milliseconds(1), std::chrono::milliseconds(1)};
        return options;
    }

    // Posts WC_WRITE_START, waits for the end notice expected, then for a fence behind it,
    // so that anything the write left queued has been dispatched. The notices of the write
    // (WN_BUSY and WN_WRITE_PROGRESS left out), and in `requests` what the sensor received.
    std::vector<Notice> RunWrite(int kind, const std::string& name, int32_t end, std::vector<std::string>& requests)
    {
        const std::vector<int32_t> without{WN_BUSY, WN_WRITE_PROGRESS, WN_D10_RESULT};
        const size_t first = Notices(without).size();
        const size_t ends = Texts(end).size();
        context_.queue.PostInt2Str(QUEUE_GUI, QUEUE_WORKER, WC_WRITE_START, kStation, kind, name);
        EXPECT_TRUE(WaitFor(end, ends + 1)) << "no end notice " << end;
        requests = Requests();
        std::vector<Notice> notices = Notices(without);
        notices.erase(notices.begin(), notices.begin() + static_cast<std::ptrdiff_t>(std::min(first, notices.size())));
        return notices;
    }

    // The requests the sensor has journalled since the last call, each as "CMD STATUS BYTES
    // FIELDS" (BYTES: a file's bytes, or the reply's), up to a D10 posted now as the fence.
    std::vector<std::string> Requests()
    {
        const size_t fences = Texts(WN_D10_RESULT).size();
        context_.queue.PostInt(QUEUE_GUI, QUEUE_WORKER, WC_SEND_D10, kStation);
        EXPECT_TRUE(WaitFor(WN_D10_RESULT, fences + 1));
        std::vector<std::string> requests;
        for (;;) {
            const std::string request = NextRequest();
            if (request.empty()) {
                ADD_FAILURE() << "no fence in the journal";
                return requests;
            }
            if (request.rfind("D10 ", 0) == 0)
                return requests;
            requests.push_back(request);
        }
    }

    // The next request the sensor journals, as Requests gives it; empty when none comes.
    std::string NextRequest()
    {
        for (;;) {
            const std::string line = JournalLine();
            if (line.empty())
                return line;
            if (line.rfind("request ", 0) != 0)
                continue;
            // "request C SS " before the command.
            size_t at = line.find(' ', 8);
            at = line.find(' ', at + 1);
            return line.substr(at + 1);
        }
    }
};
