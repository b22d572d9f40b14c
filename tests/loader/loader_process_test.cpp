// The loader as a process, copied with the library into a program folder of its own (the
// folder comes from the executable's own path): a second start brings the first forward and
// ends without a word; without a library, or with only number 0, it ends at once; and a
// sensor that holds a connection to its result server without a word does not keep it
// from ending cleanly within the stop wait. A message box would hold a process for ever,
// so a process that ends by itself has shown none.
#include <chrono>
#include <csignal>
#include <fstream>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include <netinet/in.h>

#include <gtest/gtest.h>

#include "platform/files.h"
#include "platform/format.h"
#include "platform/named_lock.h"
#include "tests/common/scoped_environment.h"
#include "tests/support/sim_process.h"

extern char** environ;

namespace {

using namespace std::chrono_literals;

// A started loader, killed at the end of the test if it still runs.
class LoaderProcess {
public:
    ~LoaderProcess()
    {
        if (pid_ > 0) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
    }

    bool Start(const std::string& program)
    {
        char* argv[] = {const_cast<char*>(program.c_str()), nullptr};
        return ::posix_spawn(&pid_, program.c_str(), nullptr, nullptr, argv, environ) == 0;
    }

    // The exit status once the process ended, or nothing when it still runs after the wait.
    std::optional<int> WaitForEnd(std::chrono::milliseconds wait)
    {
        const auto deadline = std::chrono::steady_clock::now() + wait;
        for (;;) {
            int status = 0;
            if (::waitpid(pid_, &status, WNOHANG) == pid_) {
                pid_ = -1;
                return status;
            }
            if (std::chrono::steady_clock::now() >= deadline)
                return std::nullopt;
            std::this_thread::sleep_for(10ms);
        }
    }

    bool Running()
    {
        return pid_ > 0 && ::waitpid(pid_, nullptr, WNOHANG) == 0;
    }
    void Signal(int signal) const { ::kill(pid_, signal); }

private:
    pid_t pid_ = -1;
};

// A port no one listens on now, from the system.
int FreePort()
{
    const int s = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof address;
    ::bind(s, reinterpret_cast<sockaddr*>(&address), sizeof address);
    ::getsockname(s, reinterpret_cast<sockaddr*>(&address), &size);
    ::close(s);
    return ntohs(address.sin_port);
}

// Whether the kernel lists a connection established to the local port.
bool Established(int port)
{
    std::ifstream table("/proc/net/tcp");
    std::string line;
    const std::string local = Format(":%04X", port);
    while (std::getline(table, line)) {
        std::istringstream fields(line);
        std::string index, localAddress, remote, state;
        fields >> index >> localAddress >> remote >> state;
        if (state == "01" && localAddress.size() >= local.size() &&
            localAddress.compare(localAddress.size() - local.size(), local.size(), local) == 0)
            return true;
    }
    return false;
}

bool WaitFor(const std::function<bool()>& condition, std::chrono::milliseconds wait = 20s)
{
    const auto deadline = std::chrono::steady_clock::now() + wait;
    while (!condition()) {
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(10ms);
    }
    return true;
}

class LoaderProcessTest : public ::testing::Test {
protected:
    LoaderProcessTest()
    {
        std::string bytes;
        EXPECT_TRUE(ReadWholeFile(LOADER_PROGRAM_PATH, bytes));
        EXPECT_TRUE(WriteWholeFile(Program(), bytes));
        ::chmod(Program().c_str(), 0755);
        SetResultPort(FreePort());
    }

    std::string Program() const { return folder_.Path() + "loader"; }
    void PlaceLibrary(const std::string& name) const
    {
        std::string bytes;
        ASSERT_TRUE(ReadWholeFile(RDA410SP_LIBRARY_PATH, bytes));
        ASSERT_TRUE(WriteWholeFile(folder_.Path() + "rda410sp_" + name, bytes));
    }
    void SetResultPort(int port)
    {
        resultPort_ = port;
        EXPECT_TRUE(WriteWholeFile(folder_.Path() + "rda410sp.ini",
                                   Format("[Rda410sp]\r\nrda_opt_harvmon=%d\r\n", port)));
    }
    // The first instance listens for later starts once its main window is up.
    bool Up() const { return ::access((locks_.Path() + "Rda410spm-Mutex.sock").c_str(), F_OK) == 0; }

    TempFolder folder_;
    ScopedLockFolder locks_;
    TempFolder settings_;
    ScopedVariable settingsVariable_{"RDA410_SETTINGS_DIR", settings_.Path().c_str()};
    ScopedVariable noMovedProgram_{"RDA410_PROGRAM_DIR", nullptr};
    ScopedVariable platform_{"QT_QPA_PLATFORM", "offscreen"};
    int resultPort_ = 0;
};

TEST_F(LoaderProcessTest, WithoutALibraryOrWithOnlyNumberZeroTheLoaderEndsAtOnce)
{
    for (const char* edition : {"", "000.so"}) {
        if (*edition)
            PlaceLibrary(edition);
        LoaderProcess loader;
        ASSERT_TRUE(loader.Start(Program()));
        const auto status = loader.WaitForEnd(30s);
        ASSERT_TRUE(status.has_value()) << "'" << edition << "': still running";
        EXPECT_TRUE(WIFEXITED(*status));
        EXPECT_EQ(WEXITSTATUS(*status), 0);
    }
}

TEST_F(LoaderProcessTest, ASecondStartBringsTheFirstForwardAndEndsWithoutAWord)
{
    PlaceLibrary("001.so");
    LoaderProcess first;
    ASSERT_TRUE(first.Start(Program()));
    ASSERT_TRUE(WaitFor([&] { return Up(); }));
    EXPECT_TRUE(NamedLockExists("loader"));

    LoaderProcess second;
    ASSERT_TRUE(second.Start(Program()));
    const auto status = second.WaitForEnd(30s);
    ASSERT_TRUE(status.has_value());
    EXPECT_TRUE(WIFEXITED(*status));
    EXPECT_EQ(WEXITSTATUS(*status), 0);
    EXPECT_TRUE(first.Running());

    first.Signal(SIGTERM);
    const auto end = first.WaitForEnd(30s);
    ASSERT_TRUE(end.has_value());
    EXPECT_TRUE(WIFEXITED(*end));
    EXPECT_EQ(WEXITSTATUS(*end), 0);
}

TEST_F(LoaderProcessTest, ASilentSensorOnTheResultServerDoesNotHoldTheEnd)
{
    PlaceLibrary("001.so");
    LoaderProcess loader;
    ASSERT_TRUE(loader.Start(Program()));
    ASSERT_TRUE(WaitFor([&] { return Up(); }));
    // The result server listens once its thread runs.
    ASSERT_TRUE(WaitFor([&] {
        const int s = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        address.sin_port = htons(static_cast<uint16_t>(resultPort_));
        const bool connected = ::connect(s, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
        ::close(s);
        return connected;
    }));

    // A sensor that stops inside its first frame and holds the connection.
    SimProcess sensor;
    ASSERT_TRUE(sensor.Start({"--push", "1", "--fault", "pushstall", "--result-port", std::to_string(resultPort_)}));
    ASSERT_TRUE(WaitFor([&] { return Established(resultPort_); }));

    const auto asked = std::chrono::steady_clock::now();
    loader.Signal(SIGTERM);
    const auto status = loader.WaitForEnd(30s);
    ASSERT_TRUE(status.has_value()) << "the loader did not end";
    EXPECT_TRUE(WIFEXITED(*status)) << "ended by signal " << WTERMSIG(*status);
    EXPECT_EQ(WEXITSTATUS(*status), 0);
    EXPECT_LT(std::chrono::steady_clock::now() - asked, 12s) << "longer than the stop wait";
}

} // namespace
