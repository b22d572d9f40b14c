// The writes of the client worker against the simulated sensor, which stores what it receives:
// the frames each data version gets in its order (from the simulator's journal), the blocks of
// a file, the listing's choices, and faults that end with the sensor's earlier files whole and
// exactly one end notice. And a read followed by a write-back to an empty sensor.
#include <algorithm>
#include <filesystem>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/files.h"
#include "tests/link/worker_fixture.h"
#include "tests/support/temp_folder.h"

namespace {

namespace fs = std::filesystem;

constexpr int kStation = 1;
constexpr size_t kBlock = LINK_BLOCK_SIZE;

constexpr int32_t kEndCodes[] = {WN_WRITE_DONE, WN_OP_FAILED, WN_WRITE_CANCELLED};

// A file's bytes as a failure message shows them: their size and a hash.
std::string Digest(std::string_view bytes)
{
    return std::to_string(bytes.size()) + ":" + std::to_string(std::hash<std::string_view>{}(bytes));
}

std::map<std::string, std::string> Digests(const std::map<std::string, std::string>& files)
{
    std::map<std::string, std::string> digests;
    for (const auto& [name, bytes] : files)
        digests[name] = Digest(bytes);
    return digests;
}

// Every file below a folder (relative names) with the digest of its bytes.
std::map<std::string, std::string> FolderFiles(const std::string& folder)
{
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        if (entry.is_regular_file())
            files[fs::relative(entry.path(), folder).string()] = Digest(FileText(entry.path().string()));
    return files;
}

class ClientWriteTest : public WorkerTest {
protected:
    void StartWriter(std::vector<std::string> simArgs = {})
    {
        ASSERT_TRUE(StartSim(std::move(simArgs), true));
        StartWorker();
        EnterStation(kStation);
    }

    // Writes a file of the working folders (below temp/), its folders made.
    void PutWorkFile(const std::string& name, std::string_view bytes)
    {
        const fs::path path = ProgramDir() + "temp/" + name;
        fs::create_directories(path.parent_path());
        ASSERT_TRUE(WriteWholeFile(path.string(), bytes));
    }

    // Posts the write as the transfer dialog does and waits for the end notice it is to give,
    // then for a transfer behind it (kind 5, done at once), so that everything the write left
    // queued has been dispatched. The notices of the write alone, WN_BUSY left out.
    std::vector<Notice> RunWrite(int kind, int32_t endCode, const std::string& name = "write")
    {
        const std::vector<int32_t> without{WN_SEARCH_HIT, WN_TIMER_REQUEST, WN_BUSY};
        const size_t before = Notices(without).size();
        const size_t ended = Texts(endCode).size();
        context_.queue.PostInt2Str(QUEUE_GUI, QUEUE_WORKER, WC_WRITE_START, kStation, kind, name);
        EXPECT_TRUE(WaitFor(endCode, ended + 1)) << "no end notice " << endCode;
        Fence();
        std::vector<Notice> notices = Notices(without);
        notices.erase(notices.begin(), notices.begin() + static_cast<std::ptrdiff_t>(std::min(before, notices.size())));
        const Notice fence{WN_READ_DONE, "5 fence"};
        notices.erase(std::remove(notices.begin(), notices.end(), fence), notices.end());
        return notices;
    }

    // A transfer that is done at once (kind 5), posted and waited for: everything queued before
    // it has been dispatched.
    void Fence()
    {
        const size_t done = Texts(WN_READ_DONE).size();
        context_.queue.PostInt2Str(QUEUE_GUI, QUEUE_WORKER, WC_READ_START, kStation, TRANSFER_NOTHING, "fence");
        EXPECT_TRUE(WaitFor(WN_READ_DONE, done + 1));
    }

    // The requests of the write's connections as "CMD STATUS FIELDS", up to the last close.
    // The simulator journals a connection's close when the worker has closed its socket,
    // which it has once the end notice came.
    std::vector<std::string> Requests()
    {
        std::vector<std::string> requests;
        for (;;) {
            const std::string line = JournalLine(std::chrono::milliseconds(1000));
            if (line.empty())
                return requests;
            if (line.rfind("request ", 0) == 0)
                requests.push_back(RequestOf(line));
        }
    }

    // The requests up to the first one with the command word, which the sensor has then read
    // (the journal tells it before the reply goes out).
    std::vector<std::string> RequestsUpTo(std::string_view command)
    {
        std::vector<std::string> requests;
        for (;;) {
            const std::string line = JournalLine(std::chrono::milliseconds(5000));
            if (line.empty()) {
                ADD_FAILURE() << "no request " << command;
                return requests;
            }
            if (line.rfind("request ", 0) != 0)
                continue;
            requests.push_back(RequestOf(line));
            if (requests.back().starts_with(command))
                return requests;
        }
    }

    // "CMD STATUS FIELDS" of a journal line "request C SS CMD STATUS BYTES[ FIELDS]".
    static std::string RequestOf(const std::string& line)
    {
        std::vector<std::string> words;
        size_t at = 0;
        for (int i = 0; i < 6 && at != std::string::npos; ++i) {
            const size_t blank = line.find(' ', at);
            words.push_back(line.substr(at, blank == std::string::npos ? std::string::npos : blank - at));
            at = blank == std::string::npos ? blank : blank + 1;
        }
        std::string request = words.at(3) + " " + words.at(4);
        if (at != std::string::npos)
            request += " " + line.substr(at);
        return request;
    }

    std::string JournalLine(std::chrono::milliseconds wait) { return sim_.ReadLine(wait); }

    // temp/image/ with the folder rec0001 (its REC test ignores case) listing one image without
    // its extension and one with it, a folder IMG0001 and a file that are not image groups.
    void PutImageFolders(std::string_view info = "image = 000001\r\nimage = 000002.bmp\r\n");

    // How many end notices the GUI got in all.
    size_t EndNotices() const
    {
        size_t count = 0;
        for (const int32_t code : kEndCodes)
            count += Texts(code).size();
        return count;
    }
};

// --- the frames of a parameter write by data version ---

struct VersionCase {
    const char* label;
    int32_t version;
    std::vector<std::string> requests;
};

std::ostream& operator<<(std::ostream& out, const VersionCase& c)
{
    return out << c.label;
}

// temp/param/ holds 0001.typ (100 bytes), notes.txt and system.sys (50 bytes); the listing
// meets them in that order.
const VersionCase kVersionCases[] = {
    {"v1010909", 1010909, {"D00 00", "P12 00 ,1,100,", "P01 00 ,50,"}},
    {"v3000515", 3000515, {"D00 00", "D10 00", "P12 00 ,1,0,0001,100,", "P01 00 ,50,"}},
    {"v3000516", 3000516, {"D00 00", "D10 00", "P01 00 ,50,", "P12 00 ,1,0,0001,100,", "D41 00"}},
    {"v5000000", 5000000, {"D00 00", "D10 00", "P01 00 ,50,", "P12 00 ,1,0,0001,100,", "D41 00"}},
    {"v5000001", 5000001, {"D00 00", "D10 00", "P01 00 ,50,", "P12 00 ,1,0,0001,100,", "D41 00"}},
    {"v9000000", 9000000, {"D00 00", "D10 00", "P12 00 ,1,0,0001,100,", "P01 00 ,50,"}},
};

class ClientWriteVersionTest : public ClientWriteTest, public ::testing::WithParamInterface<VersionCase> {};

TEST_P(ClientWriteVersionTest, FramesInTheirOrderAndTheFilesStored)
{
    const VersionCase& c = GetParam();
    PutWorkFile("param/0001.typ", TestBytes(100, 1));
    PutWorkFile("param/notes.txt", "not a setting file");
    PutWorkFile("param/system.sys", TestBytes(50, 2));
    StartWriter({"--version", std::to_string(c.version)});
    const bool systemFirst = c.version > 3000515 && c.version < 9000000;
    std::vector<Notice> expected{{WN_WRITE_FILE, "1 write"}};
    if (systemFirst)
        expected.insert(expected.end(), {{WN_WRITE_FILE, "1 param\\system.sys"}, {WN_WRITE_PROGRESS, "100"}});
    // The listing announces system.sys also when it went first.
    expected.insert(expected.end(), {{WN_WRITE_FILE, "1 param\\0001.typ"},
                                     {WN_WRITE_PROGRESS, "100"},
                                     {WN_WRITE_FILE, "1 param\\system.sys"},
                                     {WN_WRITE_PROGRESS, "100"},
                                     {WN_WRITE_DONE, ""}});
    EXPECT_EQ(RunWrite(TRANSFER_PARAMETERS, WN_WRITE_DONE), expected);
    EXPECT_EQ(Requests(), c.requests);
    EXPECT_EQ(FolderFiles(DataDir()),
              Digests({{"0001.typ", TestBytes(100, 1)}, {"system.sys", TestBytes(50, 2)}}));
}

INSTANTIATE_TEST_SUITE_P(Writes, ClientWriteVersionTest, ::testing::ValuesIn(kVersionCases),
                         [](const auto& info) { return std::string(info.param.label); });

// --- the blocks of a file ---

struct BlockCase {
    const char* label;
    size_t size;
    std::vector<std::string> p12;      // the P12 requests
    std::vector<const char*> progress; // WN_WRITE_PROGRESS of the file
};

std::ostream& operator<<(std::ostream& out, const BlockCase& c)
{
    return out << c.label;
}

const BlockCase kBlockCases[] = {
    {"two_blocks", 268288, {"P12 00 ,2,0,0003,247808,", "P12 00 ,2,1,0003,20480,"}, {"50", "100"}},
    {"one_whole_block", kBlock, {"P12 00 ,1,0,0003,247808,"}, {"100"}},
    {"one_byte_more", kBlock + 1, {"P12 00 ,2,0,0003,247808,", "P12 00 ,2,1,0003,1,"}, {"50", "100"}},
    {"empty", 0, {"P12 00 ,1,0,0003,0,"}, {"100"}},
};

class ClientWriteBlockTest : public ClientWriteTest, public ::testing::WithParamInterface<BlockCase> {};

TEST_P(ClientWriteBlockTest, BlocksOfTheFile)
{
    const BlockCase& c = GetParam();
    PutWorkFile("param/0003.typ", TestBytes(c.size, 3));
    // A sensor of the version after 9,000,000's threshold: neither system file first nor D41.
    StartWriter({"--version", "9000000"});
    std::vector<Notice> expected{{WN_WRITE_FILE, "1 write"}, {WN_WRITE_FILE, "1 param\\0003.typ"}};
    for (const char* p : c.progress)
        expected.push_back({WN_WRITE_PROGRESS, p});
    expected.push_back({WN_WRITE_DONE, ""});
    EXPECT_EQ(RunWrite(TRANSFER_PARAMETERS, WN_WRITE_DONE), expected);
    std::vector<std::string> requests{"D00 00", "D10 00"};
    requests.insert(requests.end(), c.p12.begin(), c.p12.end());
    EXPECT_EQ(Requests(), requests);
    EXPECT_EQ(Digest(FileText(DataDir() + "0003.typ")), Digest(TestBytes(c.size, 3)));
}

INSTANTIATE_TEST_SUITE_P(Writes, ClientWriteBlockTest, ::testing::ValuesIn(kBlockCases),
                         [](const auto& info) { return std::string(info.param.label); });

// To an old sensor a .typ goes whole: its type as a number, its size, its bytes.
TEST_F(ClientWriteTest, EveryKindOfSettingFileInItsShape)
{
    unsigned seed = 10;
    std::map<std::string, std::string> files;
    for (const char* name : {"0007.bif", "0007.bmp", "0007.dcd", "0007.dci", "0007.inf", "0007.jp2", "0007.typ"})
        files[name] = TestBytes(std::string_view(name).ends_with(".bmp") ? 300000 : 70, seed++);
    for (const auto& [name, bytes] : files)
        PutWorkFile("param/" + name, bytes);
    StartWriter({"--version", "1010909"});
    EXPECT_EQ(RunWrite(TRANSFER_PARAMETERS, WN_WRITE_DONE).back(), (Notice{WN_WRITE_DONE, ""}));
    EXPECT_EQ(Requests(), (std::vector<std::string>{"D00 00", "P24 00 ,7,70,", "P22 00 ,2,0,0007,247808,",
                                                    "P22 00 ,2,1,0007,52192,", "P32 00 ,1,0,0007,70,",
                                                    "P34 00 ,7,70,", "P14 00 ,7,70,", "P26 00 ,1,0,0007,70,",
                                                    "P12 00 ,7,70,"}));
    EXPECT_EQ(FolderFiles(DataDir()), Digests(files));
}

// --- files that are not sent ---

struct SkipCase {
    const char* label;
    std::string name;
    size_t size;
    Notice end;
};

std::ostream& operator<<(std::ostream& out, const SkipCase& c)
{
    return out << c.label;
}

const SkipCase kSkipCases[] = {
    {"other_extension", "notes.txt", 10, {WN_WRITE_DONE, ""}},
    // copy.typ would reach the sensor as some type it does not name.
    {"title_not_a_type", "copy.typ", 10, {WN_OP_FAILED, "23 1 write"}},
    {"title_too_long_a_number", "123456.dci", 10, {WN_OP_FAILED, "23 1 write"}},
    // Its size field would promise more bytes than the frame carries.
    {"whole_file_too_large", "0002.inf", kBlock + 1, {WN_OP_FAILED, "23 1 write"}},
    {"system_file_too_large", "system.sys", kBlock + 1, {WN_OP_FAILED, "23 1 write"}},
};

class ClientWriteSkipTest : public ClientWriteTest, public ::testing::WithParamInterface<SkipCase> {};

TEST_P(ClientWriteSkipTest, FileNotSentAndTheRestGoes)
{
    const SkipCase& c = GetParam();
    PutWorkFile("param/" + c.name, TestBytes(c.size, 4));
    PutWorkFile("param/zz", "");
    PutWorkFile("param/9999.dci", "last");
    StartWriter({"--version", "9000000"});
    const std::vector<Notice> notices = RunWrite(TRANSFER_PARAMETERS, c.end.code);
    EXPECT_EQ(EndNotices(), 1u);
    EXPECT_EQ(notices.back(), c.end);
    EXPECT_EQ(Requests(), (std::vector<std::string>{"D00 00", "D10 00", "P34 00 ,9999,4,"}));
    EXPECT_EQ(FolderFiles(DataDir()), Digests({{"9999.dci", "last"}}));
    const bool announced = c.name != "notes.txt";
    EXPECT_EQ(Texts(WN_WRITE_FILE).size(), announced ? 3u : 2u);
}

INSTANTIATE_TEST_SUITE_P(Writes, ClientWriteSkipTest, ::testing::ValuesIn(kSkipCases),
                         [](const auto& info) { return std::string(info.param.label); });

// --- faults: the sensor's earlier files stay whole, one end notice ---

struct FaultCase {
    const char* label;
    std::vector<std::string> simArgs;
    // 0001.dci becomes a link to this path (below the program folder unless absolute); empty:
    // it stays a file.
    std::string linkTo;
    Notice end;
    std::vector<std::string> requests; // from the listing's first file on
    // Files the sensor took whole after all (beside the earlier ones).
    std::map<std::string, std::string> stored;
};

std::ostream& operator<<(std::ostream& out, const FaultCase& c)
{
    return out << c.label;
}

const FaultCase kFaultCases[] = {
    // The connection ends inside 0001.bmp's two blocks, and with it the files held for D41;
    // the write goes on with the next file on a new connection (where it is stored at once)
    // and ends failed, without D41.
    {"drop_inside_a_block", {"--fault", "drop:P22:1"}, "", {WN_OP_FAILED, "23 1 write"},
     {"P24 00 ,1,52,", "P22 00 ,2,0,0001,247808,", "P34 00 ,1,5,"}, {{"0001.dci", "newer"}}},
    {"refused_block", {"--fault", "refuse:P22:2"}, "", {WN_OP_FAILED, "23 1 write"},
     {"P24 00 ,1,52,", "P22 00 ,2,0,0001,247808,", "P22 41 ,2,1,0001,52192,", "P34 00 ,1,5,"}, {}},
    {"refused_bif", {"--fault", "refuse:P24"}, "", {WN_OP_FAILED, "23 1 write"},
     {"P24 41 ,1,52,", "P22 00 ,2,0,0001,247808,", "P22 00 ,2,1,0001,52192,", "P34 00 ,1,5,"}, {}},
    // No frame for a file that cannot be opened: the write ends there, without D41.
    {"source_unreadable", {}, "temp/nowhere", {WN_OP_FAILED, "20 1 write"},
     {"P24 00 ,1,52,", "P22 00 ,2,0,0001,247808,", "P22 00 ,2,1,0001,52192,"}, {}},
    // A kernel attribute file is listed with 4,096 bytes and reads far fewer: a file that
    // cannot be read whole is not sent in part.
    {"source_shorter_than_listed", {}, "/sys/kernel/uevent_seqnum", {WN_OP_FAILED, "22 1 write"},
     {"P24 00 ,1,52,", "P22 00 ,2,0,0001,247808,", "P22 00 ,2,1,0001,52192,"}, {}},
};

class ClientWriteFaultTest : public ClientWriteTest, public ::testing::WithParamInterface<FaultCase> {};

TEST_P(ClientWriteFaultTest, EarlierFilesStayWhole)
{
    const FaultCase& c = GetParam();
    const std::map<std::string, std::string> earlier{{"system.sys", TestBytes(60, 20)},
                                                     {"0001.bmp", TestBytes(1000, 21)},
                                                     {"0001.bif", TestBytes(52, 22)},
                                                     {"0001.dci", "old"}};
    for (const auto& [name, bytes] : earlier)
        PutSimFile(name, bytes);
    PutWorkFile("param/system.sys", TestBytes(60, 30));
    PutWorkFile("param/0001.bmp", TestBytes(300000, 31));
    PutWorkFile("param/0001.bif", TestBytes(52, 32));
    PutWorkFile("param/0001.dci", "newer");
    if (!c.linkTo.empty()) {
        const std::string target = c.linkTo.starts_with('/') ? c.linkTo : ProgramDir() + c.linkTo;
        if (c.linkTo.starts_with('/') && !fs::exists(target))
            GTEST_SKIP() << target << " is not there";
        fs::remove(ProgramDir() + "temp/param/0001.dci");
        fs::create_symlink(target, ProgramDir() + "temp/param/0001.dci");
    }
    StartWriter(c.simArgs); // system-first: what comes after D10 waits for D41
    const std::vector<Notice> notices = RunWrite(TRANSFER_PARAMETERS, c.end.code);
    EXPECT_EQ(notices.back(), c.end);
    EXPECT_EQ(EndNotices(), 1u);
    std::vector<std::string> requests{"D00 00", "D10 00", "P01 00 ,60,"};
    requests.insert(requests.end(), c.requests.begin(), c.requests.end());
    EXPECT_EQ(Requests(), requests);
    std::map<std::string, std::string> stored = earlier;
    for (const auto& [name, bytes] : c.stored)
        stored[name] = bytes;
    EXPECT_EQ(FolderFiles(DataDir()), Digests(stored));
}

INSTANTIATE_TEST_SUITE_P(Writes, ClientWriteFaultTest, ::testing::ValuesIn(kFaultCases),
                         [](const auto& info) { return std::string(info.param.label); });

} // namespace

namespace {

// --- images ---

void ClientWriteTest::PutImageFolders(std::string_view info)
{
    PutWorkFile("image/rec0001/image.inf", std::string("judgement = OK\r\n") + std::string(info));
    PutWorkFile("image/rec0001/000001.BMP", TestBytes(260000, 40));
    PutWorkFile("image/rec0001/000002.bmp", TestBytes(10, 41));
    PutWorkFile("image/IMG0001/image.inf", "image = 000003\r\n");
    PutWorkFile("image/IMG0001/000003.bmp", "never sent");
    PutWorkFile("image/REC0002", "a file");
}

TEST_F(ClientWriteTest, ImageGroupsWithTheirImagesAsFound)
{
    PutImageFolders();
    StartWriter();
    EXPECT_EQ(RunWrite(TRANSFER_IMAGES, WN_WRITE_DONE),
              (std::vector<Notice>{{WN_WRITE_FILE, "1 write"},
                                   {WN_WRITE_FILE, "1 image\\rec0001\\image.inf"},
                                   {WN_WRITE_PROGRESS, "100"},
                                   {WN_WRITE_FILE, "1 image\\rec0001\\000001.BMP"},
                                   {WN_WRITE_PROGRESS, "50"},
                                   {WN_WRITE_PROGRESS, "100"},
                                   {WN_WRITE_FILE, "1 image\\rec0001\\000002.bmp"},
                                   {WN_WRITE_PROGRESS, "100"},
                                   {WN_WRITE_DONE, ""}}));
    EXPECT_EQ(Requests(), (std::vector<std::string>{"I32 00 ,rec0001,52,", "I34 00 ,2,0,rec0001,000001.BMP,247808,",
                                                    "I34 00 ,2,1,rec0001,000001.BMP,12192,",
                                                    "I34 00 ,1,0,rec0001,000002.bmp,10,"}));
    EXPECT_EQ(FolderFiles(DataDir()),
              Digests({{"image/rec0001/image.inf", "judgement = OK\r\nimage = 000001\r\nimage = 000002.bmp\r\n"},
                       {"image/rec0001/000001.BMP", TestBytes(260000, 40)},
                       {"image/rec0001/000002.bmp", TestBytes(10, 41)}}));
}

// An image folder's information file is found whatever the case of its name, and written
// under the name the sensor keeps; its images follow it.
class ClientWriteInfNameTest : public ClientWriteTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(ClientWriteInfNameTest, TheGroupIsWritten)
{
    const std::string inf = GetParam();
    PutWorkFile("image/REC0001/" + inf, "image = 000001\r\n");
    PutWorkFile("image/REC0001/000001.bmp", "bmp");
    StartWriter();
    EXPECT_EQ(RunWrite(TRANSFER_IMAGES, WN_WRITE_DONE),
              (std::vector<Notice>{{WN_WRITE_FILE, "1 write"},
                                   {WN_WRITE_FILE, "1 image\\REC0001\\" + inf},
                                   {WN_WRITE_PROGRESS, "100"},
                                   {WN_WRITE_FILE, "1 image\\REC0001\\000001.bmp"},
                                   {WN_WRITE_PROGRESS, "100"},
                                   {WN_WRITE_DONE, ""}}));
    EXPECT_EQ(FolderFiles(DataDir()),
              Digests({{"image/REC0001/image.inf", "image = 000001\r\n"}, {"image/REC0001/000001.bmp", "bmp"}}));
}

INSTANTIATE_TEST_SUITE_P(Writes, ClientWriteInfNameTest, ::testing::Values("IMAGE.INF", "Image.inf", "image.INF"),
                         [](const auto& info) {
                             std::string name = info.param;
                             std::replace(name.begin(), name.end(), '.', '_');
                             return name;
                         });

struct ImageFaultCase {
    const char* label;
    std::vector<std::string> simArgs;
    std::string info; // rec0001's image lines
    Notice end;
    std::vector<std::string> requests;
};

std::ostream& operator<<(std::ostream& out, const ImageFaultCase& c)
{
    return out << c.label;
}

const ImageFaultCase kImageFaultCases[] = {
    // A refused image.inf: its images are not sent, the next group is.
    {"refused_image_inf", {"--fault", "refuse:I32:1"}, "image = 000002\r\n", {WN_OP_FAILED, "23 1 write"},
     {"I32 41 ,rec0001,32,", "I32 00 ,REC0003,16,", "I34 00 ,1,0,REC0003,000004.bmp,3,"}},
    {"refused_image", {"--fault", "refuse:I34:1"}, "image = 000002\r\n", {WN_OP_FAILED, "23 1 write"},
     {"I32 00 ,rec0001,32,", "I34 41 ,1,0,rec0001,000002.bmp,10,", "I32 00 ,REC0003,16,",
      "I34 00 ,1,0,REC0003,000004.bmp,3,"}},
    // A listed image that is not there, or a name that would lead out of the folder, ends the write.
    {"image_missing", {}, "image = 000009\r\n", {WN_OP_FAILED, "22 1 write"}, {"I32 00 ,rec0001,32,"}},
    {"name_leaving_the_folder", {}, "image = ../REC0003/000004\r\n", {WN_OP_FAILED, "22 1 write"},
     {"I32 00 ,rec0001,43,"}},
};

class ClientWriteImageFaultTest : public ClientWriteTest, public ::testing::WithParamInterface<ImageFaultCase> {};

TEST_P(ClientWriteImageFaultTest, OneEndNotice)
{
    const ImageFaultCase& c = GetParam();
    PutImageFolders(c.info);
    PutWorkFile("image/REC0003/image.inf", "image = 000004\r\n");
    PutWorkFile("image/REC0003/000004.bmp", "new");
    PutSimFile("image/REC0003/000004.bmp", "old");
    StartWriter(c.simArgs);
    EXPECT_EQ(RunWrite(TRANSFER_IMAGES, c.end.code).back(), c.end);
    EXPECT_EQ(EndNotices(), 1u);
    EXPECT_EQ(Requests(), c.requests);
}

INSTANTIATE_TEST_SUITE_P(Writes, ClientWriteImageFaultTest, ::testing::ValuesIn(kImageFaultCases),
                         [](const auto& info) { return std::string(info.param.label); });

// The names of image.inf came from the wire and are code page 932: "陟ア" (E8 A0 83 41) is not
// "陟ヂ" (E8 A0 83 61), though as UTF-8 the two differ only in a letter's case. A missing 陟ア.bmp
// ends the write; its namesake is never sent in its place.
TEST_F(ClientWriteTest, AListedImageIsNeverStoodInForByAnotherCodePage932Name)
{
    const std::string inf = "image = \xE8\xA0\x83\x41\r\n";
    PutWorkFile("image/REC0001/image.inf", inf);
    PutWorkFile("image/REC0001/\xE8\xA0\x83\x61.bmp", "another image");
    StartWriter();
    EXPECT_EQ(RunWrite(TRANSFER_IMAGES, WN_OP_FAILED).back(), (Notice{WN_OP_FAILED, "22 1 write"}));
    EXPECT_EQ(EndNotices(), 1u);
    EXPECT_EQ(Requests(), std::vector<std::string>{"I32 00 ,REC0001," + std::to_string(inf.size()) + ","});
}

TEST_F(ClientWriteTest, AGroupWithoutImageInfEndsTheWrite)
{
    PutWorkFile("image/REC0001/000001.bmp", "x");
    StartWriter();
    EXPECT_EQ(RunWrite(TRANSFER_IMAGES, WN_OP_FAILED),
              (std::vector<Notice>{{WN_WRITE_FILE, "1 write"}, {WN_OP_FAILED, "22 1 write"}}));
    EXPECT_TRUE(Requests().empty());
}

// --- a read followed by a write-back ---

TEST_F(ClientWriteTest, AReadWrittenBackToAnEmptySensorLeavesTheSameFolder)
{
    PutSensorFiles();
    StartWriter();
    const auto read = [&](int32_t start, int kind, const char* name, int32_t end) {
        const size_t ended = Texts(end).size();
        context_.queue.PostInt2Str(QUEUE_GUI, QUEUE_WORKER, start, kStation, kind, name);
        ASSERT_TRUE(WaitFor(end, ended + 1)) << name;
    };
    read(WC_READ_START, TRANSFER_PARAMETERS, "P00", WN_READ_DONE);
    for (const char* list : {"P10", "P20", "P20-JP2", "P30"})
        read(WC_IMAGE_START, TRANSFER_PARAMETERS, list, WN_IMAGE_DONE);
    read(WC_IMAGE_START, TRANSFER_IMAGES, "0", WN_IMAGE_DONE);
    EXPECT_TRUE(Texts(WN_READ_FAILED).empty());
    EXPECT_TRUE(Texts(WN_IMAGE_FAILED).empty());
    // The file formats and the snapshot are read elsewhere and never written.
    std::map<std::string, std::string> served = FolderFiles(DataDir());
    for (const char* name : {"fileformat/0001.inf", "fileformat/0007.inf", "snapshot.bmp"})
        EXPECT_EQ(served.erase(name), 1u);
    ASSERT_EQ(served.size(), 24u); // 14 per-type files, system.sys, 4 image.inf and 5 images

    ASSERT_EQ(sim_.Stop(), 0);
    fs::remove_all(DataDir());
    fs::create_directories(DataDir());
    ASSERT_TRUE(StartSim({}, true));
    RunWrite(TRANSFER_PARAMETERS, WN_WRITE_DONE);
    RunWrite(TRANSFER_IMAGES, WN_WRITE_DONE);
    EXPECT_EQ(EndNotices(), 2u);
    EXPECT_EQ(FolderFiles(DataDir()), served);
}

} // namespace

namespace {

// --- the machine ---

struct StartCase {
    const char* label;
    int station;
    int kind;
    const char* name;
    std::vector<Notice> notices;
};

std::ostream& operator<<(std::ostream& out, const StartCase& c)
{
    return out << c.label;
}

const StartCase kStartCases[] = {
    {"unknown_station", 5, TRANSFER_PARAMETERS, "write", {{WN_OP_FAILED, "9 5 write"}}},
    {"refused_kind", kStation, TRANSFER_SNAPSHOT, "write", {{WN_OP_FAILED, "6 1 write"}}},
    {"empty_name", kStation, TRANSFER_PARAMETERS, "", {{WN_OP_FAILED, "6 1 "}}},
    // The cancel is dispatched before the connected code the set-up queued.
    {"cancelled_before_it_runs", kStation, TRANSFER_PARAMETERS, "write",
     {{WN_WRITE_FILE, "1 write"}, {WN_WRITE_CANCELLED, ""}}},
};

class ClientWriteStartTest : public ClientWriteTest, public ::testing::WithParamInterface<StartCase> {};

TEST_P(ClientWriteStartTest, EndsWithoutARequest)
{
    const StartCase& c = GetParam();
    PutWorkFile("param/0001.dci", "new");
    StartWriter();
    const bool cancel = c.notices.back().code == WN_WRITE_CANCELLED;
    context_.queue.PostInt2Str(QUEUE_GUI, QUEUE_WORKER, WC_WRITE_START, c.station, c.kind, c.name);
    if (cancel)
        PostToWorker(WC_WRITE_CANCEL);
    ASSERT_TRUE(WaitFor(c.notices.back().code));
    Fence();
    EXPECT_EQ(Notices({WN_SEARCH_HIT, WN_TIMER_REQUEST, WN_BUSY, WN_READ_DONE}), c.notices);
    EXPECT_TRUE(Requests().empty());
}

INSTANTIATE_TEST_SUITE_P(Writes, ClientWriteStartTest, ::testing::ValuesIn(kStartCases),
                         [](const auto& info) { return std::string(info.param.label); });

// A cancel between two files ends the listing; the sensor still gets D41, and the files
// that went are kept.
TEST_F(ClientWriteTest, ACancelBetweenFilesStillClosesWithD41)
{
    PutWorkFile("param/0001.inf", "first");
    PutWorkFile("param/0002.inf", "second");
    PutWorkFile("param/system.sys", "system");
    StartWriter({"--fault", "late:P14:1", "--late-ms", "1000"});
    context_.queue.PostInt2Str(QUEUE_GUI, QUEUE_WORKER, WC_WRITE_START, kStation, TRANSFER_PARAMETERS, "write");
    // The start's notice, system.sys, then 0001.inf, whose reply comes late.
    ASSERT_TRUE(WaitFor(WN_WRITE_FILE, 3));
    EXPECT_EQ(Texts(WN_WRITE_FILE).back(), "1 param\\0001.inf");
    PostToWorker(WC_WRITE_CANCEL);
    ASSERT_TRUE(WaitFor(WN_WRITE_CANCELLED));
    Fence();
    EXPECT_EQ(EndNotices(), 1u);
    EXPECT_EQ(Requests(), (std::vector<std::string>{"D00 00", "D10 00", "P01 00 ,6,", "P14 00 ,1,5,", "D41 00"}));
    EXPECT_EQ(FolderFiles(DataDir()), Digests({{"0001.inf", "first"}, {"system.sys", "system"}}));
}

// A cancel while the sensor holds D10, or the system file that goes first, unanswered: the
// sensor has opened the write, so it still gets D41 and keeps what came before it.
struct EarlyCancelCase {
    const char* label;
    const char* fault;
    const char* command; // the request the cancel lands on
    std::vector<std::string> requests;
    std::map<std::string, std::string> kept;
};

std::ostream& operator<<(std::ostream& out, const EarlyCancelCase& c)
{
    return out << c.label;
}

class ClientWriteEarlyCancelTest : public ClientWriteTest, public ::testing::WithParamInterface<EarlyCancelCase> {};

TEST_P(ClientWriteEarlyCancelTest, StillClosesWithD41)
{
    const EarlyCancelCase& c = GetParam();
    PutWorkFile("param/0001.inf", "first");
    PutWorkFile("param/system.sys", "system");
    StartWriter({"--fault", c.fault, "--late-ms", "1000"});
    context_.queue.PostInt2Str(QUEUE_GUI, QUEUE_WORKER, WC_WRITE_START, kStation, TRANSFER_PARAMETERS, "write");
    std::vector<std::string> requests = RequestsUpTo(c.command);
    PostToWorker(WC_WRITE_CANCEL);
    ASSERT_TRUE(WaitFor(WN_WRITE_CANCELLED));
    Fence();
    EXPECT_EQ(EndNotices(), 1u);
    EXPECT_TRUE(Texts(WN_OP_FAILED).empty());
    for (std::string& request : Requests())
        requests.push_back(std::move(request));
    EXPECT_EQ(requests, c.requests);
    EXPECT_EQ(FolderFiles(DataDir()), Digests(c.kept));
}

const EarlyCancelCase kEarlyCancelCases[] = {
    {"during_D10", "late:D10:1", "D10", {"D00 00", "D10 00", "D41 00"}, {}},
    {"during_the_first_P01", "late:P01:1", "P01", {"D00 00", "D10 00", "P01 00 ,6,", "D41 00"}, {{"system.sys", "system"}}},
};

INSTANTIATE_TEST_SUITE_P(Writes, ClientWriteEarlyCancelTest, ::testing::ValuesIn(kEarlyCancelCases),
                         [](const auto& info) { return std::string(info.param.label); });

} // namespace

namespace {

// A block of full size leaves room for short names only: behind a folder name of 253
// characters it would overrun the frame, so the image is not sent and counts as failed.
TEST_F(ClientWriteTest, ABlockWhoseNamesLeaveNoRoomIsNotSent)
{
    const std::string group = "REC" + std::string(250, 'x');
    PutWorkFile("image/" + group + "/image.inf", "image = 000001\r\n");
    PutWorkFile("image/" + group + "/000001.bmp", TestBytes(kBlock, 60));
    StartWriter();
    EXPECT_EQ(RunWrite(TRANSFER_IMAGES, WN_OP_FAILED).back(), (Notice{WN_OP_FAILED, "23 1 write"}));
    EXPECT_EQ(Requests(), (std::vector<std::string>{"I32 00 ," + group + ",16,"}));
}

} // namespace
