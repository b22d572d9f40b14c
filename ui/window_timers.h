#pragma once
// A window's timers by id, as the programs use them: setting an id that runs restarts it
// with the new period, a periodic timer calls the handler until it is killed, a one-shot
// timer once. The handler runs on the window's thread and may set or kill any timer,
// its own included.
#include <functional>
#include <map>
#include <vector>

class QObject;
class QTimer;

class CWindowTimers {
public:
    using Handler = std::function<void(int id)>;
    enum class Kind { Periodic, OneShot };

    // The timers are children of the owner, on its thread.
    CWindowTimers(QObject* owner, Handler onTimer);
    // Stops and deletes the timers, so none fires into a handler that is gone.
    ~CWindowTimers();
    CWindowTimers(const CWindowTimers&) = delete;
    CWindowTimers& operator=(const CWindowTimers&) = delete;

    void SetTimer(int id, int periodMs, Kind kind = Kind::Periodic);
    // False when no timer of that id runs.
    bool KillTimer(int id);
    bool IsRunning(int id) const;
    // The ids that run, ascending.
    std::vector<int> RunningIds() const;

private:
    QObject* owner_;
    Handler onTimer_;
    // A timer that stopped is kept for its id's next use: deleting it inside its own
    // handler would pull it from under Qt's signal.
    std::map<int, QTimer*> timers_;
};
