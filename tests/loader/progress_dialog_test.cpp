// The common progress dialog copies into versionup/ on its queue timer while its bar
// follows; a failure shows the box naming the file and the cause, leaves no partial copy and
// no temporary, keeps the file that stood at the destination as it was, and is the dialog's
// result. A copy over a file keeps that file's mode; a link at the destination is followed and
// stays; a named pipe there is refused and stays. The folder chooser hands over the chosen path
// whole.
#include <functional>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QProgressBar>
#include <QSignalSpy>
#include <QtTest/QTest>

#include "link/msg_queue.h"
#include "loader/dlg_common_prog.h"
#include "loader/loader_resources.h"
#include "loader/loader_strings.h"
#include "platform/files.h"
#include "tests/loader/loader_fixture.h"
#include "tests/platform/folder_names.h"
#include "tests/support/file_size_limit.h"
#include "tests/support/file_type.h"
#include "tests/support/read_only_folder.h"
#include "tests/support/temp_folder.h"
#include "ui/screen_text.h"

namespace {

constexpr int kWait = 10000;

bool PathExists(const std::string& path)
{
    return ::access(path.c_str(), F_OK) == 0;
}

// The failure box's text: the failed action on the named path and its cause, on a line of its
// own in front of the dialog's text; only the text where no cause is known.
QString FailureText(const std::string& action = {}, const std::string& path = {}, const char* cause = "")
{
    const QString text = QStringLiteral("The upgrade file could not be copied.");
    if (action.empty())
        return text;
    return QString::fromStdString(action + " ") + FileNameToScreen(path) + QStringLiteral(": ") +
           QString::fromUtf8(cause) + QLatin1Char('\n') + text;
}

mode_t ModeOf(const std::string& path)
{
    struct stat st {};
    EXPECT_EQ(::stat(path.c_str(), &st), 0) << path;
    return st.st_mode & 07777;
}

class ProgressDialog : public LoaderTest {
protected:
    void SetUp() override { ASSERT_TRUE(Start(LanguageId::English, NoThreads())); }

    std::string Bytes(size_t count) const
    {
        std::string bytes(count, '\0');
        for (size_t i = 0; i < count; ++i)
            bytes[i] = static_cast<char>(i * 7 + 3);
        return bytes;
    }

    // Runs the copy as the program does: the dialog opens, its queue timer reaches the main
    // window, the work step copies and ends the dialog. The positions the bar took.
    int RunCopy(const std::string& source, const std::string& name, std::vector<int>* positions = nullptr,
                const std::function<void(int)>& onPosition = {})
    {
        CDlgCommonProg& dialog = app_->ProgressDialog();
        host_.QueueModal([&](CDialog&) {
            auto* bar = dialog.Item<QProgressBar>(IDC_PROGRESS_BAR);
            QObject::connect(bar, &QProgressBar::valueChanged, bar, [&](int value) {
                if (positions)
                    positions->push_back(value);
                if (onPosition)
                    onPosition(value);
            });
            EXPECT_EQ(dialog.GetDlgItemText(IDC_PROGRESS_TEXT), QStringLiteral("Initializing."));
            EXPECT_TRUE(QTest::qWaitFor([&] { return !dialog.IsRunning(); }, kWait));
        });
        return dialog.RunCopy(source, name);
    }

    std::string source_ = program_.Path() + "upgrade.mot";
    std::string versionUp_ = program_.Path() + "versionup/";
};

TEST_F(ProgressDialog, TheBarFollowsTheCopyBlockByBlock)
{
    const std::string bytes = Bytes(2500);
    ASSERT_TRUE(WriteWholeFile(source_, bytes));
    std::vector<int> positions;
    EXPECT_EQ(RunCopy(source_, "rda410k.mot", &positions), IDOK);
    // 1024, 2048 and 2500 bytes; then the next step's text sets the bar back.
    EXPECT_EQ(positions, (std::vector<int>{40, 81, 100, 0}));
    std::string copied;
    ASSERT_TRUE(ReadWholeFile(program_.Path() + "versionup/rda410k.mot", copied));
    EXPECT_EQ(copied, bytes);
    EXPECT_EQ(app_->ProgressDialog().GetDlgItemText(IDC_PROGRESS_TEXT),
              QStringLiteral("Deployment of an upgrade file"));
    EXPECT_TRUE(host_.Messages().empty());
    // A late notice finds no copy running and changes nothing.
    EXPECT_EQ(app_->ProgressDialog().OnWorkTimer(), -1);
    EXPECT_EQ(app_->ProgressDialog().SetProgress(50), -1);
    EXPECT_EQ(app_->ProgressDialog().Finish(), -1);
}

TEST_F(ProgressDialog, AnEmptySourceGivesAnEmptyCopyInFoldersMadeForIt)
{
    ASSERT_TRUE(WriteWholeFile(source_, ""));
    std::vector<int> positions;
    EXPECT_EQ(RunCopy(source_, "a/b/empty.mot", &positions), IDOK);
    EXPECT_EQ(positions, std::vector<int>{}) << "no progress step";
    std::string copied = "x";
    ASSERT_TRUE(ReadWholeFile(program_.Path() + "versionup/a/b/empty.mot", copied));
    EXPECT_EQ(copied, "");
}

TEST_F(ProgressDialog, AFailedCopyShowsTheBoxLeavesNoCopyAndFails)
{
    struct Case {
        const char* what;
        bool sourceThere;
        bool versionUpIsAFile;
        QString told;
    };
    const std::string versionUp = program_.Path() + "versionup";
    const Case cases[] = {
        {"missing source", false, false, FailureText("cannot read", source_, "No such file or directory")},
        {"unwritable destination", true, true, FailureText("cannot create the folder", versionUp, "Not a directory")},
    };
    for (const Case& c : cases) {
        std::remove(source_.c_str());
        std::remove((program_.Path() + "versionup").c_str());
        if (c.sourceThere) {
            ASSERT_TRUE(WriteWholeFile(source_, Bytes(100)));
        }
        if (c.versionUpIsAFile) {
            ASSERT_TRUE(WriteWholeFile(program_.Path() + "versionup", "not a folder"));
        }
        host_.ClearMessages();
        EXPECT_EQ(RunCopy(source_, "x.mot"), CDlgCommonProg::kFailed) << c.what;
        ASSERT_EQ(host_.Messages().size(), 1u) << c.what;
        EXPECT_EQ(host_.Messages()[0].caption, QStringLiteral("system error"));
        EXPECT_EQ(host_.Messages()[0].text, c.told) << c.what;
        EXPECT_EQ(host_.Messages()[0].owner, &app_->ProgressDialog());
        EXPECT_FALSE(PathExists(program_.Path() + "versionup/x.mot")) << c.what;
    }
}

TEST_F(ProgressDialog, ASourceThatShrinksDuringTheCopyFailsInsteadOfLoopingForever)
{
    ASSERT_TRUE(WriteWholeFile(source_, Bytes(2500)));
    bool truncated = false;
    const int result = RunCopy(source_, "shrunk.mot", nullptr, [&](int) {
        if (!truncated)
            truncated = ::truncate(source_.c_str(), 1500) == 0;
    });
    EXPECT_TRUE(truncated);
    EXPECT_EQ(result, CDlgCommonProg::kFailed);
    ASSERT_EQ(host_.Messages().size(), 1u);
    EXPECT_EQ(host_.Messages()[0].text, FailureText()) << "no cause of the system";
    EXPECT_FALSE(PathExists(program_.Path() + "versionup/shrunk.mot")) << "the partial copy is removed";
    EXPECT_EQ(NamesIn(versionUp_), "") << "nor a temporary left";
}

TEST_F(ProgressDialog, ACopyThatFailsPartWayLeavesTheOlderFileWhole)
{
    const std::string older = "an older upgrade file";
    TempFolder elsewhere;
    const std::string linked = elsewhere.Path() + "kept.mot";
    enum class Fault { SourceShrinks, DiskFull };
    struct Case {
        const char* what;
        bool throughLink; // versionup/x.mot is a link to a file elsewhere
        Fault fault;
        QString told;
    };
    const std::string destination = versionUp_ + "x.mot";
    const Case cases[] = {
        {"source shrinks", false, Fault::SourceShrinks, FailureText()},
        {"disk full", false, Fault::DiskFull, FailureText("cannot write", destination, "File too large")},
        {"source shrinks, through a link", true, Fault::SourceShrinks, FailureText()},
        {"disk full, through a link", true, Fault::DiskFull,
         FailureText("cannot write", destination, "File too large")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(CreateFolders(versionUp_));
        std::remove(destination.c_str());
        ASSERT_TRUE(WriteWholeFile(source_, Bytes(2500)));
        ASSERT_TRUE(WriteWholeFile(c.throughLink ? linked : destination, older));
        if (c.throughLink) {
            ASSERT_EQ(::symlink(linked.c_str(), destination.c_str()), 0);
        }
        host_.ClearMessages();
        int result = 0;
        {
            // The disk takes the first block and part of the second.
            std::optional<ScopedFileSizeLimit> full;
            if (c.fault == Fault::DiskFull)
                full.emplace(1500);
            bool truncated = false;
            // Once the first block is copied (the bar also goes back to 0 as the copy starts).
            result = RunCopy(source_, "x.mot", nullptr, [&](int position) {
                if (c.fault == Fault::SourceShrinks && position > 0 && !truncated)
                    truncated = ::truncate(source_.c_str(), 1500) == 0;
            });
        }
        EXPECT_EQ(result, CDlgCommonProg::kFailed);
        ASSERT_EQ(host_.Messages().size(), 1u);
        EXPECT_EQ(host_.Messages()[0].text, c.told);
        EXPECT_EQ(host_.Messages()[0].caption, QStringLiteral("system error"));
        std::string kept;
        EXPECT_TRUE(ReadWholeFile(destination, kept));
        EXPECT_EQ(kept, older) << "the older file is whole";
        EXPECT_EQ(Is(destination, S_IFLNK), c.throughLink) << "a link stays a link";
        EXPECT_EQ(NamesIn(versionUp_), "x.mot ") << "no temporary left";
        EXPECT_EQ(NamesIn(elsewhere.Path()), c.throughLink ? "kept.mot " : "") << "no temporary left";
        std::remove(linked.c_str());
    }
}

TEST_F(ProgressDialog, ACopyOverAFileKeepsItsMode)
{
    const std::string destination = versionUp_ + "x.mot";
    const std::string bytes = Bytes(1500);
    ASSERT_TRUE(WriteWholeFile(source_, bytes));
    ASSERT_TRUE(CreateFolders(versionUp_));
    for (const mode_t mode : {mode_t(0600), mode_t(0640), mode_t(0604)}) {
        SCOPED_TRACE(mode);
        ASSERT_TRUE(WriteWholeFile(destination, "an older upgrade file"));
        ASSERT_EQ(::chmod(destination.c_str(), mode), 0);
        host_.ClearMessages();
        EXPECT_EQ(RunCopy(source_, "x.mot"), IDOK);
        EXPECT_TRUE(host_.Messages().empty());
        std::string copied;
        ASSERT_TRUE(ReadWholeFile(destination, copied));
        EXPECT_EQ(copied, bytes);
        EXPECT_EQ(ModeOf(destination), mode);
        EXPECT_EQ(NamesIn(versionUp_), "x.mot ");
    }
}

// A versionup/ that takes no new file refuses the copy's temporary, though the older file in
// it could be written: the box names the folder, and the older file stays.
TEST_F(ProgressDialog, AFolderThatTakesNoNewFileIsNamedAndTheOlderFileStays)
{
    ASSERT_TRUE(WriteWholeFile(source_, Bytes(2500)));
    ASSERT_TRUE(CreateFolders(versionUp_));
    ASSERT_TRUE(WriteWholeFile(versionUp_ + "x.mot", "an older upgrade file"));
    {
        const ReadOnlyFolder readOnly(versionUp_);
        ASSERT_TRUE(readOnly.RefusesNewFile());
        EXPECT_EQ(RunCopy(source_, "x.mot"), CDlgCommonProg::kFailed);
    }
    ASSERT_EQ(host_.Messages().size(), 1u);
    EXPECT_EQ(host_.Messages()[0].text, FailureText("cannot create a file in the folder",
                                                    versionUp_.substr(0, versionUp_.size() - 1), "Permission denied"));
    std::string kept;
    ASSERT_TRUE(ReadWholeFile(versionUp_ + "x.mot", kept));
    EXPECT_EQ(kept, "an older upgrade file");
    EXPECT_EQ(NamesIn(versionUp_), "x.mot ");
}

TEST_F(ProgressDialog, ANamedPipeAtTheDestinationIsRefusedAndStays)
{
    TempFolder elsewhere;
    const std::string pipe = elsewhere.Path() + "pipe.mot";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    ASSERT_TRUE(CreateFolders(versionUp_));
    ASSERT_EQ(::mkfifo((versionUp_ + "x.mot").c_str(), 0600), 0);
    ASSERT_EQ(::symlink(pipe.c_str(), (versionUp_ + "y.mot").c_str()), 0);
    ASSERT_TRUE(WriteWholeFile(source_, Bytes(2500)));
    struct Case {
        const char* name;
        mode_t standing; // what stands at the destination, and stays
    };
    const Case cases[] = {{"x.mot", S_IFIFO}, {"y.mot", S_IFLNK}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        host_.ClearMessages();
        // A copy that opened the pipe to write would wait for a reader: the dialog ends at once.
        EXPECT_EQ(RunCopy(source_, c.name), CDlgCommonProg::kFailed);
        ASSERT_EQ(host_.Messages().size(), 1u);
        EXPECT_EQ(host_.Messages()[0].text, FailureText("cannot write", versionUp_ + c.name,
                                                        "Not a regular file (a named pipe, a device or a socket)"));
        EXPECT_TRUE(Is(versionUp_ + c.name, c.standing));
    }
    EXPECT_TRUE(Is(pipe, S_IFIFO));
    EXPECT_EQ(NamesIn(versionUp_), "x.mot y.mot ") << "no temporary left";
}

TEST_F(ProgressDialog, AFullQueueEndsTheDialogAsFailedInsteadOfWaitingForever)
{
    CMsgQueue& queue = app_->Link().queue;
    // Nobody takes channel 1: fill the queue to the last place.
    while (queue.Post(QUEUE_GUI, QUEUE_WORKER, 1) == 0 && queue.CountMessages(QUEUE_WORKER) < CMsgQueue::kMaxMessages) {
    }
    ASSERT_TRUE(WriteWholeFile(source_, Bytes(10)));
    EXPECT_EQ(app_->ProgressDialog().RunCopy(source_, "x.mot"), CDlgCommonProg::kFailed);
    EXPECT_EQ(host_.Messages().size(), 1u);
    EXPECT_FALSE(app_->ProgressDialog().IsRunning());
}

TEST_F(LoaderTest, TheFolderChooserHandsOverTheWholePath)
{
    ASSERT_TRUE(Start(LanguageId::Japanese, NoThreads()));
    CFolderBrowser browser(*app_);
    const std::string deep = "/tmp/" + std::string(300, 'f');
    host_.QueueFolder(deep);
    ASSERT_TRUE(browser.Browse(std::nullopt, std::nullopt, true));
    EXPECT_EQ(browser.Path(), deep);
    ASSERT_EQ(host_.FolderRequests().size(), 1u);
    EXPECT_EQ(host_.FolderRequests()[0].title, QString::fromUtf8("フォルダを選択してください"));
    EXPECT_TRUE(host_.FolderRequests()[0].includeFiles);
    EXPECT_EQ(host_.FolderRequests()[0].owner, app_->m_pMainWnd);

    // Cancelled: false, and the chosen path is cleared.
    EXPECT_FALSE(browser.Browse(std::string("/tmp"), QStringLiteral("Upgrade"), false));
    EXPECT_TRUE(browser.Path().empty());
    EXPECT_EQ(host_.FolderRequests()[1].title, QStringLiteral("Upgrade"));
    EXPECT_EQ(host_.FolderRequests()[1].initialFolder, "/tmp");
    EXPECT_FALSE(host_.FolderRequests()[1].includeFiles);
}

} // namespace

// Enter, Escape and the close box before the work's timer end the dialog as the work step
// would: the timer's notice, which still comes, finds no copy to run, and nothing is copied.
TEST_F(ProgressDialog, AnEndBeforeTheTimerLeavesNoCopyForItsLateNotice)
{
    ASSERT_TRUE(WriteWholeFile(source_, Bytes(10)));
    struct Case {
        const char* label;
        std::function<void(CDialog&)> end;
        int result;
    };
    const Case cases[] = {
        {"Enter", [](CDialog& dialog) { QTest::keyClick(&dialog, Qt::Key_Return); }, IDOK},
        {"Escape", [](CDialog& dialog) { QTest::keyClick(&dialog, Qt::Key_Escape); }, IDCANCEL},
        {"close box", [](CDialog& dialog) { EXPECT_TRUE(dialog.close()); }, IDCANCEL},
    };
    CMsgQueue& queue = app_->Link().queue;
    constexpr int32_t kMarker = 7777;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        CDlgCommonProg& dialog = app_->ProgressDialog();
        host_.QueueModal([&](CDialog& shown) {
            c.end(shown);
            EXPECT_TRUE(shown.IsEnded());
        });
        EXPECT_EQ(dialog.RunCopy(source_, "late.mot"), c.result);
        EXPECT_FALSE(dialog.IsRunning());
        // A timer asked after the dialog's, with a longer period, on a channel nobody takes:
        // once its message is there, the dialog's timer has fired and its notice is queued.
        ASSERT_GE(queue.RequestTimer(QUEUE_SERVER, kMarker, CDlgCommonProg::kWorkDelay + 200), 0);
        ASSERT_TRUE(QTest::qWaitFor([&] { return queue.HasMessage(QUEUE_SERVER, kMarker) == 1; }, kWait));
        ASSERT_TRUE(QTest::qWaitFor([&] { return queue.CountMessages(QUEUE_GUI) == 0; }, kWait));
        QCoreApplication::processEvents();
        QueueMessage marker;
        ASSERT_EQ(queue.Receive(QUEUE_SERVER, marker), 0);
        EXPECT_FALSE(PathExists(versionUp_ + "late.mot")) << "the late notice copied";
        EXPECT_EQ(dialog.GetDlgItemText(IDC_PROGRESS_TEXT), QStringLiteral("Initializing."));
        EXPECT_TRUE(host_.Messages().empty());
    }
}
