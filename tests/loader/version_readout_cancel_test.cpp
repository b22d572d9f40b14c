// The version information read-out against a sensor that accepts the request and never
// answers it: while the version is read Cancel can be pressed, and pressing it ends the wait
// and the dialog at once (the worker is not held for the reply wait of three times 32 s).
#include <chrono>
#include <string>
#include <vector>

#include <QTest>

#include "loader/loader_resources.h"
#include "loader/loader_strings.h"
#include "tests/loader/transfer_fixture.h"
#include "tests/support/sim_process.h"

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// A hang check, not a timing: the wait ends within a fraction of this.
constexpr auto kPromptly = 3s;

class VersionReadOutCancelTest : public TransferTest {};

TEST_F(VersionReadOutCancelTest, CancelEndsTheWaitAndTheDialog)
{
    // The first version request is taken and never answered; the next ones are answered.
    ASSERT_TRUE(StartSim(sim_, sensor_.Path(), {"--fault", "silent:D00:1", "--version", "5000717", "--journal", "-"}));
    // Only a cancel can end the reply wait within the test.
    ASSERT_TRUE(StartLoader(std::chrono::hours(1)));

    bool cancelUsable = false;
    std::string reading;
    bool cancelAfterPress = true;
    bool ended = false;
    Clock::duration tookToEnd{};
    int result = 0;
    std::vector<std::string> asked;
    host_.QueueModal([&](CDialog& dialog) {
        auto& transfer = dynamic_cast<CDlgParamup&>(dialog);
        ClickButton(transfer, IDOK);
        cancelUsable = QTest::qWaitFor([&] { return transfer.GetDlgItem(IDCANCEL)->isEnabled(); }, kWait);
        reading = transfer.GetDlgItemText(IDC_TRANSFER_INFO).toStdString();
        if (!cancelUsable)
            return;
        // Pressed once the sensor holds the request: a cancel that comes first is taken
        // before anything is sent, and the wait is never begun.
        asked = JournalRequests(sim_, std::chrono::milliseconds(300));
        const Clock::time_point pressed = Clock::now();
        ClickButton(transfer, IDCANCEL);
        cancelAfterPress = transfer.GetDlgItem(IDCANCEL)->isEnabled();
        ended = QTest::qWaitFor([&] { return transfer.IsEnded(); }, kWait);
        tookToEnd = Clock::now() - pressed;
        result = transfer.Result();
    });
    TriggerMenuItem(ID_TRANSFER_VERSION);
    ASSERT_EQ(host_.ModalDialogs(), std::vector<int>{IDD_TRANSFER});
    EXPECT_TRUE(cancelUsable);
    EXPECT_EQ(asked, std::vector<std::string>{"D00"});
    EXPECT_EQ(reading, "The version information is reading...");
    // Pressed once, Cancel waits for the worker's answer.
    EXPECT_FALSE(cancelAfterPress);
    ASSERT_TRUE(ended);
    EXPECT_LT(tookToEnd, kPromptly);
    EXPECT_EQ(result, -1);
    EXPECT_EQ(host_.MessageIds(), std::vector<uint32_t>{IDS_TRANSFER_CANCELLED});
    ASSERT_FALSE(host_.Messages().empty());
    EXPECT_EQ(host_.Messages()[0].caption.toStdString(), "SendStop");

    // The worker is free at once: the next read-out gets the sensor's answer.
    host_.ClearMessages();
    host_.QueueModal([&](CDialog& dialog) {
        auto& transfer = dynamic_cast<CDlgParamup&>(dialog);
        ClickButton(transfer, IDOK);
        EXPECT_TRUE(QTest::qWaitFor([&] { return transfer.IsEnded(); }, kWait));
    });
    TriggerMenuItem(ID_TRANSFER_VERSION);
    ASSERT_EQ(host_.Messages().size(), 1u);
    EXPECT_EQ(host_.Messages()[0].text.toStdString(), "Version : 5.00.0717");
}

} // namespace
