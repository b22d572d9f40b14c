// The simulator's journal: a line per tool-port connection opened or closed and per request,
// on standard output as things happen, or in a file.
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/wait.h>

#include <gtest/gtest.h>

#include "tests/sim/sensor_client.h"
#include "tests/support/sim_process.h"
#include "tests/support/temp_folder.h"

namespace {

// The client's own end of the connection, which is the address the simulator sees as its peer and
// writes in the open line.
std::string Peer(const SensorClient& c)
{
    return "127.0.0.1:" + std::to_string(c.LocalPort());
}

TEST(SimJournal, TellsEachConnectionAndRequestAsItHappens)
{
    TempFolder folder;
    PutFile(folder.Path(), "0001.inf", TestBytes(34, 1));
    SimProcess sim;
    SensorClient c;
    // Station 31 is journalled in hex, as 1f.
    ASSERT_TRUE(StartAndConnect(sim, c, {"--data-dir", folder.Path(), "--journal", "-", "--station", "31"}));
    EXPECT_EQ(sim.ReadLine(), "open 1 1f " + Peer(c));
    c.Ask(1, "D00");
    EXPECT_EQ(sim.ReadLine(), "request 1 1f D00 00 0");
    c.Ask(1, "P13", {"0001"});
    // After the status comes the count of file bytes in the reply, 34 for this file and 0 when
    // refused, then the request's fields if it had some.
    EXPECT_EQ(sim.ReadLine(), "request 1 1f P13 00 34 ,0001,");
    c.Ask(1, "P13", {"0099"});
    EXPECT_EQ(sim.ReadLine(), "request 1 1f P13 20 0 ,0099,");
    // Fields as they came, escaped to stay on one line.
    c.Ask(1, "I31", {"a b\r\"\\\xff"});
    EXPECT_EQ(sim.ReadLine(), "request 1 1f I31 20 0 ,a b\\r\\\"\\\\\\xFF,");
    // The bytes of the second frame sum to 0x2BB, so its checksum would be BB. Its D00 gets no
    // request line, only the close.
    c.Send(RequestFrame(1, "P00", "") + ":0000000f01D00BC\r"); // then a wrong checksum
    EXPECT_EQ(sim.ReadLine(), "request 1 1f P00 20 0");
    EXPECT_EQ(sim.ReadLine(), "close 1 1f bad-frame");

    SensorClient d;
    ASSERT_TRUE(d.Connect("127.0.0.1", sim.ToolPort()));
    EXPECT_EQ(sim.ReadLine(), "open 2 1f " + Peer(d));
    // Assigning a fresh client drops the old connection, so the simulator sees the peer close.
    d = SensorClient{};
    EXPECT_EQ(sim.ReadLine(), "close 2 1f peer");
    EXPECT_EQ(sim.Stop(), 0);
}

TEST(SimJournal, WritesAFileWithTheClosesOfTheEnd)
{
    TempFolder folder;
    const std::string journal = folder.Path() + "journal.txt";
    SimProcess sim;
    SensorClient c;
    ASSERT_TRUE(StartAndConnect(sim, c, {"--journal", journal, "--fault", "silent:D00:2"}));
    EXPECT_EQ(c.Ask(1, "D00").status, "00");
    // The second D00 gets no reply, so it is sent without waiting; its journal line has - for the
    // status.
    ASSERT_TRUE(c.Send(RequestFrame(1, "D00", "")));
    ASSERT_TRUE(c.Send(RequestFrame(1, "P10", "")));
    // The third request is answered: the silent one was taken.
    EXPECT_EQ(c.ReadReply().command, "P10");
    const std::string peer = Peer(c);
    // Stopping comes before reading the file, because the close line with reason stop is written
    // only then.
    EXPECT_EQ(sim.Stop(), 0);
    std::ifstream in(journal);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_EQ(text.str(), "open 1 01 " + peer + "\nrequest 1 01 D00 00 0\nrequest 1 01 D00 - 0\nrequest 1 01 P10 00 0\n"
                              "close 1 01 stop\n");
}

TEST(SimJournal, RefusesAJournalItCannotWrite)
{
    TempFolder folder;
    const std::string line =
        SimExecutablePath() + " --tool-port 0 --journal " + folder.Path() + "no/such/folder 2>/dev/null";
    // system() returns a wait status, so the exit code counts only after WIFEXITED; it is 1 here,
    // while bad option values give 2.
    const int status = std::system(line.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 1);
}

} // namespace
