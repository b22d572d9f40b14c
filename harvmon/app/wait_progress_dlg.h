#pragma once
// "Please wait.": a block of three lit cells that walks across twelve cells while the GUI
// thread does a long piece of work. A window can live only on the GUI thread, so the
// marquee is a window of the GUI thread on a timer, and the long work lets it move and
// repaint between its slices (PumpWaitAnimation); ending it never waits for anyone.
#include <array>
#include <functional>

#include <QElapsedTimer>
#include <QPointer>
#include <QRect>

#include "ui/dialog.h"

class CWindowTimers;

class CWaitProgressDlg : public CDialog {
public:
    static constexpr int kCells = 12;
    static constexpr int TIMER_WAIT_ANIMATION = 5020;
    static constexpr int kTickMs = 250;

    explicit CWaitProgressDlg(CWinApp& app, QWidget* parent = nullptr);
    ~CWaitProgressDlg() override;

    bool OnInitDialog() override;
    void OnOK() override {}
    void OnCancel() override {}

    // One tick of the marquee's timer (or of any other id, which is killed).
    void OnTimer(int id);
    // The tick now when its time has come: the marquee moves while the GUI thread works and
    // its timer cannot fire.
    void TickIfDue();

    int Position() const { return position_; }
    const std::array<QRect, kCells>& Cells() const { return cells_; }
    // Whether each cell shows lit now.
    const std::array<bool, kCells>& LitCells() const { return lit_; }
    bool TimerRunning() const;

private:
    std::unique_ptr<CWindowTimers> timers_;
    std::array<QRect, kCells> cells_{};
    std::array<bool, kCells> lit_{};
    int position_ = 0;
    QElapsedTimer sinceTick_;
    QWidget* cellsView_ = nullptr;
};

// The program's one marquee: Begin shows it unless it is shown already and lets the window
// system put it on the screen (a moment at most), End removes it at once.
void BeginWaitAnimation(CWinApp& app);
void EndWaitAnimation();
// The marquee now, or none.
CWaitProgressDlg* WaitAnimation();
// Between slices of a long piece of work on the GUI thread: the marquee moves when a tick is
// due and is painted. Only the window system's own events are handled meanwhile: no input, no
// timer, no socket and no posted work of the program's (its commands, notices and the link
// queue's wake-up wait, ui/posted_work.h), so nothing the work depends on runs in between.
void PumpWaitAnimation();
// Called at the end of each pump while the marquee is shown: how a test watches the marquee
// in the middle of a long piece of work. An empty function removes it.
void SetWaitAnimationPumpObserver(std::function<void()> observer);
