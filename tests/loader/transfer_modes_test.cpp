// Verify, version read-out, upgrade and initialize against the simulated sensor.
#include <csignal>

#include <QTreeWidget>

#include "loader/loader_strings.h"
#include "tests/loader/transfer_fixture.h"

namespace {

class TransferModesTest : public TransferTest {
protected:
    // The work area holds what the sensor holds (read through the dialog).
    void ReadProject(std::vector<std::string> simArguments = {})
    {
        PutSensor(sensor_.Path());
        SetRead(READ_PARAMETER, 1);
        ASSERT_TRUE(StartSim(sim_, sensor_.Path(), simArguments));
        ASSERT_TRUE(StartLoader());
        Script();
        app_->OnTransferRead();
        ASSERT_EQ(host_.MessageIds(), std::vector<uint32_t>{IDS_READ_COMPLETED});
        host_.ClearMessages();
    }
};

TEST_F(TransferModesTest, VerifySucceedsAndEachDifferenceGives43)
{
    ReadProject();
    Script();
    EXPECT_EQ(Run(TRANSFER_MODE_VERIFY), IDOK);
    EXPECT_EQ(host_.MessageIds(), std::vector<uint32_t>{IDS_VERIFY_SUCCEEDED});

    struct Change {
        const char* label;
        std::string file;
        std::function<std::string(std::string)> bytes; // from the sensor's bytes; empty: the file is new
    };
    const Change changes[] = {
        {"one differing byte", "0012.typ",
         [](std::string b) {
             b[200000] = static_cast<char>(b[200000] ^ 1);
             return b;
         }},
        {"one extra file", "0013.inf", [](std::string) { return Bytes(34, 3); }},
        // The project's bytes all match, the sensor's file only goes on longer.
        {"one longer file", "0001.bif", [](std::string b) { return b + "x"; }},
    };
    for (const Change& change : changes) {
        SCOPED_TRACE(change.label);
        host_.ClearMessages();
        const std::string path = sensor_.Path() + change.file;
        const std::string before = FileBytes(path);
        ASSERT_TRUE(WriteWholeFile(path, change.bytes(before)));
        if (change.file == "0013.inf") {
            ASSERT_TRUE(WriteWholeFile(sensor_.Path() + "0013.typ", Bytes(268288, 4)));
        }
        Script();
        EXPECT_EQ(Run(TRANSFER_MODE_VERIFY), -1);
        EXPECT_EQ(host_.MessageIds(), std::vector<uint32_t>{IDS_VERIFY_FAILED});
        ASSERT_FALSE(host_.Messages().empty());
        EXPECT_EQ(host_.Messages()[0].caption, QStringLiteral("The notice of the completion of verification"));
        // The received files never stay.
        EXPECT_EQ(Tree(Temp() + "param/"), std::vector<std::string>{});
        if (before == "<missing>")
            std::filesystem::remove(path);
        else
            ASSERT_TRUE(WriteWholeFile(path, before));
        std::filesystem::remove(sensor_.Path() + "0013.typ");
    }
}

// Verify empties temp/param/ before it asks the sensor: a file an earlier transfer left there
// that cannot be deleted (in a folder the user may not change) would be compared as if the
// sensor had sent it. The Verify command names the file and the cause and asks the sensor nothing.
TEST_F(TransferModesTest, AVerifyWhoseReceivedFolderCannotBeEmptiedNamesTheFileAndAsksNothing)
{
    ReadProject({"--journal", "-"});
    JournalRequests(sim_, std::chrono::milliseconds(200));
    const std::string stale = Temp() + "param/left/0001.typ";
    Put(Temp(), "param/left/0001.typ", "stale");
    const ReadOnlyFolder refusing(Temp() + "param/left");
    ASSERT_TRUE(refusing.RefusesNewFile());
    Script();
    TriggerMenuItem(ID_TRANSFER_VERIFY);
    ASSERT_EQ(host_.MessageIds(), std::vector<uint32_t>{CDlgParamup::TransferErrorText(41)});
    EXPECT_EQ(host_.Messages()[0].text,
              QStringLiteral("cannot delete %1: Permission denied\nRead a reception file went wrong on RDA410.")
                  .arg(QString::fromStdString(stale)));
    EXPECT_EQ(JournalRequests(sim_, std::chrono::milliseconds(200)), std::vector<std::string>{})
        << "the sensor was asked nothing";
}

TEST_F(TransferModesTest, VersionBoxShowsTheDigitsAndTheDialogEndsWithMinusOne)
{
    ASSERT_TRUE(StartSim(sim_, sensor_.Path(), {"--version", "5000717"}));
    ASSERT_TRUE(StartLoader());
    Script();
    EXPECT_EQ(Run(TRANSFER_MODE_VERSION), -1);
    ASSERT_EQ(host_.Messages().size(), 1u);
    EXPECT_EQ(host_.Messages()[0].text, QStringLiteral("Version : 5.00.0717"));
    EXPECT_EQ(host_.Messages()[0].caption, QStringLiteral("About"));
}

TEST_F(TransferModesTest, VersionDigitsLeaveOutTheEighth)
{
    PlaceLibrary("001.so");
    MakeApp(LanguageId::English, NoThreads());
    ASSERT_TRUE(app_->InitInstance());
    struct Row {
        int version;
        const char* text;
    };
    for (const Row& row : {Row{5000717, "Version : 5.00.0717"}, Row{12345678, "Version : 2.34.5678"},
                           Row{0, "Version : 0.00.0000"}}) {
        host_.ClearMessages();
        host_.QueueModal([&](CDialog& dialog) {
            dynamic_cast<CDlgParamup&>(dialog).OnWorkerReply(OP_VERSION, 1, row.version, "");
        });
        EXPECT_EQ(Run(TRANSFER_MODE_VERSION), -1);
        ASSERT_EQ(host_.Messages().size(), 1u);
        EXPECT_EQ(host_.Messages()[0].text, QString::fromUtf8(row.text));
    }
}

TEST_F(TransferModesTest, UpgradeSendsTheFilesInOrderWithCancelDisabledDuringTheFirst)
{
    TempFolder source;
    TempFolder firmware;
    const std::vector<std::pair<std::string, std::string>> files = {
        {"protect.enc", Bytes(1000, 1)},   {"fpga.mot", Bytes(300000, 2)},
        {"boot.mot", Bytes(10, 3)},        {"rda410k.mot", Bytes(300, 4)},
        {"upgrade.inf", "fpga\r\nboot\r\nsystem\r\n"},
    };
    for (const auto& [name, bytes] : files)
        Put(source.Path(), name, bytes);
    ASSERT_TRUE(StartSim(sim_, sensor_.Path(), {"--fw-dir", firmware.Path(), "--journal", "-"}));
    ASSERT_TRUE(StartLoader());
    // A chosen folder comes without its trailing '/'.
    host_.QueueFolder(source.Path().substr(0, source.Path().size() - 1));
    // Each file notice as the dialog took it: its file and whether Cancel was usable after it.
    std::vector<std::pair<std::string, bool>> notices;
    CDlgParamup& transfer = app_->TransferDialog();
    app_->MainFrame()->onTransferReply = [&](const TransferReply& reply) {
        transfer.OnWorkerReply(reply.operation, reply.number1, reply.number2, reply.text);
        if (reply.operation == OP_FILE_WRITING)
            notices.emplace_back(reply.text, transfer.GetDlgItem(IDCANCEL)->isEnabled());
    };
    Script();
    app_->OnVersionUp();
    EXPECT_EQ(host_.MessageIds(), std::vector<uint32_t>{IDS_WRITE_COMPLETED});
    // The worker announces the write under its own name first; then come the files.
    while (!notices.empty() && notices.front().first.rfind("versionup", 0) != 0) {
        EXPECT_FALSE(notices.front().second);
        notices.erase(notices.begin());
    }
    ASSERT_GE(notices.size(), 2u);
    EXPECT_EQ(notices[0].first, "versionup\\protect.enc");
    EXPECT_FALSE(notices[0].second);
    for (size_t i = 1; i < notices.size(); ++i)
        EXPECT_TRUE(notices[i].second) << notices[i].first;
    for (const auto& [name, bytes] : files)
        EXPECT_EQ(FileBytes(firmware.Path() + name), bytes) << name;
    std::vector<std::string> commands;
    for (std::string line = sim_.ReadLine(std::chrono::milliseconds(300)); !line.empty();
         line = sim_.ReadLine(std::chrono::milliseconds(300)))
        if (line.rfind("request ", 0) == 0) {
            const std::string command = line.substr(line.find(' ', 10) + 1, 3);
            if (commands.empty() || commands.back() != command)
                commands.push_back(command);
        }
    EXPECT_EQ(commands, (std::vector<std::string>{"D00", "D34", "D30", "D31", "D32", "D33"}));
    // versionup/ is emptied after the run.
    EXPECT_EQ(Tree(program_.Path() + "versionup/"), std::vector<std::string>{});
}

// The upgrade finishes the file it has started: a Cancel during the last one, which makes the
// sensor take the upgrade, meets an upgrade that went whole, and the user is told it is done.
TEST_F(TransferModesTest, ACancelDuringTheLastUpgradeFileTellsTheUpgradeDone)
{
    TempFolder source;
    TempFolder firmware;
    const std::vector<std::pair<std::string, std::string>> files = {
        {"protect.enc", Bytes(100, 1)}, {"rda410k.mot", Bytes(300, 4)}, {"upgrade.inf", "system\r\n"}};
    for (const auto& [name, bytes] : files)
        Put(source.Path(), name, bytes);
    ASSERT_TRUE(
        StartSim(sim_, sensor_.Path(), {"--fw-dir", firmware.Path(), "--journal", "-", "--fault", "hold:D33:1"}));
    ASSERT_TRUE(StartLoader());
    host_.QueueFolder(source.Path().substr(0, source.Path().size() - 1));
    bool cancelled = false;
    Script({}, [&](CDlgParamup& dialog) {
        if (cancelled)
            return false;
        const std::string line = sim_.ReadLine(std::chrono::milliseconds(1));
        if (line.rfind("request ", 0) != 0 || line.find(" D33") == std::string::npos)
            return false;
        // The last file's request is at the sensor, its reply held.
        EXPECT_TRUE(QTest::qWaitFor([&] { return dialog.GetDlgItem(IDCANCEL)->isEnabled(); }, kWait));
        ClickButton(dialog, IDCANCEL);
        EXPECT_FALSE(dialog.GetDlgItem(IDCANCEL)->isEnabled());
        EXPECT_EQ(::kill(sim_.Pid(), SIGUSR1), 0);
        cancelled = true;
        return false;
    });
    app_->OnVersionUp();
    EXPECT_TRUE(cancelled);
    EXPECT_EQ(host_.MessageIds(), std::vector<uint32_t>{IDS_WRITE_COMPLETED});
    EXPECT_EQ(FileBytes(firmware.Path() + "upgrade.inf"), "system\r\n");
}

TEST_F(TransferModesTest, InitializeKeepsCancelUsableSinceNothingAnswersIt)
{
    ASSERT_TRUE(StartSim(sim_, sensor_.Path()));
    ASSERT_TRUE(StartLoader());
    bool cancelUsable = false;
    host_.QueueModal([&](CDialog& dialog) {
        auto& transfer = dynamic_cast<CDlgParamup&>(dialog);
        transfer.OnBnClickedStart();
        cancelUsable = transfer.GetDlgItem(IDCANCEL)->isEnabled();
        transfer.OnBnClickedCancel();
    });
    EXPECT_EQ(Run(TRANSFER_MODE_INITIALIZE), IDCANCEL);
    EXPECT_TRUE(cancelUsable);
    EXPECT_EQ(app_->TransferState(), 0);
}

} // namespace
