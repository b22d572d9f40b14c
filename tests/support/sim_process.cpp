#include "tests/support/sim_process.h"

#include <algorithm>
#include <arpa/inet.h>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <netinet/in.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "platform/program_folder.h"

extern char** environ;

namespace {

// How long a test waits for bytes that should come before it calls them missing.
constexpr int kReceiveWaitMs = 30000;

// How long a starting simulator may take to listen (a sanitizer build starts slowly).
constexpr std::chrono::seconds kStartWait{30};

// The first line the child writes, without its line end; empty when the child ends or the
// wait runs out first.
std::string ReadFirstLine(int fd)
{
    const auto deadline = std::chrono::steady_clock::now() + kStartWait;
    std::string line;
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0)
            return {};
        pollfd entry{fd, POLLIN, 0};
        const int ready = ::poll(&entry, 1, static_cast<int>(left.count()));
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready <= 0)
            return {};
        char c = 0;
        const ssize_t n = ::read(fd, &c, 1);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return {};
        if (c == '\n')
            return line;
        line.push_back(c);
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
    Stop();
    int pipeFds[2];
    if (::pipe2(pipeFds, O_CLOEXEC) != 0) {
        ADD_FAILURE() << "cannot create a pipe for rda410sim";
        return false;
    }
    std::vector<std::string> args{SimExecutablePath(), "--tool-port", "0"};
    args.insert(args.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (auto& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
    pid_t pid = -1;
    const int spawned = ::posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipeFds[1]);
    if (spawned != 0) {
        ::close(pipeFds[0]);
        ADD_FAILURE() << "cannot start " << args[0];
        return false;
    }
    pid_ = pid;
    output_ = pipeFds[0];

    const std::string line = ReadFirstLine(output_);
    const std::string prefix = "tool-port ";
    if (line.compare(0, prefix.size(), prefix) != 0) {
        ADD_FAILURE() << "rda410sim did not report its tool port (first line: '" << line << "')";
        Stop();
        return false;
    }
    toolPort_ = std::stoi(line.substr(prefix.size()));
    return true;
}

int SimProcess::Stop()
{
    if (pid_ <= 0)
        return -1;
    ::kill(pid_, SIGTERM);
    int status = 0;
    while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
    }
    pid_ = -1;
    toolPort_ = 0;
    if (output_ >= 0) {
        ::close(output_);
        output_ = -1;
    }
    if (WIFEXITED(status))
        return WEXITSTATUS(status);
    return WIFSIGNALED(status) ? 128 + WTERMSIG(status) : -1;
}

RawConnection::~RawConnection()
{
    Close();
}

void RawConnection::Close()
{
    if (socket_ >= 0)
        ::close(socket_);
    socket_ = -1;
}

bool RawConnection::Connect(int port)
{
    Close();
    socket_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return socket_ >= 0 && ::connect(socket_, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
}

bool RawConnection::Send(std::string_view bytes)
{
    while (!bytes.empty()) {
        const ssize_t n = ::send(socket_, bytes.data(), bytes.size(), MSG_NOSIGNAL);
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
    while (data.size() < count) {
        pollfd entry{socket_, POLLIN, 0};
        const int ready = ::poll(&entry, 1, kReceiveWaitMs);
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready <= 0)
            break;
        const size_t want = count == std::string::npos ? sizeof chunk : std::min(sizeof chunk, count - data.size());
        const ssize_t n = ::recv(socket_, chunk, want, 0);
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
    ::shutdown(socket_, SHUT_WR);
}
