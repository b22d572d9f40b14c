// The PC's addresses from its host name, and the broadcast datagram of the search.
#include "link/host_address.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "link/client_worker.h"
#include "platform/unique_fd.h"

HostAddresses LookUpHostAddresses()
{
    HostAddresses result;
    char name[128] = {};
    if (::gethostname(name, sizeof name - 1) != 0) {
        result.error = TE_HOST_NAME;
        return result;
    }
    addrinfo hints{};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_DGRAM; // one entry per address, not one per socket type
    addrinfo* list = nullptr;
    const int failed = ::getaddrinfo(name, nullptr, &hints, &list);
    if (failed == EAI_NONAME || failed == EAI_FAIL || (failed == 0 && list == nullptr)) {
        result.error = TE_HOST_RESOLVE;
        return result;
    }
    if (failed != 0) {
        // The name is known but has no IPv4 address (or the resolver cannot say more).
        result.error = failed == EAI_NODATA || failed == EAI_ADDRFAMILY ? TE_HOST_NO_IPV4 : TE_HOST_RESOLVE;
        return result;
    }
    int found = 0;
    for (const addrinfo* entry = list; entry != nullptr && found < 2; entry = entry->ai_next) {
        if (entry->ai_family != AF_INET || entry->ai_addr == nullptr)
            continue;
        const uint32_t address = ntohl(reinterpret_cast<const sockaddr_in*>(entry->ai_addr)->sin_addr.s_addr);
        const Ipv4Address bytes{static_cast<uint8_t>(address >> 24), static_cast<uint8_t>(address >> 16),
                                static_cast<uint8_t>(address >> 8), static_cast<uint8_t>(address)};
        if (found == 0)
            result.first = bytes;
        else
            result.second = bytes;
        ++found;
    }
    ::freeaddrinfo(list);
    if (found == 0)
        result.error = TE_HOST_NO_IPV4;
    return result;
}

bool SendBroadcastDatagram(const std::string& address, int port, std::string_view bytes)
{
    UniqueFd socket(::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0));
    if (!socket)
        return false;
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(static_cast<uint16_t>(port));
    if (::inet_pton(AF_INET, address.c_str(), &to.sin_addr) != 1)
        return false;
    const int on = 1;
    if (::setsockopt(socket.Get(), SOL_SOCKET, SO_BROADCAST, &on, sizeof on) != 0)
        return false;
    const ssize_t sent =
        ::sendto(socket.Get(), bytes.data(), bytes.size(), 0, reinterpret_cast<const sockaddr*>(&to), sizeof to);
    ::shutdown(socket.Get(), SHUT_RDWR);
    return sent == static_cast<ssize_t>(bytes.size());
}
