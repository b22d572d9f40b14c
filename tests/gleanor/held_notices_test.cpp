// The notices that reach the main dialog while one of its steps runs: held to the step's end and
// handed on in the order they came, a notice that comes while a held one shows its box among
// them; frame notices, which only say that frames arrived, held once however many come. The
// dialog runs without the link threads; the notices are posted as those threads post them, while
// Setup asks whether to overwrite the stations set up.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "harvmon/app/gleanor_resources.h"
#include "harvmon/app/gleanor_strings.h"
#include "link/worker_code.h"
#include "tests/gleanor/gleanor_fixture.h"

namespace {

class HeldNoticesTest : public GleanorTest {
protected:
    HeldNoticesTest()
    {
        // Stations set up before: Setup asks first whether to overwrite them.
        WriteDisplaySettingsFolder(program_.Path() + "fileformat/");
    }

    // Setup clicked and its question answered Cancel; `inBox` runs while a box is open.
    void SetupCancelled(CGleanorDlg& dialog, const std::function<void(uint32_t textId)>& inBox)
    {
        host_.ClearMessages();
        host_.QueueMessageAnswer(IDCANCEL);
        host_.OnMessage([&inBox](const MessageBoxRequest& request) { inBox(request.textId); });
        Trigger(dialog, ID_OPERATION_SETUP);
        host_.OnMessage({});
    }

    // Posted as a link thread posts it, and taken by the dialog.
    void Post(int32_t code, int times = 1)
    {
        for (int i = 0; i < times; ++i)
            ASSERT_EQ(app_->Queue().Post(QUEUE_WORKER, QUEUE_GUI, code), 0);
        WaitTaken(*app_);
    }
};

TEST_F(HeldNoticesTest, ANoticeThatComesWhileAHeldOneShowsItsBoxWaitsBehindTheOlderOnes)
{
    auto dialog = std::make_unique<CGleanorDlg>(*app_);
    ASSERT_TRUE(dialog->InitDialog());
    size_t heldInQuestion = 0;
    ASSERT_NO_FATAL_FAILURE(SetupCancelled(*dialog, [&](uint32_t textId) {
        if (textId == IDS_SETUP_OVERWRITES) {
            // The output cannot be saved (its box), then the reception started.
            Post(WN_LOG_ERROR);
            Post(WN_ONLINE_STARTED);
            heldInQuestion = dialog->HeldNotices();
        } else if (textId == IDS_OUTPUT_SAVE_ERROR) {
            // The reception stopped, while the first notice's box is open.
            Post(WN_ONLINE_STOPPED);
        }
    }));
    EXPECT_EQ(heldInQuestion, 2u);
    EXPECT_EQ(host_.MessageIds(), (std::vector<uint32_t>{IDS_SETUP_OVERWRITES, IDS_OUTPUT_SAVE_ERROR}));
    EXPECT_EQ(dialog->HeldNotices(), 0u);
    // Started, then stopped: the status says what the last notice said.
    EXPECT_EQ(dialog->GetDlgItemText(IDC_STATUS), app_->Strings().Text(IDS_UNDER_SUSPENSION));
    dialog->OnDestroy();
}

TEST_F(HeldNoticesTest, FramesArrivingWhileAStepWaitsAreHeldOnceAndNoOtherNoticeIsLost)
{
    auto dialog = std::make_unique<CGleanorDlg>(*app_);
    ASSERT_TRUE(dialog->InitDialog());
    // Collecting: a frame notice lights the reception lamp.
    app_->Link().samplingState = SAMPLING_RESULTS;
    size_t heldInQuestion = 0;
    ASSERT_NO_FATAL_FAILURE(SetupCancelled(*dialog, [&](uint32_t textId) {
        if (textId != IDS_SETUP_OVERWRITES)
            return;
        Post(WN_FRAME_RECEIVED, 40);
        Post(WN_LOG_ERROR);
        Post(WN_FRAME_RECEIVED, 40);
        Post(WN_ONLINE_STARTED);
        heldInQuestion = dialog->HeldNotices();
    }));
    EXPECT_EQ(heldInQuestion, 3u);
    EXPECT_EQ(dialog->HeldNotices(), 0u);
    EXPECT_TRUE(dialog->ReceiveFlag());
    EXPECT_EQ(host_.MessageIds(), (std::vector<uint32_t>{IDS_SETUP_OVERWRITES, IDS_OUTPUT_SAVE_ERROR}));
    EXPECT_EQ(dialog->GetDlgItemText(IDC_STATUS), app_->Strings().Text(IDS_UNDER_OPERATION));
    app_->Link().samplingState = SAMPLING_STOPPED;
    dialog->OnDestroy();
}

} // namespace
