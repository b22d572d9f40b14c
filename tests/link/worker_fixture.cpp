/*
 * Connects a client worker, a simulated sensor and, where a test wants it, a result server, and
 * takes them down again. The ports the simulator and the server get are written into rda410sp.ini
 * through SetEther. Tests post codes into the queue of the shared context_ and read the answers
 * back as the notices window_ has collected. TearDown ends whatever a test left running: the
 * worker first, then the server, then the simulator.
 */
#include "tests/link/worker_fixture.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <ostream>

#include "link/rda410sp_ini.h"
#include "link/result_server.h"
#include "platform/files.h"

// GoogleTest finds this by its name and argument type and uses it to print a Notice when a
// comparison fails.
void PrintTo(const Notice& notice, std::ostream* out)
{
    *out << notice.code << " \"" << notice.text << "\"";
}

void WorkerTest::TearDown()
{
    // Each part is stopped only if it still runs, so a test may stop one itself. The checks are
    // EXPECT, so a failed stop does not keep the later ones from being tried.
    if (worker_.joinable()) {
        EXPECT_TRUE(StopWorker());
    }
    if (server_.joinable()) {
        EXPECT_EQ(StopResultServer(context_, server_), 0);
    }
    if (sim_.Running()) {
        EXPECT_EQ(sim_.Stop(), 0);
    }
}

bool WorkerTest::StartSim(std::vector<std::string> arguments, bool journal)
{
    const bool search = std::find(arguments.begin(), arguments.end(), "--search-port") != arguments.end();
    arguments.insert(arguments.end(), {"--data-dir", DataDir()});
    if (journal)
        arguments.insert(arguments.end(), {"--journal", "-"});
    if (!sim_.Start(arguments))
        return false;
    SetEther(ETHER_TOOLPORT, sim_.ToolPort());
    if (search) {
        // The simulator's search port is read here, before the caller reads any journal line from
        // the same output.
        const std::string line = sim_.ReadLine();
        if (line.rfind("search-port ", 0) != 0) {
            ADD_FAILURE() << "no search port: " << line;
            return false;
        }
        // The prefix is 12 characters long, so "search-port 40001" gives 40001.
        searchPort_ = std::atoi(line.c_str() + 12);
        SetEther(ETHER_BROADCASTPORT, searchPort_);
    }
    return true;
}

// A test that starts a second worker must stop the first one before: assigning to a std::thread
// that is still joinable ends the program.
void WorkerTest::StartWorker(ClientWorkerOptions options)
{
    worker_ = StartClientWorker(context_, std::move(options));
}

bool WorkerTest::StopWorker()
{
    PostToWorker(WC_QUIT);
    // The result server, when one runs, stays in the busy counter: wait for the worker's
    // own last notice instead.
    const bool ended = window_.WaitForCode(WN_ONLINE_STOPPED);
    // Joining a worker that has not reported its end could block the test run for good, so it is
    // detached and the caller gets false.
    if (worker_.joinable()) {
        if (ended)
            worker_.join();
        else
            worker_.detach();
    }
    return ended;
}

int WorkerTest::StartServer()
{
    // Port 0 lets the system choose a free port. It must be in the ini before the server starts,
    // and the real port replaces it below.
    SetEther(ETHER_HARVMON, 0);
    server_ = StartResultServer(context_);
    if (!window_.WaitForCode(WN_SERVER_LISTENING))
        return 0;
    // The server object is looked at under its mutex, and it may be gone by now, which gives port
    // 0.
    std::lock_guard lock(context_.resultServerMutex);
    const int port = context_.resultServer ? context_.resultServer->Port() : 0;
    SetEther(ETHER_HARVMON, port);
    return port;
}

// The text chooses the form of the message: "" posts the bare code, "3" the number 3, and "3 a b"
// the number 3 with the text "a b", since only the first blank separates.
void WorkerTest::PostText(int32_t code, std::string_view text)
{
    if (text.empty()) {
        context_.queue.Post(QUEUE_GUI, QUEUE_WORKER, code);
        return;
    }
    const size_t blank = text.find(' ');
    const int first = std::atoi(std::string(text.substr(0, blank)).c_str());
    if (blank == std::string_view::npos)
        context_.queue.PostInt(QUEUE_GUI, QUEUE_WORKER, code, first);
    else
        context_.queue.PostIntStr(QUEUE_GUI, QUEUE_WORKER, code, first, text.substr(blank + 1));
}

void WorkerTest::EnterStation(int station, int a, int b, int c, int d)
{
    context_.queue.PostInt5(QUEUE_GUI, QUEUE_WORKER, WC_SET_STATION_IP, a, b, c, d, station);
}

void WorkerTest::SetEther(int option, int value)
{
    CRda410spIni ini;
    ASSERT_TRUE(ini.SetFileName(RDA410SP_INI_NAME));
    ini.SetEtherValue(option, value);
}

std::vector<Notice> WorkerTest::Notices(std::vector<int32_t> without) const
{
    std::vector<Notice> notices;
    for (const QueueMessage& m : window_.Messages())
        if (std::find(without.begin(), without.end(), m.code) == without.end())
            notices.push_back({m.code, m.text});
    return notices;
}

std::vector<std::string> WorkerTest::Texts(int32_t code) const
{
    std::vector<std::string> texts;
    for (const QueueMessage& m : window_.Messages())
        if (m.code == code)
            texts.emplace_back(m.text);
    return texts;
}

// An empty line ends the loop as well, or a silent simulator would keep it running. Callers must
// therefore check the last line before relying on it.
std::vector<std::string> WorkerTest::JournalUntil(std::string_view prefix)
{
    std::vector<std::string> lines;
    for (;;) {
        lines.push_back(sim_.ReadLine());
        if (lines.back().empty() || lines.back().rfind(prefix, 0) == 0)
            return lines;
    }
}

void WorkerTest::PutSimFile(const std::string& name, std::string_view bytes)
{
    const std::filesystem::path path = DataDir() + name;
    std::filesystem::create_directories(path.parent_path());
    ASSERT_TRUE(WriteWholeFile(path.string(), bytes));
}

// A linear congruential generator with wrapping 32-bit arithmetic, so a seed gives the same bytes
// on every run. The byte is taken from bits 23 to 30 because the low bits of such a generator
// repeat after short periods.
std::string WorkerTest::TestBytes(size_t size, unsigned seed)
{
    std::string bytes(size, '\0');
    uint32_t state = seed * 2654435761u + 1;
    for (char& c : bytes) {
        state = state * 1103515245u + 12345u;
        c = static_cast<char>(state >> 23);
    }
    return bytes;
}

// Each file takes the next seed, so contents differ and a mixed-up file shows. Adding or moving a
// call changes the bytes of the files after it, while `wholeTypFiles` changes only the size of the
// .typ files.
void WorkerTest::PutSensorFiles(bool wholeTypFiles)
{
    unsigned seed = 1;
    const size_t typSize = wholeTypFiles ? 200000 : 268288; // block mode: two parts
    for (const char* type : {"0001", "0007"}) {
        const std::string t = type;
        PutSimFile(t + ".typ", TestBytes(typSize, seed++));
        PutSimFile(t + ".inf", TestBytes(34, seed++));
        PutSimFile(t + ".bif", TestBytes(52, seed++));
        PutSimFile(t + ".bmp", TestBytes(300000, seed++));
        PutSimFile(t + ".jp2", TestBytes(70000, seed++));
        PutSimFile(t + ".dcd", TestBytes(250000, seed++));
        PutSimFile(t + ".dci", TestBytes(100, seed++));
    }
    PutSimFile("fileformat/0001.inf", TestBytes(512, seed++));
    PutSimFile("fileformat/0007.inf", TestBytes(2000, seed++));
    PutSimFile("system.sys", TestBytes(27940, seed++));
    PutSimFile("snapshot.bmp", TestBytes(300054, seed++));
    // The first group has an image larger than one frame can carry and an empty one.
    const std::vector<std::vector<std::pair<std::string, size_t>>> groups = {
        {{"000001", 260000}, {"000002", 0}}, {{"000003", 1000}}, {{"000004", 500}}, {{"000005", 70}}};
    for (size_t g = 0; g < groups.size(); ++g) {
        // One digit is appended, which gives names such as REC00000001; this keeps eight digits
        // for up to nine groups.
        const std::string folder = "image/REC0000000" + std::to_string(g + 1) + "/";
        std::string info = "objtype = 0001\r\njudgement = OK\r\n";
        for (const auto& [image, size] : groups[g]) {
            info += "image = " + image + "\r\n";
            PutSimFile(folder + image + ".bmp", TestBytes(size, seed++));
        }
        PutSimFile(folder + "image.inf", info);
    }
}

std::string FileText(const std::string& path)
{
    std::string text;
    return ReadWholeFile(path, text) ? text : std::string("<missing>");
}
