#include "platform/single_instance.h"

#include <cerrno>
#include <cstring>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include "platform/format.h"
#include "platform/runtime_folder.h"

namespace {

// The socket's address names it through the opened and checked lock folder, so the address
// stays short however deep the folder lies.
bool SocketAddress(int folder, std::string_view name, sockaddr_un& address)
{
    const std::string path = Format("/proc/self/fd/%d/", folder) + std::string(name) + ".sock";
    if (path.size() >= sizeof(address.sun_path))
        return false;
    std::memset(&address, 0, sizeof(address));
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    return true;
}

UniqueFd Listen(std::string_view name)
{
    UniqueFd folder(OpenLockFolder());
    sockaddr_un address{};
    if (!folder || !SocketAddress(folder.Get(), name, address))
        return UniqueFd();
    // The lock is ours, so a socket file left behind by an instance that ended is stale.
    ::unlink(address.sun_path);
    UniqueFd socket(::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0));
    if (!socket || ::bind(socket.Get(), reinterpret_cast<const sockaddr*>(&address), sizeof(address)) != 0 ||
        ::listen(socket.Get(), 8) != 0)
        return UniqueFd();
    return socket;
}

void AskToComeForward(std::string_view name)
{
    UniqueFd folder(OpenLockFolder());
    sockaddr_un address{};
    if (!folder || !SocketAddress(folder.Get(), name, address))
        return;
    UniqueFd socket(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
    if (!socket || ::connect(socket.Get(), reinterpret_cast<const sockaddr*>(&address), sizeof(address)) != 0)
        return;
    // The connection is the request; the byte only makes it visible to a reader.
    const char request = 'F';
    while (::send(socket.Get(), &request, 1, MSG_NOSIGNAL) < 0 && errno == EINTR) {
    }
}

} // namespace

CSingleInstance::Start CSingleInstance::Acquire(std::string_view name, std::string* error)
{
    switch (lock_.Create(name, error)) {
    case NamedLock::CreateResult::Created:
        // Without the socket the program still runs alone; only a later start cannot raise it.
        listener_ = Listen(name);
        return Start::First;
    case NamedLock::CreateResult::AlreadyExists:
        AskToComeForward(name);
        return Start::Forwarded;
    case NamedLock::CreateResult::Failed:
        break;
    }
    return Start::Failed;
}

int CSingleInstance::TakeRequests()
{
    int requests = 0;
    for (;;) {
        UniqueFd peer(::accept4(listener_.Get(), nullptr, nullptr, SOCK_CLOEXEC));
        if (!peer) {
            if (errno == EINTR)
                continue;
            return requests;
        }
        ++requests;
    }
}
