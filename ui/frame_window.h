#pragma once
// A main window with child windows (QMainWindow around a QMdiArea): its menu bar from a
// menu template, a toolbar of buttons by command id, status bar panes by id, accelerators
// as shortcuts of the window, timers by id and docking bars. Every command that its
// enabling rule allows goes to OnCommand, every timer to OnTimer.
#include <functional>
#include <map>
#include <memory>
#include <span>
#include <utility>
#include <vector>

#include <QMainWindow>
#include <QPointer>
#include <QStyle>

#include "ui/key_locks.h"
#include "ui/window_timers.h"

class CMenu;
class CWinApp;
class QAction;
class QLabel;
class QMdiArea;
class QMdiSubWindow;
class QMenu;
class QTimer;
class QToolBar;
struct MenuTemplate;

// A toolbar button: its command and one of the style's standard pictures; id 0 is a separator.
struct ToolButtonTemplate {
    int id;
    QStyle::StandardPixmap picture = QStyle::SP_CustomBase;
};

// A key of an accelerator table and the command it gives.
struct AcceleratorTemplate {
    QKeyCombination key;
    int id;
};

// A status bar pane: its id and its width in pixels; width 0 is the message pane, which
// takes the room the others leave. A pane is widened where its text needs more room. The
// panes of the framework's indicator ids show "NUM" and "SCRL" while that lock is on.
struct StatusPaneTemplate {
    int id;
    int width;
};

class CFrameWnd : public QMainWindow {
public:
    static constexpr int kIndicatorNum = 59138;
    static constexpr int kIndicatorScroll = 59139;
    static constexpr int kIndicatorPeriod = 200; // ms between two looks at the lock keys

    explicit CFrameWnd(CWinApp& app, QWidget* parent = nullptr);
    ~CFrameWnd() override;
    CFrameWnd(const CFrameWnd&) = delete;
    CFrameWnd& operator=(const CFrameWnd&) = delete;

    CWinApp& App() const { return app_; }
    QMdiArea* MdiArea() const { return mdiArea_; }
    // Puts a child window that was never placed inside the client area, before it is first
    // shown: one caption height right of and below the child placed last (while that one is
    // shown), or at the top-left corner when there is none or the child would not fit there
    // (a child larger than the area keeps its size there). A child placed before stays put.
    void PlaceNewChild(QMdiSubWindow* child);

    void LoadMenu(const MenuTemplate& menu);
    CMenu* Menu() const { return menu_.get(); }
    // The toolbar's buttons in order; a button is reached by its command id.
    QToolBar* CreateToolBar(QToolBar* toolBar, std::span<const ToolButtonTemplate> buttons);
    QAction* ToolButton(int id) const;
    void LoadAccelerators(std::span<const AcceleratorTemplate> accelerators);
    // The command of the key, 0 when the table has none.
    int AcceleratorCommand(QKeyCombination key) const;
    void SetStatusPanes(std::span<const StatusPaneTemplate> panes);
    QLabel* Pane(int id) const;
    void SetPaneText(int id, const QString& text);
    QString PaneText(int id) const;
    // The pane's width; wider only while its text needs more.
    void SetPaneWidth(int id, int width);

    CWindowTimers& Timers() { return timers_; }
    // Where the indicator panes read the lock keys (the keyboard's lights unless a test
    // gives its own); read again at once.
    void SetKeyLockSource(std::function<KeyLocks()> source);
    void UpdateKeyIndicators();

    // The enabling rule of a command: its menu item and toolbar button follow it whenever a
    // pop-up of the menu bar opens, the keyboard focus moves or another child window becomes
    // active (UpdateCommandUI runs them all).
    void SetCommandUpdate(int id, std::function<bool()> enabled);
    void UpdateCommandUI();
    // The command's enabling rule asked now (a command without one is always enabled).
    bool IsCommandEnabled(int id) const;

    virtual void OnCommand(int /*id*/) {}
    virtual void OnTimer(int /*id*/) {}

    // The bars are shown and hidden by the program's own commands, whose menu items carry
    // their marks: no menu of Qt's own offers to hide them behind those marks' backs.
    QMenu* createPopupMenu() override { return nullptr; }

protected:
    // What a menu item, toolbar button or accelerator key gives: the command, unless its
    // enabling rule says it is disabled now (a key or a stale item gives nothing then, as a
    // greyed item does).
    void RunCommand(int id);

private:
    void FitPane(int id);

    CWinApp& app_;
    QMdiArea* mdiArea_;
    std::unique_ptr<CMenu> menu_;
    std::map<int, QAction*> toolButtons_;
    std::vector<std::pair<int, QAction*>> accelerators_;
    std::map<int, QLabel*> panes_;
    std::map<int, int> paneWidths_;
    std::function<KeyLocks()> keyLocks_ = CurrentKeyLocks;
    QTimer* keyLockTimer_ = nullptr;
    std::map<int, std::function<bool()>> commandUpdates_;
    QPointer<QMdiSubWindow> lastPlaced_;
    CWindowTimers timers_;
};
