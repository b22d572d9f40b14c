// The machine's serial ports: ports published in the port folder and tty devices. A test
// stands in for the devices with links to /dev/null, a character device every machine has.
#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "platform/files.h"
#include "platform/runtime_folder.h"
#include "platform/serial_ports.h"
#include "tests/common/scoped_environment.h"

namespace {

class SerialPorts : public ::testing::Test {
protected:
    void SetUp() override
    {
        sources_.portFolder = ports_.Path();
        sources_.deviceFolder = devices_.Path();
        sources_.ttyClassFolder = ttyClass_.Path();
    }
    static void Link(const std::string& path, const char* target = "/dev/null")
    {
        ASSERT_EQ(::symlink(target, path.c_str()), 0) << path;
    }
    void Uart(const char* name, const char* type) const
    {
        ASSERT_TRUE(CreateFolder(ttyClass_.Path() + name));
        ASSERT_TRUE(WriteWholeFile(ttyClass_.Path() + name + "/type", type));
    }
    std::vector<std::string> List() const
    {
        std::vector<std::string> ports;
        EXPECT_TRUE(ListSerialPorts(sources_, ports));
        return ports;
    }

    TempFolder ports_;
    TempFolder devices_;
    TempFolder ttyClass_;
    SerialPortSources sources_;
};

TEST_F(SerialPorts, PublishedPortsThenTtyDevices)
{
    Link(ports_.Path() + "COM3");
    Link(ports_.Path() + "COM1");
    Link(ports_.Path() + "stale", "/nonexistent/pts/9"); // its program has ended
    Link(ports_.Path() + ".hidden");
    ASSERT_TRUE(WriteWholeFile(ports_.Path() + "plain", "not a device"));

    for (const char* name : {"ttyUSB0", "ttyACM1", "ttyS0", "ttyS1", "ttyS2", "ttyUSBx", "tty1", "ttyUSB"})
        Link(devices_.Path() + name);
    ASSERT_TRUE(WriteWholeFile(devices_.Path() + "ttyUSB9", "not a device"));
    Uart("ttyS0", "4\n"); // a 16550A
    Uart("ttyS1", "0\n"); // no UART behind it
    // ttyS2 has no class entry at all

    const std::string dev = devices_.Path();
    EXPECT_EQ(List(), (std::vector<std::string>{"COM1", "COM3", dev + "ttyACM1", dev + "ttyS0", dev + "ttyUSB0"}));
}

TEST_F(SerialPorts, ListsAppendAndFailOnlyWithoutAnyFolder)
{
    Link(ports_.Path() + "COM2");
    std::vector<std::string> ports{"kept"};
    EXPECT_TRUE(ListSerialPorts(sources_, ports));
    EXPECT_EQ(ports, (std::vector<std::string>{"kept", "COM2"}));

    SerialPortSources noPorts = sources_;
    noPorts.portFolder = ports_.Path() + "missing/";
    ports.clear();
    EXPECT_TRUE(ListSerialPorts(noPorts, ports));
    EXPECT_TRUE(ports.empty());

    noPorts.deviceFolder = devices_.Path() + "missing/";
    EXPECT_FALSE(ListSerialPorts(noPorts, ports));
}

TEST_F(SerialPorts, APortTextResolvesToTheDeviceToOpen)
{
    Link(ports_.Path() + "COM1");
    Link(ports_.Path() + "stale", "/nonexistent/pts/9");
    Link(devices_.Path() + "ttyUSB0");
    Link(devices_.Path() + "tty1");
    const std::string dev = devices_.Path();

    EXPECT_EQ(ResolveComPort("COM1", sources_), ports_.Path() + "COM1");
    EXPECT_EQ(ResolveComPort("com1", sources_), ports_.Path() + "COM1");
    EXPECT_EQ(ResolveComPort(dev + "ttyUSB0", sources_), dev + "ttyUSB0");
    for (const std::string& missing : {std::string("COM2"), std::string("stale"), dev + "tty1", dev + "ttyUSB1",
                                       dev + "../ttyUSB0", std::string("ttyUSB0"), std::string()})
        EXPECT_EQ(ResolveComPort(missing, sources_), std::nullopt) << missing;
}

// Two published names that differ only in case are two ports: each is opened as listed, and a
// name of other case finds the first in listing order.
TEST_F(SerialPorts, NamesOfOtherCaseAreTwoPortsEachReachedAsListed)
{
    Link(ports_.Path() + "COM3");
    Link(ports_.Path() + "com3", "/dev/zero");
    EXPECT_EQ(List(), (std::vector<std::string>{"COM3", "com3"}));
    EXPECT_EQ(ResolveComPort("COM3", sources_), ports_.Path() + "COM3");
    EXPECT_EQ(ResolveComPort("com3", sources_), ports_.Path() + "com3");
    EXPECT_EQ(ResolveComPort("Com3", sources_), ports_.Path() + "COM3");
}

// A port whose device is gone is missing, though a namesake of other case still leads to a
// device: the chosen port is never swapped for another. A name spelt as neither finds the one
// that leads somewhere.
TEST_F(SerialPorts, APortWhoseDeviceIsGoneIsMissingBesideALiveNamesake)
{
    const struct {
        const char* dead;
        const char* live;
    } pairs[] = {{"COM3", "com3"}, {"com3", "COM3"}};
    for (const auto& p : pairs) {
        SCOPED_TRACE(p.dead);
        TempFolder ports;
        sources_.portFolder = ports.Path();
        Link(ports.Path() + p.dead, "/nonexistent/pts/9");
        Link(ports.Path() + p.live);
        int error = 0;
        EXPECT_EQ(ResolveComPort(p.dead, sources_, &error), std::nullopt);
        EXPECT_EQ(error, ENOENT);
        EXPECT_EQ(ResolveComPort(p.live, sources_), ports.Path() + p.live);
        EXPECT_EQ(ResolveComPort("Com3", sources_), ports.Path() + p.live);
        EXPECT_EQ(List(), std::vector<std::string>{p.live});
    }
}

// A published name that leads to no character device is told apart from one that is not there.
TEST_F(SerialPorts, APortLeadingToAPipeOrAFileIsNoSerialLine)
{
    ASSERT_EQ(::mkfifo((ports_.Path() + ".pipe").c_str(), 0600), 0);
    ASSERT_TRUE(WriteWholeFile(ports_.Path() + ".file", "not a device"));
    Link(ports_.Path() + "COM4", ".pipe");
    Link(ports_.Path() + "COM5", ".file");
    ASSERT_TRUE(WriteWholeFile(ports_.Path() + "COM6", "not a device"));
    Link(ports_.Path() + "stale", "/nonexistent/pts/9");
    // Beside its namesake that is a device, the pipe is still the port its own name reaches.
    Link(ports_.Path() + "com4");
    const struct {
        const char* port;
        int error;
    } cases[] = {{"COM4", ENOTTY}, {"com5", ENOTTY}, {"COM6", ENOTTY}, {"stale", ENOENT}, {"COM9", ENOENT}};
    for (const auto& c : cases) {
        int error = 0;
        EXPECT_EQ(ResolveComPort(c.port, sources_, &error), std::nullopt) << c.port;
        EXPECT_EQ(error, c.error) << c.port;
    }
    EXPECT_EQ(ResolveComPort("com4", sources_), ports_.Path() + "com4");
    EXPECT_EQ(List(), std::vector<std::string>{"com4"});
}

TEST(PortFolder, MovedByItsVariableElseInThePrivateRuntimeFolder)
{
    {
        ScopedVariable moved(kPortFolderVariable, "/tmp/ports-of-a-test");
        EXPECT_EQ(PortFolder(), "/tmp/ports-of-a-test/");
    }
    ScopedVariable notMoved(kPortFolderVariable, nullptr);
    ScopedLockFolder lockFolder;
    EXPECT_EQ(PortFolder(), LockFolderPath() + "/ports/");
}

} // namespace
