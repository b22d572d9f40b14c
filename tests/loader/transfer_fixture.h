#pragma once
// The transfer dialog as the tests drive it: the loader with its real link threads (the reply
// wait and the control pauses shortened), the simulated sensor as a child process serving a
// folder of the test's own, and an rda410sp.ini that names it by hand at 127.0.0.1 with the
// port it printed. A scripted dialog clicks Start and pumps the event loop until the dialog
// ends (or a condition of the test holds); nothing sleeps.
#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <QApplication>
#include <QDialog>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include "link/client_worker.h"
#include "link/rda410sp_ini.h"
#include "link/worker_code.h"
#include "loader/dlg_paramup.h"
#include "loader/loader_resources.h"
#include "loader/loader_strings.h"
#include "loader/main_frame.h"
#include "platform/files.h"
#include "tests/loader/loader_fixture.h"
#include "tests/support/read_only_folder.h"
#include "tests/support/sim_process.h"
#include "tests/support/temp_folder.h"

// Texts in failure messages as text.
inline void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}

class TransferTest : public LoaderTest {
protected:
    static constexpr int kStation = 1;
    static constexpr int kWait = 60000; // ms; a sanitizer build is slow

    static CLoaderApp::ThreadTable FastThreads(std::chrono::milliseconds replyWait = std::chrono::milliseconds(1500))
    {
        CLoaderApp::ThreadTable table = CLoaderApp::WorkerThreadTable();
        ClientWorkerOptions options;
        options.replyWait = replyWait;
        options.pauses = {std::chrono::milliseconds(1), std::chrono::milliseconds(1), std::chrono::milliseconds(1)};
        table[QUEUE_WORKER] = [options](LinkContext& context) { return ClientWorkerThread(context, options); };
        return table;
    }

    explicit TransferTest(const std::string& programFolderName = {}) : LoaderTest(programFolderName) {}

    ~TransferTest() override
    {
        Stop();
        for (SimProcess* sim : {&sim_, &second_})
            if (sim->Running())
                sim->Stop();
    }

    // Should a session's end not get through, the rescue ends the wait itself: it closes the
    // transfer dialog and any box and leaves the event loop, and says that it had to.
    static void ArmRescue(QTimer& rescue, CLoaderApp& app, bool& rescued)
    {
        rescue.setSingleShot(true);
        QObject::connect(&rescue, &QTimer::timeout, [&app, &rescued] {
            rescued = true;
            app.TransferDialog().EndDialog(IDCANCEL);
            for (QWidget* window : QApplication::topLevelWidgets())
                if (auto* box = dynamic_cast<QDialog*>(window))
                    box->reject();
            QApplication::exit(1);
        });
    }

    // The state column of the multisend rows, top to bottom.
    static std::vector<QString> States(CDlgParamup& dialog)
    {
        std::vector<QString> states;
        for (int row = 0; row < dialog.MultisendList()->topLevelItemCount(); ++row)
            states.push_back(dialog.MultisendList()->topLevelItem(row)->text(MULTISEND_STATE));
        return states;
    }

    // How many times the message of that id was shown.
    size_t Count(uint32_t id) const
    {
        const auto ids = host_.MessageIds();
        return static_cast<size_t>(std::count(ids.begin(), ids.end(), id));
    }

    static std::string Bytes(size_t size, unsigned seed)
    {
        std::string bytes(size, '\0');
        uint32_t state = seed * 2654435761u + 7;
        for (char& c : bytes) {
            state = state * 1103515245u + 12345u;
            c = static_cast<char>(state >> 23);
        }
        return bytes;
    }

    // A system.sys of the data version and model (8 characters).
    static std::string SystemFile(const std::string& version, const std::string& model, unsigned seed = 1)
    {
        std::string bytes = Bytes(27940, seed);
        bytes.replace(0, 8, std::string(8, '\0'));
        bytes.replace(0, version.size(), version);
        bytes.replace(8, 8, model);
        bytes[16] = '\0';
        return bytes;
    }

    static void Put(const std::string& folder, const std::string& relative, const std::string& bytes)
    {
        const std::filesystem::path path = folder + relative;
        std::filesystem::create_directories(path.parent_path());
        ASSERT_TRUE(WriteWholeFile(path.string(), bytes));
    }

    // The menu command given while temp/ holds a file an earlier transfer left that cannot be
    // deleted (its folder one the user may not change); that file's path.
    std::string TriggerWithStaleTempFile(int command)
    {
        Put(Temp(), "image/REC00000/000001.bmp", "stale");
        const ReadOnlyFolder refusing(Temp() + "image/REC00000");
        EXPECT_TRUE(refusing.RefusesNewFile());
        TriggerMenuItem(command);
        return Temp() + "image/REC00000/000001.bmp";
    }

    static std::string FileBytes(const std::string& path)
    {
        std::string bytes;
        return ReadWholeFile(path, bytes) ? bytes : std::string("<missing>");
    }

    // The sensor's setting data: two types, reference images, a snapshot and two image groups.
    void PutSensor(const std::string& folder, const std::string& model = "RDA410K ", unsigned seed = 1)
    {
        Put(folder, "system.sys", SystemFile("5000717", model, seed));
        for (const char* type : {"0001", "0012"}) {
            const std::string t = type;
            Put(folder, t + ".typ", Bytes(268288, seed++ * 11));
            Put(folder, t + ".inf", Bytes(34, seed++ * 11));
            Put(folder, t + ".bif", Bytes(52, seed++ * 11));
            Put(folder, t + ".bmp", Bytes(30000, seed++ * 11));
        }
        if (model.back() == 'T') {
            Put(folder, "0001.dcd", Bytes(3000, seed++ * 11));
            Put(folder, "0001.dci", Bytes(100, seed++ * 11));
        }
        Put(folder, "snapshot.bmp", Bytes(5000, seed++ * 11));
        Put(folder, "image/REC00000001/image.inf", "objtype = 012\r\njudgement = OK\r\nimage = 000001\r\n");
        Put(folder, "image/REC00000001/000001.bmp", Bytes(4000, seed++ * 11));
        Put(folder, "image/REC00000002/image.inf", "objtype = 0001\r\njudgement = NG\r\nimage = 000002\r\n");
        Put(folder, "image/REC00000002/000002.bmp", Bytes(3000, seed++ * 11));
    }

    // The work area filled as a user fills it: the first sensor (PutSensor) read from the menu
    // with its setting data and every image group, Start clicked; the sensor is stopped again.
    void ReadSensorIntoWorkArea()
    {
        PutSensor(sensor_.Path());
        SetRead(READ_PARAMETER, 1);
        SetRead(READ_NEWPICTURE, 1);
        SetRead(READ_ALLPICTURE, 1);
        ASSERT_TRUE(StartSim(sim_, sensor_.Path()));
        ASSERT_TRUE(StartLoader());
        host_.QueueModal([](CDialog& dialog) {
            ClickButton(dialog, IDOK);
            EXPECT_TRUE(QTest::qWaitFor([&] { return dialog.IsEnded(); }, kWait));
        });
        TriggerMenuItem(ID_TRANSFER_READ);
        ASSERT_EQ(host_.MessageIds(), std::vector<uint32_t>{IDS_READ_COMPLETED});
        host_.ClearMessages();
        ASSERT_EQ(sim_.Stop(), 0);
    }

    // Starts the simulator on its folder and names it in rda410sp.ini.
    bool StartSim(SimProcess& sim, const std::string& folder, std::vector<std::string> arguments = {})
    {
        arguments.insert(arguments.end(), {"--data-dir", folder});
        if (!sim.Start(arguments))
            return false;
        SetEther(ETHER_TOOLPORT, sim.ToolPort());
        SetEther(ETHER_SELECT_METHOD_IP, SELECT_METHOD_MANUAL);
        SetEther(ETHER_RD_IPADDRESS, PackIpAddress({127, 0, 0, 1}));
        SetCommon(COMMON_TERM, kStation);
        return true;
    }

    void SetEther(int option, int value) const { WithIni([&](CRda410spIni& ini) { ini.SetEtherValue(option, value); }); }
    void SetCommon(int option, int value) const { WithIni([&](CRda410spIni& ini) { ini.SetCommonValue(option, value); }); }
    void SetRead(int option, int value) const { WithIni([&](CRda410spIni& ini) { ini.SetReadValue(option, value); }); }
    void SetWrite(int option, int value) const { WithIni([&](CRda410spIni& ini) { ini.SetWriteValue(option, value); }); }
    static void WithIni(const std::function<void(CRda410spIni&)>& change)
    {
        CRda410spIni ini;
        EXPECT_TRUE(ini.SetFileName(RDA410SP_INI_NAME));
        change(ini);
    }

    // The loader without link threads: the test posts what the worker would, and reads what
    // the dialog posted to it.
    void StartWithoutThreads()
    {
        PlaceLibrary("001.so");
        MakeApp(LanguageId::English, NoThreads());
        ASSERT_TRUE(app_->InitInstance());
    }

    bool StartLoader(std::chrono::milliseconds replyWait = std::chrono::milliseconds(1500))
    {
        PlaceLibrary("001.so");
        MakeApp(LanguageId::English, FastThreads(replyWait));
        return app_->InitInstance();
    }

    // The next modal run of the transfer dialog: `before` with the dialog opened, then Start,
    // then the event loop until the dialog ends or `until` holds, then `after`.
    void Script(std::function<void(CDlgParamup&)> before = {}, std::function<bool(CDlgParamup&)> until = {},
                std::function<void(CDlgParamup&)> after = {})
    {
        host_.QueueModal([before, until, after](CDialog& dialog) {
            auto& transfer = dynamic_cast<CDlgParamup&>(dialog);
            if (before)
                before(transfer);
            transfer.OnBnClickedStart();
            EXPECT_TRUE(QTest::qWaitFor(
                [&] { return transfer.IsEnded() || (until && until(transfer)); }, kWait));
            if (after)
                after(transfer);
        });
    }

    // Runs the dialog in the mode with the script queued before; its result.
    int Run(int mode) { return app_->TransferDialog().RunTransfer(mode); }

    // What the dialog posted to the worker (in a test without the link threads).
    std::vector<QueueMessage> TakeWorkerPosts()
    {
        std::vector<QueueMessage> posts;
        QueueMessage message;
        while (app_->Link().queue.CountMessages(QUEUE_WORKER) > 0 &&
               app_->Link().queue.Receive(QUEUE_WORKER, message) == 0)
            posts.push_back(message);
        return posts;
    }

    std::string WorkArea() const { return program_.Path() + "project/"; }
    std::string Temp() const { return program_.Path() + "temp/"; }

    // The relative paths of the files below a folder, sorted.
    static std::vector<std::string> Tree(const std::string& folder)
    {
        std::vector<std::string> names;
        if (!std::filesystem::exists(folder))
            return names;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
            if (entry.is_regular_file())
                names.push_back(std::filesystem::relative(entry.path(), folder).string());
        std::sort(names.begin(), names.end());
        return names;
    }

    TempFolder sensor_;
    TempFolder sensor2_;
    SimProcess sim_;
    SimProcess second_;
};
