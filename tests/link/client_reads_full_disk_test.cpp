// A read of the sensor's images into a disk that takes no more: the failure names the file
// that could not be written and the cause, and no further image is asked of the sensor once
// one could not be written. The full disk is a file-size limit on this process (the
// simulator, started before it, writes nothing under it).
#include <cerrno>
#include <csignal>
#include <sstream>
#include <string>
#include <sys/resource.h>
#include <vector>

#include <gtest/gtest.h>

#include "link/received_file_failure.h"
#include "tests/link/worker_fixture.h"

namespace {

constexpr int kStation = 1;

// A file-size limit for this process while it lives; a write beyond it fails with EFBIG
// instead of raising SIGXFSZ.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &old_);
        oldHandler_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = old_;
        limit.rlim_cur = bytes;
        set_ = setrlimit(RLIMIT_FSIZE, &limit) == 0;
    }
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &old_);
        std::signal(SIGXFSZ, oldHandler_);
    }
    bool Set() const { return set_; }

private:
    rlimit old_{};
    void (*oldHandler_)(int) = SIG_DFL;
    bool set_ = false;
};

class ClientReadsFullDiskTest : public WorkerTest {};

TEST_F(ClientReadsFullDiskTest, TheImageReadNamesTheFileAndTheCauseAndAsksNoMore)
{
    // Four groups; the first image of the first group is 260,000 bytes, in two parts.
    PutSensorFiles();
    ASSERT_TRUE(StartSim({}, true));
    StartWorker();
    EnterStation(kStation);
    {
        const FileSizeLimit limit(100000);
        ASSERT_TRUE(limit.Set());
        PostText(WC_IMAGE_START, "1 2 0");
        ASSERT_TRUE(WaitFor(WN_IMAGE_FAILED));
    }
    const std::vector<std::string> failures = Texts(WN_IMAGE_FAILED);
    ASSERT_EQ(failures.size(), 1U);
    const std::string expected = "40 1 " + FormatReceivedFileFailure({EFBIG, "temp/image/REC00000001/000001.bmp"});
    EXPECT_EQ(failures[0], expected);
    EXPECT_TRUE(Texts(WN_IMAGE_DONE).empty());

    // The sensor was asked for the first part of that image and for nothing after it.
    std::vector<std::string> imageRequests;
    for (std::string line = sim_.ReadLine(std::chrono::milliseconds(300)); !line.empty();
         line = sim_.ReadLine(std::chrono::milliseconds(300))) {
        std::istringstream fields(line);
        std::string word, connection, station, command;
        fields >> word >> connection >> station >> command;
        if (word == "request" && command == "I33")
            imageRequests.push_back(line);
    }
    ASSERT_EQ(imageRequests.size(), 1U);
    EXPECT_NE(imageRequests[0].find(",0,REC00000001,000001.BMP,"), std::string::npos) << imageRequests[0];
}

// The notice's argument reads back as the failure it carries; a read name is no failure.
TEST(ReceivedFileFailureTest, TravelsAsOneArgument)
{
    const ReceivedFileFailure failure{ENOSPC, "temp/image/REC 1/000001.bmp"};
    const std::string argument = FormatReceivedFileFailure(failure);
    ASSERT_EQ(argument, "\"28 temp/image/REC 1/000001.bmp\"");
    EXPECT_EQ(ReadReceivedFileFailure(argument.substr(1, argument.size() - 2)), failure);
    for (const char* name : {"P00", "REC00000001\\000001", "0001.inf,0001.typ", "0", "", "28", "x y"})
        EXPECT_FALSE(ReadReceivedFileFailure(name)) << name;
    EXPECT_EQ(FormatReceivedFileFailure({ENOSPC, "a\"b"}), "");
    EXPECT_EQ(FormatReceivedFileFailure({0, "a"}), "");
}

} // namespace
