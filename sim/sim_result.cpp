#include "sim/sim_result.h"

#include <ctime>

#include "platform/format.h"

namespace {

constexpr uint64_t kFnvPrime = 0x100000001b3ull;

// The names a receiver must not turn into a path: up the tree, separators of either
// system, a drive, a hidden file, and one longer than any file name.
const std::string kBadNames[] = {"..", "a/b", "a\\b", "C:x", ".x", std::string(300, 'x')};

// splitmix64: a fast stream of well-mixed words from one 64-bit state.
uint64_t NextWord(uint64_t& state)
{
    uint64_t z = (state += 0x9e3779b97f4a7c15ull);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    return z ^ (z >> 31);
}

// The state of one byte stream of a result: `stream` 0 is the data and the judgement,
// 1 to K the images.
uint64_t StreamState(uint64_t seed, int station, long number, int stream)
{
    uint64_t state = seed;
    NextWord(state);
    state ^= static_cast<uint64_t>(station) << 56 ^ static_cast<uint64_t>(number) << 16 ^ static_cast<uint64_t>(stream);
    NextWord(state);
    return state;
}

std::string Bytes(uint64_t state, size_t count)
{
    std::string bytes(count, '\0');
    for (size_t i = 0; i < count; i += 8) {
        uint64_t word = NextWord(state);
        for (size_t k = i; k < count && k < i + 8; ++k, word >>= 8)
            bytes[k] = static_cast<char>(word & 0xFF);
    }
    return bytes;
}

// The moment a result says it was taken: one second per result from midnight of
// 1 January 2024 (UTC), so that it follows from the result number alone.
std::string DayAndTime(long number, bool day)
{
    const time_t when = 1704067200 + static_cast<time_t>(number);
    tm parts{};
    ::gmtime_r(&when, &parts);
    return day ? Format("%04d/%02d/%02d", parts.tm_year + 1900, parts.tm_mon + 1, parts.tm_mday)
               : Format("%02d:%02d:%02d", parts.tm_hour, parts.tm_min, parts.tm_sec);
}

} // namespace

SimResult MakeSimResult(const SimPushOptions& options, int station, long number, bool badNames)
{
    SimResult result;
    uint64_t judge = StreamState(options.seed, station, number, 0);
    const bool ng = NextWord(judge) % 10 == 0;
    result.information = Format("objtype = %04d\r\n", kSimResultType) + "judgement = " + (ng ? "NG" : "OK") + "\r\n"
        + "day = " + DayAndTime(number, true) + "\r\n" + "time = " + DayAndTime(number, false) + "\r\n"
        + Format("capture = %ld\r\n", number + 1) + "comment = rda410sim\r\n";
    for (int i = 0; i < options.images; ++i) {
        SimImage image;
        const long turn = number * options.images + i;
        const auto index = static_cast<size_t>(i);
        image.name = badNames                           ? kBadNames[turn % std::size(kBadNames)]
                     : index < options.imageNames.size() ? options.imageNames[index]
                                                         : Format("A%03d.bmp", i + 1);
        image.bytes = Bytes(StreamState(options.seed, station, number, i + 1), options.imageSize);
        result.information += "image = " + image.name + "\r\n";
        result.images.push_back(std::move(image));
    }
    result.data = Bytes(judge, options.dataSize);
    return result;
}

uint64_t Fnv1a64(uint64_t hash, std::string_view bytes)
{
    for (const char c : bytes) {
        hash ^= static_cast<unsigned char>(c);
        hash *= kFnvPrime;
    }
    return hash;
}
