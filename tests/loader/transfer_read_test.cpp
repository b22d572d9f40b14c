// The Read mode end to end against the simulated sensor: what arrives in the work area, the
// requests in their order, the end paths that must leave the work area and the modified flag
// alone.
#include <csignal>
#include <map>
#include <sys/resource.h>

#include <QLineEdit>
#include <QProgressBar>

#include "loader/dlg_file_view.h"
#include "loader/frame_controls.h"
#include "loader/loader_resources.h"
#include "loader/loader_strings.h"
#include "loader/project_files.h"
#include "tests/loader/transfer_fixture.h"

namespace {

// A file-size limit on this process for as long as it lives: a write past it fails as on a
// full disk, for root too. Only the soft limit is lowered, so it can be raised again.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        ::getrlimit(RLIMIT_FSIZE, &old_);
        previous_ = std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{bytes, old_.rlim_max};
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit()
    {
        ::setrlimit(RLIMIT_FSIZE, &old_);
        std::signal(SIGXFSZ, previous_);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit old_{};
    void (*previous_)(int) = SIG_DFL;
};

class TransferReadTest : public TransferTest {
protected:
    void SetUp() override
    {
        PutSensor(sensor_.Path());
        SetRead(READ_PARAMETER, 1);
        SetRead(READ_NEWPICTURE, 1);
        SetRead(READ_ALLPICTURE, 1);
        SetRead(READ_COPY, 1);
    }

    // The requests the sensor's journal lists, in order (their command words).
    std::vector<std::string> Requests() { return JournalRequests(sim_, std::chrono::milliseconds(200)); }
};

TEST_F(TransferReadTest, ParametersNewPicturesAndSnapshotArriveInTheWorkAreaByteForByte)
{
    ASSERT_TRUE(StartSim(sim_, sensor_.Path()));
    ASSERT_TRUE(StartLoader());
    int percentSeen = 0;
    QString infoSeen;
    Script({}, [&](CDlgParamup& dialog) {
        percentSeen = std::max(percentSeen, dialog.Progress()->value());
        if (infoSeen.isEmpty() && dialog.Running() == 2)
            infoSeen = dialog.GetDlgItemText(IDC_TRANSFER_INFO);
        return false;
    });
    app_->SetModified(false);
    app_->OnTransferRead();

    EXPECT_EQ(host_.MessageIds(), std::vector<uint32_t>{IDS_READ_COMPLETED});
    EXPECT_TRUE(app_->IsModified());
    EXPECT_TRUE(app_->IsWorkAreaLoaded());
    EXPECT_EQ(app_->TransferState(), 0);
    EXPECT_GT(percentSeen, 0);
    EXPECT_TRUE(infoSeen.startsWith(QStringLiteral("Receiving a file from RD...\nStation number(1), File name(")))
        << infoSeen.toStdString();
    for (const char* name : {"system.sys", "0001.typ", "0001.inf", "0001.bif", "0001.bmp", "0012.typ", "0012.inf",
                             "0012.bif", "0012.bmp"})
        EXPECT_EQ(FileBytes(WorkArea() + "param/" + name), FileBytes(sensor_.Path() + name)) << name;
    // A T model's data files are not read from a K model.
    EXPECT_EQ(FileBytes(WorkArea() + "param/0001.dcd"), "<missing>");
    // The groups numbered after the highest of the work area, the snapshot under a time name.
    EXPECT_EQ(FileBytes(WorkArea() + "image/REC00000001/000001.bmp"),
              FileBytes(sensor_.Path() + "image/REC00000001/000001.bmp"));
    EXPECT_EQ(FileBytes(WorkArea() + "image/REC00000002/000002.bmp"),
              FileBytes(sensor_.Path() + "image/REC00000002/000002.bmp"));
    const auto snapshots = Tree(WorkArea() + "image/snapshot/");
    ASSERT_EQ(snapshots.size(), 1u);
    EXPECT_EQ(FileBytes(WorkArea() + "image/snapshot/" + snapshots[0]), FileBytes(sensor_.Path() + "snapshot.bmp"));
    // The browser shows the groups and the toolbar the model.
    // The first group carries the new-data marker.
    EXPECT_EQ(app_->MainFrame()->ImageBrowser()->CapturedGroups().size(), 1u);
    EXPECT_EQ(app_->MainFrame()->ImageBrowser()->SavedGroups().size(), 1u);
    EXPECT_EQ(app_->MainFrame()->ToolBar()->ModelBox()->text(), QStringLiteral("RDA410K "));
}

TEST_F(TransferReadTest, ATModelAlsoReadsItsDataFilesAndTheRequestsComeInOrder)
{
    PutSensor(sensor_.Path(), "RDA410KT");
    SetRead(READ_NEWPICTURE, 0);
    SetRead(READ_ALLPICTURE, 0);
    SetRead(READ_COPY, 0);
    ASSERT_TRUE(StartSim(sim_, sensor_.Path(), {"--journal", "-"}));
    ASSERT_TRUE(StartLoader());
    Script();
    app_->OnTransferRead();
    EXPECT_EQ(host_.MessageIds(), std::vector<uint32_t>{IDS_READ_COMPLETED});
    EXPECT_EQ(FileBytes(WorkArea() + "param/0001.dcd"), FileBytes(sensor_.Path() + "0001.dcd"));
    EXPECT_EQ(FileBytes(WorkArea() + "param/0001.dci"), FileBytes(sensor_.Path() + "0001.dci"));
    std::vector<std::string> lists;
    for (const std::string& command : Requests())
        if (command == "P00" || command == "P10" || command == "P20" || command == "P30")
            lists.push_back(command);
    EXPECT_EQ(lists, (std::vector<std::string>{"P00", "P10", "P20", "P30"}));
}

TEST_F(TransferReadTest, ImageChoiceFollowsTheNewAndAllOptions)
{
    PlaceLibrary("001.so");
    MakeApp(LanguageId::English, NoThreads());
    ASSERT_TRUE(app_->InitInstance());
    SetEther(ETHER_SELECT_METHOD_IP, SELECT_METHOD_MANUAL);
    SetEther(ETHER_RD_IPADDRESS, PackIpAddress({127, 0, 0, 1}));
    SetCommon(COMMON_TERM, kStation);
    SetRead(READ_PARAMETER, 0);
    SetRead(READ_COPY, 0);
    struct Row {
        int fresh;
        int all;
        const char* request;
    };
    for (const Row& row : {Row{1, 1, "1 2 0"}, Row{1, 0, "1 2 1"}, Row{0, 1, "1 2 -1"}}) {
        SetRead(READ_NEWPICTURE, row.fresh);
        SetRead(READ_ALLPICTURE, row.all);
        std::vector<QueueMessage> posts;
        host_.QueueModal([&](CDialog& dialog) {
            auto& transfer = dynamic_cast<CDlgParamup&>(dialog);
            transfer.OnBnClickedStart();
            posts = TakeWorkerPosts();
            transfer.EndDialog(IDCANCEL);
        });
        Run(TRANSFER_MODE_READ);
        ASSERT_EQ(posts.size(), 2u);
        EXPECT_EQ(posts[0].code, WC_SET_STATION_IP);
        EXPECT_STREQ(posts[0].text, "127 0 0 1 1");
        EXPECT_EQ(posts[1].code, WC_IMAGE_START);
        EXPECT_STREQ(posts[1].text, row.request);
    }
}

TEST_F(TransferReadTest, NothingChosenShowsItsMessageAndEndsTheDialog)
{
    ASSERT_TRUE(StartSim(sim_, sensor_.Path()));
    ASSERT_TRUE(StartLoader());
    for (const ReadOption option : {READ_PARAMETER, READ_NEWPICTURE, READ_ALLPICTURE, READ_COPY})
        SetRead(option, 0);
    Script();
    EXPECT_EQ(Run(TRANSFER_MODE_READ), -1);
    EXPECT_EQ(host_.MessageIds(), std::vector<uint32_t>{IDS_NO_TRANSFER_CHOSEN});
    EXPECT_EQ(app_->TransferState(), 0);
}

TEST_F(TransferReadTest, AFailedOrCancelledReadLeavesTheWorkAreaAndTheModifiedFlagAsTheyWere)
{
    ASSERT_TRUE(StartSim(sim_, sensor_.Path(), {"--fault", "refuse:P11"}));
    ASSERT_TRUE(StartLoader());
    ASSERT_TRUE(CreateFolders(WorkArea() + "param"));
    const std::string old = Bytes(27940, 99);
    ASSERT_TRUE(WriteWholeFile(WorkArea() + "param/system.sys", old));

    for (const bool modified : {true, false}) {
        host_.ClearMessages();
        app_->SetModified(modified);
        Script();
        app_->OnTransferRead();
        ASSERT_EQ(host_.Messages().size(), 1u);
        EXPECT_EQ(host_.Messages()[0].caption, QStringLiteral("error"));
        EXPECT_EQ(app_->IsModified(), modified);
        EXPECT_EQ(Tree(WorkArea()), std::vector<std::string>{"param/system.sys"});
        EXPECT_EQ(FileBytes(WorkArea() + "param/system.sys"), old);
        EXPECT_EQ(app_->TransferState(), 0);
    }

    // Cancelled on the first file notice.
    host_.ClearMessages();
    app_->SetModified(true);
    Script({}, [&](CDlgParamup& dialog) {
        if (dialog.Running() != 0 && dialog.GetDlgItem(IDCANCEL)->isEnabled())
            dialog.OnBnClickedCancel();
        return false;
    });
    app_->OnTransferRead();
    EXPECT_TRUE(app_->IsModified());
    EXPECT_EQ(FileBytes(WorkArea() + "param/system.sys"), old);
    EXPECT_EQ(Tree(WorkArea()), std::vector<std::string>{"param/system.sys"});
}

// The disk fills while a read is stored: the work area keeps its old setting data whole (no
// mix of old and new, nothing emptied), the user is told, the read is not reported complete
// and the project is not marked changed, so no later save replaces the project's files with
// an incomplete set. The sensor's files arrive in temp/ and the notices come as the worker
// posts them; the limit binds only while the last notice is handled.
TEST_F(TransferReadTest, AStoreThatRunsOutOfRoomKeepsTheOldDataAndDoesNotCompleteTheRead)
{
    ASSERT_NO_FATAL_FAILURE(StartWithoutThreads());
    SetEther(ETHER_SELECT_METHOD_IP, SELECT_METHOD_MANUAL);
    SetEther(ETHER_RD_IPADDRESS, PackIpAddress({127, 0, 0, 1}));
    SetCommon(COMMON_TERM, kStation);
    SetRead(READ_NEWPICTURE, 0);
    SetRead(READ_ALLPICTURE, 0);
    SetRead(READ_COPY, 0);
    Put(WorkArea(), "param/system.sys", SystemFile("5000717", "RDA410K ", 3));
    Put(WorkArea(), "param/0001.typ", Bytes(268288, 4));
    Put(WorkArea(), "param/0001.inf", Bytes(34, 5));
    Put(WorkArea(), "image/REC00000001/000001.bmp", Bytes(4000, 6));
    const std::vector<std::string> before = Tree(WorkArea());
    std::map<std::string, std::string> oldBytes;
    for (const std::string& name : before)
        oldBytes[name] = FileBytes(WorkArea() + name);
    app_->SetModified(false);

    CMsgQueue& queue = app_->Link().queue;
    host_.QueueModal([&](CDialog& dialog) {
        auto& transfer = dynamic_cast<CDlgParamup&>(dialog);
        ClickButton(transfer, IDOK);
        // P00, P10 and P20 as the worker leaves them: the system file and the types' files.
        Put(Temp(), "param/system.sys", SystemFile("5000717", "RDA410K ", 7));
        Put(Temp(), "param/0001.typ", Bytes(268288, 8));
        Put(Temp(), "param/0002.typ", Bytes(268288, 9));
        queue.PostIntStr(QUEUE_WORKER, QUEUE_GUI, WN_READ_DONE, 0, "P00");
        queue.PostIntStr(QUEUE_WORKER, QUEUE_GUI, WN_IMAGE_DONE, 0, "P10");
        EXPECT_TRUE(QTest::qWaitFor([&] { return queue.CountMessages(QUEUE_GUI) == 0; }, kWait));
        const FileSizeLimit full(100000);
        queue.PostIntStr(QUEUE_WORKER, QUEUE_GUI, WN_IMAGE_DONE, 0, "P20");
        EXPECT_TRUE(QTest::qWaitFor([&] { return transfer.IsEnded(); }, kWait));
    });
    TriggerMenuItem(ID_TRANSFER_READ);

    EXPECT_EQ(app_->TransferDialog().Result(), -1);
    EXPECT_EQ(host_.MessageIds(), std::vector<uint32_t>{IDS_READ_STORE_FAILED});
    EXPECT_FALSE(app_->IsModified());
    EXPECT_EQ(Tree(WorkArea()), before);
    for (const auto& [name, bytes] : oldBytes)
        EXPECT_EQ(FileBytes(WorkArea() + name), bytes) << name;
    // No scratch copy is left in the program folder.
    for (const auto& entry : std::filesystem::directory_iterator(program_.Path()))
        EXPECT_NE(entry.path().filename().string().front(), '.') << entry.path();
}

// The Read command empties temp/ before the transfer dialog opens: a file left there that cannot
// be deleted (in a folder the user may not change) would be stored into the project as if it
// had been read. The command names the file and the cause, opens nothing and asks nothing.
TEST_F(TransferReadTest, TheReadCommandWithATempFolderThatCannotBeEmptiedOpensNothing)
{
    ASSERT_TRUE(StartSim(sim_, sensor_.Path(), {"--journal", "-"}));
    ASSERT_TRUE(StartLoader());
    const size_t dialogsBefore = host_.ModalDialogs().size();
    const std::string stale = TriggerWithStaleTempFile(ID_TRANSFER_READ);
    ASSERT_EQ(host_.MessageIds(), std::vector<uint32_t>{IDS_READ_TEMP_NOT_EMPTIED});
    EXPECT_EQ(host_.Messages()[0].text,
              QStringLiteral("cannot delete %1: Permission denied\nThe temp folder could not be emptied for the read; "
                             "nothing was read.")
                  .arg(QString::fromStdString(stale)));
    EXPECT_EQ(host_.ModalDialogs().size(), dialogsBefore);
    EXPECT_FALSE(std::filesystem::exists(program_.Path() + "project/image"));
    EXPECT_EQ(Requests(), std::vector<std::string>{}) << "the sensor was asked nothing";
}

// A Read whose temp/ cannot be emptied asks the sensor nothing, and its message names the
// folder and why above the text of the failed read: temp/ a file where the folder must be, and
// temp/ holding a hidden entry that the emptying leaves alone.
TEST_F(TransferReadTest, ATempFolderThatCannotBeEmptiedIsNamedWithItsCauseAndNothingIsAsked)
{
    struct Case {
        const char* label;
        std::function<void(const std::string& temp)> make;
        const char* cause;
    };
    const Case cases[] = {
        {"a file in its place", [](const std::string& temp) { Put(temp.substr(0, temp.size() - 1), "", "x"); },
         "Not a directory"},
        {"a hidden entry in it", [](const std::string& temp) { Put(temp, ".held/kept", "x"); },
         "Directory not empty"},
    };
    ASSERT_TRUE(StartSim(sim_, sensor_.Path(), {"--journal", "-"}));
    ASSERT_TRUE(StartLoader());
    const std::string temp = Temp().substr(0, Temp().size() - 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        host_.ClearMessages();
        std::filesystem::remove_all(temp);
        c.make(Temp());
        Script();
        EXPECT_EQ(Run(TRANSFER_MODE_READ), -1);
        ASSERT_EQ(host_.MessageIds(), std::vector<uint32_t>{CDlgParamup::TransferErrorText(41)});
        EXPECT_EQ(host_.Messages()[0].text, QStringLiteral("cannot empty the folder %1: %2\nRead a reception file went "
                                                           "wrong on RDA410.")
                                                .arg(QString::fromStdString(Temp()), QString::fromUtf8(c.cause)));
        EXPECT_EQ(app_->TransferState(), 0);
    }
    std::filesystem::remove_all(temp);
    EXPECT_EQ(Requests(), std::vector<std::string>{}) << "the sensor was asked nothing";
}

} // namespace
