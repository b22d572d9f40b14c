// Writes that must not reach the sensor as asked: a project that could not be staged whole in
// temp/, a picture write without a chosen group, and a project without setting data. Each is
// refused with a message that says why, and the simulated sensor's journal shows what went
// out (nothing, or the setting data without pictures).
#include <QCheckBox>
#include <QTreeWidget>

#include "loader/dlg_file_view.h"
#include "loader/dlg_opt_base.h"
#include "loader/loader_resources.h"
#include "loader/loader_strings.h"
#include "loader/project_files.h"
#include "tests/loader/transfer_fixture.h"
#include "tests/support/file_size_limit.h"

namespace {

// Far below the size of an object-type file, far above everything else a write touches.
constexpr size_t kRoomForSmallFiles = 65536;
// How long a sensor that is sent nothing stays quiet in its journal.
constexpr std::chrono::milliseconds kQuiet{300};

bool Contains(const std::vector<std::string>& commands, const std::string& command)
{
    return std::find(commands.begin(), commands.end(), command) != commands.end();
}

class TransferRefusalsTest : public TransferTest {
protected:
    // A work area read from the first sensor (setting data and two picture groups); the
    // second sensor, journaling, is the one written to.
    void ReadProjectAndStartTarget()
    {
        ASSERT_NO_FATAL_FAILURE(ReadSensorIntoWorkArea());
        ASSERT_NO_FATAL_FAILURE(StartTarget());
    }

    // The second sensor, journaling, and the options of a write of the setting data alone.
    void StartTarget()
    {
        Put(sensor2_.Path(), "system.sys", SystemFile("5000717", "RDA410K ", 77));
        ASSERT_TRUE(StartSim(second_, sensor2_.Path(), {"--journal", "-"}));
        SetWrite(WRITE_PARAMETER, 1);
        SetWrite(WRITE_PICTURE, 0);
        SetWrite(WRITE_MULTISEND, 0);
    }

    // The first captured group chosen in the image browser.
    void ChooseFirstGroup()
    {
        CDlgFileView* browser = app_->MainFrame()->ImageBrowser();
        app_->ResetImageBrowser(kCapturedGroups, true);
        ASSERT_GT(browser->InfoList()->topLevelItemCount(), 0);
        browser->InfoList()->setCurrentItem(browser->InfoList()->topLevelItem(0));
    }

    // The option sheet, run from the transfer dialog's Option..., with its picture box
    // clicked on; then OK.
    void QueuePictureBoxTurnedOn()
    {
        host_.QueueModal([](CDialog& dialog) {
            auto& sheet = dynamic_cast<CDlgOptBase&>(dialog);
            auto* box = sheet.WritePage()->Item<QCheckBox>(IDC_OPT_WRITE_PICTURE);
            ASSERT_NE(box, nullptr);
            ASSERT_TRUE(box->isEnabled());
            if (!box->isChecked())
                box->click();
            ClickButton(sheet, IDOK);
        });
    }

    // The English text of the one message shown.
    QString OnlyMessage() const { return host_.Messages().size() == 1 ? host_.Messages()[0].text : QString(); }
};

// The write command stages the project in temp/ before the transfer dialog opens: when a file
// cannot be copied there (the disk takes no more), the dialog never opens, nothing is sent,
// nothing is left in temp/, and the message names the file and the cause.
TEST_F(TransferRefusalsTest, AWriteCommandWhoseStagingFailsOpensNothingAndSendsNothing)
{
    ReadProjectAndStartTarget();
    const size_t dialogsBefore = host_.ModalDialogs().size();
    {
        const ScopedFileSizeLimit full(kRoomForSmallFiles);
        TriggerMenuItem(ID_TRANSFER_WRITE);
    }
    EXPECT_EQ(host_.MessageIds(), std::vector<uint32_t>{IDS_WRITE_STAGING_FAILED});
    const QString text = OnlyMessage();
    EXPECT_TRUE(text.contains(QStringLiteral(".typ"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("File too large"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("nothing was written"))) << text.toStdString();
    EXPECT_EQ(host_.ModalDialogs().size(), dialogsBefore);
    EXPECT_EQ(Tree(Temp()), std::vector<std::string>{});
    EXPECT_EQ(JournalRequests(second_, kQuiet), std::vector<std::string>{});
    EXPECT_EQ(Tree(sensor2_.Path()), std::vector<std::string>{"system.sys"});
}

// A file an earlier transfer left in temp/ that cannot be deleted (in a folder the user may not
// change) would go out with the project: the write command names it with the cause, the dialog
// never opens and nothing is sent.
TEST_F(TransferRefusalsTest, AWriteCommandWhoseTempFolderCannotBeEmptiedOpensNothingAndSendsNothing)
{
    ReadProjectAndStartTarget();
    const size_t dialogsBefore = host_.ModalDialogs().size();
    const std::string stale = TriggerWithStaleTempFile(ID_TRANSFER_WRITE);
    EXPECT_EQ(host_.MessageIds(), std::vector<uint32_t>{IDS_WRITE_STAGING_FAILED});
    const QString text = OnlyMessage();
    EXPECT_TRUE(text.startsWith(QStringLiteral("cannot delete %1: Permission denied\n")
                                    .arg(QString::fromStdString(stale))))
        << text.toStdString();
    EXPECT_EQ(host_.ModalDialogs().size(), dialogsBefore);
    EXPECT_EQ(JournalRequests(second_, kQuiet), std::vector<std::string>{});
}

// Option... in the transfer dialog stages the project again with the picture group: when that
// fails, the message names the cause and Start stays off (Enter too), so nothing half-staged
// goes out; Option... again, with room, stages it whole and Start writes it.
TEST_F(TransferRefusalsTest, AStagingThatFailsInTheDialogKeepsStartOffUntilAStagingSucceeds)
{
    ReadProjectAndStartTarget();
    ASSERT_NO_FATAL_FAILURE(ChooseFirstGroup());
    std::vector<uint32_t> afterFailedStaging;
    QString cause;
    bool startOff = false;
    std::vector<std::string> sentMeanwhile;
    bool startBack = false;
    host_.QueueModal([&](CDialog& dialog) {
        auto& transfer = dynamic_cast<CDlgParamup&>(dialog);
        QueuePictureBoxTurnedOn();
        {
            const ScopedFileSizeLimit full(kRoomForSmallFiles);
            ClickButton(transfer, IDC_TRANSFER_OPTION);
        }
        afterFailedStaging = host_.MessageIds();
        cause = OnlyMessage();
        startOff = !transfer.GetDlgItem(IDOK)->isEnabled();
        transfer.OnOK(); // Enter, which Start takes
        sentMeanwhile = JournalRequests(second_, kQuiet);
        host_.ClearMessages();
        // The sheet as it is: pictures on, so the group is staged again.
        host_.QueueModal([](CDialog& sheet) { ClickButton(sheet, IDOK); });
        ClickButton(transfer, IDC_TRANSFER_OPTION);
        startBack = transfer.GetDlgItem(IDOK)->isEnabled();
        ClickButton(transfer, IDOK);
        EXPECT_TRUE(QTest::qWaitFor([&] { return transfer.IsEnded(); }, kWait));
    });
    TriggerMenuItem(ID_TRANSFER_WRITE);
    EXPECT_EQ(afterFailedStaging, std::vector<uint32_t>{IDS_WRITE_STAGING_FAILED});
    EXPECT_TRUE(cause.contains(QStringLiteral("File too large"))) << cause.toStdString();
    EXPECT_TRUE(startOff);
    EXPECT_EQ(sentMeanwhile, std::vector<std::string>{});
    EXPECT_TRUE(startBack);
    EXPECT_EQ(host_.MessageIds(), std::vector<uint32_t>{IDS_WRITE_COMPLETED});
    const std::vector<std::string> commands = JournalRequests(second_, kQuiet);
    EXPECT_TRUE(Contains(commands, "P01"));
    EXPECT_TRUE(Contains(commands, "I34"));
}

// Option... turning the picture write on without a chosen group warns 3058 and leaves the
// picture write off: Start writes the setting data alone and completes, instead of failing
// on pictures that are not there.
TEST_F(TransferRefusalsTest, PicturesTurnedOnWithoutAGroupStayOffAndTheSettingDataAreWritten)
{
    ReadProjectAndStartTarget();
    CDlgFileView* browser = app_->MainFrame()->ImageBrowser();
    app_->ResetImageBrowser(kCapturedGroups, true);
    browser->InfoList()->setCurrentItem(nullptr);
    std::vector<uint32_t> afterOption;
    host_.QueueModal([&](CDialog& dialog) {
        auto& transfer = dynamic_cast<CDlgParamup&>(dialog);
        QueuePictureBoxTurnedOn();
        ClickButton(transfer, IDC_TRANSFER_OPTION);
        afterOption = host_.MessageIds();
        ClickButton(transfer, IDOK);
        EXPECT_TRUE(QTest::qWaitFor([&] { return transfer.IsEnded(); }, kWait));
    });
    TriggerMenuItem(ID_TRANSFER_WRITE);
    EXPECT_EQ(afterOption, std::vector<uint32_t>{IDS_NO_SELECTED_GROUP});
    EXPECT_EQ(host_.MessageIds(), (std::vector<uint32_t>{IDS_NO_SELECTED_GROUP, IDS_WRITE_COMPLETED}));
    const std::vector<std::string> commands = JournalRequests(second_, kQuiet);
    EXPECT_TRUE(Contains(commands, "P01"));
    EXPECT_FALSE(Contains(commands, "I32"));
    EXPECT_FALSE(Contains(commands, "I34"));
    for (const std::string& name : Tree(WorkArea() + "param/"))
        EXPECT_EQ(FileBytes(sensor2_.Path() + name), FileBytes(WorkArea() + "param/" + name)) << name;
}

// A new, empty project written with the setting-data option: the message says the project
// holds no setting data (not that the sensor's model differs), and nothing goes to the sensor.
TEST_F(TransferRefusalsTest, ANewEmptyProjectHasNoSettingDataToWriteAndNothingIsSent)
{
    Put(sensor2_.Path(), "system.sys", SystemFile("5000717", "RDA410K ", 77));
    ASSERT_TRUE(StartSim(second_, sensor2_.Path(), {"--journal", "-"}));
    SetWrite(WRITE_PARAMETER, 1);
    SetWrite(WRITE_PICTURE, 0);
    ASSERT_TRUE(StartLoader());
    TempFolder projects;
    host_.QueueModal([&](CDialog& dialog) {
        dialog.SetDlgItemText(IDC_PROJECT_NAME, QStringLiteral("empty"));
        dialog.SetDlgItemText(IDC_PROJECT_PLACE, QString::fromStdString(projects.Path()));
        ClickButton(dialog, IDOK);
    });
    TriggerMenuItem(ID_FILE_NEW);
    ASSERT_TRUE(app_->IsWorkAreaLoaded());
    Script();
    TriggerMenuItem(ID_TRANSFER_WRITE);
    ASSERT_EQ(host_.MessageIds(), std::vector<uint32_t>{IDS_WRITE_NO_SETTING_DATA});
    EXPECT_EQ(OnlyMessage(), QStringLiteral("The project holds no setting data (system.sys) to write."));
    EXPECT_EQ(JournalRequests(second_, kQuiet), std::vector<std::string>{});
    EXPECT_EQ(Tree(sensor2_.Path()), std::vector<std::string>{"system.sys"});
}

// The bound edition cannot convert data versions (it holds no VersionConvert): the setting data
// are not sent unconverted to the sensor, and the write is not told as done but refused with
// its cause.
TEST_F(TransferRefusalsTest, SettingDataThatTheLibraryCannotConvertAreNotWritten)
{
    ASSERT_NO_FATAL_FAILURE(StartTarget());
    std::string edition;
    ASSERT_TRUE(ReadWholeFile(EDITION_WITHOUT_VERSION_CONVERT_PATH, edition));
    ASSERT_TRUE(WriteWholeFile(program_.Path() + "rda410sp_002.so", edition));
    ASSERT_TRUE(StartLoader());
    ASSERT_EQ(app_->Binder().LibraryNumber(), 2u);
    Put(WorkArea(), "param/system.sys", SystemFile("4000000", "RDA410K ", 5));
    app_->SetWorkAreaLoaded(true);
    Script();
    TriggerMenuItem(ID_TRANSFER_WRITE);
    const std::vector<uint32_t> ids = host_.MessageIds();
    EXPECT_EQ(std::count(ids.begin(), ids.end(), IDS_WRITE_COMPLETED), 0);
    ASSERT_FALSE(ids.empty());
    EXPECT_EQ(ids.back(), IDS_WRITE_NO_CONVERSION);
    EXPECT_EQ(host_.Messages().back().text,
              QStringLiteral("The setting data were not written: the conversion library loaded has no VersionConvert, "
                             "so they cannot be brought to the sensor's data version."));
    const std::vector<std::string> commands = JournalRequests(second_, kQuiet);
    EXPECT_FALSE(Contains(commands, "P01"));
    EXPECT_EQ(Tree(sensor2_.Path()), std::vector<std::string>{"system.sys"});
}

// The project's setting data are of a data version that no edition of the conversion library
// serves: the write stops before any setting file goes, with the message of an unknown data
// version (in English, not the Japanese text), not the one of a failed conversion.
TEST_F(TransferRefusalsTest, SettingDataOfAVersionWithoutALibraryEditionStopBeforeAnyFileGoes)
{
    ASSERT_NO_FATAL_FAILURE(StartTarget());
    ASSERT_TRUE(StartLoader());
    Put(WorkArea(), "param/system.sys", SystemFile("0000500", "RDA410K ", 5));
    app_->SetWorkAreaLoaded(true);
    Script();
    TriggerMenuItem(ID_TRANSFER_WRITE);
    // The library's own warning on data that old comes first (a box of its own); then the
    // write stops.
    const std::vector<uint32_t> ids = host_.MessageIds();
    ASSERT_FALSE(ids.empty());
    EXPECT_EQ(std::count(ids.begin(), ids.end(), IDS_VERSION_CONVERT_FAILED), 0);
    EXPECT_EQ(ids.back(), IDS_UNKNOWN_DATA_VERSION);
    EXPECT_EQ(host_.Messages().back().text,
              QStringLiteral("An unknown data version was detected: no conversion library serves it. The transfer is "
                             "stopped."));
    const std::vector<std::string> commands = JournalRequests(second_, kQuiet);
    EXPECT_FALSE(Contains(commands, "P01"));
    EXPECT_EQ(Tree(sensor2_.Path()), std::vector<std::string>{"system.sys"});
}

} // namespace
