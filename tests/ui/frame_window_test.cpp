// A main window from the window layer: menus with submenus relabelled, checked and cut by
// id or position, toolbar buttons and accelerators giving their commands (none while the
// command's rule disables it), status panes by id, timers reaching OnTimer, and the MDI area
// in the middle with its new child windows placed inside it.
#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QToolBar>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include "tests/ui/test_dialogs.h"
#include "ui/frame_window.h"
#include "ui/menu.h"
#include "ui/scripted_dialog_host.h"

namespace {

using namespace test_dialogs;

constexpr MenuItemTemplate kInner[] = {{31, "Inner"}, {32, "Other inner"}};
constexpr MenuPopupTemplate kInnerMenu{"Sub", kInner};
constexpr MenuItemTemplate kOuter[] = {{0, "Sub", &kInnerMenu}, {0, ""}, {41, "Outer"}};
constexpr MenuItemTemplate kSecond[] = {{51, "Second"}};
constexpr MenuPopupTemplate kFramePopups[] = {{"First", kOuter}, {"Second", kSecond}};
constexpr MenuTemplate kFrameMenu{128, kFramePopups};

constexpr ToolButtonTemplate kButtons[] = {{41, QStyle::SP_FileIcon}, {0}, {51, QStyle::SP_DialogOpenButton}};
constexpr AcceleratorTemplate kKeys[] = {{Qt::CTRL | Qt::Key_N, 41}, {Qt::CTRL | Qt::Key_C, 31}, {Qt::CTRL | Qt::Key_Insert, 31}};
constexpr StatusPaneTemplate kPanes[] = {{0, 0}, {7, 100}, {8, 60}};

class RecordingFrame : public CFrameWnd {
public:
    using CFrameWnd::CFrameWnd;
    void OnCommand(int id) override { commands.push_back(id); }
    void OnTimer(int id) override { timers.push_back(id); }
    std::vector<int> commands;
    std::vector<int> timers;
};

class FrameWindow : public ::testing::Test {
protected:
    CScriptedDialogHost host_;
    CWinApp app_{"Test", kStrings, host_, LanguageId::English};
    RecordingFrame frame_{app_};
};

TEST_F(FrameWindow, MenusWithSubmenus)
{
    frame_.LoadMenu(kFrameMenu);
    CMenu* menu = frame_.Menu();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(frame_.menuBar(), menu->Bar());
    // Items are found by id through every submenu and give their commands.
    ASSERT_NE(menu->Item(32), nullptr);
    menu->Item(32)->trigger();
    EXPECT_EQ(frame_.commands, std::vector<int>{32});

    // The submenu's own item is reached by its position, and keeps its submenu when relabelled.
    ASSERT_NE(menu->PopupItem(0, 0), nullptr);
    EXPECT_TRUE(menu->SetPopupItemText(0, 0, QStringLiteral("Renamed")));
    EXPECT_EQ(menu->PopupItem(0, 0)->text(), QStringLiteral("Renamed"));
    EXPECT_NE(menu->PopupItem(0, 0)->menu(), nullptr);
    EXPECT_TRUE(menu->PopupItem(0, 1)->isSeparator());
    EXPECT_EQ(menu->PopupItem(0, 2), menu->Item(41));
    EXPECT_EQ(menu->PopupItem(0, 3), nullptr);
    EXPECT_EQ(menu->PopupItem(2, 0), nullptr);
    EXPECT_FALSE(menu->SetPopupItemText(5, 0, QStringLiteral("none")));

    EXPECT_TRUE(menu->CheckItem(31, true));
    EXPECT_TRUE(menu->Item(31)->isChecked());
    EXPECT_TRUE(menu->CheckItem(31, false));
    EXPECT_FALSE(menu->Item(31)->isChecked());
    EXPECT_FALSE(menu->CheckItem(99, true));

    EXPECT_TRUE(menu->RemoveItem(41));
    EXPECT_EQ(menu->Item(41), nullptr);
    EXPECT_EQ(menu->Popup(0)->menu()->actions().size(), 2);
    EXPECT_FALSE(menu->RemoveItem(41));
}

// A marked item chosen as a click gives its command with the mark as the user saw it; the
// mark changes only when the program sets it.
TEST_F(FrameWindow, AMarkedItemKeepsItsMarkUntilTheProgramSetsIt)
{
    class MarkingFrame : public CFrameWnd {
    public:
        using CFrameWnd::CFrameWnd;
        void OnCommand(int id) override
        {
            seen.push_back(Menu()->Item(id)->isChecked());
            if (id == 31) // 31 flips its own mark; 32 leaves its mark alone
                Menu()->CheckItem(31, !Menu()->Item(31)->isChecked());
        }
        std::vector<bool> seen;
    };
    MarkingFrame frame(app_);
    frame.LoadMenu(kFrameMenu);
    CMenu& menu = *frame.Menu();
    ASSERT_TRUE(menu.CheckItem(31, true));
    ASSERT_TRUE(menu.CheckItem(32, true));

    const struct {
        int id;
        bool seen;
        bool after;
    } steps[] = {{31, true, false}, {31, false, true}, {32, true, true}, {32, true, true}};
    for (const auto& step : steps) {
        frame.seen.clear();
        menu.Item(step.id)->trigger();
        EXPECT_EQ(frame.seen, std::vector<bool>{step.seen}) << step.id;
        EXPECT_EQ(menu.Item(step.id)->isChecked(), step.after) << step.id;
    }
    EXPECT_EQ(CMenu::CommandOf(menu.Item(31)), 31);
    EXPECT_EQ(CMenu::CommandOf(menu.PopupItem(0, 0)), 0) << "a submenu";
    EXPECT_EQ(CMenu::CommandOf(menu.PopupItem(0, 1)), 0) << "a separator";
}

TEST_F(FrameWindow, ToolbarButtonsAndAcceleratorsGiveTheirCommands)
{
    auto* toolBar = frame_.CreateToolBar(new QToolBar(&frame_), kButtons);
    EXPECT_EQ(toolBar->actions().size(), 3);
    ASSERT_NE(frame_.ToolButton(51), nullptr);
    EXPECT_EQ(frame_.ToolButton(0), nullptr);
    frame_.ToolButton(51)->trigger();

    frame_.LoadAccelerators(kKeys);
    EXPECT_EQ(frame_.AcceleratorCommand(Qt::CTRL | Qt::Key_N), 41);
    EXPECT_EQ(frame_.AcceleratorCommand(Qt::CTRL | Qt::Key_C), 31);
    EXPECT_EQ(frame_.AcceleratorCommand(Qt::CTRL | Qt::Key_Insert), 31) << "two keys, one command";
    EXPECT_EQ(frame_.AcceleratorCommand(Qt::CTRL | Qt::Key_X), 0);
    frame_.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&frame_));
    QTest::keyClick(&frame_, Qt::Key_N, Qt::ControlModifier);
    QTest::keyClick(&frame_, Qt::Key_Insert, Qt::ControlModifier);
    EXPECT_EQ(frame_.commands, (std::vector<int>{51, 41, 31}));
}

TEST_F(FrameWindow, StatusPanesTimersAndTheMdiArea)
{
    frame_.SetStatusPanes(kPanes);
    ASSERT_NE(frame_.Pane(7), nullptr);
    EXPECT_EQ(frame_.Pane(7)->width(), 100);
    EXPECT_EQ(frame_.Pane(99), nullptr);
    frame_.SetPaneText(7, QStringLiteral("2024/01/05"));
    EXPECT_EQ(frame_.PaneText(7), QStringLiteral("2024/01/05"));
    EXPECT_TRUE(frame_.PaneText(99).isEmpty());
    frame_.SetPaneWidth(8, 120);
    EXPECT_EQ(frame_.Pane(8)->width(), 120);

    frame_.Timers().SetTimer(20000, 1, CWindowTimers::Kind::OneShot);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !frame_.timers.empty(); }, 5000));
    EXPECT_EQ(frame_.timers, std::vector<int>{20000});

    EXPECT_EQ(frame_.centralWidget(), frame_.MdiArea());
}

TEST_F(FrameWindow, APaneGrowsToShowItsWholeTextAndBackToItsWidth)
{
    frame_.SetStatusPanes(kPanes);
    QLabel* pane = frame_.Pane(8);
    const auto fits = [pane] {
        return pane->contentsRect().width() >= pane->fontMetrics().horizontalAdvance(pane->text());
    };
    const QString wide = QStringLiteral("a text far wider than sixty pixels");
    frame_.SetPaneText(8, wide);
    EXPECT_GT(pane->width(), 60);
    EXPECT_TRUE(fits()) << pane->width();
    // The width given later is the least the pane keeps; the text still fits.
    frame_.SetPaneWidth(8, 30);
    EXPECT_TRUE(fits()) << pane->width();
    frame_.SetPaneText(8, QStringLiteral("N"));
    EXPECT_EQ(pane->width(), 30);
    EXPECT_TRUE(fits()) << pane->width();
}

TEST_F(FrameWindow, TheIndicatorPanesShowTheLockKeysThatAreOn)
{
    KeyLocks locks;
    frame_.SetKeyLockSource([&locks] { return locks; });
    constexpr StatusPaneTemplate kIndicators[] = {
        {0, 0}, {CFrameWnd::kIndicatorNum, 40}, {CFrameWnd::kIndicatorScroll, 40}};
    frame_.SetStatusPanes(kIndicators);
    const auto shown = [this] {
        return std::pair(frame_.PaneText(CFrameWnd::kIndicatorNum), frame_.PaneText(CFrameWnd::kIndicatorScroll));
    };
    EXPECT_EQ(shown(), std::pair(QString(), QString()));
    const struct {
        KeyLocks locks;
        QString num, scroll;
    } cases[] = {
        {{true, false}, QStringLiteral("NUM"), QString()},
        {{true, true}, QStringLiteral("NUM"), QStringLiteral("SCRL")},
        {{false, true}, QString(), QStringLiteral("SCRL")},
        {{false, false}, QString(), QString()},
    };
    // The panes follow the keys by themselves, as the keys change.
    for (const auto& c : cases) {
        locks = c.locks;
        EXPECT_TRUE(QTest::qWaitFor([&] { return shown() == std::pair(c.num, c.scroll); }, 5000))
            << c.num.toStdString() << " " << c.scroll.toStdString();
    }
}

TEST_F(FrameWindow, AClickOfTheRightButtonOnTheBarsOffersNoMenuOfItsOwn)
{
    auto* toolBar = frame_.CreateToolBar(new QToolBar(&frame_), kButtons);
    frame_.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame_));
    const QPoint point = toolBar->rect().bottomRight() - QPoint(2, 2);
    QContextMenuEvent click(QContextMenuEvent::Mouse, point, toolBar->mapToGlobal(point));
    QApplication::sendEvent(toolBar, &click);
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    EXPECT_TRUE(frame_.findChildren<QMenu*>(Qt::FindDirectChildrenOnly).isEmpty());
    EXPECT_TRUE(toolBar->isVisible());
}

TEST_F(FrameWindow, MenuItemsAndButtonsFollowTheirEnablingRules)
{
    frame_.LoadMenu(kFrameMenu);
    auto* bar = new QToolBar(&frame_);
    frame_.CreateToolBar(bar, kButtons);
    bool on = false;
    frame_.SetCommandUpdate(41, [&] { return on; });
    EXPECT_FALSE(frame_.Menu()->Item(41)->isEnabled()) << "the rule runs as it is set";
    EXPECT_FALSE(frame_.ToolButton(41)->isEnabled());
    EXPECT_TRUE(frame_.ToolButton(51)->isEnabled()) << "a command without a rule stays as it is";

    // Opening a pop-up of the menu bar runs the rules again.
    on = true;
    emit frame_.Menu()->Popup(1)->menu()->aboutToShow();
    EXPECT_TRUE(frame_.Menu()->Item(41)->isEnabled());
    EXPECT_TRUE(frame_.ToolButton(41)->isEnabled());
    on = false;
    frame_.UpdateCommandUI();
    EXPECT_FALSE(frame_.Menu()->Item(41)->isEnabled());
}

// A key, an item or a button whose command the rule disables gives nothing, even while the
// item still shows the state of the last look (no pop-up opened since the rule changed).
TEST_F(FrameWindow, AKeyItemOrButtonOfADisabledCommandGivesNothing)
{
    frame_.LoadMenu(kFrameMenu);
    frame_.CreateToolBar(new QToolBar(&frame_), kButtons);
    frame_.LoadAccelerators(kKeys);
    bool on = true;
    frame_.SetCommandUpdate(41, [&] { return on; });
    frame_.SetCommandUpdate(31, [&] { return on; });
    frame_.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&frame_));
    const auto giveAll = [this] {
        QTest::keyClick(&frame_, Qt::Key_N, Qt::ControlModifier);
        QTest::keyClick(&frame_, Qt::Key_C, Qt::ControlModifier);
        frame_.Menu()->Item(41)->trigger();
        frame_.ToolButton(41)->trigger();
    };
    giveAll();
    EXPECT_EQ(frame_.commands, (std::vector<int>{41, 31, 41, 41}));

    frame_.commands.clear();
    on = false;
    EXPECT_TRUE(frame_.Menu()->Item(41)->isEnabled()) << "not looked at again yet";
    EXPECT_FALSE(frame_.IsCommandEnabled(41));
    EXPECT_TRUE(frame_.IsCommandEnabled(51)) << "no rule";
    giveAll();
    EXPECT_TRUE(frame_.commands.empty());

    // A command without a rule still comes.
    frame_.ToolButton(51)->trigger();
    EXPECT_EQ(frame_.commands, std::vector<int>{51});
}

// New child windows lie inside the client area: each one a caption height below and right of
// the one before, back at the top-left when the next would not fit (one larger than the area
// keeps its size there); a child placed before stays where it is.
TEST_F(FrameWindow, NewChildWindowsArePlacedInsideTheClientArea)
{
    frame_.resize(640, 480);
    frame_.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame_));
    QMdiArea* area = frame_.MdiArea();
    const QRect client = area->viewport()->rect();
    const auto open = [&](QSize size) {
        auto* child = new QMdiSubWindow;
        child->setWidget(new QWidget);
        area->addSubWindow(child);
        child->hide();
        child->resize(size);
        frame_.PlaceNewChild(child);
        child->show();
        return child;
    };
    std::vector<QMdiSubWindow*> children;
    for (int i = 0; i < 16; ++i)
        children.push_back(open(QSize(300, 300)));
    const int step = children[0]->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, children[0]);
    ASSERT_GT(step, 0);
    EXPECT_EQ(children[0]->pos(), QPoint(0, 0));
    EXPECT_EQ(children[1]->pos(), QPoint(step, step));
    bool wrapped = false;
    for (size_t i = 0; i < children.size(); ++i) {
        EXPECT_TRUE(client.contains(children[i]->geometry())) << i;
        if (i > 0 && children[i]->pos() == QPoint(0, 0)) {
            wrapped = true;
            // Only because the next step would have left the area.
            EXPECT_FALSE(client.contains(children[i - 1]->geometry().translated(step, step))) << i;
        } else if (i > 0) {
            EXPECT_EQ(children[i]->pos(), children[i - 1]->pos() + QPoint(step, step)) << i;
        }
    }
    EXPECT_TRUE(wrapped) << "sixteen steps of a caption's height do not fit in " << client.height() << " pixels";

    QMdiSubWindow* large = open(QSize(2000, 1500));
    EXPECT_EQ(large->pos(), QPoint(0, 0));
    EXPECT_EQ(large->size(), QSize(2000, 1500));

    // Placed once: moved by the user, it stays where it was put again.
    children[3]->move(40, 50);
    frame_.PlaceNewChild(children[3]);
    EXPECT_EQ(children[3]->pos(), QPoint(40, 50));
    frame_.hide();
}

} // namespace
