#include "tests/support/named_pipe_read.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <future>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

#include <gtest/gtest.h>

bool ReturnsOnNamedPipe(const std::string& path, const std::function<void()>& read, std::chrono::milliseconds bound)
{
    if (::mkfifo(path.c_str(), 0600) != 0) {
        ADD_FAILURE() << "cannot make the named pipe " << path << ": " << std::strerror(errno);
        return false;
    }
    std::packaged_task<void()> task(read);
    std::future<void> done = task.get_future();
    std::thread reader(std::move(task));
    const bool prompt = done.wait_for(bound) == std::future_status::ready;
    // Opened for reading and writing, the pipe never blocks here, and it lets a reader that
    // waits in its open go on; the close then gives it the end of the file.
    while (done.wait_for(std::chrono::milliseconds(50)) != std::future_status::ready) {
        const int fd = ::open(path.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
        if (fd >= 0)
            ::close(fd);
    }
    reader.join();
    done.get();
    return prompt;
}
