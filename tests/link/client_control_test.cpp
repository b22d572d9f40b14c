// The control commands against the simulated sensor (mode change, value read, result sending
// on and off, D10 and D11) and the online reception: its frames logged as lines, requests
// that would take its socket refused, and its end when the sensor's connection goes.
#include <algorithm>
#include <filesystem>
#include <netinet/in.h>
#include <sys/socket.h>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "link/rda410sp_ini.h"
#include "platform/files.h"
#include "platform/format.h"
#include "platform/unique_fd.h"
#include "tests/link/control_fixture.h"

namespace {

namespace fs = std::filesystem;

class ClientControlTest : public ControlTest {};

TEST_F(ClientControlTest, ModeChangeSendsSixC50ThenC01AndValueReadTellsTheType)
{
    StartSensor({"--objtype", "12"});
    std::vector<std::string> requests;
    EXPECT_EQ(RunWrite(TRANSFER_MODE_CHANGE, "0005", WN_WRITE_DONE, requests),
              (std::vector<Notice>{{WN_MODE_CHANGE_START, "1 0005"}, {WN_WRITE_DONE, ""}}));
    EXPECT_EQ(requests, (std::vector<std::string>{"C50 00 0 ,MD,", "C50 00 0 ,ST,", "C50 00 0 ,ST,", "C50 00 0 ,MD,",
                                                  "C50 00 0 ,ST,", "C50 00 0 ,ST,", "C01 00 0 ,0005,"}));
    // The value read finds the type the mode change set, then sets 31.
    EXPECT_EQ(RunWrite(TRANSFER_VALUE_READ, "value", WN_WRITE_DONE, requests),
              (std::vector<Notice>{{WN_VALUE_READ_START, "1 value"}, {WN_VALUE, "5"}, {WN_WRITE_DONE, ""}}));
    EXPECT_EQ(requests, (std::vector<std::string>{"C00 00 0", "C01 00 0 ,31,"}));
}

TEST_F(ClientControlTest, ARefusedC50EndsTheSequenceWithoutC01)
{
    StartSensor({"--fault", "refuse:C50:2"});
    std::vector<std::string> requests;
    EXPECT_EQ(RunWrite(TRANSFER_MODE_CHANGE, "0005", WN_OP_FAILED, requests),
              (std::vector<Notice>{{WN_MODE_CHANGE_START, "1 0005"}, {WN_OP_FAILED, "22 1 0005"}}));
    EXPECT_EQ(requests, (std::vector<std::string>{"C50 00 0 ,MD,", "C50 41 0 ,ST,"}));
}

TEST_F(ClientControlTest, AFailedValueReadSendsNoC01)
{
    StartSensor({"--fault", "refuse:C00"});
    std::vector<std::string> requests;
    EXPECT_EQ(RunWrite(TRANSFER_VALUE_READ, "value", WN_OP_FAILED, requests),
              (std::vector<Notice>{{WN_VALUE_READ_START, "1 value"}, {WN_OP_FAILED, "22 1 value"}}));
    EXPECT_EQ(requests, (std::vector<std::string>{"C00 41 0"}));
}

struct SendCase {
    const char* label;
    std::vector<std::string> simArgs;
    std::vector<std::string> requests;
    const char* result;
};

std::ostream& operator<<(std::ostream& out, const SendCase& c)
{
    return out << c.label;
}

class ClientControlSend : public ControlTest, public ::testing::WithParamInterface<SendCase> {};

TEST_P(ClientControlSend, SendStartAnswersWithItsResult)
{
    const SendCase& c = GetParam();
    StartSensor(c.simArgs);
    context_.queue.PostInt4(QUEUE_GUI, QUEUE_WORKER, WC_SEND_START, kStation, 1, 250, 7);
    ASSERT_TRUE(WaitFor(WN_SEND_RESULT));
    EXPECT_EQ(Texts(WN_SEND_RESULT), std::vector<std::string>{c.result});
    PostText(WC_SEND_STOP, "1");
    std::vector<std::string> expected = c.requests;
    expected.push_back("C71 00 0 ,0,");
    EXPECT_EQ(Requests(), expected);
}

INSTANTIATE_TEST_SUITE_P(
    Versions, ClientControlSend,
    ::testing::Values(SendCase{"IntervalAbove5000000",
                               {"--version", "5000001"},
                               {"D00 00 0", "C72 00 0 ,1,250,", "C71 00 0 ,1,"},
                               "0 7 1"},
                      SendCase{"NoIntervalAt5000000", {"--version", "5000000"}, {"D00 00 0", "C71 00 0 ,1,"}, "0 7 1"},
                      SendCase{"RefusedC71", {"--fault", "refuse:C71:1"}, {"D00 00 0", "C72 00 0 ,1,250,", "C71 41 0 ,1,"}, "-1 7 1"},
                      SendCase{"RefusedC72", {"--fault", "refuse:C72"}, {"D00 00 0", "C72 41 0 ,1,250,"}, "-1 7 1"},
                      SendCase{"VersionUnread", {"--fault", "refuse:D00"}, {"D00 41 0"}, "-1 7 1"}),
    [](const auto& info) { return std::string(info.param.label); });

// C71 "1" makes the sensor push its results to the result server, "0" stops it; the stop
// itself posts nothing.
TEST_F(ClientControlTest, SendingOnPushesResultsAndOffStopsThem)
{
    const int port = StartServer();
    ASSERT_NE(port, 0);
    StartSensor({"--result-port", std::to_string(port)});
    context_.queue.PostInt4(QUEUE_GUI, QUEUE_WORKER, WC_SEND_START, kStation, 0, 0, 3);
    ASSERT_TRUE(WaitFor(WN_SEND_RESULT));
    EXPECT_EQ(Texts(WN_SEND_RESULT), std::vector<std::string>{"0 3 1"});
    ASSERT_TRUE(WaitFor(WN_FRAME_RECEIVED, 3)); // the result server's, from the sensor's push
    const size_t notices = Notices({WN_FRAME_RECEIVED, WN_RESULT_STORED}).size();
    PostText(WC_SEND_STOP, "1");
    // The push ends when the sensor takes C71 "0", before it journals the request.
    const std::vector<std::string> lines = JournalUntil("push 01 ");
    ASSERT_FALSE(lines.back().empty()) << "the push did not end";
    EXPECT_EQ(Requests(), std::vector<std::string>{"C71 00 0 ,0,"});
    EXPECT_EQ(Notices({WN_FRAME_RECEIVED, WN_RESULT_STORED, WN_D10_RESULT}).size(), notices);
}

TEST_F(ClientControlTest, D10AndD11AnswerWithTheirResults)
{
    StartSensor({"--fault", "refuse:D11:2"});
    for (int i = 0; i < 2; ++i)
        PostText(WC_SEND_D11, "1");
    PostText(WC_SEND_D10, "2"); // a station nobody entered
    ASSERT_TRUE(WaitFor(WN_D10_RESULT));
    EXPECT_EQ(Texts(WN_D11_RESULT), (std::vector<std::string>{"0", "49"}));
    EXPECT_EQ(Texts(WN_D10_RESULT), std::vector<std::string>{"48"});
    EXPECT_EQ(Requests(), (std::vector<std::string>{"D11 00 0", "D11 41 0"}));
}

class ClientOnlineTest : public ControlTest {
protected:
    static std::vector<std::string> OnlineSim(std::vector<std::string> more = {})
    {
        std::vector<std::string> args{"--online-idle-ms", "50", "--online-period-ms", "20"};
        args.insert(args.end(), more.begin(), more.end());
        return args;
    }
    void StartOnline(const std::string& folder, std::vector<std::string> more = {})
    {
        StartSensor(OnlineSim(std::move(more)));
        context_.queue.PostInt5Str(QUEUE_GUI, QUEUE_WORKER, WC_ONLINE_START, kStation, 1, 0, 1000, 4,
                                   "\"" + folder + "\"");
        ASSERT_TRUE(WaitFor(WN_SEND_RESULT));
        EXPECT_EQ(Texts(WN_SEND_RESULT), std::vector<std::string>{"0 4 1"});
        EXPECT_EQ(Texts(WN_ONLINE_STARTED).size(), 1u);
    }
    // The lines of every log file in the folder, in file order.
    static std::vector<std::string> LoggedLines(const std::string& folder)
    {
        std::vector<std::string> files;
        for (const auto& entry : fs::directory_iterator(folder))
            files.push_back(entry.path().string());
        std::sort(files.begin(), files.end());
        std::vector<std::string> lines;
        for (const std::string& file : files) {
            const std::string text = FileText(file);
            for (size_t at = 0; at < text.size();) {
                const size_t end = text.find("\r\n", at);
                if (end == std::string::npos) {
                    ADD_FAILURE() << "a line without CR LF in " << file;
                    break;
                }
                lines.push_back(text.substr(at, end - at));
                at = end + 2;
            }
        }
        return lines;
    }
    size_t Frames() const { return Texts(WN_FRAME_RECEIVED).size(); }

    TempFolder logs_;
};

// Every frame is a line, written at the latest when the reception stops; what would take the
// socket meanwhile fails on its own path and leaves the reception running.
TEST_F(ClientOnlineTest, FramesAreLoggedAndTheSocketIsLeftAlone)
{
    const std::string folder = logs_.Path() + "online folder";
    ASSERT_TRUE(CreateFolders(folder));
    StartOnline(folder);
    ASSERT_TRUE(WaitFor(WN_FRAME_RECEIVED, 2));
    context_.queue.PostInt2(QUEUE_GUI, QUEUE_WORKER, WC_READ_VERSION, kStation, 0);
    context_.queue.PostInt2Str(QUEUE_GUI, QUEUE_WORKER, WC_WRITE_START, kStation, TRANSFER_VALUE_READ, "value");
    context_.queue.PostInt4(QUEUE_GUI, QUEUE_WORKER, WC_SEND_START, kStation, 0, 0, 5);
    ASSERT_TRUE(WaitFor(WN_SEND_RESULT, 2));
    const size_t before = Frames();
    ASSERT_TRUE(WaitFor(WN_FRAME_RECEIVED, before + 2)); // still receiving
    PostToWorker(WC_ONLINE_STOP);
    ASSERT_TRUE(WaitFor(WN_ONLINE_STOPPED));

    EXPECT_EQ(Texts(WN_OP_FAILED), (std::vector<std::string>{"9 1 ", "6 1 value"}));
    EXPECT_EQ(Texts(WN_SEND_RESULT), (std::vector<std::string>{"0 4 1", "-1 5 1"}));
    EXPECT_TRUE(Texts(WN_LOG_ERROR).empty());
    const std::vector<std::string> lines = LoggedLines(folder);
    ASSERT_EQ(lines.size(), Frames());
    for (size_t i = 0; i < lines.size(); ++i) {
        // "YYYY/MM/DD,hh:mm:ss," and the frame's text up to its CR.
        ASSERT_GT(lines[i].size(), 20u);
        EXPECT_EQ(lines[i][4], '/');
        EXPECT_EQ(lines[i].substr(10, 1) + lines[i].substr(19, 2), ",,:");
        const std::string number = std::to_string(i + 1);
        EXPECT_NE(lines[i].find("O00,"), std::string::npos) << lines[i];
        EXPECT_NE(lines[i].find("," + std::string(6 - number.size(), '0') + number + ",OK,"), std::string::npos)
            << lines[i];
    }
    // Numbered files: one, numbered from 0.
    EXPECT_EQ(fs::path(*fs::directory_iterator(folder)).filename().string().substr(18), "_00000000.csv");
}

// A sensor that goes away ends the reception by itself; the stop that follows joins it.
TEST_F(ClientOnlineTest, ADroppedConnectionEndsTheReception)
{
    StartOnline(logs_.Path());
    ASSERT_TRUE(WaitFor(WN_FRAME_RECEIVED, 2));
    EXPECT_EQ(sim_.Stop(), 0);
    ASSERT_TRUE(WaitFor(WN_ONLINE_STOPPED));
    const size_t frames = Frames();
    EXPECT_EQ(LoggedLines(logs_.Path()).size(), frames);
    PostToWorker(WC_ONLINE_STOP);
    ASSERT_TRUE(WaitFor(WN_ONLINE_STOPPED, 2));
    EXPECT_EQ(Frames(), frames);
}

// A frame that fails its checks is passed over and the reception goes on: a wrong checksum,
// a length field within bounds that says one byte less (its CR is left over), and a length
// field beyond any frame.
TEST_F(ClientOnlineTest, BadFramesArePassedOver)
{
    StartOnline(logs_.Path(), {"--fault", "badsum:O00:2", "--fault", "frameshort:O00:3", "--fault", "hugelen:O00:4"});
    ASSERT_TRUE(WaitFor(WN_FRAME_RECEIVED, 3));
    PostToWorker(WC_ONLINE_STOP);
    ASSERT_TRUE(WaitFor(WN_ONLINE_STOPPED));
    // Ended by the stop alone.
    EXPECT_EQ(Texts(WN_ONLINE_STOPPED).size(), 1u);
    const std::vector<std::string> lines = LoggedLines(logs_.Path());
    ASSERT_EQ(lines.size(), Frames());
    ASSERT_GE(lines.size(), 3u);
    for (size_t i = 0; i < lines.size(); ++i) {
        const size_t number = i == 0 ? 1 : i + 4;
        EXPECT_NE(lines[i].find(Format(",%06zu,OK,", number)), std::string::npos) << lines[i];
    }
}

// An online start while a transfer is set up ends the transfer first, with its end notice,
// so its queued step never runs on the socket the reception reads.
TEST_F(ClientOnlineTest, AStartEndsTheTransferSetUp)
{
    PutSimFile("system.sys", "abc");
    ASSERT_TRUE(StartSim(OnlineSim(), true));
    EnterStation(kStation);
    PostText(WC_READ_START, "1 0 P00");
    context_.queue.PostInt5Str(QUEUE_GUI, QUEUE_WORKER, WC_ONLINE_START, kStation, 1, 0, 1000, 4, logs_.Path());
    StartWorker(ShortPauses()); // takes all three in order; the read's connected step comes last
    ASSERT_TRUE(WaitFor(WN_SEND_RESULT));
    ASSERT_TRUE(WaitFor(WN_FRAME_RECEIVED, 2));
    PostToWorker(WC_ONLINE_STOP);
    ASSERT_TRUE(WaitFor(WN_ONLINE_STOPPED));
    EXPECT_EQ(Texts(WN_READ_FAILED), std::vector<std::string>{"15 38 1 P00"});
    EXPECT_TRUE(Texts(WN_READ_DONE).empty());
    EXPECT_EQ(Texts(WN_SEND_RESULT), std::vector<std::string>{"0 4 1"});
    EXPECT_TRUE(Requests().empty()) << "the read reached the sensor";
    EXPECT_EQ(LoggedLines(logs_.Path()).size(), Frames());
}

TEST_F(ClientOnlineTest, NoSensorNoReception)
{
    // A port held by a socket that does not listen: every connection to it is refused.
    const UniqueFd holder(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0));
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof address;
    ASSERT_EQ(::bind(holder.Get(), reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ASSERT_EQ(::getsockname(holder.Get(), reinterpret_cast<sockaddr*>(&address), &size), 0);
    SetEther(ETHER_TOOLPORT, ntohs(address.sin_port));
    StartWorker(ShortPauses());
    EnterStation(kStation);
    context_.queue.PostInt5Str(QUEUE_GUI, QUEUE_WORKER, WC_ONLINE_START, kStation, 0, 0, 0, 4, logs_.Path());
    ASSERT_TRUE(WaitFor(WN_SEND_RESULT));
    EXPECT_EQ(Texts(WN_SEND_RESULT), std::vector<std::string>{"-1 4 1"});
    EXPECT_TRUE(Texts(WN_ONLINE_STARTED).empty());
}

} // namespace
