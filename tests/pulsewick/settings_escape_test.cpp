// Escape in Pulsewick's settings dialog, pressed while an edit or a list of one of its pages
// has the keyboard focus: the dialog closes as its Cancel button closes it, and what was
// typed reaches neither the application nor the store.
#include <QLineEdit>
#include <QTest>

#include "Pulsewick/pulsewick_strings.h"
#include "tests/pulsewick/pulsewick_fixture.h"

namespace {

using SettingsEscape = PulsewickTest;

TEST_F(SettingsEscape, EscapeInAPageClosesTheDialogAsCancel)
{
    struct Case {
        const char* what;
        bool ethernet; // the Ethernet page shown (by the stored choice), else the COM page
        int control;   // focused on that page
    };
    const Case cases[] = {
        {"COM time-out edit", false, IDC_TIMEOUT},
        {"baud rate list", false, IDC_BAUDRATE},
        {"Ethernet time-out edit", true, IDC_TIMEOUT},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StoreText(c.ethernet ? "[SignalTypeSettingData]\r\nm_SelectType=1\r\n" : "");
        app_ = MakeApp(LanguageId::English);
        int result = -1;
        ASSERT_TRUE(RunProgram([&](CPulsewickDlg& dialog) {
            host_.QueueModal([&](CDialog& settings) {
                auto& d = static_cast<CSignalSetDlg&>(settings);
                d.show();
                d.activateWindow();
                ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
                CDialog* page = c.ethernet ? static_cast<CDialog*>(d.EthernetPage()) : d.ComPage();
                ASSERT_TRUE(page->isVisible());
                if (auto* edit = page->Item<QLineEdit>(c.control)) {
                    QTest::mouseClick(edit, Qt::LeftButton);
                    edit->selectAll();
                    QTest::keyClicks(edit, QStringLiteral("4321"));
                } else {
                    page->GetDlgItem(c.control)->setFocus();
                }
                ASSERT_TRUE(QTest::qWaitFor([&] { return page->GetDlgItem(c.control)->hasFocus(); }, 5000));
                QTest::keyClick(page->GetDlgItem(c.control), Qt::Key_Escape);
                EXPECT_TRUE(d.IsEnded());
                result = d.Result();
                d.hide();
            });
            dialog.Menu()->Item(ID_COMMUNICATION_SETTING)->trigger();
            EXPECT_FALSE(dialog.IsEnded()) << "the main dialog stays";
        }));
        EXPECT_EQ(result, IDCANCEL);
        EXPECT_EQ(app_->SignalManager().GetSerialLink().GetSetting().m_Timeout, 2000);
        EXPECT_EQ(Store().ReadInt("ComSettingData", "m_Timeout"), std::nullopt) << "nothing stored";
        EXPECT_EQ(Store().ReadInt("EthernetSettingData", "m_Timeout"), std::nullopt) << "nothing stored";
    }
}

} // namespace
