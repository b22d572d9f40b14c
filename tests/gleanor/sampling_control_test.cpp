// gleanor's sampling control: the setup with each way of finding the sensors, the sampling
// start and end, the output-data mode, against simulated sensors on loopback through the real
// link threads; and what the dialog does when the worker's queue refuses a request, or a
// station's number or address is not one.
#include <algorithm>
#include <ctime>
#include <functional>
#include <unistd.h>

#include <QComboBox>
#include <QTest>
#include <QTreeWidget>

#include "harvmon/app/gleanor_resources.h"
#include "harvmon/app/gleanor_strings.h"
#include "harvmon/app/notice_dlgs.h"
#include "harvmon/app/writer_timer.h"
#include "harvmon/display_settings.h"
#include "harvmon/harvmon_ini.h"
#include "link/rda410sp_ini.h"
#include "link/result_store.h"
#include "link/worker_code.h"
#include "platform/files.h"
#include "platform/find_files.h"
#include "platform/format.h"
#include "platform/system_time.h"
#include "tests/gleanor/gleanor_fixture.h"
#include "tests/support/awkward_names.h"
#include "tests/support/read_only_folder.h"
#include "tests/support/sim_process.h"

namespace {

using Sent = SentMessage;

// Keeps the codes in the order they were posted and drops the parameters, for tests where which
// requests went out, and in what order, matters more than their text.
std::vector<int> SentCodes(const std::vector<SentMessage>& sent)
{
    std::vector<int> codes;
    for (const SentMessage& message : sent)
        codes.push_back(message.code);
    return codes;
}

// Entries are returned in the order of the list, so a comparison with an expected QStringList
// checks the order of the stations as well as which ones are there.
QStringList ComboEntries(CGleanorDlg& dialog, int id)
{
    QStringList entries;
    const auto* combo = dialog.Item<QComboBox>(id);
    for (int i = 0; i < combo->count(); ++i)
        entries << combo->itemText(i);
    return entries;
}

// The outcome of ListFolder is not handed on, so a test that must tell a missing folder from an
// empty one asks FolderExists as well. Names keep the order ListFolder gave them; subfolders are
// named like files.
std::vector<std::string> FileNames(const std::string& folder)
{
    std::vector<FolderEntry> entries;
    ListFolder(folder, entries);
    std::vector<std::string> names;
    for (const FolderEntry& entry : entries)
        names.push_back(entry.name);
    return names;
}

// The type stands both in the first column and in the item's name: Columns(7) gives a row that
// begins "7,1,Blob" and names its item Area7. A file stored under the wrong type's name would
// therefore differ in content.
std::string Columns(int type)
{
    return Format(";TYPE,MODULENO,MODULENAME,MODELNO,NAME,SIZE,COLUMN\r\n%d,1,Blob,-1,Area%d,4,10:0\r\n", type, type);
}

// Runs the dialog with its link threads against a simulator process that serves data_. The
// constructor fills that folder before any test body can hand it to StartSensors. sim_ is declared
// after data_ and so is destroyed first, while the folder it was given still exists.
class SamplingControlTest : public GleanorTest {
protected:
    // Uses EXPECT and not ASSERT because the fatal macros of GoogleTest return from the function,
    // which a constructor does not allow.
    SamplingControlTest()
    {
        // Two types, each with its column definitions: one item of its own.
        for (const int type : {1, 7}) {
            // The number is padded to four digits, so type 7 becomes 0007.typ here and
            // fileformat/0007.inf below, the name under which the setup later stores it for each
            // station.
            EXPECT_TRUE(WriteWholeFile(data_.Path() + Format("%04d.typ", type), "type"));
            EXPECT_TRUE(CreateFolders(data_.Path() + "fileformat"));
            EXPECT_TRUE(WriteWholeFile(data_.Path() + Format("fileformat/%04d.inf", type), Columns(type)));
        }
    }

    // The sensor's stations first to last on 127.0.1.s, answering the search and pushing to
    // the result server the program listens on; the link settings then name its ports.
    void StartSensors(int first, int last, int method, std::vector<std::string> extra = {})
    {
        // The program must already be listening when the sensors start, since its port goes on the
        // simulator's command line. StartSensors is therefore called from inside a RunProgram
        // body, not before it.
        const int resultPort = ResultPort(*app_);
        ASSERT_GT(resultPort, 0);
        // Stations go over in hexadecimal: first and last of 0x15 give "15-15", which is station
        // 21 on 127.0.1.21. Search port 0 leaves the choice of a free port to the simulator, which
        // reports it on its first line.
        std::vector<std::string> arguments{"--stations", Format("%02x-%02x", first, last), "--search-port", "0",
                                           "--result-port", std::to_string(resultPort), "--data-dir", data_.Path()};
        // Appended last, so a test can add options such as the online timing without repeating the
        // ones above.
        arguments.insert(arguments.end(), extra.begin(), extra.end());
        ASSERT_TRUE(sim_.Start(arguments));
        const std::string line = sim_.ReadLine();
        // Checked before the number is taken out, because std::stoi throws on text that does not
        // begin with a number. The prefix is twelve characters long, hence substr(12) below.
        ASSERT_EQ(line.rfind("search-port ", 0), 0u) << line;
        // Only now are both ports known, so the settings are written after the start and before
        // the test triggers an operation that needs them.
        WriteSettings(sim_.ToolPort(), std::stoi(line.substr(12)), method);
    }

    // Replaces the whole file, so a second call in one test leaves nothing of the first, and what
    // the test needs besides ports and method must come in more. A failed ASSERT here leaves only
    // this helper; the test that called it goes on.
    void WriteSettings(int toolPort, int searchPort, int method, const std::string& more = "") const
    {
        ASSERT_TRUE(WriteWholeFile(program_.Path() + "rda410sp.ini",
                                   Format("[Rda410sp]\r\nrda_opt_harvmon=0\r\nrda_opt_toolport=%d\r\n"
                                          "rda_opt_broadcastport=%d\r\nrda_opt_select_method_ip=%d\r\n",
                                          toolPort, searchPort, method) +
                                       more));
    }

    // Runs the setup command and waits until its progress window has gone.
    void RunSetup(CGleanorDlg& dialog)
    {
        // The command returns while the setup is still running. qWaitFor keeps the event loop
        // going, so the notices of the link threads can reach the dialog, and SetupState turning
        // null is the sign of the end, whether the setup succeeded or not.
        dialog.OnCommand(ID_OPERATION_SETUP);
        EXPECT_TRUE(QTest::qWaitFor([&dialog] { return dialog.SetupState() == nullptr; }, kWaitMs));
        EXPECT_TRUE(dialog.isEnabled());
    }

    // The station is written with three decimal digits and the path ends in a slash, so station 2
    // gives fileformat/sta002/ and a file name can be appended directly.
    std::string StationFolder(int station) const
    {
        return program_.Path() + Format("fileformat/sta%03d/", station);
    }

    TempFolder data_;
    SimProcess sim_;
};

TEST_F(SamplingControlTest, SearchSetupReadsEveryStationInStationOrder)
{
    ASSERT_TRUE(RunProgram([this](CGleanorDlg& dialog) {
        StartSensors(1, 3, SELECT_METHOD_SEARCH);
        RunSetup(dialog);
        // The whole list is compared, so any further box fails the test. Nothing was set up
        // before, and the overwrite notice that later tests see with existing stations does not
        // come.
        EXPECT_EQ(host_.MessageIds(), std::vector<uint32_t>{IDS_SETUP_END});
        EXPECT_EQ(ComboEntries(dialog, IDC_STATION), (QStringList{"001", "002", "003"}));
        for (const int station : {1, 2, 3}) {
            // Each station folder holds the column files alone: the .typ files the sensor also has
            // are not stored beside them.
            EXPECT_EQ(FileNames(StationFolder(station)), (std::vector<std::string>{"0001.inf", "0007.inf"}));
            std::string columns;
            EXPECT_TRUE(ReadWholeFile(StationFolder(station) + "0007.inf", columns));
            // Compared byte for byte, line ends included, so a transfer that is cut short or
            // converts CR LF is noticed.
            EXPECT_EQ(columns, Columns(7));
        }
        EXPECT_TRUE(dialog.GetDlgItem(IDC_STATION)->isEnabled());
        // Closing the dialog is the last act of the body, as in every body given to RunProgram
        // here.
        dialog.EndDialog(IDOK);
    }));
}

TEST_F(SamplingControlTest, TheSetupProgressWindowStaysEnabledWhileTheDialogWaits)
{
    ASSERT_TRUE(RunProgram([this](CGleanorDlg& dialog) {
        StartSensors(1, 1, SELECT_METHOD_SEARCH);
        // Trigger comes back with the setup under way, unlike RunSetup, which waits for the end.
        // The checks that follow need the progress window while it is still open.
        Trigger(dialog, ID_OPERATION_SETUP);
        // The pointer is good only as long as the setup runs, so all that is read through it comes
        // before the wait for SetupState to turn null.
        const CSetupStateDlg* state = dialog.SetupState();
        ASSERT_NE(state, nullptr);
        // Qt disables the child widgets of a disabled widget along with it, so the progress window
        // has to be enabled in its own right; this line makes sure that the dialog really is
        // disabled while that is checked.
        EXPECT_FALSE(dialog.isEnabled());
        // Its text and bar are drawn as a window's in use, not greyed with the waiting dialog.
        EXPECT_TRUE(state->isEnabled());
        EXPECT_TRUE(state->GetDlgItem(IDC_SETUP_TEXT)->isEnabled());
        EXPECT_TRUE(state->GetDlgItem(IDC_SETUP_PROGRESS)->isEnabled());
        EXPECT_EQ(state->GetDlgItemText(IDC_SETUP_TEXT), app_->Strings().Text(IDS_SETUP_STARTED));
        EXPECT_TRUE(QTest::qWaitFor([&dialog] { return dialog.SetupState() == nullptr; }, kWaitMs));
        EXPECT_TRUE(dialog.isEnabled());
        dialog.EndDialog(IDOK);
    }));
}

TEST_F(SamplingControlTest, FoundStationsAreSortedByNumberWholePairsMoving)
{
    // The test plays the worker and posts the hits to the dialog itself, so no sensor is started
    // and the order of arrival is fixed.
    ASSERT_TRUE(RunProgram([this](CGleanorDlg& dialog) {
        // Not collecting with the SEARCH method: the hits count, in the order they come.
        for (const auto& [station, lastByte] : {std::pair{3, 33}, {1, 11}, {2, 22}})
            ASSERT_EQ(app_->Queue().PostInt2(QUEUE_WORKER, QUEUE_GUI, WN_SEARCH_HIT, station, lastByte), 0);
        // The hits are taken by the dialog from its own queue, so the station list may be read
        // only after they have been handled.
        WaitTaken(*app_);
        ASSERT_EQ(dialog.StationCount(), 3);
        EXPECT_TRUE(dialog.SortStationList());
        std::vector<std::pair<int, int>> sorted;
        for (const StationListEntry& entry : dialog.Stations())
            sorted.emplace_back(entry.station, entry.lastIpByte);
        // Arrival order was 3, 1, 2. Sorting the numbers without their bytes would leave 33 with
        // station 1, so each last byte is made from its station's digit to show that the pair
        // moved as one.
        EXPECT_EQ(sorted, (std::vector<std::pair<int, int>>{{1, 11}, {2, 22}, {3, 33}}));
        dialog.EndDialog(IDOK);
    }));
}

TEST_F(SamplingControlTest, SelectSetupSkipsAStationThatCannotBeRead)
{
    ASSERT_TRUE(RunProgram([this](CGleanorDlg& dialog) {
        // Station 2's address has no sensor behind it (the start-up has read setfile.ini).
        app_->StationAddresses() = {{"1", "127.0.1.1"}, {"2", "127.0.1.200"}, {"3", "127.0.1.3"}};
        StartSensors(1, 3, SELECT_METHOD_SELECT);
        RunSetup(dialog);
        // In the SELECT method a station that cannot be read brings no box of its own and does not
        // end the setup, unlike the single station of the MANUAL method in the next test.
        EXPECT_EQ(host_.MessageIds(), std::vector<uint32_t>{IDS_SETUP_END});
        EXPECT_EQ(ComboEntries(dialog, IDC_STATION), (QStringList{"001", "003"}));
        // Either outcome is accepted for the skipped station: no folder at all, or one that was
        // made and stayed empty.
        EXPECT_FALSE(FolderExists(StationFolder(2)) && !FileNames(StationFolder(2)).empty());
        dialog.EndDialog(IDOK);
    }));
}

TEST_F(SamplingControlTest, SetupThatFindsNoStationSays2055AndOneEndedByAFailedReadSays2017)
{
    ASSERT_TRUE(RunProgram([this](CGleanorDlg& dialog) {
        // Nobody answers the search.
        WriteSettings(1, 9, SELECT_METHOD_SEARCH);
        RunSetup(dialog);
        // No simulator is started in this test, so the search runs out without a hit and the setup
        // still closes its window, which RunSetup checks.
        EXPECT_EQ(host_.MessageIds(), std::vector<uint32_t>{IDS_NO_SENSOR_FOUND});
        EXPECT_TRUE(ComboEntries(dialog, IDC_STATION).isEmpty());

        // A station entered by hand where no sensor listens.
        host_.ClearMessages();
        // The address is one number with its first byte highest: 127 * 16777216 + 0 * 65536 + 1 *
        // 256 + 200 = 2130706888, that is 127.0.1.200. The text is appended to the settings, after
        // the select method that makes the setup use it.
        WriteSettings(1, 9, SELECT_METHOD_MANUAL, "rda_opt_rd_ipaddress=2130706888\r\nrda_opt_common_term=4\r\n");
        RunSetup(dialog);
        // With MANUAL there is one station, so its failed read ends the whole setup with an error
        // instead of being skipped.
        EXPECT_EQ(host_.MessageIds(), std::vector<uint32_t>{IDS_SETUP_RECEIVE_ERROR});
        EXPECT_TRUE(ComboEntries(dialog, IDC_STATION).isEmpty());
        dialog.EndDialog(IDOK);
    }));
}

TEST_F(SamplingControlTest, SettingsFilesSurviveTheSetupAndStationFoldersDoNot)
{
    const std::string folder = program_.Path() + "fileformat/";
    // The inner folder is empty and has nothing to keep, so it shows that clearing goes down into
    // station folders and removes folders there too.
    ASSERT_TRUE(CreateFolders(folder + "sta009/old"));
    ASSERT_TRUE(WriteWholeFile(folder + "sta009/0003.inf", "old"));
    ASSERT_TRUE(WriteWholeFile(folder + "typesettng.ini", "kept"));
    ASSERT_TRUE(WriteWholeFile(folder + "sta009/Termsettng.INI", "kept too"));
    // A link into a folder of another program: removed as a name, never followed.
    TempFolder outside;
    ASSERT_TRUE(WriteWholeFile(outside.Path() + "precious.dat", "x"));
    // The link's target holds a file without the ending that is kept. Were the link followed, that
    // file would be deleted, which the check of precious.dat below would notice.
    ASSERT_EQ(::symlink(outside.Path().c_str(), (folder + "elsewhere").c_str()), 0);

    CGleanorDlg::ClearSettingsFolder(folder);
    // sta009 stays only because a settings file is left in it; the link is gone, and so are the
    // nested folder and 0003.inf. The ending is matched in either case, hence Termsettng.INI is
    // kept.
    EXPECT_EQ(FileNames(folder), (std::vector<std::string>{"sta009", "typesettng.ini"}));
    EXPECT_EQ(FileNames(folder + "sta009/"), std::vector<std::string>{"Termsettng.INI"});
    EXPECT_TRUE(FileExists(outside.Path() + "precious.dat"));
    // The size counts the files of subfolders too: "kept" has 4 bytes and "kept too" in sta009 has
    // 8, which makes 12.
    EXPECT_EQ(CGleanorDlg::GetFolderSize(folder), 4u + 8u);

    // All three missing levels are made in one call.
    EXPECT_TRUE(CGleanorDlg::EnsureFolderPath(outside.Path() + "a/b/c"));
    EXPECT_TRUE(FolderExists(outside.Path() + "a/b/c"));
    // A regular file in the middle of the path, or an empty path, is reported as failure and not
    // taken as a folder that exists.
    EXPECT_FALSE(CGleanorDlg::EnsureFolderPath(outside.Path() + "precious.dat/d"));
    EXPECT_FALSE(CGleanorDlg::EnsureFolderPath(""));
}

// The setup's clearing tells a settings file by its name's last characters: every name of the
// shared table, ended in ".ini" in either case, is kept, and the others go.
TEST_F(SamplingControlTest, TheSettingsFilesKeptByTheSetupAreToldByCharactersThroughTheTableOfAwkwardNames)
{
    const std::string folder = program_.Path() + "fileformat/";
    ASSERT_TRUE(CreateFolders(folder));
    std::vector<std::string> kept;
    for (const AwkwardName& name : AwkwardNameCharacters()) {
        // Five files per name, of which two must stay. ".ini.bak" contains the ending but does not
        // finish with it, and the bare name has no ending of ours, so a search anywhere in the
        // name would keep too much.
        for (const char* ending : {".ini", ".INI", ".inf", "", ".ini.bak"})
            ASSERT_TRUE(WriteWholeFile(folder + name.text + ending, name.what));
        kept.push_back(name.text + ".INI");
        kept.push_back(name.text + ".ini");
    }
    CGleanorDlg::ClearSettingsFolder(folder);
    // Both lists are sorted the same way, since the order in which a folder is listed is not what
    // is tested and the kept names were collected name by name.
    std::sort(kept.begin(), kept.end());
    std::vector<std::string> left = FileNames(folder);
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, kept);
}

// The dialog without the link threads: what it posts is read from channel 1 by the test.
class SamplingPostTest : public GleanorTest {
protected:
    // The caller owns the dialog and calls OnDestroy before it goes out of scope, as every test
    // here does. InitDialog has already read the settings files by then, so a test writes those
    // first or loads them again.
    std::unique_ptr<CGleanorDlg> OpenDialog()
    {
        auto dialog = std::make_unique<CGleanorDlg>(*app_);
        EXPECT_TRUE(dialog->InitDialog());
        return dialog;
    }

    // Fills the queue so that the next post waits in vain and is refused.
    void FillQueue()
    {
        // Counts what is already waiting, so it fills whatever room is left, up to kMaxMessages.
        // Nothing empties the worker's channel in these tests but the test itself, so the queue
        // stays full until a message is received from it.
        CMsgQueue& queue = app_->Queue();
        while (queue.CountMessages(QUEUE_WORKER) < CMsgQueue::kMaxMessages)
            ASSERT_EQ(queue.Post(QUEUE_SERVER, QUEUE_WORKER, 9999), 0);
    }
};

TEST_F(SamplingPostTest, SelectSetupRefusesStationsAndAddressesThatAreNotWholeBytes)
{
    WriteLinkSettings(SELECT_METHOD_SELECT);
    const auto dialog = OpenDialog();
    // One case each: a station with a letter after its digit, an address byte above 255, a valid
    // pair, an address of all zeros, and an address with a trailing blank.
    app_->StationAddresses() = {{"1x", "10.0.0.1"}, {"2", "300.1.2.3"}, {"3", "10.0.0.3"}, {"4", "0.0.0.0"},
                                {"5", "10.0.0.5 "}};
    dialog->RunSetup();
    // The parameters are the four address bytes and then the station. Stations 1, 2 and 5 are
    // dropped without a request; station 4 is not refused, its zero address being sent as
    // 192.168.1.20.
    EXPECT_EQ(TakeWorkerMessages(app_->Queue()), (std::vector<Sent>{
                                                     {WC_SET_STATION_IP, "10 0 0 3 3"},
                                                     {WC_SET_STATION_IP, "192 168 1 20 4"},
                                                 }));
    // The count the setup goes on with is that of the stations kept.
    WaitTaken(*app_);
    EXPECT_EQ(dialog->StationCount(), 2);
    // The read is asked for only after the dialog has handled the notice waiting in its own queue,
    // so it is missing from the first batch and has to be taken separately, after WaitTaken.
    EXPECT_EQ(TakeWorkerMessages(app_->Queue()), (std::vector<Sent>{{WC_READ_START, "3 6 *.typ"}}));
    dialog->OnDestroy();
}

TEST_F(SamplingPostTest, ARefusedPostEndsTheSetupWithAMessageAndLeavesTheDialogUsable)
{
    const auto dialog = OpenDialog();
    // Filled after the dialog is open and before the setup, so the setup's first request is the
    // one refused.
    FillQueue();
    dialog->RunSetup();
    EXPECT_EQ(host_.MessageIds(), std::vector<uint32_t>{IDS_WORKER_POST_FAILED});
    // A refused request will never be answered, so the setup has to close its window and enable
    // the dialog by itself; waiting for a notice would leave the dialog disabled.
    EXPECT_EQ(dialog->SetupState(), nullptr);
    EXPECT_TRUE(dialog->isEnabled());
    EXPECT_TRUE(dialog->GetDlgItem(IDC_STATION)->isEnabled());
    dialog->OnDestroy();
}

TEST_F(SamplingPostTest, ARefusedSendStartStopsTheStartedStationsAndEndsTheRun)
{
    // Station 1, set up before.
    ASSERT_TRUE(WriteWholeFile(program_.Path() + "rda410sp.ini",
                               "[Rda410sp]\r\nrda_opt_harvmon=0\r\nrda_opt_select_method_ip=1\r\n"
                               "rda_opt_common_term=1\r\n"));
    WriteDisplaySettingsFolder(program_.Path() + "fileformat/");
    ASSERT_TRUE(app_->BindNewestLibrary());
    WriteHarvMonIni("harvmon_opt_chk_result=1\r\nharvmon_opt_result_savepath=" + program_.Path() + "result\r\n");
    const auto dialog = OpenDialog();
    dialog->LoadSamplingSettings();
    CMsgQueue& queue = app_->Queue();
    // Room for the address but not for the start.
    FillQueue();
    QueueMessage dropped;
    // Taking one filler message frees exactly one place. The station's address takes it and the
    // start request that follows finds the queue full again.
    ASSERT_EQ(queue.Receive(QUEUE_WORKER, dropped), 0);
    dialog->StartSampling();
    EXPECT_EQ(host_.MessageIds(), std::vector<uint32_t>{IDS_WORKER_POST_FAILED});
    EXPECT_EQ(app_->Link().samplingState.load(), SAMPLING_STOPPED);
    // The blank at the end belongs to the program's text and has to be compared with it.
    EXPECT_EQ(dialog->GetDlgItemText(IDC_STATUS), "Under suspension ");
    EXPECT_TRUE(dialog->GetDlgItem(IDC_STATION)->isEnabled());
    dialog->OnDestroy();
}

TEST_F(SamplingPostTest, ALostSendStopIsReportedAndTheRunStillEnds)
{
    const auto dialog = OpenDialog();
    // Gives the dialog a station to stop. It goes through the dialog's own queue and must be taken
    // before the worker's queue is filled.
    ASSERT_EQ(app_->Queue().PostInt2(QUEUE_WORKER, QUEUE_GUI, WN_SEARCH_HIT, 5, 50), 0);
    WaitTaken(*app_);
    // Set directly to stand for a run in progress, so that EndSampling has something to end
    // without a start having been sent.
    app_->Link().samplingState = SAMPLING_RESULTS;
    FillQueue();
    dialog->EndSampling();
    EXPECT_EQ(host_.MessageIds(), std::vector<uint32_t>{IDS_WORKER_POST_FAILED});
    // A stop request that is lost must not hold the program in the running state: the user is
    // told, and the state is changed all the same.
    EXPECT_EQ(app_->Link().samplingState.load(), SAMPLING_STOPPED);
    dialog->OnDestroy();
}

TEST_F(SamplingPostTest, StartChecksWhatIsCollectedAndWhereAndTheOutputModeWantsAStation)
{
    TempFolder blocked;
    // A path that leads through a regular file cannot be made by any user, so the failure does not
    // depend on the rights the test runs with.
    ASSERT_TRUE(WriteWholeFile(blocked.Path() + "file", "x"));
    struct Case {
        std::string ini;
        uint32_t message;
    };
    const Case cases[] = {
        {"harvmon_opt_chk_result=0\r\nharvmon_opt_chk_ngpic=0\r\n", IDS_NO_COLLECTION_SET},
        {"harvmon_opt_chk_result=1\r\nharvmon_opt_result_savepath=" + blocked.Path() + "file/result\r\n",
         IDS_RESULT_FOLDER_FAILED},
    };
    const auto dialog = OpenDialog();
    for (const Case& c : cases) {
        WriteHarvMonIni(c.ini);
        // The dialog is the same for all cases and works from the settings it has loaded, so each
        // new harvmon.ini has to be loaded before the start is tried.
        dialog->LoadSamplingSettings();
        host_.ClearMessages();
        dialog->StartSampling();
        EXPECT_EQ(host_.MessageIds(), std::vector<uint32_t>{c.message}) << c.ini;
        EXPECT_EQ(app_->Link().samplingState.load(), SAMPLING_STOPPED);
    }
    WriteHarvMonIni("harvmon_opt_output_savepath=" + blocked.Path() + "file/output\r\n");
    dialog->LoadSamplingSettings();
    host_.ClearMessages();
    dialog->StartOutputMode();
    // No station is chosen here either, yet the folder is what the user hears about: the folder is
    // checked before the station.
    EXPECT_EQ(host_.MessageIds(), std::vector<uint32_t>{IDS_OUTPUT_FOLDER_FAILED});

    // Now the folder can be made, so the same call gets past that check and stops at the missing
    // station.
    WriteHarvMonIni("harvmon_opt_output_savepath=" + blocked.Path() + "output\r\n");
    dialog->LoadSamplingSettings();
    host_.ClearMessages();
    dialog->StartOutputMode();
    EXPECT_EQ(host_.MessageIds(), std::vector<uint32_t>{IDS_STATION_NOT_CHOSEN});
    EXPECT_EQ(app_->Link().samplingState.load(), SAMPLING_STOPPED);
    // The queue is read here for the first time, so this covers all four refused starts as well as
    // the opening of the dialog.
    EXPECT_TRUE(TakeWorkerMessages(app_->Queue()).empty());
    dialog->OnDestroy();
}

TEST_F(SamplingPostTest, ARefusedStationOrAddressSaysSoAndStartsNothing)
{
    WriteHarvMonIni("harvmon_opt_chk_result=1\r\nharvmon_opt_result_savepath=" + program_.Path() +
                    "result\r\nharvmon_opt_output_savepath=" + program_.Path() + "output\r\n");
    // Stations 1 and 3 listed, station 1 shown with its type 2, whose items the library reads.
    WriteDisplaySettingsFolder(program_.Path() + "fileformat/");
    ASSERT_TRUE(app_->BindNewestLibrary());
    struct Case {
        const char* what;
        int method;
        std::function<void(CGleanorDlg&)> act;
    };
    // The first three start from rest. The fourth marks a run as collecting first, because only
    // then does choosing another station have to switch the collection.
    const Case cases[] = {
        {"MANUAL start", SELECT_METHOD_MANUAL, [](CGleanorDlg& d) { d.StartSampling(); }},
        {"MANUAL output-data start", SELECT_METHOD_MANUAL, [](CGleanorDlg& d) { d.StartOutputMode(); }},
        {"SELECT start", SELECT_METHOD_SELECT, [](CGleanorDlg& d) { d.StartSampling(); }},
        {"SELECT station change while collecting", SELECT_METHOD_SELECT,
         [this](CGleanorDlg& d) {
             app_->Link().samplingState = SAMPLING_RESULTS;
             Choose(d, IDC_STATION, "003");
         }},
    };
    for (const Case& c : cases) {
        // A station beyond 255 for MANUAL, an address byte beyond 255 for SELECT.
        ASSERT_TRUE(WriteWholeFile(program_.Path() + "rda410sp.ini",
                                   Format("[Rda410sp]\r\nrda_opt_harvmon=0\r\nrda_opt_select_method_ip=%d\r\n"
                                          "rda_opt_common_term=300\r\n",
                                          c.method)));
        const auto dialog = OpenDialog();
        // Station 1 fails in its first byte and station 3 in its last, 256 being one more than a
        // byte holds, so the starts and the station change each meet a refused address.
        app_->StationAddresses() = {{"1", "300.1.2.3"}, {"3", "10.0.0.256"}};
        ASSERT_EQ(dialog->ShownStation(), 1) << c.what;
        host_.ClearMessages();
        // Drops whatever the opening posted, so that the loop below sees only the requests of the
        // action.
        TakeWorkerMessages(app_->Queue());
        c.act(*dialog);
        EXPECT_EQ(host_.MessageIds(), std::vector<uint32_t>{IDS_STATION_ADDRESS_REFUSED}) << c.what;
        EXPECT_EQ(app_->Link().samplingState.load(), SAMPLING_STOPPED) << c.what;
        // Nothing is started anywhere (a station change stops the station collecting first).
        for (const Sent& sent : TakeWorkerMessages(app_->Queue()))
            EXPECT_EQ(sent.code, WC_SEND_STOP) << c.what;
        EXPECT_EQ(dialog->GetDlgItemText(IDC_STATUS), "Under suspension ") << c.what;
        dialog->OnDestroy();
    }
    // The two causes need different remedies from the user, so they must not share one text.
    EXPECT_NE(app_->Strings().Text(IDS_STATION_ADDRESS_REFUSED), app_->Strings().Text(IDS_NO_SENSOR_FOUND));
}

// An output folder harvmon.ini keeps whole but the request that starts the reception has no room
// for (written into the file by hand) is never handed on cut: the request is refused whole, the
// user is told the operation stopped, and the mode in force before stays.
TEST_F(SamplingPostTest, AnOutputFolderTooLongForTheReceptionStartIsRefusedWholeAtTheStart)
{
    TempFolder output;
    // Kept whole by harvmon.ini (255 bytes at most), too long beside the request's numbers.
    const std::string folder = output.Path() + std::string(250 - output.Path().size(), 'o');
    // The filler is 250 less the length of the temporary path, so the total is 250 wherever that
    // folder lies. The check makes sure the length is the intended one before anything depends on
    // it.
    ASSERT_EQ(folder.size(), 250u);
    WriteHarvMonIni("harvmon_opt_output_savepath=" + folder + "\r\n");
    ASSERT_TRUE(WriteWholeFile(program_.Path() + "rda410sp.ini",
                               Format("[Rda410sp]\r\nrda_opt_harvmon=0\r\nrda_opt_select_method_ip=%d\r\n"
                                      "rda_opt_common_term=1\r\n",
                                      SELECT_METHOD_MANUAL)));
    const auto dialog = OpenDialog();
    dialog->LoadSamplingSettings();
    // Shows that the 250 bytes came through the settings file uncut, so the refusal below comes
    // from the request and not from a shortened path.
    ASSERT_EQ(dialog->Sampling().outputFolder, folder);
    const int modeBefore = app_->displayMode;
    host_.ClearMessages();
    TakeWorkerMessages(app_->Queue());
    dialog->StartOutputMode();
    EXPECT_EQ(host_.MessageIds(), std::vector<uint32_t>{IDS_WORKER_POST_FAILED});
    EXPECT_EQ(app_->Link().samplingState.load(), SAMPLING_STOPPED);
    // The mode is changed for the start and has to be put back when the start fails, otherwise the
    // dialog would show an output-data mode that receives nothing.
    EXPECT_EQ(app_->displayMode, modeBefore);
    // The reception is never asked for; the return from the output-data mode stops it as always.
    EXPECT_EQ(SentCodes(TakeWorkerMessages(app_->Queue())), (std::vector<int>{WC_SET_STATION_IP, WC_ONLINE_STOP}));
    dialog->OnDestroy();
}

// A SELECT switch, while sampling, to a station whose address is refused cannot go on: the run
// ends as the Sampling End button ends it (what it took written, its day history line, its
// replay), and the user can start again.
TEST_F(SamplingPostTest, ASwitchToAStationWhoseAddressIsRefusedEndsTheRunAsSamplingEndDoes)
{
    const std::string results = program_.Path() + "result";
    WriteHarvMonIni("harvmon_opt_chk_result=1\r\nharvmon_opt_result_savepath=" + results + "\r\n");
    WriteDisplaySettingsFolder(program_.Path() + "fileformat/");
    ASSERT_TRUE(app_->BindNewestLibrary());
    ASSERT_TRUE(WriteWholeFile(program_.Path() + "rda410sp.ini",
                               Format("[Rda410sp]\r\nrda_opt_harvmon=0\r\nrda_opt_select_method_ip=%d\r\n",
                                      SELECT_METHOD_SELECT)));
    const auto dialog = OpenDialog();
    dialog->LoadSamplingSettings();
    // Only the station switched to has a bad address, so the start from station 1 succeeds and the
    // refusal can come only from the switch.
    app_->StationAddresses() = {{"1", "10.0.0.1"}, {"3", "300.1.2.3"}};
    ASSERT_EQ(dialog->ShownStation(), 1);
    // Started through the menu, since the states of its items are checked later. An ASSERT that
    // fails inside a helper leaves only the helper; the macro around the call ends the test as
    // well.
    ASSERT_NO_FATAL_FAILURE(Trigger(*dialog, ID_OPERATION_SAMPLING_START));
    // Makes sure a run is going on, because the checks for a stopped one would pass just as well
    // if it had never begun.
    ASSERT_NE(app_->Link().samplingState.load(), SAMPLING_STOPPED);
    ASSERT_EQ(dialog->GetDlgItemText(IDC_STATUS), app_->Strings().Text(IDS_UNDER_OPERATION));
    // A result station 1 pushed before the switch, not written yet.
    ASSERT_NO_FATAL_FAILURE(AddUnwrittenResult(*app_, 1, 2));
    host_.ClearMessages();
    Choose(*dialog, IDC_STATION, "003");
    EXPECT_EQ(host_.MessageIds(), std::vector<uint32_t>{IDS_STATION_ADDRESS_REFUSED});
    EXPECT_EQ(app_->Link().samplingState.load(), SAMPLING_STOPPED);
    EXPECT_EQ(dialog->GetDlgItemText(IDC_STATUS), app_->Strings().Text(IDS_UNDER_SUSPENSION));
    // The two items change places when a run ends; if the end were left out of the menu, the user
    // could not start again.
    EXPECT_FALSE(dialog->Menu()->Item(ID_OPERATION_SAMPLING_END)->isEnabled());
    EXPECT_TRUE(dialog->Menu()->Item(ID_OPERATION_SAMPLING_START)->isEnabled());
    EXPECT_EQ(app_->displayMode, COLLECT_REPLAY);
    EXPECT_NE(ListTree(results).find("001_0002"), std::string::npos) << ListTree(results);
    // Exactly one day history file, so the run's end was recorded and not passed over by the
    // refusal.
    EXPECT_EQ(FindFiles(results + "/*.dsh").size(), 1u);
    dialog->OnDestroy();
}

// The item rows of the list, by item name.
QStringList ItemRows(CGleanorDlg& dialog)
{
    QStringList rows;
    const auto* list = dialog.Item<QTreeWidget>(IDC_ITEM_LIST);
    // Only the top rows are read, and from each the third column, which holds the item's name.
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        rows << list->topLevelItem(i)->text(2);
    return rows;
}

TEST_F(SamplingPostTest, ASetupWithAManualStationThatIsNotOneSaysWhatIsWrongAndKeepsTheStationsSetUp)
{
    const std::string folder = program_.Path() + "fileformat/";
    WriteDisplaySettingsFolder(folder);
    ASSERT_TRUE(app_->BindNewestLibrary());
    // The rows of station 1's type 2 as Item Set wrote them.
    ASSERT_TRUE(WriteWholeFile(folder + "001_0002_itemsettng.ini",
                               "2_Area_-1_255_NoData_NoData_TRUE\r\r\n3_Width_W_65280_NoData_NoData_TRUE\r\r\n"));
    // Both numbers are too large for one byte: cut to a byte, 300 would become 44 and 256 would
    // become 0. 256 is also the first number past the limit. The second round opens a new dialog
    // on the files the first one left, so anything removed there would show here.
    for (const int station : {300, 256}) {
        SCOPED_TRACE(station);
        ASSERT_TRUE(WriteWholeFile(program_.Path() + "rda410sp.ini",
                                   Format("[Rda410sp]\r\nrda_opt_harvmon=0\r\nrda_opt_select_method_ip=%d\r\n"
                                          "rda_opt_common_term=%d\r\n",
                                          SELECT_METHOD_MANUAL, station)));
        const auto dialog = OpenDialog();
        host_.ClearMessages();
        TakeWorkerMessages(app_->Queue());
        ASSERT_NO_FATAL_FAILURE(Trigger(*dialog, ID_OPERATION_SETUP));
        // The overwrite notice comes first and the refusal after it, yet the checks below find the
        // files in place: the station is checked before the old settings are cleared.
        EXPECT_EQ(host_.MessageIds(), (std::vector<uint32_t>{IDS_SETUP_OVERWRITES, IDS_STATION_ADDRESS_REFUSED}));
        EXPECT_EQ(dialog->SetupState(), nullptr);
        EXPECT_TRUE(dialog->isEnabled());
        EXPECT_TRUE(TakeWorkerMessages(app_->Queue()).empty());
        // What was set up before is still there and shown.
        EXPECT_TRUE(FileExists(folder + "sta001/0002.inf"));
        EXPECT_EQ(ComboEntries(*dialog, IDC_STATION), (QStringList{"001", "003"}));
        EXPECT_EQ(dialog->Item<QComboBox>(IDC_STATION)->currentText(), "001");
        EXPECT_EQ(dialog->ShownType(), 2);
        EXPECT_EQ(ItemRows(*dialog), (QStringList{"Area", "Width"}));
        dialog->OnDestroy();
    }
    EXPECT_NE(app_->Strings().Text(IDS_STATION_ADDRESS_REFUSED), app_->Strings().Text(IDS_NO_SENSOR_FOUND));
}

TEST_F(SamplingPostTest, ASetupThatFailsShowsNoKeyAndTheExitAfterItWritesNoHalfKey)
{
    const std::string folder = program_.Path() + "fileformat/";
    ASSERT_TRUE(app_->BindNewestLibrary());
    struct Case {
        const char* what;
        int32_t notice; // what the worker answers the read of the type files
        std::vector<uint32_t> told;
    };
    // The first two notices bring their own box. An unknown number brings none, but must end the
    // setup all the same, or the dialog would stay disabled.
    const Case cases[] = {
        {"a read that fails", WN_READ_FAILED, {IDS_SETUP_OVERWRITES, IDS_SETUP_RECEIVE_ERROR}},
        {"a station found twice", WN_SEARCH_DUPLICATE, {IDS_SETUP_OVERWRITES, IDS_DUPLICATE_STATION}},
        {"a notice the dialog does not know", 2028, {IDS_SETUP_OVERWRITES}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Written anew in each round, because the setup of the round before has cleared the
        // station folders.
        WriteDisplaySettingsFolder(folder);
        ASSERT_TRUE(WriteWholeFile(folder + "001_0002_itemsettng.ini", "2_Area_-1_255_NoData_NoData_TRUE\r\r\n"));
        // Emptied in each round, so the values read at the end can come only from this round's
        // exit.
        WriteHarvMonIni("");
        WriteLinkSettings(SELECT_METHOD_MANUAL);
        TakeWorkerMessages(app_->Queue());
        const auto dialog = OpenDialog();
        ASSERT_EQ(ItemRows(*dialog), QStringList{"Area"});
        ASSERT_EQ(dialog->ShownStation(), 1);
        ASSERT_EQ(dialog->ShownType(), 2);
        host_.ClearMessages();
        ASSERT_NO_FATAL_FAILURE(Trigger(*dialog, ID_OPERATION_SETUP));
        WaitTaken(*app_);
        // The worker's part has gone as far as the read of the type files, which is the request
        // the test now answers in the worker's place.
        ASSERT_EQ(SentCodes(TakeWorkerMessages(app_->Queue())), (std::vector<int>{WC_SET_STATION_IP, WC_READ_START}));
        ASSERT_EQ(app_->Queue().Post(QUEUE_WORKER, QUEUE_GUI, c.notice), 0);
        WaitTaken(*app_);
        EXPECT_EQ(host_.MessageIds(), c.told);
        EXPECT_EQ(dialog->SetupState(), nullptr);
        EXPECT_TRUE(dialog->isEnabled());
        // Neither a station nor a type is shown, and no rows.
        EXPECT_EQ(dialog->ShownStation(), -1);
        EXPECT_EQ(dialog->ShownType(), -1);
        EXPECT_TRUE(ComboEntries(*dialog, IDC_TYPE).isEmpty());
        EXPECT_TRUE(ItemRows(*dialog).isEmpty());

        // The exit is where the shown station and type are saved, so it is the step that could
        // write a key with a part missing.
        ASSERT_NO_FATAL_FAILURE(Trigger(*dialog, ID_FILE_EXIT));
        dialog->OnDestroy();
        std::string types;
        ASSERT_TRUE(ReadWholeFile(folder + kTypeSettingName, types));
        // The whole file is compared, so a line added for a station or type of -1 would be noticed
        // as much as a lost one.
        EXPECT_EQ(types, "001_0002\r\n003_0001\r\n");
        CHarvMonIni ini;
        ASSERT_TRUE(ini.SetFileName(HARVMON_INI_NAME));
        // Both values are checked, since a station saved without its type would be half a key.
        EXPECT_EQ(ini.GetValue(HARVMON_SET_TERM), -1);
        EXPECT_EQ(ini.GetValue(HARVMON_SET_TYPE), -1);
    }
}

TEST_F(SamplingPostTest, SearchStartStartsTheFoundStationsWithTheirStepsOnceTheSearchEnds)
{
    WriteHarvMonIni("harvmon_opt_chk_result=1\r\nharvmon_opt_sendinterval_onoff=1\r\nharvmon_opt_sendinterval_num=10001\r\n"
                    "harvmon_opt_result_savepath=" + program_.Path() + "result\r\n");
    // Stations 1 and 3 set up before; the search of the start finds others besides.
    WriteDisplaySettingsFolder(program_.Path() + "fileformat/");
    const auto dialog = OpenDialog();
    dialog->LoadSamplingSettings();
    CMsgQueue& queue = app_->Queue();
    dialog->StartSampling();
    // A start in the SEARCH method sends the search alone. The state and the status text already
    // show a run, though no station has been started.
    EXPECT_EQ(TakeWorkerMessages(queue), (std::vector<Sent>{{WC_SEARCH, "4 1 0 harvmon.exe"}}));
    EXPECT_EQ(app_->Link().samplingState.load(), SAMPLING_RESULTS);
    EXPECT_EQ(dialog->GetDlgItemText(IDC_STATUS), "Under operation");

    ASSERT_EQ(queue.Post(QUEUE_WORKER, QUEUE_GUI, WN_SEARCH_STARTED), 0);
    // The hits come neither in number order nor as the stations set up before: 7 and 5 are new,
    // and station 1, which was set up, does not answer.
    for (const int station : {7, 3, 5})
        ASSERT_EQ(queue.PostInt2(QUEUE_WORKER, QUEUE_GUI, WN_SEARCH_HIT, station, station + 20), 0);
    // The 3 is the number of hits posted above. Only this notice releases the start requests.
    ASSERT_EQ(queue.PostInt(QUEUE_WORKER, QUEUE_GUI, WN_SEARCH_DONE_OPTION, 3), 0);
    WaitTaken(*app_);
    // The first parameter is the station and the last one counts 0, 1, 2 in the order of the hits,
    // so the list was not sorted by number. Station 1 gets no start, as it was not found.
    EXPECT_EQ(TakeWorkerMessages(queue), (std::vector<Sent>{
                                             {WC_SEND_START, "7 1 100 0"},
                                             {WC_SEND_START, "3 1 100 1"},
                                             {WC_SEND_START, "5 1 100 2"},
                                         }));
    dialog->EndSampling();
    // The stops go to the same three stations in the same order, taken from the search and not
    // from the stations set up before.
    EXPECT_EQ(TakeWorkerMessages(queue), (std::vector<Sent>{
                                             {WC_SEND_STOP, "7"},
                                             {WC_SEND_STOP, "3"},
                                             {WC_SEND_STOP, "5"},
                                         }));
    EXPECT_EQ(dialog->GetDlgItemText(IDC_STATUS), "Under suspension ");
    dialog->OnDestroy();
}

TEST_F(SamplingControlTest, OutputDataModeMakesTheLoggerWriteIntoTheOutputFolder)
{
    TempFolder output;
    WriteHarvMonIni("harvmon_opt_output_savepath=" + output.Path() + "texts\r\n");
    ASSERT_TRUE(RunProgram([this, &output](CGleanorDlg& dialog) {
        StartSensors(0x15, 0x15, SELECT_METHOD_MANUAL, {"--online-idle-ms", "0", "--online-period-ms", "50"});
        // 127.0.1.21 as one number, station 21.
        WriteSettings(sim_.ToolPort(), 9, SELECT_METHOD_MANUAL,
                      "rda_opt_rd_ipaddress=2130706709\r\nrda_opt_common_term=21\r\n");
        dialog.LoadSamplingSettings();
        // The mode has to be chosen before the start, because the same Sampling Start command
        // begins either a collection of results or the reception of texts.
        dialog.OnCommand(ID_MODE_OUTPUT);
        dialog.OnCommand(ID_OPERATION_SAMPLING_START);
        EXPECT_EQ(app_->Link().samplingState.load(), SAMPLING_OUTPUT_DATA);
        EXPECT_EQ(app_->displayMode, COLLECT_OUTPUT_DATA);
        const std::string folder = output.Path() + "texts/";
        // The folder fills while the event loop runs. Any entry ends the wait, also the day folder
        // the texts are sorted into.
        EXPECT_TRUE(QTest::qWaitFor([&folder] { return !FileNames(folder).empty(); }, kWaitMs));
        dialog.OnCommand(ID_OPERATION_SAMPLING_END);
        EXPECT_EQ(app_->Link().samplingState.load(), SAMPLING_STOPPED);
        dialog.EndDialog(IDOK);
    }));
}

// A folder that cannot be made, for the results at the start of a run or for the received
// texts at the start of the output-data mode: the box names the folder that a regular file
// stands in place of, and the cause.
TEST_F(SamplingControlTest, AFolderThatCannotBeMadeIsToldWithItsNameAndCause)
{
    TempFolder blocked;
    const std::string plain = blocked.Path() + "plain";
    ASSERT_TRUE(WriteWholeFile(plain, "a file where the folder would be"));
    struct Case {
        const char* what;
        std::string ini;
        int mode;
        uint32_t message;
        const char* text;
    };
    // The texts are compared character by character, so the spelling and the line breaks are those
    // of the program's own strings. Each ends in a line break, and the cause follows on the next
    // line.
    const Case cases[] = {
        {"results", "harvmon_opt_chk_result=1\r\nharvmon_opt_result_savepath=" + plain + "/result\r\n", ID_MODE_DATA,
         IDS_RESULT_FOLDER_FAILED, "No create foluder the appointed path.\nPlease check in Result Save Path setting.\n"},
        {"output data", "harvmon_opt_output_savepath=" + plain + "/output/texts\r\n", ID_MODE_OUTPUT,
         IDS_OUTPUT_FOLDER_FAILED, "No create foluder the appointed path.\nPlease check in Output Path setting.\n"},
    };
    for (const Case& c : cases) {
        // Written before the program starts, which reads it on opening, so no separate loading is
        // needed in the body.
        WriteHarvMonIni(c.ini);
        host_.ClearMessages();
        ASSERT_TRUE(RunProgram([&](CGleanorDlg& dialog) {
            ASSERT_NO_FATAL_FAILURE(Trigger(dialog, c.mode));
            ASSERT_NO_FATAL_FAILURE(Trigger(dialog, ID_OPERATION_SAMPLING_START));
            EXPECT_EQ(app_->Link().samplingState.load(), SAMPLING_STOPPED) << c.what;
            dialog.EndDialog(IDOK);
        }));
        ASSERT_EQ(host_.MessageIds(), std::vector<uint32_t>{c.message}) << c.what;
        // The folder named is the one that could not be made on the way down, here the regular
        // file itself, and not the full path from the settings: for "/output/texts" the trouble is
        // already at its first part.
        const QString cause = QString::fromStdString("cannot create folder " + plain + ": Not a directory");
        EXPECT_EQ(host_.Messages()[0].text, QString::fromUtf8(c.text) + cause) << c.what;
    }
}

// A folder the system refuses to make (no write access to the folder above it) is told with
// that cause, not with what a look for the missing folder met afterwards.
TEST_F(SamplingControlTest, AFolderRefusedByTheSystemIsToldWithTheRefusal)
{
    TempFolder above;
    const ReadOnlyFolder readOnly(above.Path());
    // A process with full rights writes even into a read-only folder, so there is no refusal to
    // test and the case is skipped instead of failing.
    if (!readOnly.RefusesNewFile())
        GTEST_SKIP() << "this thread is not refused a new file in a read-only folder";
    // Two levels are missing, and the refusal comes at the first of them, which is why the
    // expected text ends with "result" and not with "result/day".
    WriteHarvMonIni("harvmon_opt_chk_result=1\r\nharvmon_opt_result_savepath=" + above.Path() + "result/day\r\n");
    ASSERT_TRUE(RunProgram([&](CGleanorDlg& dialog) {
        ASSERT_NO_FATAL_FAILURE(Trigger(dialog, ID_MODE_DATA));
        ASSERT_NO_FATAL_FAILURE(Trigger(dialog, ID_OPERATION_SAMPLING_START));
        dialog.EndDialog(IDOK);
    }));
    ASSERT_EQ(host_.MessageIds(), std::vector<uint32_t>{IDS_RESULT_FOLDER_FAILED});
    EXPECT_TRUE(host_.Messages()[0].text.endsWith(
        QString::fromStdString("cannot create folder " + above.Path() + "result: Permission denied")))
        << host_.Messages()[0].text.toStdString();
}

// The day folder of the received texts cannot be made, a regular file standing in its place:
// the box that ends the output-data mode names it and the cause.
TEST_F(SamplingControlTest, ReceivedTextsThatCannotBeWrittenAreToldWithTheFolderAndCause)
{
    TempFolder output;
    const std::string folder = output.Path() + "texts/";
    ASSERT_TRUE(CreateFolders(folder));
    // Today's and tomorrow's, should the day turn while the test runs.
    std::vector<std::string> days;
    for (const time_t at : {std::time(nullptr), std::time(nullptr) + 24 * 60 * 60}) {
        tm local{};
        ASSERT_NE(::localtime_r(&at, &local), nullptr);
        // tm_year counts from 1900 and tm_mon from 0, so the two are corrected before they become
        // a name of eight digits: 124, 0 and 5 give 20240105.
        days.push_back(folder + Format("%04d%02d%02d", local.tm_year + 1900, local.tm_mon + 1, local.tm_mday));
        ASSERT_TRUE(WriteWholeFile(days.back(), "a file where the day folder would be"));
    }
    WriteHarvMonIni("harvmon_opt_output_savepath=" + output.Path() + "texts\r\n");
    ASSERT_TRUE(RunProgram([&](CGleanorDlg& dialog) {
        StartSensors(0x15, 0x15, SELECT_METHOD_MANUAL, {"--online-idle-ms", "0", "--online-period-ms", "50"});
        // 127.0.1.21 as one number, station 21.
        WriteSettings(sim_.ToolPort(), 9, SELECT_METHOD_MANUAL,
                      "rda_opt_rd_ipaddress=2130706709\r\nrda_opt_common_term=21\r\n");
        dialog.LoadSamplingSettings();
        ASSERT_NO_FATAL_FAILURE(Trigger(dialog, ID_MODE_OUTPUT));
        ASSERT_NO_FATAL_FAILURE(Trigger(dialog, ID_OPERATION_SAMPLING_START));
        // The start itself succeeds, because the output folder exists and only the day folder
        // inside it is blocked. The failure can come only when the first text is to be written.
        ASSERT_EQ(app_->displayMode, COLLECT_OUTPUT_DATA);
        ASSERT_TRUE(QTest::qWaitFor([this] { return !host_.Messages().empty(); }, kWaitMs));
        ASSERT_EQ(host_.MessageIds(), std::vector<uint32_t>{IDS_OUTPUT_SAVE_ERROR});
        const QString text = host_.Messages()[0].text;
        EXPECT_TRUE(text.startsWith(QStringLiteral("Don't save output data. \nStop data receive.\ncannot create folder ")))
            << text.toStdString();
        // Which of the two days is named depends on when the text arrived, so either is accepted.
        EXPECT_TRUE(text.contains(QString::fromStdString(days[0])) || text.contains(QString::fromStdString(days[1])))
            << text.toStdString();
        EXPECT_TRUE(text.endsWith(QStringLiteral(": Not a directory"))) << text.toStdString();
        // The box can be recorded before the mode has been left, so the change is waited for and
        // the state is looked at only after it.
        ASSERT_TRUE(QTest::qWaitFor([this] { return app_->displayMode != COLLECT_OUTPUT_DATA; }, kWaitMs));
        EXPECT_EQ(app_->Link().samplingState.load(), SAMPLING_STOPPED);
        dialog.EndDialog(IDOK);
    }));
}

} // namespace
