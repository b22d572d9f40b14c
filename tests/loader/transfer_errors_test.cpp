// The transfer dialog's failures and notices: the message of each transfer error, the
// simulated sensor's faults, names from the wire, a temp/ that cannot be cleared, the busy
// text, the options, and notices that arrive while a box of the dialog is open.

#include <cerrno>

#include <QProgressBar>

#include "link/client_worker.h"
#include "link/received_file_failure.h"
#include "loader/loader_resources.h"
#include "loader/loader_strings.h"
#include "tests/loader/transfer_fixture.h"
#include "tests/support/file_size_limit.h"

namespace {

// Checks what the user sees, and what stays on disk, when a transfer fails or a notice comes at an
// awkward time. Some tests run without link threads and hand the dialog worker replies directly or
// through the link queue; the others start a simulated sensor with a fault and let the real worker
// fail. In both kinds a script is queued first and the modal run that follows takes it, so the
// order of these two calls matters. Outcomes are read from the boxes recorded by host_, the
// dialog's result and the file tree under the program folder.
class TransferErrorsTest : public TransferTest {
protected:
    // The loader without link threads: the tests hand the dialog its notices.
    void StartWithoutThreads()
    {
        // An ASSERT in the base helper returns only from that helper; the wrapper makes this
        // function return too, so no settings are written after a failed start.
        ASSERT_NO_FATAL_FAILURE(TransferTest::StartWithoutThreads());
        SetEther(ETHER_SELECT_METHOD_IP, SELECT_METHOD_MANUAL);
        SetRead(READ_PARAMETER, 1);
    }

    // Runs the dialog in the mode; `during` gets it after Start.
    int RunWith(int mode, const std::function<void(CDlgParamup&)>& during)
    {
        // The script has to be queued before Run, which is where it executes. Capturing `during`
        // by reference relies on that: the run is over before RunWith returns.
        host_.QueueModal([&](CDialog& dialog) {
            auto& transfer = dynamic_cast<CDlgParamup&>(dialog);
            transfer.OnBnClickedStart();
            during(transfer);
        });
        return Run(mode);
    }

    // The operations of the error notices that reached the dialog while `command` ran.
    std::vector<int> ErrorsDuring(const std::function<void()>& command)
    {
        std::vector<int> codes;
        CDlgParamup& transfer = app_->TransferDialog();
        // With this hook set, the hook itself hands each reply to the dialog. Without the
        // forwarding call the dialog would get no notice and the transfer would not end.
        app_->MainFrame()->onTransferReply = [&](const TransferReply& reply) {
            // The value collected is number1, the error code, and it is stored before the dialog
            // sees the reply and opens its box.
            if (reply.operation == OP_ERROR)
                codes.push_back(reply.number1);
            transfer.OnWorkerReply(reply.operation, reply.number1, reply.number2, reply.text);
        };
        command();
        return codes;
    }
};

TEST_F(TransferErrorsTest, EachTransferErrorShowsItsMessageAndEndsTheDialog)
{
    StartWithoutThreads();
    struct Row {
        int code;
        const char* text;
        const char* caption;
    };
    // Codes 10, 13, 14 and 99 share one text, the fallback for a code that has no message. Code 43
    // is the row whose caption differs from "error".
    const Row rows[] = {
        {3, "Acquisition of a host address went wrong.", "error"},
        {5, "RDA410 doesn't be found on the network.", "error"},
        {10, "ERR_ETHER non-given a definition error", "error"},
        {13, "ERR_ETHER non-given a definition error", "error"},
        {14, "ERR_ETHER non-given a definition error", "error"},
        {99, "ERR_ETHER non-given a definition error", "error"},
        {17, "Size acquisition of a transmitting file went wrong.\nCheck whether a file exists or not.", "error"},
        {38, "File receiving timeout", "error"},
        {41, "Read a reception file went wrong on RDA410.", "error"},
        {43, "Verification went wrong.", "The notice of the completion of verification"},
        // The data version's two messages have English texts of their own.
        {44, "An unknown data version was detected: no conversion library serves it. The transfer is stopped.",
         "error"},
        {45, "The conversion to the sensor's data version failed. The transfer is stopped.", "error"},
        {47, "The forword to differ system data.", "error"},
        {48, "The project holds no setting data (system.sys) to write.", "error"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.code);
        host_.ClearMessages();
        // Set anew for each row, so that the check for false further down proves that this error
        // cleared it.
        app_->SetSearchDone(true);
        EXPECT_EQ(RunWith(TRANSFER_MODE_READ,
                          [&](CDlgParamup& dialog) { dialog.OnWorkerReply(OP_ERROR, row.code, 1, "P00"); }),
                  -1);
        // ASSERT rather than EXPECT, because the next lines index the first message.
        ASSERT_EQ(host_.Messages().size(), 1u);
        EXPECT_EQ(host_.Messages()[0].text, QString::fromUtf8(row.text));
        EXPECT_EQ(host_.Messages()[0].caption, QString::fromUtf8(row.caption));
        EXPECT_FALSE(app_->SearchDone());
        EXPECT_EQ(app_->TransferState(), 0);
    }
    // Every code the worker or the dialog gives has a text of its own.
    for (int code = 1; code <= CDlgParamup::kNoSettingDataError; ++code) {
        // These three codes are left out because they do show the undefined text, as the rows
        // above expect.
        if (code != 10 && code != 13 && code != 14) {
            EXPECT_NE(CDlgParamup::TransferErrorText(code), IDS_ERROR_UNDEFINED) << code;
        }
    }
}

// A read whose working folder of temp/ could not be made names the folder and the cause above
// the read's message, as the worker's failure notice carries them.
TEST_F(TransferErrorsTest, AWorkingFolderThatCouldNotBeMadeIsNamedAboveTheMessage)
{
    StartWithoutThreads();
    struct Case {
        const char* label;
        int32_t notice;
        int code;
        const char* folder;
        QString message;
    };
    // An empty message means that the expected text is looked up by the code in the program's
    // string table; the first case spells its text out instead.
    const Case cases[] = {
        {"a single read", WN_READ_FAILED, 41, "temp/param/",
         QStringLiteral("Read a reception file went wrong on RDA410.")},
        {"a list read", WN_IMAGE_FAILED, 34, "temp/image/REC00000001/",
         QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        host_.ClearMessages();
        app_->SetSearchDone(true);
        const std::string failure = FormatReceivedFileFailure({ENOTDIR, c.folder});
        EXPECT_EQ(RunWith(TRANSFER_MODE_READ,
                          [&](CDlgParamup& dialog) {
                              // The notice goes through the link queue and not straight to
                              // OnWorkerReply, so the path from queue to dialog is tested too. It
                              // needs the event loop, hence the wait below.
                              CMsgQueue& queue = app_->Link().queue;
                              // The two notices differ in layout: a failed single read carries
                              // READ_FAILED_MARK as an additional number between the code and the
                              // station.
                              if (c.notice == WN_READ_FAILED)
                                  queue.PostInt3Str(QUEUE_WORKER, QUEUE_GUI, c.notice, c.code, READ_FAILED_MARK,
                                                    kStation, failure);
                              else
                                  queue.PostInt2Str(QUEUE_WORKER, QUEUE_GUI, c.notice, c.code, kStation, failure);
                              EXPECT_TRUE(QTest::qWaitFor([&] { return dialog.IsEnded(); }, kWait));
                          }),
                  -1);
        ASSERT_EQ(host_.Messages().size(), 1u);
        const QString message =
            c.message.isEmpty() ? app_->Strings().Text(CDlgParamup::TransferErrorText(c.code)) : c.message;
        // The box names the folder by its full path and without the closing slash: "temp/param/"
        // is expected as the program folder followed by "temp/param".
        std::string folder = program_.Path() + c.folder;
        folder.pop_back();
        EXPECT_EQ(host_.Messages()[0].text, QStringLiteral("cannot create the folder %1: Not a directory\n%2")
                                                .arg(QString::fromStdString(folder), message));
    }
}

TEST_F(TransferErrorsTest, BusyTextGrowsByOnePointAndCarriesOnAcrossTransfers)
{
    StartWithoutThreads();
    const QString base = QStringLiteral("RDA410 is writing FLASH. Please wait for a while");
    std::vector<QString> texts;
    // The count is copied into the returned script because it is a parameter of this lambda and is
    // gone when the script runs; `texts` lives in the test and may be shared by reference.
    const auto busy = [&](int count) {
        return [&, count](CDlgParamup& dialog) {
            for (int i = 0; i < count; ++i) {
                dialog.OnWorkerReply(OP_BUSY, 0, 0, "");
                texts.push_back(dialog.GetDlgItemText(IDC_TRANSFER_INFO));
            }
            // Busy notices do not end the dialog, so the script does it.
            dialog.EndDialog(IDCANCEL);
        };
    };
    for (const auto& [mode, count] : {std::pair{TRANSFER_MODE_READ, 7}, std::pair{TRANSFER_MODE_WRITE, 5}}) {
        // The init capture makes a copy under the same name, since C++17 does not let a lambda
        // capture a structured binding directly.
        host_.QueueModal([&busy, count = count](CDialog& dialog) { busy(count)(dynamic_cast<CDlgParamup&>(dialog)); });
        Run(mode);
    }
    ASSERT_EQ(texts.size(), 12u);
    // The read gives texts 0 to 6 and the write 7 to 11. The first has no points, text 7 has seven
    // because the second transfer goes on counting, text 9 has nine, and text 10 starts again with
    // none.
    for (size_t i = 0; i < texts.size(); ++i)
        EXPECT_EQ(texts[i], base + QString(static_cast<int>(i % 10), QLatin1Char('.'))) << i;
}

TEST_F(TransferErrorsTest, ANoticeWhileABoxIsOpenRunsOnceAfterItCloses)
{
    StartWithoutThreads();
    ASSERT_TRUE(WriteWholeFile(program_.Path() + "multisend01.ini", "1,127.0.0.1\r\n"));
    SetWrite(WRITE_PARAMETER, 0);
    SetWrite(WRITE_PICTURE, 1);
    SetWrite(WRITE_MULTISEND, 1);
    // Pictures are written only with a group chosen.
    app_->LastParameterSelection() = WorkArea() + "image/REC00000001/";
    app_->SetTransferState(2);
    QString atBox;
    // The completion box of the list: the list stays open, and a busy notice comes meanwhile.
    host_.OnMessage([&](const MessageBoxRequest& request) {
        if (request.textId != IDS_WRITE_COMPLETED)
            return;
        // Posted while the box is still open. The wait and processEvents give the notice every
        // chance to be handled too early, and the text taken afterwards shows whether it was.
        app_->Link().queue.Post(QUEUE_WORKER, QUEUE_GUI, WN_BUSY);
        QTest::qWait(50);
        QCoreApplication::processEvents();
        atBox = app_->TransferDialog().GetDlgItemText(IDC_TRANSFER_INFO);
    });
    QString after;
    RunWith(TRANSFER_MODE_WRITE, [&](CDlgParamup& dialog) {
        // Removes what Start posted for the worker, as no thread is there to take it.
        TakeWorkerPosts();
        // The sensor's system file arrived, then the row's pictures were written.
        dialog.OnWorkerReply(OP_READ_DONE, 0, 0, "P00-S");
        // This call opens the completion box, whose handler posts the busy notice. The text is
        // read right after it returns, so the held notice must have run by then without another
        // turn of the event loop.
        dialog.OnWorkerReply(OP_WRITE_DONE, 0, 0, "");
        after = dialog.GetDlgItemText(IDC_TRANSFER_INFO);
        EXPECT_FALSE(dialog.IsEnded());
        // Nothing left in the queue to run a second time.
        QTest::qWait(50);
        QCoreApplication::processEvents();
        EXPECT_EQ(dialog.GetDlgItemText(IDC_TRANSFER_INFO), after);
        // One busy notice counts once. A second run would make the counter 2 and add a point to
        // the text.
        EXPECT_EQ(dialog.BusyCounter(), 1);
        dialog.OnBnClickedCancel();
    });
    EXPECT_FALSE(atBox.startsWith(QStringLiteral("RDA410 is writing FLASH")));
    EXPECT_EQ(after, QStringLiteral("RDA410 is writing FLASH. Please wait for a while"));
}

TEST_F(TransferErrorsTest, OptionsWithPicturesButNoGroupShowTheirBoxAndStageNothing)
{
    StartWithoutThreads();
    SetWrite(WRITE_PARAMETER, 1);
    SetWrite(WRITE_PICTURE, 1);
    app_->LastParameterSelection().clear();
    // The script only presses Options; it neither starts a transfer nor ends the dialog, and the
    // run still has to come back as cancelled.
    host_.QueueModal([&](CDialog& dialog) { dynamic_cast<CDlgParamup&>(dialog).OnBnClickedOption(); });
    EXPECT_EQ(Run(TRANSFER_MODE_WRITE), IDCANCEL);
    EXPECT_EQ(host_.MessageIds(), std::vector<uint32_t>{IDS_NO_SELECTED_GROUP});
    // Tree also returns an empty list when the folder does not exist, so this holds whether or not
    // temp/ was made.
    EXPECT_EQ(Tree(Temp()), std::vector<std::string>{});
    // The option sheet ran on the write page.
    EXPECT_EQ(host_.ModalDialogs(), (std::vector<int>{IDD_TRANSFER, 170}));
}

// The boxes of the Options button carry the caption every box of the program has that names
// none of its own: the one the Write command's own "No Selected Picture Group" box shows.
TEST_F(TransferErrorsTest, TheOptionsButtonsBoxesCarryTheProgramsCaption)
{
    StartWithoutThreads();
    app_->SetWorkAreaLoaded(true);
    SetWrite(WRITE_PARAMETER, 0);
    SetWrite(WRITE_PICTURE, 1);
    TriggerMenuItem(ID_TRANSFER_WRITE);
    ASSERT_EQ(host_.MessageIds(), std::vector<uint32_t>{IDS_NO_SELECTED_GROUP});
    const QString caption = host_.Messages()[0].caption;
    // Two empty captions would compare equal below and prove nothing, so the reference must hold
    // text.
    EXPECT_FALSE(caption.isEmpty());

    struct Case {
        int parameter, picture;
        uint32_t text;
    };
    // With neither option set the box says that nothing is chosen; with both set and the selection
    // cleared it asks for the picture group.
    for (const Case c : {Case{0, 0, IDS_NO_TRANSFER_CHOSEN}, Case{1, 1, IDS_NO_SELECTED_GROUP}}) {
        SCOPED_TRACE(c.text);
        host_.ClearMessages();
        SetWrite(WRITE_PARAMETER, c.parameter);
        SetWrite(WRITE_PICTURE, c.picture);
        app_->LastParameterSelection().clear();
        host_.QueueModal([](CDialog& dialog) {
            ClickButton(dialog, IDC_TRANSFER_OPTION);
            ClickButton(dialog, IDCANCEL);
        });
        EXPECT_EQ(Run(TRANSFER_MODE_WRITE), IDCANCEL);
        ASSERT_EQ(host_.MessageIds(), std::vector<uint32_t>{c.text});
        EXPECT_EQ(host_.Messages()[0].caption, caption);
    }
}

TEST_F(TransferErrorsTest, TheSensorsFaultsEachEndTheReadWithOneMessageAndLeaveTheWorkAreaAlone)
{
    PutSensor(sensor_.Path());
    SetRead(READ_PARAMETER, 1);
    SetRead(READ_NEWPICTURE, 1);
    SetRead(READ_ALLPICTURE, 1);
    struct Row {
        const char* label;
        std::vector<std::string> fault;
    };
    const Row rows[] = {
        {"refused", {"--fault", "refuse:P13"}},
        {"silent", {"--fault", "silent:P21"}},
        {"dropped mid-file", {"--fault", "drop:P11:2"}},
        {"length too long", {"--fault", "lenlong:I33"}},
        {"refused 50", {"--fault", "refuse50:P00"}},
        {"short list", {"--fault", "shortlist:P10"}},
    };
    // The reply wait is cut from 1500 to 300 ms, which keeps the rows where the sensor stops
    // answering short. One loader serves all rows.
    ASSERT_TRUE(StartLoader(std::chrono::milliseconds(300)));
    ASSERT_TRUE(CreateFolders(WorkArea() + "param"));
    // Same size as the sensor's system.sys but from another seed, so an overwrite shows in the
    // bytes even though the file list would stay the same.
    const std::string old = Bytes(27940, 99);
    ASSERT_TRUE(WriteWholeFile(WorkArea() + "param/system.sys", old));
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        host_.ClearMessages();
        SimProcess sim;
        // Each row has a simulator of its own, and StartSim writes that one's port to the ini
        // before the read begins.
        ASSERT_TRUE(StartSim(sim, sensor_.Path(), row.fault));
        Script();
        const std::vector<int> codes = ErrorsDuring([&] { app_->OnTransferRead(); });
        ASSERT_EQ(codes.size(), 1u);
        ASSERT_EQ(host_.Messages().size(), 1u);
        // The rows do not fix a code for each fault; the box only has to match the code that the
        // worker reported.
        EXPECT_EQ(host_.Messages()[0].textId, CDlgParamup::TransferErrorText(codes[0]));
        EXPECT_EQ(host_.Messages()[0].caption, QStringLiteral("error"));
        EXPECT_EQ(Tree(WorkArea()), std::vector<std::string>{"param/system.sys"});
        EXPECT_EQ(FileBytes(WorkArea() + "param/system.sys"), old);
        EXPECT_EQ(sim.Stop(), 0);
    }
}

TEST_F(TransferErrorsTest, HostileNamesFromTheWireWriteNothingOutsideTemp)
{
    PutSensor(sensor_.Path());
    SetRead(READ_NEWPICTURE, 1);
    SetRead(READ_ALLPICTURE, 1);
    ASSERT_TRUE(StartSim(sim_, sensor_.Path(), {"--fault", "hostile"}));
    ASSERT_TRUE(StartLoader());
    // Taken after the loader has started, so files made by the start itself are not counted as
    // written by the transfer.
    const std::vector<std::string> before = Tree(program_.Path());
    // The names the sensor sends lead there; the folders above are not the test's own, so
    // only what was not there before counts.
    const std::vector<const char*> escapes{"../x", "../../x", "x", "temp/x"};
    std::vector<bool> existed;
    for (const char* escaped : escapes)
        existed.push_back(std::filesystem::exists(program_.Path() + escaped));
    Script();
    app_->OnTransferRead();
    // A prefix test on relative paths: files under temp/ and project/ may be new, and any other
    // file must have been there before the read.
    for (const std::string& name : Tree(program_.Path()))
        EXPECT_TRUE(name.rfind("temp/", 0) == 0 || name.rfind("project/", 0) == 0 ||
                    std::find(before.begin(), before.end(), name) != before.end())
            << name;
    for (size_t i = 0; i < escapes.size(); ++i)
        EXPECT_EQ(std::filesystem::exists(program_.Path() + escapes[i]), existed[i]) << escapes[i];
    // A name with 300 x in a row must not turn up anywhere, not even under temp/, where new files
    // are otherwise allowed.
    for (const std::string& name : Tree(program_.Path()))
        EXPECT_EQ(name.find(std::string(300, 'x')), std::string::npos) << name;
}

TEST_F(TransferErrorsTest, AFullDiskDuringAReadGivesOneMessageAndLeavesTheWorkAreaAlone)
{
    PutSensor(sensor_.Path());
    SetRead(READ_PARAMETER, 1);
    ASSERT_TRUE(StartSim(sim_, sensor_.Path()));
    ASSERT_TRUE(StartLoader());
    ASSERT_TRUE(CreateFolders(WorkArea() + "param"));
    const std::string old = Bytes(27940, 99);
    ASSERT_TRUE(WriteWholeFile(WorkArea() + "param/system.sys", old));
    // Files of this process end at 100,000 bytes: the system file arrives, a type file does not.
    Script();
    std::vector<int> codes;
    {
        // The system file has 27,940 bytes and fits; a type file has 268,288 and fails partway.
        // The block confines the limit to the transfer, and `codes` is declared outside it to
        // outlast it.
        const ScopedFileSizeLimit limit(100000);
        codes = ErrorsDuring([&] { app_->OnTransferRead(); });
    }
    ASSERT_EQ(codes.size(), 1u);
    // Here the code and the message id are both fixed numbers, so a change to either one fails the
    // test, unlike in the sensor fault rows.
    EXPECT_EQ(codes[0], 40);
    EXPECT_EQ(host_.MessageIds(), std::vector<uint32_t>{3240});
    EXPECT_EQ(Tree(WorkArea()), std::vector<std::string>{"param/system.sys"});
    // The read had already received a new system file when it failed, so unchanged bytes show that
    // nothing is taken over from an incomplete read.
    EXPECT_EQ(FileBytes(WorkArea() + "param/system.sys"), old);
}

} // namespace
