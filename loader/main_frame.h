#pragma once
// The loader's main window: toolbar with the model box, status bar with the clock, the
// image browser's bar on the left, the child windows in the middle; and the GUI end of the
// message queue, whose notices it takes one per wake-up and dispatches by code.
#include <functional>
#include <memory>
#include <string>

#include "link/msg_queue.h"
#include "ui/frame_window.h"

class CDlgFileView;
class CLoaderApp;
class CQueueWakeup;
class CSizingBar;
class CToolBarSub;

// What a transfer notice asks of the transfer dialog: operation, two numbers and a text.
struct TransferReply {
    int operation = 0;
    int number1 = 0;
    int number2 = 0;
    std::string text;
};

class CMainFrame : public CFrameWnd {
public:
    static constexpr int kClockTimer = 20000;
    static constexpr int kClockPeriod = 100;

    explicit CMainFrame(CLoaderApp& app);
    ~CMainFrame() override;

    // The window's creation: toolbar, status bar, the left bar, model box, title, pane
    // widths, the clock. False when a part cannot be made.
    bool OnCreate();
    // Gives the menu bar its captions from the string table.
    int RelabelMenus();

    // One wake-up: takes the oldest message of channel 0 and dispatches it.
    void OnQueueMessage();
    void DispatchQueueMessage(const QueueMessage& message);
    void OnTimer(int id) override;
    // The date and time panes for that local time.
    void ShowClock(const struct tm& local);

    void OnCommand(int id) override;
    // Closing the window: true once the save question lets it close.
    bool OnClose();

    CToolBarSub* ToolBar() const { return toolBar_; }
    CSizingBar* ImageBrowserBar() const { return browserBar_; }
    CDlgFileView* ImageBrowser() const { return imageBrowser_; }
    CQueueWakeup* Wakeup() const { return wakeup_; }

    // Where the transfer dialog, the option sheet's EtherNet page and the progress dialog
    // take their notices; empty: the notice is dropped.
    std::function<void(const TransferReply&)> onTransferReply;
    std::function<void(int found)> onSearchEnd;
    std::function<void(int error, int duplicates)> onSearchError;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    CLoaderApp& loaderApp_;
    CMsgQueue& queue_;
    CToolBarSub* toolBar_ = nullptr;
    CSizingBar* browserBar_ = nullptr;
    CDlgFileView* imageBrowser_ = nullptr;
    CQueueWakeup* wakeup_ = nullptr;
};
