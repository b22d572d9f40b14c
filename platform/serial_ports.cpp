/*
 * Finds ports in two places, the links of the port folder and the ttys of the device folder, and
 * turns a port text back into a path to open. Listing and resolving share the same name and device
 * tests, so a listed port resolves for as long as its device stays. Published names come first in
 * both. Nothing is kept between calls: each one reads the folders anew.
 */
#include "platform/serial_ports.h"

#include <cerrno>
#include <cstdlib>
#include <sys/stat.h>

#include "platform/files.h"
#include "platform/find_files.h"
#include "platform/runtime_folder.h"

namespace {

bool IsCharacterDevice(const std::string& path)
{
    // stat follows links, so a published link is judged by its target, and a link whose target is
    // gone counts as no device.
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISCHR(st.st_mode);
}

bool IsPlainName(std::string_view name)
{
    if (name.empty() || name.front() == '.')
        return false;
    // Without the cast, a platform with signed char would see the bytes of a UTF-8 name as
    // negative, below 0x20, and refuse the name.
    for (const char c : name)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F)
            return false;
    return true;
}

// "ttyUSB" followed by digits only, and the like.
bool HasNumberedName(std::string_view name, std::string_view prefix)
{
    // The bare prefix is refused here because the digit search below finds nothing wrong in an
    // empty rest: "ttyS" would pass as numbered.
    if (!name.starts_with(prefix) || name.size() == prefix.size())
        return false;
    return name.substr(prefix.size()).find_first_not_of("0123456789") == std::string_view::npos;
}

// The serial core gives every 8250-style port a tty device; one whose UART type is 0
// (unknown) has no hardware behind it.
bool HasUart(const std::string& ttyClassFolder, std::string_view name)
{
    std::string type;
    if (!ReadWholeFile(ttyClassFolder + std::string(name) + "/type", type))
        return false;
    // The attribute's text ends in a newline, so "0\n" has to be trimmed before it can equal "0".
    while (!type.empty() && (type.back() == '\n' || type.back() == ' '))
        type.pop_back();
    return !type.empty() && type != "0";
}

bool IsTtyPort(const SerialPortSources& sources, std::string_view name)
{
    // USB ports are accepted by name alone; only the ttyS names need the UART test.
    if (HasNumberedName(name, "ttyUSB") || HasNumberedName(name, "ttyACM"))
        return true;
    return HasNumberedName(name, "ttyS") && HasUart(sources.ttyClassFolder, name);
}

std::optional<std::vector<std::string>> PublishedPorts(const SerialPortSources& sources)
{
    std::vector<FolderEntry> entries;
    // nullopt means the folder is unset or unreadable, an empty vector that it holds no ports;
    // ListSerialPorts tells the two apart.
    if (sources.portFolder.empty() || !ListFolder(sources.portFolder, entries))
        return std::nullopt;
    std::vector<std::string> names;
    for (const auto& e : entries)
        if (IsPlainName(e.name) && IsCharacterDevice(sources.portFolder + e.name))
            names.push_back(e.name);
    return names;
}

std::optional<std::vector<std::string>> DevicePorts(const SerialPortSources& sources)
{
    std::vector<FolderEntry> entries;
    if (!ListFolder(sources.deviceFolder, entries))
        return std::nullopt;
    std::vector<std::string> paths;
    for (const auto& e : entries) {
        const std::string path = sources.deviceFolder + e.name;
        if (IsTtyPort(sources, e.name) && IsCharacterDevice(path))
            paths.push_back(path);
    }
    return paths;
}

} // namespace

std::string PortFolder()
{
    std::string folder;
    // A variable that is set but empty counts as unset.
    if (const char* moved = std::getenv(kPortFolderVariable); moved && *moved)
        folder = moved;
    else if (const std::string runtime = LockFolderPath(); !runtime.empty())
        folder = runtime + "/ports";
    // Callers join folder and name by plain concatenation, so the slash must be there.
    if (!folder.empty() && folder.back() != '/')
        folder += '/';
    return folder;
}

bool ListSerialPorts(const SerialPortSources& sources, std::vector<std::string>& ports)
{
    const auto published = PublishedPorts(sources);
    const auto devices = DevicePorts(sources);
    // One readable source is enough, even when it yields no port.
    if (!published && !devices)
        return false;
    for (const auto* found : {&published, &devices})
        if (*found)
            ports.insert(ports.end(), (*found)->begin(), (*found)->end());
    return true;
}

bool EnumComPorts(std::vector<std::string>& ports)
{
    return ListSerialPorts(SerialPortSources{}, ports);
}

std::optional<std::string> ResolveComPort(std::string_view port, const SerialPortSources& sources, int* error)
{
    const auto fail = [error](int cause) {
        if (error)
            *error = cause;
        return std::nullopt;
    };
    const auto leadsSomewhere = [&](const FolderEntry& e) {
        struct stat st {};
        return ::stat((sources.portFolder + e.name).c_str(), &st) == 0;
    };
    std::vector<FolderEntry> entries;
    // Names the listing would hide are dropped here too, so they cannot be opened by asking for
    // them.
    if (!sources.portFolder.empty() && ListFolder(sources.portFolder, entries))
        std::erase_if(entries, [](const FolderEntry& e) { return !IsPlainName(e.name); });
    // The port spelt as asked is that port, even when its device is gone; only a name of
    // another spelling is looked for among the names that lead somewhere.
    const FolderEntry* published = FindListedEntry(entries, port, EntryKind::Any);
    // Asked for "com1" with a dead link "COM1" and a live "Com1", the first lookup may give the
    // dead one; without the dead links the second gives "Com1". The lookup must be repeated in any
    // case, since erasing moves the entries that the pointer refers to.
    if (published && published->name != port) {
        std::erase_if(entries, [&](const FolderEntry& e) { return !leadsSomewhere(e); });
        published = FindListedEntry(entries, port, EntryKind::Any);
    }
    if (published) {
        // Tested apart from the device type, so that a missing target gives ENOENT and a target of
        // the wrong kind ENOTTY.
        if (!leadsSomewhere(*published))
            return fail(ENOENT);
        const std::string path = sources.portFolder + published->name;
        if (!IsCharacterDevice(path))
            return fail(ENOTTY);
        return path;
    }
    if (port.starts_with(sources.deviceFolder)) {
        const std::string_view name = port.substr(sources.deviceFolder.size());
        if (name.find('/') == std::string_view::npos && IsTtyPort(sources, name)
            && IsCharacterDevice(std::string(port)))
            return std::string(port);
    }
    return fail(ENOENT);
}
