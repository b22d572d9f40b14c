#include "sim/sim_options.h"

#include <string_view>

std::string SimUsage()
{
    return "usage: rda410sim [--tool-addr ADDRESS] [--tool-port PORT] [--station N] [--model TEXT]\n"
           "                 [--version N] [--fault NAME]... [--serial [--serial-OPTION]...]\n"
           "                 [--push N [--PUSH-OPTION]...]\n"
           "  --tool-addr  address the tool port listens on (default 127.0.0.1)\n"
           "  --tool-port  tool port (default 2001; 0 picks a free one); once listening the\n"
           "               line \"tool-port N\" is printed\n"
           "  --station    station number 0 to 255 (default 1)\n"
           "  --model      model field, up to 8 characters (default \"RDA410K \")\n"
           "  --version    data version (default 5000717)\n"
           "  --fault      misbehave on purpose: " + SimFaultNames() + "\n" + SimSerialUsage()
        + SimPushUsage();
}

bool ParseSimOptions(int argc, char** argv, SimOptions& options, bool& help, std::string& error)
{
    help = false;
    for (int i = 1; i < argc; ++i) {
        const std::string_view name = argv[i];
        if (name == "--help") {
            help = true;
            return true;
        }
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
        if (i + 1 >= argc) {
            error = "missing value or unknown option: " + std::string(name);
            return false;
        }
        const char* value = argv[++i];
        long number = 0;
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
            options.model.resize(8, ' ');
        } else if (name == "--fault" && SimFaultFromName(value)) {
            options.faults.insert(*SimFaultFromName(value));
        } else {
            error = BadValue(argv[i - 1], value);
            return false;
        }
    }
    return true;
}
