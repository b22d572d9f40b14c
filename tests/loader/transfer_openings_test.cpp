// The transfer dialog lives as long as the program and is opened again and again: every
// opening starts from the template (its size, the list shown when the Write mode wants it,
// Start and Cancel on screen), collects the multisend files as they are then, and has its
// combo box enabled whatever the run before left.
#include <filesystem>

#include <QComboBox>
#include <QTreeWidget>

#include "loader/loader_resources.h"
#include "loader/loader_strings.h"
#include "tests/loader/transfer_fixture.h"

namespace {

// What an opening shows.
struct Opening {
    QSize size;
    bool listShown = false;
    bool comboShown = false;
    bool comboEnabled = false;
    bool buttonsOnScreen = false;
    std::vector<QString> entries;
    std::vector<std::pair<QString, QString>> rows;
};

class TransferOpeningsTest : public TransferTest {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(StartWithoutThreads());
        SetEther(ETHER_SELECT_METHOD_IP, SELECT_METHOD_MANUAL);
        SetWrite(WRITE_PARAMETER, 1);
        SetWrite(WRITE_PICTURE, 0);
        SetWrite(WRITE_MULTISEND, 1);
        // Write is offered once the work area holds something.
        app_->SetWorkAreaLoaded(true);
    }

    static Opening Look(CDlgParamup& dialog)
    {
        Opening seen;
        seen.size = dialog.size();
        seen.listShown = dialog.MultisendList()->isVisible();
        seen.comboShown = dialog.MultisendCombo()->isVisible();
        seen.comboEnabled = dialog.MultisendCombo()->isEnabled();
        seen.buttonsOnScreen = true;
        for (const int id : {IDOK, IDCANCEL}) {
            QWidget* button = dialog.GetDlgItem(id);
            seen.buttonsOnScreen = seen.buttonsOnScreen && button->isVisible() && button->isEnabled() &&
                                   dialog.rect().contains(button->geometry());
        }
        for (int i = 0; i < dialog.MultisendCombo()->count(); ++i)
            seen.entries.push_back(dialog.MultisendCombo()->itemText(i));
        for (int i = 0; i < dialog.MultisendList()->topLevelItemCount(); ++i) {
            const QTreeWidgetItem* row = dialog.MultisendList()->topLevelItem(i);
            seen.rows.emplace_back(row->text(MULTISEND_TERM), row->text(MULTISEND_ADDRESS));
        }
        return seen;
    }

    // Opens the dialog by its menu item, looks at it and closes it with Cancel.
    Opening Open(int command)
    {
        Opening seen;
        host_.QueueModal([&seen](CDialog& dialog) {
            auto& transfer = dynamic_cast<CDlgParamup&>(dialog);
            seen = Look(transfer);
            ClickButton(transfer, IDCANCEL);
        });
        TriggerMenuItem(command);
        EXPECT_EQ(app_->TransferDialog().Result(), IDCANCEL);
        return seen;
    }

    void PutMultisend(const std::string& name, const std::string& text) const
    {
        ASSERT_TRUE(WriteWholeFile(program_.Path() + name, text));
    }
};

TEST_F(TransferOpeningsTest, ReadWriteReadWriteKeepTheirSizeAndButtons)
{
    PutMultisend("multisend01.ini", "21,127.0.0.21\r\n22,127.0.0.22\r\n");
    const QSize full(380, 346); // the template, list and combo box included
    const QSize withoutList(380, 346 - 160);
    const int commands[] = {ID_TRANSFER_READ, ID_TRANSFER_WRITE, ID_TRANSFER_READ, ID_TRANSFER_WRITE,
                            ID_TRANSFER_VERIFY, ID_TRANSFER_VERSION, ID_TRANSFER_WRITE};
    for (const int command : commands) {
        SCOPED_TRACE(command);
        const Opening seen = Open(command);
        const bool write = command == ID_TRANSFER_WRITE;
        EXPECT_EQ(seen.size, write ? full : withoutList);
        EXPECT_EQ(seen.listShown, write);
        EXPECT_EQ(seen.comboShown, write);
        EXPECT_TRUE(seen.buttonsOnScreen);
        if (write) {
            EXPECT_EQ(seen.entries, std::vector<QString>{QStringLiteral("multisend01")});
            EXPECT_EQ(seen.rows.size(), 2u);
        }
    }
    // Without the multisend option the Write mode has no list either.
    SetWrite(WRITE_MULTISEND, 0);
    const Opening plain = Open(ID_TRANSFER_WRITE);
    EXPECT_EQ(plain.size, withoutList);
    EXPECT_FALSE(plain.listShown);
    EXPECT_TRUE(plain.buttonsOnScreen);
}

TEST_F(TransferOpeningsTest, MultisendFilesAddedEditedOrDeletedAreSeenAtTheNextOpening)
{
    using Rows = std::vector<std::pair<QString, QString>>;
    PutMultisend("multisend01.ini", "21,127.0.0.21\r\n");
    Opening seen = Open(ID_TRANSFER_WRITE);
    EXPECT_EQ(seen.entries, std::vector<QString>{QStringLiteral("multisend01")});
    EXPECT_EQ(seen.rows, (Rows{{"21", "127.0.0.21"}}));

    // Edited, and a second file added.
    PutMultisend("multisend01.ini", "31,127.0.0.31\r\n32,127.0.0.32\r\n");
    PutMultisend("multisend02.ini", "41,127.0.0.41\r\n");
    seen = Open(ID_TRANSFER_WRITE);
    EXPECT_EQ(seen.entries, (std::vector<QString>{QStringLiteral("multisend01"), QStringLiteral("multisend02")}));
    EXPECT_EQ(seen.rows, (Rows{{"31", "127.0.0.31"}, {"32", "127.0.0.32"}}));

    // The first deleted: only the second is offered, and its rows are shown.
    std::filesystem::remove(program_.Path() + "multisend01.ini");
    seen = Open(ID_TRANSFER_WRITE);
    EXPECT_EQ(seen.entries, std::vector<QString>{QStringLiteral("multisend02")});
    EXPECT_EQ(seen.rows, (Rows{{"41", "127.0.0.41"}}));

    // All deleted: an empty combo box and list.
    std::filesystem::remove(program_.Path() + "multisend02.ini");
    seen = Open(ID_TRANSFER_WRITE);
    EXPECT_TRUE(seen.entries.empty());
    EXPECT_TRUE(seen.rows.empty());
}

TEST_F(TransferOpeningsTest, AComboBoxThatStartDisabledIsEnabledAtTheNextOpening)
{
    PutMultisend("multisend01.ini", "1,127.0.0.1\r\n");
    Put(WorkArea() + "param/", "system.sys", SystemFile("5000717", "RDA410K "));
    CMsgQueue& queue = app_->Link().queue;
    bool disabledByStart = false;
    // Start disables the combo box. The only sensor of the list is of another model: its row
    // fails at the check after its system file came in, and the dialog closes on that read
    // (its object-type step reported no type, so there is none to switch it back to).
    host_.QueueModal([&](CDialog& dialog) {
        auto& transfer = dynamic_cast<CDlgParamup&>(dialog);
        ClickButton(transfer, IDOK);
        disabledByStart = !transfer.MultisendCombo()->isEnabled();
        // The sensor's object-type step, then its system file.
        queue.PostIntStr(QUEUE_WORKER, QUEUE_GUI, WN_VALUE_READ_START, kStation, "none");
        queue.Post(QUEUE_WORKER, QUEUE_GUI, WN_WRITE_DONE);
        EXPECT_TRUE(QTest::qWaitFor([&] { return app_->Link().queue.HasMessage(QUEUE_WORKER, WC_READ_START) == 1; },
                                    kWait));
        Put(Temp() + "param/", "system.tmp", SystemFile("5000717", "RDA430K "));
        queue.PostIntStr(QUEUE_WORKER, QUEUE_GUI, WN_READ_FILE, kStation, "system.tmp");
        queue.PostIntStr(QUEUE_WORKER, QUEUE_GUI, WN_READ_DONE, 0, "system.tmp");
        EXPECT_TRUE(QTest::qWaitFor([&] { return transfer.IsEnded(); }, kWait));
    });
    TriggerMenuItem(ID_TRANSFER_WRITE);
    EXPECT_TRUE(disabledByStart);
    EXPECT_EQ(app_->TransferDialog().Result(), IDOK);
    // The row failed: the end says so rather than that the transfer completed.
    EXPECT_EQ(host_.MessageIds(), std::vector<uint32_t>{IDS_MULTISEND_ROWS_FAILED});
    EXPECT_FALSE(app_->TransferDialog().MultisendCombo()->isEnabled()) << "the case this test is about";
    TakeWorkerPosts();

    const Opening seen = Open(ID_TRANSFER_WRITE);
    EXPECT_TRUE(seen.comboEnabled);
    EXPECT_TRUE(seen.buttonsOnScreen);
    EXPECT_EQ(seen.rows.size(), 1u);
}

TEST_F(TransferOpeningsTest, AnOpeningInsideAnOpenDialogIsRefused)
{
    int inner = 0;
    std::vector<int> dialogs;
    host_.QueueModal([&](CDialog& dialog) {
        inner = app_->TransferDialog().RunTransfer(TRANSFER_MODE_READ);
        dialogs = host_.ModalDialogs();
        ClickButton(dialog, IDCANCEL);
    });
    TriggerMenuItem(ID_TRANSFER_READ);
    EXPECT_EQ(inner, IDCANCEL);
    EXPECT_EQ(dialogs, std::vector<int>{IDD_TRANSFER}) << "no second modal run";
    EXPECT_EQ(app_->TransferState(), 0);
}

} // namespace
