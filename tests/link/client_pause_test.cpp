// The pauses of a mode change that give a sensor time between its requests (before each C50,
// and the wait for its mode before C01), against a sensor that answers at once: a pause held
// far longer than any test takes is ended at once by a cancel or the shut-down, and nothing
// the pause stood before is sent.
#include <chrono>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/link/control_fixture.h"

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// Longer than any test may take: only a cancel or the shut-down ends such a pause.
constexpr std::chrono::hours kEndlessPause{1};
// A hang check, not a timing: the pause is given up within a fraction of this.
constexpr auto kPromptly = 3s;

const std::vector<std::string> kModeChangeRequests = {"C50 00 0 ,MD,", "C50 00 0 ,ST,", "C50 00 0 ,ST,",
                                                      "C50 00 0 ,MD,", "C50 00 0 ,ST,", "C50 00 0 ,ST,"};

// Where a mode change is held: before the C50 of that place in the sequence (0 to 5), or, at
// 6, in the wait for the sensor's mode after all six.
struct HeldPause {
    size_t before;
};
void PrintTo(const HeldPause& c, std::ostream* out) { *out << c.before; }

class ClientWorkerPauseTest : public ControlTest, public ::testing::WithParamInterface<HeldPause> {
protected:
    // A mode change to type 0005 held at the case's pause: the C50s before it have been
    // answered when this returns, and are in taken_.
    void HoldModeChange()
    {
        const size_t before = GetParam().before;
        ClientWorkerOptions options = ShortPauses();
        if (before < options.pauses.modeStepAt.size())
            options.pauses.modeStepAt[before] = kEndlessPause;
        else
            options.pauses.modeSettle = kEndlessPause;
        StartSensor({}, std::move(options));
        context_.queue.PostInt2Str(QUEUE_GUI, QUEUE_WORKER, WC_WRITE_START, kStation, TRANSFER_MODE_CHANGE, "0005");
        ASSERT_TRUE(WaitFor(WN_MODE_CHANGE_START));
        while (taken_.size() < before) {
            taken_.push_back(NextRequest());
            ASSERT_FALSE(taken_.back().empty()) << "the sensor took " << taken_.size() - 1 << " requests";
        }
    }

    std::vector<std::string> taken_;
};

TEST_P(ClientWorkerPauseTest, ACancelEndsTheModeChangeAtOnce)
{
    const size_t before = GetParam().before;
    HoldModeChange();
    const Clock::time_point cancelled = Clock::now();
    PostToWorker(WC_WRITE_CANCEL);
    ASSERT_TRUE(WaitFor(WN_WRITE_CANCELLED));
    EXPECT_LT(Clock::now() - cancelled, kPromptly);
    // The cancel tells how many requests the sensor took, none of them left unanswered.
    EXPECT_EQ(Notices({WN_D10_RESULT}), (std::vector<Notice>{{WN_MODE_CHANGE_START, "1 0005"},
                                                             {WN_WRITE_CANCELLED, std::to_string(before) + " 0"}}));
    // The sensor took the C50s before the pause, and nothing after it.
    const std::vector<std::string> sent(kModeChangeRequests.begin(),
                                        kModeChangeRequests.begin() + static_cast<std::ptrdiff_t>(before));
    EXPECT_EQ(taken_, sent);
    EXPECT_EQ(Requests(), std::vector<std::string>{});
}

TEST_P(ClientWorkerPauseTest, TheShutDownEndsTheModeChangeAtOnce)
{
    HoldModeChange();
    const Clock::time_point stopped = Clock::now();
    ASSERT_TRUE(StopWorker());
    EXPECT_LT(Clock::now() - stopped, kPromptly);
    EXPECT_EQ(Notices(), (std::vector<Notice>{{WN_MODE_CHANGE_START, "1 0005"}, {WN_ONLINE_STOPPED, ""}}));
}

INSTANTIATE_TEST_SUITE_P(ModeChange, ClientWorkerPauseTest,
                         ::testing::Values(HeldPause{0}, HeldPause{1}, HeldPause{2}, HeldPause{3}, HeldPause{4},
                                           HeldPause{5}, HeldPause{6}),
                         [](const auto& info) {
                             return info.param.before < 6 ? "BeforeC50No" + std::to_string(info.param.before + 1)
                                                          : std::string("BeforeC01");
                         });

} // namespace
