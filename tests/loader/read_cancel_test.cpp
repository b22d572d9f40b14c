// A Cancel of a Read or a Verify, with the worker's notices posted as the worker posts them:
// once Cancel is pressed no next request goes out, whatever end of the cut request comes
// before the cancel's notice, and the run ends at that notice. Escape and the close box
// cancel from Start on, before any file notice has turned the Cancel button on. A Write
// without the list whose last step went whole before its cancel was taken is told done.
#include <QTest>

#include "link/client_worker.h"
#include "loader/loader_resources.h"
#include "loader/loader_strings.h"
#include "tests/loader/transfer_fixture.h"

namespace {

struct CancelWay {
    const char* label;
    std::function<void(CDlgParamup&)> press;
};

class ReadCancelTest : public TransferTest {
protected:
    // The three ways a user cancels: the button, Escape and the close box.
    static std::vector<CancelWay> Stops()
    {
        return {
            {"Cancel", [](CDlgParamup& dialog) { ClickButton(dialog, IDCANCEL); }},
            {"Escape", [](CDlgParamup& dialog) { QTest::keyClick(&dialog, Qt::Key_Escape); }},
            {"close box", [](CDlgParamup& dialog) { dialog.close(); }},
        };
    }

    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(StartWithoutThreads());
        SetCommon(COMMON_TERM, kStation);
        SetEther(ETHER_SELECT_METHOD_IP, SELECT_METHOD_MANUAL);
        SetEther(ETHER_RD_IPADDRESS, PackIpAddress({127, 0, 0, 1}));
        SetRead(READ_PARAMETER, 1);
        SetRead(READ_NEWPICTURE, 0);
        SetRead(READ_ALLPICTURE, 0);
        SetRead(READ_COPY, 0);
    }

    void Post(int32_t code, int number, const std::string& text)
    {
        app_->Link().queue.PostIntStr(QUEUE_WORKER, QUEUE_GUI, code, number, text);
    }

    // Lets the main window hand what was posted to the dialog.
    void HandOver()
    {
        EXPECT_TRUE(
            QTest::qWaitFor([&] { return app_->Link().queue.CountMessages(QUEUE_GUI) == 0; }, kWait));
        QCoreApplication::processEvents();
    }

    // The codes of the requests and cancels the dialog posted to the worker since the last
    // call; the station's address, entered by hand before a request, is none of them.
    std::vector<int32_t> Codes()
    {
        std::vector<int32_t> codes;
        for (const QueueMessage& message : TakeWorkerPosts())
            if (message.code != WC_SET_STATION_IP)
                codes.push_back(message.code);
        return codes;
    }

    // Runs the mode from its menu command: Start clicked, then `during` with the dialog
    // running, then the event loop until the dialog ends.
    void RunMode(int mode, const std::function<void(CDlgParamup&)>& during)
    {
        host_.QueueModal([during](CDialog& dialog) {
            auto& transfer = dynamic_cast<CDlgParamup&>(dialog);
            ClickButton(transfer, IDOK);
            during(transfer);
            EXPECT_TRUE(QTest::qWaitFor([&] { return transfer.IsEnded(); }, kWait));
        });
        Run(mode);
    }
};

// The cut request's end (done or failed) comes before the cancel's notice: no next request.
TEST_F(ReadCancelTest, ACancelThatMeetsTheEndOfAStepStartsNoNextRequest)
{
    struct End {
        const char* label;
        int32_t code;
        std::string text;
    };
    const End ends[] = {{"done", WN_READ_DONE, "P00"}, {"failed", WN_READ_FAILED, "P00"}};
    for (const int mode : {TRANSFER_MODE_READ, TRANSFER_MODE_VERIFY}) {
        for (const End& end : ends) {
            for (const CancelWay& stop : Stops()) {
                SCOPED_TRACE(std::string(mode == TRANSFER_MODE_READ ? "read, " : "verify, ") + end.label + ", " +
                             stop.label);
                host_.ClearMessages();
                Codes();
                RunMode(mode, [&](CDlgParamup& dialog) {
                    EXPECT_EQ(Codes(), std::vector<int32_t>{WC_READ_START});
                    Post(WN_READ_FILE, kStation, "system.sys");
                    EXPECT_TRUE(QTest::qWaitFor([&] { return dialog.GetDlgItem(IDCANCEL)->isEnabled(); }, kWait));
                    stop.press(dialog);
                    EXPECT_EQ(Codes(), std::vector<int32_t>{WC_READ_CANCEL});
                    if (end.code == WN_READ_FAILED)
                        app_->Link().queue.PostInt3Str(QUEUE_WORKER, QUEUE_GUI, WN_READ_FAILED, 42,
                                                       READ_FAILED_MARK, kStation, "P00");
                    else
                        Post(end.code, 0, end.text);
                    HandOver();
                    EXPECT_FALSE(dialog.IsEnded());
                    EXPECT_EQ(Codes(), std::vector<int32_t>{}) << "no request behind the cancel";
                    Post(WN_READ_CANCELLED, 0, "");
                });
                EXPECT_EQ(host_.MessageIds(), std::vector<uint32_t>{IDS_TRANSFER_CANCELLED});
                EXPECT_EQ(Codes(), std::vector<int32_t>{});
            }
        }
    }
}

// Between Start and the first file notice Cancel is off; Escape and the close box cancel as
// the button would, and the run ends at the cancel's notice.
TEST_F(ReadCancelTest, EscapeAndTheCloseBoxCancelBeforeTheFirstNotice)
{
    for (const int mode : {TRANSFER_MODE_READ, TRANSFER_MODE_VERIFY}) {
        for (const CancelWay& stop : {Stops()[1], Stops()[2]}) {
            SCOPED_TRACE(std::string(mode == TRANSFER_MODE_READ ? "read, " : "verify, ") + stop.label);
            host_.ClearMessages();
            Codes();
            RunMode(mode, [&](CDlgParamup& dialog) {
                EXPECT_EQ(Codes(), std::vector<int32_t>{WC_READ_START});
                EXPECT_FALSE(dialog.GetDlgItem(IDCANCEL)->isEnabled());
                stop.press(dialog);
                EXPECT_EQ(Codes(), std::vector<int32_t>{WC_READ_CANCEL});
                EXPECT_FALSE(dialog.IsEnded());
                Post(WN_READ_CANCELLED, 0, "");
            });
            EXPECT_EQ(host_.MessageIds(), std::vector<uint32_t>{IDS_TRANSFER_CANCELLED});
            EXPECT_EQ(Codes(), std::vector<int32_t>{});
        }
    }
}

// The worker ends a step that went whole before the cancel was taken with its done notice,
// before the cancel's: the last step of a Write without the list done is the write done.
TEST_F(ReadCancelTest, AWriteWhoseLastStepWentWholeBeforeTheCancelIsToldDone)
{
    SetWrite(WRITE_MULTISEND, 0);
    SetWrite(WRITE_PARAMETER, 1);
    SetWrite(WRITE_PICTURE, 0);
    Put(Temp(), "param/system.sys", SystemFile("5000717", "RDA410K ", 3));
    Put(Temp(), "param/system.tmp", SystemFile("5000717", "RDA410K ", 4));
    struct Case {
        const char* label;
        bool doneFirst;
        uint32_t told;
    };
    const Case cases[] = {{"done before the cancel's notice", true, IDS_WRITE_COMPLETED},
                          {"cancelled", false, IDS_TRANSFER_CANCELLED}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        host_.ClearMessages();
        Codes();
        RunMode(TRANSFER_MODE_WRITE, [&](CDlgParamup& dialog) {
            // Whatever reads come first end done; the write of the setting data is the last step.
            for (std::vector<int32_t> codes = Codes(); codes != std::vector<int32_t>{WC_WRITE_START};
                 codes = Codes()) {
                ASSERT_EQ(codes, std::vector<int32_t>{WC_READ_START});
                Post(WN_READ_FILE, kStation, "system.tmp");
                Post(WN_READ_DONE, 0, "P00");
                ASSERT_TRUE(QTest::qWaitFor([&] { return app_->Link().queue.CountMessages(QUEUE_WORKER) > 0; },
                                            kWait));
            }
            Post(WN_WRITE_FILE, kStation, "param\\system.sys");
            EXPECT_TRUE(QTest::qWaitFor([&] { return dialog.GetDlgItem(IDCANCEL)->isEnabled(); }, kWait));
            ClickButton(dialog, IDCANCEL);
            EXPECT_EQ(Codes(), std::vector<int32_t>{WC_WRITE_CANCEL});
            if (c.doneFirst)
                app_->Link().queue.Post(QUEUE_WORKER, QUEUE_GUI, WN_WRITE_DONE);
            app_->Link().queue.Post(QUEUE_WORKER, QUEUE_GUI, WN_WRITE_CANCELLED);
        });
        EXPECT_EQ(host_.MessageIds(), std::vector<uint32_t>{c.told});
        EXPECT_EQ(Codes(), std::vector<int32_t>{});
    }
}

} // namespace
