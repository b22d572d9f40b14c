// The serial peer's published name: a COM1 link left behind by a simulator that was killed
// is taken over by the next one on the same port folder, wherever the old link now leads;
// the name of a simulator that still runs, and a COM1 that is no link, are not.
#include <fcntl.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include <gtest/gtest.h>

#include "platform/files.h"
#include "tests/common/scoped_environment.h"
#include "tests/support/sim_process.h"
#include "tests/support/temp_folder.h"

namespace {

class SerialPublish : public ::testing::Test {
protected:
    std::string Link() const { return folder_.Path() + "COM1"; }
    std::string LinkTarget() const
    {
        char target[4096];
        const ssize_t n = ::readlink(Link().c_str(), target, sizeof target);
        return n > 0 ? std::string(target, static_cast<size_t>(n)) : std::string();
    }
    // Starts a simulator serving the serial line; the tty it says it published.
    static std::string StartPeer(SimProcess& sim)
    {
        if (!sim.Start({"--serial"}))
            return {};
        for (std::string line = sim.ReadLine(); !line.empty(); line = sim.ReadLine())
            if (line.rfind("serial-port COM1 ", 0) == 0)
                return line.substr(17);
        ADD_FAILURE() << "no serial-port line";
        return {};
    }
    // A simulator started where it must refuse: its exit code and what it said.
    int RunRefused(std::string& said) const
    {
        const std::string errors = folder_.Path() + "errors";
        const int status = std::system(("timeout 30 " + SimExecutablePath() + " --tool-port 0 --serial 2>" + errors +
                                        " >/dev/null")
                                           .c_str());
        ReadWholeFile(errors, said);
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    TempFolder folder_;
    ScopedVariable portFolder_{"RDA410_PORT_DIR", folder_.Path().c_str()};
};

TEST_F(SerialPublish, ALinkLeftByAKilledSimulatorIsTakenOverWhereverItLeads)
{
    struct Case {
        const char* what;
        bool toLivePseudoTerminal; // the old link is turned to a pseudo terminal the test holds
    };
    const Case cases[] = {
        {"the killed simulator's tty number", false},
        {"a live pseudo terminal of no simulator", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SimProcess killed;
        const std::string oldTty = StartPeer(killed);
        ASSERT_FALSE(oldTty.empty());
        ASSERT_EQ(LinkTarget(), oldTty);
        ASSERT_EQ(::kill(killed.Pid(), SIGKILL), 0);
        EXPECT_EQ(killed.Stop(), 128 + SIGKILL);
        ASSERT_EQ(LinkTarget(), oldTty) << "a killed simulator leaves its link";

        int held = -1;
        if (c.toLivePseudoTerminal) {
            held = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
            ASSERT_GE(held, 0);
            ASSERT_EQ(::grantpt(held), 0);
            ASSERT_EQ(::unlockpt(held), 0);
            ASSERT_EQ(::unlink(Link().c_str()), 0);
            ASSERT_EQ(::symlink(::ptsname(held), Link().c_str()), 0);
        }
        SimProcess next;
        const std::string tty = StartPeer(next);
        EXPECT_FALSE(tty.empty()) << "the next simulator starts";
        EXPECT_EQ(LinkTarget(), tty) << "and publishes its own tty";
        EXPECT_EQ(next.Stop(), 0);
        struct stat st {};
        EXPECT_NE(::lstat(Link().c_str(), &st), 0) << "a simulator that ends withdraws its name";
        if (held >= 0)
            ::close(held);
    }
}

TEST_F(SerialPublish, TheNameOfARunningSimulatorOrOneThatIsNoLinkIsNotReplaced)
{
    SimProcess running;
    const std::string tty = StartPeer(running);
    ASSERT_FALSE(tty.empty());
    std::string said;
    EXPECT_EQ(RunRefused(said), 1);
    EXPECT_NE(said.find("COM1 is published already"), std::string::npos) << said;
    EXPECT_EQ(LinkTarget(), tty) << "the running simulator keeps its name";
    EXPECT_EQ(running.Stop(), 0);

    ASSERT_TRUE(WriteWholeFile(Link(), "not a link"));
    EXPECT_EQ(RunRefused(said), 1);
    EXPECT_NE(said.find("COM1 is published already"), std::string::npos) << said;
    std::string kept;
    EXPECT_TRUE(ReadWholeFile(Link(), kept));
    EXPECT_EQ(kept, "not a link");
}

} // namespace
