// A project end to end: the simulated sensor as a child process, the loader's client worker
// filling temp/ through the queue (as the transfer dialog has it do), the received files
// stored into the work area, saved as a project, closed and opened again, byte for byte.
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include <QCoreApplication>

#include "link/rda410sp_ini.h"
#include "link/worker_code.h"
#include "loader/dlg_file_view.h"
#include "loader/loader_resources.h"
#include "loader/main_frame.h"
#include "loader/project_files.h"
#include "platform/files.h"
#include "tests/common/bitmap_files.h"
#include "tests/loader/loader_fixture.h"
#include "tests/support/sim_process.h"
#include "tests/support/temp_folder.h"

namespace {

constexpr int kStation = 1;

// A missing or unreadable file comes back as "<missing>", so it can't pass for an empty one. The
// check on newdata.flg, whose expected content is "", depends on that.
std::string Read(const std::string& path)
{
    std::string text;
    return ReadWholeFile(path, text) ? text : std::string("<missing>");
}

// Builds the same bytes for the same level, so the expected content can be rebuilt later instead
// of kept. Each image in the test has its own level (10, 20, 30, 99), which makes swapped files
// show up as a mismatch.
std::string GreyImage(uint8_t level)
{
    const std::vector<uint8_t> file = BitmapFile({16, 12}, std::vector<uint8_t>(16 * 12, level), "RDA410K NORMAL  ");
    return std::string(file.begin(), file.end());
}

class ProjectEndToEndTest : public LoaderTest {
protected:
    // Returns void because ASSERT_TRUE can only be used in a function that does.
    void PutSim(const std::string& relative, const std::string& bytes)
    {
        const std::string path = simData_.Path() + relative;
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        ASSERT_TRUE(WriteWholeFile(path, bytes));
    }

    // Posts a read to the worker and dispatches the notices until its end; the operation
    // the transfer dialog was given last (7 done, 10 failed).
    int RunRead(int32_t start, int kind, const std::string& name)
    {
        // Stays 0 until an end operation arrives, so a timeout returns 0 and fails the caller's
        // comparison with 7.
        int last = 0;
        // Set before the post so that no reply can come ahead of it.
        app_->MainFrame()->onTransferReply = [&last](const TransferReply& reply) {
            if (reply.operation == 7 || reply.operation == 10)
                last = reply.operation;
        };
        app_->Link().queue.PostInt2Str(QUEUE_GUI, QUEUE_WORKER, start, kStation, kind, name);
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (last == 0 && std::chrono::steady_clock::now() < until)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        // The handler holds a reference to the local last, so it must be gone before this function
        // returns.
        app_->MainFrame()->onTransferReply = {};
        return last;
    }

    std::string WorkArea() const { return program_.Path() + "project/"; }

    TempFolder simData_;
    TempFolder projects_;
    // Declared last and so destroyed first, before simData_, the folder it serves.
    SimProcess sim_;
};

TEST_F(ProjectEndToEndTest, ReceivedFilesAreStoredSavedAndReopenedByteForByte)
{
    // The pattern runs through all 256 byte values before repeating (3, 10, 17 and so on; index 37
    // gives 262, stored as 6). Zero bytes, CR and LF all occur, so text conversion or a cut at a
    // zero byte would be noticed.
    std::string system(27940, '\0');
    for (size_t i = 0; i < system.size(); ++i)
        system[i] = static_cast<char>(i * 7 + 3);
    PutSim("system.sys", system);
    PutSim("image/REC00000001/image.inf",
           "capture = 1\r\nobjtype = 0001\r\njudgement = OK\r\nimage = 000001\r\nimage = 000002\r\n");
    PutSim("image/REC00000001/000001.bmp", GreyImage(10));
    PutSim("image/REC00000001/000002.bmp", GreyImage(20));
    PutSim("image/REC00000002/image.inf", "capture = 2\r\nobjtype = 0002\r\njudgement = NG\r\nimage = 000003\r\n");
    PutSim("image/REC00000002/000003.bmp", GreyImage(30));

    ASSERT_TRUE(sim_.Start({"--data-dir", simData_.Path()}));
    {
        // The port is known only once the simulator runs, and it has to be in the ini before the
        // application starts. The block ends the ini object's life before that start.
        CRda410spIni ini;
        ASSERT_TRUE(ini.SetFileName(RDA410SP_INI_NAME));
        ini.SetEtherValue(ETHER_TOOLPORT, sim_.ToolPort());
    }
    ASSERT_TRUE(Start());
    // Goes into the same queue ahead of the reads, which address this station.
    app_->Link().queue.PostInt5(QUEUE_GUI, QUEUE_WORKER, WC_SET_STATION_IP, 127, 0, 0, 1, kStation);

    // Groups already in the work area: the received ones are numbered after the highest.
    const std::string old = GreyImage(99);
    ASSERT_TRUE(CreateFolders(WorkArea() + "image/REC00000005"));
    ASSERT_TRUE(WriteWholeFile(WorkArea() + "image/REC00000005/old.bmp", old));

    ASSERT_EQ(RunRead(WC_READ_START, 0, "P00"), 7);
    ASSERT_EQ(RunRead(WC_IMAGE_START, 2, "0"), 7);
    // Checked before storing, so a transfer error is told apart from a storing error.
    EXPECT_EQ(Read(program_.Path() + "temp/param/system.sys"), system);

    CProjectFiles files(program_.Path(), app_->ProjectName(), app_->ProjectFolder(), nullptr);
    ASSERT_TRUE(files.StoreTempToProject());
    app_->SetWorkAreaLoaded(true);
    // Gives the later IsModified() check something to prove: the save has to clear this flag.
    app_->SetModified(true);
    app_->ResetImageBrowser(kCapturedGroups, false);
    EXPECT_EQ(app_->MainFrame()->ImageBrowser()->CapturedGroups().size(), 1u);

    struct Stored {
        std::string relative;
        std::string bytes;
    };
    // Paths are relative so that one list serves the work area, the saved project and the reopened
    // work area. With REC00000005 present, received groups 1 and 2 become 6 and 7, while image
    // names and image.inf content stay as sent.
    const std::vector<Stored> expected = {
        {"param/system.sys", system},
        {"image/REC00000005/old.bmp", old},
        {"image/REC00000006/000001.bmp", GreyImage(10)},
        {"image/REC00000006/000002.bmp", GreyImage(20)},
        {"image/REC00000006/image.inf", Read(simData_.Path() + "image/REC00000001/image.inf")},
        {"image/REC00000006/newdata.flg", ""},
        {"image/REC00000007/000003.bmp", GreyImage(30)},
        {"image/REC00000007/image.inf", Read(simData_.Path() + "image/REC00000002/image.inf")},
    };
    for (const Stored& file : expected)
        EXPECT_EQ(Read(WorkArea() + file.relative), file.bytes) << file.relative;
    // The full listing also catches extra files, which the list above would not.
    const std::string tree = ListTree(WorkArea());

    // Save as, close, open.
    host_.QueueModal([this](CDialog& dialog) {
        dialog.SetDlgItemText(IDC_PROJECT_NAME, QStringLiteral("line1"));
        dialog.SetDlgItemText(IDC_PROJECT_PLACE, QString::fromStdString(projects_.Path()));
        dialog.OnCommand(IDOK);
    });
    app_->OnProjectSaveAs();
    EXPECT_FALSE(app_->IsModified());
    const std::string folder = projects_.Path() + "line1/";
    for (const Stored& file : expected)
        EXPECT_EQ(Read(folder + file.relative), file.bytes) << file.relative;

    app_->OnProjectClose();
    // An empty work area here proves that the files found after reopening come from the saved
    // project and are not leftovers.
    EXPECT_EQ(ListTree(WorkArea()), "");
    host_.QueueFile(folder + "line1.apx");
    app_->OnProjectOpen();
    EXPECT_EQ(ListTree(WorkArea()), tree);
    for (const Stored& file : expected)
        EXPECT_EQ(Read(WorkArea() + file.relative), file.bytes) << file.relative;
    EXPECT_TRUE(host_.Messages().empty());
}

} // namespace
