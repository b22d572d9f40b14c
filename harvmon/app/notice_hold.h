#pragma once
// The notices of the link threads that reach the main dialog while one of its steps runs (a
// post that makes room in the queue first, a message box, any wait inside the step): held,
// and handed on in the order they came once the outermost step has ended. So no notice changes
// the display mode or the collection in the middle of a step, which goes on from what it found
// at its start; the notice then acts on what the step left.
#include <deque>
#include <functional>
#include <set>
#include <vector>

#include "link/msg_queue.h"

class CNoticeHold {
public:
    // `dispatch` acts on a notice; it is called only while no step runs. `ofEndedRun` says the
    // notice was held before the run collecting now began (BeginRun): it belongs to an earlier one.
    using Dispatch = std::function<void(const QueueMessage& message, bool ofEndedRun)>;
    // A notice of a code in `coalesced` only says that something happened: while one of its
    // code is held, a further one adds nothing and is not held again.
    // A notice of a code in `alike` only says that something happened to what its text names
    // (results of a station and type stored): a further one of the same code and text adds
    // nothing while one is held behind the last notice of any other code, and of the same run.
    // So however long notices are held (a box open while a sensor pushes), what is held is
    // bounded by the kinds of notice, not by their number; the order of every other notice
    // among them is kept.
    explicit CNoticeHold(Dispatch dispatch, std::vector<int> coalesced = {}, std::vector<int> alike = {});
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

    // True when the notice was taken here: a step runs, or older notices are still to be handed
    // on; it is handed on after them. False: nothing waits, the caller acts on it now.
    bool Hold(const QueueMessage& message);
    // A run begins collecting: every notice held so far belongs to a run that has ended.
    void BeginRun();
    bool StepRunning() const { return depth_ > 0; }
    size_t HeldCount() const { return held_.size(); }
    // The notices held are forgotten and none is held or handed on any more (the dialog's end).
    void Close();

private:
    struct Held {
        QueueMessage message;
        bool ofEndedRun = false;
    };

    void Release();
    bool Coalesces(int code) const;
    bool Alike(int code) const;
    // An alike notice of the same code and text is held since the last notice of another code.
    bool AlikeHeld(const QueueMessage& message) const;

    Dispatch dispatch_;
    std::vector<int> coalesced_;
    std::vector<int> alike_;
    std::deque<Held> held_;
    std::set<int> coalescedHeld_; // the codes of `coalesced_` held now, one notice each
    int depth_ = 0;
    bool releasing_ = false;
    bool closed_ = false;
};
