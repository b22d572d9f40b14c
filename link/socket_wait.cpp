#include "link/socket_wait.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <poll.h>

#include "link/msg_queue.h"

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

SocketWait WaitForSocket(int socket, short events, const LinkWait& wait, const WaitGiveUp& giveUp)
{
    const Clock::time_point deadline = wait ? Clock::now() + *wait : Clock::time_point::max();
    const int wake = giveUp ? giveUp.Wake() : -1;
    for (;;) {
        // poll() passes over a negative descriptor: a pause waits on the wake-up alone.
        pollfd entries[2] = {{socket, events, 0}, {wake, POLLIN, 0}};
        int timeout = wait ? PollMilliseconds(deadline - Clock::now()) : -1;
        // A wait that can be given up looks up from it at every check.
        if (giveUp) {
            const int check = static_cast<int>(kGiveUpCheck.count());
            timeout = timeout < 0 ? check : std::min(timeout, check);
        }
        const int n = ::poll(entries, wake >= 0 ? 2 : 1, timeout);
        if (n < 0) {
            if (errno != EINTR)
                return SocketWait::failed;
            continue;
        }
        if (entries[0].revents != 0)
            return (entries[0].revents & POLLNVAL) ? SocketWait::failed : SocketWait::ready;
        if (entries[1].revents != 0) {
            // Emptied before it is asked: a post after the question wakes the next poll.
            CMsgQueue::ClearArrival(wake);
            if (giveUp())
                return SocketWait::givenUp;
            continue;
        }
        // poll may wake a little early against our clock: wait out the rest.
        const bool timeLeft = !wait || Clock::now() < deadline;
        if (!timeLeft)
            return SocketWait::timedOut;
        if (giveUp && giveUp())
            return SocketWait::givenUp;
    }
}

bool PauseUnlessGivenUp(std::chrono::milliseconds length, const WaitGiveUp& giveUp)
{
    // poll() passes over a negative descriptor: it only waits.
    return WaitForSocket(-1, 0, LinkWait(length), giveUp) == SocketWait::timedOut;
}
