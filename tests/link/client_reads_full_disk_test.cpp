// A read of the sensor's images into a disk that takes no more: the failure names the file
// that could not be written and the cause, and no further image is asked of the sensor once
// one could not be written. The full disk is a file-size limit on this process (the
// simulator, started before it, writes nothing under it).
#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <csignal>
#include <sstream>
#include <string>
#include <sys/resource.h>
#include <vector>

#include <gtest/gtest.h>

#include "link/received_file_failure.h"
#include "platform/files.h"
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

class ClientReadsFullDiskTest : public WorkerTest {
protected:
    // The sensor's files served, the list read of the text run into a disk that takes 100,000
    // bytes a file; the failure notices it gave.
    void ListReadIntoAFullDisk(const char* text, std::vector<std::string>& failures)
    {
        PutSensorFiles();
        ASSERT_TRUE(StartSim({}, true));
        StartWorker();
        EnterStation(kStation);
        {
            const FileSizeLimit limit(100000);
            ASSERT_TRUE(limit.Set());
            PostText(WC_IMAGE_START, text);
            ASSERT_TRUE(WaitFor(WN_IMAGE_FAILED));
        }
        failures = Texts(WN_IMAGE_FAILED);
    }
};

TEST_F(ClientReadsFullDiskTest, TheImageReadNamesTheFileAndTheCauseAndAsksNoMore)
{
    // Four groups; the first image of the first group is 260,000 bytes, in two parts.
    std::vector<std::string> failures;
    ASSERT_NO_FATAL_FAILURE(ListReadIntoAFullDisk("1 2 0", failures));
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

// The type files the same: the first file the disk does not take whole ends the run, and no
// other type is asked for.
TEST_F(ClientReadsFullDiskTest, TheTypeFileReadNamesTheFileAndTheCauseAndAsksNoMore)
{
    // Two types, 0001 and 0007, each .typ 268,288 bytes.
    std::vector<std::string> failures;
    ASSERT_NO_FATAL_FAILURE(ListReadIntoAFullDisk("1 0 P10", failures));
    ASSERT_EQ(failures.size(), 1U);
    EXPECT_EQ(failures[0].rfind("40 1 \"27 temp/param/0001.", 0), 0U) << failures[0];
    EXPECT_TRUE(Texts(WN_IMAGE_DONE).empty());

    std::vector<std::string> laterTypes;
    for (std::string line = sim_.ReadLine(std::chrono::milliseconds(300)); !line.empty();
         line = sim_.ReadLine(std::chrono::milliseconds(300)))
        if (line.rfind("request", 0) == 0 && line.find(",0007,") != std::string::npos)
            laterTypes.push_back(line);
    EXPECT_EQ(laterTypes, std::vector<std::string>{}) << "the next type was asked for after the failure";
}

// A working folder of temp/ that cannot be made (a file stands in its place) is named with its
// cause in the failure notice, its path ending in '/', as a file that cannot be made is.
TEST_F(ClientReadsFullDiskTest, AWorkingFolderThatCannotBeMadeIsNamedWithItsCause)
{
    struct Case {
        const char* label;
        int32_t start;
        const char* text;
        const char* blocker; // a file where the folder goes
        int32_t failed;
        std::string folder;
    };
    const Case cases[] = {
        {"system file", WC_READ_START, "1 0 P00", "temp/param", WN_READ_FAILED, "temp/param/"},
        {"snapshot", WC_READ_START, "1 3 snap.bmp", "temp/image/snapshot", WN_READ_FAILED, "temp/image/snapshot/"},
        {"type files", WC_IMAGE_START, "1 0 P10", "temp/param", WN_IMAGE_FAILED, "temp/param/"},
        {"reference images", WC_IMAGE_START, "1 0 P20", "temp/param", WN_IMAGE_FAILED, "temp/param/"},
        {"image group", WC_IMAGE_START, "1 2 0", "temp/image/REC00000001", WN_IMAGE_FAILED,
         "temp/image/REC00000001/"},
    };
    PutSensorFiles();
    ASSERT_TRUE(StartSim());
    StartWorker();
    EnterStation(kStation);
    size_t seen = 0;
    size_t seenImages = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        std::filesystem::remove_all(ProgramDir() + "temp");
        const std::filesystem::path blocker = ProgramDir() + c.blocker;
        ASSERT_TRUE(CreateFolders(blocker.parent_path().string()));
        ASSERT_TRUE(WriteWholeFile(blocker.string(), "no folder"));
        PostText(c.start, c.text);
        size_t& count = c.failed == WN_READ_FAILED ? seen : seenImages;
        ASSERT_TRUE(WaitFor(c.failed, ++count));
        const std::string text = Texts(c.failed).back();
        const std::string failure = FormatReceivedFileFailure({ENOTDIR, c.folder});
        EXPECT_GE(text.size(), failure.size());
        EXPECT_EQ(text.substr(text.size() - std::min(text.size(), failure.size())), failure) << text;
    }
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
