#include "sim/serial_options.h"

#include <cerrno>
#include <cstdlib>
#include <string_view>

#include "platform/files.h"
#include "sim/sim_frame.h"

namespace {

bool ReadCount(const char* text, long high, long& value)
{
    errno = 0;
    char* end = nullptr;
    const long n = std::strtol(text, &end, 10);
    if (errno != 0 || end == text || *end != '\0' || n < 0 || n > high)
        return false;
    value = n;
    return true;
}

} // namespace

std::string SimSerialUsage()
{
    return "  --serial     also serve a serial line: a pseudo terminal whose tty is published as\n"
           "               COM1 in the port folder ($RDA410_PORT_DIR, else ports/ in the lock\n"
           "               folder); the line \"serial-port COM1 TTY\" follows the tool-port line.\n"
           "               Each frame ':' + 8 hex digits + command [+ checksum] + CR is checked\n"
           "               and answered as the tool port answers its command (D00: model and\n"
           "               version; others: status 20); a frame that breaks the format is not\n"
           "               answered. --fault silent and dropmid (half the reply, then a\n"
           "               hang-up) act on the serial line too.\n"
           "  --serial-reply FILE   send the bytes of FILE as the reply to every frame\n"
           "  --serial-chunk N      write replies in pieces of N bytes (default: at once)\n"
           "  --serial-gap MS       pause MS milliseconds between two pieces\n"
           "  --serial-report FILE  append one line per frame received, before it is answered\n"
           "               (\"-\": to the standard error):\n"
           "               frame=\"...\" (C escapes) check=ok|no-header|bad-counter|wrong-length|\n"
           "               too-long checksum=auto|fix|none baud=N databits=N parity=none|odd|even\n"
           "               stopbits=1|2, the line settings as the tty holds them then (a pseudo\n"
           "               terminal always holds 8 data bits without parity); \"hangup\" when the\n"
           "               peer hangs up\n"
           "  --serial-hold         hold the port's lock, as another program using it would\n";
}

SerialOptionRead ReadSerialOption(int argc, char** argv, int& i, SimSerialOptions& options, std::string& error)
{
    const std::string_view name = argv[i];
    if (name == "--serial") {
        options.enabled = true;
        return SerialOptionRead::taken;
    }
    if (name == "--serial-hold") {
        options.hold = true;
        return SerialOptionRead::taken;
    }
    if (name != "--serial-reply" && name != "--serial-chunk" && name != "--serial-gap" && name != "--serial-report")
        return SerialOptionRead::notSerial;
    if (i + 1 >= argc) {
        error = "missing value: " + std::string(name);
        return SerialOptionRead::bad;
    }
    const char* value = argv[++i];
    long number = 0;
    if (name == "--serial-reply" && ReadWholeFile(value, options.reply, &error) && options.reply.size() <= kSimMaxFrame) {
        options.scripted = true;
    } else if (name == "--serial-chunk" && ReadCount(value, static_cast<long>(kSimMaxFrame), number)) {
        options.chunk = static_cast<size_t>(number);
    } else if (name == "--serial-gap" && ReadCount(value, 60000, number)) {
        options.gapMs = static_cast<int>(number);
    } else if (name == "--serial-report" && *value) {
        options.reportPath = value;
    } else {
        error = "bad option or value: " + std::string(name) + " " + value + (error.empty() ? "" : " (" + error + ")");
        return SerialOptionRead::bad;
    }
    return SerialOptionRead::taken;
}
