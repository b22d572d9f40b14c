// Several sensors on one tool port: each simulator listens at an address of its own and serves
// its own folder, so a test can name three sensors by address alone (as a multisend list does)
// and leave one of them without anyone listening.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/sim/sensor_client.h"
#include "tests/support/sim_process.h"
#include "tests/support/temp_folder.h"

namespace {

TEST(SimToolAddress, ThreeSensorsShareOnePortEachWithItsOwnFolder)
{
    const std::vector<std::string> addresses = {"127.0.0.21", "127.0.0.22", "127.0.0.23"};
    TempFolder folders[3];
    SimProcess sims[3];
    int port = 0;
    for (size_t i = 0; i < addresses.size(); ++i) {
        PutFile(folders[i].Path(), "system.sys", TestBytes(1000 + i, static_cast<unsigned>(i)));
        std::vector<std::string> arguments = {"--tool-addr", addresses[i], "--station", std::to_string(21 + i),
                                              "--data-dir", folders[i].Path()};
        if (port > 0)
            arguments.insert(arguments.end(), {"--tool-port", std::to_string(port)});
        ASSERT_TRUE(sims[i].Start(arguments));
        if (port == 0)
            port = sims[i].ToolPort();
        EXPECT_EQ(sims[i].ToolPort(), port);
    }
    for (size_t i = 0; i < addresses.size(); ++i) {
        SensorClient client;
        ASSERT_TRUE(client.Connect(addresses[i], port)) << addresses[i];
        bool ok = false;
        EXPECT_EQ(client.WholeFile("P00", {}, ok), TestBytes(1000 + i, static_cast<unsigned>(i))) << addresses[i];
        EXPECT_TRUE(ok);
    }
    // A sensor that is down: nobody listens at its address any more.
    EXPECT_EQ(sims[1].Stop(), 0);
    SensorClient down;
    EXPECT_FALSE(down.Connect(addresses[1], port));
    SensorClient up;
    EXPECT_TRUE(up.Connect(addresses[2], port));
}

} // namespace
