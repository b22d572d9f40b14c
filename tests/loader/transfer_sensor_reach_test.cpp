// Transfers from the menu against a simulated sensor that cannot be reached or is lost, a Write
// cancelled part way, and a project whose fixed names are spelled in capitals:
// - a tool port where nothing listens: Read, Write and Version read-out name the sensor's address
//   and the refused connection above their message;
// - a sensor lost during a read of many types: the read ends at the first type that finds it
//   gone, with one connection tried after the loss, not one per type;
// - a Write cancelled during a late P12 in system-first mode: the box says how many of the
//   setting files went out before the cancel, and the sensor keeps them (the write is closed);
// - "SYSTEM.SYS" and "IMAGE.INF" in the project: the parameter write and the widening of the
//   image information find them as the write does, and a Verify right after the write finds
//   the files the sensor sends back under its own spelling;
// - a sensor lost during a Write (a setting file, an image folder's information, an image):
//   the write ends at the first request that finds it gone, naming it above the text of a
//   failed transmission, with one connection tried after the loss, not one per file;
// - a Write cancelled while a file's last block is held or late: the sensor takes that file
//   whole before the write is closed, and the box counts it with the others;
// - a Write cancelled where the sensor did not confirm its end, or where files were passed by
//   unsent: the box counts only what went, of what was to go, and says the sensor keeps them
//   only when that is known.
#include <algorithm>
#include <csignal>
#include <filesystem>
#include <netinet/in.h>
#include <sys/socket.h>

#include "loader/dlg_file_view.h"
#include "loader/loader_resources.h"
#include "loader/loader_strings.h"
#include "platform/format.h"
#include "platform/unique_fd.h"
#include "tests/loader/transfer_fixture.h"
#include "tests/support/sim_process.h"

namespace {

class SensorReachTest : public TransferTest {
protected:
    // A loopback port that refuses every connection: bound, never listening, kept for the test.
    int RefusingPort()
    {
        refusing_.Reset(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0));
        EXPECT_TRUE(refusing_.IsOpen());
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        EXPECT_EQ(::bind(refusing_.Get(), reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
        socklen_t size = sizeof address;
        EXPECT_EQ(::getsockname(refusing_.Get(), reinterpret_cast<sockaddr*>(&address), &size), 0);
        return ntohs(address.sin_port);
    }

    // The sensor named by hand at 127.0.0.1 and that tool port.
    void NameSensorAt(int port)
    {
        SetEther(ETHER_TOOLPORT, port);
        SetEther(ETHER_SELECT_METHOD_IP, SELECT_METHOD_MANUAL);
        SetEther(ETHER_RD_IPADDRESS, PackIpAddress({127, 0, 0, 1}));
        SetCommon(COMMON_TERM, kStation);
    }

    // The next transfer dialog: Start clicked, then `during` each turn until it returns true,
    // then the event loop until the dialog ends.
    void ClickStart(std::function<bool(CDlgParamup&)> during = {})
    {
        host_.QueueModal([during](CDialog& dialog) {
            auto& transfer = dynamic_cast<CDlgParamup&>(dialog);
            ClickButton(transfer, IDOK);
            if (during)
                EXPECT_TRUE(QTest::qWaitFor([&] { return transfer.IsEnded() || during(transfer); }, kWait));
            EXPECT_TRUE(QTest::qWaitFor([&] { return transfer.IsEnded(); }, kWait));
        });
    }

    // The journal lines of a simulator that wrote them to a file, once it has ended.
    static std::vector<std::string> JournalLines(const std::string& path)
    {
        std::vector<std::string> lines;
        std::string text;
        if (!ReadWholeFile(path, text))
            return lines;
        for (size_t start = 0; start < text.size();) {
            const size_t end = text.find('\n', start);
            lines.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
            start = end == std::string::npos ? text.size() : end + 1;
        }
        return lines;
    }

    // The journal's connections and requests after the first request of the command word.
    static std::vector<std::string> TrafficAfter(const std::vector<std::string>& lines, const std::string& command)
    {
        const auto gone = std::find_if(lines.begin(), lines.end(), [&](const std::string& line) {
            return line.rfind("request ", 0) == 0 && line.find(" " + command + " ") != std::string::npos;
        });
        std::vector<std::string> after;
        if (gone == lines.end())
            return {"<no " + command + " request>"};
        for (auto it = gone + 1; it != lines.end(); ++it)
            if (it->rfind("open ", 0) == 0 || it->rfind("request ", 0) == 0)
                after.push_back(*it);
        return after;
    }

    // Start, the event loop until a journal line of the simulator matches `at` (the user
    // watching the transfer), then Cancel; afterwards `then` each turn until it returns true.
    void CancelWhen(SimProcess& sim, std::function<bool(const std::string&)> at,
                    std::function<bool(CDlgParamup&)> then = {})
    {
        bool cancelled = false;
        ClickStart([&sim, at, then, cancelled](CDlgParamup& dialog) mutable {
            if (!cancelled) {
                const std::string line = sim.ReadLine(std::chrono::milliseconds(1));
                if (!at(line))
                    return false;
                EXPECT_TRUE(QTest::qWaitFor([&] { return dialog.GetDlgItem(IDCANCEL)->isEnabled(); }, kWait));
                ClickButton(dialog, IDCANCEL);
                EXPECT_EQ(::kill(sim.Pid(), SIGUSR1), 0);
                cancelled = true;
            }
            return !then || then(dialog);
        });
    }

    static QString SensorLine(int port, const char* cause)
    {
        return QStringLiteral("no answer from the sensor at 127.0.0.1:%1: %2").arg(port).arg(QString::fromUtf8(cause));
    }

    UniqueFd refusing_;
};

// Nothing listens at the tool port: each mode names the sensor's address and the refused
// connection above the message it always gave.
TEST_F(SensorReachTest, ARefusedConnectionIsNamedAtReadWriteAndVersion)
{
    ASSERT_NO_FATAL_FAILURE(ReadSensorIntoWorkArea());
    const int port = RefusingPort();
    NameSensorAt(port);
    SetWrite(WRITE_PARAMETER, 1);
    SetWrite(WRITE_PICTURE, 0);
    SetWrite(WRITE_MULTISEND, 0);
    struct Case {
        const char* label;
        int menuItem;
        uint32_t textId;
    };
    const Case cases[] = {
        {"Read", ID_TRANSFER_READ, 3241},
        {"Write", ID_TRANSFER_WRITE, 3241},
        {"Version information read-out", ID_TRANSFER_VERSION, 3220},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        host_.ClearMessages();
        ClickStart();
        TriggerMenuItem(c.menuItem);
        ASSERT_EQ(host_.MessageIds(), std::vector<uint32_t>{c.textId});
        EXPECT_EQ(host_.Messages()[0].text, SensorLine(port, "Connection refused") + QLatin1Char('\n') +
                                                app_->Strings().Text(c.textId));
        EXPECT_EQ(app_->TransferState(), 0);
    }
}

// The sensor is lost at the second type's request: the next type's connection finds it gone,
// and the read ends there, naming the sensor; no type after it is tried.
TEST_F(SensorReachTest, ASensorLostDuringAReadOfManyTypesEndsTheReadAtOnce)
{
    Put(sensor_.Path(), "system.sys", SystemFile("5000717", "RDA410K "));
    for (int type = 1; type <= 8; ++type) {
        const std::string name = Format("%04d", type);
        Put(sensor_.Path(), name + ".typ", Bytes(3000, static_cast<unsigned>(type)));
        Put(sensor_.Path(), name + ".inf", Bytes(34, static_cast<unsigned>(type) + 50));
    }
    SetRead(READ_PARAMETER, 1);
    SetRead(READ_NEWPICTURE, 0);
    SetRead(READ_ALLPICTURE, 0);
    SetRead(READ_COPY, 0);
    TempFolder journal;
    const std::string journalFile = journal.Path() + "journal.txt";
    ASSERT_TRUE(StartSim(sim_, sensor_.Path(), {"--journal", journalFile, "--fault", "gone:P11:2"}));
    ASSERT_TRUE(StartLoader());
    ClickStart();
    TriggerMenuItem(ID_TRANSFER_READ);
    ASSERT_EQ(host_.MessageIds(), std::vector<uint32_t>{3241});
    EXPECT_EQ(host_.Messages()[0].text,
              SensorLine(sim_.ToolPort(), "Connection reset by peer") + QStringLiteral("\n") + app_->Strings().Text(3241));
    EXPECT_FALSE(std::filesystem::exists(WorkArea() + "param/0001.typ")) << "a failed read stores nothing";
    ASSERT_EQ(sim_.Stop(), 0);

    const std::vector<std::string> lines = JournalLines(journalFile);
    const auto gone = std::find_if(lines.begin(), lines.end(), [](const std::string& line) {
        return line.rfind("request ", 0) == 0 && line.find(" P11 - ") != std::string::npos;
    });
    ASSERT_NE(gone, lines.end());
    std::vector<std::string> after;
    for (auto it = gone + 1; it != lines.end(); ++it)
        if (it->rfind("open ", 0) == 0 || it->rfind("request ", 0) == 0)
            after.push_back(*it);
    ASSERT_EQ(after.size(), 1u) << "one connection after the loss, not one per type";
    EXPECT_EQ(after[0].rfind("open ", 0), 0u);
}

// A Write to a sensor of data version 5,000,717 (system file first, closed with D41) cancelled
// while the last type file's first block waits for its answer: eight of the nine setting
// files went out whole before it; the box says so above the cancel's text, and the sensor,
// its write closed, keeps them beside the file it held before.
TEST_F(SensorReachTest, AWriteCancelledDuringALateBlockSaysHowManyFilesStayOnTheSensor)
{
    ASSERT_NO_FATAL_FAILURE(ReadSensorIntoWorkArea());
    const std::string older = Bytes(34, 99);
    Put(sensor2_.Path(), "system.sys", SystemFile("5000717", "RDA410K ", 77));
    Put(sensor2_.Path(), "0099.inf", older);
    // The P12 requests: 0001.typ in two blocks, then 0012.typ's first block, held.
    ASSERT_TRUE(StartSim(second_, sensor2_.Path(), {"--journal", "-", "--fault", "hold:P12:3"}));
    SetWrite(WRITE_PARAMETER, 1);
    SetWrite(WRITE_PICTURE, 0);
    SetWrite(WRITE_MULTISEND, 0);
    int typeBlocks = 0;
    bool cancelled = false;
    ClickStart([&](CDlgParamup& dialog) {
        const std::string line = second_.ReadLine(std::chrono::milliseconds(1));
        if (line.rfind("request ", 0) != 0 || line.find(" P12 ") == std::string::npos || ++typeBlocks < 3)
            return false;
        EXPECT_TRUE(QTest::qWaitFor([&] { return dialog.GetDlgItem(IDCANCEL)->isEnabled(); }, kWait));
        ClickButton(dialog, IDCANCEL);
        EXPECT_EQ(::kill(second_.Pid(), SIGUSR1), 0);
        cancelled = true;
        return true;
    });
    TriggerMenuItem(ID_TRANSFER_WRITE);
    ASSERT_TRUE(cancelled);
    ASSERT_EQ(host_.MessageIds(), std::vector<uint32_t>{IDS_TRANSFER_CANCELLED});
    EXPECT_EQ(host_.Messages()[0].text,
              QStringLiteral("8 of the 9 setting files had been sent before the cancel: they stay on the sensor beside "
                             "the files it held before.\nTransmission and reception are canceled."));
    EXPECT_EQ(host_.Messages()[0].caption, QStringLiteral("SendStop"));
    // The write was closed: the sensor has taken what went whole.
    bool closed = false;
    while (!closed) {
        const std::string line = second_.ReadLine();
        if (line.empty())
            break;
        closed = line.rfind("request ", 0) == 0 && line.find(" D41 ") != std::string::npos;
    }
    ASSERT_TRUE(closed);
    const std::vector<std::string> expected = {"0001.bif", "0001.bmp", "0001.inf", "0001.typ", "0012.bif",
                                               "0012.bmp", "0012.inf", "0099.inf", "system.sys"};
    EXPECT_EQ(Tree(sensor2_.Path()), expected);
    for (const std::string& name : expected)
        if (name != "0099.inf")
            EXPECT_TRUE(FileBytes(sensor2_.Path() + name) == FileBytes(WorkArea() + "param/" + name)) << name;
    EXPECT_TRUE(FileBytes(sensor2_.Path() + "0099.inf") == older) << "the file the sensor held before";
}

// The project holds its system file and its groups' image information under capital names:
// the write offers and sends the setting data, and widens the three-digit object numbers.
TEST_F(SensorReachTest, AProjectWithSystemSysAndImageInfInCapitalsIsWrittenAndWidened)
{
    ASSERT_NO_FATAL_FAILURE(ReadSensorIntoWorkArea());
    const std::string param = WorkArea() + "param/";
    std::filesystem::rename(param + "system.sys", param + "SYSTEM.SYS");
    for (const auto& entry : std::filesystem::recursive_directory_iterator(WorkArea() + "image/"))
        if (entry.path().filename() == "image.inf")
            std::filesystem::rename(entry.path(), entry.path().parent_path() / "IMAGE.INF");
    Put(sensor2_.Path(), "system.sys", SystemFile("5000717", "RDA410K ", 77));
    ASSERT_TRUE(StartSim(second_, sensor2_.Path()));
    SetWrite(WRITE_PARAMETER, 1);
    SetWrite(WRITE_PICTURE, 1);
    SetWrite(WRITE_MULTISEND, 0);
    CDlgFileView* browser = app_->MainFrame()->ImageBrowser();
    app_->ResetImageBrowser(kCapturedGroups, true);
    ASSERT_GT(browser->InfoList()->topLevelItemCount(), 0);
    browser->InfoList()->setCurrentItem(browser->InfoList()->topLevelItem(0));
    ClickStart();
    TriggerMenuItem(ID_TRANSFER_WRITE);
    EXPECT_EQ(host_.MessageIds(), std::vector<uint32_t>{IDS_WRITE_COMPLETED});
    EXPECT_TRUE(FileBytes(sensor2_.Path() + "system.sys") == FileBytes(param + "SYSTEM.SYS"))
        << "the sensor's system file is the project's SYSTEM.SYS";
    std::vector<std::string> infos;
    for (const std::string& name : Tree(sensor2_.Path()))
        if (name.find("image.inf") != std::string::npos)
            infos.push_back(name);
    ASSERT_EQ(infos.size(), 1u);
    const std::string info = FileBytes(sensor2_.Path() + infos[0]);
    EXPECT_EQ(info.substr(0, info.find_first_of("\r\n")), "objtype = 0012");
}

// The sensor is lost during a Write: the request that finds it gone ends the write, naming the
// sensor above the text of a failed transmission (it refused nothing), and no further file or
// image is tried on a connection of its own.
TEST_F(SensorReachTest, ASensorLostDuringAWriteEndsTheWriteAtTheFirstRequestThatFindsItGone)
{
    ASSERT_NO_FATAL_FAILURE(ReadSensorIntoWorkArea());
    // Each group lists a second image, so that a loss at the first has more of the write after it.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(WorkArea() + "image/"))
        if (entry.path().filename() == "image.inf") {
            const std::string folder = entry.path().parent_path().string() + "/";
            ASSERT_TRUE(WriteWholeFile(entry.path().string(), FileBytes(entry.path().string()) + "image = 000009\r\n"));
            Put(folder, "000009.bmp", Bytes(2000, 9));
        }
    CDlgFileView* browser = app_->MainFrame()->ImageBrowser();
    app_->ResetImageBrowser(kCapturedGroups, true);
    ASSERT_GT(browser->InfoList()->topLevelItemCount(), 0);
    browser->InfoList()->setCurrentItem(browser->InfoList()->topLevelItem(0));
    SetWrite(WRITE_PARAMETER, 1);
    SetWrite(WRITE_PICTURE, 1);
    SetWrite(WRITE_MULTISEND, 0);
    struct Case {
        const char* label;
        const char* command; // lost at its first request
        // Connections tried after it: one where the loss came on a connection in use (the
        // next request's fresh one finds the sensor gone), none where the lost request was
        // the first of its connection.
        size_t opens;
    };
    const Case cases[] = {
        {"a setting file", "P14", 1},
        {"an image folder's information", "I32", 0},
        {"an image", "I34", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        host_.ClearMessages();
        TempFolder sensor;
        Put(sensor.Path(), "system.sys", SystemFile("5000717", "RDA410K ", 77));
        TempFolder journal;
        const std::string journalFile = journal.Path() + "journal.txt";
        ASSERT_TRUE(StartSim(second_, sensor.Path(),
                             {"--journal", journalFile, "--fault", std::string("gone:") + c.command + ":1"}));
        ClickStart();
        TriggerMenuItem(ID_TRANSFER_WRITE);
        ASSERT_EQ(host_.MessageIds(), std::vector<uint32_t>{3232});
        EXPECT_EQ(host_.Messages()[0].text, SensorLine(second_.ToolPort(), "Connection reset by peer") +
                                                QStringLiteral("\n") + app_->Strings().Text(3232));
        ASSERT_EQ(second_.Stop(), 0);
        const std::vector<std::string> after = TrafficAfter(JournalLines(journalFile), c.command);
        EXPECT_EQ(after.size(), c.opens) << "no request, and no connection per remaining file";
        for (const std::string& line : after)
            EXPECT_EQ(line.rfind("open ", 0), 0u) << line;
    }
}

// A Write cancelled during a late P12 block, the sensor at data version 5,000,717: the box
// counts the files that went whole of those the write was to send, and says the sensor keeps
// them only where its write was closed. A second Cancel (Escape) that stops waiting for the
// closing D41, a D41 the sensor refuses and a refused file (which leaves the write unclosed)
// leave that open; another .sys, passed by unsent, and a file whose title names no type,
// which the write never sends, are not counted.
TEST_F(SensorReachTest, ACancelledWriteCountsOnlyWhatWentAndSaysTheSensorKeepsItOnlyWhenKnown)
{
    ASSERT_NO_FATAL_FAILURE(ReadSensorIntoWorkArea());
    const std::string param = WorkArea() + "param/";
    SetWrite(WRITE_PARAMETER, 1);
    SetWrite(WRITE_PICTURE, 0);
    SetWrite(WRITE_MULTISEND, 0);
    const QString kept = QStringLiteral(
        "8 of the 9 setting files had been sent before the cancel: they stay on the sensor beside the files it held "
        "before.\nTransmission and reception are canceled.");
    const QString unknown = QStringLiteral(
        "8 of the 9 setting files had been sent before the cancel; the sensor did not confirm the end of the write, "
        "so whether it keeps them is not known.\nTransmission and reception are canceled.");
    struct Case {
        const char* label;
        std::vector<std::string> faults;
        const char* extra; // a file put into the project beside its own (sorted before 0012.typ)
        bool stopWaiting;  // a second Cancel while the closing D41 waits for its answer
        QString text;
    };
    const Case cases[] = {
        {"the closing D41 refused", {"--fault", "refuse:D41"}, nullptr, false, unknown},
        {"another .sys passed by", {}, "0005.sys", false, kept},
        {"a title that names no type", {}, "0002x.inf", false, unknown},
        {"the closing D41 not waited for", {"--fault", "hold:D41"}, nullptr, true, unknown},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        host_.ClearMessages();
        if (c.extra != nullptr)
            Put(param, c.extra, Bytes(34, 5));
        TempFolder sensor;
        Put(sensor.Path(), "system.sys", SystemFile("5000717", "RDA410K ", 77));
        std::vector<std::string> arguments = {"--journal", "-", "--fault", "hold:P12:3"};
        arguments.insert(arguments.end(), c.faults.begin(), c.faults.end());
        ASSERT_TRUE(StartSim(second_, sensor.Path(), arguments));
        int typeBlocks = 0;
        CancelWhen(
            second_,
            [&](const std::string& line) {
                return line.rfind("request ", 0) == 0 && line.find(" P12 ") != std::string::npos && ++typeBlocks == 3;
            },
            [&](CDlgParamup& dialog) {
                if (!c.stopWaiting)
                    return true;
                for (std::string line; !(line = second_.ReadLine(std::chrono::milliseconds(1))).empty();)
                    if (line.rfind("request ", 0) == 0 && line.find(" D41 ") != std::string::npos) {
                        QTest::keyClick(&dialog, Qt::Key_Escape);
                        return true;
                    }
                return false;
            });
        TriggerMenuItem(ID_TRANSFER_WRITE);
        ASSERT_EQ(host_.MessageIds(), std::vector<uint32_t>{IDS_TRANSFER_CANCELLED});
        EXPECT_EQ(host_.Messages()[0].text, c.text);
        EXPECT_EQ(::kill(second_.Pid(), SIGUSR1), 0);
        ASSERT_EQ(second_.Stop(), 0);
        if (c.extra != nullptr)
            std::filesystem::remove(param + c.extra);
    }
}

// A Write cancelled while a file's last block is held or on its way, in system-first mode: the
// sensor takes that file whole before the closing D41, and the box counts it, so that its
// count is the number of files the sensor holds afterwards. A cancel that holds a file's
// first block leaves that file unsent and uncounted.
TEST_F(SensorReachTest, ACancelledWriteCountsTheFileWhoseLastBlockTheSensorTookAfterTheClick)
{
    ASSERT_NO_FATAL_FAILURE(ReadSensorIntoWorkArea());
    SetWrite(WRITE_PARAMETER, 1);
    SetWrite(WRITE_PICTURE, 0);
    SetWrite(WRITE_MULTISEND, 0);
    struct Case {
        const char* label;
        std::vector<std::string> faults;
        int block; // the P12 request the cancel is clicked at: 0012.typ, the last file, goes in 3 and 4
        int sent;
    };
    const Case cases[] = {
        {"the first block of the last file held", {"--fault", "hold:P12:3"}, 3, 8},
        {"the last block of the last file held", {"--fault", "hold:P12:4"}, 4, 9},
        {"the last block of the last file late", {"--fault", "late:P12:4", "--late-ms", "2000"}, 4, 9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        host_.ClearMessages();
        TempFolder sensor;
        Put(sensor.Path(), "system.sys", SystemFile("5000717", "RDA410K ", 77));
        std::vector<std::string> arguments = {"--journal", "-"};
        arguments.insert(arguments.end(), c.faults.begin(), c.faults.end());
        ASSERT_TRUE(StartSim(second_, sensor.Path(), arguments));
        int typeBlocks = 0;
        CancelWhen(second_, [&](const std::string& line) {
            return line.rfind("request ", 0) == 0 && line.find(" P12 ") != std::string::npos &&
                   ++typeBlocks == c.block;
        });
        TriggerMenuItem(ID_TRANSFER_WRITE);
        EXPECT_EQ(::kill(second_.Pid(), SIGUSR1), 0);
        ASSERT_EQ(second_.Stop(), 0);
        int held = 0;
        for (const auto& entry : std::filesystem::directory_iterator(sensor.Path()))
            held += entry.is_regular_file() ? 1 : 0;
        EXPECT_EQ(held, c.sent);
        ASSERT_EQ(host_.MessageIds(), std::vector<uint32_t>{IDS_TRANSFER_CANCELLED});
        EXPECT_EQ(host_.Messages()[0].text,
                  QStringLiteral("%1 of the 9 setting files had been sent before the cancel: they stay on the sensor "
                                 "beside the files it held before.\nTransmission and reception are canceled.")
                      .arg(held));
    }
}

// The project spells its system file and a type file in capitals: the write sends them, the
// sensor sends them back as system.sys and 0001.typ, and a Verify right after finds them
// equal; a byte changed on the sensor under that spelling still fails it.
TEST_F(SensorReachTest, AVerifyRightAfterTheWriteFindsTheFilesTheSensorSpellsItsOwnWay)
{
    ASSERT_NO_FATAL_FAILURE(ReadSensorIntoWorkArea());
    const std::string param = WorkArea() + "param/";
    std::filesystem::rename(param + "system.sys", param + "SYSTEM.SYS");
    std::filesystem::rename(param + "0001.typ", param + "0001.TYP");
    Put(sensor2_.Path(), "system.sys", SystemFile("5000717", "RDA410K ", 77));
    ASSERT_TRUE(StartSim(second_, sensor2_.Path()));
    SetWrite(WRITE_PARAMETER, 1);
    SetWrite(WRITE_PICTURE, 0);
    SetWrite(WRITE_MULTISEND, 0);
    ClickStart();
    TriggerMenuItem(ID_TRANSFER_WRITE);
    ASSERT_EQ(host_.MessageIds(), std::vector<uint32_t>{IDS_WRITE_COMPLETED});
    ASSERT_TRUE(FileBytes(sensor2_.Path() + "0001.typ") == FileBytes(param + "0001.TYP"));

    host_.ClearMessages();
    ClickStart();
    TriggerMenuItem(ID_TRANSFER_VERIFY);
    EXPECT_EQ(host_.MessageIds(), std::vector<uint32_t>{IDS_VERIFY_SUCCEEDED});

    std::string changed = FileBytes(sensor2_.Path() + "0001.typ");
    changed[1000] = static_cast<char>(changed[1000] ^ 1);
    ASSERT_TRUE(WriteWholeFile(sensor2_.Path() + "0001.typ", changed));
    host_.ClearMessages();
    ClickStart();
    TriggerMenuItem(ID_TRANSFER_VERIFY);
    EXPECT_EQ(host_.MessageIds(), std::vector<uint32_t>{IDS_VERIFY_FAILED});
}

} // namespace
