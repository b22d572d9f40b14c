// The PC's addresses from its interfaces, and the broadcast datagram of the search.
#include "link/host_address.h"

#include <arpa/inet.h>
#include <cstdlib>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "link/client_worker.h"
#include "platform/unique_fd.h"

namespace {

Ipv4Address BytesOf(in_addr address)
{
    const uint32_t value = ntohl(address.s_addr);
    return {static_cast<uint8_t>(value >> 24), static_cast<uint8_t>(value >> 16), static_cast<uint8_t>(value >> 8),
            static_cast<uint8_t>(value)};
}

} // namespace

HostAddresses ChooseHostAddresses(const std::vector<InterfaceAddress>& interfaces)
{
    HostAddresses result;
    int found = 0;
    // Two passes over the list put running interfaces ahead of the rest. With a cable-less eth0
    // listed before a running eth1, eth1 becomes first and eth0 second.
    for (const bool running : {true, false}) {
        for (const InterfaceAddress& entry : interfaces) {
            if (!entry.address || !entry.up || entry.loopback || !entry.broadcast || !entry.broadcastAddress
                || entry.running != running)
                continue;
            // found counts across both passes; a third or later match changes neither address.
            if (found++ == 0)
                result.first = *entry.address;
            else if (!result.second)
                result.second = *entry.address;
        }
    }
    if (found > 0)
        return result;
    // No network to search beyond this PC: its own loopback.
    for (const InterfaceAddress& entry : interfaces) {
        // Neither running nor broadcast is asked of a loopback entry, and second stays unset.
        if (entry.address && entry.up && entry.loopback) {
            result.first = *entry.address;
            return result;
        }
    }
    result.error = TE_HOST_NO_IPV4;
    return result;
}

bool ListInterfaces(std::vector<InterfaceAddress>& interfaces)
{
    interfaces.clear();
    ifaddrs* list = nullptr;
    if (::getifaddrs(&list) != 0)
        return false;
    for (const ifaddrs* entry = list; entry != nullptr; entry = entry->ifa_next) {
        InterfaceAddress row;
        row.up = (entry->ifa_flags & IFF_UP) != 0;
        row.running = (entry->ifa_flags & IFF_RUNNING) != 0;
        row.loopback = (entry->ifa_flags & IFF_LOOPBACK) != 0;
        // Needed before the addresses are read: on Linux ifa_broadaddr shares its storage with a
        // point-to-point peer's address, so it holds a broadcast address only when this flag is
        // set.
        row.broadcast = (entry->ifa_flags & IFF_BROADCAST) != 0;
        // ifa_addr can be null. An entry without an IPv4 address still gets its row, which
        // ChooseHostAddresses skips.
        if (entry->ifa_addr != nullptr && entry->ifa_addr->sa_family == AF_INET) {
            row.address = BytesOf(reinterpret_cast<const sockaddr_in*>(entry->ifa_addr)->sin_addr);
            if (row.broadcast && entry->ifa_broadaddr != nullptr && entry->ifa_broadaddr->sa_family == AF_INET)
                row.broadcastAddress = BytesOf(reinterpret_cast<const sockaddr_in*>(entry->ifa_broadaddr)->sin_addr);
        }
        interfaces.push_back(std::move(row));
    }
    ::freeifaddrs(list);
    return true;
}

HostAddresses LookUpHostAddresses()
{
    HostAddresses result;
    // An empty variable counts as unset. A value that is no IPv4 address ends in an error and does
    // not fall back to the interfaces.
    if (const char* named = std::getenv(kSearchAddressVariable); named != nullptr && *named != '\0') {
        in_addr address{};
        if (::inet_pton(AF_INET, named, &address) != 1) {
            result.error = TE_HOST_NO_IPV4;
            return result;
        }
        result.first = BytesOf(address);
        return result;
    }
    std::vector<InterfaceAddress> interfaces;
    if (!ListInterfaces(interfaces)) {
        result.error = TE_HOST_RESOLVE;
        return result;
    }
    return ChooseHostAddresses(interfaces);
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
    // Without this option, Linux refuses a sendto to a broadcast address with EACCES.
    if (::setsockopt(socket.Get(), SOL_SOCKET, SO_BROADCAST, &on, sizeof on) != 0)
        return false;
    const ssize_t sent =
        ::sendto(socket.Get(), bytes.data(), bytes.size(), 0, reinterpret_cast<const sockaddr*>(&to), sizeof to);
    ::shutdown(socket.Get(), SHUT_RDWR);
    // A failed send gives -1, which equals no datagram's size, so one comparison covers both
    // failure and a short send.
    return sent == static_cast<ssize_t>(bytes.size());
}
