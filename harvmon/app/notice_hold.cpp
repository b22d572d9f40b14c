#include "harvmon/app/notice_hold.h"

#include <algorithm>
#include <cstring>
#include <utility>

CNoticeHold::CNoticeHold(Dispatch dispatch, std::vector<int> coalesced, std::vector<int> alike)
    : dispatch_(std::move(dispatch)), coalesced_(std::move(coalesced)), alike_(std::move(alike))
{
}

CNoticeHold::Step::Step(CNoticeHold& hold) : hold_(hold)
{
    ++hold_.depth_;
}

CNoticeHold::Step::~Step()
{
    if (--hold_.depth_ == 0)
        hold_.Release();
}

bool CNoticeHold::Hold(const QueueMessage& message)
{
    if (closed_)
        return true;
    // A notice handed on may open a message box, through which newer notices arrive: they wait
    // behind the older ones still held, so the order they came in is kept.
    if (depth_ == 0 && !releasing_ && held_.empty())
        return false;
    if (Coalesces(message.code) && !coalescedHeld_.insert(message.code).second)
        return true;
    if (Alike(message.code) && AlikeHeld(message))
        return true;
    held_.push_back({message, false});
    // Nothing else would hand it on.
    if (depth_ == 0)
        Release();
    return true;
}

void CNoticeHold::BeginRun()
{
    for (Held& held : held_)
        held.ofEndedRun = true;
}

void CNoticeHold::Close()
{
    closed_ = true;
    held_.clear();
    coalescedHeld_.clear();
}

bool CNoticeHold::Coalesces(int code) const
{
    return std::find(coalesced_.begin(), coalesced_.end(), code) != coalesced_.end();
}

bool CNoticeHold::Alike(int code) const
{
    return std::find(alike_.begin(), alike_.end(), code) != alike_.end();
}

bool CNoticeHold::AlikeHeld(const QueueMessage& message) const
{
    // Back to the last notice that is neither alike nor coalesced: the alike ones and a
    // frame notice may change places among themselves, never with another notice.
    for (auto held = held_.rbegin(); held != held_.rend(); ++held) {
        const QueueMessage& other = held->message;
        if (!Alike(other.code) && !Coalesces(other.code))
            return false;
        if (other.code == message.code && !held->ofEndedRun &&
            std::strncmp(other.text, message.text, sizeof(message.text)) == 0)
            return true;
    }
    return false;
}

void CNoticeHold::Release()
{
    // A notice handed on may run steps of its own, or wait in a message box: what comes
    // meanwhile joins the end of the line, and this loop hands it on in turn.
    if (releasing_)
        return;
    releasing_ = true;
    while (!closed_ && depth_ == 0 && !held_.empty()) {
        const Held held = held_.front();
        held_.pop_front();
        coalescedHeld_.erase(held.message.code);
        dispatch_(held.message, held.ofEndedRun);
    }
    releasing_ = false;
}
