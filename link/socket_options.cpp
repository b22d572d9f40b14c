/*
 * Each setter makes one setsockopt call at socket level and returns false when the system refuses
 * it, with errno left as that call set it.
 */
#include "link/socket_options.h"

#include <sys/socket.h>

#include "link/link_frame.h"

namespace {

constexpr int kLingerSeconds = 30;

bool SetIntOption(int socket, int option, int value)
{
    return ::setsockopt(socket, SOL_SOCKET, option, &value, sizeof value) == 0;
}

} // namespace

bool SetReceiveBufferSize(int socket)
{
    return SetIntOption(socket, SO_RCVBUF, LINK_BUFFER_SIZE);
}

bool SetSendBufferSize(int socket)
{
    return SetIntOption(socket, SO_SNDBUF, LINK_BUFFER_SIZE);
}

bool SetLinger(int socket)
{
    // The 1 turns lingering on; with 0 the seconds would have no effect.
    const linger value{1, kLingerSeconds};
    return ::setsockopt(socket, SOL_SOCKET, SO_LINGER, &value, sizeof value) == 0;
}
