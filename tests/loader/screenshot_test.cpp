// Screenshots of the main window in English and in Japanese, taken on a real X server
// (xvfb-run, see CMakeLists.txt) and checked as not blank. Offscreen they are skipped: there
// the fonts and the window system are not the ones a user meets. RDA410_SCREENSHOT_DIR keeps
// the pictures for a person to look at.
#include <cstdlib>
#include <functional>

#include <QFontDatabase>
#include <QGuiApplication>
#include <QImage>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPixmap>
#include <QtTest/QTest>

#include "loader/main_frame.h"
#include "platform/files.h"
#include "tests/common/bitmap_files.h"
#include "tests/loader/loader_fixture.h"
#include "tests/support/picture_ink.h"
#include "ui/menu.h"

namespace {

// Grabs pictures of the loader's main window and checks that something is drawn in them. Take runs
// the loader once per picture: start in a language, wait for the window, let the test prepare it,
// grab, save, stop. The tests then measure ink and colours with InkOf, and compare pictures with
// one another to see that the language or an open image changes what is shown. OpenTwoImageWindows
// writes its own bitmaps to disk and opens them through the application.
class Screenshots : public LoaderTest {
protected:
    void SetUp() override
    {
        if (QGuiApplication::platformName() != QStringLiteral("xcb"))
            GTEST_SKIP() << "screenshots are taken on an X server only (xvfb-run)";
    }

    // The main window, after what `prepare` does to it.
    QImage Take(LanguageId language, const std::string& name, const std::function<void()>& prepare = {})
    {
        // The checks in Take are EXPECT_ ones because ASSERT_ returns without a value, which a
        // function returning a QImage cannot do.
        EXPECT_TRUE(Start(language, NoThreads()));
        CMainFrame& frame = *app_->MainFrame();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&frame));
        if (prepare) {
            prepare();
            // Runs the event loop for 200 ms, so that layout and painting set off by `prepare`
            // have time to happen before the grab.
            QTest::qWait(200);
        }
        const QImage picture = frame.grab().toImage();
        const char* keep = std::getenv("RDA410_SCREENSHOT_DIR");
        // An unset variable and an empty one both lead to the temporary folder. save() creates no
        // folders, so one named by the variable has to exist already.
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

// A grey ramp and a colour image, each in a window of its own.
void OpenTwoImageWindows(CLoaderApp& app, const std::string& folder)
{
    // A colour row is 300 * 3 = 900 bytes and a grey one 320, both multiples of four, so the rows
    // need none of a bitmap file's padding.
    std::vector<uint8_t> grey(320 * 240), colour(300 * 3 * 200);
    // Black at column 0, white at column 319; column 160 gives 160 * 255 / 319 = 127.
    for (size_t i = 0; i < grey.size(); ++i)
        grey[i] = static_cast<uint8_t>((i % 320) * 255 / 319);
    // The first byte of a pixel is its row (0 to 199), the second is 40, the third grows along the
    // row from 0 to 899 / 4 = 224.
    for (size_t i = 0; i < colour.size(); ++i)
        colour[i] = static_cast<uint8_t>(i % 3 == 0 ? (i / 900) : i % 3 == 1 ? 40 : (i % 900) / 4);
    const std::vector<uint8_t> files[] = {BitmapFile({320, 240}, grey, "RDA410K GRAY    "),
                                          BitmapFile({300, 200, 24, 0}, colour)};
    int n = 0;
    for (const auto& bytes : files) {
        const std::string path = folder + "image" + std::to_string(++n) + ".bmp";
        ASSERT_TRUE(WriteWholeFile(path, std::string(bytes.begin(), bytes.end())));
        ASSERT_TRUE(app.OpenImageWindow(path));
    }
    // Tiled, so that neither window covers the other in the grab.
    app.MainFrame()->MdiArea()->tileSubWindows();
}

TEST_F(Screenshots, TheMainWindowWithTwoImageWindowsInEnglishAndJapaneseIsNotBlank)
{
    const QImage plain = Take(LanguageId::English, "loader-plain");
    QImage pictures[2];
    const LanguageId languages[] = {LanguageId::English, LanguageId::Japanese};
    for (int i = 0; i < 2; ++i) {
        // The lambda reads app_ when Take calls it, after Start, so it works on the application
        // just started.
        pictures[i] = Take(languages[i], i == 0 ? "loader-images-english" : "loader-images-japanese", [&] {
            OpenTwoImageWindows(*app_, folder_.Path());
            int shown = 0;
            for (const QMdiSubWindow* window : app_->MainFrame()->MdiArea()->subWindowList())
                shown += window->isVisible() ? 1 : 0;
            EXPECT_EQ(shown, 2);
        });
    }
    for (const QImage& picture : pictures) {
        ASSERT_FALSE(picture.isNull());
        const Ink ink = InkOf(picture);
        EXPECT_GE(ink.share, 0.1);
        EXPECT_GE(ink.colours, 64) << "the grey ramp and the colours show";
        EXPECT_NE(picture, plain) << "the image windows show";
    }
    EXPECT_NE(pictures[0], pictures[1]) << "the menu bar's language shows";
}

} // namespace
