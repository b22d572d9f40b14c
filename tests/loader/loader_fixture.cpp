/*
 * Sets up a private program folder for each test and runs the loader inside the test process.
 * Start copies the library in, makes the app and initialises it; Stop ends it in the reverse
 * direction. The remaining helpers act on menus and dialogs as a user would, failing the test when
 * an item is missing or disabled.
 */
#include "tests/loader/loader_fixture.h"

#include <algorithm>

#include <QAction>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "loader/main_frame.h"
#include "platform/files.h"
#include "ui/dialog.h"
#include "ui/menu.h"

LoaderTest::LoaderTest(const std::string& programFolderName) : program_(programFolderName)
{
    // The result server listens on a port the system picks, never on a fixed one.
    EXPECT_TRUE(WriteWholeFile(program_.Path() + "rda410sp.ini", "[Rda410sp]\r\nrda_opt_harvmon=0\r\n"));
}

LoaderTest::~LoaderTest()
{
    Stop();
}

void LoaderTest::PlaceLibrary(const std::string& name) const
{
    std::string bytes;
    ASSERT_TRUE(ReadWholeFile(RDA410SP_LIBRARY_PATH, bytes));
    ASSERT_TRUE(WriteWholeFile(program_.Path() + "rda410sp_" + name, bytes));
}

CLoaderApp& LoaderTest::MakeApp(LanguageId language, CLoaderApp::ThreadTable threads)
{
    app_ = std::make_unique<CLoaderApp>(host_, language, std::move(threads));
    return *app_;
}

bool LoaderTest::Start(LanguageId language, CLoaderApp::ThreadTable threads)
{
    PlaceLibrary("001.so");
    MakeApp(language, std::move(threads));
    return app_->InitInstance();
}

void LoaderTest::Stop()
{
    // A test may have stopped the app already; the destructor's call then does nothing.
    if (!app_)
        return;
    app_->ExitInstance();
    app_.reset();
}

void LoaderTest::TriggerMenuItem(int id)
{
    ASSERT_TRUE(app_ && app_->MainFrame());
    CMainFrame& frame = *app_->MainFrame();
    // Enabled states are refreshed first, as opening the menu would do.
    frame.UpdateCommandUI();
    QAction* item = frame.Menu() ? frame.Menu()->Item(id) : nullptr;
    ASSERT_NE(item, nullptr) << id;
    ASSERT_TRUE(item->isEnabled()) << id;
    item->trigger();
}

void LoaderTest::ClickButton(CDialog& dialog, int id)
{
    // The cast gives null both for a missing item and for one that is no push button.
    auto* button = dynamic_cast<QPushButton*>(dialog.GetDlgItem(id));
    ASSERT_NE(button, nullptr) << id;
    ASSERT_TRUE(button->isVisible() && button->isEnabled()) << id;
    button->click();
}

void LoaderTest::TypeInto(CDialog& dialog, int id, const QString& text)
{
    auto* edit = dialog.Item<QLineEdit>(id);
    ASSERT_NE(edit, nullptr) << id;
    edit->setFocus(Qt::MouseFocusReason);
    edit->selectAll();
    // Clears the selected text, so an empty new text leaves the field empty.
    QTest::keyClick(edit, Qt::Key_Delete);
    const bool ascii = std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 0x80; });
    if (ascii)
        QTest::keyClicks(edit, text);
    else
        edit->insert(text);
}
