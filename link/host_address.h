#pragma once
// What the sensor search needs of the PC's network: the PC's IPv4 addresses, and the way a
// broadcast datagram goes out. The client worker reaches both through one HostNetwork, which
// tests replace to stand as a PC of another address.
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

using Ipv4Address = std::array<uint8_t, 4>; // most significant byte first

// Names the PC address the search takes (dotted decimal) in place of the interfaces' choice;
// the demonstration runs and the tests keep their searches on loopback with it.
inline constexpr const char* kSearchAddressVariable = "RDA410_SEARCH_ADDRESS";

// The PC's addresses as the search takes them.
struct HostAddresses {
    int error = 0;    // 0, or TransferError 2 (the interfaces cannot be read), 3 (no IPv4 address)
    Ipv4Address first{};
    std::optional<Ipv4Address> second;
};

// One address of a network interface, as the interface list (getifaddrs) gives it.
struct InterfaceAddress {
    bool up = false;
    bool running = false;                         // up and with a carrier (a cable, a peer)
    bool loopback = false;
    bool broadcast = false;                       // the interface can broadcast...
    std::optional<Ipv4Address> address;           // an IPv4 address (none: another family)
    std::optional<Ipv4Address> broadcastAddress;  // ...and has a broadcast address of its own
};

// The PC's first IPv4 address from its interface list: the first and second address of an
// interface that is up, is not loopback and broadcasts with an address of its own; those of
// running interfaces first, in the list's order, then the others (an interface without a
// carrier, such as a port without its cable, reaches no sensor); a loopback address only
// when there is no such interface. Error 3 without any.
HostAddresses ChooseHostAddresses(const std::vector<InterfaceAddress>& interfaces);

// The interfaces of this PC (getifaddrs); false when they cannot be read.
bool ListInterfaces(std::vector<InterfaceAddress>& interfaces);

// The address that kSearchAddressVariable names (error 3 when it is no IPv4 address), or
// else the choice from this PC's interfaces (error 2 when they cannot be read).
HostAddresses LookUpHostAddresses();

// Sends the bytes as one UDP datagram to the dotted-decimal address and port with
// SO_BROADCAST set; false when the socket, the option or the send fails.
bool SendBroadcastDatagram(const std::string& address, int port, std::string_view bytes);

struct HostNetwork {
    std::function<HostAddresses()> lookUp = LookUpHostAddresses;
    std::function<bool(const std::string& address, int port, std::string_view bytes)> sendBroadcast =
        SendBroadcastDatagram;
};
