#pragma once
// The wait before each socket call: poll() on the one socket, so descriptor numbers have
// no limit. A signal that interrupts the wait does not end it: it goes on for the rest of
// its time.
#include <chrono>
#include <concepts>
#include <functional>
#include <type_traits>

#include "link/link_frame.h"

enum class SocketWait { ready, timedOut, failed, givenUp };

// Asked while a wait goes on: true gives the wait up (a cancel or the shut-down that waits
// for the caller). None: the wait runs its full time. With a wake descriptor (an eventfd,
// CMsgQueue::ArrivalDescriptor) it is asked as soon as that becomes readable, which a post of
// what it looks for makes it; besides, and without one, after each kGiveUpCheck.
struct WaitGiveUp {
    WaitGiveUp() = default;
    template <class Asked>
        requires(std::invocable<Asked&> && !std::same_as<std::remove_cvref_t<Asked>, WaitGiveUp>)
    WaitGiveUp(Asked asked, int wake = -1) : asked_(std::move(asked)), wake_(wake)
    {
    }
    explicit operator bool() const { return static_cast<bool>(asked_); }
    bool operator()() const { return asked_(); }
    int Wake() const { return wake_; }

private:
    std::function<bool()> asked_;
    int wake_ = -1;
};
// How often a wait that can be given up asks when nothing woke it.
inline constexpr std::chrono::milliseconds kGiveUpCheck{50};

// `events` is POLLIN or POLLOUT. An error or hang-up on the socket counts as ready: the
// call that follows reports it. With `giveUp`, it is asked when its wake descriptor becomes
// readable and after each kGiveUpCheck that passes without the socket becoming ready; a
// socket that is ready is never given up.
SocketWait WaitForSocket(int socket, short events, const LinkWait& wait, const WaitGiveUp& giveUp = {});

// A pause that paces a sensor: the same wait on no socket, so `giveUp` ends it at its next
// check exactly as it ends a wait for a reply (a pause shorter than one check runs whole).
// True when the whole pause passed, false when it was given up.
bool PauseUnlessGivenUp(std::chrono::milliseconds length, const WaitGiveUp& giveUp);
