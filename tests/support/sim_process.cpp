/*
 * Runs the simulator as a child process and talks to it through its standard output and raw TCP
 * sockets. Start forks, execs and blocks until the first line gives the tool port; ReadLine then
 * cuts further output into lines, keeping the surplus in pending_; Stop signals, reaps and clears
 * that state, so the object can be started again. The parsing functions at the end work on lines
 * that ReadLine returned.
 */
#include "tests/support/sim_process.h"

#include <algorithm>
#include <arpa/inet.h>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <sstream>
#include <netinet/in.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "platform/program_folder.h"

namespace {

// How long a test waits for bytes that should come before it calls them missing.
constexpr int kReceiveWaitMs = 30000;

// How long a starting simulator may take to listen (a sanitizer build starts slowly).
constexpr std::chrono::seconds kStartWait{30};

// Waits until the descriptor is readable, at most until the deadline; false on time-out.
bool WaitReadable(int fd, std::chrono::steady_clock::time_point deadline)
{
    for (;;) {
        // Rounded up, so that 0.4 ms left still waits 1 ms instead of spinning; a passed deadline
        // is clamped to 0 below, because poll takes a negative time-out as no limit.
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        pollfd entry{fd, POLLIN, 0};
        const int ready = ::poll(&entry, 1, static_cast<int>(std::max<int64_t>(left.count(), 0)));
        if (ready < 0 && errno == EINTR)
            continue;
        // A hang-up counts as readable too, so the caller's read gets to see the end of the
        // output.
        return ready > 0;
    }
}

} // namespace

std::string SimExecutablePath()
{
    const std::string exe = ExecutablePath();
    return exe.substr(0, exe.rfind('/') + 1) + "rda410sim";
}

SimProcess::~SimProcess()
{
    Stop();
}

bool SimProcess::Start(const std::vector<std::string>& arguments)
{
    // A simulator still running from an earlier Start is ended and reaped first.
    Stop();
    int pipeFds[2];
    if (::pipe2(pipeFds, O_CLOEXEC) != 0) {
        ADD_FAILURE() << "cannot create a pipe for rda410sim";
        return false;
    }
    UniqueFd readEnd(pipeFds[0]);
    UniqueFd writeEnd(pipeFds[1]);
    // Everything the child needs is made before the fork: between fork and exec it may only
    // make async-signal-safe calls.
    std::vector<std::string> args{SimExecutablePath(), "--tool-port", "0"};
    args.insert(args.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    // The pointers refer to the strings in args, which must stay unchanged until the exec.
    for (auto& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    const pid_t parent = ::getpid();

    const pid_t pid = ::fork();
    if (pid < 0) {
        ADD_FAILURE() << "cannot start " << args[0];
        return false;
    }
    if (pid == 0) {
        // Killed with its test program, even one that crashes; a parent that died before the
        // request was made is seen by the check after it.
        if (::prctl(PR_SET_PDEATHSIG, SIGKILL) != 0 || ::getppid() != parent)
            ::_exit(127);
        // The copy made by dup2 lacks the close-on-exec flag, so standard output survives the exec
        // while the pipe's own descriptors close.
        if (::dup2(writeEnd.Get(), STDOUT_FILENO) < 0)
            ::_exit(127);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    pid_ = pid;
    exited_.Reset(static_cast<int>(::syscall(SYS_pidfd_open, pid, 0)));
    // While this process held a write end, a read would not report the end of output when the
    // simulator dies.
    writeEnd.Reset();
    output_ = std::move(readEnd);

    const std::string line = ReadLine(kStartWait);
    const std::string prefix = "tool-port ";
    if (line.compare(0, prefix.size(), prefix) != 0) {
        ADD_FAILURE() << "rda410sim did not report its tool port (first line: '" << line << "')";
        Stop();
        return false;
    }
    toolPort_ = std::stoi(line.substr(prefix.size()));
    return true;
}

// An empty result can mean a blank line, the end of the output or a time-out. A half line read
// before a time-out stays in pending_ and is completed by a later call.
std::string SimProcess::ReadLine(std::chrono::milliseconds wait)
{
    const auto deadline = std::chrono::steady_clock::now() + wait;
    for (;;) {
        // Kept output is served before the pipe is read: "a\nb\n" arriving in one chunk gives "a"
        // now and "b" at the next call.
        if (const size_t end = pending_.find('\n'); end != std::string::npos) {
            std::string line = pending_.substr(0, end);
            pending_.erase(0, end + 1);
            return line;
        }
        if (!output_ || !WaitReadable(output_.Get(), deadline))
            return {};
        char chunk[4096];
        const ssize_t n = ::read(output_.Get(), chunk, sizeof chunk);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return {};
        pending_.append(chunk, static_cast<size_t>(n));
    }
}

int SimProcess::Stop(std::chrono::milliseconds wait)
{
    // Makes a repeated Stop harmless, which Start and the destructor rely on.
    if (pid_ <= 0)
        return -1;
    ::kill(pid_, SIGTERM);
    // The pidfd becomes readable when the process ends; without one (an old kernel) the
    // wait is the plain waitpid below.
    if (exited_ && !WaitReadable(exited_.Get(), std::chrono::steady_clock::now() + wait))
        ::kill(pid_, SIGKILL);
    int status = 0;
    while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
    }
    // Forgotten once reaped: the system may give the number to another process, which a later Stop
    // would then signal.
    pid_ = -1;
    toolPort_ = 0;
    exited_.Reset();
    output_.Reset();
    pending_.clear();
    // An end by SIGTERM (15) gives 143, one by SIGKILL (9) gives 137.
    if (WIFEXITED(status))
        return WEXITSTATUS(status);
    return WIFSIGNALED(status) ? 128 + WTERMSIG(status) : -1;
}

void RawConnection::Close()
{
    socket_.Reset();
}

bool RawConnection::Connect(int port)
{
    socket_.Reset(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0));
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return socket_ && ::connect(socket_.Get(), reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
}

bool RawConnection::Send(std::string_view bytes)
{
    // send may take only part of the bytes, so the rest is offered again. MSG_NOSIGNAL turns a
    // closed peer into a false result instead of a SIGPIPE that would end the test program.
    while (!bytes.empty()) {
        const ssize_t n = ::send(socket_.Get(), bytes.data(), bytes.size(), MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        bytes.remove_prefix(static_cast<size_t>(n));
    }
    return true;
}

std::string RawConnection::Receive(size_t count)
{
    std::string data;
    char chunk[65536];
    // The wait starts anew for each chunk. A time-out, an error or the peer's close returns what
    // came so far, so the caller has to check the size.
    while (data.size() < count) {
        pollfd entry{socket_.Get(), POLLIN, 0};
        const int ready = ::poll(&entry, 1, kReceiveWaitMs);
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready <= 0)
            break;
        // No more than the missing bytes are taken, which leaves the start of a following answer
        // in the socket.
        const size_t want = count == std::string::npos ? sizeof chunk : std::min(sizeof chunk, count - data.size());
        const ssize_t n = ::recv(socket_.Get(), chunk, want, 0);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        data.append(chunk, static_cast<size_t>(n));
    }
    return data;
}

void RawConnection::ShutdownWrite()
{
    ::shutdown(socket_.Get(), SHUT_WR);
}

SimPushLine ParseSimPushLine(const std::string& line)
{
    SimPushLine p;
    std::istringstream in(line);
    std::string push, results, images, refused, hash;
    in >> push >> p.station >> results >> p.results >> images >> p.images >> refused >> p.refused >> hash >> p.hash;
    // A missing word or a number that does not parse sets the stream's fail state; text after the
    // hash is not looked at.
    p.valid = !in.fail() && push == "push" && results == "results" && images == "images" && refused == "refused" &&
              hash == "hash";
    return p;
}

int SimPushLine::StationNumber() const
{
    return valid ? static_cast<int>(std::strtol(station.c_str(), nullptr, 16)) : -1;
}

uint64_t SimPushLine::HashValue() const
{
    return std::strtoull(hash.c_str(), nullptr, 16);
}

std::vector<std::string> JournalRequests(SimProcess& sim, std::chrono::milliseconds quiet)
{
    std::vector<std::string> commands;
    for (std::string line; !(line = sim.ReadLine(quiet)).empty();) {
        // In "request C 01 ABC" the search from index 10, where the station begins, finds the
        // space at 12, and the three characters from 13 are the command.
        if (line.rfind("request ", 0) == 0)
            commands.push_back(line.substr(line.find(' ', 10) + 1, 3));
    }
    return commands;
}
