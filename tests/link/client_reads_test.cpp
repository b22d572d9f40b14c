// The reads of the client worker against the simulated sensor: every read ends with the
// sensor's files byte for byte in the working folders and the progress notices on channel 0;
// every fault the sensor can show ends each read with exactly one end notice, and nothing
// lands outside the working folders.
#include <algorithm>
#include <filesystem>
#include <map>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "link/client_reads.h"
#include "platform/files.h"
#include "tests/link/worker_fixture.h"
#include "tests/support/awkward_names.h"

namespace {

namespace fs = std::filesystem;

constexpr int kStation = 1;

// A file the read is to leave below the program folder: the sensor's file of that name, or
// the given bytes when there is none.
struct ExpectedFile {
    std::string path;    // below the program folder
    std::string simFile; // below the simulator's folder
    std::string bytes;
};

// One read as the GUI posts it, the files it leaves and the notices it gives.
struct ReadCase {
    const char* label;
    int32_t start; // WC_READ_START or WC_IMAGE_START
    int kind;
    const char* name;
    std::vector<std::string> simArgs;
    std::vector<ExpectedFile> files;
    std::vector<Notice> notices;
};

std::ostream& operator<<(std::ostream& out, const ReadCase& c)
{
    return out << c.label;
}

// The end notices of a transfer.
constexpr int32_t kEndCodes[] = {WN_READ_DONE, WN_READ_FAILED, WN_READ_CANCELLED, WN_IMAGE_DONE, WN_IMAGE_FAILED};

class ClientReadTest : public WorkerTest {
protected:
    void StartReader(std::vector<std::string> simArgs = {}, bool journal = false,
                     std::chrono::microseconds replyWait = CLinkClient::kReplyWait)
    {
        ASSERT_TRUE(StartSim(std::move(simArgs), journal));
        ClientWorkerOptions options;
        options.replyWait = replyWait;
        StartWorker(std::move(options));
        EnterStation(kStation);
    }

    // Posts the read, waits for its end notice and then for one more transfer (kind 5, done at
    // once) behind it, so that everything the read left queued has been dispatched. The
    // notices of the read alone, WN_BUSY left out.
    std::vector<Notice> RunRead(int32_t start, int kind, const std::string& name, int32_t endCode)
    {
        const std::vector<int32_t> without{WN_SEARCH_HIT, WN_TIMER_REQUEST, WN_BUSY};
        const size_t before = Notices(without).size();
        const size_t ended = Texts(endCode).size();
        context_.queue.PostInt2Str(QUEUE_GUI, QUEUE_WORKER, start, kStation, kind, name);
        EXPECT_TRUE(WaitFor(endCode, ended + 1)) << "no end notice " << endCode;
        const size_t done = Texts(WN_READ_DONE).size();
        context_.queue.PostInt2Str(QUEUE_GUI, QUEUE_WORKER, WC_READ_START, kStation, TRANSFER_NOTHING, "fence");
        EXPECT_TRUE(WaitFor(WN_READ_DONE, done + 1));
        std::vector<Notice> notices = Notices(without);
        notices.erase(notices.begin(), notices.begin() + static_cast<std::ptrdiff_t>(std::min(before, notices.size())));
        const Notice fence{WN_READ_DONE, "5 fence"};
        notices.erase(std::remove(notices.begin(), notices.end(), fence), notices.end());
        return notices;
    }

    // Every file below the program folder but the settings file, with its bytes.
    std::map<std::string, std::string> ProgramFiles() const
    {
        std::map<std::string, std::string> files;
        for (const auto& entry : fs::recursive_directory_iterator(ProgramDir())) {
            const std::string relative = fs::relative(entry.path(), ProgramDir()).string();
            if (entry.is_regular_file() && relative != "rda410sp.ini")
                files[relative] = FileText(entry.path().string());
        }
        return files;
    }

    std::map<std::string, std::string> Expected(const std::vector<ExpectedFile>& files) const
    {
        std::map<std::string, std::string> expected;
        for (const ExpectedFile& f : files)
            expected[f.path] = f.simFile.empty() ? f.bytes : FileText(DataDir() + f.simFile);
        return expected;
    }
};

// Both types' pair of files in temp/param/.
std::vector<ExpectedFile> TypePairs(const char* first, const char* second)
{
    std::vector<ExpectedFile> files;
    for (const std::string t : {"0001", "0007"})
        for (const char* extension : {first, second})
            files.push_back({"temp/param/" + t + extension, t + extension, ""});
    return files;
}

std::vector<Notice> TypePairNotices(const char* format, const char* first, const char* second)
{
    const std::string last = std::string("0007") + second + ",0007" + first;
    return {{WN_PART_FILE, std::string("1 ") + format},
            {WN_PART_FILE, std::string("1 0001") + second + ",0001" + first},
            {WN_PART_PROGRESS, "50"},
            {WN_PART_FILE, "1 " + last},
            {WN_PART_PROGRESS, "100"},
            {WN_IMAGE_DONE, "0 " + last}};
}

// The image groups REC00000001 to REC00000004 with the images each names.
const std::vector<std::pair<std::string, std::vector<std::string>>> kGroups = {
    {"REC00000001", {"000001", "000002"}},
    {"REC00000002", {"000003"}},
    {"REC00000003", {"000004"}},
    {"REC00000004", {"000005"}}};

// The files a read of the groups `from` to `to` (counted from 0) leaves.
std::vector<ExpectedFile> GroupFiles(size_t from, size_t to)
{
    std::vector<ExpectedFile> files;
    for (size_t g = from; g <= to; ++g) {
        const std::string& group = kGroups[g].first;
        files.push_back({"temp/image/" + group + "/image.inf", "image/" + group + "/image.inf", ""});
        for (const std::string& image : kGroups[g].second)
            files.push_back({"temp/image/" + group + "/" + image + ".bmp", "image/" + group + "/" + image + ".bmp", ""});
    }
    if (from == 0)
        files.push_back({"temp/image/REC00000001/newdata.flg", "", ""});
    return files;
}

// The notices of that read: the groups and the read name in the set-up, then every image
// with its progress.
std::vector<Notice> GroupNotices(size_t from, size_t to, const std::string& name, std::vector<const char*> progress)
{
    std::vector<Notice> notices{{WN_PART_FILE, "1 I30"}};
    for (size_t g = from; g <= to; ++g)
        notices.push_back({WN_PART_FILE, "1 " + kGroups[g].first});
    notices.push_back({WN_PART_FILE, "1 " + name});
    notices.push_back({WN_PART_PROGRESS, "0"});
    std::string last;
    size_t p = 0;
    for (size_t g = from; g <= to; ++g)
        for (const std::string& image : kGroups[g].second) {
            last = kGroups[g].first + "\\" + image;
            notices.push_back({WN_PART_FILE, "1 " + last});
            notices.push_back({WN_PART_PROGRESS, progress.at(p++)});
        }
    notices.push_back({WN_IMAGE_DONE, "2 " + last});
    return notices;
}

const ReadCase kReadCases[] = {
    {"P00", WC_READ_START, 0, "P00", {}, {{"temp/param/system.sys", "system.sys", ""}},
     {{WN_READ_FILE, "1 system.sys"}, {WN_READ_FILE_DONE, "100"}, {WN_READ_DONE, "0 P00"}}},
    {"P00_S", WC_READ_START, 0, "P00-S", {}, {{"temp/param/system.tmp", "system.sys", ""}},
     {{WN_READ_FILE, "1 system.tmp"}, {WN_READ_FILE_DONE, "100"}, {WN_READ_DONE, "0 P00-S"}}},
    {"D00", WC_READ_START, 0, "D00", {}, {{"temp/param/version.ver", "", "RDA410K ,5000717"}},
     {{WN_READ_FILE, "1 version.ver"}, {WN_READ_FILE_DONE, "100"}, {WN_READ_DONE, "0 D00"}}},
    // A reply whose data ends without its comma keeps the version's last digit.
    {"D00_without_closing_comma", WC_READ_START, 0, "D00", {"--fault", "noclose:D00"},
     {{"temp/param/version.ver", "", "RDA410K ,5000717"}},
     {{WN_READ_FILE, "1 version.ver"}, {WN_READ_FILE_DONE, "100"}, {WN_READ_DONE, "0 D00"}}},
    {"P10_whole_files", WC_IMAGE_START, 0, "P10", {"--version", "1010909"}, TypePairs(".typ", ".inf"),
     TypePairNotices("P10", ".typ", ".inf")},
    {"P10_block_mode", WC_IMAGE_START, 0, "P10", {"--version", "1010910"}, TypePairs(".typ", ".inf"),
     TypePairNotices("P10", ".typ", ".inf")},
    {"P20", WC_IMAGE_START, 0, "P20", {}, TypePairs(".bif", ".bmp"), TypePairNotices("P20", ".bmp", ".bif")},
    {"P20_JP2", WC_IMAGE_START, 0, "P20-JP2", {}, TypePairs(".bif", ".jp2"), TypePairNotices("P20-JP2", ".jp2", ".bif")},
    {"P30", WC_IMAGE_START, 0, "P30", {}, TypePairs(".dcd", ".dci"), TypePairNotices("P30", ".dcd", ".dci")},
    {"groups_all", WC_IMAGE_START, 2, "0", {}, GroupFiles(0, 3),
     GroupNotices(0, 3, "0", {"20", "40", "60", "80", "100"})},
    {"groups_first_three", WC_IMAGE_START, 2, "3", {}, GroupFiles(0, 2),
     GroupNotices(0, 2, "3", {"25", "50", "75", "100"})},
    {"groups_but_the_first", WC_IMAGE_START, 2, "-1", {}, GroupFiles(1, 3),
     GroupNotices(1, 3, "-1", {"30", "65", "100"})},
    {"snapshot", WC_READ_START, 3, "image_snapshot.bmp", {},
     {{"temp/image/snapshot/image_snapshot.bmp", "snapshot.bmp", ""}},
     {{WN_READ_FILE, "1 image_snapshot.bmp"},
      {WN_READ_FILE_DONE, "50"},
      {WN_READ_FILE_DONE, "100"},
      {WN_READ_DONE, "3 image_snapshot.bmp"}}},
    {"file_formats", WC_READ_START, 6, "fileformat", {},
     {{"fileformat/sta001/0001.inf", "fileformat/0001.inf", ""}, {"fileformat/sta001/0007.inf", "fileformat/0007.inf", ""}},
     {{WN_READ_FILE, "1 fileformat"},
      {WN_READ_FILE_DONE, "0"},
      {WN_READ_FILE_DONE, "50"},
      {WN_READ_FILE_DONE, "100"},
      {WN_READ_DONE, "6 0007.inf"}}},
};

class ClientReadCaseTest : public ClientReadTest, public ::testing::WithParamInterface<ReadCase> {};

TEST_P(ClientReadCaseTest, LeavesTheSensorsFilesAndItsNotices)
{
    const ReadCase& c = GetParam();
    PutSensorFiles(c.simArgs == std::vector<std::string>{"--version", "1010909"});
    StartReader(c.simArgs);
    const int32_t endCode = c.start == WC_READ_START ? WN_READ_DONE : WN_IMAGE_DONE;
    EXPECT_EQ(RunRead(c.start, c.kind, c.name, endCode), c.notices);
    EXPECT_EQ(ProgramFiles(), Expected(c.files));
}

INSTANTIATE_TEST_SUITE_P(Reads, ClientReadCaseTest, ::testing::ValuesIn(kReadCases),
                         [](const auto& info) { return std::string(info.param.label); });

TEST_F(ClientReadTest, AnEmptyTypeListReadsNothing)
{
    StartReader();
    EXPECT_EQ(RunRead(WC_IMAGE_START, 0, "P20", WN_IMAGE_DONE),
              (std::vector<Notice>{{WN_PART_FILE, "1 P20"}, {WN_PART_PROGRESS, "100"}, {WN_IMAGE_DONE, "0 P20"}}));
    EXPECT_TRUE(ProgramFiles().empty());
}

// A read into files of the same names as an earlier read's replaces them whole.
TEST_F(ClientReadTest, OlderFilesOfTheSameNamesAreReplaced)
{
    PutSensorFiles();
    StartReader();
    ASSERT_TRUE(CreateFolders(ProgramDir() + "temp/param"));
    ASSERT_TRUE(WriteWholeFile(ProgramDir() + "temp/param/0001.typ", TestBytes(300000, 99)));
    ASSERT_TRUE(WriteWholeFile(ProgramDir() + "temp/param/0007.inf", "older"));
    RunRead(WC_IMAGE_START, 0, "P10", WN_IMAGE_DONE);
    EXPECT_EQ(ProgramFiles(), Expected(TypePairs(".typ", ".inf")));
}

// The reads each fault is tried on, in this order (labels of kReadCases).
constexpr const char* kFaultReads[] = {"P00", "P10_block_mode", "P20", "groups_all", "snapshot", "file_formats"};

const ReadCase& ReadCaseOf(std::string_view label)
{
    for (const ReadCase& c : kReadCases)
        if (label == c.label)
            return c;
    throw std::invalid_argument(std::string(label));
}

struct FaultCase {
    const char* label;
    std::vector<std::string> simArgs;
    // For each of kFaultReads: 'D' done, 'F' failed with 41 (the reply), 'C' with 39 (a file
    // that cannot be made).
    const char* outcomes;
    bool shortReplyWait;  // for a sensor that answers late or never
};

std::ostream& operator<<(std::ostream& out, const FaultCase& c)
{
    return out << c.label;
}

class ClientReadFaultTest : public ClientReadTest, public ::testing::WithParamInterface<FaultCase> {};

TEST_P(ClientReadFaultTest, EachReadEndsOnceInsideTheWorkingFolders)
{
    const FaultCase& c = GetParam();
    PutSensorFiles();
    StartReader(c.simArgs, false, c.shortReplyWait ? kShortReplyWait : CLinkClient::kReplyWait);
    for (size_t i = 0; i < std::size(kFaultReads); ++i) {
        const ReadCase& read = ReadCaseOf(kFaultReads[i]);
        SCOPED_TRACE(read.label);
        const bool done = c.outcomes[i] == 'D';
        const bool single = read.start == WC_READ_START;
        const int32_t endCode = single ? (done ? WN_READ_DONE : WN_READ_FAILED) : (done ? WN_IMAGE_DONE : WN_IMAGE_FAILED);
        const std::vector<Notice> notices = RunRead(read.start, read.kind, read.name, endCode);
        std::vector<Notice> ends;
        for (const Notice& n : notices)
            if (std::find(std::begin(kEndCodes), std::end(kEndCodes), n.code) != std::end(kEndCodes))
                ends.push_back(n);
        ASSERT_EQ(ends.size(), 1u) << ::testing::PrintToString(notices);
        EXPECT_EQ(ends[0].code, endCode);
        if (!done) {
            EXPECT_EQ(ends[0].text.substr(0, 3), c.outcomes[i] == 'C' ? "39 " : "41 ");
        }
        const std::map<std::string, std::string> files = ProgramFiles();
        if (done) {
            EXPECT_EQ(files, Expected(read.files));
        } else {
            // A failed read leaves nothing in temp/; only the file formats stay.
            for (const auto& [path, bytes] : files)
                EXPECT_EQ(path.rfind("fileformat/sta001/", 0), 0u) << path;
        }
        fs::remove_all(ProgramDir() + "temp");
        fs::remove_all(ProgramDir() + "fileformat");
    }
}

INSTANTIATE_TEST_SUITE_P(
    Faults, ClientReadFaultTest,
    ::testing::Values(
        FaultCase{"busy", {"--fault", "busy"}, "DDDDDD", false},
        FaultCase{"busy_twice_on_an_image", {"--fault", "busy:I33:2"}, "DDDDDD", false},
        FaultCase{"refuse", {"--fault", "refuse"}, "FFFFFF", false},
        FaultCase{"refuse_one_info_file", {"--fault", "refuse:P13:1"}, "DFDDDD", false},
        FaultCase{"late", {"--fault", "late"}, "FFFFFF", true},
        FaultCase{"late_first_image", {"--fault", "late:I33:1"}, "DDDDDD", true},
        FaultCase{"silent", {"--fault", "silent"}, "FFFFFF", true},
        FaultCase{"drop", {"--fault", "drop"}, "FFFFFF", false},
        FaultCase{"drop_first_image", {"--fault", "drop:I33:1"}, "DDDDDD", false},
        FaultCase{"lenlong", {"--fault", "lenlong"}, "FFFFFF", false},
        FaultCase{"lenshort", {"--fault", "lenshort"}, "FFFFFF", false},
        FaultCase{"zerototal", {"--fault", "zerototal"}, "DFFFFF", false},
        FaultCase{"shortlist", {"--fault", "shortlist"}, "DFFFDF", false},
        FaultCase{"hostile", {"--fault", "hostile"}, "DDDFDD", false},
        FaultCase{"hostile_image_info", {"--fault", "hostile:I31"}, "DDDCDD", false},
        FaultCase{"badsum", {"--fault", "badsum"}, "FFFFFF", false},
        FaultCase{"hugelen", {"--fault", "hugelen"}, "FFFFFF", false},
        FaultCase{"fullsize", {"--fault", "fullsize"}, "FFFFFF", false}),
    [](const auto& info) { return std::string(info.param.label); });

// One group name that cannot be a folder fails the whole list before any group is asked.
TEST_F(ClientReadTest, ABadGroupNameFailsTheListBeforeAnythingIsWritten)
{
    PutSensorFiles();
    StartReader({"--fault", "hostile"}, true);
    const std::vector<Notice> notices = RunRead(WC_IMAGE_START, 2, "0", WN_IMAGE_FAILED);
    ASSERT_FALSE(notices.empty());
    EXPECT_EQ(notices.back(), (Notice{WN_IMAGE_FAILED, "41 1 0"}));
    const std::vector<std::string> journal = JournalUntil("close ");
    ASSERT_EQ(journal.size(), 3u) << ::testing::PrintToString(journal);
    EXPECT_EQ(journal[1].rfind("request 1 01 I30 00 ", 0), 0u) << journal[1];
}

// WC_READ_VERSION answers with the sensor's data version, or fails with 9 for a station that
// has no address, which is never asked.
TEST_F(ClientReadTest, VersionOfAStation)
{
    StartReader({"--version", "1010910"}, true);
    context_.queue.PostInt2(QUEUE_GUI, QUEUE_WORKER, WC_READ_VERSION, kStation, 0);
    ASSERT_TRUE(WaitFor(WN_VERSION));
    context_.queue.PostInt2(QUEUE_GUI, QUEUE_WORKER, WC_READ_VERSION, 5, 0);
    context_.queue.PostInt2(QUEUE_GUI, QUEUE_WORKER, WC_READ_VERSION, 300, 0);
    ASSERT_TRUE(WaitFor(WN_OP_FAILED, 2));
    EXPECT_EQ(Notices(), (std::vector<Notice>{{WN_VERSION, "1 1010910"}, {WN_OP_FAILED, "9 5 "}, {WN_OP_FAILED, "9 300 "}}));
    const std::vector<std::string> journal = JournalUntil("close ");
    ASSERT_EQ(journal.size(), 3u) << ::testing::PrintToString(journal);
    EXPECT_EQ(journal[1].rfind("request 1 01 D00 00 0", 0), 0u) << journal[1];
    // The closed connection was the only one: the later stations opened none.
    sim_.Stop();
    EXPECT_EQ(JournalLine(), "");
}

// A group name is taken only when every notice that carries it fits the queue's 255
// characters: the longest, a failure, is "41 1 " and the name with an image behind it.
TEST_F(ClientReadTest, AGroupNameMustFitItsNotices)
{
    for (const size_t length : {size_t{243}, size_t{244}}) {
        SCOPED_TRACE(length);
        const std::string group(length, 'g');
        fs::remove_all(DataDir() + "image");
        PutSimFile("image/" + group + "/image.inf", "image = 000001\r\n");
        PutSimFile("image/" + group + "/000001.bmp", TestBytes(100, 1));
        if (!sim_.Running())
            StartReader();
        const bool fits = length == 243;
        const std::vector<Notice> notices = RunRead(WC_IMAGE_START, 2, "0", fits ? WN_IMAGE_DONE : WN_IMAGE_FAILED);
        ASSERT_FALSE(notices.empty());
        if (fits) {
            EXPECT_EQ(notices.back(), (Notice{WN_IMAGE_DONE, "2 " + group + "\\000001"}));
            EXPECT_EQ(FileText(ProgramDir() + "temp/image/" + group + "/000001.bmp"), TestBytes(100, 1));
        } else {
            EXPECT_EQ(notices.back(), (Notice{WN_IMAGE_FAILED, "41 1 0"}));
        }
        fs::remove_all(ProgramDir() + "temp");
    }
}

// A sensor's group names in code page 932 hold characters whose second byte is a '\\', a '|'
// or a letter: every group of such names is read into a folder of that name byte for byte,
// and the list does not fail for them.
TEST_F(ClientReadTest, GroupNamesWithAwkwardCharactersAreReadByteForByte)
{
    std::vector<std::string> groups;
    for (const AwkwardName& awkward : AwkwardNameCharacters()) {
        groups.push_back("REC" + awkward.text);
        PutSimFile("image/" + groups.back() + "/image.inf", "image = 000001\r\n");
        PutSimFile("image/" + groups.back() + "/000001.bmp", TestBytes(100, static_cast<unsigned>(groups.size())));
    }
    StartReader();
    const std::vector<Notice> notices = RunRead(WC_IMAGE_START, 2, "0", WN_IMAGE_DONE);
    ASSERT_FALSE(notices.empty());
    EXPECT_EQ(notices.back().code, WN_IMAGE_DONE);
    for (size_t i = 0; i < groups.size(); ++i) {
        const std::string folder = ProgramDir() + "temp/image/" + groups[i] + "/";
        EXPECT_EQ(FileText(folder + "000001.bmp"), TestBytes(100, static_cast<unsigned>(i + 1)))
            << AwkwardNameCharacters()[i].what;
        EXPECT_EQ(FileText(folder + "image.inf"), "image = 000001\r\n") << AwkwardNameCharacters()[i].what;
    }
}

struct CancelCase {
    const char* read;    // label of kReadCases
    const char* command; // the request the sensor keeps answering busy
};

std::ostream& operator<<(std::ostream& out, const CancelCase& c)
{
    return out << c.read;
}

class ClientReadCancelTest : public ClientReadTest, public ::testing::WithParamInterface<CancelCase> {};

// A cancel while the sensor answers busy ends the read with the cancel alone, wherever the
// read stands, and takes temp/ with it.
TEST_P(ClientReadCancelTest, ACancelInsideTheReadIsItsOneEnd)
{
    PutSensorFiles();
    StartReader({"--fault", std::string("busyforever:") + GetParam().command});
    const ReadCase& read = ReadCaseOf(GetParam().read);
    context_.queue.PostInt2Str(QUEUE_GUI, QUEUE_WORKER, read.start, kStation, read.kind, read.name);
    ASSERT_TRUE(WaitFor(WN_BUSY));
    context_.queue.Post(QUEUE_GUI, QUEUE_WORKER, WC_READ_CANCEL);
    ASSERT_TRUE(WaitFor(WN_READ_CANCELLED));
    const size_t done = Texts(WN_READ_DONE).size();
    context_.queue.PostInt2Str(QUEUE_GUI, QUEUE_WORKER, WC_READ_START, kStation, TRANSFER_NOTHING, "fence");
    ASSERT_TRUE(WaitFor(WN_READ_DONE, done + 1));
    std::vector<Notice> ends;
    for (const Notice& n : Notices())
        if (std::find(std::begin(kEndCodes), std::end(kEndCodes), n.code) != std::end(kEndCodes))
            ends.push_back(n);
    EXPECT_EQ(ends, (std::vector<Notice>{{WN_READ_CANCELLED, ""}, {WN_READ_DONE, "5 fence"}}));
    for (const auto& [path, bytes] : ProgramFiles())
        EXPECT_EQ(path.rfind("fileformat/sta001/", 0), 0u) << path;
}

INSTANTIATE_TEST_SUITE_P(Busy, ClientReadCancelTest,
                         ::testing::Values(CancelCase{"P00", "P00"}, CancelCase{"P10_block_mode", "P13"},
                                           CancelCase{"P20", "P21"}, CancelCase{"groups_all", "I33"},
                                           CancelCase{"snapshot", "I00"}, CancelCase{"file_formats", "M00"}),
                         [](const auto& info) { return std::string(info.param.read); });

struct RetryCase {
    const char* read; // label of kReadCases
    const char* command;
};

std::ostream& operator<<(std::ostream& out, const RetryCase& c)
{
    return out << c.command;
}

class ClientReadRetryTest : public ClientReadTest, public ::testing::WithParamInterface<RetryCase> {};

// A part the sensor keeps refusing is asked three more times, then the read fails.
TEST_P(ClientReadRetryTest, ARefusedPartIsAskedThreeMoreTimes)
{
    PutSensorFiles();
    StartReader({"--fault", std::string("refuse:") + GetParam().command}, true);
    const ReadCase& read = ReadCaseOf(GetParam().read);
    const int32_t endCode = read.start == WC_READ_START ? WN_READ_FAILED : WN_IMAGE_FAILED;
    const std::vector<Notice> notices = RunRead(read.start, read.kind, read.name, endCode);
    ASSERT_FALSE(notices.empty());
    EXPECT_EQ(notices.back().code, endCode);
    EXPECT_EQ(notices.back().text.substr(0, 3), "41 ");
    const std::vector<std::string> journal = JournalUntil("close ");
    const std::string asked = std::string(" ") + GetParam().command + " 41 0 ,0,"; // refused, part 0
    EXPECT_EQ(std::count_if(journal.begin(), journal.end(),
                            [&](const std::string& line) { return line.find(asked) != std::string::npos; }),
              4)
        << ::testing::PrintToString(journal);
}

INSTANTIATE_TEST_SUITE_P(Parts, ClientReadRetryTest,
                         ::testing::Values(RetryCase{"snapshot", "I00"}, RetryCase{"file_formats", "M00"},
                                           RetryCase{"groups_all", "I33"}),
                         [](const auto& info) { return std::string(info.param.command); });

} // namespace
