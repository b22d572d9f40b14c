// The Write mode's run with the multisend list as one state at a time: every worker notice is
// posted, as the worker posts it, in every state the run can stand in, and what the user sees
// after it (the buttons, the rows, the boxes) and where the run stands are checked. A notice a
// state does not take changes nothing; a cancel whose step never reports its end still leaves
// a way out that tells what was left undone; a notice that comes after that changes nothing.
#include <cerrno>
#include <optional>

#include <QTest>

#include "link/client_worker.h"
#include "link/received_file_failure.h"
#include "loader/loader_strings.h"
#include "tests/loader/transfer_fixture.h"

namespace {

// A notice as the worker posts it (channel 1 to channel 0), with a name for failure messages.
struct Notice {
    const char* name;
    std::function<void(CMsgQueue&)> post;
};

const std::vector<Notice>& Notices()
{
    static const std::vector<Notice> notices = {
        {"search done", [](CMsgQueue& q) { q.PostInt(QUEUE_WORKER, QUEUE_GUI, WN_SEARCH_DONE, 1); }},
        {"write file", [](CMsgQueue& q) { q.PostIntStr(QUEUE_WORKER, QUEUE_GUI, WN_WRITE_FILE, 21, "system.sys"); }},
        {"write cancelled", [](CMsgQueue& q) { q.Post(QUEUE_WORKER, QUEUE_GUI, WN_WRITE_CANCELLED); }},
        {"write done", [](CMsgQueue& q) { q.Post(QUEUE_WORKER, QUEUE_GUI, WN_WRITE_DONE); }},
        {"read file", [](CMsgQueue& q) { q.PostIntStr(QUEUE_WORKER, QUEUE_GUI, WN_READ_FILE, 21, "system.tmp"); }},
        {"read cancelled", [](CMsgQueue& q) { q.Post(QUEUE_WORKER, QUEUE_GUI, WN_READ_CANCELLED); }},
        {"read done", [](CMsgQueue& q) { q.PostIntStr(QUEUE_WORKER, QUEUE_GUI, WN_READ_DONE, 0, "P00"); }},
        {"progress", [](CMsgQueue& q) { q.PostInt(QUEUE_WORKER, QUEUE_GUI, WN_WRITE_PROGRESS, 50); }},
        {"write failed", [](CMsgQueue& q) { q.PostInt2Str(QUEUE_WORKER, QUEUE_GUI, WN_OP_FAILED, 9, 21, "system.sys"); }},
        {"read failed",
         [](CMsgQueue& q) { q.PostInt3Str(QUEUE_WORKER, QUEUE_GUI, WN_READ_FAILED, 9, READ_FAILED_MARK, 21, "P00"); }},
        {"busy", [](CMsgQueue& q) { q.Post(QUEUE_WORKER, QUEUE_GUI, WN_BUSY); }},
        {"version", [](CMsgQueue& q) { q.PostInt2(QUEUE_WORKER, QUEUE_GUI, WN_VERSION, 21, 5000717); }},
        {"mode change", [](CMsgQueue& q) { q.PostIntStr(QUEUE_WORKER, QUEUE_GUI, WN_MODE_CHANGE_START, 21, "7"); }},
        {"value read", [](CMsgQueue& q) { q.PostIntStr(QUEUE_WORKER, QUEUE_GUI, WN_VALUE_READ_START, 21, "none"); }},
        {"value", [](CMsgQueue& q) { q.PostInt(QUEUE_WORKER, QUEUE_GUI, WN_VALUE, 7); }},
    };
    return notices;
}

// What the user sees of the dialog, and where its run stands.
struct Seen {
    TransferRun run = TransferRun::Idle;
    bool start = false;
    bool cancel = false;
    bool option = false;
    std::vector<QString> rows;
    std::vector<uint32_t> boxes;
    bool ended = false;

    bool operator==(const Seen&) const = default;
};

void PrintTo(const Seen& seen, std::ostream* out)
{
    *out << TransferRunName(seen.run) << " start " << seen.start << " cancel " << seen.cancel << " option "
         << seen.option << " rows";
    for (const QString& row : seen.rows)
        *out << " \"" << row.toStdString() << '"';
    *out << " boxes";
    for (const uint32_t box : seen.boxes)
        *out << ' ' << box;
    *out << (seen.ended ? " ended" : "");
}

// The states a run of two rows can be driven to, by the notices that lead there.
enum class Drive {
    Idle,
    Switching,
    ReadingSystemFile,
    Writing,
    SwitchingBack,
    CancellingARead,
    CancellingAReadThatEnded,
    CancellingAWrite,
    CancellingTheSwitchBack,
};

struct DriveRow {
    Drive drive;
    const char* name;
};
constexpr DriveRow kDrives[] = {
    {Drive::Idle, "idle"},
    {Drive::Switching, "switching"},
    {Drive::ReadingSystemFile, "reading the system file"},
    {Drive::Writing, "writing"},
    {Drive::SwitchingBack, "switching back"},
    {Drive::CancellingARead, "cancelling a read"},
    {Drive::CancellingAReadThatEnded, "cancelling a read that has ended"},
    {Drive::CancellingAWrite, "cancelling a write"},
    {Drive::CancellingTheSwitchBack, "cancelling the switch back"},
};

const QString kSending = QStringLiteral("Sending.");
const QString kFinish = QStringLiteral("Finish");
const QString kFailure = QStringLiteral("Failure");

// A notice a state takes, and what follows (every other pair leaves all as it was).
struct Taken {
    Drive drive;
    const char* notice;
    Seen after;
};

Seen S(TransferRun run, bool start, bool cancel, bool option, std::vector<QString> rows,
       std::vector<uint32_t> boxes = {})
{
    return Seen{run, start, cancel, option, std::move(rows), std::move(boxes), false};
}

using R = TransferRun;

const std::vector<Taken>& TakenTable()
{
    // Cancel comes on with a file or command notice of a step under way, or with a busy answer
    // to it (not while cancelling).
    static const std::vector<Taken> table = {
        // The value read: it switches the sensor; its end asks for the system file.
        {Drive::Switching, "write file", S(R::Switching, false, true, false, {kSending, {}})},
        {Drive::Switching, "read file", S(R::Switching, false, true, false, {kSending, {}})},
        {Drive::Switching, "mode change", S(R::Switching, false, true, false, {kSending, {}})},
        {Drive::Switching, "value read", S(R::Switching, false, true, false, {kSending, {}})},
        {Drive::Switching, "busy", S(R::Switching, false, true, false, {kSending, {}})},
        {Drive::Switching, "write done", S(R::ReadingSystemFile, false, false, false, {kSending, {}})},
        // Failed before the sensor was switched: the row fails, the next starts.
        {Drive::Switching, "write failed", S(R::Switching, false, false, false, {kFailure, kSending})},
        {Drive::Switching, "read failed", S(R::Switching, false, false, false, {kFailure, kSending})},
        // The read of the system file: its end writes the setting data; its failure or a cancel
        // switches the sensor back.
        {Drive::ReadingSystemFile, "write file", S(R::ReadingSystemFile, false, true, false, {kSending, {}})},
        {Drive::ReadingSystemFile, "read file", S(R::ReadingSystemFile, false, true, false, {kSending, {}})},
        {Drive::ReadingSystemFile, "mode change", S(R::ReadingSystemFile, false, true, false, {kSending, {}})},
        {Drive::ReadingSystemFile, "value read", S(R::ReadingSystemFile, false, true, false, {kSending, {}})},
        {Drive::ReadingSystemFile, "busy", S(R::ReadingSystemFile, false, true, false, {kSending, {}})},
        {Drive::ReadingSystemFile, "read done", S(R::Writing, false, false, false, {kSending, {}})},
        {Drive::ReadingSystemFile, "read cancelled", S(R::SwitchingBack, false, false, false, {kSending, {}})},
        {Drive::ReadingSystemFile, "write failed", S(R::SwitchingBack, false, false, false, {kSending, {}})},
        {Drive::ReadingSystemFile, "read failed", S(R::SwitchingBack, false, false, false, {kSending, {}})},
        // The write: its end or its failure switches the sensor back.
        {Drive::Writing, "write file", S(R::Writing, false, true, false, {kSending, {}})},
        {Drive::Writing, "read file", S(R::Writing, false, true, false, {kSending, {}})},
        {Drive::Writing, "mode change", S(R::Writing, false, true, false, {kSending, {}})},
        {Drive::Writing, "value read", S(R::Writing, false, true, false, {kSending, {}})},
        {Drive::Writing, "busy", S(R::Writing, false, true, false, {kSending, {}})},
        {Drive::Writing, "write done", S(R::SwitchingBack, false, false, false, {kSending, {}})},
        {Drive::Writing, "write failed", S(R::SwitchingBack, false, false, false, {kSending, {}})},
        {Drive::Writing, "read failed", S(R::SwitchingBack, false, false, false, {kSending, {}})},
        // The switch back: done, the row is finished; failed, the row fails; the next starts.
        {Drive::SwitchingBack, "write file", S(R::SwitchingBack, false, true, false, {kSending, {}})},
        {Drive::SwitchingBack, "read file", S(R::SwitchingBack, false, true, false, {kSending, {}})},
        {Drive::SwitchingBack, "mode change", S(R::SwitchingBack, false, true, false, {kSending, {}})},
        {Drive::SwitchingBack, "value read", S(R::SwitchingBack, false, true, false, {kSending, {}})},
        {Drive::SwitchingBack, "busy", S(R::SwitchingBack, false, true, false, {kSending, {}})},
        {Drive::SwitchingBack, "write done", S(R::Switching, false, false, false, {kFinish, kSending})},
        {Drive::SwitchingBack, "write failed", S(R::Switching, false, false, false, {kFailure, kSending})},
        {Drive::SwitchingBack, "read failed", S(R::Switching, false, false, false, {kFailure, kSending})},
        // While cancelling, the cut step's own end comes first and is kept (Cancel comes on, to
        // stop waiting should the cancel's notice never come); the cancel's notice, the last,
        // switches the sensor back before the run ends.
        {Drive::CancellingARead, "write cancelled", S(R::SwitchingBack, false, false, false, {kSending, {}})},
        {Drive::CancellingARead, "write done", S(R::Cancelling, false, true, false, {kSending, {}})},
        {Drive::CancellingARead, "read done", S(R::Cancelling, false, true, false, {kSending, {}})},
        {Drive::CancellingARead, "read cancelled", S(R::Cancelling, false, true, false, {kSending, {}})},
        {Drive::CancellingARead, "read failed", S(R::Cancelling, false, true, false, {kSending, {}})},
        {Drive::CancellingARead, "write failed", S(R::Cancelling, false, true, false, {kSending, {}})},
        {Drive::CancellingAReadThatEnded, "write cancelled", S(R::SwitchingBack, false, false, false, {kSending, {}})},
        {Drive::CancellingAWrite, "write cancelled", S(R::SwitchingBack, false, false, false, {kSending, {}})},
        {Drive::CancellingAWrite, "write done", S(R::Cancelling, false, true, false, {kSending, {}})},
        {Drive::CancellingAWrite, "read done", S(R::Cancelling, false, true, false, {kSending, {}})},
        {Drive::CancellingAWrite, "read cancelled", S(R::Cancelling, false, true, false, {kSending, {}})},
        {Drive::CancellingAWrite, "write failed", S(R::Cancelling, false, true, false, {kSending, {}})},
        {Drive::CancellingAWrite, "read failed", S(R::Cancelling, false, true, false, {kSending, {}})},
        // A switch back cut short: the cancel's notice ends the run, and the sensor is named.
        {Drive::CancellingTheSwitchBack, "write cancelled",
         S(R::Idle, true, true, true, {{}, {}}, {IDS_TRANSFER_CANCELLED, IDS_MULTISEND_LEFT_SWITCHED})},
        {Drive::CancellingTheSwitchBack, "write done", S(R::Cancelling, false, true, false, {kSending, {}})},
        {Drive::CancellingTheSwitchBack, "read done", S(R::Cancelling, false, true, false, {kSending, {}})},
        {Drive::CancellingTheSwitchBack, "read cancelled", S(R::Cancelling, false, true, false, {kSending, {}})},
        {Drive::CancellingTheSwitchBack, "write failed", S(R::Cancelling, false, true, false, {kSending, {}})},
        {Drive::CancellingTheSwitchBack, "read failed", S(R::Cancelling, false, true, false, {kSending, {}})},
    };
    return table;
}

class TransferRunTableTest : public TransferTest {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(StartWithoutThreads());
        SetEther(ETHER_SELECT_METHOD_IP, SELECT_METHOD_MANUAL);
        SetEther(ETHER_RD_IPADDRESS, PackIpAddress({127, 0, 0, 1}));
        SetCommon(COMMON_TERM, kStation);
        SetWrite(WRITE_PARAMETER, 1);
        SetWrite(WRITE_PICTURE, 0);
        SetWrite(WRITE_MULTISEND, 1);
        ASSERT_TRUE(WriteWholeFile(program_.Path() + "multisend01.ini", "21,127.0.0.21\r\n22,127.0.0.22\r\n"));
        // The staged project and, as the read of the system file leaves it, the sensor's.
        Put(Temp(), "param/system.sys", SystemFile("5000717", "RDA410K ", 3));
        Put(Temp(), "param/system.tmp", SystemFile("5000717", "RDA410K ", 4));
    }

    // Posts the notice and lets the main window hand it to the dialog.
    void Post(const std::function<void(CMsgQueue&)>& post)
    {
        CMsgQueue& queue = app_->Link().queue;
        post(queue);
        EXPECT_TRUE(QTest::qWaitFor([&] { return queue.CountMessages(QUEUE_GUI) == 0; }, kWait));
        QCoreApplication::processEvents();
    }
    void Post(const char* name)
    {
        for (const Notice& notice : Notices())
            if (std::string(notice.name) == name)
                return Post(notice.post);
        ADD_FAILURE() << "no notice " << name;
    }

    Seen Look(CDlgParamup& dialog) const
    {
        return Seen{dialog.Run(),
                    dialog.GetDlgItem(IDOK)->isEnabled(),
                    dialog.GetDlgItem(IDCANCEL)->isEnabled(),
                    dialog.GetDlgItem(IDC_TRANSFER_OPTION)->isEnabled(),
                    States(dialog),
                    host_.MessageIds(),
                    dialog.IsEnded()};
    }

    // Drives the opened dialog to the state, as the user and the worker would.
    void DriveTo(CDlgParamup& dialog, Drive drive)
    {
        if (drive == Drive::Idle)
            return;
        ClickButton(dialog, IDOK);
        if (drive == Drive::Switching)
            return;
        Post("value read");
        Post("value");
        Post("write done");
        if (drive == Drive::ReadingSystemFile)
            return;
        if (drive == Drive::CancellingARead || drive == Drive::CancellingAReadThatEnded) {
            Post("read file");
            ClickButton(dialog, IDCANCEL);
            if (drive == Drive::CancellingAReadThatEnded)
                Post("read failed");
            return;
        }
        Post("read file");
        Post("read done");
        if (drive == Drive::Writing)
            return;
        if (drive == Drive::CancellingAWrite) {
            Post("write file");
            ClickButton(dialog, IDCANCEL);
            return;
        }
        Post("write file");
        Post("write done");
        if (drive == Drive::SwitchingBack)
            return;
        // Cancelling the switch back: the first Cancel lets it end, the second cuts it.
        Post("mode change");
        ClickButton(dialog, IDCANCEL);
        ClickButton(dialog, IDCANCEL);
    }

    // Opens the dialog, drives it to the state, and runs `then` with it; the dialog is closed
    // afterwards.
    void InState(Drive drive, const std::function<void(CDlgParamup&)>& then)
    {
        host_.QueueModal([&](CDialog& modal) {
            auto& dialog = dynamic_cast<CDlgParamup&>(modal);
            DriveTo(dialog, drive);
            TakeWorkerPosts();
            host_.ClearMessages();
            then(dialog);
            if (!dialog.IsEnded())
                dialog.EndDialog(IDCANCEL);
        });
        Run(TRANSFER_MODE_WRITE);
    }
};

TEST_F(TransferRunTableTest, EveryNoticeInEveryStateDoesWhatTheStateAllows)
{
    for (const DriveRow& state : kDrives) {
        for (const Notice& notice : Notices()) {
            SCOPED_TRACE(std::string(state.name) + " / " + notice.name);
            std::optional<Seen> expected;
            for (const Taken& taken : TakenTable())
                if (taken.drive == state.drive && std::string(taken.notice) == notice.name)
                    expected = taken.after;
            InState(state.drive, [&](CDlgParamup& dialog) {
                const Seen before = Look(dialog);
                Post(notice.post);
                const Seen after = Look(dialog);
                EXPECT_EQ(after, expected.value_or(before));
                // A notice that changes nothing asks nothing of the worker either.
                if (!expected) {
                    EXPECT_EQ(TakeWorkerPosts().size(), 0u);
                }
            });
        }
    }
}

// Each state the table drives to is the one the run says it stands in.
TEST_F(TransferRunTableTest, TheDrivenStatesAreTheRunsOwn)
{
    const std::pair<Drive, TransferRun> states[] = {
        {Drive::Idle, R::Idle},
        {Drive::Switching, R::Switching},
        {Drive::ReadingSystemFile, R::ReadingSystemFile},
        {Drive::Writing, R::Writing},
        {Drive::SwitchingBack, R::SwitchingBack},
        {Drive::CancellingARead, R::Cancelling},
        {Drive::CancellingAReadThatEnded, R::Cancelling},
        {Drive::CancellingAWrite, R::Cancelling},
        {Drive::CancellingTheSwitchBack, R::Cancelling},
    };
    for (const auto& [drive, run] : states) {
        SCOPED_TRACE(static_cast<int>(drive));
        InState(drive, [&, run = run](CDlgParamup& dialog) { EXPECT_EQ(dialog.Run(), run) << TransferRunName(dialog.Run()); });
    }
}

// A cancel whose notice never comes: the read of the system file was cut and reported its end,
// and the worker's answer to the cancel never comes. Cancel is on again and says what it
// leaves; pressed, the run ends with the buttons back, the row emptied, and the sensor named
// as left on the transfer's object type. A notice that comes after all changes nothing.
// Escape does the same while nothing at all has come, and the close box too.
TEST_F(TransferRunTableTest, ACancelWhoseStepNeverEndsStillEndsTheRunAndNamesTheSensorLeft)
{
    struct Case {
        const char* label;
        Drive drive;
        std::function<void(CDlgParamup&)> stop;
    };
    const Case cases[] = {
        {"Cancel again", Drive::CancellingAReadThatEnded,
         [](CDlgParamup& dialog) { ClickButton(dialog, IDCANCEL); }},
        {"Escape", Drive::CancellingARead,
         [](CDlgParamup& dialog) { QTest::keyClick(&dialog, Qt::Key_Escape); }},
        {"close box", Drive::CancellingARead, [](CDlgParamup& dialog) { dialog.close(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        InState(c.drive, [&](CDlgParamup& dialog) {
            if (c.drive == Drive::CancellingAReadThatEnded) {
                EXPECT_EQ(dialog.GetDlgItemText(IDC_TRANSFER_INFO),
                          QStringLiteral("The transmission is being canceled: the cancel for station number(21) has "
                                         "not been confirmed yet.\nPress \"Cancel\" again to stop waiting and leave "
                                         "it on objtype 31."));
            }
            c.stop(dialog);
            EXPECT_EQ(Look(dialog), S(R::Idle, true, true, true, {{}, {}},
                                      {IDS_TRANSFER_CANCELLED, IDS_MULTISEND_LEFT_SWITCHED}));
            ASSERT_EQ(host_.Messages().size(), 2u);
            EXPECT_EQ(host_.Messages()[1].text,
                      QStringLiteral("The switch back to their own objtype was cut short or failed for these sensors:\n"
                                     "Station number(21) 127.0.0.21: objtype 31 (its own objtype: 7)\n"
                                     "Check the objtype of each on the sensor."));
            EXPECT_EQ(TakeWorkerPosts().size(), 0u) << "nothing more was asked of the sensor";
            const Seen ended = Look(dialog);
            for (const char* late : {"read done", "write cancelled", "write done", "read failed"}) {
                SCOPED_TRACE(late);
                Post(late);
                EXPECT_EQ(Look(dialog), ended);
                EXPECT_EQ(TakeWorkerPosts().size(), 0u);
            }
            // And the dialog is as usable as ever: Cancel closes it.
            ClickButton(dialog, IDCANCEL);
            EXPECT_TRUE(dialog.IsEnded());
        });
    }
}

// Escape while a step has reported nothing yet (Cancel still off) cancels it as Cancel would;
// a second Escape stops waiting. Without the list the run ends with the dialog.
TEST_F(TransferRunTableTest, EscapeBeforeTheFirstNoticeCancelsAndASecondOneStopsWaiting)
{
    InState(Drive::Switching, [&](CDlgParamup& dialog) {
        ASSERT_FALSE(dialog.GetDlgItem(IDCANCEL)->isEnabled());
        QTest::keyClick(&dialog, Qt::Key_Escape);
        EXPECT_EQ(dialog.Run(), R::Cancelling);
        const std::vector<QueueMessage> posts = TakeWorkerPosts();
        ASSERT_EQ(posts.size(), 1u);
        EXPECT_EQ(posts[0].code, WC_WRITE_CANCEL);
        QTest::keyClick(&dialog, Qt::Key_Escape);
        // Nothing was switched yet: nothing is named.
        EXPECT_EQ(Look(dialog), S(R::Idle, true, true, true, {{}, {}}, {IDS_TRANSFER_CANCELLED}));
    });
    SetWrite(WRITE_MULTISEND, 0);
    InState(Drive::Switching, [&](CDlgParamup& dialog) {
        QTest::keyClick(&dialog, Qt::Key_Escape);
        QTest::keyClick(&dialog, Qt::Key_Escape);
        EXPECT_TRUE(dialog.IsEnded());
        EXPECT_EQ(host_.MessageIds(), std::vector<uint32_t>{IDS_TRANSFER_CANCELLED});
    });
}

// A busy answer before the step has reported anything turns Cancel on, and the button then
// does what Escape does without it: the step is cancelled (the switch back is let end first),
// and the run stands where Escape leaves it.
TEST_F(TransferRunTableTest, CancelAfterABusyAnswerDoesWhatEscapeDoes)
{
    struct Case {
        Drive drive;
        const char* label;
        std::vector<int32_t> posts; // what the cancel asks of the worker
    };
    const Case cases[] = {
        {Drive::Switching, "switching", {WC_WRITE_CANCEL}},
        {Drive::ReadingSystemFile, "reading the system file", {WC_WRITE_CANCEL}},
        {Drive::Writing, "writing", {WC_WRITE_CANCEL}},
        // The first cancel of a switch back lets it end: nothing is asked yet.
        {Drive::SwitchingBack, "switching back", {}},
    };
    const auto codes = [this] {
        std::vector<int32_t> posted;
        for (const QueueMessage& message : TakeWorkerPosts())
            posted.push_back(message.code);
        return posted;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        Seen byEscape;
        InState(c.drive, [&](CDlgParamup& dialog) {
            ASSERT_FALSE(dialog.GetDlgItem(IDCANCEL)->isEnabled());
            QTest::keyClick(&dialog, Qt::Key_Escape);
            byEscape = Look(dialog);
            EXPECT_EQ(codes(), c.posts);
        });
        InState(c.drive, [&](CDlgParamup& dialog) {
            Post("busy");
            ClickButton(dialog, IDCANCEL);
            const Seen byCancel = Look(dialog);
            EXPECT_EQ(codes(), c.posts);
            // What differs is only the button the busy answer turned on.
            EXPECT_TRUE(byCancel.run == byEscape.run && byCancel.rows == byEscape.rows &&
                        byCancel.boxes == byEscape.boxes && byCancel.ended == byEscape.ended)
                << ::testing::PrintToString(byCancel) << " / " << ::testing::PrintToString(byEscape);
        });
    }
}

// The cut step's end and then the cancel's notice: what the end said decides. A switch back
// reported done leaves the row finished and names no sensor; one reported failed fails the row
// and names it; a read that ended is followed by the switch back.
TEST_F(TransferRunTableTest, TheCancelsNoticeGoesOnByTheEndOfTheCutStepThatCameBefore)
{
    struct Case {
        Drive drive;
        const char* end;
        Seen after;
    };
    const Case cases[] = {
        {Drive::CancellingTheSwitchBack, "write done", S(R::Idle, true, true, true, {kFinish, {}}, {IDS_TRANSFER_CANCELLED})},
        {Drive::CancellingTheSwitchBack, "write failed",
         S(R::Idle, true, true, true, {kFailure, {}}, {IDS_TRANSFER_CANCELLED, IDS_MULTISEND_LEFT_SWITCHED})},
        {Drive::CancellingARead, "read done", S(R::SwitchingBack, false, false, false, {kSending, {}})},
        {Drive::CancellingAWrite, "write done", S(R::SwitchingBack, false, false, false, {kSending, {}})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.end);
        InState(c.drive, [&](CDlgParamup& dialog) {
            Post(c.end);
            Post("write cancelled");
            EXPECT_EQ(Look(dialog), c.after);
        });
    }
}

TEST(TransferRun, EveryStateHasANameAndTakesNoUnknownOperation)
{
    for (const TransferRun run : kTransferRuns) {
        EXPECT_STRNE(TransferRunName(run), "?");
        EXPECT_FALSE(TransferRunTakes(run, 0));
        EXPECT_FALSE(TransferRunTakes(run, OP_VALUE + 1));
        // No state of the Write mode takes the version read-out's box.
        EXPECT_FALSE(TransferRunTakes(run, OP_VERSION));
    }
}

} // namespace

namespace {

// A row whose read of the system file could not make or write system.tmp says which file and
// why, as the box of a run without the list does: the row's tip carries the same lines.
TEST_F(TransferRunTableTest, ARowWhoseSystemFileCouldNotBeKeptNamesTheFileAndTheCause)
{
    struct Case {
        const char* label;
        int error;
        int cause;
        QString shown; // the file or folder the row names
        QString why;
    };
    const Case cases[] = {
        {"not created", TE_FILE_CREATE, EACCES, QString::fromStdString(program_.Path() + "temp/param"),
         QStringLiteral("Permission denied")},
        {"not written", TE_FILE_WRITE, ENOSPC, QString::fromStdString(program_.Path() + "temp/param/system.tmp"),
         QStringLiteral("No space left on device")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        InState(Drive::ReadingSystemFile, [&](CDlgParamup& dialog) {
            Post("read file");
            const std::string failure = FormatReceivedFileFailure({c.cause, "temp/param/system.tmp"});
            Post([&](CMsgQueue& q) {
                q.PostInt3Str(QUEUE_WORKER, QUEUE_GUI, WN_READ_FAILED, c.error, READ_FAILED_MARK, 21, failure);
            });
            // The sensor is switched back, and the row ends failed.
            Post("write done");
            ASSERT_EQ(States(dialog).at(0), kFailure);
            const QString tip = dialog.RowFailure(0);
            EXPECT_TRUE(tip.contains(c.shown)) << tip.toStdString();
            EXPECT_TRUE(tip.contains(c.why)) << tip.toStdString();
            EXPECT_TRUE(tip.endsWith(QLatin1Char('\n') + app_->Strings().Text(CDlgParamup::TransferErrorText(c.error))))
                << tip.toStdString();
        });
    }
}

} // namespace
