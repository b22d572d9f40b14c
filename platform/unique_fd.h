#pragma once
// One open descriptor (a socket, a file, a folder) with one owner: closed when the owner
// goes, moved but never copied, so no path of a function can leak it or close it twice.
#include <unistd.h>
#include <utility>

class UniqueFd {
public:
    UniqueFd() = default;
    // Takes over the descriptor; -1 (or any negative value) holds nothing.
    explicit UniqueFd(int fd) noexcept : fd_(fd < 0 ? -1 : fd) {}
    ~UniqueFd() { Reset(); }

    UniqueFd(UniqueFd&& other) noexcept : fd_(other.Release()) {}
    UniqueFd& operator=(UniqueFd&& other) noexcept
    {
        if (this != &other)
            Reset(other.Release());
        return *this;
    }
    UniqueFd(const UniqueFd&) = delete;
    UniqueFd& operator=(const UniqueFd&) = delete;

    int Get() const noexcept { return fd_; }
    bool IsOpen() const noexcept { return fd_ >= 0; }
    explicit operator bool() const noexcept { return IsOpen(); }

    // Hands the descriptor to the caller, who closes it; this holds nothing afterwards.
    [[nodiscard]] int Release() noexcept { return std::exchange(fd_, -1); }

    // Closes what is held and takes over `fd`. close() is not retried on EINTR: Linux has
    // released the descriptor by then, and a retry could close one another thread just got.
    void Reset(int fd = -1) noexcept
    {
        const int old = std::exchange(fd_, fd < 0 ? -1 : fd);
        if (old >= 0)
            ::close(old);
    }

private:
    int fd_ = -1;
};
