// The PC address the search takes: chosen from tables of interface lists, as the interface
// list of a host gives them, and carried through the worker's seam to the broadcast it asks
// for (recorded, never sent); the name the environment gives; and this host's own list,
// only for its choice.
#include <memory>
#include <mutex>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "link/host_address.h"
#include "tests/common/scoped_environment.h"
#include "tests/link/worker_fixture.h"

namespace {

InterfaceAddress Loopback(bool up = true)
{
    return {.up = up, .running = up, .loopback = true, .broadcast = false, .address = Ipv4Address{127, 0, 0, 1},
            .broadcastAddress = std::nullopt};
}

InterfaceAddress Lan(Ipv4Address address, Ipv4Address broadcast, bool up = true)
{
    return {.up = up, .running = up, .loopback = false, .broadcast = true, .address = address, .broadcastAddress = broadcast};
}

// An interface that is up but has no carrier: a wired port with its address and no cable, or
// a bridge with no port in it.
InterfaceAddress Unplugged(Ipv4Address address, Ipv4Address broadcast)
{
    return {.up = true, .running = false, .loopback = false, .broadcast = true, .address = address, .broadcastAddress = broadcast};
}

// A point-to-point link (a tunnel): up, but no broadcast.
InterfaceAddress Tunnel(Ipv4Address address)
{
    return {.up = true, .running = true, .loopback = false, .broadcast = false, .address = address, .broadcastAddress = std::nullopt};
}

// An IPv6 address of an interface: no IPv4 address in the row.
InterfaceAddress Ipv6Only(bool loopback)
{
    return {.up = true, .running = true, .loopback = loopback, .broadcast = !loopback, .address = std::nullopt,
            .broadcastAddress = std::nullopt};
}

struct ChoiceCase {
    const char* name;
    std::vector<InterfaceAddress> interfaces;
    HostAddresses chosen;
    std::string destination; // where the search's request goes; empty: none is sent
};
void PrintTo(const ChoiceCase& c, std::ostream* out) { *out << c.name; }

const ChoiceCase kChoices[] = {
    {"loopback_first", {Loopback(), Lan({192, 168, 1, 20}, {192, 168, 1, 255})}, {0, {192, 168, 1, 20}, std::nullopt},
     "192.168.1.255"},
    {"several_interfaces",
     {Loopback(), Ipv6Only(true), Lan({10, 1, 2, 3}, {10, 1, 255, 255}), Ipv6Only(false), Lan({172, 16, 5, 9}, {172, 16, 5, 255}),
      Lan({192, 168, 9, 1}, {192, 168, 9, 255})},
     {0, {10, 1, 2, 3}, Ipv4Address{172, 16, 5, 9}},
     "10.1.2.255"},
    {"a_down_interface", {Loopback(), Lan({10, 0, 0, 5}, {10, 0, 0, 255}, false), Lan({172, 16, 4, 2}, {172, 16, 4, 255})},
     {0, {172, 16, 4, 2}, std::nullopt}, "172.16.4.255"},
    // A running interface goes before one without its carrier, wherever it stands in the list;
    // the others follow it as the second address.
    {"unplugged_first",
     {Loopback(), Unplugged({10, 0, 0, 5}, {10, 0, 0, 255}), Lan({192, 168, 1, 20}, {192, 168, 1, 255})},
     {0, {192, 168, 1, 20}, Ipv4Address{10, 0, 0, 5}}, "192.168.1.255"},
    {"running_after_two_unplugged",
     {Unplugged({10, 0, 0, 5}, {10, 0, 0, 255}), Unplugged({172, 16, 4, 2}, {172, 16, 4, 255}),
      Lan({192, 168, 7, 3}, {192, 168, 7, 255}), Lan({192, 168, 8, 3}, {192, 168, 8, 255})},
     {0, {192, 168, 7, 3}, Ipv4Address{192, 168, 8, 3}}, "192.168.7.255"},
    // None running: the first that is up, as before, never the loopback.
    {"only_unplugged",
     {Loopback(), Unplugged({10, 0, 0, 5}, {10, 0, 0, 255}), Unplugged({172, 16, 4, 2}, {172, 16, 4, 255})},
     {0, {10, 0, 0, 5}, Ipv4Address{172, 16, 4, 2}}, "10.0.0.255"},
    {"a_tunnel_first", {Tunnel({10, 8, 0, 1}), Lan({192, 168, 3, 7}, {192, 168, 3, 255})}, {0, {192, 168, 3, 7}, std::nullopt},
     "192.168.3.255"},
    {"none_but_loopback", {Ipv6Only(true), Loopback(), Lan({10, 0, 0, 5}, {10, 0, 0, 255}, false), Tunnel({10, 8, 0, 1})},
     {0, {127, 0, 0, 1}, std::nullopt}, "127.0.0.255"},
    {"loopback_down", {Loopback(false)}, {TE_HOST_NO_IPV4, {}, std::nullopt},
     ""},
    {"no_interface", {}, {TE_HOST_NO_IPV4, {}, std::nullopt}, ""},
};

// The broadcasts a stand-in network was asked to send.
struct Asked {
    std::mutex mutex;
    std::vector<std::string> destinations;
};

class HostAddressChoice : public WorkerTest, public ::testing::WithParamInterface<ChoiceCase> {};

TEST_P(HostAddressChoice, FromTheInterfaceList)
{
    const ChoiceCase& c = GetParam();
    const HostAddresses chosen = ChooseHostAddresses(c.interfaces);
    EXPECT_EQ(chosen.error, c.chosen.error);
    EXPECT_EQ(chosen.first, c.chosen.first);
    EXPECT_EQ(chosen.second, c.chosen.second);

    // Through the worker's seam: the search asks for a broadcast to the chosen address's /24.
    const auto asked = std::make_shared<Asked>();
    ClientWorkerOptions options;
    options.network.lookUp = [interfaces = c.interfaces] { return ChooseHostAddresses(interfaces); };
    options.network.sendBroadcast = [asked](const std::string& address, int, std::string_view) {
        std::lock_guard lock(asked->mutex);
        asked->destinations.push_back(address);
        return true;
    };
    StartWorker(std::move(options));
    PostText(WC_SEARCH, "4 1 0");
    ASSERT_TRUE(WaitFor(WN_SEARCH_DONE_OPTION));
    std::lock_guard lock(asked->mutex);
    EXPECT_EQ(asked->destinations, c.destination.empty() ? std::vector<std::string>{} : std::vector{c.destination});
    EXPECT_EQ(Texts(WN_HOST_ERROR), c.destination.empty() ? std::vector<std::string>{"3 -1"} : std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(Lists, HostAddressChoice, ::testing::ValuesIn(kChoices),
                         [](const auto& info) { return std::string(info.param.name); });

struct NamedCase {
    const char* value;
    HostAddresses looked;
};

// A named address is taken as it is; a name that is no IPv4 address is an error, never a
// reason to fall back on the interfaces.
TEST(HostAddressLookUp, TheNamedAddressIsTaken)
{
    for (const NamedCase& c : {NamedCase{"127.0.1.1", {0, {127, 0, 1, 1}, std::nullopt}},
                               NamedCase{"10.20.30.40", {0, {10, 20, 30, 40}, std::nullopt}},
                               NamedCase{"localhost", {TE_HOST_NO_IPV4, {}, std::nullopt}},
                               NamedCase{"127.0.1", {TE_HOST_NO_IPV4, {}, std::nullopt}}}) {
        SCOPED_TRACE(c.value);
        const ScopedVariable named(kSearchAddressVariable, c.value);
        const HostAddresses looked = LookUpHostAddresses();
        EXPECT_EQ(looked.error, c.looked.error);
        EXPECT_EQ(looked.first, c.looked.first);
        EXPECT_FALSE(looked.second);
    }
}

// Without a name, this host's own interface list decides, as the choice above does (nothing
// is sent).
TEST(HostAddressLookUp, WithoutANameTheInterfacesDecide)
{
    for (const char* value : {static_cast<const char*>(nullptr), ""}) {
        const ScopedVariable unnamed(kSearchAddressVariable, value);
        std::vector<InterfaceAddress> interfaces;
        ASSERT_TRUE(ListInterfaces(interfaces));
        const HostAddresses expected = ChooseHostAddresses(interfaces);
        const HostAddresses looked = LookUpHostAddresses();
        EXPECT_EQ(looked.error, expected.error);
        EXPECT_EQ(looked.first, expected.first);
        EXPECT_EQ(looked.second, expected.second);
        // Every host has its loopback, so something is chosen, and never the host name's
        // 127.0.1.1 of a Debian host.
        EXPECT_EQ(looked.error, 0);
        EXPECT_NE(looked.first, (Ipv4Address{127, 0, 1, 1}));
    }
}

} // namespace
