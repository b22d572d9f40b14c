// The simulated sensor pushing results, seen from a receiving socket of the test's own: every
// frame is read by its length field and taken apart here, from the frame and wire tables, and
// the simulator's end line is checked against counts and a hash worked out from what arrived.
#include <algorithm>
#include <arpa/inet.h>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <netinet/in.h>
#include <ostream>
#include <poll.h>
#include <string>
#include <string_view>
#include <sys/socket.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include <gtest/gtest.h>

#include "tests/sim/sensor_client.h"
#include "tests/support/sim_process.h"

namespace {

constexpr int kAcceptWaitMs = 30000;
constexpr uint64_t kFnvBasis = 0xcbf29ce484222325ull;
constexpr size_t kLargestFrame = 248064;

std::string Hex(unsigned value, int digits, bool upper = false)
{
    char text[16];
    std::snprintf(text, sizeof text, upper ? "%0*X" : "%0*x", digits, value);
    return text;
}

std::string Checksum(std::string_view bytes)
{
    unsigned sum = 0;
    for (const char c : bytes)
        sum += static_cast<unsigned char>(c);
    return Hex(sum & 0xFF, 2, true);
}

uint64_t Fnv(uint64_t hash, std::string_view bytes)
{
    for (const char c : bytes) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 0x100000001b3ull;
    }
    return hash;
}

// One frame a sensor pushed, taken apart: the fields in front of the bytes, and the bytes.
struct Pushed {
    std::string station; // the header's two digits
    std::string command;
    std::vector<std::string> fields;
    std::string bytes;
    size_t size = 0; // of the whole frame
    long Number(size_t i) const { return std::stol(fields.at(i)); }
};

// How many fields stand in front of the bytes of each command.
size_t FieldCount(const std::string& command)
{
    if (command == "N02")
        return 1;
    if (command == "N10")
        return 3;
    return 4; // N01, N00
}

// A reply frame as the result server writes it.
std::string Reply(const std::string& station, const std::string& command, const std::string& status)
{
    const std::string body = station + command + status;
    const std::string counted = Hex(static_cast<unsigned>(8 + body.size() + 2), 8) + body;
    return ":" + counted + Checksum(counted) + "\r";
}

// How the test's server answers: N02 with `information`; N01 with 00 after the last part,
// or with 20 on every frame when `images` is "20"; N00 with 00 after the last part.
struct Answers {
    std::string information = "00";
    std::string images = "00";
};

// What one connection brought: the frames, and the bytes of a frame cut short by the end.
struct Received {
    std::vector<Pushed> frames;
    std::string cut;
    bool closed = false; // the simulator ended the connection
};

class PushConnection {
public:
    explicit PushConnection(int socket) : raw_(socket) {}

    // Reads one whole frame; false at the end of the connection, with what came of a frame
    // left in `cut`. A frame that breaks the format fails the test.
    bool Read(Pushed& frame, std::string& cut)
    {
        cut = raw_.Receive(9);
        if (cut.size() < 9)
            return false;
        EXPECT_EQ(cut[0], ':');
        const size_t size = std::stoul(cut.substr(1, 8), nullptr, 16) + 2;
        EXPECT_GE(size, 17u);
        EXPECT_LE(size, kLargestFrame);
        if (size < 17 || size > kLargestFrame)
            return false;
        cut += raw_.Receive(size - 9);
        if (cut.size() < size)
            return false;
        const std::string whole = std::move(cut);
        cut.clear();
        EXPECT_EQ(whole.back(), '\r');
        EXPECT_EQ(whole.substr(size - 3, 2), Checksum(std::string_view(whole).substr(1, size - 4)));
        frame = Pushed{whole.substr(9, 2), whole.substr(11, 3), {}, {}, size};
        std::string_view data = std::string_view(whole).substr(14, size - 17);
        EXPECT_EQ(data.substr(0, 1), ",");
        data.remove_prefix(1);
        for (size_t i = 0; i < FieldCount(frame.command); ++i) {
            const size_t comma = data.find(',');
            if (comma == std::string_view::npos) {
                ADD_FAILURE() << frame.command << " lacks field " << i;
                return false;
            }
            frame.fields.emplace_back(data.substr(0, comma));
            data.remove_prefix(comma + 1);
        }
        frame.bytes = data;
        return true;
    }

    bool Send(const std::string& bytes) { return raw_.Send(bytes); }

    // The first half of a frame whose sender stops there; its head says how much half is.
    std::string ReceiveHalfFrame()
    {
        const std::string head = raw_.Receive(9);
        if (head.size() < 9)
            return head;
        const size_t size = std::stoul(head.substr(1, 8), nullptr, 16) + 2;
        return head + raw_.Receive(size / 2 - 9);
    }

    // Reads and answers frames until the simulator ends the connection, or until `frames`
    // have come (then the connection stays open).
    Received Serve(const Answers& answers, size_t frames = SIZE_MAX)
    {
        Received got;
        Pushed frame;
        while (got.frames.size() < frames) {
            if (!Read(frame, got.cut)) {
                got.closed = true;
                break;
            }
            Answer(frame, answers);
            got.frames.push_back(frame);
        }
        return got;
    }

    void Answer(const Pushed& frame, const Answers& answers)
    {
        std::string status;
        if (frame.command == "N02")
            status = answers.information;
        else if (frame.command == "N01" && answers.images == "20")
            status = "20";
        else if ((frame.command == "N01" || frame.command == "N00") && frame.Number(1) >= frame.Number(0) - 1)
            status = "00";
        else if (frame.command == "N10")
            status = "00";
        if (!status.empty())
            Send(Reply(frame.station, frame.command, status));
    }

    // True while the simulator holds the connection without sending: nothing to read and no end.
    bool Quiet()
    {
        char byte = 0;
        return ::recv(raw_.Socket(), &byte, 1, MSG_PEEK | MSG_DONTWAIT) < 0 && (errno == EAGAIN || errno == EWOULDBLOCK);
    }

    void Close() { raw_.Close(); }

private:
    RawConnection raw_;
};

// The result server's listening socket, on a port the system picks.
class PushListener {
public:
    PushListener()
    {
        socket_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t size = sizeof address;
        if (socket_ < 0 || ::bind(socket_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0
            || ::listen(socket_, 256) != 0 || ::getsockname(socket_, reinterpret_cast<sockaddr*>(&address), &size) != 0)
            ADD_FAILURE() << "cannot listen";
        port_ = ntohs(address.sin_port);
    }
    ~PushListener() { ::close(socket_); }
    PushListener(const PushListener&) = delete;
    PushListener& operator=(const PushListener&) = delete;

    std::string Port() const { return std::to_string(port_); }

    // The next connection, or none after a long wait.
    std::unique_ptr<PushConnection> Accept(int waitMs = kAcceptWaitMs)
    {
        pollfd entry{socket_, POLLIN, 0};
        if (::poll(&entry, 1, waitMs) != 1)
            return nullptr;
        const int socket = ::accept4(socket_, nullptr, nullptr, SOCK_CLOEXEC);
        return socket < 0 ? nullptr : std::make_unique<PushConnection>(socket);
    }

private:
    int socket_ = -1;
    int port_ = 0;
};

// A result as it arrived: the pieces the sender's hash covers, each with how it was answered.
struct ArrivedResult {
    std::string information;
    bool informationTaken = false;
    std::vector<std::string> images; // those answered 00, in order
    std::string data;
};

// Joins the frames of one connection into results: an N02 begins one, the N01 parts of each
// image follow, the N00 parts end it. Parts are placed by their index, so a repeated part
// counts once.
std::vector<ArrivedResult> Results(const std::vector<Pushed>& frames, const Answers& answers)
{
    std::vector<ArrivedResult> results;
    std::map<long, std::string> parts;
    for (const Pushed& f : frames) {
        if (f.command == "N02") {
            results.push_back({f.bytes, answers.information == "00", {}, {}});
            continue;
        }
        if (results.empty())
            break;
        parts[f.Number(1)] = f.bytes;
        if (f.Number(1) < f.Number(0) - 1)
            continue;
        std::string whole;
        for (const auto& [index, bytes] : parts)
            whole += bytes;
        parts.clear();
        if (f.command == "N00")
            results.back().data = whole;
        else if (answers.images == "00")
            results.back().images.push_back(whole);
    }
    return results;
}

// The end line the simulator must print for these results, all of them answered 00.
std::string EndLine(const std::string& station, const std::vector<ArrivedResult>& results, long refused)
{
    uint64_t hash = kFnvBasis;
    size_t images = 0;
    for (const ArrivedResult& r : results) {
        if (r.informationTaken)
            hash = Fnv(hash, r.information);
        for (const std::string& image : r.images)
            hash = Fnv(hash, image);
        hash = Fnv(hash, r.data);
        images += r.images.size();
    }
    char hex[17];
    std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(hash));
    return "push " + station + " results " + std::to_string(results.size()) + " images " + std::to_string(images)
        + " refused " + std::to_string(refused) + " hash " + hex;
}

std::string EmptyEndLine(const std::string& station)
{
    return EndLine(station, {}, 0);
}

std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    size_t at = 0;
    for (size_t end; (end = text.find("\r\n", at)) != std::string::npos; at = end + 2)
        lines.push_back(text.substr(at, end - at));
    EXPECT_EQ(at, text.size()) << "the text ends in CR LF";
    return lines;
}

// The simulator pushing to the test's listener.
class SimPush : public ::testing::Test {
protected:
    // Starts the simulator with the switches and "--result-port" of the listener.
    bool Start(std::vector<std::string> arguments)
    {
        arguments.insert(arguments.begin(), {"--result-port", listener_.Port()});
        return sim_.Start(arguments);
    }
    // Start, then the connection of its one station.
    bool Push(const std::vector<std::string>& arguments)
    {
        if (!Start(arguments))
            return false;
        c_ = listener_.Accept();
        EXPECT_TRUE(c_) << "no connection";
        return c_ != nullptr;
    }
    // The connections as they come, unanswered: the first `expected` waited for long, then
    // until none comes for `quietMs`.
    std::vector<std::unique_ptr<PushConnection>> AcceptWhileTheyCome(size_t expected, int quietMs)
    {
        std::vector<std::unique_ptr<PushConnection>> connections;
        while (auto connection = listener_.Accept(connections.size() < expected ? kAcceptWaitMs : quietMs))
            connections.push_back(std::move(connection));
        return connections;
    }
    // The simulator's next line must be this end line, and it stops cleanly.
    void ExpectEnd(const std::string& line)
    {
        EXPECT_EQ(sim_.ReadLine(), line);
        EXPECT_EQ(sim_.Stop(), 0);
    }

    PushListener listener_;
    SimProcess sim_;
    std::unique_ptr<PushConnection> c_;
};

class SimPushFault : public SimPush {};

// C71 "1" starts the push of the station that took it, to the PC that sent it (no
// --result-host), paced by C72; "0" stops it, and the end line counts what was answered.
TEST_F(SimPush, C71StartsAndStopsThePushToThePcThatSentIt)
{
    ASSERT_TRUE(Start({"--station", "5", "--image-size", "3000", "--data-size", "40"}));
    SensorClient tool;
    ASSERT_TRUE(tool.Connect("127.0.0.1", sim_.ToolPort()));
    EXPECT_EQ(tool.Ask(5, "C72", {"1", "2"}).status, "00");
    EXPECT_EQ(tool.Ask(5, "C71", {"1"}).status, "00");
    c_ = listener_.Accept();
    ASSERT_TRUE(c_);
    // A second start leaves the running push alone.
    EXPECT_EQ(tool.Ask(5, "C71", {"1"}).status, "00");
    const Answers answers;
    // Two results (N02, N01, N00 each); the third one's N02 stays unanswered.
    const Received got = c_->Serve(answers, 6);
    ASSERT_EQ(got.frames.size(), 6u);
    EXPECT_EQ(got.frames[0].station, "05");
    // The third result's N02 has come, so the simulator has read the second's last answer.
    Pushed third;
    std::string cut;
    ASSERT_TRUE(c_->Read(third, cut));
    EXPECT_EQ(third.command, "N02");
    EXPECT_EQ(tool.Ask(5, "C71", {"0"}).status, "00");
    EXPECT_EQ(sim_.ReadLine(), EndLine("05", Results(got.frames, answers), 0));
    // Stopped: the connection ends; a stop without a push is answered too.
    EXPECT_TRUE(c_->Serve(answers).closed);
    EXPECT_EQ(tool.Ask(5, "C71", {"0"}).status, "00");
    EXPECT_EQ(sim_.Stop(), 0);
}

// With --result-host the push goes there whoever sent C71; a host that cannot be found
// refuses C71 with 41.
TEST_F(SimPush, C71PushesToTheResultHostWhenOneIsNamed)
{
    ASSERT_TRUE(Start({"--result-host", "localhost", "--image-size", "10"}));
    SensorClient tool;
    ASSERT_TRUE(tool.Connect("127.0.0.1", sim_.ToolPort()));
    EXPECT_EQ(tool.Ask(1, "C71", {"1"}).status, "00");
    c_ = listener_.Accept();
    ASSERT_TRUE(c_);
    EXPECT_EQ(c_->Serve(Answers{}, 3).frames.size(), 3u);
    EXPECT_EQ(sim_.Stop(), 0);

    ASSERT_TRUE(Start({"--result-host", "no-such-host.invalid"}));
    ASSERT_TRUE(tool.Connect("127.0.0.1", sim_.ToolPort()));
    EXPECT_EQ(tool.Ask(1, "C71", {"1"}).status, "41");
    EXPECT_EQ(sim_.Stop(), 0);
}

TEST_F(SimPush, OneResultIsInformationThenImagePartsThenDataParts)
{
    ASSERT_TRUE(Push({"--push", "1", "--station", "31", "--images", "2", "--image-size", "10", "--data-size", "5",
                      "--part-size", "4", "--seed", "7"}));
    const Received got = c_->Serve({});
    ASSERT_TRUE(got.closed);
    EXPECT_EQ(got.cut, "");

    struct Expected {
        const char* command;
        std::vector<std::string> fields; // the length field last, checked against the bytes
    };
    const std::vector<Expected> expected = {
        {"N02", {}},
        {"N01", {"3", "0", "A001.bmp", "4"}}, {"N01", {"3", "1", "A001.bmp", "4"}}, {"N01", {"3", "2", "A001.bmp", "2"}},
        {"N01", {"3", "0", "A002.bmp", "4"}}, {"N01", {"3", "1", "A002.bmp", "4"}}, {"N01", {"3", "2", "A002.bmp", "2"}},
        {"N00", {"2", "0", "1", "4"}},        {"N00", {"2", "1", "1", "1"}},
    };
    ASSERT_EQ(got.frames.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        const Pushed& f = got.frames[i];
        SCOPED_TRACE("frame " + std::to_string(i));
        EXPECT_EQ(f.station, "1f");
        EXPECT_EQ(f.command, expected[i].command);
        EXPECT_EQ(f.fields.back(), std::to_string(f.bytes.size()));
        if (i > 0) {
            EXPECT_EQ(f.fields, expected[i].fields);
        }
    }

    const std::vector<std::string> lines = Lines(got.frames[0].bytes);
    ASSERT_EQ(lines.size(), 8u);
    EXPECT_EQ(lines[0], "objtype = 0001");
    EXPECT_TRUE(lines[1] == "judgement = OK" || lines[1] == "judgement = NG") << lines[1];
    EXPECT_EQ(lines[2], "day = 2024/01/01");
    EXPECT_EQ(lines[3], "time = 00:00:00");
    EXPECT_EQ(lines[4], "capture = 1");
    EXPECT_EQ(lines[5], "comment = rda410sim");
    EXPECT_EQ(lines[6], "image = A001.bmp");
    EXPECT_EQ(lines[7], "image = A002.bmp");

    ExpectEnd(EndLine("1f", Results(got.frames, {}), 0));
}

struct ReplyCase {
    const char* name;
    Answers answers;
    long refusedPerResult; // messages answered 20
};

void PrintTo(const ReplyCase& c, std::ostream* out)
{
    *out << c.name;
}

class SimPushReplies : public SimPush, public ::testing::WithParamInterface<ReplyCase> {};

// Three results of two images in three parts each: the end line counts what was answered 00
// and 20, and the hash covers exactly the pieces answered 00.
TEST_P(SimPushReplies, EndLineCountsAndHashesWhatWasTaken)
{
    ASSERT_TRUE(Push({"--push", "3", "--images", "2", "--image-size", "9", "--data-size", "7", "--part-size", "3",
                      "--rate", "1000"}));
    const Answers& answers = GetParam().answers;
    const Received got = c_->Serve(answers);
    ASSERT_TRUE(got.closed);
    const std::vector<ArrivedResult> results = Results(got.frames, answers);
    ASSERT_EQ(results.size(), 3u);
    for (const ArrivedResult& r : results)
        EXPECT_EQ(r.data.size(), 7u);
    ExpectEnd(EndLine("01", results, 3 * GetParam().refusedPerResult));
}

INSTANTIATE_TEST_SUITE_P(Answers, SimPushReplies,
                         ::testing::Values(ReplyCase{"AllTaken", {"00", "00"}, 0},
                                           ReplyCase{"ImagesRefusedOnEveryFrame", {"20", "20"}, 3},
                                           ReplyCase{"InformationRefused", {"20", "00"}, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

class SimPushSeed : public SimPush {
protected:
    // The hash at the end of a push of two results.
    std::string PushedHash(const std::string& seed)
    {
        if (!Push({"--push", "2", "--image-size", "100", "--seed", seed}))
            return {};
        c_->Serve({});
        const std::string line = sim_.ReadLine();
        EXPECT_EQ(sim_.Stop(), 0);
        return line.substr(line.rfind(' ') + 1);
    }
};

TEST_F(SimPushSeed, TheSeedDecidesTheBytes)
{
    const std::string first = PushedHash("7");
    EXPECT_EQ(first.size(), 16u);
    EXPECT_EQ(PushedHash("7"), first);
    EXPECT_NE(PushedHash("8"), first);
}

TEST_F(SimPush, EveryStationPushesOnItsOwnConnection)
{
    ASSERT_TRUE(Start({"--push", "1", "--stations", "00-ff", "--images", "0", "--data-size", "3"}));
    // Served as they come: stations beyond the few that may connect at once connect only as
    // the first ones have their first reply.
    std::vector<std::unique_ptr<PushConnection>> connections(256);
    std::vector<Received> got(connections.size());
    std::vector<std::thread> servers;
    for (size_t i = 0; i < connections.size(); ++i) {
        connections[i] = listener_.Accept();
        if (!connections[i])
            break;
        servers.emplace_back([&, i] { got[i] = connections[i]->Serve({}); });
    }
    for (std::thread& t : servers)
        t.join();
    for (size_t i = 0; i < connections.size(); ++i)
        ASSERT_TRUE(connections[i]) << "connection " << i;

    std::map<std::string, std::vector<ArrivedResult>> byStation;
    for (const Received& r : got) {
        ASSERT_EQ(r.frames.size(), 2u); // N02, N00
        EXPECT_EQ(r.frames[0].station, r.frames[1].station);
        EXPECT_TRUE(byStation.emplace(r.frames[0].station, Results(r.frames, {})).second) << r.frames[0].station;
    }
    ASSERT_EQ(byStation.size(), 256u);
    // The end lines come in station order.
    for (const auto& [station, results] : byStation)
        EXPECT_EQ(sim_.ReadLine(), EndLine(station, results, 0));
    EXPECT_EQ(sim_.Stop(), 0);
}

// A burst of stations connecting at once would overflow a server's short listen backlog (the
// system drops the requests, and the stations try again a second later): no more than 32 are
// connected without their first reply, and each reply lets the next one connect.
TEST_F(SimPush, OnlyAFewStationsWaitForTheirFirstReplyAtOnce)
{
    ASSERT_TRUE(Start({"--push", "1", "--stations", "00-ff", "--images", "0", "--data-size", "3"}));
    std::vector<std::unique_ptr<PushConnection>> connections = AcceptWhileTheyCome(32, 500);
    ASSERT_EQ(connections.size(), 32u);

    // The N02 of one station answered: one more station connects, and no other.
    Received first = connections[0]->Serve({}, 1);
    ASSERT_EQ(first.frames.size(), 1u);
    EXPECT_EQ(first.frames[0].command, "N02");
    auto next = listener_.Accept();
    ASSERT_TRUE(next);
    connections.push_back(std::move(next));
    auto another = listener_.Accept(300);
    EXPECT_FALSE(another);
    if (another)
        connections.push_back(std::move(another));

    // The rest served as they come: every station ends with its result pushed.
    std::vector<std::thread> servers;
    for (size_t i = 0; i < connections.size(); ++i)
        servers.emplace_back([c = connections[i].get()] { c->Serve({}); });
    while (connections.size() < 256) {
        auto connection = listener_.Accept();
        if (!connection)
            break;
        connections.push_back(std::move(connection));
        servers.emplace_back([c = connections.back().get()] { c->Serve({}); });
    }
    for (std::thread& t : servers)
        t.join();
    ASSERT_EQ(connections.size(), 256u);
    for (int station = 0; station < 256; ++station) {
        const SimPushLine line = ParseSimPushLine(sim_.ReadLine());
        EXPECT_TRUE(line.valid);
        EXPECT_EQ(line.results, 1);
    }
    EXPECT_EQ(sim_.Stop(), 0);
}

// Stopped while most stations wait for a place, the simulator connects none of them.
TEST_F(SimPush, AStopLeavesTheStationsWaitingForAPlaceUnconnected)
{
    ASSERT_TRUE(Start({"--push", "1", "--stations", "00-ff", "--images", "0", "--data-size", "3"}));
    // Held open and unanswered until the simulator has stopped.
    const std::vector<std::unique_ptr<PushConnection>> held = AcceptWhileTheyCome(32, 300);
    ASSERT_EQ(held.size(), 32u);
    EXPECT_EQ(sim_.Stop(), 0);
    EXPECT_FALSE(listener_.Accept(300));
}

TEST_F(SimPush, DefaultPartFillsTheLargestPushedFrame)
{
    ASSERT_TRUE(Push({"--push", "1", "--image-size", "247809", "--data-size", "0"}));
    const Received got = c_->Serve({});
    ASSERT_EQ(got.frames.size(), 4u);
    EXPECT_EQ(got.frames[1].fields, (std::vector<std::string>{"2", "0", "A001.bmp", "247808"}));
    EXPECT_EQ(got.frames[1].bytes.size(), 247808u);
    EXPECT_EQ(got.frames[2].fields, (std::vector<std::string>{"2", "1", "A001.bmp", "1"}));
    // Empty data still goes out as one part.
    EXPECT_EQ(got.frames[3].fields, (std::vector<std::string>{"1", "0", "1", "0"}));
    ExpectEnd(EndLine("01", Results(got.frames, {}), 0));
}

struct WrongAnswer {
    const char* name;
    std::string reply; // the answer to the first N02
};

void PrintTo(const WrongAnswer& c, std::ostream* out)
{
    *out << c.name;
}

class SimPushWrongAnswer : public SimPush, public ::testing::WithParamInterface<WrongAnswer> {};

TEST_P(SimPushWrongAnswer, EndsTheStation)
{
    ASSERT_TRUE(Push({"--push", "2", "--images", "0"}));
    Pushed frame;
    std::string cut;
    ASSERT_TRUE(c_->Read(frame, cut));
    ASSERT_EQ(frame.command, "N02");
    ASSERT_TRUE(c_->Send(GetParam().reply));
    // Nothing more is sent; the simulator ends the connection.
    EXPECT_FALSE(c_->Read(frame, cut));
    EXPECT_EQ(cut, "");
    ExpectEnd(EmptyEndLine("01"));
}

INSTANTIATE_TEST_SUITE_P(Answers, SimPushWrongAnswer,
                         ::testing::Values(WrongAnswer{"AnotherCommand", Reply("01", "N00", "00")},
                                           WrongAnswer{"AnotherStation", Reply("02", "N02", "00")},
                                           WrongAnswer{"StatusNeither00Nor20", Reply("01", "N02", "61")},
                                           WrongAnswer{"BrokenChecksum", ":0000001101N020000\r"}),
                         [](const auto& info) { return std::string(info.param.name); });

// The first frame of the second result is cut in half; the first result went through.
void ExpectCutInSecondResult(const Received& got)
{
    ASSERT_EQ(got.frames.size(), 2u);
    EXPECT_EQ(got.frames[0].command, "N02");
    EXPECT_EQ(got.frames[1].command, "N00");
    ASSERT_GE(got.cut.size(), 9u);
    const size_t size = std::stoul(got.cut.substr(1, 8), nullptr, 16) + 2;
    EXPECT_EQ(got.cut.size(), size / 2);
    EXPECT_EQ(got.cut.substr(9, 5), "01N02");
}

TEST_F(SimPushFault, PushdropClosesInsideAFrameOfTheSecondResult)
{
    ASSERT_TRUE(Push({"--push", "3", "--images", "0", "--fault", "pushdrop"}));
    const Received got = c_->Serve({});
    EXPECT_TRUE(got.closed);
    ExpectCutInSecondResult(got);
    ExpectEnd(EndLine("01", Results(got.frames, {}), 0));
}

class SimPushStall : public SimPush, public ::testing::WithParamInterface<bool> {};

TEST_P(SimPushStall, HoldsTheConnectionInsideAFrame)
{
    ASSERT_TRUE(Push({"--push", "3", "--images", "0", "--fault", "pushstall"}));
    Received got = c_->Serve({}, 2);
    got.cut = c_->ReceiveHalfFrame();
    ExpectCutInSecondResult(got);
    EXPECT_TRUE(c_->Quiet());
    if (GetParam()) {
        // The sender ends when the server gives up on it.
        c_->Close();
        ExpectEnd(EndLine("01", Results(got.frames, {}), 0));
    } else {
        EXPECT_EQ(sim_.Stop(), 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Ends, SimPushStall, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "WhenTheServerCloses" : "WhenStopped"; });

TEST_F(SimPushFault, BadindexSendsAPartOfTheDataTwice)
{
    ASSERT_TRUE(Push({"--push", "1", "--images", "0", "--data-size", "10", "--part-size", "4", "--fault", "badindex"}));
    const Received got = c_->Serve({});
    ASSERT_EQ(got.frames.size(), 5u);
    std::vector<std::string> indexes;
    for (size_t i = 1; i < got.frames.size(); ++i) {
        EXPECT_EQ(got.frames[i].fields[0], "3");
        indexes.push_back(got.frames[i].fields[1]);
    }
    EXPECT_EQ(indexes, (std::vector<std::string>{"0", "1", "1", "2"}));
    EXPECT_EQ(got.frames[2].bytes, got.frames[3].bytes);
    ExpectEnd(EndLine("01", Results(got.frames, {}), 0));
}

TEST_F(SimPushFault, HugepartsClaimsAMillionParts)
{
    ASSERT_TRUE(Push({"--push", "1", "--images", "1", "--image-size", "10", "--part-size", "4", "--fault", "hugeparts"}));
    // The N02 and the three image parts; no part is the last of a million, so a server
    // following the wire table answers none of them and the simulator waits.
    const Received got = c_->Serve({}, 4);
    ASSERT_EQ(got.frames.size(), 4u);
    for (size_t i = 1; i < 4; ++i) {
        EXPECT_EQ(got.frames[i].command, "N01");
        EXPECT_EQ(got.frames[i].fields[0], "1000000");
        EXPECT_EQ(got.frames[i].fields[1], std::to_string(i - 1));
    }
    EXPECT_TRUE(c_->Quiet());
    c_->Close();
    ExpectEnd(EmptyEndLine("01"));
}

TEST_F(SimPushFault, LonglenSaysMoreBytesThanTheDataPartCarries)
{
    ASSERT_TRUE(Push({"--push", "1", "--images", "0", "--data-size", "6", "--part-size", "4", "--fault", "longlen"}));
    const Received got = c_->Serve({});
    ASSERT_EQ(got.frames.size(), 3u);
    EXPECT_EQ(got.frames[0].fields[0], std::to_string(got.frames[0].bytes.size()));
    EXPECT_EQ(got.frames[1].bytes.size(), 4u);
    EXPECT_EQ(got.frames[1].fields[3], "5");
    EXPECT_EQ(got.frames[2].bytes.size(), 2u);
    EXPECT_EQ(got.frames[2].fields[3], "3");
    ExpectEnd(EndLine("01", Results(got.frames, {}), 0));
}

TEST_F(SimPushFault, BadnameSendsNamesNoFolderMayTake)
{
    ASSERT_TRUE(Push({"--push", "1", "--images", "6", "--image-size", "3", "--fault", "badname"}));
    const Received got = c_->Serve({});
    const std::vector<std::string> names = {"..", "a/b", "a\\b", "C:x", ".x", std::string(300, 'x')};
    ASSERT_EQ(got.frames.size(), 2 + names.size());
    const std::vector<std::string> lines = Lines(got.frames[0].bytes);
    ASSERT_EQ(lines.size(), 6 + names.size());
    for (size_t i = 0; i < names.size(); ++i) {
        EXPECT_EQ(got.frames[1 + i].fields[2], names[i]);
        EXPECT_EQ(lines[6 + i], "image = " + names[i]);
    }
    ExpectEnd(EndLine("01", Results(got.frames, {}), 0));
}

TEST_F(SimPushFault, N10SendsOneSearchAnswer)
{
    ASSERT_TRUE(Push({"--push", "1", "--station", "31", "--fault", "n10"}));
    Pushed frame;
    std::string cut;
    ASSERT_TRUE(c_->Read(frame, cut));
    EXPECT_EQ(frame.station, "1f");
    EXPECT_EQ(frame.command, "N10");
    EXPECT_EQ(frame.fields, (std::vector<std::string>{"1f", "7f000001", "RDA410K "}));
    EXPECT_EQ(frame.bytes, "");
    // The server answers and closes, as it does after every search answer.
    c_->Answer(frame, {});
    c_->Close();
    ExpectEnd(EmptyEndLine("1f"));
}

// A station whose first frame may never be answered gives its place back before it: the search
// answer at the server's reply (a server may keep the connection open after it), a frame cut
// short before it is sent. Each station here waits for ever without its place given back, so
// all 256 connect only when it is.
TEST_F(SimPushFault, StationsWithoutAnAnswerToWaitForGiveTheirPlaceBack)
{
    for (const char* fault : {"n10", "pushstall"}) {
        SCOPED_TRACE(fault);
        ASSERT_TRUE(Start({"--push", "1", "--stations", "00-ff", "--images", "0", "--data-size", "3", "--fault", fault}));
        std::vector<std::unique_ptr<PushConnection>> connections;
        while (connections.size() < 256) {
            auto connection = listener_.Accept(5000);
            if (!connection)
                break;
            // The search answer is answered; the cut frame is left as it comes.
            if (std::string_view(fault) == "n10") {
                EXPECT_EQ(connection->Serve({}, 1).frames.size(), 1u);
            }
            connections.push_back(std::move(connection));
        }
        EXPECT_EQ(connections.size(), 256u);
        connections.clear();
        for (int station = 0; station < 256; ++station)
            EXPECT_TRUE(ParseSimPushLine(sim_.ReadLine()).valid);
        EXPECT_EQ(sim_.Stop(), 0);
    }
}

TEST(SimPushCommandLine, RefusesBadPushOptions)
{
    for (const char* args : {"--push -1", "--stations 5-3", "--stations 0-100", "--stations 1f", "--stations x-1",
                             "--part-size 0", "--part-size 247809", "--rate -1", "--rate nan", "--images 1000",
                             "--result-port 0", "--seed -1", "--image-size 67108865", "--push"}) {
        const int status = std::system((SimExecutablePath() + " --tool-port 0 " + args + " 2>/dev/null").c_str());
        ASSERT_TRUE(WIFEXITED(status)) << args;
        EXPECT_EQ(WEXITSTATUS(status), 2) << args;
    }
}

} // namespace
