// Screenshots of the main window in English and in Japanese, taken on a real X server
// (xvfb-run, see CMakeLists.txt) and checked as not blank. Offscreen they are skipped: there
// the fonts and the window system are not the ones a user meets. RDA410_SCREENSHOT_DIR keeps
// the pictures for a person to look at.
#include <cstdlib>

#include <QFontDatabase>
#include <QGuiApplication>
#include <QImage>
#include <QMenuBar>
#include <QPixmap>
#include <QtTest/QTest>

#include "loader/main_frame.h"
#include "tests/loader/loader_fixture.h"
#include "tests/support/picture_ink.h"
#include "ui/menu.h"

namespace {

class Screenshots : public LoaderTest {
protected:
    void SetUp() override
    {
        if (QGuiApplication::platformName() != QStringLiteral("xcb"))
            GTEST_SKIP() << "screenshots are taken on an X server only (xvfb-run)";
    }

    QImage Take(LanguageId language, const std::string& name)
    {
        EXPECT_TRUE(Start(language, NoThreads()));
        CMainFrame& frame = *app_->MainFrame();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&frame));
        const QImage picture = frame.grab().toImage();
        const char* keep = std::getenv("RDA410_SCREENSHOT_DIR");
        const std::string folder = keep && *keep ? std::string(keep) + "/" : folder_.Path();
        EXPECT_TRUE(picture.save(QString::fromStdString(folder + name + ".png")));
        Stop();
        return picture;
    }

    TempFolder folder_;
};

TEST_F(Screenshots, TheMainWindowInEnglishAndJapaneseIsNotBlank)
{
    EXPECT_FALSE(QFontDatabase::families(QFontDatabase::Japanese).isEmpty()) << "no font with Japanese glyphs";
    const QImage english = Take(LanguageId::English, "loader-english");
    const QImage japanese = Take(LanguageId::Japanese, "loader-japanese");
    for (const QImage* picture : {&english, &japanese}) {
        ASSERT_FALSE(picture->isNull());
        EXPECT_GE(picture->width(), 600);
        EXPECT_GE(picture->height(), 400);
        const Ink ink = InkOf(*picture);
        EXPECT_GE(ink.share, 0.01);
        EXPECT_GE(ink.colours, 8);
    }
    EXPECT_NE(english, japanese) << "the menu bar's language shows";
}

} // namespace
