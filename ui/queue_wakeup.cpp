#include "ui/queue_wakeup.h"

#include <mutex>

#include <QCoreApplication>
#include <QEvent>
#include <QWidget>

#include "ui/posted_work.h"

namespace {

const QEvent::Type kWakeupEvent = static_cast<QEvent::Type>(QEvent::registerEventType());

} // namespace

// The receiver as the posting threads see it: cleared under the mutex when the receiver
// ends, so that no post reaches a deleted object (Qt drops the events still pending for it).
struct CQueueWakeup::Target {
    std::mutex mutex;
    QObject* receiver = nullptr;
};

CQueueWakeup::CQueueWakeup(QWidget* window, std::function<void()> onWakeup)
    : window_(window), onWakeup_(std::move(onWakeup)), target_(std::make_shared<Target>())
{
    target_->receiver = this;
}

CQueueWakeup::~CQueueWakeup()
{
    std::lock_guard lock(target_->mutex);
    target_->receiver = nullptr;
}

std::function<void()> CQueueWakeup::Notifier() const
{
    return [target = target_] {
        std::lock_guard lock(target->mutex);
        if (target->receiver)
            QCoreApplication::postEvent(target->receiver, new QEvent(kWakeupEvent));
    };
}

bool CQueueWakeup::event(QEvent* event)
{
    if (event->type() != kWakeupEvent)
        return QObject::event(event);
    // A long piece of work that paints between its slices takes no message meanwhile.
    RunPostedWork(this, [this] {
        if (window_ && onWakeup_)
            onWakeup_();
    });
    return true;
}
