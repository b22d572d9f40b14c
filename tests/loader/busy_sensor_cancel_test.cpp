// A sensor that answers busy without end, before any file of the request has started: the
// dialog shows the busy text with its points counting, and Cancel is the visible way out. It
// cancels the request as Escape does, and the run ends with the cancel's box.
#include <functional>
#include <string>
#include <vector>

#include <QTest>

#include "loader/loader_resources.h"
#include "loader/loader_strings.h"
#include "tests/loader/transfer_fixture.h"
#include "tests/support/sim_process.h"

namespace {

// What the user sees while the sensor keeps answering busy.
struct Seen {
    bool busyText = false;
    bool cancelOn = false;
    bool startOff = false;
    bool optionOff = false;
    bool ended = false;
};

class BusySensorCancelTest : public TransferTest {
protected:
    // The next modal run: Start clicked, the event loop until the sensor has answered busy a
    // few times, what the dialog shows noted, then Cancel clicked (Escape, should Cancel be
    // off, so that the run ends all the same) and the loop until the dialog ends.
    void QueueBusyThenCancel(Seen& seen)
    {
        const QString busy = app_->Strings().Text(IDS_BUSY_FIRST);
        host_.QueueModal([&seen, busy](CDialog& dialog) {
            auto& transfer = dynamic_cast<CDlgParamup&>(dialog);
            ClickButton(transfer, IDOK);
            const int before = transfer.BusyCounter();
            // Three busy answers in a row: the points have counted on.
            EXPECT_TRUE(QTest::qWaitFor(
                [&] { return transfer.IsEnded() || (transfer.BusyCounter() - before + 10) % 10 >= 3; }, kWait));
            seen.busyText = transfer.GetDlgItemText(IDC_TRANSFER_INFO).startsWith(busy);
            seen.cancelOn = transfer.GetDlgItem(IDCANCEL)->isEnabled();
            seen.startOff = !transfer.GetDlgItem(IDOK)->isEnabled();
            seen.optionOff = !transfer.GetDlgItem(IDC_TRANSFER_OPTION)->isEnabled();
            if (seen.cancelOn)
                ClickButton(transfer, IDCANCEL);
            else
                QTest::keyClick(&transfer, Qt::Key_Escape);
            seen.ended = QTest::qWaitFor([&] { return transfer.IsEnded(); }, kWait);
        });
    }
};

// Read, Verify, Write and the version read-out each meet a sensor that answers one of their requests busy for ever.
TEST_F(BusySensorCancelTest, CancelIsOnWhileTheSensorAnswersBusyAndCancelsTheRequest)
{
    // Verify and Write want a work area: the sensor's own, read as a user reads it.
    ASSERT_NO_FATAL_FAILURE(ReadSensorIntoWorkArea());
    SetWrite(WRITE_MULTISEND, 0);
    SetWrite(WRITE_PARAMETER, 1);
    SetWrite(WRITE_PICTURE, 0);
    struct Case {
        const char* label;
        int command;
        const char* fault;
    };
    const Case cases[] = {
        {"read, the system file", ID_TRANSFER_READ, "busyforever:P00"},
        {"read, the type list", ID_TRANSFER_READ, "busyforever:P10"},
        {"read, the reference list", ID_TRANSFER_READ, "busyforever:P20"},
        {"verify, the type list", ID_TRANSFER_VERIFY, "busyforever:P10"},
        {"write, the sensor's system file", ID_TRANSFER_WRITE, "busyforever:P00"},
        {"write, the start of the setting data", ID_TRANSFER_WRITE, "busyforever:D10"},
        {"version read-out", ID_TRANSFER_VERSION, "busyforever:D00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        SimProcess sensor;
        ASSERT_TRUE(StartSim(sensor, sensor_.Path(), {"--fault", c.fault}));
        host_.ClearMessages();
        Seen seen;
        QueueBusyThenCancel(seen);
        TriggerMenuItem(c.command);
        EXPECT_TRUE(seen.busyText);
        EXPECT_TRUE(seen.cancelOn) << "Cancel is the way out of the wait";
        EXPECT_TRUE(seen.startOff);
        EXPECT_TRUE(seen.optionOff);
        EXPECT_TRUE(seen.ended);
        EXPECT_EQ(app_->TransferDialog().Result(), -1);
        EXPECT_EQ(host_.MessageIds(), std::vector<uint32_t>{IDS_TRANSFER_CANCELLED});
        EXPECT_FALSE(app_->TransferDialog().isVisible());
        EXPECT_EQ(app_->TransferState(), 0);
        EXPECT_EQ(sensor.Stop(), 0);
    }
}

} // namespace
