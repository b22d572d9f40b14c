// The simulated sensor's online text: a tool-port connection that asks nothing gets a frame
// of text every period once it has been silent for the idle time; one that asks gets replies
// only; the simulator's end ends the text; bad times are refused.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/wait.h>

#include <gtest/gtest.h>

#include "tests/sim/sensor_client.h"
#include "tests/support/sim_process.h"

namespace {

constexpr size_t kSmallestFrame = 17;

std::string Text(long number)
{
    char data[32];
    std::snprintf(data, sizeof data, ",%06ld,OK,", number);
    return data;
}

TEST(SimOnline, ASilentConnectionGetsNumberedTextFramesUntilItAsks)
{
    SimProcess sim;
    SensorClient c;
    ASSERT_TRUE(StartAndConnect(sim, c, {"--station", "12", "--online-idle-ms", "20", "--online-period-ms", "5"}));
    long number = 1;
    for (; number <= 3; ++number) {
        // Whole, with a right checksum and CR: the request shape from the sensor's station.
        const std::string frame = c.ReadFrame(kSmallestFrame);
        ASSERT_FALSE(frame.empty());
        EXPECT_EQ(frame.substr(9, 5), "0cO00");
        EXPECT_EQ(frame.substr(14, frame.size() - 17), Text(number));
    }
    // The first request ends the text: what was sent before it comes first, then the reply.
    ASSERT_TRUE(c.Send(RequestFrame(12, "D00", "")));
    std::string frame;
    for (frame = c.ReadFrame(kSmallestFrame); frame.substr(11, 3) == "O00"; frame = c.ReadFrame(kSmallestFrame))
        EXPECT_EQ(frame.substr(14, frame.size() - 17), Text(number++));
    EXPECT_EQ(frame.substr(11, 5), "D0000");
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(c.Ask(12, "D00").command, "D00");
    EXPECT_EQ(sim.Stop(), 0);
}

TEST(SimOnline, TheSimulatorsEndEndsTheText)
{
    SimProcess sim;
    SensorClient c;
    ASSERT_TRUE(StartAndConnect(sim, c, {"--online-idle-ms", "0", "--online-period-ms", "1", "--journal", "-"}));
    ASSERT_EQ(sim.ReadLine().rfind("open 1 01 ", 0), 0u);
    ASSERT_FALSE(c.ReadFrame(kSmallestFrame).empty());
    EXPECT_EQ(sim.Stop(), 0);
    // Whatever came before the end, in whole frames of 28 bytes, and then the end.
    EXPECT_EQ(c.ReadToEnd().size() % 28, 0u);
}

TEST(SimOnline, RefusesBadTimes)
{
    for (const char* option : {"--online-idle-ms -1", "--online-period-ms 0", "--online-period-ms x"}) {
        const std::string line = SimExecutablePath() + " --tool-port 0 " + option + " 2>/dev/null";
        const int status = std::system(line.c_str());
        ASSERT_TRUE(WIFEXITED(status)) << option;
        EXPECT_EQ(WEXITSTATUS(status), 2) << option;
    }
}

} // namespace
