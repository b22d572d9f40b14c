// Enter and the windows of the loader's dialogs as a user meets them: Enter in the project
// dialog does nothing while its OK is disabled; Enter is Start at every opening of the transfer
// dialog, whatever button the opening before ended on; the option sheet opened from the
// transfer dialog stands above it.
#include <filesystem>

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>

#include "loader/dlg_opt_base.h"
#include "loader/loader_resources.h"
#include "loader/loader_strings.h"
#include "tests/loader/transfer_fixture.h"

namespace {

// Enter as the keyboard gives it: to the control that has the focus, which passes it on.
void PressEnter(CDialog& dialog)
{
    QWidget* focused = dialog.focusWidget();
    QTest::keyClick(focused ? focused : &dialog, Qt::Key_Return);
}

// A click of the mouse on a push button of the dialog, which also gives it the focus.
void ClickWithMouse(CDialog& dialog, int id)
{
    auto* button = dynamic_cast<QPushButton*>(dialog.GetDlgItem(id));
    ASSERT_NE(button, nullptr) << id;
    ASSERT_TRUE(button->isVisible() && button->isEnabled()) << id;
    QTest::mouseClick(button, Qt::LeftButton);
}

class ProjectDialogKeysTest : public LoaderTest {
protected:
    void SetUp() override { ASSERT_TRUE(Start(LanguageId::English, NoThreads())); }

    TempFolder projects_;
};

TEST_F(ProjectDialogKeysTest, EnterInTheProjectDialogDoesNothingWhileOkIsDisabled)
{
    const std::string workFile = program_.Path() + "project/param/system.sys";
    std::filesystem::create_directories(program_.Path() + "project/param");
    ASSERT_TRUE(WriteWholeFile(workFile, "kept"));
    const std::string place = projects_.Path();
    struct Case {
        const char* label;
        std::string name;
        std::string place;
    };
    const Case cases[] = {
        {"slash", "a/b", place},
        {"asterisk", "a*b", place},
        {"missing place", "p1", place + "missing/deeper/"},
        {"over 260 bytes", std::string(261 - place.size(), 'n'), place},
        {"the place itself", ".", place},
        {"the folder above", "..", place},
    };
    // Every command that asks for a project's name and place.
    for (const int command : {int(ID_FILE_NEW), int(ID_PROJECT_SAVE_AS)}) {
        for (const Case& c : cases) {
            bool okEnabled = true;
            bool endedByEnter = true;
            host_.QueueModal([&](CDialog& dialog) {
                TypeInto(dialog, IDC_PROJECT_PLACE, QString::fromStdString(c.place));
                TypeInto(dialog, IDC_PROJECT_NAME, QString::fromStdString(c.name));
                okEnabled = dialog.GetDlgItem(IDOK)->isEnabled();
                PressEnter(dialog);
                endedByEnter = dialog.IsEnded();
                if (!dialog.IsEnded())
                    ClickButton(dialog, IDCANCEL);
            });
            TriggerMenuItem(command);
            ASSERT_EQ(host_.ModalDialogs().back(), IDD_PROJECT) << c.label << " " << command;
            EXPECT_FALSE(okEnabled) << c.label << " " << command;
            EXPECT_FALSE(endedByEnter) << c.label << " " << command;
            EXPECT_TRUE(host_.Messages().empty()) << c.label << " " << command;
            EXPECT_TRUE(app_->ProjectName().empty()) << c.label << " " << command;
            std::string kept;
            EXPECT_TRUE(ReadWholeFile(workFile, kept) && kept == "kept") << c.label << " " << command;
            EXPECT_FALSE(std::filesystem::exists(place + "missing")) << c.label << " " << command;
            EXPECT_FALSE(std::filesystem::exists(place + "a")) << c.label << " " << command;
        }
    }

    // With input that OK takes, Enter is OK.
    host_.QueueModal([&](CDialog& dialog) {
        TypeInto(dialog, IDC_PROJECT_PLACE, QString::fromStdString(place));
        TypeInto(dialog, IDC_PROJECT_NAME, QStringLiteral("p1"));
        PressEnter(dialog);
    });
    TriggerMenuItem(ID_FILE_NEW);
    EXPECT_EQ(app_->ProjectName(), "p1");
    EXPECT_EQ(app_->ProjectFolder(), place + "p1/");
}

class TransferDialogKeysTest : public TransferTest {
protected:
    void SetUp() override
    {
        PutSensor(sensor_.Path());
        SetRead(READ_PARAMETER, 1);
        SetRead(READ_NEWPICTURE, 0);
        SetRead(READ_ALLPICTURE, 0);
        SetRead(READ_COPY, 0);
    }

    // One opening closed with a click on Cancel before anything was sent, then the next
    // opening with Enter; the requests the sensor saw, and how the second opening ended.
    std::vector<std::string> CancelThenEnter(int command, int& result)
    {
        bool cancelFocused = false;
        host_.QueueModal([&](CDialog& dialog) {
            ClickWithMouse(dialog, IDCANCEL);
            cancelFocused = dialog.focusWidget() == dialog.GetDlgItem(IDCANCEL);
        });
        TriggerMenuItem(command);
        EXPECT_EQ(app_->TransferDialog().Result(), IDCANCEL);
        EXPECT_TRUE(cancelFocused) << "the click left the focus on Cancel";
        const std::vector<std::string> before = Requests();

        host_.QueueModal([](CDialog& dialog) {
            EXPECT_EQ(dialog.focusWidget(), dialog.GetDlgItem(IDOK));
            PressEnter(dialog);
            EXPECT_TRUE(QTest::qWaitFor([&] { return dialog.IsEnded(); }, kWait));
        });
        TriggerMenuItem(command);
        result = app_->TransferDialog().Result();
        EXPECT_TRUE(before.empty()) << before.front();
        return Requests();
    }

    // The command words the sensor's journal lists since the last call.
    std::vector<std::string> Requests() { return JournalRequests(sim_, std::chrono::milliseconds(200)); }
};

TEST_F(TransferDialogKeysTest, EnterIsStartAtTheSecondOpeningOfReadAndOfVerify)
{
    ASSERT_TRUE(StartSim(sim_, sensor_.Path(), {"--journal", "-"}));
    ASSERT_TRUE(StartLoader());

    int result = 0;
    std::vector<std::string> requests = CancelThenEnter(ID_TRANSFER_READ, result);
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(host_.MessageIds(), std::vector<uint32_t>{IDS_READ_COMPLETED});
    ASSERT_FALSE(requests.empty());
    EXPECT_EQ(requests.front(), "P00");

    // Verify compares what it reads with the project just read.
    host_.ClearMessages();
    requests = CancelThenEnter(ID_TRANSFER_VERIFY, result);
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(host_.MessageIds(), std::vector<uint32_t>{IDS_VERIFY_SUCCEEDED});
    ASSERT_FALSE(requests.empty());
    EXPECT_EQ(requests.front(), "P00");
}

class OptionSheetAboveTest : public TransferTest {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(StartWithoutThreads());
        app_->SetWorkAreaLoaded(true);
    }
};

TEST_F(OptionSheetAboveTest, TheOptionSheetOpenedFromATransferDialogStandsAboveIt)
{
    // Opened once from the menu, with the main window beneath it.
    QWidget* fromMenuParent = nullptr;
    host_.QueueModal([&](CDialog& sheet) {
        fromMenuParent = sheet.parentWidget();
        ClickButton(sheet, IDCANCEL);
    });
    TriggerMenuItem(ID_OPTION);
    ASSERT_EQ(host_.ModalDialogs(), std::vector<int>{IDD_OPT_BASE});
    EXPECT_EQ(fromMenuParent, app_->MainFrame());
    const QWidget* ownParent = app_->OptionSheet().parentWidget();

    for (const int command : {ID_TRANSFER_WRITE, ID_TRANSFER_READ, ID_TRANSFER_VERIFY}) {
        QWidget* sheetParent = nullptr;
        bool sheetActive = false;
        host_.QueueModal([](CDialog& transfer) {
            ClickButton(transfer, IDC_TRANSFER_OPTION);
            ClickButton(transfer, IDCANCEL);
        });
        host_.QueueModal([&](CDialog& sheet) {
            sheetParent = sheet.parentWidget();
            sheetActive = QTest::qWaitFor([&] { return QApplication::activeWindow() == &sheet; }, kWait);
            ClickButton(sheet, IDCANCEL);
        });
        TriggerMenuItem(command);
        EXPECT_EQ(host_.ModalDialogs().back(), IDD_OPT_BASE) << command;
        EXPECT_EQ(sheetParent, &app_->TransferDialog()) << command;
        EXPECT_TRUE(sheetActive) << command;
        // Afterwards the sheet is its own window again, apart from the transfer dialog.
        EXPECT_EQ(app_->OptionSheet().parentWidget(), ownParent) << command;
    }
}

} // namespace
