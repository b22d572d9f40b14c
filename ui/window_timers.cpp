/*
 * Each id gets one QTimer, created at its first SetTimer and reused after that. Killing or expiry
 * only stops it, so being in the map doesn't mean running; isActive decides.
 */
#include "ui/window_timers.h"

#include <QTimer>

CWindowTimers::CWindowTimers(QObject* owner, Handler onTimer) : owner_(owner), onTimer_(std::move(onTimer)) {}

CWindowTimers::~CWindowTimers()
{
    // This must run while the owner still exists: as their parent, it would otherwise have deleted
    // the timers already.
    for (auto& [id, timer] : timers_)
        delete timer;
}

void CWindowTimers::SetTimer(int id, int periodMs, Kind kind)
{
    // A new id gets a null entry here, filled through the reference.
    QTimer*& timer = timers_[id];
    if (!timer) {
        timer = new QTimer(owner_);
        timer->setTimerType(Qt::PreciseTimer);
        QObject::connect(timer, &QTimer::timeout, owner_, [this, id] { onTimer_(id); });
    }
    timer->setSingleShot(kind == Kind::OneShot);
    // Starting a running timer restarts it; a negative period such as -5 becomes 0.
    timer->start(periodMs < 0 ? 0 : periodMs);
}

bool CWindowTimers::KillTimer(int id)
{
    const auto found = timers_.find(id);
    if (found == timers_.end() || !found->second->isActive())
        return false;
    found->second->stop();
    return true;
}

bool CWindowTimers::IsRunning(int id) const
{
    const auto found = timers_.find(id);
    return found != timers_.end() && found->second->isActive();
}

std::vector<int> CWindowTimers::RunningIds() const
{
    std::vector<int> ids;
    for (const auto& [id, timer] : timers_)
        if (timer->isActive())
            ids.push_back(id);
    return ids;
}
