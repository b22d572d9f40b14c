/*
 * Turns the command line into a SimOptions and derives from it which stations run and where each
 * one listens. ParseSimOptions offers an argument first to the serial reader, then to the push
 * reader, and treats what both decline as a name followed by a value. The first bad argument ends
 * parsing and leaves the options partly filled, so they are usable only after a true result.
 * SimStations and SimToolAddress read the finished options and share one convention: a negative
 * push.firstStation means a single station.
 */
#include "sim/sim_options.h"

#include <string_view>

#include "platform/format.h"

namespace {

// Far beyond any wait a test sets, far below an overflow of a time.
constexpr long kLongestLateMs = 3600000;

} // namespace

std::vector<int> SimStations(const SimOptions& options)
{
    std::vector<int> stations;
    if (options.push.firstStation < 0)
        return {options.station};
    // Both ends belong to the range: 3 to 5 gives 3, 4 and 5. A last station below the first would
    // give an empty list.
    for (int station = options.push.firstStation; station <= options.push.lastStation; ++station)
        stations.push_back(station);
    return stations;
}

std::string SimToolAddress(const SimOptions& options, int station)
{
    // With a range, toolAddress is ignored and station 7 gets the loopback address ending in 7.
    // Separate addresses are what lets every station listen on the same port number.
    return options.push.firstStation < 0 ? options.toolAddress : Format("127.0.1.%d", station);
}

std::string SimUsage()
{
    // The first line of fault names gets its blanks from the literal in front of it, the later
    // ones from SimFaultNames. The 15 passed there must equal the blanks in that literal, or the
    // names no longer line up.
    return "usage: rda410sim [--tool-addr ADDRESS] [--tool-port PORT] [--station N] [--model TEXT]\n"
           "                 [--version N] [--objtype N] [--data-dir FOLDER] [--fw-dir FOLDER]\n"
           "                 [--search-port PORT] [--journal FILE] [--late-ms MS] [--online-idle-ms MS]\n"
           "                 [--online-period-ms MS] [--fault NAME[:CMD[:N]]]...\n"
           "                 [--serial [--serial-OPTION]...]\n"
           "                 [--push N [--PUSH-OPTION]...]\n"
           "  --tool-addr  address the tool port listens on (default 127.0.0.1); with --stations\n"
           "               station s listens on 127.0.1.s instead, every station on one port\n"
           "  --tool-port  tool port (default 2001; 0 picks a free one); once listening the\n"
           "               line \"tool-port N\" is printed\n"
           "  --station    station number 0 to 255 (default 1)\n"
           "  --model      model field, up to 8 characters (default \"RDA410K \")\n"
           "  --version    data version (default 5000717); up to 1010909 P11 and P31 come whole\n"           "  --objtype    the object type C00 answers until C01 sets another, 0 to 9999 (default 1)\n"
           "  --data-dir   the sensor's setting data: system.sys, NNNN.typ .inf .bif .bmp .jp2 .dcd\n"
           "               .dci, fileformat/NNNN.inf, image/<group>/image.inf with the group's\n"
           "               images, snapshot.bmp (default: none, every list empty); P01, P12, P14,\n"
           "               P22, P24, P26, P32, P34, I32 and I34 store there what the PC writes,\n"
           "               each file once it has come whole; in system-first mode (versions\n"
           "               3000516 to 8999999) what comes after D10 waits for D41\n"
           "  --fw-dir     where a firmware upgrade goes: D34 protect.enc, D30 fpga.mot, D31\n"
           "               boot.mot, D32 the model's file (rda410k.mot ...), D33 upgrade.inf, in\n"
           "               blocks; all of them once D33 has come whole (default: none, refused)\n"
           "  --search-port  answer the search \"rda410req\" on this UDP port (0 picks a free one;\n"
           "               then \"search-port N\" is printed): each station connects to the\n"
           "               asker's address at --result-port and sends N10 (default: no search)\n"
           "  --journal    write a line per tool-port connection opened or closed and per\n"
           "               request to FILE (\"-\": standard output):\n"
           "                 open C SS ADDRESS:PORT\n"
           "                 request C SS CMD STATUS BYTES[ FIELDS]\n"
           "                 close C SS REASON (peer, bad-frame, drop, send, stop)\n"
           "  --late-ms    the delay of the faults late and searchdelay (default 2000)\n"           "  --online-idle-ms  a tool-port connection that sends no request this long from its\n"
           "               start gets the sensor's online text (default 500): a frame O00\n"
           "               \",NNNNNN,OK,\" (NNNNNN from 000001) every period, until it sends one\n"
           "  --online-period-ms  the period of the online text (default 1000)\n"
           "  --fault      misbehave on purpose; CMD limits a reply fault to one command word\n"
           "               (O00: the online text),\n"
           "               N to the Nth such request (busy: the number of busy answers):\n"
           "               " + SimFaultNames(15, 88) + "\n" + SimSerialUsage()
        + SimPushUsage();
}

bool ParseSimOptions(int argc, char** argv, SimOptions& options, bool& help, std::string& error)
{
    help = false;
    for (int i = 1; i < argc; ++i) {
        const std::string_view name = argv[i];
        // Help ends parsing with success at once, so arguments behind it are not checked, while a
        // bad one in front of it has already failed.
        if (name == "--help") {
            help = true;
            return true;
        }
        // A reader's answer has three uses: notMine passes the argument on to the next reader, bad
        // ends parsing, and anything else means the option is dealt with.
        if (const auto serial = ReadSerialOption(argc, argv, i, options.serial, error);
            serial != SimOptionRead::notMine) {
            if (serial == SimOptionRead::bad)
                return false;
            continue;
        }
        if (const auto push = ReadPushOption(argc, argv, i, options.push, error); push != SimOptionRead::notMine) {
            if (push == SimOptionRead::bad)
                return false;
            continue;
        }
        // What gets this far needs a value, so a name in last place fails whether it is known or
        // not, which is why the message gives both causes.
        if (i + 1 >= argc) {
            error = "missing value or unknown option: " + std::string(name);
            return false;
        }
        // The next argument is taken as the value even if it looks like an option: "--model
        // --help" sets the model to "--help" and shows no help.
        const char* value = argv[++i];
        long number = 0;
        // Each branch tests the name and the value together. A known option with a value out of
        // range therefore matches no branch and ends in the last else, as an unknown name does.
        if (name == "--tool-addr") {
            options.toolAddress = value;
        } else if (name == "--tool-port" && ReadDecimal(value, 0, 65535, number)) {
            options.toolPort = static_cast<int>(number);
        } else if (name == "--station" && ReadDecimal(value, 0, 255, number)) {
            options.station = static_cast<int>(number);
        } else if (name == "--version" && ReadDecimal(value, 0, 99999999, number)) {
            options.version = number;
        } else if (name == "--model" && std::string_view(value).size() <= 8) {
            options.model = value;
            // Pads with blanks to the fixed width of 8, so "ABC" is followed by five of them. The
            // size test in the condition ensures that resize does not cut anything off.
            options.model.resize(8, ' ');
        } else if (name == "--objtype" && ReadDecimal(value, 0, 9999, number)) {
            options.objectType = number;
        } else if (name == "--data-dir" && *value != '\0') {
            // An empty value fails the condition, because an empty root would mean a sensor
            // without files to SimFolder.
            options.dataDir = value;
        } else if (name == "--fw-dir" && *value != '\0') {
            options.firmwareDir = value;
        } else if (name == "--journal" && *value != '\0') {
            options.journal = value;
        } else if (name == "--late-ms" && ReadDecimal(value, 0, kLongestLateMs, number)) {
            options.lateMs = static_cast<int>(number);
        } else if (name == "--online-idle-ms" && ReadDecimal(value, 0, kLongestLateMs, number)) {
            options.onlineIdleMs = static_cast<int>(number);
        } else if (name == "--online-period-ms" && ReadDecimal(value, 1, kLongestLateMs, number)) {
            // The range starts at 1 where the idle time may be 0, so a period set here is never
            // zero.
            options.onlinePeriodMs = static_cast<int>(number);
        } else if (name == "--search-port" && ReadDecimal(value, 0, 65535, number)) {
            options.searchPort = static_cast<int>(number);
        } else if (name == "--fault") {
            const std::optional<SimFaultRule> rule = SimFaultRuleFromText(value, error);
            if (!rule)
                return false;
            // Repeated --fault switches add up, whereas repeating another option of this chain
            // replaces its earlier value.
            options.faults.Add(*rule);
        } else {
            // The index already stands on the value, so the option's name is one place before it.
            error = BadValue(argv[i - 1], value);
            return false;
        }
    }
    return true;
}
