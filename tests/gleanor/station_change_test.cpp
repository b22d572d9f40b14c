// What the main dialog asks of the client worker when the station changes while collecting
// with the SELECT method, and the checks of the graph data saves; the dialog runs without
// the link threads, so the test reads channel 1 itself.
#include <QComboBox>
#include <QTest>

#include "harvmon/app/gleanor_resources.h"
#include "harvmon/app/gleanor_strings.h"
#include "harvmon/app/wait_progress_dlg.h"
#include "harvmon/app/writer_timer.h"
#include "link/worker_code.h"
#include "platform/files.h"
#include "tests/gleanor/gleanor_fixture.h"

namespace {

using Sent = SentMessage;

// Selects the station as a user would. setCurrentIndex alone does not raise activated, which Qt
// keeps for a user's choice, so the signal is emitted by hand. findText gives -1 for a text not in
// the box; the ASSERT then leaves this helper, but the calling test runs on.
void ChooseStation(CGleanorDlg& dialog, const QString& text)
{
    auto* combo = dialog.Item<QComboBox>(IDC_STATION);
    const int index = combo->findText(text);
    ASSERT_GE(index, 0);
    combo->setCurrentIndex(index);
    emit combo->activated(index);
}

class StationChangeTest : public GleanorTest {
protected:
    // The files are written here so that they are in place before a test opens the dialog. The
    // checks are EXPECT because gtest's ASSERT macros return from the function, which a
    // constructor does not allow.
    StationChangeTest()
    {
        for (const char* name : {"sta005", "sta012"})
            EXPECT_TRUE(CreateFolders(program_.Path() + "fileformat/" + name));
        WriteLinkSettings(2);
        WriteHarvMonIni("harvmon_opt_chk_result=1\r\nharvmon_opt_chk_ngpic=1\r\n"
                        "harvmon_opt_sendinterval_onoff=1\r\nharvmon_opt_sendinterval_num=2\r\n");
    }

    // Each station with a type file, so that a run keeps its results.
    void WriteTypeFiles()
    {
        for (const char* name : {"sta005", "sta012"})
            EXPECT_TRUE(WriteWholeFile(program_.Path() + "fileformat/" + name + "/0001.inf", ""));
    }

    // Initialises the dialog directly instead of through RunProgram, so whatever it posts to the
    // worker stays queued for the test to read. Type files have to be written before this call,
    // and the test calls OnDestroy itself when done.
    std::unique_ptr<CGleanorDlg> OpenDialog()
    {
        auto dialog = std::make_unique<CGleanorDlg>(*app_);
        EXPECT_TRUE(dialog->InitDialog());
        return dialog;
    }
};

TEST_F(StationChangeTest, WhileCollectingTheCollectionMovesToTheChosenStation)
{
    WriteTypeFiles();
    // The address is split by the conversion library.
    ASSERT_TRUE(app_->BindNewestLibrary());
    const auto dialog = OpenDialog();
    app_->StationAddresses()["12"] = "10.0.0.7";
    CMsgQueue& queue = app_->Queue();
    ChooseStation(*dialog, "005");
    // The hit puts station 5 in the dialog's station list, and it is this entry that makes the
    // later change begin with a stop for 5.
    dialog->Dispatch([] {
        QueueMessage hit;
        hit.code = WN_SEARCH_HIT;
        std::snprintf(hit.text, sizeof(hit.text), "5 30");
        return hit;
    }());
    ASSERT_EQ(dialog->StationCount(), 1);
    // Shows that neither the choice nor the hit posted anything, so the messages read below come
    // from the change alone.
    EXPECT_TRUE(TakeWorkerMessages(queue).empty());

    // Collecting, with the keys a sampling start gives the result writer.
    dialog->WriterTimer().BuildKeyList();
    app_->Link().samplingState = SAMPLING_RESULTS;
    ChooseStation(*dialog, "012");
    EXPECT_EQ(TakeWorkerMessages(queue), (std::vector<Sent>{
                                             {WC_SEND_STOP, "5"},
                                             {WC_SET_STATION_IP, "10 0 0 7 12"},
                                             {WC_SEND_START, "12 1 100 5"},
                                         }));
    EXPECT_EQ(app_->Link().samplingState.load(), SAMPLING_RESULTS_AND_IMAGES);
    // The count is still 1 because 12 has taken the place of 5 in the list.
    ASSERT_EQ(dialog->StationCount(), 1);
    EXPECT_EQ(dialog->Stations()[0].station, 12);
    EXPECT_EQ(dialog->Stations()[0].lastIpByte, 7);
    EXPECT_FALSE(dialog->GetDlgItem(IDC_STATION)->isEnabled());
    EXPECT_NE(WaitAnimation(), nullptr);

    // The last step's answer ends the wait.
    ASSERT_EQ(queue.PostInt3(QUEUE_WORKER, QUEUE_GUI, WN_SEND_RESULT, 0, 5, 12), 0);
    WaitTaken(*app_);
    EXPECT_TRUE(dialog->GetDlgItem(IDC_STATION)->isEnabled());
    EXPECT_EQ(WaitAnimation(), nullptr);
    app_->Link().samplingState = SAMPLING_STOPPED;
    dialog->OnDestroy();
}

TEST_F(StationChangeTest, AStationWithoutAnAddressIsReachedAtTheDefaultOne)
{
    WriteTypeFiles();
    const auto dialog = OpenDialog();
    // The first station listed is shown from the start.
    ASSERT_EQ(dialog->ShownStation(), 5);
    CMsgQueue& queue = app_->Queue();
    // Collecting, with the keys a sampling start gives the result writer.
    dialog->WriterTimer().BuildKeyList();
    app_->Link().samplingState = SAMPLING_RESULTS;
    ChooseStation(*dialog, "012");
    // No stop comes first here: station 5 is shown, but no search hit has put it in the station
    // list.
    EXPECT_EQ(TakeWorkerMessages(queue), (std::vector<Sent>{
                                             {WC_SET_STATION_IP, "192 168 1 20 12"},
                                             {WC_SEND_START, "12 1 100 5"},
                                         }));
    // No answer is posted in this test, so the wait is ended by hand before the dialog is
    // destroyed.
    EndWaitAnimation();
    app_->Link().samplingState = SAMPLING_STOPPED;
    dialog->OnDestroy();
}

TEST_F(StationChangeTest, NotCollectingOnlyTheShownStationChanges)
{
    const auto dialog = OpenDialog();
    ChooseStation(*dialog, "012");
    EXPECT_EQ(dialog->ShownStation(), 12);
    EXPECT_TRUE(TakeWorkerMessages(app_->Queue()).empty());
    EXPECT_EQ(app_->Link().samplingState.load(), SAMPLING_STOPPED);
    EXPECT_TRUE(dialog->GetDlgItem(IDC_STATION)->isEnabled());
    dialog->OnDestroy();
}

TEST_F(StationChangeTest, GraphDataSavesCheckModeDataAndSelection)
{
    const auto dialog = OpenDialog();
    struct Case {
        int displayMode;
        bool replayData;
        uint32_t message;
    };
    // The rows fix the order of the checks. The first has data but the wrong mode, the second the
    // right mode but no data, and the third passes both and stops at the selection, as this test
    // writes no type files.
    const Case cases[] = {
        {COLLECT_GRAPH, true, IDS_IMPOSSIBLE_IN_MODE},
        {COLLECT_REPLAY, false, IDS_NO_DATA_READ},
        {COLLECT_REPLAY, true, IDS_NO_STATION_OR_TYPE},
    };
    ImageList images;
    ResultRecord record{};
    record.images = &images;
    for (const Case& c : cases) {
        app_->displayMode = c.displayMode;
        // Without this, the record added for the first row would still be there for the second,
        // which needs an empty store.
        app_->ReplayStore().RemoveAll();
        if (c.replayData) {
            ASSERT_EQ(app_->ReplayStore().AddRecord(5, 1, record), RESULT_STORE_OK);
        }
        for (const int command : {ID_FILE_SAVE_HISTOGRAM, ID_FILE_SAVE_TREND}) {
            host_.ClearMessages();
            dialog->OnCommand(command);
            EXPECT_EQ(host_.MessageIds(), std::vector<uint32_t>{c.message}) << command;
        }
    }
    // Every refusal comes before the user is asked for a folder.
    EXPECT_TRUE(host_.FolderRequests().empty());
    dialog->OnDestroy();
}

} // namespace
