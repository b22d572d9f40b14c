#pragma once
// The link library's wake-up of the main window, which it calls from any thread once for
// every message queued for the GUI: each call becomes one event, delivered on the GUI
// thread to the handler while the window lives (after the posted work held at that moment,
// ui/posted_work.h). A call after the window is gone, or after this object is, does nothing.
#include <functional>
#include <memory>

#include <QObject>
#include <QPointer>

class QWidget;

class CQueueWakeup : public QObject {
public:
    // Lives on the thread that creates it (the GUI thread); the handler runs there.
    CQueueWakeup(QWidget* window, std::function<void()> onWakeup);
    ~CQueueWakeup() override;
    CQueueWakeup(const CQueueWakeup&) = delete;
    CQueueWakeup& operator=(const CQueueWakeup&) = delete;

    // What the queue is given to call (CMsgQueue::SetNotifyWindow); safe from any thread,
    // before and after this object ends.
    std::function<void()> Notifier() const;

protected:
    bool event(QEvent* event) override;

private:
    struct Target;

    QPointer<QWidget> window_;
    std::function<void()> onWakeup_;
    std::shared_ptr<Target> target_;
};
