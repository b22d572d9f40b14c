// Screenshots of the transfer dialog in the Write mode with its multisend list (rows in each
// state), in English and in Japanese, on a real X server (xvfb-run) and checked as not blank.
// Offscreen they are skipped. RDA410_SCREENSHOT_DIR keeps the pictures for a person to look at.
#include <cstdlib>

#include <QFontDatabase>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QProgressBar>
#include <QTreeWidget>

#include "loader/loader_strings.h"
#include "tests/loader/transfer_fixture.h"
#include "tests/support/picture_ink.h"

namespace {

class TransferScreenshots : public TransferTest {
protected:
    void SetUp() override
    {
        if (QGuiApplication::platformName() != QStringLiteral("xcb"))
            GTEST_SKIP() << "screenshots are taken on an X server only (xvfb-run)";
    }

    QImage Take(LanguageId language, const std::string& name)
    {
        PlaceLibrary("001.so");
        MakeApp(language, NoThreads());
        EXPECT_TRUE(app_->InitInstance());
        SetWrite(WRITE_MULTISEND, 1);
        EXPECT_TRUE(WriteWholeFile(program_.Path() + "multisend01.ini",
                                   "21,192.168.1.21\r\n22,192.168.1.22\r\n23,192.168.1.23\r\n24,192.168.1.24\r\n"));
        QImage picture;
        host_.QueueModal([&](CDialog& dialog) {
            auto& transfer = dynamic_cast<CDlgParamup&>(dialog);
            EXPECT_TRUE(QTest::qWaitForWindowExposed(&transfer));
            QTreeWidget* list = transfer.MultisendList();
            const uint32_t states[] = {IDS_MULTISEND_FINISH, IDS_MULTISEND_FAILURE, IDS_MULTISEND_SENDING};
            for (int row = 0; row < 3; ++row)
                list->topLevelItem(row)->setText(MULTISEND_STATE, app_->Strings().Text(states[row]));
            transfer.Progress()->setValue(40);
            QTest::qWait(200);
            picture = transfer.grab().toImage();
        });
        Run(TRANSFER_MODE_WRITE);
        const char* keep = std::getenv("RDA410_SCREENSHOT_DIR");
        const std::string folder = keep && *keep ? std::string(keep) + "/" : pictures_.Path();
        EXPECT_TRUE(picture.save(QString::fromStdString(folder + name + ".png")));
        Stop();
        return picture;
    }

    TempFolder pictures_;
};

TEST_F(TransferScreenshots, TheWriteDialogWithItsListInEnglishAndJapaneseIsNotBlank)
{
    EXPECT_FALSE(QFontDatabase::families(QFontDatabase::Japanese).isEmpty()) << "no font with Japanese glyphs";
    const QImage english = Take(LanguageId::English, "transfer-english");
    const QImage japanese = Take(LanguageId::Japanese, "transfer-japanese");
    for (const QImage* picture : {&english, &japanese}) {
        ASSERT_FALSE(picture->isNull());
        EXPECT_GE(picture->height(), 300); // the list is shown
        const Ink ink = InkOf(*picture);
        EXPECT_GE(ink.share, 0.01);
        EXPECT_GE(ink.colours, 8);
    }
    EXPECT_NE(english, japanese);
}

} // namespace
