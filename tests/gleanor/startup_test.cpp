// The program's start and end: the single instance, the programs it must not run beside,
// the library it needs, and the link threads stopped with a sensor still connected.
#include <chrono>

#include <QTest>

#include "common/running_program_checker.h"
#include "harvmon/app/gleanor_resources.h"
#include "harvmon/app/gleanor_strings.h"
#include "platform/files.h"
#include "platform/program_folder.h"
#include "platform/user_settings.h"
#include "tests/common/recording_sink.h"
#include "tests/gleanor/gleanor_fixture.h"
#include "link/worker_code.h"
#include "tests/support/sim_process.h"

namespace {

std::vector<std::string> ProgramEnvironment(const std::string& programFolder, const std::string& lockFolder,
                                            const std::string& settingsFolder)
{
    return {std::string(kProgramFolderVariable) + "=" + programFolder,
            std::string(kLockFolderVariable) + "=" + lockFolder,
            std::string(kUserSettingsFolderVariable) + "=" + settingsFolder};
}

TEST_F(GleanorTest, WithoutAUsableLibraryTheProgramEndsWithoutAWord)
{
    for (const char* edition : {"", "rda410sp_000.so"}) {
        ScopedProgramFolder folder;
        if (*edition)
            PlaceLibrary(edition);
        CGleanorApp app(host_, LanguageId::English);
        EXPECT_FALSE(app.InitInstance());
        app.ExitInstance();
        EXPECT_TRUE(host_.ModalDialogs().empty()) << edition;
        EXPECT_TRUE(host_.Messages().empty()) << edition;
    }
}

// An empty newest edition beside a good older one: the start tells which file did not load and
// why, and ends rather than run on the older edition or on none.
TEST_F(GleanorTest, ANewestEditionThatDoesNotLoadIsToldBeforeTheEnd)
{
    for (const LanguageId language : {LanguageId::English, LanguageId::Japanese}) {
        ScopedProgramFolder folder;
        std::string good;
        ASSERT_TRUE(ReadWholeFile(RDA410SP_LIBRARY_PATH, good));
        ASSERT_TRUE(WriteWholeFile(folder.Path() + "rda410sp_003.so", good));
        ASSERT_TRUE(WriteWholeFile(folder.Path() + "rda410sp_004.so", ""));
        host_.ClearMessages();
        CGleanorApp app(host_, language);
        EXPECT_FALSE(app.InitInstance());
        app.ExitInstance();
        EXPECT_TRUE(host_.ModalDialogs().empty());
        ASSERT_EQ(host_.Messages().size(), 1u);
        const QString text = host_.Messages()[0].text;
        const QString lead = language == LanguageId::English
                                 ? QStringLiteral("The conversion library %1 cannot be loaded: ")
                                 : QStringLiteral("変換ライブラリ %1 を読み込めません: ");
        const QString named = lead.arg(QString::fromStdString(folder.Path() + "rda410sp_004.so"));
        EXPECT_TRUE(text.startsWith(named)) << text.toStdString();
        EXPECT_GT(text.size(), named.size()) << "the loader's words on the cause";
    }
}

TEST_F(GleanorTest, RefusesToRunBesideTheLoader)
{
    CRunningProgramChecker loader;
    RecordingSink sink;
    ASSERT_TRUE(loader.Check(sink, ProgramSlot::Loader));
    EXPECT_FALSE(app_->InitInstance());
    app_->ExitInstance();
    EXPECT_TRUE(host_.ModalDialogs().empty());
    EXPECT_EQ(host_.Messages().size(), 1u);
}

TEST_F(GleanorTest, ASecondStartBringsTheFirstForwardAndEnds)
{
    ASSERT_TRUE(RunProgram([this](CGleanorDlg& dialog) {
        dialog.show();
        dialog.showMinimized();
        ASSERT_TRUE(dialog.isMinimized());
        GleanorProcess second;
        ASSERT_TRUE(second.Start(ProgramEnvironment(program_.Path(), lockFolder_.Path(), settings_.Path())));
        // The second start ends on its own while the first keeps running.
        int status = -1;
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                status = second.WaitForExit(std::chrono::milliseconds(0));
                return status != -1;
            },
            kWaitMs));
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
        EXPECT_TRUE(QTest::qWaitFor([&dialog] { return !dialog.isMinimized(); }, kWaitMs));
        EXPECT_FALSE(dialog.IsEnded());
        dialog.EndDialog(IDOK);
    }));
}

TEST_F(GleanorTest, TheProgramProcessEndsSilentlyWithoutALibrary)
{
    TempFolder empty;
    GleanorProcess gleanor;
    ASSERT_TRUE(gleanor.Start(ProgramEnvironment(empty.Path(), lockFolder_.Path(), settings_.Path())));
    const int status = gleanor.WaitForExit(std::chrono::seconds(30));
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
}

TEST_F(GleanorTest, ShutDownWithASilentSensorConnectedEndsWithinTheWait)
{
    SimProcess sim;
    std::chrono::steady_clock::time_point closed;
    ASSERT_TRUE(RunProgram([&](CGleanorDlg& dialog) {
        const int port = ResultPort(*app_);
        ASSERT_GT(port, 0);
        app_->Link().samplingState = SAMPLING_RESULTS_AND_IMAGES;
        // The sensor sends one result, then stops inside the next and holds the connection.
        ASSERT_TRUE(sim.Start({"--station", "1", "--push", "3", "--fault", "pushstall", "--result-port",
                               std::to_string(port)}));
        ASSERT_TRUE(QTest::qWaitFor([this] { return app_->Link().receivedResultCount.load() >= 1; }, kWaitMs));
        app_->Link().samplingState = SAMPLING_STOPPED;
        closed = std::chrono::steady_clock::now();
        dialog.EndDialog(IDOK);
    }));
    EXPECT_LT(std::chrono::steady_clock::now() - closed, std::chrono::milliseconds(CGleanorApp::kStopWaitMs));
    EXPECT_FALSE(app_->LinkThreadsLeftRunning());
}

TEST_F(GleanorTest, ALinkThreadStillRunningAfterTheWaitKeepsWhatItUses)
{
    ASSERT_TRUE(RunProgram([this](CGleanorDlg& dialog) {
        ASSERT_GT(ResultPort(*app_), 0);
        app_->stopWaitMs = 100;
        // A party that never leaves the busy counter, as a thread that does not end.
        app_->Link().busyCounter.Enter();
        dialog.EndDialog(IDOK);
    }));
    ASSERT_TRUE(app_->LinkThreadsLeftRunning());
    // What the threads use is still there for them, after the application object too.
    LinkContext& link = app_->Link();
    app_.reset();
    EXPECT_EQ(link.queue.Post(QUEUE_GUI, QUEUE_WORKER, WC_QUIT), 0);
    link.stores[0].RemoveAll();
    link.busyCounter.Leave();
    EXPECT_EQ(link.busyCounter.Wait(0), 0);
}

TEST_F(GleanorTest, PushedResultsCountAndBlinkAndMeetTheCountLimit)
{
    WriteHarvMonIni("harvmon_opt_smp_numonoff=1\r\nharvmon_opt_smp_num=10\r\n");
    SimProcess sim;
    ASSERT_TRUE(RunProgram([&](CGleanorDlg& dialog) {
        const int port = ResultPort(*app_);
        ASSERT_GT(port, 0);
        LinkContext& link = app_->Link();
        link.samplingState = SAMPLING_RESULTS_AND_IMAGES;
        ASSERT_TRUE(sim.Start({"--station", "1", "--push", "4", "--images", "2", "--image-size", "1000",
                               "--result-port", std::to_string(port)}));
        ASSERT_TRUE(QTest::qWaitFor([&link] { return link.receivedResultCount.load() == 4; }, kWaitMs));
        EXPECT_TRUE(QTest::qWaitFor([&link] { return link.receivedImageCount.load() == 8; }, kWaitMs));
        EXPECT_TRUE(QTest::qWaitFor([&dialog] { return dialog.GetDlgItemText(IDC_RECEIVING) == "Receiving"; }, kWaitMs));
        EXPECT_NE(sim.ReadLine().find("results 4 images 8"), std::string::npos);
        sim.Stop();
        EXPECT_TRUE(host_.Messages().empty());

        // Twelve more: the tenth result's notice switches to images only, once, with one
        // message; the server may have counted a few more before the dialog took it.
        ASSERT_TRUE(sim.Start({"--station", "2", "--push", "12", "--images", "1", "--image-size", "500",
                               "--result-port", std::to_string(port)}));
        EXPECT_NE(sim.ReadLine().find("results 12 images 12"), std::string::npos);
        WaitTaken(*app_);
        EXPECT_EQ(link.samplingState.load(), SAMPLING_IMAGES);
        EXPECT_EQ(host_.MessageIds(), std::vector<uint32_t>{IDS_COUNT_LIMIT_REACHED});
        EXPECT_GE(link.receivedResultCount.load(), 10);
        EXPECT_EQ(link.receivedImageCount.load(), 20);
        link.samplingState = SAMPLING_STOPPED;
        dialog.EndDialog(IDOK);
    }));
}

} // namespace
