// The Write mode against simulated sensors: a changed project written to a second sensor, the
// model check, the object numbers of the image information, and the multisend list.
#include <optional>

#include <QCheckBox>
#include <QComboBox>
#include <QTreeWidget>

#include "loader/dlg_file_view.h"
#include "loader/dlg_opt_base.h"
#include "loader/loader_resources.h"
#include "loader/loader_strings.h"
#include "tests/loader/transfer_fixture.h"
#include "tests/support/sim_process.h"

namespace {

// Fixture for the write tests. It fills the work area from the first sensor and then makes it
// differ from that sensor, so a test that finds the work area's bytes on a second sensor knows
// they came from the edited project. Each test fills the second sensor's folder and starts its
// simulator itself, because the starting content decides the case.
class TransferWriteTest : public TransferTest {
protected:
    // The work area filled by a read of the first sensor, then one byte of it changed.
    void ReadProject()
    {
        // A fatal assertion leaves just the function it stands in. The macro passes a failed read
        // on to this function, so no edit is tried on a work area that was not filled.
        ASSERT_NO_FATAL_FAILURE(ReadSensorIntoWorkArea());
        std::string inf = FileBytes(WorkArea() + "param/0012.inf");
        // XOR with a nonzero constant changes the byte whatever its value was, and the file keeps
        // its length. The index needs a file of at least four bytes.
        inf[3] = static_cast<char>(inf[3] ^ 0x5a);
        ASSERT_TRUE(WriteWholeFile(WorkArea() + "param/0012.inf", inf));
    }

    // The setting files the project holds (what a parameter write sends).
    std::vector<std::string> ProjectParams() { return Tree(WorkArea() + "param/"); }
};

// The plain path of a parameter write: same model on both sides, pictures off, one completion
// message. The second sensor starts with nothing but its own system file, so every other file
// found there afterwards was sent by this write.
TEST_F(TransferWriteTest, AChangedProjectWrittenToASecondSensorLeavesItsFolderByteIdentical)
{
    ReadProject();
    // The model text has to equal the project's, trailing blank included in the fixed text. The
    // next test changes just this field and gets no files across.
    Put(sensor2_.Path(), "system.sys", SystemFile("5000717", "RDA410K ", 77));
    ASSERT_TRUE(StartSim(second_, sensor2_.Path()));
    SetWrite(WRITE_PARAMETER, 1);
    SetWrite(WRITE_PICTURE, 0);
    // The dialog's handling has to be in place before the write is started, because the call below
    // returns when the dialog is done.
    Script();
    app_->OnTransferWrite();
    EXPECT_EQ(host_.MessageIds(), std::vector<uint32_t>{IDS_WRITE_COMPLETED});
    // The lists of names are compared first: the loop below walks the project's names and would
    // not notice an extra file on the sensor.
    EXPECT_EQ(Tree(sensor2_.Path()), ProjectParams());
    for (const std::string& name : ProjectParams())
        EXPECT_EQ(FileBytes(sensor2_.Path() + name), FileBytes(WorkArea() + "param/" + name)) << name;
    // The staging is gone again.
    EXPECT_EQ(Tree(Temp()), std::vector<std::string>{});
}

// Differs from the test above in the model text, "RDA430K " instead of "RDA410K ", so the refusal
// can be put down to the model check.
TEST_F(TransferWriteTest, ASensorOfAnotherModelGetsNoSettingFile)
{
    ReadProject();
    const std::string other = SystemFile("5000717", "RDA430K ", 77);
    Put(sensor2_.Path(), "system.sys", other);
    ASSERT_TRUE(StartSim(second_, sensor2_.Path()));
    SetWrite(WRITE_PARAMETER, 1);
    Script();
    app_->OnTransferWrite();
    // The list holds exactly one id, so the refusal is also not followed by a completion message.
    EXPECT_EQ(host_.MessageIds(), std::vector<uint32_t>{3246});
    EXPECT_EQ(Tree(sensor2_.Path()), std::vector<std::string>{"system.sys"});
    // The list of names alone would still match if the project's system file had replaced this one
    // under the same name, so the content is compared too.
    EXPECT_EQ(FileBytes(sensor2_.Path() + "system.sys"), other);
}

// Writes the same picture group to two sensors that differ in version and reads back the first
// line of the image information each received. Version 5000717 must get "0012", version 4000000
// must keep "012".
TEST_F(TransferWriteTest, ThreeDigitObjectNumbersWidenOnlyForSensorsOfVersion5000000AndUp)
{
    struct Row {
        const char* version;
        // The expected first line of image.inf on the sensor, without its line ending.
        const char* objtype;
    };
    ReadProject();
    // The first group of the work area, chosen in the browser.
    CDlgFileView* browser = app_->MainFrame()->ImageBrowser();
    // Both rounds share one application, so settings, browser selection and messages are set up
    // again in each round.
    for (const Row& row : {Row{"5000717", "objtype = 0012"}, Row{"4000000", "objtype = 012"}}) {
        SCOPED_TRACE(row.version);
        // A new folder per round keeps the search below from finding the previous round's group.
        // It is declared before the simulator, so on an early return the simulator is destroyed
        // first and its folder after it.
        TempFolder target;
        Put(target.Path(), "system.sys", SystemFile(row.version, "RDA410K ", 5));
        SimProcess sim;
        ASSERT_TRUE(StartSim(sim, target.Path()));
        SetWrite(WRITE_PARAMETER, 0);
        SetWrite(WRITE_PICTURE, 1);
        app_->ResetImageBrowser(kCapturedGroups, true);
        // The write takes the group selected in the browser, so the selection is made after the
        // reset and before the write starts.
        browser->InfoList()->setCurrentItem(browser->InfoList()->topLevelItem(0));
        Script();
        app_->OnTransferWrite();
        EXPECT_EQ(host_.MessageIds(), std::vector<uint32_t>{IDS_WRITE_COMPLETED});
        // Without this the second round would compare two completion ids with a list of one.
        host_.ClearMessages();
        std::vector<std::string> groups;
        for (const std::string& name : Tree(target.Path()))
            if (name.find("image.inf") != std::string::npos)
                groups.push_back(name);
        // Fatal, because groups[0] is read next. Exactly one group was selected, so exactly one
        // image.inf may arrive.
        ASSERT_EQ(groups.size(), 1u);
        const std::string info = FileBytes(target.Path() + groups[0]);
        // Cuts at the first CR or LF, so either line ending is accepted; this matters because
        // widening rewrites CRLF as LF. Without a line break, find_first_of gives npos and substr
        // returns the whole text.
        EXPECT_EQ(info.substr(0, info.find_first_of("\r\n")), row.objtype);
        EXPECT_EQ(sim.Stop(), 0);
    }
}

// Write opened with the picture option off and a group selected in the browser; the
// transfer dialog's Option... turns the picture write on: the dialog stages the selected
// group, and Start writes the setting files and then that group (the sensor's journal).
TEST_F(TransferWriteTest, ThePictureOptionTurnedOnInTheDialogWritesTheSelectedGroup)
{
    ReadProject();
    Put(sensor2_.Path(), "system.sys", SystemFile("5000717", "RDA410K ", 77));
    // The journal goes to the simulator's standard output, from which the requests are read back
    // after the write.
    ASSERT_TRUE(StartSim(second_, sensor2_.Path(), {"--journal", "-"}));
    SetWrite(WRITE_PARAMETER, 1);
    SetWrite(WRITE_PICTURE, 0);
    CDlgFileView* browser = app_->MainFrame()->ImageBrowser();
    app_->ResetImageBrowser(kCapturedGroups, true);
    // Checked before topLevelItem(0) is used, which gives a null pointer for an empty list.
    ASSERT_GT(browser->InfoList()->topLevelItemCount(), 0);
    browser->InfoList()->setCurrentItem(browser->InfoList()->topLevelItem(0));
    ImageGroupRecord group;
    // Record 0 belongs to the item selected above. It supplies the folder whose images are
    // compared with what the sensor received.
    ASSERT_TRUE(CDlgFileView::GetGroup(browser->CapturedGroups(), 0, group));
    std::string groupFolder = group.info.image;
    if (groupFolder.back() != '/')
        groupFolder += '/';
    // An empty source folder would leave nothing to send, and the checks at the end would then
    // fail for a reason that has nothing to do with the dialog.
    ASSERT_FALSE(Tree(groupFolder).empty());

    bool pictureBoxUsable = false;
    // Two handlers are queued and used in the order the dialogs open. The first drives the
    // transfer dialog; its click on Option... opens the sheet, so the second handler runs inside
    // that click and has finished before the next line here.
    host_.QueueModal([&](CDialog& dialog) {
        // The cast to a reference throws if another kind of dialog opens, so a wrong order of
        // dialogs does not pass unnoticed.
        auto& transfer = dynamic_cast<CDlgParamup&>(dialog);
        ClickButton(transfer, IDC_TRANSFER_OPTION);
        EXPECT_TRUE(host_.Messages().empty());
        ClickButton(transfer, IDOK);
        // Start returns while the transfer is still going on. The wait runs the event loop until
        // the dialog has ended itself, as it does after a single write.
        EXPECT_TRUE(QTest::qWaitFor([&] { return transfer.IsEnded(); }, kWait));
    });
    host_.QueueModal([&](CDialog& dialog) {
        auto& sheet = dynamic_cast<CDlgOptBase&>(dialog);
        auto* box = sheet.WritePage()->Item<QCheckBox>(IDC_OPT_WRITE_PICTURE);
        // Read before the click. The box must be unchecked, since the picture option was set to 0
        // above; a missing box gives false because the null test comes first.
        pictureBoxUsable = box && box->isEnabled() && !box->isChecked();
        if (box)
            box->click();
        ClickButton(sheet, IDOK);
    });
    TriggerMenuItem(ID_TRANSFER_WRITE);

    EXPECT_TRUE(pictureBoxUsable);
    EXPECT_EQ(host_.MessageIds(), std::vector<uint32_t>{IDS_WRITE_COMPLETED});
    // The journal is read after the write has ended, with 200 ms of patience for the simulator's
    // output.
    const std::vector<std::string> commands = JournalRequests(second_, std::chrono::milliseconds(200));
    // P01 shows that setting files were written, I32 and I34 that the picture part ran as well.
    // The searches accept these requests at any position in the journal.
    EXPECT_NE(std::find(commands.begin(), commands.end(), "P01"), commands.end());
    EXPECT_NE(std::find(commands.begin(), commands.end(), "I32"), commands.end());
    EXPECT_NE(std::find(commands.begin(), commands.end(), "I34"), commands.end());
    // The group's images arrived whole.
    size_t images = 0;
    for (const std::string& name : Tree(sensor2_.Path() + "image/")) {
        // Takes the part after the last slash, since the sensor's folder for the group need not
        // have the same name as the source folder. For a name without a slash, npos + 1 wraps to 0
        // and the whole name is kept.
        const std::string file = name.substr(name.rfind('/') + 1);
        // The length test comes first so that size() - 4 cannot wrap below zero; a file named just
        // ".bmp" is left out as well.
        if (file.size() > 4 && file.substr(file.size() - 4) == ".bmp") {
            ++images;
            EXPECT_EQ(FileBytes(sensor2_.Path() + "image/" + name), FileBytes(groupFolder + file)) << name;
        }
    }
    // The count also proves that the loop compared something: with no image on the sensor its body
    // would not have checked anything.
    EXPECT_EQ(images, 1u);
}

// Calls the widening directly on a file, without a sensor. The application is started because the
// method belongs to its transfer dialog.
TEST_F(TransferWriteTest, WidenObjectTypesChangesOnlyThreeDigitObjectLines)
{
    PlaceLibrary("001.so");
    MakeApp(LanguageId::English, NoThreads());
    ASSERT_TRUE(app_->InitInstance());
    TempFolder folder;
    const std::string path = folder.Path() + "image.inf";
    struct Row {
        const char* before;
        const char* after; // nullptr: the file is not written
    };
    // A three-digit value gets one leading zero: 012 becomes 0012 and 999 becomes 0999, also when
    // the line is not the first. Values of four or two digits are left alone. A widened file comes
    // out with LF endings throughout, whereas an untouched one keeps its CRLF.
    const Row rows[] = {
        {"objtype = 012\r\njudgement = OK\r\n", "objtype = 0012\njudgement = OK\n"},
        {"objtype = 0012\r\njudgement = OK\r\n", nullptr},
        {"objtype = 12\r\n", nullptr},
        {"capture = 1\r\nobjtype = 999\r\n", "capture = 1\nobjtype = 0999\n"},
    };
    for (const Row& row : rows) {
        ASSERT_TRUE(WriteWholeFile(path, row.before));
        // The return value tells whether the file was rewritten, so it must be true exactly for
        // the rows that have an expected new text.
        EXPECT_EQ(app_->TransferDialog().WidenObjectTypes(path), row.after != nullptr) << row.before;
        EXPECT_EQ(FileBytes(path), row.after ? row.after : row.before);
    }
}

// Adds up to three simulated sensors for the list tests. Index i stands for station 21 + i at
// address 127.0.0.(21 + i), so folders_[2] belongs to station 23 at 127.0.0.23. The tests write a
// list file naming these addresses and look into the folders to see which sensors were sent to.
class MultisendTest : public TransferWriteTest {
protected:
    // Three sensors on 127.0.0.21 to .23, one tool port; `down` is not started.
    void StartSensors(int down)
    {
        SetWrite(WRITE_PARAMETER, 1);
        SetWrite(WRITE_PICTURE, 0);
        SetWrite(WRITE_MULTISEND, 1);
        // The application has one tool port setting for the whole list, so all sensors must listen
        // on the same port. The first one started is given no port and reports the one it uses;
        // the later ones are told to use it on their own addresses.
        int port = 0;
        for (int i = 0; i < 3; ++i) {
            folders_[i].emplace();
            // Done before the skip below, so a sensor that is down still has a folder in which a
            // test can see that nothing arrived. Passing -1 as `down` matches no index and starts
            // all three.
            Put(folders_[i]->Path(), "system.sys", SystemFile("5000717", "RDA410K ", 40 + i));
            if (i == down)
                continue;
            std::vector<std::string> arguments = {"--tool-addr", "127.0.0." + std::to_string(21 + i), "--station",
                                                  std::to_string(21 + i), "--journal", "-"};
            if (port != 0)
                arguments.insert(arguments.end(), {"--tool-port", std::to_string(port)});
            ASSERT_TRUE(StartSim(sims_[i], folders_[i]->Path(), arguments));
            port = sims_[i].ToolPort();
        }
        // Set after the loop, because the port is not known until a simulator runs.
        SetEther(ETHER_TOOLPORT, port);
    }

    // Declared before the simulators: members are destroyed in reverse order, so each simulator
    // goes before the folder it serves. A folder exists once a test has called emplace for it.
    std::optional<TempFolder> folders_[3];
    SimProcess sims_[3];
};

// Runs a list whose middle sensor does not answer, twice in the same dialog. The failure must stay
// with its row, the third row must still be sent, and the dialog must accept a new Start
// afterwards.
TEST_F(MultisendTest, TheSecondSensorDownFailsOnlyItsRowAndTheDialogStaysOpen)
{
    ReadProject();
    StartSensors(1);
    ASSERT_TRUE(WriteWholeFile(program_.Path() + "multisend01.ini",
                               "21,127.0.0.21\r\n22,127.0.0.22\r\n23,127.0.0.23,extra\r\n24\r\n"));
    std::vector<QString> first;
    std::vector<QString> second;
    bool stayedOpen = false;
    // The second argument tells when the run is over, the third works on the dialog that is still
    // open. The end of the run is recognised by its message, since a list run does not close the
    // dialog.
    Script({}, [&](CDlgParamup&) { return Count(IDS_MULTISEND_ROWS_FAILED) == 1; },
           [&](CDlgParamup& dialog) {
               first = States(dialog);
               stayedOpen = !dialog.IsEnded() && dialog.GetDlgItem(IDOK)->isEnabled() &&
                            dialog.MultisendCombo()->isEnabled();
               // Start runs the rows again.
               dialog.OnBnClickedStart();
               // Messages add up over both runs, so the second run has ended when the count
               // reaches 2.
               EXPECT_TRUE(QTest::qWaitFor([&] { return Count(IDS_MULTISEND_ROWS_FAILED) == 2; }, kWait));
               second = States(dialog);
               // With no run going on, Cancel closes the dialog, which lets OnTransferWrite
               // return.
               dialog.OnBnClickedCancel();
           });
    app_->OnTransferWrite();
    const std::vector<QString> expected = {QStringLiteral("Finish"), QStringLiteral("Failure"), QStringLiteral("Finish")};
    EXPECT_EQ(first, expected);
    EXPECT_EQ(second, expected);
    EXPECT_TRUE(stayedOpen);
    // The end of each run says that a row failed, not that the write was completed.
    EXPECT_EQ(Count(IDS_WRITE_COMPLETED), 0u);
    EXPECT_EQ(host_.Messages().back().text,
              QStringLiteral("The write-in failed for 1 of the 3 sensors of the list (the rows marked \"Failure\")."));
    for (const int i : {0, 2})
        for (const std::string& name : ProjectParams())
            EXPECT_EQ(FileBytes(folders_[i]->Path() + name), FileBytes(WorkArea() + "param/" + name)) << i << name;
    EXPECT_EQ(Tree(folders_[1]->Path()), std::vector<std::string>{"system.sys"});
}

// All three sensors run, so a bad line that was accepted after all would show up as files in a
// folder or as a "Finish" in the wrong row.
TEST_F(MultisendTest, LinesNamingNoValidSensorAreRefusedAndNeverSentTo)
{
    ReadProject();
    StartSensors(-1);
    // Each bad line would, read loosely, name a sensor that answers.
    ASSERT_TRUE(WriteWholeFile(program_.Path() + "MultiSend02.ini",
                               "1x,127.0.0.21\r\n22,127.0.0.022\r\n21,383.0.0.21\r\n22,127.0.0.22.5\r\n"
                               "256,127.0.0.22\r\n23,127.0.0.23\r\n"));
    std::vector<QString> states;
    // Two rows succeed and four fail, so the run ends with the message about failed rows.
    Script({}, [&](CDlgParamup&) { return Count(IDS_MULTISEND_ROWS_FAILED) == 1; },
           [&](CDlgParamup& dialog) {
               states = States(dialog);
               dialog.OnBnClickedCancel();
           });
    app_->OnTransferWrite();
    const QString failure = QStringLiteral("Failure");
    EXPECT_EQ(states, (std::vector<QString>{failure, QStringLiteral("Finish"), failure, failure, failure,
                                            QStringLiteral("Finish")}));
    // "127.0.0.022" is four fields of up to three digits: the sensor at .22.
    EXPECT_EQ(Tree(folders_[0]->Path()), std::vector<std::string>{"system.sys"});
    EXPECT_EQ(Tree(folders_[1]->Path()), ProjectParams());
    EXPECT_EQ(Tree(folders_[2]->Path()), ProjectParams());
}

// Cancels while the second of three rows is being sent. The finished row keeps its state, the
// interrupted one is cleared and the third is not started.
TEST_F(MultisendTest, CancelDuringTheSecondRowEmptiesItAndLeavesTheDialogIdle)
{
    ReadProject();
    StartSensors(-1);
    ASSERT_TRUE(WriteWholeFile(program_.Path() + "multisend03.ini", "21,127.0.0.21\n22,127.0.0.22\n23,127.0.0.23\n"));
    std::vector<QString> states;
    bool idle = false;
    bool cancelled = false;
    // This condition is evaluated again and again while the run goes on, so it also serves to
    // press Cancel at the right moment: the second row must show "Sending.", a transfer must be
    // running and the button must be enabled.
    Script({},
           [&](CDlgParamup& dialog) {
               // One Cancel: a further one would cut short the switch back that ends the row.
               if (!cancelled &&
                   dialog.MultisendList()->topLevelItem(1)->text(MULTISEND_STATE) == QStringLiteral("Sending.") &&
                   dialog.Running() != 0 && dialog.GetDlgItem(IDCANCEL)->isEnabled()) {
                   dialog.OnBnClickedCancel();
                   cancelled = true;
               }
               return Count(IDS_TRANSFER_CANCELLED) == 1;
           },
           [&](CDlgParamup& dialog) {
               states = States(dialog);
               idle = !dialog.IsEnded() && dialog.Running() == 0 && dialog.GetDlgItem(IDOK)->isEnabled();
               // The run has ended, so this Cancel closes the dialog instead of stopping a
               // transfer.
               dialog.OnBnClickedCancel();
           });
    app_->OnTransferWrite();
    // The empty second state is the one Cancel cleared; the empty third state belongs to a row
    // that was not reached.
    EXPECT_EQ(states, (std::vector<QString>{QStringLiteral("Finish"), QString(), QString()}));
    EXPECT_TRUE(idle);
    EXPECT_EQ(Tree(folders_[2]->Path()), std::vector<std::string>{"system.sys"});
    EXPECT_EQ(host_.MessageIds().back(), IDS_TRANSFER_CANCELLED);
}

// Two lists whose names differ only in case are two entries, each with its own rows: the user
// turns the list on in the option sheet, picks the entry with the keyboard, and only that
// list's sensor is written to.
TEST_F(MultisendTest, AListChosenBesideANamesakeOfOtherCaseWritesOnlyToItsOwnSensors)
{
    ReadProject();
    StartSensors(-1);
    // StartSensors turned the list on. It is turned off again so that the option sheet has
    // something to switch on.
    SetWrite(WRITE_MULTISEND, 0);
    // Listed in this order: "Multisend01.ini" comes first.
    ASSERT_TRUE(WriteWholeFile(program_.Path() + "Multisend01.ini", "21,127.0.0.21\r\n"));
    // This relies on a file system that tells case apart; otherwise the second write would replace
    // the first file and one entry would be left.
    ASSERT_TRUE(WriteWholeFile(program_.Path() + "multisend01.ini", "23,127.0.0.23\r\n"));
    bool multisendUsable = false;
    std::vector<QString> entries;
    std::vector<QString> rowsShown[2];
    std::vector<QString> states;
    host_.QueueModal([&](CDialog& dialog) {
        auto& transfer = dynamic_cast<CDlgParamup&>(dialog);
        // The sheet opens and closes inside this click, handled by the second queued handler, so
        // the combo box is read after the list has been turned on.
        ClickButton(transfer, IDC_TRANSFER_OPTION);
        QComboBox* combo = transfer.MultisendCombo();
        // Reads the displayed rows anew at each call, as "station,address", so the same helper
        // serves before and after the key press.
        const auto rows = [&] {
            std::vector<QString> texts;
            for (int row = 0; row < transfer.MultisendList()->topLevelItemCount(); ++row)
                texts.push_back(transfer.MultisendList()->topLevelItem(row)->text(MULTISEND_TERM) + "," +
                                transfer.MultisendList()->topLevelItem(row)->text(MULTISEND_ADDRESS));
            return texts;
        };
        for (int i = 0; i < combo->count(); ++i)
            entries.push_back(combo->itemText(i));
        rowsShown[0] = rows();
        // One key press moves from the first entry to its namesake. The rows are read straight
        // afterwards, so the list has to be reloaded within the key event.
        QTest::keyClick(combo, Qt::Key_Down);
        rowsShown[1] = rows();
        ClickButton(transfer, IDOK);
        // Waits for either way a run can end. A failed row then shows up at once in the states
        // below instead of using up the whole waiting time.
        EXPECT_TRUE(QTest::qWaitFor([&] { return Count(IDS_WRITE_COMPLETED) + Count(IDS_MULTISEND_ROWS_FAILED) > 0; },
                                    kWait));
        states = States(transfer);
        ClickButton(transfer, IDCANCEL);
    });
    host_.QueueModal([&](CDialog& dialog) {
        auto& sheet = dynamic_cast<CDlgOptBase&>(dialog);
        auto* box = sheet.WritePage()->Item<QCheckBox>(IDC_OPT_WRITE_MULTISEND);
        multisendUsable = box && box->isEnabled() && !box->isChecked();
        if (box)
            box->click();
        ClickButton(sheet, IDOK);
    });
    TriggerMenuItem(ID_TRANSFER_WRITE);

    EXPECT_TRUE(multisendUsable);
    // Entries appear without ".ini". The capital M sorts before the small m, which is why one Down
    // leads from the first file to the second.
    EXPECT_EQ(entries, (std::vector<QString>{QStringLiteral("Multisend01"), QStringLiteral("multisend01")}));
    EXPECT_EQ(rowsShown[0], std::vector<QString>{QStringLiteral("21,127.0.0.21")});
    EXPECT_EQ(rowsShown[1], std::vector<QString>{QStringLiteral("23,127.0.0.23")});
    EXPECT_EQ(states, std::vector<QString>{QStringLiteral("Finish")});
    // Station 21 stands in the namesake that was not chosen. Its untouched folder shows that the
    // entry was not resolved to a file by a comparison that ignores case.
    EXPECT_EQ(Tree(folders_[0]->Path()), std::vector<std::string>{"system.sys"});
    EXPECT_EQ(Tree(folders_[1]->Path()), std::vector<std::string>{"system.sys"});
    EXPECT_EQ(Tree(folders_[2]->Path()), ProjectParams());
}

// Blanks around a line's fields are no part of them ("21 , 127.0.0.21" is station 21 at
// 127.0.0.21), and a row that fails says why: its station, its address, or the transfer's error.
TEST_F(MultisendTest, BlanksAroundTheFieldsAreTakenAwayAndAFailedRowSaysWhy)
{
    ReadProject();
    StartSensors(2);
    ASSERT_TRUE(WriteWholeFile(program_.Path() + "multisend04.ini",
                               "21 , 127.0.0.21\r\n 1x,127.0.0.22\r\n22,\t127.0.0.22 \r\n23,383.0.0.23\r\n"
                               "23, 127.0.0.23\r\n"));
    std::vector<QString> states;
    std::vector<QString> reasons;
    QString firstRow[2];
    Script({}, [&](CDlgParamup&) { return Count(IDS_MULTISEND_ROWS_FAILED) == 1; },
           [&](CDlgParamup& dialog) {
               states = States(dialog);
               // The reasons are collected while the dialog is open, one per row, in the same
               // order as the states.
               for (int row = 0; row < dialog.MultisendList()->topLevelItemCount(); ++row)
                   reasons.push_back(dialog.RowFailure(row));
               firstRow[0] = dialog.MultisendList()->topLevelItem(0)->text(MULTISEND_TERM);
               firstRow[1] = dialog.MultisendList()->topLevelItem(0)->text(MULTISEND_ADDRESS);
               dialog.OnBnClickedCancel();
           });
    app_->OnTransferWrite();
    const QString finish = QStringLiteral("Finish");
    const QString failure = QStringLiteral("Failure");
    // Blanks and tabs at the ends of a field are dropped, so the first and third lines pass. " 1x"
    // is still no number after that, 383 is out of range, and the last row has no sensor behind
    // it.
    EXPECT_EQ(states, (std::vector<QString>{finish, failure, finish, failure, failure}));
    EXPECT_EQ(firstRow[0], QStringLiteral("21"));
    EXPECT_EQ(firstRow[1], QStringLiteral("127.0.0.21"));
    // Fatal, because the entries 0 to 4 are read below.
    ASSERT_EQ(reasons.size(), 5u);
    // A row that finished has an empty reason.
    EXPECT_EQ(reasons[0], QString());
    EXPECT_EQ(reasons[1], QStringLiteral("The station number is not a decimal number from 0 to 255."));
    EXPECT_EQ(reasons[2], QString());
    EXPECT_EQ(reasons[3], QStringLiteral("The IP address is not four decimal numbers from 0 to 255 separated by \".\"."));
    // The sensor that does not answer: the transfer's own message.
    EXPECT_FALSE(reasons[4].isEmpty());
    // The wording of the transfer's error is left open; it must merely differ from the two texts
    // for a badly written field.
    EXPECT_NE(reasons[4], reasons[1]);
    EXPECT_NE(reasons[4], reasons[3]);
    for (const int i : {0, 1})
        EXPECT_EQ(Tree(folders_[i]->Path()), ProjectParams()) << i;
}

// Multi Sending with no row that names a sensor (the list file empty, gone since the dialog
// opened, or every line refused): Start tells so and sends nothing, instead of reporting the
// write complete; the dialog stays open for another list.
TEST_F(MultisendTest, AListWithoutAValidRowIsAFailureAndNothingIsSent)
{
    // Without worker threads, work meant for them stays in a queue of posts that the test can look
    // at. An attempt to send would therefore be seen without any sensor.
    StartWithoutThreads();
    // No read took place, so the work area gets its system file by hand and is then marked as
    // loaded.
    Put(WorkArea(), "param/system.sys", SystemFile("5000717", "RDA410K ", 3));
    app_->SetWorkAreaLoaded(true);
    SetWrite(WRITE_PARAMETER, 1);
    SetWrite(WRITE_PICTURE, 0);
    SetWrite(WRITE_MULTISEND, 1);
    struct Case {
        const char* label;
        const char* lines;
        bool deleted; // the file is gone when its entry is chosen again
        // The expected state of each row shown; empty when the list has no rows at all.
        std::vector<QString> states;
    };
    const QString failure = QStringLiteral("Failure");
    // The first two cases end with no rows, the third with two rows that are both refused: station
    // "1x" and address 300.1.1.1. All three must give the same message, although the states
    // differ.
    const Case cases[] = {
        {"empty", "", false, {}},
        {"gone", "1,127.0.0.1\r\n", true, {}},
        {"no valid line", "1x,127.0.0.1\r\n7,300.1.1.1\r\n", false, {failure, failure}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        host_.ClearMessages();
        const std::string file = program_.Path() + "multisend09.ini";
        ASSERT_TRUE(WriteWholeFile(file, c.lines));
        std::vector<QString> states;
        bool idle = false;
        std::vector<QueueMessage> posts;
        host_.QueueModal([&](CDialog& dialog) {
            auto& transfer = dynamic_cast<CDlgParamup&>(dialog);
            // A fatal assertion in here leaves just this handler, not the test.
            ASSERT_TRUE(transfer.IsListShown());
            if (c.deleted) {
                // Shows that the valid line had been loaded, so the empty list later on comes from
                // choosing the entry again after the file was removed.
                ASSERT_EQ(transfer.MultisendList()->topLevelItemCount(), 1);
                ASSERT_TRUE(RemoveFile(file));
                // Sends the signal the combo box gives when the user picks an entry, even the one
                // already current, so the dialog reads the list again.
                emit transfer.MultisendCombo()->activated(0);
            }
            ClickButton(transfer, IDOK);
            // Taken before Cancel is clicked, so nothing that Cancel might post is counted.
            posts = TakeWorkerPosts();
            states = States(transfer);
            idle = !transfer.IsEnded() && transfer.GetDlgItem(IDOK)->isEnabled() &&
                   transfer.GetDlgItem(IDCANCEL)->isEnabled() && transfer.MultisendCombo()->isEnabled();
            ClickButton(transfer, IDCANCEL);
        });
        TriggerMenuItem(ID_TRANSFER_WRITE);
        EXPECT_EQ(host_.MessageIds(), std::vector<uint32_t>{IDS_MULTISEND_NO_SENSOR});
        EXPECT_TRUE(posts.empty());
        EXPECT_EQ(states, c.states);
        EXPECT_TRUE(idle);
        // The result is not checked, because in the "gone" case the file has already been removed.
        RemoveFile(file);
    }
}

// A run in which every row failed (no sensor listens at the rows' addresses) ends with how
// many rows failed, never with the write completion.
TEST_F(MultisendTest, ARunInWhichEveryRowFailsSaysHowManyInsteadOfCompletion)
{
    ReadProject();
    // The tool port of the sensor just stopped: nothing listens there at .21 and .22.
    SetWrite(WRITE_PARAMETER, 1);
    SetWrite(WRITE_PICTURE, 0);
    SetWrite(WRITE_MULTISEND, 1);
    ASSERT_TRUE(WriteWholeFile(program_.Path() + "multisend05.ini", "21,127.0.0.21\r\n22,127.0.0.22\r\n"));
    std::vector<QString> states;
    // The message about failed rows is the end to wait for; waiting for a completion would run
    // into the time limit.
    Script({}, [&](CDlgParamup&) { return Count(IDS_MULTISEND_ROWS_FAILED) == 1; },
           [&](CDlgParamup& dialog) {
               states = States(dialog);
               ClickButton(dialog, IDCANCEL);
           });
    TriggerMenuItem(ID_TRANSFER_WRITE);
    EXPECT_EQ(states, (std::vector<QString>{QStringLiteral("Failure"), QStringLiteral("Failure")}));
    EXPECT_EQ(Count(IDS_WRITE_COMPLETED), 0u);
    // Fatal, because back() on an empty list is undefined.
    ASSERT_FALSE(host_.Messages().empty());
    EXPECT_EQ(host_.Messages().back().text,
              QStringLiteral("The write-in failed for 2 of the 2 sensors of the list (the rows marked \"Failure\")."));
}

// The data of the C01 requests (object-type switches) a journaling simulator received, in
// order, read until it prints nothing for a while.
std::vector<std::string> TypeSwitches(SimProcess& sim)
{
    std::vector<std::string> switches;
    // An empty line from ReadLine ends the loop, which costs 300 ms of silence per call. Lines
    // read are used up, so a second call on the same simulator returns just the switches made
    // since the first.
    for (std::string line; !(line = sim.ReadLine(std::chrono::milliseconds(300))).empty();) {
        // "request C SS CMD STATUS BYTES FIELDS"
        std::vector<std::string> words;
        size_t start = 0;
        // Splits off the first six words and leaves `start` at the rest, which may itself contain
        // blanks. For a line such as "request C 21 C01 0 4 ,31," the rest is ",31,".
        while (words.size() < 6 && start <= line.size()) {
            const size_t end = line.find(' ', start);
            words.push_back(line.substr(start, end - start));
            // After the last word `start` is set one past the length, which ends the loop and
            // marks that no rest exists. In that case the substr above is given a very large
            // count, which it limits to the end of the line.
            start = end == std::string::npos ? line.size() + 1 : end + 1;
        }
        // The comparison with the length keeps substr from throwing when the line ended with its
        // sixth word; such a request is recorded as an empty string.
        if (words.size() == 6 && words[0] == "request" && words[3] == "C01")
            switches.push_back(start <= line.size() ? line.substr(start) : std::string());
    }
    return switches;
}

// Cancel pressed while a row writes its setting data, after its sensor was switched to the
// transfer's object type: the sensor is still switched back to its own type (7) before the run
// ends, so the next run finds it on that type and restores it there again.
TEST_F(MultisendTest, ACancelAfterTheTypeSwitchStillSwitchesTheSensorBack)
{
    ReadProject();
    SetWrite(WRITE_PARAMETER, 1);
    SetWrite(WRITE_PICTURE, 0);
    SetWrite(WRITE_MULTISEND, 1);
    // The sensors are started here and not by StartSensors, because they need their own object
    // types, 7 and 8, and a delayed reply.
    folders_[0].emplace();
    folders_[1].emplace();
    int port = 0;
    for (int i = 0; i < 2; ++i) {
        Put(folders_[i]->Path(), "system.sys", SystemFile("5000717", "RDA410K ", 40 + i));
        // The system file's write answers late: a window for Cancel.
        std::vector<std::string> arguments = {"--tool-addr", "127.0.0." + std::to_string(21 + i), "--station",
                                              std::to_string(21 + i), "--objtype", std::to_string(7 + i),
                                              "--fault", "late:P01", "--late-ms", "600", "--journal", "-"};
        if (port != 0)
            arguments.insert(arguments.end(), {"--tool-port", std::to_string(port)});
        ASSERT_TRUE(StartSim(sims_[i], folders_[i]->Path(), arguments));
        port = sims_[i].ToolPort();
    }
    SetEther(ETHER_TOOLPORT, port);
    ASSERT_TRUE(WriteWholeFile(program_.Path() + "multisend06.ini", "21,127.0.0.21\r\n22,127.0.0.22\r\n"));
    std::vector<QString> states;
    bool idle = false;
    std::vector<std::string> firstRun;
    std::vector<std::string> secondRow;
    std::vector<QString> rerun;
    Script({},
           [&](CDlgParamup& dialog) {
               // The info text shows that a setting file is being sent, which comes after the
               // switch of the object type. A Cancel pressed earlier could miss the state this
               // test is about.
               const bool writingSettings =
                   dialog.GetDlgItemText(IDC_TRANSFER_INFO).startsWith(QStringLiteral("Transmitting a file"));
               // Once the cancel message is counted no further click is made: with the run ended,
               // Cancel would close the dialog before the checks.
               if (writingSettings && dialog.Running() != 0 && dialog.GetDlgItem(IDCANCEL)->isEnabled() &&
                   Count(IDS_TRANSFER_CANCELLED) == 0)
                   ClickButton(dialog, IDCANCEL);
               return Count(IDS_TRANSFER_CANCELLED) == 1;
           },
           [&](CDlgParamup& dialog) {
               states = States(dialog);
               idle = !dialog.IsEnded() && dialog.Running() == 0 && dialog.GetDlgItem(IDOK)->isEnabled();
               // The journals are emptied here, before the next Start, so the switches of the two
               // runs are kept apart.
               firstRun = TypeSwitches(sims_[0]);
               secondRow = TypeSwitches(sims_[1]);
               // The next run reads the sensor's own type again.
               ClickButton(dialog, IDOK);
               // The delayed replies do not make a row fail, so this run, left alone, ends with
               // the completion message.
               EXPECT_TRUE(QTest::qWaitFor([&] { return Count(IDS_WRITE_COMPLETED) == 1; }, kWait));
               rerun = States(dialog);
               ClickButton(dialog, IDCANCEL);
           });
    TriggerMenuItem(ID_TRANSFER_WRITE);
    // The first row was cancelled and the second not started, so neither shows a state.
    EXPECT_EQ(states, (std::vector<QString>{QString(), QString()}));
    EXPECT_TRUE(idle);
    // Switched for the transfer, then back to its own type before the run ended.
    EXPECT_EQ(firstRun, (std::vector<std::string>{",31,", ",7,"}));
    // The second sensor was not reached in the cancelled run, so it received no switch at all.
    EXPECT_EQ(secondRow, std::vector<std::string>{});
    EXPECT_EQ(rerun, (std::vector<QString>{QStringLiteral("Finish"), QStringLiteral("Finish")}));
    // The same pair again proves the switch back: had the sensor been left on 31, this run would
    // have read 31 as its own type and returned it to that. The second sensor goes back to 8, so
    // the value comes from each sensor and is not fixed.
    EXPECT_EQ(TypeSwitches(sims_[0]), (std::vector<std::string>{",31,", ",7,"}));
    EXPECT_EQ(TypeSwitches(sims_[1]), (std::vector<std::string>{",31,", ",8,"}));
}

// Needs no application or sensor, since the parser is a static method that works on its arguments
// alone.
TEST(MultisendTarget, OnlyAStationAndFourFieldsOf0To255Pass)
{
    struct Row {
        const char* station;
        const char* address;
        bool valid;
    };
    // Limits are tested on both sides: 255 passes, 256 and 300 do not. Blanks and tabs around a
    // field are dropped, but "1 2" and "1.2 3.4" have them inside and fail. An empty field, a
    // sign, hexadecimal, four digits as in 1000, and three or five address fields fail as well.
    const Row rows[] = {
        {"0", "0.0.0.0", true},          {"255", "255.255.255.255", true}, {"7", "192.168.1.27", true},
        {"256", "1.2.3.4", false},       {"1x", "1.2.3.4", false},         {"-1", "1.2.3.4", false},
        {"", "1.2.3.4", false},          {"1", "300.1.2.3", false},        {"1", "1.2.3", false},
        {"1", "1.2.3.4.5", false},       {"1", "1..3.4", false},           {"1", "1.2.3.4 ", true},
        {"1", "0x1.2.3.4", false},       {"1", "1.2.3.1000", false},       {" 1", "1.2.3.4", true},
        {"\t1 ", " 1.2.3.4\t", true},   {"1 2", "1.2.3.4", false},        {"1", "1.2 3.4", false},
        {" ", "1.2.3.4", false},         {"1", " ", false},
    };
    for (const Row& row : rows) {
        int station = -1;
        uint8_t bytes[4] = {};
        // The table checks the verdict; the values handed back are checked once, below.
        EXPECT_EQ(CDlgParamup::ParseMultisendTarget(row.station, row.address, station, bytes), row.valid)
            << row.station << "," << row.address;
    }
    int station = 0;
    uint8_t bytes[4] = {};
    ASSERT_TRUE(CDlgParamup::ParseMultisendTarget("7", "192.168.1.27", station, bytes));
    EXPECT_EQ(station, 7);
    // The first field of the address goes into bytes[0]. The bytes are widened to int so that a
    // failure prints them as numbers, not as characters.
    EXPECT_EQ((std::vector<int>{bytes[0], bytes[1], bytes[2], bytes[3]}), (std::vector<int>{192, 168, 1, 27}));
}

} // namespace
