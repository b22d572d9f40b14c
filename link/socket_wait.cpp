#include "link/socket_wait.h"

#include <cerrno>
#include <climits>
#include <poll.h>

namespace {

using Clock = std::chrono::steady_clock;

// poll() counts in milliseconds: round up, so a short wait never becomes no wait at all.
int PollMilliseconds(Clock::duration left)
{
    if (left <= Clock::duration::zero())
        return 0;
    const auto ms = std::chrono::ceil<std::chrono::milliseconds>(left).count();
    return ms > INT_MAX ? INT_MAX : static_cast<int>(ms);
}

} // namespace

SocketWait WaitForSocket(int socket, short events, const LinkWait& wait)
{
    const Clock::time_point deadline = wait ? Clock::now() + *wait : Clock::time_point::max();
    for (;;) {
        pollfd entry{socket, events, 0};
        const int timeout = wait ? PollMilliseconds(deadline - Clock::now()) : -1;
        const int n = ::poll(&entry, 1, timeout);
        if (n > 0)
            return (entry.revents & POLLNVAL) ? SocketWait::failed : SocketWait::ready;
        if (n == 0) {
            // poll may wake a little early against our clock: wait out the rest.
            if (wait && Clock::now() < deadline)
                continue;
            return SocketWait::timedOut;
        }
        if (errno != EINTR)
            return SocketWait::failed;
    }
}
