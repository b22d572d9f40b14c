// The common progress dialog copies into versionup/ on its queue timer while its bar
// follows; a failure shows the box, leaves no partial copy and is the dialog's result. The
// folder chooser hands over the chosen path whole.
#include <unistd.h>

#include <QProgressBar>
#include <QSignalSpy>
#include <QtTest/QTest>

#include "loader/dlg_common_prog.h"
#include "loader/loader_resources.h"
#include "loader/loader_strings.h"
#include "platform/files.h"
#include "tests/loader/loader_fixture.h"

namespace {

constexpr int kWait = 10000;

bool PathExists(const std::string& path)
{
    return ::access(path.c_str(), F_OK) == 0;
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
    };
    const Case cases[] = {
        {"missing source", false, false},
        {"unwritable destination", true, true},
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
    EXPECT_EQ(host_.Messages().size(), 1u);
    EXPECT_FALSE(PathExists(program_.Path() + "versionup/shrunk.mot")) << "the partial copy is removed";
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
