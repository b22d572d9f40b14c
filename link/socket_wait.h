#pragma once
// The wait before each socket call: poll() on the one socket, so descriptor numbers have
// no limit. A signal that interrupts the wait does not end it: it goes on for the rest of
// its time.
#include "link/link_frame.h"

enum class SocketWait { ready, timedOut, failed };

// `events` is POLLIN or POLLOUT. An error or hang-up on the socket counts as ready: the
// call that follows reports it.
SocketWait WaitForSocket(int socket, short events, const LinkWait& wait);
