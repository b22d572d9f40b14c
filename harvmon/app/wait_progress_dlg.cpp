/*
 * Keeps a small window of lit cells moving while the GUI thread is busy. BeginWaitAnimation
 * creates the dialog and gets it painted, PumpWaitAnimation runs between slices of the work, and
 * EndWaitAnimation deletes it. A tick reaches OnTimer from the window timer or, during a pump,
 * from TickIfDue; it changes lit_ and position_, which the cell widget reads as it paints. Begins
 * are not counted: one End closes the marquee however many came before.
 */
#include "harvmon/app/wait_progress_dlg.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QLabel>
#include <QPainter>
#include <QThread>
#include <QWidget>
#include <QWindow>

#include "harvmon/app/gleanor_resources.h"
#include "harvmon/app/gleanor_strings.h"
#include "ui/posted_work.h"
#include "ui/win_app.h"
#include "ui/window_timers.h"

namespace {

// The cells drawn over the marquee's frame.
class CMarqueeCells : public QWidget {
public:
    CMarqueeCells(QWidget* marquee, const CWaitProgressDlg& owner) : QWidget(marquee), owner_(owner)
    {
        setGeometry(marquee->rect());
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        const QColor lit = palette().color(QPalette::Highlight);
        const QColor background = palette().color(QPalette::Window);
        for (int i = 0; i < CWaitProgressDlg::kCells; ++i)
            painter.fillRect(owner_.Cells()[static_cast<size_t>(i)], owner_.LitCells()[static_cast<size_t>(i)] ? lit : background);
    }

private:
    const CWaitProgressDlg& owner_;
};

} // namespace

CWaitProgressDlg::CWaitProgressDlg(CWinApp& app, QWidget* parent)
    : CDialog(app, WaitProgressDialogTemplate(), parent),
      timers_(std::make_unique<CWindowTimers>(this, [this](int id) { OnTimer(id); }))
{
}

// Defined here because the unique_ptr needs the whole CWindowTimers type, which the header only
// declares.
CWaitProgressDlg::~CWaitProgressDlg() = default;

bool CWaitProgressDlg::OnInitDialog()
{
    SetDlgItemText(IDC_WAIT_TEXT, App().Strings().Text(IDS_PLEASE_WAIT));
    if (auto* marquee = Item<QLabel>(IDC_WAIT_MARQUEE)) {
        marquee->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        // The inner rectangle: 1 pixel off the top and bottom, 2 off the left and right.
        const QRect inner = marquee->rect().adjusted(2, 1, -2, -1);
        // The 22 is eleven gaps of 2 pixels. An inner width of 200 gives 14, so the cells start 16
        // apart; a QRect made from two points includes both, so each cell is 15 wide with 1 pixel
        // between.
        const int width = (inner.width() - 22) / kCells;
        for (int i = 0; i < kCells; ++i)
            cells_[i] = QRect(QPoint(inner.left() + (width + 2) * i, inner.top()),
                              QPoint(inner.left() + (width + 2) * i + width, inner.bottom()));
        if (!cellsView_)
            cellsView_ = new CMarqueeCells(marquee, *this);
    }
    lit_.fill(false);
    position_ = 0;
    sinceTick_.start();
    timers_->SetTimer(TIMER_WAIT_ANIMATION, kTickMs);
    return true;
}

bool CWaitProgressDlg::TimerRunning() const
{
    return timers_->IsRunning(TIMER_WAIT_ANIMATION);
}

void CWaitProgressDlg::OnTimer(int id)
{
    if (id != TIMER_WAIT_ANIMATION) {
        timers_->KillTimer(id);
        return;
    }
    // Lights position_ and the two cells before it and darkens the one behind them, wrapping
    // round. At position 0 only cell 0 is lit and cell 9 cleared, while 10 and 11 stay lit from
    // the round before, so the block leaves on the right as it enters on the left.
    for (int cell = position_ - 2; cell <= position_; ++cell)
        if (cell >= 0)
            lit_[cell] = true;
    const int cleared = position_ - 3;
    lit_[cleared < 0 ? cleared + kCells : cleared] = false;
    position_ = position_ >= kCells - 1 ? 0 : position_ + 1;
    // Ticks from either source restart the clock, so a pump less than 250 ms after one does not
    // move the block again.
    sinceTick_.restart();
    if (cellsView_)
        cellsView_->update();
}

void CWaitProgressDlg::TickIfDue()
{
    if (sinceTick_.isValid() && sinceTick_.elapsed() >= kTickMs)
        OnTimer(TIMER_WAIT_ANIMATION);
}

namespace {

// How long Begin waits at most for the window system to show the marquee.
constexpr int kShowWaitMs = 200;

QPointer<CWaitProgressDlg>& TheAnimation()
{
    static QPointer<CWaitProgressDlg> animation;
    return animation;
}

std::function<void()>& PumpObserver()
{
    static std::function<void()> observer;
    return observer;
}

// The window system's events alone: paints, exposures, moves; the program's posted work waits.
void HandleWindowSystemEvents()
{
    // The hold lasts to the end of the function and so covers the whole processEvents call. Qt
    // keeps the excluded input for later and does not drop it.
    const CPostedWorkHold hold;
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents | QEventLoop::ExcludeSocketNotifiers |
                                    QEventLoop::X11ExcludeTimers);
}

bool Exposed(const QWidget& window)
{
    const QWindow* handle = window.windowHandle();
    return handle && handle->isExposed();
}

} // namespace

void BeginWaitAnimation(CWinApp& app)
{
    QPointer<CWaitProgressDlg>& animation = TheAnimation();
    if (animation)
        return;
    animation = new CWaitProgressDlg(app);
    animation->Create();
    animation->show();
    // The work that follows may end before the event loop runs again: the marquee is put on the
    // screen and painted now, or it would never be seen.
    QElapsedTimer waited;
    waited.start();
    HandleWindowSystemEvents();
    // Handling events may delete the window, so the pointer is tested again in each round before
    // it is used.
    while (animation && !Exposed(*animation) && waited.elapsed() < kShowWaitMs) {
        QThread::msleep(1);
        HandleWindowSystemEvents();
    }
    if (animation && Exposed(*animation))
        animation->repaint();
}

void EndWaitAnimation()
{
    QPointer<CWaitProgressDlg>& animation = TheAnimation();
    if (!animation)
        return;
    CWaitProgressDlg* ending = animation;
    // Emptied first, so that code running during EndDialog already finds no marquee.
    animation = nullptr;
    ending->EndDialog(IDOK);
    delete ending;
}

CWaitProgressDlg* WaitAnimation()
{
    return TheAnimation();
}

void PumpWaitAnimation()
{
    CWaitProgressDlg* animation = TheAnimation();
    if (!animation)
        return;
    animation->TickIfDue();
    HandleWindowSystemEvents();
    // Asked afresh, since the events just handled may have ended the marquee.
    if (TheAnimation() && PumpObserver())
        PumpObserver()();
}

void SetWaitAnimationPumpObserver(std::function<void()> observer)
{
    PumpObserver() = std::move(observer);
}
