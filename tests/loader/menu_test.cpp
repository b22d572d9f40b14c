// The loader's menu as a user meets it: every item that carries a check mark chosen as a
// click chooses it (the action triggered, never the handler called), the order of the items
// with their separators, and the accelerators with the commands they give.
#include <QAction>
#include <QMenu>
#include <QStatusBar>
#include <QtTest/QTest>

#include "loader/frame_controls.h"
#include "loader/loader_resources.h"
#include "loader/main_frame.h"
#include "platform/files.h"
#include "tests/loader/loader_fixture.h"
#include "tests/support/menu_walk.h"
#include "tests/support/temp_folder.h"
#include "ui/menu.h"

namespace {

constexpr int kWait = 5000; // ms; a wait that ends as soon as its condition holds

class LoaderMenuTest : public LoaderTest {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(Start(LanguageId::English, NoThreads()));
        app_->MainFrame()->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(app_->MainFrame()));
    }
    CMenu& Menu() const { return *app_->MainFrame()->Menu(); }
};

TEST_F(LoaderMenuTest, EveryCheckedItemChosenHidesItsBarAndChosenAgainShowsIt)
{
    CMainFrame& frame = *app_->MainFrame();
    const struct {
        int command;
        QWidget* bar;
    } items[] = {
        {ID_VIEW_STANDARD_TOOLBAR, frame.ToolBar()},
        {ID_VIEW_STATUS_BAR, frame.statusBar()},
        {ID_VIEW_PARAMETER_LIST, frame.ImageBrowserBar()},
    };
    std::vector<int> table;
    for (const auto& item : items)
        table.push_back(item.command);
    EXPECT_EQ(CheckableCommands(Menu()), table) << "every item with a mark has its row here";

    for (const auto& item : items) {
        QAction* action = Menu().Item(item.command);
        ASSERT_NE(action, nullptr) << item.command;
        ASSERT_TRUE(action->isChecked()) << item.command;
        ASSERT_TRUE(item.bar->isVisible()) << item.command;
        action->trigger();
        EXPECT_FALSE(action->isChecked()) << item.command;
        EXPECT_TRUE(QTest::qWaitFor([&] { return !item.bar->isVisible(); }, kWait)) << item.command;
        // The other bars stay as they were.
        for (const auto& other : items) {
            if (other.command != item.command) {
                EXPECT_TRUE(other.bar->isVisible()) << item.command << " hid " << other.command;
            }
        }
        action->trigger();
        EXPECT_TRUE(action->isChecked()) << item.command;
        EXPECT_TRUE(QTest::qWaitFor([&] { return item.bar->isVisible(); }, kWait)) << item.command;
    }
    EXPECT_EQ(frame.dockWidgetArea(frame.ImageBrowserBar()), Qt::LeftDockWidgetArea);
}

TEST_F(LoaderMenuTest, ItemsStandInTheirOrderWithTheirSeparators)
{
    const std::string popups[] = {
        // File (the properties item is taken out at start-up)
        "57600 142 143 144 145 - 141 32806 32807 32808 - 57665",
        // Edit
        "57634 147",
        // View: Toolbars > Standard, Status Bar, Parameter list
        "[148] 59393 152",
        // Communication: data Transfer > Write, Read, Verify, -, Version information read-out
        "[156 157 158 - 160] - 32803 - 155",
        // Window
        "57650 57651",
        // Help
        "57664",
    };
    for (int position = 0; position < static_cast<int>(std::size(popups)); ++position) {
        const QAction* popup = Menu().Popup(position);
        ASSERT_NE(popup, nullptr) << position;
        EXPECT_EQ(MenuLayout(*popup->menu()), popups[position]) << popup->text().toStdString();
    }
    EXPECT_EQ(Menu().Popup(static_cast<int>(std::size(popups))), nullptr);
}

TEST_F(LoaderMenuTest, AcceleratorsGiveTheCommandsOfTheirTable)
{
    const struct {
        QKeyCombination key;
        int command;
    } keys[] = {
        {Qt::CTRL | Qt::Key_N, ID_FILE_NEW},
        {Qt::CTRL | Qt::Key_O, ID_PROJECT_OPEN},
        {Qt::CTRL | Qt::Key_S, ID_FILE_SAVE},
        {Qt::CTRL | Qt::Key_C, ID_EDIT_COPY},
        {Qt::CTRL | Qt::Key_Insert, ID_EDIT_COPY},
        {Qt::CTRL | Qt::Key_X, ID_EDIT_CUT},
        {Qt::SHIFT | Qt::Key_Delete, ID_EDIT_CUT},
        {Qt::CTRL | Qt::Key_V, ID_EDIT_PASTE},
        {Qt::SHIFT | Qt::Key_Insert, ID_EDIT_PASTE},
        {Qt::CTRL | Qt::Key_Z, ID_EDIT_UNDO},
        {Qt::ALT | Qt::Key_Backspace, ID_EDIT_UNDO},
        {Qt::Key_F6, ID_NEXT_PANE},
        {Qt::SHIFT | Qt::Key_F6, ID_PREV_PANE},
    };
    for (const auto& k : keys)
        EXPECT_EQ(app_->MainFrame()->AcceleratorCommand(k.key), k.command) << QKeySequence(k.key).toString().toStdString();
    EXPECT_NE(app_->MainFrame()->AcceleratorCommand(Qt::CTRL | Qt::Key_S), ID_PROJECT_SAVE);
}

// Ctrl+S saves the open project as the File menu's save does.
TEST_F(LoaderMenuTest, CtrlSSavesTheProject)
{
    CMainFrame& frame = *app_->MainFrame();
    frame.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&frame));
    TempFolder projects;
    app_->ProjectName() = "keyed";
    app_->ProjectFolder() = projects.Path() + "keyed/";
    ASSERT_TRUE(CreateFolders(program_.Path() + "project/param"));
    ASSERT_TRUE(WriteWholeFile(program_.Path() + "project/param/0001.typ", "typ"));
    app_->SetModified(true);

    QTest::keyClick(&frame, Qt::Key_S, Qt::ControlModifier);
    EXPECT_FALSE(app_->IsModified());
    std::string apx;
    ASSERT_TRUE(ReadWholeFile(projects.Path() + "keyed/keyed.apx", apx));
    EXPECT_EQ(apx, "param\\0001.typ\n");
    EXPECT_TRUE(host_.Messages().empty());
}

} // namespace
