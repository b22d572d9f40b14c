// The firmware upgrade against the simulated sensor: which files go for a data version, a
// model and upgrade.inf's flags, in which commands and blocks; the sensor's firmware folder
// changes only when upgrade.inf has come whole; every failure ends the upgrade with one
// notice and sends nothing after it, and nothing at all when the sensor's model or version
// is not known or the files are incomplete.
#include <filesystem>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/files.h"
#include "tests/link/control_fixture.h"

namespace {

// Largest data part of one request in the cases below. fpga.mot's 2 * 247808 + 5 bytes therefore
// go as two full blocks and one of 5, while a file of exactly this size or less takes a single
// block.
constexpr size_t kBlock = 247808;

// The same size and seed give the same bytes on every run, so the expected folder contents can be
// rebuilt instead of stored. Each file has its own seed, so contents written under the wrong name
// fail the folder comparison.
std::string TestBytes(size_t size, unsigned seed)
{
    std::string bytes(size, '\0');
    // The arithmetic is unsigned 32-bit throughout and wraps by definition; with signed types the
    // overflow would be undefined.
    uint32_t state = seed * 2654435761u + 3;
    for (char& c : bytes) {
        state = state * 1103515245u + 12345u;
        // Takes bits 23 to 30 of the state: the shift leaves nine bits and the cast keeps the low
        // eight. The low bits of such a generator repeat after short periods and would make
        // neighbouring blocks look alike.
        c = static_cast<char>(state >> 23);
    }
    return bytes;
}

using Files = std::map<std::string, std::string>;

// Six, six and eight characters with the line ends, so upgrade.inf is 20 bytes long, the size seen
// in its D33 request; "system\r\n" alone gives 8.
const std::string kAllFlags = "fpga\r\nboot\r\nsystem\r\n";

// What the loader's upgrade command would have put into versionup/.
Files Firmware(const std::string& inf = kAllFlags)
{
    // Both models' files are present, with different sizes, so the D32 request shows which one was
    // picked: 300 for rda410k.mot, 40 for rdc470kt.mot. A new file needs a size and seed of its
    // own to stay distinguishable.
    return {
        {"protect.enc", TestBytes(1000, 1)}, {"fpga.mot", TestBytes(2 * kBlock + 5, 2)},
        {"boot.mot", TestBytes(10, 3)},      {"rda410k.mot", TestBytes(300, 4)},
        {"rdc470kt.mot", TestBytes(40, 5)},  {"upgrade.inf", inf},
    };
}

// The sensor's firmware before the upgrade.
const Files kOldFirmware = {{"fpga.mot", "old fpga"}, {"upgrade.inf", "old inf"}};

// One row of the table. The requests are compared whole and in order, including the opening D00;
// the code of the end notice is also what the run waits for. An empty installed list means the
// sensor must still hold exactly its old firmware.
struct UpgradeCase {
    const char* label;
    std::vector<std::string> simArgs;
    Files versionUp;
    std::vector<std::string> requests;
    Notice end;
    // Files of versionup/ that the sensor's firmware folder ends with, over the old ones.
    std::vector<std::string> installed;
};

// GoogleTest prints a failing parameter through this operator; without it the message would be a
// dump of the object's raw bytes.
std::ostream& operator<<(std::ostream& out, const UpgradeCase& c)
{
    return out << c.label;
}

// Works on its own copy, so the caller's set stays whole. Erasing a name that is not in the set
// changes nothing.
Files Without(Files files, const std::string& name)
{
    files.erase(name);
    return files;
}

const Notice kDone{WN_WRITE_DONE, ""};
// The text is the error number, the station and the name given at the start: Failed(24) expects
// "24 1 upgrade".
Notice Failed(int error)
{
    return {WN_OP_FAILED, std::to_string(error) + " 1 upgrade"};
}

// Each entry reads command, the status the sensor answered, data size, then the block header of
// count, index from 0 and size. For 495621 bytes that is count 3, indexes 0 to 2, and a last block
// of 5.
const std::vector<std::string> kFpgaBlocks = {"D30 00 247808 ,3,0,247808,", "D30 00 247808 ,3,1,247808,",
                                              "D30 00 5 ,3,2,5,"};

std::vector<std::string> Join(std::initializer_list<std::vector<std::string>> parts)
{
    std::vector<std::string> all;
    for (const auto& part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

class ClientUpgradeTest : public ControlTest {
protected:
    void SetUp() override
    {
        // The name is appended directly, so the folder's path has to end with a separator. These
        // old files give the failure cases something to lose: a partial installation would show as
        // a difference.
        for (const auto& [name, bytes] : kOldFirmware)
            ASSERT_TRUE(WriteWholeFile(firmware_.Path() + name, bytes));
    }
    // Fills versionup/ before the sensor starts, so an upgrade must be started only after this
    // call. The sensor gets the test's own folder as its firmware folder, which is how
    // FirmwareFolder can see what was installed.
    void StartUpgradeSensor(std::vector<std::string> simArgs, const Files& versionUp)
    {
        ASSERT_TRUE(CreateFolders(ProgramDir() + "versionup"));
        for (const auto& [name, bytes] : versionUp)
            ASSERT_TRUE(WriteWholeFile(ProgramDir() + "versionup/" + name, bytes));
        simArgs.insert(simArgs.end(), {"--fw-dir", firmware_.Path()});
        StartSensor(std::move(simArgs));
    }
    Files FirmwareFolder() const
    {
        Files files;
        // Keyed by file name, so the order of the directory listing does not matter, and a
        // leftover or unexpected file makes the comparison fail just as a missing one does.
        for (const auto& entry : std::filesystem::directory_iterator(firmware_.Path()))
            files[entry.path().filename().string()] = FileText(entry.path().string());
        return files;
    }
    // The old firmware with the named files of versionup/ over it.
    static Files Installed(const Files& versionUp, const std::vector<std::string>& names)
    {
        Files files = kOldFirmware;
        // Old files that are not named keep their old bytes: after a system-only upgrade fpga.mot
        // is still "old fpga". at() throws for a name that versionUp lacks, so a mistyped case
        // fails instead of expecting an empty file.
        for (const std::string& name : names)
            files[name] = versionUp.at(name);
        return files;
    }

    TempFolder firmware_;
};

class ClientUpgradeCases : public ClientUpgradeTest, public ::testing::WithParamInterface<UpgradeCase> {};

TEST_P(ClientUpgradeCases, SendsTheFilesItShouldAndEndsOnce)
{
    const UpgradeCase& c = GetParam();
    StartUpgradeSensor(c.simArgs, c.versionUp);
    std::vector<std::string> requests;
    const std::vector<Notice> notices = RunWrite(TRANSFER_UPGRADE, "upgrade", c.end.code, requests);
    EXPECT_EQ(requests, c.requests);
    // Must stop the test here, because front() and back() on an empty vector are undefined.
    ASSERT_FALSE(notices.empty());
    EXPECT_EQ(notices.front(), (Notice{WN_WRITE_FILE, "1 upgrade"}));
    EXPECT_EQ(notices.back(), c.end);
    // Looks at what lies between the first and the last notice. Writing the bound as i + 1 < size
    // avoids size() - 1, which would wrap on an empty vector. As nothing but file notices may
    // stand there, a second end notice would be caught.
    for (size_t i = 1; i + 1 < notices.size(); ++i)
        EXPECT_EQ(notices[i].code, WN_WRITE_FILE) << i;
    EXPECT_EQ(FirmwareFolder(), Installed(c.versionUp, c.installed));
}

// The simulator's default model takes rda410k.mot, so rdc470kt.mot is left out although versionup/
// holds it.
const std::vector<std::string> kAllInstalled = {"protect.enc", "fpga.mot", "boot.mot", "rda410k.mot", "upgrade.inf"};

// The versions sit on both sides of a limit: 3000516 gets protect.enc first, as D34, and 3000515
// does not even though the file is there. 9000000 goes without it too, so a plain "at least
// 3000516" would be wrong. Cases without a version use the simulator's own, which takes D34.
// Status 50 ends in error 24, 60 in 25, and 41 or a dropped connection in 22; error 33 comes
// before any file is sent.
INSTANTIATE_TEST_SUITE_P(
    Firmware, ClientUpgradeCases,
    ::testing::Values(
        UpgradeCase{"ProtectedFrom3000516",
                    {"--version", "3000516"},
                    Firmware(),
                    Join({{"D00 00 0", "D34 00 1000 ,1,0,1000,"},
                          kFpgaBlocks,
                          {"D31 00 10 ,1,0,10,", "D32 00 300 ,1,0,300,", "D33 00 20 ,1,0,20,"}}),
                    kDone,
                    kAllInstalled},
        UpgradeCase{"Unprotected3000515",
                    {"--version", "3000515"},
                    Firmware(),
                    Join({{"D00 00 0"},
                          kFpgaBlocks,
                          {"D31 00 10 ,1,0,10,", "D32 00 300 ,1,0,300,", "D33 00 20 ,1,0,20,"}}),
                    kDone,
                    {"fpga.mot", "boot.mot", "rda410k.mot", "upgrade.inf"}},
        UpgradeCase{"Unprotected9000000",
                    {"--version", "9000000"},
                    Without(Firmware(), "protect.enc"),
                    Join({{"D00 00 0"},
                          kFpgaBlocks,
                          {"D31 00 10 ,1,0,10,", "D32 00 300 ,1,0,300,", "D33 00 20 ,1,0,20,"}}),
                    kDone,
                    {"fpga.mot", "boot.mot", "rda410k.mot", "upgrade.inf"}},
        UpgradeCase{"SystemOnly",
                    {"--version", "3000515"},
                    Firmware("system\r\n"),
                    {"D00 00 0", "D32 00 300 ,1,0,300,", "D33 00 8 ,1,0,8,"},
                    kDone,
                    {"rda410k.mot", "upgrade.inf"}},
        UpgradeCase{"TheModelsOwnFile",
                    {"--version", "3000515", "--model", "RDC470KT"},
                    Firmware("system\r\n"),
                    {"D00 00 0", "D32 00 40 ,1,0,40,", "D33 00 8 ,1,0,8,"},
                    kDone,
                    {"rdc470kt.mot", "upgrade.inf"}},
        UpgradeCase{"Refused50",
                    {"--fault", "refuse50:D30"},
                    Firmware(),
                    {"D00 00 0", "D34 00 1000 ,1,0,1000,", "D30 50 247808 ,3,0,247808,"},
                    Failed(24),
                    {}},
        UpgradeCase{"Refused60",
                    {"--fault", "refuse60:D30:2"},
                    Firmware(),
                    {"D00 00 0", "D34 00 1000 ,1,0,1000,", "D30 00 247808 ,3,0,247808,",
                     "D30 60 247808 ,3,1,247808,"},
                    Failed(25),
                    {}},
        UpgradeCase{"RefusedOtherwise",
                    {"--fault", "refuse:D31"},
                    Firmware(),
                    Join({{"D00 00 0", "D34 00 1000 ,1,0,1000,"}, kFpgaBlocks, {"D31 41 10 ,1,0,10,"}}),
                    Failed(22),
                    {}},
        // Without the sensor's model and version nothing is sent.
        UpgradeCase{"VersionUnread", {"--fault", "refuse:D00"}, Firmware(), {"D00 41 0"}, Failed(22), {}},
        UpgradeCase{"ModelUnknown", {"--model", "RDX999K "}, Firmware(), {"D00 00 0"}, Failed(33), {}},
        UpgradeCase{"FileMissing", {}, Without(Firmware(), "boot.mot"), {"D00 00 0"}, Failed(33), {}},
        UpgradeCase{"ProtectMissing",
                    {"--version", "3000516"},
                    Without(Firmware(), "protect.enc"),
                    {"D00 00 0"},
                    Failed(33),
                    {}},
        // The connection ends inside the reply to the model's file: upgrade.inf never goes,
        // and the sensor keeps its old firmware.
        UpgradeCase{"DropBeforeUpgradeInf",
                    {"--fault", "drop:D32"},
                    Firmware(),
                    Join({{"D00 00 0", "D34 00 1000 ,1,0,1000,"},
                          kFpgaBlocks,
                          {"D31 00 10 ,1,0,10,", "D32 00 300 ,1,0,300,"}}),
                    Failed(22),
                    {}}),
    [](const auto& info) { return std::string(info.param.label); });

TEST_F(ClientUpgradeTest, EachBlockIsAnnouncedWithItsProgress)
{
    Files versionUp = Firmware("system\r\n");
    // One byte over a block, the smallest size that needs a second request.
    versionUp["rda410k.mot"] = TestBytes(kBlock + 1, 9);
    StartUpgradeSensor({"--version", "3000515"}, versionUp);
    std::vector<std::string> requests;
    const std::vector<Notice> notices = RunWrite(TRANSFER_UPGRADE, "upgrade", WN_WRITE_DONE, requests);
    // The notice names the file with a backslash, although the folder on disk is reached with a
    // slash.
    const Notice system{WN_WRITE_FILE, "1 versionup\\rda410k.mot"};
    const Notice inf{WN_WRITE_FILE, "1 versionup\\upgrade.inf"};
    // A file is announced once when it begins and once more for each block: three times for the
    // two-block model file, twice for upgrade.inf.
    EXPECT_EQ(notices, (std::vector<Notice>{{WN_WRITE_FILE, "1 upgrade"}, system, system, system, inf, inf, kDone}));
    // Percent of the current file, not of the whole upgrade: 1 of 2 blocks is 50, 2 of 2 is 100,
    // and upgrade.inf's single block is 100 again.
    EXPECT_EQ(Texts(WN_WRITE_PROGRESS), (std::vector<std::string>{"50", "100", "100"}));
    EXPECT_EQ(requests, (std::vector<std::string>{"D00 00 0", "D32 00 247808 ,2,0,247808,", "D32 00 1 ,2,1,1,",
                                                  "D33 00 8 ,1,0,8,"}));
    EXPECT_EQ(FirmwareFolder(), Installed(versionUp, {"rda410k.mot", "upgrade.inf"}));
}

// A file that cannot be read is not sent at all, and the upgrade ends there.
TEST_F(ClientUpgradeTest, AFileThatCannotBeReadSendsNoFrame)
{
    StartUpgradeSensor({"--version", "3000515"}, Without(Firmware(), "fpga.mot"));
    // The link's target does not exist, so the name is in the folder but opening it fails. It has
    // to come after StartUpgradeSensor, which creates versionup/, and fpga.mot was left out there
    // to free the name.
    std::filesystem::create_symlink(ProgramDir() + "nowhere", ProgramDir() + "versionup/fpga.mot");
    std::vector<std::string> requests;
    const std::vector<Notice> notices = RunWrite(TRANSFER_UPGRADE, "upgrade", WN_OP_FAILED, requests);
    EXPECT_EQ(requests, (std::vector<std::string>{"D00 00 0"}));
    // The file is announced before it is read, so its notice precedes error 20. A file missing
    // from the folder altogether ends with error 33 instead.
    EXPECT_EQ(notices, (std::vector<Notice>{{WN_WRITE_FILE, "1 upgrade"}, {WN_WRITE_FILE, "1 versionup\\fpga.mot"},
                                            Failed(20)}));
    EXPECT_EQ(FirmwareFolder(), kOldFirmware);
}

// A cancel is taken between files: the file under way is finished, and nothing follows it.
TEST_F(ClientUpgradeTest, ACancelDuringAFileLetsItFinishWithoutUpgradeInf)
{
    Files versionUp = Firmware("system\r\n");
    versionUp["rda410k.mot"] = TestBytes(kBlock + 1, 9);
    // The first block's reply comes late, so the cancel is queued while the file is under way.
    StartUpgradeSensor({"--version", "3000515", "--fault", "late:D32:1", "--late-ms", "300"}, versionUp);
    // Posted directly instead of through RunWrite, because the cancel has to go in while the
    // upgrade is still running.
    context_.queue.PostInt2Str(QUEUE_GUI, QUEUE_WORKER, WC_WRITE_START, kStation, TRANSFER_UPGRADE, "upgrade");
    ASSERT_TRUE(WaitFor(WN_WRITE_FILE, 2)); // the start, then the model's file
    PostToWorker(WC_WRITE_CANCEL);
    ASSERT_TRUE(WaitFor(WN_WRITE_CANCELLED));
    // The second D32 block still goes out after the cancel; the D33 that would follow it does not.
    EXPECT_EQ(Requests(), (std::vector<std::string>{"D00 00 0", "D32 00 247808 ,2,0,247808,", "D32 00 1 ,2,1,1,"}));
    EXPECT_TRUE(Texts(WN_OP_FAILED).empty());
    EXPECT_TRUE(Texts(WN_WRITE_DONE).empty());
    // The model's file arrived complete, yet without upgrade.inf the sensor installs none of it.
    EXPECT_EQ(FirmwareFolder(), kOldFirmware);
}

// During an upgrade a busy sensor is asked again until it answers, whatever the GUI posts.
TEST_F(ClientUpgradeTest, BusyAnswersCannotBeCancelled)
{
    StartUpgradeSensor({"--version", "3000515", "--fault", "busy:D32:3"}, Firmware("system\r\n"));
    context_.queue.PostInt2Str(QUEUE_GUI, QUEUE_WORKER, WC_WRITE_START, kStation, TRANSFER_UPGRADE, "upgrade");
    // The first busy answer proves that the repetition has begun, so the cancel is posted in the
    // middle of it and not before the file.
    ASSERT_TRUE(WaitFor(WN_BUSY));
    PostToWorker(WC_WRITE_CANCEL);
    ASSERT_TRUE(WaitFor(WN_WRITE_CANCELLED));
    // Three busy answers with status 61, then the same block accepted with 00. At 300 bytes that
    // block is the whole file, so the cancel takes effect right after it and D33 is not sent.
    EXPECT_EQ(Requests(), (std::vector<std::string>{"D00 00 0", "D32 61 300 ,1,0,300,", "D32 61 300 ,1,0,300,",
                                                    "D32 61 300 ,1,0,300,", "D32 00 300 ,1,0,300,"}));
    EXPECT_EQ(Texts(WN_BUSY).size(), 3u);
    EXPECT_TRUE(Texts(WN_OP_FAILED).empty());
    EXPECT_EQ(FirmwareFolder(), kOldFirmware);
}

} // namespace
