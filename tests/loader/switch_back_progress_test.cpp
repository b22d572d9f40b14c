// A multisend row's switch back cut short by a second Cancel: the worker's cancel notice tells
// how many of the switch back's requests (six C50, then C01 with the sensor's own type) the
// sensor accepted, and whether the answer to the next was awaited when the cut came. The run's
// end names only a sensor that is on another type (or may be), and a row written whole whose
// sensor is back on its own type shows as finished. The worker's notices are posted here as
// the worker posts them.
#include <QTest>

#include "loader/loader_resources.h"
#include "loader/loader_strings.h"
#include "tests/loader/transfer_fixture.h"

namespace {

class SwitchBackProgressTest : public TransferTest {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(StartWithoutThreads());
        SetWrite(WRITE_PARAMETER, 1);
        SetWrite(WRITE_PICTURE, 0);
        SetWrite(WRITE_MULTISEND, 1);
        ASSERT_TRUE(WriteWholeFile(program_.Path() + "multisend01.ini", "21,127.0.0.21\r\n"));
        Put(WorkArea(), "param/system.sys", SystemFile("5000717", "RDA410K ", 3));
        app_->SetWorkAreaLoaded(true);
    }

    void Post(int32_t code) { app_->Link().queue.Post(QUEUE_WORKER, QUEUE_GUI, code); }
    void PostInt(int32_t code, int a) { app_->Link().queue.PostInt(QUEUE_WORKER, QUEUE_GUI, code, a); }
    void PostIntStr(int32_t code, int a, const std::string& text)
    {
        app_->Link().queue.PostIntStr(QUEUE_WORKER, QUEUE_GUI, code, a, text);
    }

    // Start, and the row's steps as the worker reports them, up to the sensor's switch back
    // under way: its own type (7) read and the transfer's set, its system file read, its
    // setting data written.
    bool RunToSwitchBack(CDlgParamup& dialog)
    {
        ClickButton(dialog, IDOK);
        PostIntStr(WN_VALUE_READ_START, 21, CDlgParamup::kPlaceholderName);
        PostInt(WN_VALUE, 7);
        Post(WN_WRITE_DONE);
        // The system file the read stores beside the staged data.
        Put(Temp(), "param/system.tmp", SystemFile("5000717", "RDA410K ", 9));
        PostIntStr(WN_READ_FILE, 21, "system.tmp");
        PostIntStr(WN_READ_DONE, 0, "P00-S");
        PostIntStr(WN_WRITE_FILE, 21, "param\\system.sys");
        Post(WN_WRITE_DONE);
        PostIntStr(WN_MODE_CHANGE_START, 21, "7");
        return QTest::qWaitFor(
            [&] { return dialog.SwitchingBack() && dialog.GetDlgItem(IDCANCEL)->isEnabled(); }, kWait);
    }
};

TEST_F(SwitchBackProgressTest, TheEndNamesOnlyASensorOnAnotherTypeAndAFinishedRowShowsFinished)
{
    const QString header = QStringLiteral("The switch back to their own objtype was cut short or failed for these sensors:\n");
    const QString footer = QStringLiteral("\nCheck the objtype of each on the sensor.");
    struct Case {
        const char* label;
        int accepted;
        int unanswered;
        QString state;
        QString left; // the run's end names the sensor so; empty: not named
    };
    const Case cases[] = {
        {"its own type accepted before the cut", 7, 0, QStringLiteral("Finish"), QString()},
        {"cut while its own type was unanswered", 6, 1, QString(),
         header + "Station number(21) 127.0.0.21: objtype 31 or its own objtype 7 (it did not answer the last "
                  "request of the switch back)" + footer},
        {"cut after every C50, before its own type went", 6, 0, QString(),
         header + "Station number(21) 127.0.0.21: objtype 31 (its own objtype: 7)" + footer},
        {"cut in the C50 sequence", 3, 1, QString(),
         header + "Station number(21) 127.0.0.21: objtype 31 (its own objtype: 7)" + footer},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        host_.ClearMessages();
        TakeWorkerPosts();
        QString state = QStringLiteral("<not reached>");
        bool idle = false;
        host_.QueueModal([&](CDialog& modal) {
            auto& dialog = dynamic_cast<CDlgParamup&>(modal);
            if (!RunToSwitchBack(dialog))
                return;
            // The first Cancel lets the switch back go on; the second cuts it short.
            ClickButton(dialog, IDCANCEL);
            ClickButton(dialog, IDCANCEL);
            app_->Link().queue.PostInt2(QUEUE_WORKER, QUEUE_GUI, WN_WRITE_CANCELLED, c.accepted, c.unanswered);
            EXPECT_TRUE(QTest::qWaitFor([&] { return Count(IDS_TRANSFER_CANCELLED) == 1; }, kWait));
            state = States(dialog).at(0);
            idle = dialog.Running() == 0 && dialog.GetDlgItem(IDOK)->isEnabled();
            ClickButton(dialog, IDCANCEL);
        });
        TriggerMenuItem(ID_TRANSFER_WRITE);
        EXPECT_EQ(state, c.state);
        EXPECT_TRUE(idle);
        std::vector<uint32_t> expected{IDS_TRANSFER_CANCELLED};
        if (!c.left.isEmpty())
            expected.push_back(IDS_MULTISEND_LEFT_SWITCHED);
        ASSERT_EQ(host_.MessageIds(), expected);
        if (!c.left.isEmpty()) {
            EXPECT_EQ(host_.Messages()[1].text, c.left);
        }
    }
}

} // namespace
