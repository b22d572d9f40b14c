// The simulated sensor's control commands: the object type that C00 answers and C01 sets,
// C50's two fields, D10 and D11, and what each refuses, as the journal tells them.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/sim/sensor_client.h"
#include "tests/support/sim_process.h"

namespace {

struct Exchange {
    const char* command;
    std::vector<std::string> fields;
    const char* status;
    const char* data;
};

TEST(SimControl, ObjectTypeModeAndRefusals)
{
    const Exchange kExchanges[] = {
        {"C00", {}, "00", ",12,"},
        {"C01", {"31"}, "00", ""},
        {"C00", {}, "00", ",31,"},
        {"C01", {"0007"}, "00", ""},
        {"C00", {}, "00", ",7,"},
        {"C50", {"MD"}, "00", ""},
        {"C50", {"ST"}, "00", ""},
        {"D10", {}, "00", ""},
        {"D11", {}, "00", ""},
        // Fields the sensor does not expect; the object type stays.
        {"C00", {"1"}, "20", ""},
        {"C01", {}, "20", ""},
        {"C01", {"3x"}, "20", ""},
        {"C01", {"12345"}, "20", ""},
        {"C01", {"1", "2"}, "20", ""},
        {"C50", {"md"}, "20", ""},
        {"C50", {}, "20", ""},
        {"C71", {"2"}, "20", ""},
        {"C72", {"1"}, "20", ""},
        {"C72", {"2", "100"}, "20", ""},
        {"C72", {"1", "-5"}, "20", ""},
        {"D11", {"1"}, "20", ""},
        {"C00", {}, "00", ",7,"},
    };
    SimProcess sim;
    SensorClient c;
    ASSERT_TRUE(StartAndConnect(sim, c, {"--objtype", "12", "--journal", "-"}));
    ASSERT_EQ(sim.ReadLine().rfind("open 1 01 ", 0), 0u);
    for (const Exchange& e : kExchanges) {
        const SensorReply reply = c.Ask(1, e.command, e.fields);
        const std::string fields = FieldData(e.fields);
        SCOPED_TRACE(e.command + fields);
        ASSERT_TRUE(reply.ok);
        EXPECT_EQ(reply.command, e.command);
        EXPECT_EQ(reply.status, e.status);
        EXPECT_EQ(reply.data, e.data);
        EXPECT_EQ(sim.ReadLine(), "request 1 01 " + std::string(e.command) + " " + e.status + " 0"
                                      + (fields.empty() ? "" : " " + fields));
    }
    EXPECT_EQ(sim.Stop(), 0);
}

// C01 on one connection is what C00 answers on the next.
TEST(SimControl, TheObjectTypeBelongsToTheSensor)
{
    SimProcess sim;
    SensorClient c;
    ASSERT_TRUE(StartAndConnect(sim, c));
    EXPECT_EQ(c.Ask(1, "C00").data, ",1,");
    EXPECT_EQ(c.Ask(1, "C01", {"2047"}).status, "00");
    SensorClient d;
    ASSERT_TRUE(d.Connect("127.0.0.1", sim.ToolPort()));
    EXPECT_EQ(d.Ask(1, "C00").data, ",2047,");
    EXPECT_EQ(sim.Stop(), 0);
}

} // namespace
