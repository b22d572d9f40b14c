/*
 * Builds request frames and expected replies by hand, runs a server around each test, and reduces
 * what was stored to plain values. The N00, N01 and N02 helpers format the data that Request
 * wraps; Exchange sends such frames over one connection and returns the raw answer, to be compared
 * with joined Reply strings. Records copies results out of a store, and HashOf condenses them to
 * one number. SetUp has to finish first, since it finds the port the connections need.
 */
#include "tests/link/result_server_support.h"

#include <arpa/inet.h>
#include <cstdlib>
#include <netinet/in.h>
#include <sys/socket.h>

#include "link/worker_code.h"
#include "platform/files.h"
#include "platform/format.h"

namespace {

unsigned ByteSum(std::string_view bytes)
{
    unsigned sum = 0;
    for (const char c : bytes)
        sum += static_cast<unsigned char>(c);
    return sum & 0xFF;
}

} // namespace

std::string Request(int station, std::string_view command, std::string_view data)
{
    // The length field is the whole frame less two: 17 characters surround the data when the
    // command has three letters, hence 15 plus the data.
    std::string frame = Format(":%08zx%02x", data.size() + 15, station) + std::string(command) + std::string(data);
    // The sum starts behind the colon and covers length, station, command and data, so it is taken
    // before itself and the carriage return are appended.
    return frame + Format("%02X\r", ByteSum(std::string_view(frame).substr(1)));
}

std::string Reply(int station, std::string_view command, int status)
{
    // Station is hexadecimal but status decimal: station 5, N02, status 0 gives :0000001105N0200F7
    // and a carriage return, 19 characters.
    std::string frame = Format(":%08x%02x", 17, station) + std::string(command) + Format("%02d", status);
    return frame + Format("%02X\r", ByteSum(std::string_view(frame).substr(1)));
}

std::string N00(int parts, int index, int type, std::string_view bytes)
{
    return Format(",%d,%d,%d,%zu,", parts, index, type, bytes.size()) + std::string(bytes);
}
std::string N01(int parts, int index, std::string_view name, std::string_view bytes)
{
    return Format(",%d,%d,", parts, index) + std::string(name) + Format(",%zu,", bytes.size()) + std::string(bytes);
}
std::string N02(std::string_view bytes)
{
    return Format(",%zu,", bytes.size()) + std::string(bytes);
}

std::string Bytes(size_t count, int seed)
{
    std::string bytes(count, '\0');
    // The odd multiplier maps different seeds to different start states; unsigned arithmetic wraps
    // by definition.
    uint32_t state = static_cast<uint32_t>(seed) * 2654435761u + 1;
    for (char& c : bytes) {
        state = state * 1103515245u + 12345u;
        // The top byte is used because the low bits of such a generator repeat after short
        // periods.
        c = static_cast<char>(state >> 24);
    }
    return bytes;
}

std::vector<Stored> Records(CResultStore& store, int station, int type)
{
    std::vector<Stored> records;
    for (int i = 0; i < store.GetRecordCount(station, type); ++i) {
        ResultRecord r;
        EXPECT_EQ(store.GetRecordAt(station, type, i, &r), RESULT_STORE_OK);
        Stored s;
        // Null data leaves the string empty, so absent and empty data look alike to the tests.
        if (r.data)
            s.data.assign(r.data, r.dataLength);
        for (const ImageRecord& image : *r.images)
            s.images.emplace_back(image.fileName, std::string(image.buffer.begin(), image.buffer.end()));
        if (r.imageInfo)
            s.info.assign(r.imageInfo, r.imageInfoLength);
        s.name = r.name;
        records.push_back(std::move(s));
    }
    return records;
}

std::string StoredHash(CResultStore& store, int station, int type)
{
    return HashOf(Records(store, station, type));
}

std::string HashOf(const std::vector<Stored>& records)
{
    uint64_t hash = 0xcbf29ce484222325ull;
    // The hash runs on across pieces without separators, so moving bytes between neighbouring
    // pieces goes unnoticed; image names are left out.
    const auto add = [&hash](std::string_view bytes) {
        for (const char c : bytes) {
            hash ^= static_cast<unsigned char>(c);
            hash *= 0x100000001b3ull;
        }
    };
    for (const Stored& s : records) {
        add(s.info);
        for (const auto& image : s.images)
            add(image.second);
        add(s.data);
    }
    return Format("%016llx", static_cast<unsigned long long>(hash));
}

void ResultServerTest::SetUp()
{
    ASSERT_TRUE(WriteWholeFile(program_.Path() + "rda410sp.ini", "[Rda410sp]\nrda_opt_harvmon=0\n"));
    // Set before the server thread starts, so that the thread finds it in place.
    context_.resultFrameWait = FrameWait();
    server_ = StartResultServer(context_);
    ASSERT_TRUE(window_.WaitForCode(WN_SERVER_LISTENING));
    // The notice's text begins with the listening descriptor, usable here because the server runs
    // in this process.
    const int listener = std::atoi(Texts(WN_SERVER_LISTENING).at(0).c_str());
    sockaddr_in address{};
    socklen_t size = sizeof address;
    ASSERT_EQ(::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &size), 0);
    port_ = ntohs(address.sin_port);
}

void ResultServerTest::TearDown()
{
    // A test may have joined the thread already.
    if (server_.joinable()) {
        EXPECT_EQ(StopResultServer(context_, server_), 0);
    }
}

std::vector<std::string> ResultServerTest::Texts(int32_t code) const
{
    std::vector<std::string> texts;
    for (const QueueMessage& m : window_.Messages())
        if (m.code == code)
            texts.emplace_back(m.text);
    return texts;
}

std::string ResultServerTest::Exchange(int station, const std::vector<std::pair<std::string, std::string>>& frames)
{
    RawConnection peer;
    if (!Connect(peer)) {
        ADD_FAILURE() << "cannot connect to the result server";
        return {};
    }
    for (const auto& [command, data] : frames)
        EXPECT_TRUE(peer.Send(Request(station, command, data)));
    // Closing only the sending side lets the server see the end and close, which ends the read
    // below.
    peer.ShutdownWrite();
    return peer.ReceiveToEnd();
}

std::vector<std::string> ResultServerTest::SimArgs(std::vector<std::string> more) const
{
    std::vector<std::string> args{"--result-port", std::to_string(port_)};
    args.insert(args.end(), more.begin(), more.end());
    return args;
}
