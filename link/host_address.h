#pragma once
// What the sensor search needs of the PC's network: its IPv4 addresses, found from its host
// name, and the way a broadcast datagram goes out. The client worker reaches both through one
// HostNetwork, which tests replace to stand as a PC of another address.
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

using Ipv4Address = std::array<uint8_t, 4>; // most significant byte first

// The PC's addresses as the host name gives them.
struct HostAddresses {
    int error = 0;    // 0, or TransferError 1 (no host name), 2 (not resolved), 3 (no IPv4 address)
    Ipv4Address first{};
    std::optional<Ipv4Address> second;
};

// The host name resolved to its IPv4 addresses, in the order the resolver gives them (on
// Linux often 127.0.1.1 first, from /etc/hosts).
HostAddresses LookUpHostAddresses();

// Sends the bytes as one UDP datagram to the dotted-decimal address and port with
// SO_BROADCAST set; false when the socket, the option or the send fails.
bool SendBroadcastDatagram(const std::string& address, int port, std::string_view bytes);

struct HostNetwork {
    std::function<HostAddresses()> lookUp = LookUpHostAddresses;
    std::function<bool(const std::string& address, int port, std::string_view bytes)> sendBroadcast =
        SendBroadcastDatagram;
};
