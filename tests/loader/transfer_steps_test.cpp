// The requests the transfer dialog posts to the worker, step by step, with the notices handed
// to it by the test: the search and its program-wide flag, and the order of a multisend row.
#include <array>

#include <QComboBox>
#include <QTreeWidget>

#include "loader/loader_strings.h"
#include "tests/loader/transfer_fixture.h"

namespace {

// Drives the transfer dialog with no worker threads running: the test takes the requests the
// dialog posts and plays the worker by calling OnWorkerReply. Replies must come in the order a
// worker would give them, since each moves the dialog to its next step. Posts are taken off the
// queue step by step, so every expected list holds only what was posted since the previous take.
// The search flag lives in the application and outlasts a dialog, so consecutive runs within one
// test depend on each other. The last test checks the address split alone, without a dialog.
class TransferStepsTest : public TransferTest {
protected:
    void SetUp() override
    {
        // A fatal assertion inside a called function returns only from that function; the macro
        // makes SetUp stop as well, before options are set on an application that did not start.
        ASSERT_NO_FATAL_FAILURE(StartWithoutThreads());
        // Station 3 is the number that comes back in the expected posts of every run that is not a
        // multisend.
        SetCommon(COMMON_TERM, 3);
        SetRead(READ_PARAMETER, 1);
    }

    // Each post as "code text".
    std::vector<std::string> Posts()
    {
        std::vector<std::string> posts;
        for (const QueueMessage& message : TakeWorkerPosts())
            posts.push_back(std::to_string(message.code) + " " + message.text);
        return posts;
    }

    // Runs the mode: Start, then `during` with the dialog; the dialog is closed afterwards.
    std::vector<std::string> RunSteps(int mode, const std::function<void(CDlgParamup&)>& during = {})
    {
        std::vector<std::string> posts;
        // The callback runs while the dialog is open inside Run below, so it must be queued first;
        // the locals it captures by reference are still alive then.
        host_.QueueModal([&](CDialog& dialog) {
            auto& transfer = dynamic_cast<CDlgParamup&>(dialog);
            transfer.OnBnClickedStart();
            // Taken before `during` runs, so the returned list holds what Start alone posted and
            // `during` sees only the posts its own replies cause.
            posts = Posts();
            if (during)
                during(transfer);
            // A reply given in `during` may already have ended the dialog, as the failed
            // conversion does.
            if (!transfer.IsEnded())
                transfer.EndDialog(IDCANCEL);
        });
        Run(mode);
        return posts;
    }
};

TEST_F(TransferStepsTest, TheSearchRunsOnceUntilAnErrorOrAVersionReadOutClearsIt)
{
    SetEther(ETHER_SELECT_METHOD_IP, SELECT_METHOD_SEARCH);
    const std::string search = std::to_string(WC_SEARCH) + " 0 0 3";
    const std::string readP00 = std::to_string(WC_READ_START) + " 3 0 P00";

    std::vector<std::string> afterSearch;
    EXPECT_EQ(RunSteps(TRANSFER_MODE_READ,
                       [&](CDlgParamup& dialog) {
                           EXPECT_EQ(dialog.GetDlgItemText(IDC_TRANSFER_INFO), QStringLiteral("RD searching..."));
                           // The 2 counts as a successful search and the read follows at once; the
                           // same reply with 0 further down ends in the error message.
                           dialog.OnWorkerReply(OP_SEARCH_DONE, 2, 0, "");
                           afterSearch = Posts();
                       }),
              std::vector<std::string>{search});
    EXPECT_EQ(afterSearch, std::vector<std::string>{readP00});
    EXPECT_TRUE(app_->SearchDone());

    // Later transfers of any mode go on at once.
    EXPECT_EQ(RunSteps(TRANSFER_MODE_READ), std::vector<std::string>{readP00});
    EXPECT_EQ(RunSteps(TRANSFER_MODE_UPGRADE), std::vector<std::string>{std::to_string(WC_WRITE_START) + " 3 7 none"});
    // The version read-out uses it up: the next transfer searches again.
    EXPECT_EQ(RunSteps(TRANSFER_MODE_VERSION), std::vector<std::string>{std::to_string(WC_READ_VERSION) + " 3 0"});
    EXPECT_FALSE(app_->SearchDone());
    // Nobody answers this search, so the flag stays off and the upgrade after it has to search
    // too.
    EXPECT_EQ(RunSteps(TRANSFER_MODE_VERIFY), std::vector<std::string>{search});
    // The upgrade searches in its own mode.
    EXPECT_EQ(RunSteps(TRANSFER_MODE_UPGRADE), std::vector<std::string>{std::to_string(WC_SEARCH) + " 7 0 3"});

    // A search that finds nothing takes the road of the worker's errors: message 3215.
    host_.ClearMessages();
    // Queued directly instead of through RunSteps, because the dialog has to end by itself here
    // and the result of Run is checked.
    host_.QueueModal([&](CDialog& dialog) {
        auto& transfer = dynamic_cast<CDlgParamup&>(dialog);
        transfer.OnBnClickedStart();
        transfer.OnWorkerReply(OP_SEARCH_DONE, 0, 0, "");
        EXPECT_TRUE(QTest::qWaitFor([&] { return transfer.IsEnded(); }, kWait));
    });
    EXPECT_EQ(Run(TRANSFER_MODE_READ), -1);
    EXPECT_EQ(host_.MessageIds(), std::vector<uint32_t>{3215});
    EXPECT_FALSE(app_->SearchDone());
}

TEST_F(TransferStepsTest, AMultisendRowGetsTheTypeReadTheSystemCheckTheFilesAndTheSwitchBack)
{
    SetEther(ETHER_SELECT_METHOD_IP, SELECT_METHOD_MANUAL);
    SetWrite(WRITE_PARAMETER, 1);
    SetWrite(WRITE_PICTURE, 0);
    SetWrite(WRITE_MULTISEND, 1);
    // The row brings its own station 9 and address, which the posts below carry in place of
    // station 3.
    ASSERT_TRUE(WriteWholeFile(program_.Path() + "multisend01.ini", "9,10.1.2.3\r\n"));
    // The staged project and the sensor's system file name the same model.
    ASSERT_TRUE(CreateFolders(Temp() + "param"));
    ASSERT_TRUE(WriteWholeFile(Temp() + "param/system.sys", SystemFile("5000717", "RDA410K ")));
    const std::string address = std::to_string(WC_SET_STATION_IP) + " 10 1 2 3 9";
    std::vector<std::vector<std::string>> steps;
    RunSteps(TRANSFER_MODE_WRITE, [&](CDlgParamup& dialog) {
        EXPECT_EQ(dialog.MultisendList()->topLevelItem(0)->text(MULTISEND_STATE), QStringLiteral("Sending."));
        // The sensor's own object type, 12, is remembered for the whole row: it returns in the
        // last request, "9 12", which switches the sensor back.
        dialog.OnWorkerReply(OP_VALUE, 12, 0, "");
        dialog.OnWorkerReply(OP_WRITE_DONE, 0, 0, "");
        steps.push_back(Posts());
        // Stands for the file a real read would have fetched from the sensor; it must be in place
        // before the read is reported done, because that reply starts the system check.
        ASSERT_TRUE(WriteWholeFile(Temp() + "param/system.tmp", SystemFile("5000717", "RDA410K ", 2)));
        dialog.OnWorkerReply(OP_READ_DONE, 0, 0, "P00-S");
        steps.push_back(Posts());
        dialog.OnWorkerReply(OP_WRITE_DONE, 0, 0, "");
        steps.push_back(Posts());
        // This reply answers the switch back, not a file, and only after it does the row show
        // "Finish".
        dialog.OnWorkerReply(OP_WRITE_DONE, 0, 0, "");
        EXPECT_EQ(dialog.MultisendList()->topLevelItem(0)->text(MULTISEND_STATE), QStringLiteral("Finish"));
        // A finished multisend leaves the dialog open, so RunSteps closes it.
        EXPECT_FALSE(dialog.IsEnded());
    });
    const std::string write = std::to_string(WC_WRITE_START) + " 9 ";
    EXPECT_EQ(steps, (std::vector<std::vector<std::string>>{
                         {address, std::to_string(WC_READ_START) + " 9 0 P00-S"},
                         {address, write + "0 system.sys"},
                         {address, write + "9 12"},
                     }));
    EXPECT_EQ(host_.MessageIds(), std::vector<uint32_t>{IDS_WRITE_COMPLETED});
}

TEST_F(TransferStepsTest, AVersionConversionThatCannotRunStopsTheWriteBeforeAnyFileIsSent)
{
    SetEther(ETHER_SELECT_METHOD_IP, SELECT_METHOD_MANUAL);
    SetWrite(WRITE_PARAMETER, 1);
    SetWrite(WRITE_PICTURE, 0);
    ASSERT_TRUE(CreateFolders(Temp() + "param"));
    ASSERT_TRUE(WriteWholeFile(Temp() + "param/system.sys", SystemFile("5000717", "RDA410K ")));
    struct Row {
        const char* sensorVersion;
        uint32_t message;
    };
    // The sensor's data version names an edition that is not beside the program: the
    // conversion fails (45).
    for (const Row& row : {Row{"4000000", 4110}}) {
        SCOPED_TRACE(row.sensorVersion);
        host_.ClearMessages();
        std::vector<std::string> after;
        RunSteps(TRANSFER_MODE_WRITE, [&](CDlgParamup& dialog) {
            // The project has version 5000717 and the sensor 4000000, so the write needs a
            // conversion first.
            ASSERT_TRUE(WriteWholeFile(Temp() + "param/system.tmp", SystemFile(row.sensorVersion, "RDA410K ", 2)));
            dialog.OnWorkerReply(OP_READ_DONE, 0, 0, "P00-S");
            after = Posts();
            EXPECT_TRUE(dialog.IsEnded());
        });
        // The station address still goes out after the read, but no write request follows it.
        EXPECT_EQ(after, std::vector<std::string>{std::to_string(WC_SET_STATION_IP) + " 192 168 1 20 3"});
        EXPECT_EQ(host_.MessageIds(), std::vector<uint32_t>{row.message});
    }
}

TEST_F(TransferStepsTest, TheLibrarysWarningIsShownInABoxOfTheDialog)
{
    SetEther(ETHER_SELECT_METHOD_IP, SELECT_METHOD_MANUAL);
    SetWrite(WRITE_PARAMETER, 1);
    SetWrite(WRITE_PICTURE, 0);
    // Data of system version 3 going to a sensor of version 5: the library warns.
    ASSERT_TRUE(CreateFolders(Temp() + "param"));
    // The leading digit is the system version: "3000000" is version 3 and "5000717" is version 5.
    ASSERT_TRUE(WriteWholeFile(Temp() + "param/system.sys", SystemFile("3000000", "RDA410K ")));
    RunSteps(TRANSFER_MODE_WRITE, [&](CDlgParamup& dialog) {
        ASSERT_TRUE(WriteWholeFile(Temp() + "param/system.tmp", SystemFile("5000717", "RDA410K ", 2)));
        dialog.OnWorkerReply(OP_READ_DONE, 0, 0, "P00-S");
    });
    // Fatal, because the checks below index both messages; the warning must come before the
    // conversion error.
    ASSERT_EQ(host_.Messages().size(), 2u);
    EXPECT_TRUE(host_.Messages()[0].text.contains(QStringLiteral("RD-A410K/A430K"))) << host_.Messages()[0].text.toStdString();
    EXPECT_EQ(host_.Messages()[0].owner, &app_->TransferDialog());
    // No edition for system version 3 lies beside the program: the conversion then fails.
    EXPECT_EQ(host_.Messages()[1].textId, 4110u);
}

TEST_F(TransferStepsTest, ChoosingAnotherMultisendFileLoadsItsRows)
{
    SetWrite(WRITE_MULTISEND, 1);
    // The third field of the first line is ignored, and the second line, having no address, gives
    // no row.
    ASSERT_TRUE(WriteWholeFile(program_.Path() + "multisend01.ini", "7,192.168.1.27,extra\r\n8\r\n"));
    // The upper-case name and the bare line feeds must be accepted just like the first file's
    // form.
    ASSERT_TRUE(WriteWholeFile(program_.Path() + "MULTISEND02.INI", "1,10.0.0.1\n2,10.0.0.2\n"));
    // Not a multisend file: its title does not end in two digits.
    ASSERT_TRUE(WriteWholeFile(program_.Path() + "multisendab.ini", "3,10.0.0.3\n"));
    std::vector<QString> first;
    std::vector<QString> second;
    int titles = 0;
    host_.QueueModal([&](CDialog& dialog) {
        auto& transfer = dynamic_cast<CDlgParamup&>(dialog);
        QComboBox* combo = transfer.MultisendCombo();
        titles = combo->count();
        const auto rows = [&] {
            std::vector<QString> texts;
            for (int row = 0; row < transfer.MultisendList()->topLevelItemCount(); ++row)
                texts.push_back(transfer.MultisendList()->topLevelItem(row)->text(MULTISEND_TERM) + "," +
                                transfer.MultisendList()->topLevelItem(row)->text(MULTISEND_ADDRESS));
            return texts;
        };
        // The order of the titles is not assumed: `other` is the index of the second file, and 1 -
        // other that of multisend01.
        const int other = combo->itemText(0) == QStringLiteral("multisend01") ? 1 : 0;
        combo->setCurrentIndex(1 - other);
        transfer.LoadMultisendList();
        first = rows();
        combo->setCurrentIndex(other);
        // Qt emits activated only for a user's choice, not for setCurrentIndex, so the signal is
        // sent by hand; the new rows then come from the dialog's own handler.
        emit combo->activated(other);
        second = rows();
    });
    Run(TRANSFER_MODE_WRITE);
    EXPECT_EQ(titles, 2);
    EXPECT_EQ(first, std::vector<QString>{QStringLiteral("7,192.168.1.27")});
    EXPECT_EQ(second, (std::vector<QString>{QStringLiteral("1,10.0.0.1"), QStringLiteral("2,10.0.0.2")}));
}

TEST(TransferAddress, APackedAddressSplitsMostSignificantFirstAndZeroIsTheDefault)
{
    struct Row {
        int32_t packed;
        std::array<int, 4> address;
    };
    for (const Row& row : {Row{0, {192, 168, 1, 20}}, Row{PackIpAddress({127, 0, 0, 1}), {127, 0, 0, 1}},
                           Row{PackIpAddress({255, 254, 253, 252}), {255, 254, 253, 252}},
                           Row{PackIpAddress({0, 0, 0, 1}), {0, 0, 0, 1}}}) {
        uint8_t bytes[4] = {};
        CDlgParamup::SplitAddress(row.packed, bytes);
        EXPECT_EQ((std::array<int, 4>{bytes[0], bytes[1], bytes[2], bytes[3]}), row.address) << row.packed;
    }
}

} // namespace
