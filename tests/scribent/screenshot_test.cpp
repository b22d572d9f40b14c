// Screenshots of the main dialog with a project open, in English and in Japanese, taken on a real
// X server (xvfb-run, see CMakeLists.txt) and checked as not blank. Offscreen they are skipped:
// there the fonts and the window system are not the ones a user meets. RDA410_SCREENSHOT_DIR
// keeps the pictures for a person to look at.
#include <cstdlib>

#include <QFontDatabase>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QTest>

#include "tests/scribent/scribent_fixture.h"
#include "tests/support/picture_ink.h"

namespace {

class Screenshots : public ScribentTest {
protected:
    void SetUp() override
    {
        if (QGuiApplication::platformName() != QStringLiteral("xcb"))
            GTEST_SKIP() << "screenshots are taken on an X server only (xvfb-run)";
    }

    // The main dialog with the project open and the default choices, as the screen shows it.
    QImage Take(LanguageId language, const std::string& name, const std::string& project)
    {
        CScribentApp app(host_, language);
        QImage picture;
        RunProgram(app, [&](CScribentDlg& dialog) {
            Open(dialog, project);
            dialog.OnCommand(IDC_BUTTON_DEFAULT);
            dialog.show();
            EXPECT_TRUE(QTest::qWaitForWindowExposed(&dialog));
            QCoreApplication::processEvents();
            picture = dialog.grab().toImage();
            dialog.EndDialog(IDOK);
        });
        const char* keep = std::getenv("RDA410_SCREENSHOT_DIR");
        const std::string folder = keep && *keep ? std::string(keep) + "/" : pictures_.Path();
        EXPECT_TRUE(picture.save(QString::fromStdString(folder + name + ".png")));
        return picture;
    }

    TempFolder pictures_;
};

TEST_F(Screenshots, TheScribentMainDialogWithAProjectInEnglishAndJapaneseIsNotBlank)
{
    EXPECT_FALSE(QFontDatabase::families(QFontDatabase::Japanese).isEmpty()) << "no font with Japanese glyphs";
    const std::string project = MakeProject("Line 7", {1, 2});
    const QImage english = Take(LanguageId::English, "scribent-english", project);
    const QImage japanese = Take(LanguageId::Japanese, "scribent-japanese", project);
    for (const QImage* picture : {&english, &japanese}) {
        ASSERT_FALSE(picture->isNull());
        EXPECT_GE(picture->width(), 580);
        EXPECT_GE(picture->height(), 406);
        const Ink ink = InkOf(*picture);
        EXPECT_GE(ink.share, 0.01);
        EXPECT_GE(ink.colours, 8);
    }
    EXPECT_NE(english, japanese);
    EXPECT_TRUE(host_.Messages().empty());
}

} // namespace
