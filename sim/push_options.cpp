/*
 * Reads the command line options that shape the simulator's pushed results, and holds their help
 * text. An argument is first matched against the names known here, then its value is taken and
 * converted by a reader that checks syntax and range, and the result goes into the shared
 * SimPushOptions. Arguments of other parts are passed over untouched, so several such readers can
 * be tried in turn on the same argument.
 */
#include "sim/push_options.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <string_view>

#include "platform/numbers.h"

namespace {

// Results, images and sizes stay far below what would overflow a part count or a buffer.
constexpr long kMostResults = 1000000000;
// 999 is the highest number that the three digits of a name such as A001.bmp can hold.
constexpr long kMostImages = 999;
// 67108864 bytes, applied to one image and to the result data separately.
constexpr long kMostBytes = 64L * 1024 * 1024;
constexpr double kHighestRate = 1000000.0;

// Two hex digits reach at most ff = 255, so the length limit also keeps the cast to int from
// losing anything.
bool ReadHexStation(std::string_view digits, int& station)
{
    if (digits.size() > 2)
        return false;
    const std::optional<uint64_t> value = ParseHexDigits(digits);
    if (!value)
        return false;
    station = static_cast<int>(*value);
    return true;
}

// "00-1F" gives 0 and 31. The ends may already be stored when the text is refused, as with
// "1F-00", so they count only after a true result.
bool ReadStations(std::string_view text, int& first, int& last)
{
    // The split is at the first dash; in "00-1F-20" the rest "1F-20" is then too long for a
    // station and is refused.
    const size_t dash = text.find('-');
    return dash != std::string_view::npos && ReadHexStation(text.substr(0, dash), first)
        && ReadHexStation(text.substr(dash + 1), last) && first <= last;
}

bool ReadRate(const char* text, double& rate)
{
    errno = 0;
    char* end = nullptr;
    const double r = std::strtod(text, &end);
    // strtod also accepts "nan" and "inf". A NaN would pass both range comparisons, since each is
    // false for it, so isfinite has to catch it.
    if (errno != 0 || end == text || *end != '\0' || !std::isfinite(r) || r < 0 || r > kHighestRate)
        return false;
    rate = r;
    return true;
}

bool ReadSeed(const char* text, uint64_t& seed)
{
    errno = 0;
    char* end = nullptr;
    // strtoull takes a minus sign and wraps the number round: "-1" would become
    // 18446744073709551615 instead of an error.
    if (*text == '-')
        return false;
    const unsigned long long s = std::strtoull(text, &end, 10);
    if (errno != 0 || end == text || *end != '\0')
        return false;
    seed = s;
    return true;
}

} // namespace

std::string SimPushUsage()
{
    // The limits and defaults are typed into the text, not taken from the code: 999 has to follow
    // kMostImages, and the upper bound of --part-size has to follow kSimBlockSize.
    return "  --push N     push N results per station to a result server, then print one line\n"
           "               per station (below); without it nothing is pushed\n"           "  C71 \"1\" on the tool port starts the station's push without end, to --result-host\n"
           "  if named, else to the PC that sent it; C71 \"0\" stops it and prints its end line;\n"
           "  C72 (switch, interval in ms) sets the pace of pushes started after it\n"
           "  --result-host HOST  the result server's address (default 127.0.0.1)\n"
           "  --result-port PORT  the result server's port, also for search answers (default 2002)\n"
           "  --stations A-B      the sensor's stations A to B (two hex digits each, 00-ff): each\n"
           "               pushes on a connection of its own with its station in the frame\n"
           "               headers, answers the search and serves a tool port (default: the one\n"
           "               station of --station); no more than 32 of them connect before their\n"
           "               first reply\n"
           "  --images K   images per result, 0 to 999 (default 1), named A001.bmp, A002.bmp ...\n"
           "  --image-name NAME  the name of the next image of every result in place of AnnN.bmp,\n"
           "               byte for byte (a code page 932 name as a sensor sends it); once per\n"
           "               image, up to 259 bytes without a comma\n"
           "  --image-size N  bytes per image (default 65536)\n"
           "  --data-size N   bytes of result data (default 256)\n"
           "  --part-size N   payload bytes per N01 or N00 part, and per part of a file the tool\n"
           "               port serves in parts, 1 to 247808 (default 247808)\n"
           "  --rate R     results per second per station (default 0: each result as soon as\n"
           "               the previous one is answered)\n"
           "  --seed N     with station and result number, what a result holds (default 1)\n"
           "  A result is N02 (the information text: objtype, judgement, day, time, capture and\n"
           "  comment lines and one \"image = NAME\" line per image, each \"key = value\" CR LF),\n"
           "  the N01 parts of each image, then the N00 parts of the result data (type 1).\n"
           "  After sending a message the sender waits for the reply to its last part: 00, or\n"
           "  20 (on every frame of an image or information text, on the last part of result\n"
           "  data). Once every station is done, or on SIGTERM, it prints\n"
           "    push SS results R images I refused M hash H\n"
           "  per station in station order: SS the station (2 hex digits), R the results whose\n"
           "  last N00 part was answered 00, I the images whose last N01 part was answered 00,\n"
           "  M the messages answered 20, H (16 hex digits) the 64-bit FNV-1a hash (offset basis\n"
           "  cbf29ce484222325, prime 100000001b3) over, for every result answered 00 in the\n"
           "  order sent: its information text when its N02 was answered 00, the bytes of each\n"
           "  of its images answered 00, in image order, then its result data (no names, no\n"
           "  fields, no frame bytes). With no result answered 00, H is the offset basis.\n"
           "  Push faults (--fault): pushdrop (the connection closes inside the first frame of\n"
           "  the second result), pushstall (sending stops there, the connection stays open),\n"
           "  badindex (the part before the last N00 part is sent twice), hugeparts (N01 and\n"
           "  N00 parts say 1000000 parts), longlen (each N00 part's length says one byte more\n"
           "  than it carries), badname (images named \"..\", \"a/b\", \"a\\b\", \"C:x\", \".x\" and\n"
           "  300 x's in turn), n10 (each station sends one search answer N10 and ends).\n";
}

// On bad, `options` may already hold part of the refused input, so the caller must give up the
// parse and not use it.
SimOptionRead ReadPushOption(int argc, char** argv, int& i, SimPushOptions& options, std::string& error)
{
    const std::string_view name = argv[i];
    // The name is checked before anything is taken, because TakeValue moves i and may set error,
    // and notMine must leave both alone. A new option needs its name here and a branch below;
    // without the branch its value would be read as the seed.
    if (name != "--push" && name != "--result-host" && name != "--result-port" && name != "--stations"
        && name != "--images" && name != "--image-size" && name != "--data-size" && name != "--part-size"
        && name != "--rate" && name != "--seed" && name != "--image-name")
        return SimOptionRead::notMine;
    const char* value = TakeValue(argc, argv, i, error);
    if (!value)
        return SimOptionRead::bad;
    // Stays 0 when ReadDecimal refuses, so the field of a refused decimal option is overwritten
    // with 0.
    long number = 0;
    bool ok = true;
    if (name == "--result-host") {
        options.host = value;
        // Tells a named host from the default even when both are the same address: a push started
        // by C71 goes to the named host, else to the PC that sent the command.
        options.hostGiven = true;
        ok = *value != '\0';
    } else if (name == "--result-port") {
        ok = ReadDecimal(value, 1, 65535, number);
        options.port = static_cast<int>(number);
    } else if (name == "--push") {
        // 0 is accepted and means the same as leaving the option out, since main starts the pusher
        // only for more than 0 results.
        ok = ReadDecimal(value, 0, kMostResults, number);
        options.results = number;
    } else if (name == "--images") {
        ok = ReadDecimal(value, 0, kMostImages, number);
        options.images = static_cast<int>(number);
    } else if (name == "--image-size") {
        ok = ReadDecimal(value, 0, kMostBytes, number);
        options.imageSize = static_cast<size_t>(number);
    } else if (name == "--data-size") {
        ok = ReadDecimal(value, 0, kMostBytes, number);
        options.dataSize = static_cast<size_t>(number);
    } else if (name == "--part-size") {
        // At least 1, because parts of 0 bytes could never carry an image to its end.
        ok = ReadDecimal(value, 1, static_cast<long>(kSimBlockSize), number);
        options.partSize = static_cast<size_t>(number);
    } else if (name == "--rate") {
        ok = ReadRate(value, options.rate);
    } else if (name == "--image-name") {
        // Taken byte for byte, as a sensor sends a name in code page 932; a comma would end
        // the field in the frame.
        const std::string_view text(value);
        ok = !text.empty() && text.size() < 260 && text.find(',') == std::string_view::npos;
        // Repeated options add up in order: the first name is for the first image, the second for
        // the next.
        options.imageNames.emplace_back(text);
    } else if (name == "--stations") {
        ok = ReadStations(value, options.firstStation, options.lastStation);
    } else {
        ok = ReadSeed(value, options.seed);
    }
    if (!ok) {
        // TakeValue has moved i on to the value, so the option's name is one place back: "--images
        // 1000" is reported as "bad option or value: --images 1000".
        error = BadValue(argv[i - 1], value);
        return SimOptionRead::bad;
    }
    return SimOptionRead::taken;
}
