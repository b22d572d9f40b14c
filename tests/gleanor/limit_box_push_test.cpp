// The count limit's message (2035) opened by a notice that waited for a step of the dialog to
// end: while the user leaves it open, the sensors go on pushing and the result server goes on
// telling each stored result. What the dialog holds for after the box stays bounded however
// long the push, and nothing it must act on is lost. The dialog runs without the link threads;
// the notices are posted as the result server and the worker post them.
#include <algorithm>
#include <memory>
#include <vector>

#include "harvmon/app/gleanor_resources.h"
#include "harvmon/app/gleanor_strings.h"
#include "harvmon/display_settings.h"
#include "link/rda410sp_ini.h"
#include "link/worker_code.h"
#include "platform/files.h"
#include "tests/gleanor/gleanor_fixture.h"

namespace {

class LimitBoxPushTest : public GleanorTest {
protected:
    LimitBoxPushTest()
    {
        // Stations 1 and 3; station 1's type shown last (5) has no items, so a switch to it
        // tells message 2045 while the switch runs. Station 3 is shown.
        const std::string folder = program_.Path() + "fileformat/";
        WriteDisplaySettingsFolder(folder);
        EXPECT_TRUE(WriteWholeFile(folder + kTypeSettingName, "001_0005\r\n003_0001\r\n"));
        EXPECT_TRUE(WriteWholeFile(folder + kTermSettingName, "003\r\n"));
        EXPECT_TRUE(WriteWholeFile(program_.Path() + "setfile.ini", "1,127.0.1.1\r\n3,127.0.1.3\r\n"));
        WriteLinkSettings(SELECT_METHOD_SELECT);
        // Results and images, a limit of 3 results.
        WriteHarvMonIni("harvmon_opt_chk_result=1\r\nharvmon_opt_chk_ngpic=1\r\nharvmon_opt_smp_numonoff=1\r\n"
                        "harvmon_opt_smp_num=3\r\nharvmon_opt_result_savepath=" +
                        program_.Path() + "result\r\n");
        EXPECT_TRUE(app_->BindNewestLibrary());
    }

    // A stored-result notice of station 1, type 5 as the result server posts it.
    void PostStored(int partKind)
    {
        ASSERT_EQ(app_->Queue().PostInt4Str(QUEUE_SERVER, QUEUE_GUI, WN_RESULT_STORED, 1, 5, partKind, 0, ""), 0);
    }
};

TEST_F(LimitBoxPushTest, WhatIsHeldBehindAnOpenLimitBoxStaysBoundedUnderALongPush)
{
    auto dialog = std::make_unique<CGleanorDlg>(*app_);
    ASSERT_TRUE(dialog->InitDialog());
    ASSERT_EQ(dialog->ShownStation(), 3);
    ASSERT_NO_FATAL_FAILURE(Trigger(*dialog, ID_MODE_GRAPH));
    ASSERT_NO_FATAL_FAILURE(Trigger(*dialog, ID_OPERATION_SAMPLING_START));
    ASSERT_EQ(app_->Link().samplingState.load(), SAMPLING_RESULTS_AND_IMAGES);
    ASSERT_EQ(app_->Queue().PostInt3(QUEUE_WORKER, QUEUE_GUI, WN_SEND_RESULT, 0, 5, 3), 0);
    WaitTaken(*app_);
    TakeWorkerMessages(app_->Queue());
    host_.ClearMessages();

    constexpr int kRounds = 200;
    size_t mostHeld = 0;
    bool limitBoxOpen = false;
    host_.OnMessage([&](const MessageBoxRequest& request) {
        if (request.textId == IDS_TYPE_WITHOUT_ITEMS) {
            // While the switch tells of the type, the new station's results pass the limit: the
            // notice waits for the switch to end.
            app_->Link().receivedResultCount = 5;
            PostStored(0);
            WaitTaken(*app_);
            return;
        }
        if (request.textId != IDS_COUNT_LIMIT_REACHED)
            return;
        // The box stays open while the sensor pushes results and images.
        limitBoxOpen = true;
        for (int round = 0; round < kRounds; ++round) {
            for (int i = 0; i < 10; ++i) {
                PostStored(0);
                PostStored(1);
                PostStored(2);
            }
            for (int i = 0; i < 5; ++i)
                ASSERT_EQ(app_->Queue().Post(QUEUE_SERVER, QUEUE_GUI, WN_FRAME_RECEIVED), 0);
            WaitTaken(*app_);
            mostHeld = std::max(mostHeld, dialog->HeldNotices());
        }
        limitBoxOpen = false;
    });
    Choose(*dialog, IDC_STATION, "001");
    host_.OnMessage({});

    // The limit was told once; the results and images notices of the key and the frame notice
    // were each held once, not once per arrival.
    EXPECT_EQ(host_.MessageIds(), (std::vector<uint32_t>{IDS_TYPE_WITHOUT_ITEMS, IDS_COUNT_LIMIT_REACHED}));
    EXPECT_FALSE(limitBoxOpen);
    EXPECT_GT(mostHeld, 0u);
    EXPECT_LE(mostHeld, 4u);
    // Everything held was acted on after the box: images are still collected, the reception
    // lamp lit.
    EXPECT_EQ(dialog->HeldNotices(), 0u);
    EXPECT_EQ(app_->Link().samplingState.load(), SAMPLING_IMAGES);
    EXPECT_TRUE(dialog->ReceiveFlag());
    EXPECT_EQ(TakeWorkerMessages(app_->Queue()), (std::vector<SentMessage>{
                                                     {WC_SEND_STOP, "3"},
                                                     {WC_SET_STATION_IP, "127 0 1 1 1"},
                                                     {WC_SEND_START, "1 0 100 5"},
                                                 }));
    app_->Link().samplingState = SAMPLING_STOPPED;
    dialog->OnDestroy();
}

} // namespace
