// The simulated sensor's reply faults on the wire, each as the PC meets it, limited to one
// command word and to the Nth request where the switch says so.
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/sim/sensor_client.h"
#include "tests/support/sim_process.h"
#include "tests/support/temp_folder.h"

namespace {

// A sensor with one type, one group and a snapshot.
class FaultFolder {
public:
    FaultFolder()
    {
        PutFile(Path(), "system.sys", TestBytes(27940, 1));
        PutFile(Path(), "0001.typ", TestBytes(1000, 2));
        PutFile(Path(), "0001.inf", TestBytes(34, 3));
        PutFile(Path(), "0002.typ", TestBytes(1000, 4));
        PutFile(Path(), "snapshot.bmp", TestBytes(3000, 5));
        PutFile(Path(), "image/REC00000001/image.inf", kImageInfo);
    }
    const std::string& Path() const { return folder_.Path(); }
    static constexpr const char* kImageInfo = "objtype = 0001\r\nimage = 000001\r\n";

private:
    TempFolder folder_;
};

struct Request {
    const char* command;
    std::vector<std::string> fields;
};

// A run of requests on one connection and the status each reply carries.
struct StatusCase {
    const char* name;
    std::vector<std::string> faults;
    std::vector<Request> requests;
    std::vector<std::string> statuses;
};

class SimStatusFaultTest : public ::testing::TestWithParam<StatusCase> {};

TEST_P(SimStatusFaultTest, AnswersWithTheStatusOfTheFault)
{
    FaultFolder folder;
    std::vector<std::string> arguments{"--data-dir", folder.Path()};
    for (const std::string& fault : GetParam().faults)
        arguments.insert(arguments.end(), {"--fault", fault});
    SimProcess sim;
    SensorClient c;
    ASSERT_TRUE(StartAndConnect(sim, c, arguments));
    ASSERT_EQ(GetParam().requests.size(), GetParam().statuses.size());
    for (size_t i = 0; i < GetParam().requests.size(); ++i) {
        const Request& r = GetParam().requests[i];
        const SensorReply reply = c.Ask(1, r.command, r.fields);
        ASSERT_TRUE(reply.ok) << i;
        EXPECT_EQ(reply.command, r.command) << i;
        EXPECT_EQ(reply.status, GetParam().statuses[i]) << "request " << i << " " << r.command;
        if (reply.status != "00") {
            EXPECT_EQ(reply.data, "") << i; // a busy or refusing answer carries nothing
        }
    }
    EXPECT_EQ(sim.Stop(), 0);
}

const Request kP00{"P00", {}};
const Request kD00{"D00", {}};
const Request kP13{"P13", {"0001"}};

INSTANTIATE_TEST_SUITE_P(
    Faults, SimStatusFaultTest,
    ::testing::Values(
        StatusCase{"busy_once", {"busy"}, {kD00, kD00, kP00}, {"61", "00", "00"}},
        StatusCase{"busy_twice_for_one_command", {"busy:P00:2"}, {kD00, kP00, kD00, kP00, kP00, kP00},
                   {"00", "61", "00", "61", "00", "00"}},
        StatusCase{"busy_forever", {"busyforever:P00"}, {kP00, kP00, kP00, kD00, kP00}, {"61", "61", "61", "00", "61"}},
        StatusCase{"refuse_every", {"refuse"}, {kD00, kP13}, {"41", "41"}},
        StatusCase{"refuse_the_second", {"refuse:P13:2"}, {kP13, kP13, kD00, kP13}, {"00", "41", "00", "00"}},
        StatusCase{"busy_then_refused", {"busy:P13:1", "refuse:P13:2"}, {kP13, kP13, kP13}, {"61", "41", "00"}},
        // The request the sensor does not serve keeps its own refusal.
        StatusCase{"unserved_unchanged", {"busy:P00:1"}, {Request{"P13", {"0099"}}, kP00}, {"20", "61"}}),
    [](const auto& info) { return std::string(info.param.name); });

// A fault on the fields or bytes of one reply: the reply's data as the fault leaves it.
struct DataCase {
    const char* name;
    const char* fault;
    Request request;
    // The data expected, from the file's bytes or the folder's names.
    std::string (*expected)(const std::string& folder);
};

std::string FileOf(const std::string& folder, const char* name)
{
    std::ifstream in(folder + name, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

class SimDataFaultTest : public ::testing::TestWithParam<DataCase> {};

TEST_P(SimDataFaultTest, SpoilsTheFieldsAsNamed)
{
    FaultFolder folder;
    SimProcess sim;
    SensorClient c;
    ASSERT_TRUE(StartAndConnect(sim, c, {"--data-dir", folder.Path(), "--fault", GetParam().fault, "--part-size", "2000"}));
    const SensorReply reply = c.Ask(1, GetParam().request.command, GetParam().request.fields);
    ASSERT_TRUE(reply.ok);
    EXPECT_EQ(reply.status, "00");
    EXPECT_EQ(reply.data, GetParam().expected(folder.Path()));
    EXPECT_EQ(sim.Stop(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Faults, SimDataFaultTest,
    ::testing::Values(
        DataCase{"lenlong", "lenlong:P13", {"P13", {"0001"}},
                 [](const std::string& f) { return ",35," + FileOf(f, "0001.inf") + ","; }},
        DataCase{"lenshort", "lenshort", {"P13", {"0001"}},
                 [](const std::string& f) { return ",33," + FileOf(f, "0001.inf") + ","; }},
        DataCase{"lenlong_of_a_part", "lenlong:I00:1", {"I00", {"0"}},
                 [](const std::string& f) { return ",2,2001," + FileOf(f, "snapshot.bmp").substr(0, 2000) + ","; }},
        DataCase{"zerototal", "zerototal:I00", {"I00", {"1"}},
                 [](const std::string& f) { return ",0,1000," + FileOf(f, "snapshot.bmp").substr(2000) + ","; }},
        DataCase{"shortlist_of_types", "shortlist", {"P10", {}},
                 [](const std::string&) { return std::string(",3,0001,0002,"); }},
        DataCase{"shortlist_of_groups", "shortlist:I30", {"I30", {"memory"}},
                 [](const std::string&) { return std::string(",2,REC00000001,"); }},
        DataCase{"hostile_groups", "hostile", {"I30", {"memory"}},
                 [](const std::string&) { return ",4,REC00000001,..,a\\b," + std::string(300, 'x') + ","; }},
        DataCase{"hostile_image_info", "hostile:I31", {"I31", {"REC00000001"}},
                 [](const std::string&) {
                     const std::string bytes = std::string(FaultFolder::kImageInfo) + "image = ../../x\r\nimage = ";
                     return "," + std::to_string(bytes.size()) + "," + bytes + ",";
                 }},
        DataCase{"noclose_of_the_version", "noclose:D00", {"D00", {}},
                 [](const std::string&) { return std::string(",RDA410K ,5000717"); }},
        DataCase{"noclose_of_a_file", "noclose", {"P13", {"0001"}},
                 [](const std::string& f) { return ",34," + FileOf(f, "0001.inf"); }},
        // Faults that find nothing of theirs in a reply leave it.
        DataCase{"zerototal_on_a_whole_file", "zerototal", {"P13", {"0001"}},
                 [](const std::string& f) { return ",34," + FileOf(f, "0001.inf") + ","; }},
        DataCase{"hostile_on_types", "hostile", {"P10", {}},
                 [](const std::string&) { return std::string(",2,0001,0002,"); }}),
    [](const auto& info) { return std::string(info.param.name); });

// The frame faults limited to one command and one request: the others stay whole.
TEST(SimReplyFaults, FrameFaultsActOnlyWhereNamed)
{
    FaultFolder folder;
    SimProcess sim;
    SensorClient c;
    ASSERT_TRUE(StartAndConnect(sim, c, {"--data-dir", folder.Path(), "--fault", "badsum:P13", "--fault", "nocr:D00:2"}));
    EXPECT_TRUE(c.Ask(1, "D00").ok);
    EXPECT_TRUE(c.Ask(1, "P00").ok);
    // The second D00 ends in LF: a reader that stops at the length sees a broken frame.
    const SensorReply second = c.Ask(1, "D00");
    EXPECT_FALSE(second.ok);
    EXPECT_TRUE(c.Ask(1, "D00").ok);
    EXPECT_FALSE(c.Ask(1, "P13", {"0001"}).ok); // wrong checksum
    EXPECT_FALSE(c.Ask(1, "P13", {"0001"}).ok);
    EXPECT_EQ(sim.Stop(), 0);
}

// drop: the Nth reply is cut in half and the connection closes; what came before is whole.
TEST(SimReplyFaults, DropClosesInsideTheNthReply)
{
    FaultFolder folder;
    SimProcess sim;
    SensorClient c;
    ASSERT_TRUE(StartAndConnect(sim, c, {"--data-dir", folder.Path(), "--fault", "drop:P00:2", "--journal", "-"}));
    EXPECT_EQ(c.Ask(1, "P00").status, "00");
    EXPECT_EQ(c.Ask(1, "D00").status, "00");
    ASSERT_TRUE(c.Send(RequestFrame(1, "P00", "")));
    const std::string cut = c.ReadToEnd();
    const std::string head = ":00006d3d01P0000,27940,";
    // The frame: 19 bytes, the length's five digits, three commas and the file.
    EXPECT_EQ(cut.size(), (19 + 5 + 3 + 27940) / 2);
    EXPECT_EQ(cut.substr(0, head.size()), head);
    // The journal's close says why.
    std::vector<std::string> lines;
    do
        lines.push_back(sim.ReadLine());
    while (!lines.back().empty() && lines.back().find("close") != 0);
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[3], "request 1 01 P00 00 27940");
    EXPECT_EQ(lines[4], "close 1 01 drop");
    // The next connection is served again.
    SensorClient d;
    ASSERT_TRUE(d.Connect("127.0.0.1", sim.ToolPort()));
    EXPECT_EQ(d.Ask(1, "P00").status, "00");
    EXPECT_EQ(sim.Stop(), 0);
}

// late: the reply is held for --late-ms; a short delay lets it come whole, a long one holds it
// until the simulator ends, which it does at once and without the reply.
TEST(SimReplyFaults, LateHoldsTheReply)
{
    FaultFolder folder;
    SimProcess quick;
    SensorClient c;
    ASSERT_TRUE(StartAndConnect(quick, c, {"--data-dir", folder.Path(), "--fault", "late:P13", "--late-ms", "1"}));
    const SensorReply reply = c.Ask(1, "P13", {"0001"});
    EXPECT_EQ(reply.status, "00");
    EXPECT_EQ(reply.data, ",34," + FileOf(folder.Path(), "0001.inf") + ",");
    EXPECT_EQ(quick.Stop(), 0);

    SimProcess held;
    SensorClient d;
    ASSERT_TRUE(StartAndConnect(
        held, d, {"--data-dir", folder.Path(), "--fault", "late:P13:2", "--late-ms", "3600000", "--journal", "-"}));
    EXPECT_EQ(d.Ask(1, "P13", {"0001"}).status, "00");
    ASSERT_TRUE(d.Send(RequestFrame(1, "P13", ",0001,")));
    // The request was taken and its reply decided, but nothing comes.
    EXPECT_EQ(held.ReadLine(), "open 1 01 127.0.0.1:" + std::to_string(d.LocalPort()));
    EXPECT_EQ(held.ReadLine(), "request 1 01 P13 00 34 ,0001,");
    EXPECT_EQ(held.ReadLine(), "request 1 01 P13 00 34 ,0001,");
    EXPECT_TRUE(d.Quiet());
    EXPECT_EQ(held.Stop(), 0);
    EXPECT_EQ(d.ReadToEnd(), "");
}

} // namespace
