#pragma once
// The machine's serial ports as the programs name them. A port is either a tty device
// ("/dev/ttyS0" with a real UART behind it, "/dev/ttyUSB0", "/dev/ttyACM0"), named by its
// path, or a port published under a port name ("COM1") in the per-user port folder: a
// symbolic link of that name to the character device, as the simulated sensor publishes
// its end of a pseudo terminal. The port texts that settings store stay these names.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Tests and a running simulator move the port folder through this variable, so they never
// meet. Without it: the folder "ports" in the user's private runtime folder
// (LockFolderPath), where nobody else can publish a port.
inline constexpr const char* kPortFolderVariable = "RDA410_PORT_DIR";

// The port folder with a trailing '/'; empty when there is none.
std::string PortFolder();

// Where the ports are looked for; the defaults are the machine's own.
struct SerialPortSources {
    std::string portFolder = PortFolder();
    std::string deviceFolder = "/dev/";
    std::string ttyClassFolder = "/sys/class/tty/";
};

// Appends the published port names (sorted by name), then the tty device paths (sorted by
// name). Entries that do not lead to a character device (a link left by a program that
// ended) are left out. False when neither the port folder nor the device folder can be read.
bool ListSerialPorts(const SerialPortSources& sources, std::vector<std::string>& ports);

// The machine's serial ports: ListSerialPorts of the machine's own sources.
bool EnumComPorts(std::vector<std::string>& ports);

// The device path to open for a port text: a published name resolves to its link in the port
// folder, a tty device path to itself. A name is found without regard to case, as the folder
// lists it: the one spelt as asked wins over another that matches. nullopt when the port
// does not lead to a serial line; `error`, where given, then says why: ENOENT when there is
// no such port (a link whose device is gone included), ENOTTY when the published name leads
// to something that is no character device (a named pipe, a plain file).
std::optional<std::string> ResolveComPort(std::string_view port, const SerialPortSources& sources = {},
                                          int* error = nullptr);
