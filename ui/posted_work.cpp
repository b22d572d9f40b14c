#include "ui/posted_work.h"

#include <deque>
#include <utility>

#include <QCoreApplication>
#include <QPointer>

namespace {

struct HeldWork {
    QPointer<QObject> receiver;
    std::function<void()> work;
};

// GUI thread only, like the work itself.
struct PostedWorkState {
    int holds = 0;
    bool drainPosted = false;
    std::deque<HeldWork> waiting;
};

PostedWorkState& State()
{
    static PostedWorkState state;
    return state;
}

void DrainWaiting()
{
    PostedWorkState& state = State();
    state.drainPosted = false;
    // A piece may hold again (a long refresh of its own): what comes after waits for that.
    while (state.holds == 0 && !state.waiting.empty()) {
        HeldWork next = std::move(state.waiting.front());
        state.waiting.pop_front();
        if (next.receiver)
            next.work();
    }
}

// The waiting work runs from the event loop, never inside the long work that held it.
void PostDrain()
{
    PostedWorkState& state = State();
    QCoreApplication* application = QCoreApplication::instance();
    if (state.holds > 0 || state.drainPosted || state.waiting.empty() || !application)
        return;
    state.drainPosted = true;
    QMetaObject::invokeMethod(application, [] { DrainWaiting(); }, Qt::QueuedConnection);
}

} // namespace

CPostedWorkHold::CPostedWorkHold()
{
    ++State().holds;
}

CPostedWorkHold::~CPostedWorkHold()
{
    if (--State().holds == 0)
        PostDrain();
}

bool PostedWorkHeld()
{
    return State().holds > 0;
}

void RunPostedWork(QObject* receiver, std::function<void()> work)
{
    PostedWorkState& state = State();
    if (state.holds == 0 && state.waiting.empty()) {
        work();
        return;
    }
    state.waiting.push_back({receiver, std::move(work)});
    PostDrain();
}
