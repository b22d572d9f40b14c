#pragma once
// The notices of the link threads that reach the main dialog while one of its steps runs (a
// post that makes room in the queue first, a message box, any wait inside the step): held,
// and handed on in the order they came once the outermost step has ended. So no notice changes
// the display mode or the collection in the middle of a step, which goes on from what it found
// at its start; the notice then acts on what the step left.
#include <deque>
#include <functional>

#include "link/msg_queue.h"

class CNoticeHold {
public:
    // `dispatch` acts on a notice; it is called only while no step runs.
    explicit CNoticeHold(std::function<void(const QueueMessage&)> dispatch);
    CNoticeHold(const CNoticeHold&) = delete;
    CNoticeHold& operator=(const CNoticeHold&) = delete;

    // One step, for as long as the object lives; steps nest.
    class Step {
    public:
        explicit Step(CNoticeHold& hold);
        ~Step();
        Step(const Step&) = delete;
        Step& operator=(const Step&) = delete;

    private:
        CNoticeHold& hold_;
    };

    // True when the notice was held: a step runs, and it is handed on after the step.
    bool Hold(const QueueMessage& message);
    bool StepRunning() const { return depth_ > 0; }
    size_t HeldCount() const { return held_.size(); }
    // The notices held are forgotten and none is held or handed on any more (the dialog's end).
    void Close();

private:
    void Release();

    std::function<void(const QueueMessage&)> dispatch_;
    std::deque<QueueMessage> held_;
    int depth_ = 0;
    bool releasing_ = false;
    bool closed_ = false;
};
