// Screenshots of the main dialog in English and in Japanese after an exchange with the
// simulated sensor, taken on a real X server (xvfb-run, see CMakeLists.txt) and checked as
// not blank. Offscreen they are skipped: there the fonts and the window system are not the
// ones a user meets. RDA410_SCREENSHOT_DIR keeps the pictures for a person to look at.
#include <cstdlib>

#include <QAbstractButton>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QtTest/QTest>

#include "tests/pulsewick/pulsewick_fixture.h"
#include "tests/serial/serial_peer.h"
#include "tests/support/picture_ink.h"

namespace {

class Screenshots : public PulsewickTest {
protected:
    void SetUp() override
    {
        if (QGuiApplication::platformName() != QStringLiteral("xcb"))
            GTEST_SKIP() << "screenshots are taken on an X server only (xvfb-run)";
    }

    // The main dialog after one exchange, as the screen shows it.
    QImage Take(LanguageId language, const char* name)
    {
        auto app = std::make_unique<CPulsewickApp>(host_, nullptr, nullptr, language);
        app->PortSources() = Sources();
        QImage picture;
        RunProgram(*app, [&](CPulsewickDlg& dialog) {
            Send(dialog, QStringLiteral("01D00"));
            EXPECT_TRUE(QTest::qWaitForWindowExposed(&dialog));
            // Every caption fits its control with the fonts of a real screen.
            for (const QWidget* control : dialog.findChildren<QWidget*>()) {
                if (qobject_cast<const QLabel*>(control) || qobject_cast<const QAbstractButton*>(control)) {
                    EXPECT_LE(control->sizeHint().width(), control->width())
                        << name << ": " << control->objectName().toStdString();
                }
            }
            picture = dialog.grab().toImage();
        });
        const char* keep = std::getenv("RDA410_SCREENSHOT_DIR");
        const std::string folder = keep && *keep ? std::string(keep) + "/" : folder_.Path();
        EXPECT_TRUE(picture.save(QString::fromStdString(folder + name)));
        return picture;
    }

    TempFolder folder_;
    SerialPeer peer_{ports_.Path()};
};

TEST_F(Screenshots, TheMainDialogInEnglishAndJapaneseIsNotBlank)
{
    EXPECT_FALSE(QFontDatabase::families(QFontDatabase::Japanese).isEmpty()) << "no font with Japanese glyphs";
    ASSERT_TRUE(peer_.Start());
    const QImage english = Take(LanguageId::English, "pulsewick-english.png");
    const QImage japanese = Take(LanguageId::Japanese, "pulsewick-japanese.png");
    for (const QImage* picture : {&english, &japanese}) {
        ASSERT_FALSE(picture->isNull());
        EXPECT_GE(picture->width(), 200);
        EXPECT_GE(picture->height(), 150);
        const Ink ink = InkOf(*picture);
        EXPECT_GE(ink.share, 0.01);
        EXPECT_GE(ink.colours, 8);
    }
    EXPECT_NE(english, japanese);
    EXPECT_EQ(peer_.Frames().size(), 2u);
    EXPECT_TRUE(host_.Messages().empty());
}

} // namespace
