/*
 * Gathers the commands of an MDI main window from its menu, tool bar and accelerator keys: each
 * arrives as an id at RunCommand, which asks that id's rule before it calls OnCommand. The same
 * rules grey menu items and tool buttons through UpdateCommandUI, which runs when the focus or the
 * active child changes, before a top-level menu opens and when a rule is set. Beside this, the
 * window cascades new children and sizes its status panes to their text, a timer keeping the key
 * lock panes current.
 */
#include "ui/frame_window.h"

#include <algorithm>

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>

#include "ui/menu.h"
#include "ui/win_app.h"

CFrameWnd::CFrameWnd(CWinApp& app, QWidget* parent)
    : QMainWindow(parent), app_(app), mdiArea_(new QMdiArea(this)), timers_(this, [this](int id) { OnTimer(id); })
{
    setCentralWidget(mdiArea_);
    connect(qApp, &QApplication::focusChanged, this, [this] { UpdateCommandUI(); });
    connect(mdiArea_, &QMdiArea::subWindowActivated, this, [this] { UpdateCommandUI(); });
}

CFrameWnd::~CFrameWnd()
{
    // The children go after this body: no focus change may reach the half-destroyed window.
    disconnect(qApp, nullptr, this, nullptr);
    disconnect(mdiArea_, nullptr, this, nullptr);
    // Releases the rules, with whatever they captured, while the window's members are still whole.
    commandUpdates_.clear();
}

// Places a child once, one title bar height right of and below the child placed before it, or in
// the area's corner when it would not fit there whole. With an 800x600 area at (0,0), a step of 24
// and a 300x200 child, a last child at (24,24) gives (48,48); one at (48,400) gives (0,0), as 424
// + 200 passes 600. The child needs its final size before the call.
void CFrameWnd::PlaceNewChild(QMdiSubWindow* child)
{
    static constexpr const char* kPlaced = "placedInArea";
    if (child->property(kPlaced).toBool() || child->isMaximized())
        return;
    // Marked only past the maximized check, so a child that was maximized can still be placed by a
    // later call.
    child->setProperty(kPlaced, true);
    const QRect area = mdiArea_->viewport()->rect();
    const int step = child->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, child);
    QRect placed(area.topLeft(), child->size());
    // The last child counts where it stands now, so the cascade follows one the user has moved.
    if (lastPlaced_ && lastPlaced_ != child && lastPlaced_->isVisible()) {
        const QRect next = placed.translated(lastPlaced_->pos() + QPoint(step, step) - area.topLeft());
        if (area.contains(next))
            placed = next;
    }
    child->move(placed.topLeft());
    lastPlaced_ = child;
}

void CFrameWnd::LoadMenu(const MenuTemplate& menu)
{
    menu_ = std::make_unique<CMenu>(menu, this, [this](int id) { RunCommand(id); });
    setMenuBar(menu_->Bar());
    for (QAction* popup : menu_->Bar()->actions())
        if (popup->menu())
            connect(popup->menu(), &QMenu::aboutToShow, this, [this] { UpdateCommandUI(); });
}

QToolBar* CFrameWnd::CreateToolBar(QToolBar* toolBar, std::span<const ToolButtonTemplate> buttons)
{
    for (const ToolButtonTemplate& button : buttons) {
        if (button.id == 0) {
            toolBar->addSeparator();
            continue;
        }
        QAction* action = toolBar->addAction(style()->standardIcon(button.picture), QString());
        // The id is copied into the handler, since `button` refers to the caller's array, which
        // need not outlive this call.
        connect(action, &QAction::triggered, this, [this, id = button.id] { RunCommand(id); });
        toolButtons_[button.id] = action;
    }
    addToolBar(Qt::TopToolBarArea, toolBar);
    return toolBar;
}

QAction* CFrameWnd::ToolButton(int id) const
{
    const auto found = toolButtons_.find(id);
    return found == toolButtons_.end() ? nullptr : found->second;
}

void CFrameWnd::LoadAccelerators(std::span<const AcceleratorTemplate> accelerators)
{
    for (const AcceleratorTemplate& accelerator : accelerators) {
        auto* action = new QAction(this);
        action->setShortcut(QKeySequence(accelerator.key));
        action->setShortcutContext(Qt::WindowShortcut);
        // UpdateCommandUI never disables these actions, so the key of a disabled command still
        // arrives here and RunCommand turns it down.
        connect(action, &QAction::triggered, this, [this, id = accelerator.id] { RunCommand(id); });
        addAction(action);
        accelerators_.emplace_back(accelerator.id, action);
    }
}

int CFrameWnd::AcceleratorCommand(QKeyCombination key) const
{
    for (const auto& [id, action] : accelerators_)
        if (action->shortcut() == QKeySequence(key))
            return id;
    // 0 means no command, as it marks a separator among the tool buttons.
    return 0;
}

void CFrameWnd::SetStatusPanes(std::span<const StatusPaneTemplate> panes)
{
    for (const StatusPaneTemplate& pane : panes) {
        auto* label = new QLabel(this);
        if (pane.width == 0) {
            statusBar()->addWidget(label, 1);
        } else {
            label->setAlignment(Qt::AlignCenter);
            label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
            statusBar()->addPermanentWidget(label);
        }
        panes_[pane.id] = label;
        // The label must be in panes_ by now, because SetPaneWidth ignores an id it cannot find
        // there.
        if (pane.width != 0)
            SetPaneWidth(pane.id, pane.width);
    }
    // Polls the lock keys only if a pane shows them, and starts one timer however often panes are
    // added.
    if ((Pane(kIndicatorNum) || Pane(kIndicatorScroll)) && !keyLockTimer_) {
        keyLockTimer_ = new QTimer(this);
        connect(keyLockTimer_, &QTimer::timeout, this, [this] { UpdateKeyIndicators(); });
        keyLockTimer_->start(kIndicatorPeriod);
    }
    UpdateKeyIndicators();
}

QLabel* CFrameWnd::Pane(int id) const
{
    const auto found = panes_.find(id);
    return found == panes_.end() ? nullptr : found->second;
}

void CFrameWnd::SetPaneText(int id, const QString& text)
{
    if (QLabel* pane = Pane(id)) {
        pane->setText(text);
        FitPane(id);
    }
}

QString CFrameWnd::PaneText(int id) const
{
    const QLabel* pane = Pane(id);
    return pane ? pane->text() : QString();
}

void CFrameWnd::SetPaneWidth(int id, int width)
{
    if (!Pane(id))
        return;
    paneWidths_[id] = width;
    FitPane(id);
}

void CFrameWnd::FitPane(int id)
{
    const auto width = paneWidths_.find(id);
    if (width == paneWidths_.end())
        return; // the message pane takes what the others leave
    QLabel* pane = Pane(id);
    // The pane's width, or what its whole text takes inside the frame with a blank on either
    // side (a text the other language spells longer, say), whichever is more.
    const QFontMetrics metrics = pane->fontMetrics();
    const QMargins frame = pane->contentsMargins();
    // A 60 pixel text with 4 pixel blanks, a 2 pixel frame and no margin needs 60 + 8 + 4 = 72: a
    // pane given 50 becomes 72, one given 90 stays 90.
    const int needed = metrics.horizontalAdvance(pane->text()) + 2 * metrics.horizontalAdvance(QLatin1Char(' ')) +
                       frame.left() + frame.right() + 2 * pane->margin();
    // The given width stays in paneWidths_, so the pane shrinks back when a shorter text follows.
    pane->setFixedWidth(std::max(width->second, needed));
}

void CFrameWnd::SetKeyLockSource(std::function<KeyLocks()> source)
{
    keyLocks_ = std::move(source);
    UpdateKeyIndicators();
}

void CFrameWnd::UpdateKeyIndicators()
{
    if (!Pane(kIndicatorNum) && !Pane(kIndicatorScroll))
        return;
    const KeyLocks locks = keyLocks_();
    const QString num = locks.numLock ? QStringLiteral("NUM") : QString();
    const QString scroll = locks.scrollLock ? QStringLiteral("SCRL") : QString();
    // Compared first, so that a tick without a change does not lay the status bar out again.
    if (PaneText(kIndicatorNum) != num)
        SetPaneText(kIndicatorNum, num);
    if (PaneText(kIndicatorScroll) != scroll)
        SetPaneText(kIndicatorScroll, scroll);
}

void CFrameWnd::SetCommandUpdate(int id, std::function<bool()> enabled)
{
    // Replaces any earlier rule of the id. The rule must be callable, and every rule set so far is
    // asked at once by the update below.
    commandUpdates_[id] = std::move(enabled);
    UpdateCommandUI();
}

void CFrameWnd::RunCommand(int id)
{
    // The rule is asked afresh: what it says may have changed since the items were last set.
    if (IsCommandEnabled(id))
        OnCommand(id);
}

bool CFrameWnd::IsCommandEnabled(int id) const
{
    const auto rule = commandUpdates_.find(id);
    // A command without a rule is always enabled.
    return rule == commandUpdates_.end() || rule->second();
}

void CFrameWnd::UpdateCommandUI()
{
    // Only ids with a rule are touched; the menu may not be loaded yet, and an id may have an
    // item, a button, both or neither.
    for (const auto& [id, enabled] : commandUpdates_) {
        const bool on = enabled();
        if (QAction* item = menu_ ? menu_->Item(id) : nullptr)
            item->setEnabled(on);
        if (QAction* button = ToolButton(id))
            button->setEnabled(on);
    }
}
