/*
 * Reads the command-line options of the serial line into SimSerialOptions and holds the help text
 * for them. The caller offers each argument in turn: notMine leaves i, options and error untouched
 * so that another reader can try it, taken means the option is stored, and bad comes with a
 * message. An option with a value uses two arguments, and i then stands on the value.
 */
#include "sim/serial_options.h"

#include <string_view>

#include "platform/files.h"
#include "sim/sim_frame.h"

std::string SimSerialUsage()
{
    return "  --serial     also serve a serial line: a pseudo terminal whose tty is published as\n"
           "               COM1 in the port folder ($RDA410_PORT_DIR, else ports/ in the lock\n"
           "               folder); the line \"serial-port COM1 TTY\" follows the tool-port line.\n"
           "               Each frame ':' + 8 hex digits + command [+ checksum] + CR is checked\n"
           "               and answered as the tool port answers its command without fields\n"
           "               (D00: model and version; a command it does not serve: status 20); a\n"
           "               frame that breaks the format is not answered. --fault silent, drop\n"
           "               (half the reply, then a hang-up) and fullsize act on the serial line\n"
           "               too, whatever their command.\n"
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

// The two switches return first, because they must not take the next argument as a value.
SimOptionRead ReadSerialOption(int argc, char** argv, int& i, SimSerialOptions& options, std::string& error)
{
    const std::string_view name = argv[i];
    if (name == "--serial") {
        options.enabled = true;
        return SimOptionRead::taken;
    }
    if (name == "--serial-hold") {
        options.hold = true;
        return SimOptionRead::taken;
    }
    // The name is checked before TakeValue, so that an argument of another reader never loses the
    // one behind it.
    if (name != "--serial-reply" && name != "--serial-chunk" && name != "--serial-gap" && name != "--serial-report")
        return SimOptionRead::notMine;
    const char* value = TakeValue(argc, argv, i, error);
    if (!value)
        return SimOptionRead::bad;
    long number = 0;
    // An unreadable or oversized file fails this test, matches no later name and ends in the last
    // branch. The separate scripted flag lets a reply of no bytes still replace the sensor's own.
    if (name == "--serial-reply" && ReadWholeFile(value, options.reply, &error) && options.reply.size() <= kSimMaxFrame) {
        options.scripted = true;
    } else if (name == "--serial-chunk" && ReadDecimal(value, 0, static_cast<long>(kSimMaxFrame), number)) {
        options.chunk = static_cast<size_t>(number);
    } else if (name == "--serial-gap" && ReadDecimal(value, 0, 60000, number)) {
        options.gapMs = static_cast<int>(number);
    } else if (name == "--serial-report" && *value) {
        // An empty path is refused, since in the options it stands for no report.
        options.reportPath = value;
    } else {
        // TakeValue has moved i to the value, so argv[i - 1] is the option's name. The reason in
        // brackets appears just when a reader left one in error.
        error = BadValue(argv[i - 1], value) + (error.empty() ? "" : " (" + error + ")");
        return SimOptionRead::bad;
    }
    return SimOptionRead::taken;
}
