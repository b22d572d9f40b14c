/*
 * Runs the program for real inside a test, over a temporary program folder and a scripted dialog
 * host. The fixture's constructor lays out the folder and makes the application; RunProgram queues
 * the test's script and starts it. Waits run Qt's event loop, so that the dialog goes on taking
 * what the link threads post. A simulator comes last: it needs the port of the running result
 * server on its command line, and its own ports then replace the link settings before Setup
 * starts. The rest helps tests to read the simulator's output, compare folders or run the program
 * as a child process.
 */
#include "tests/gleanor/gleanor_fixture.h"

#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <netinet/in.h>
#include <unistd.h>

#include <climits>
#include <cstring>
#include <filesystem>

#include <QTest>

#include <QAction>
#include <QComboBox>
#include <QMenu>

#include "harvmon/app/gleanor_resources.h"
#include "harvmon/display_settings.h"
#include "link/result_store.h"
#include "platform/system_time.h"
#include "platform/format.h"
#include "tests/support/sim_process.h"
#include "ui/menu.h"
#include "platform/files.h"
#include "platform/find_files.h"
#include "platform/user_settings.h"

// Members are built in the header's order: settings_ has its path before settingsVariable_ takes
// it, and host_ stands before app_ is made in the body.
GleanorTest::GleanorTest() : settingsVariable_(kUserSettingsFolderVariable, settings_.Path().c_str())
{
    PlaceLibrary("rda410sp_001.so");
    WriteLinkSettings();
    app_ = std::make_unique<CGleanorApp>(host_, LanguageId::English);
}

// app_ is declared last and so goes first, while the host and the folders still exist.
GleanorTest::~GleanorTest() = default;

void GleanorTest::PlaceLibrary(const std::string& name) const
{
    std::string bytes;
    ASSERT_TRUE(ReadWholeFile(RDA410SP_LIBRARY_PATH, bytes));
    ASSERT_TRUE(WriteWholeFile(program_.Path() + name, bytes));
}

void GleanorTest::WriteLinkSettings(int selectMethod) const
{
    ASSERT_TRUE(WriteWholeFile(program_.Path() + "rda410sp.ini",
                               "[Rda410sp]\r\nrda_opt_harvmon=0\r\nrda_opt_select_method_ip=" +
                                   std::to_string(selectMethod) + "\r\n"));
}

void GleanorTest::WriteHarvMonIni(const std::string& text) const
{
    ASSERT_TRUE(WriteWholeFile(program_.Path() + "harvmon.ini", "[HarvMon]\r\n" + text));
}

bool GleanorTest::RunProgram(const std::function<void(CGleanorDlg&)>& script)
{
    return RunProgram(*app_, script);
}

// InitInstance runs the dialog to its end and returns false, as a dialog-based MFC application
// does. The cast is not checked, so the first modal dialog to open must be the main one. The
// counts are compared because host_ still lists the dialogs of earlier runs.
bool GleanorTest::RunProgram(CGleanorApp& app, const std::function<void(CGleanorDlg&)>& script)
{
    const size_t before = host_.ModalDialogs().size();
    host_.QueueModal([&script](CDialog& dialog) { script(static_cast<CGleanorDlg&>(dialog)); });
    EXPECT_FALSE(app.InitInstance());
    app.ExitInstance();
    return host_.ModalDialogs().size() > before;
}

void GleanorTest::Notify(CGleanorApp& app, int32_t code)
{
    ASSERT_EQ(app.Queue().Post(QUEUE_WORKER, QUEUE_GUI, code), 0);
    WaitTaken(app);
}

void GleanorTest::WaitTaken(CGleanorApp& app)
{
    CMsgQueue& queue = app.Queue();
    // qWaitFor handles events between its checks, and the dialog needs them to take its messages;
    // a plain sleep on this thread would hold it up.
    ASSERT_TRUE(QTest::qWaitFor([&queue] { return queue.CountMessages(QUEUE_GUI) == 0; }, kWaitMs));
}

int GleanorTest::ResultPort(CGleanorApp& app)
{
    // The socket is negative until the server listens, so the port can be had only while the
    // program runs.
    if (!QTest::qWaitFor([&app] { return app.Link().busyCounter.ListenSocket() >= 0; }, kWaitMs))
        return 0;
    sockaddr_in address{};
    socklen_t length = sizeof(address);
    if (::getsockname(app.Link().busyCounter.ListenSocket(), reinterpret_cast<sockaddr*>(&address), &length) != 0)
        return 0;
    return ntohs(address.sin_port);
}

void GleanorTest::StartSim(SimProcess& sim, int count, const std::string& dataFolder,
                           const std::vector<std::string>& extra)
{
    // The port comes from app_, so a script run with another application object cannot use this
    // method.
    const int resultPort = ResultPort(*app_);
    ASSERT_GT(resultPort, 0);
    // The last station is written in hexadecimal: a count of 16 gives 01-10.
    std::vector<std::string> arguments{"--stations", Format("01-%02x", count), "--search-port", "0",
                                       "--result-port", std::to_string(resultPort), "--data-dir", dataFolder};
    arguments.insert(arguments.end(), extra.begin(), extra.end());
    ASSERT_TRUE(sim.Start(arguments));
    const std::string line = sim.ReadLine();
    ASSERT_EQ(line.rfind("search-port ", 0), 0u) << line;
    // Replaces the settings written at construction while the program already runs. The 12
    // characters cut off are "search-port ", so "search-port 4000" gives broadcast port 4000.
    ASSERT_TRUE(WriteWholeFile(program_.Path() + "rda410sp.ini",
                               Format("[Rda410sp]\r\nrda_opt_harvmon=0\r\nrda_opt_toolport=%d\r\n"
                                      "rda_opt_broadcastport=%s\r\nrda_opt_select_method_ip=0\r\n",
                                      sim.ToolPort(), line.substr(12).c_str())));
}

void GleanorTest::StartAndSetUp(SimProcess& sim, CGleanorDlg& dialog, int count, const std::string& dataFolder,
                                const std::vector<std::string>& extra)
{
    // A failed ASSERT leaves only the helper it stands in; ASSERT_NO_FATAL_FAILURE passes the stop
    // on. The settings are loaded after StartSim has rewritten rda410sp.ini and before Setup.
    ASSERT_NO_FATAL_FAILURE(StartSim(sim, count, dataFolder, extra));
    dialog.LoadSamplingSettings();
    ASSERT_NO_FATAL_FAILURE(SetUpStations(dialog));
    ASSERT_EQ(dialog.Item<QComboBox>(IDC_STATION)->count(), count);
}

void GleanorTest::SetUpStations(CGleanorDlg& dialog)
{
    ASSERT_NO_FATAL_FAILURE(Trigger(dialog, ID_OPERATION_SETUP));
    ASSERT_TRUE(QTest::qWaitFor([&dialog] { return dialog.SetupState() == nullptr && dialog.isEnabled(); }, kWaitMs));
}

void GleanorTest::Trigger(CDialog& dialog, int id)
{
    QAction* action = dialog.Menu()->Item(id);
    ASSERT_NE(action, nullptr) << id;
    ASSERT_TRUE(action->isEnabled()) << "menu item " << id << " is greyed";
    // An item may be enabled itself and still be out of the user's reach in a greyed pop-up;
    // trigger() would run it all the same.
    for (QObject* holder : action->associatedObjects()) {
        if (auto* menu = qobject_cast<QMenu*>(holder)) {
            ASSERT_TRUE(menu->menuAction()->isEnabled()) << "the pop-up of menu item " << id << " is greyed";
        }
    }
    action->trigger();
}

void GleanorTest::Choose(CDialog& dialog, int id, const QString& text)
{
    auto* combo = dialog.Item<QComboBox>(id);
    const int index = combo->findText(text);
    ASSERT_GE(index, 0) << text.toStdString();
    combo->setCurrentIndex(index);
    // setCurrentIndex does not emit activated, which Qt keeps for the user's own choices. The
    // index is set first, so that a handler reading the combo box finds the new choice.
    emit combo->activated(index);
}

void WriteDisplaySettingsFolder(const std::string& folder)
{
    // Names are appended as they stand, so the folder must end in a slash.
    const auto write = [&folder](const std::string& name, const std::string& contents) {
        ASSERT_TRUE(CreateFolders(FolderOf(folder + name)));
        ASSERT_TRUE(WriteWholeFile(folder + name, contents));
    };
    write(kTermSettingName, "001\r\n");
    write(kTypeSettingName, "001_0002\r\n003_0001\r\n");
    write("sta001/0002.inf", ";TYPE,MODULENO,MODULENAME,MODELNO,NAME,SIZE,COLUMN\r\n"
                             "2,2,Area,-1,Area,4,8:3\r\n"
                             "2,3,Blob,W,Width,2,5:0\r\n"
                             "2,3,Blob,-1,Count,1,3:0\r\n");
    write("sta001/0005.inf", "");
    write("sta003/0001.inf", ";TYPE,MODULENO,MODULENAME,MODELNO,NAME,SIZE,COLUMN\r\n1,1,Pos,-1,X,8,9:2\r\n");
}

std::string PumpedLineStartingWith(SimProcess& sim, const std::string& prefix)
{
    std::string found;
    static_cast<void>(QTest::qWaitFor(
        [&] {
            // Lines with another beginning are used up here; a later call cannot find them.
            const std::string line = sim.ReadLine(std::chrono::milliseconds(20));
            if (line.rfind(prefix, 0) == 0)
                found = line;
            return !found.empty();
        },
        30000));
    return found;
}

std::string LineWord(const std::string& line, size_t index)
{
    size_t begin = 0;
    for (size_t i = 0; i < index; ++i) {
        begin = line.find(' ', begin);
        if (begin == std::string::npos)
            return {};
        ++begin;
    }
    // For "a bc d" and index 1, begin is 2 and the next blank is at 4, which gives "bc". For the
    // last word find returns npos, and substr stops at the line's end.
    return line.substr(begin, line.find(' ', begin) - begin);
}

std::vector<SentMessage> TakeWorkerMessages(CMsgQueue& queue)
{
    std::vector<SentMessage> sent;
    QueueMessage message;
    while (queue.CountMessages(QUEUE_WORKER) > 0 && queue.Receive(QUEUE_WORKER, message) == 0)
        sent.push_back({message.code, message.text});
    return sent;
}

GleanorProcess::~GleanorProcess()
{
    if (pid_ > 0)
        Terminate(std::chrono::seconds(10));
    if (pidfd_ >= 0)
        ::close(pidfd_);
}

bool GleanorProcess::Start(const std::vector<std::string>& environment)
{
    const pid_t pid = ::fork();
    if (pid < 0)
        return false;
    if (pid == 0) {
        // putenv keeps the pointer itself; the strings stay valid in the child's memory until
        // execl replaces it. Should execl fail, the child ends with code 127.
        for (const std::string& entry : environment)
            ::putenv(const_cast<char*>(entry.c_str()));
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
        ::execl(GLEANOR_PATH, GLEANOR_PATH, static_cast<char*>(nullptr));
        ::_exit(127);
    }
    pid_ = pid;
    pidfd_ = static_cast<int>(::syscall(SYS_pidfd_open, pid, 0));
    return pidfd_ >= 0;
}

int GleanorProcess::WaitForExit(std::chrono::milliseconds wait)
{
    if (pid_ <= 0)
        return -1;
    // The process descriptor becomes readable when the child ends, which gives the wait a time
    // limit that waitpid lacks.
    pollfd ended{pidfd_, POLLIN, 0};
    if (::poll(&ended, 1, static_cast<int>(wait.count())) != 1)
        return -1;
    int status = 0;
    ::waitpid(pid_, &status, 0);
    // Once reaped, the number may pass to another process, so it must not be signalled again. The
    // status is raw: exit code 1 comes back as 256.
    pid_ = -1;
    return status;
}

int GleanorProcess::Terminate(std::chrono::milliseconds wait)
{
    if (pid_ <= 0)
        return -1;
    ::kill(pid_, SIGTERM);
    const int status = WaitForExit(wait);
    // Still running after SIGTERM, so SIGKILL follows, which a process cannot ignore.
    if (status == -1) {
        ::kill(pid_, SIGKILL);
        return WaitForExit(std::chrono::seconds(10));
    }
    return status;
}

std::map<std::string, std::string> FilesBelow(const std::string& folder)
{
    std::map<std::string, std::string> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
        if (!entry.is_regular_file())
            continue;
        std::string bytes;
        EXPECT_TRUE(ReadWholeFile(entry.path().string(), bytes));
        // The folder's length is cut off the front: a folder given without its closing slash
        // leaves one at the start of each key.
        files[entry.path().string().substr(folder.size())] = bytes;
    }
    return files;
}

ScopedCurrentFolder::ScopedCurrentFolder(const std::string& folder)
{
    char before[PATH_MAX] = {};
    EXPECT_NE(::getcwd(before, sizeof before), nullptr);
    before_ = before;
    EXPECT_EQ(::chdir(folder.c_str()), 0) << folder;
}

ScopedCurrentFolder::~ScopedCurrentFolder()
{
    EXPECT_EQ(::chdir(before_.c_str()), 0);
}

void GleanorTest::AddUnwrittenResult(CGleanorApp& app, int station, int type)
{
    const std::string data(16, 'r');
    ImageList images;
    ResultRecord record;
    // The record only points at data and images, so both must outlive the AddRecord call.
    record.data = data.data();
    record.dataLength = static_cast<uint32_t>(data.size());
    record.images = &images;
    record.arrivalTime = LocalSystemTime();
    LinkContext& link = app.Link();
    ASSERT_EQ(link.StoreToDrain(link.storeSelector.load()).AddRecord(station, type, record), RESULT_STORE_OK);
}
