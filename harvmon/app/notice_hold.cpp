#include "harvmon/app/notice_hold.h"

#include <utility>

CNoticeHold::CNoticeHold(std::function<void(const QueueMessage&)> dispatch) : dispatch_(std::move(dispatch)) {}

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
    if (depth_ == 0)
        return false;
    held_.push_back(message);
    return true;
}

void CNoticeHold::Close()
{
    closed_ = true;
    held_.clear();
}

void CNoticeHold::Release()
{
    // A notice handed on may run steps of its own: what they hold joins the end of the line,
    // and this loop hands it on in turn.
    if (releasing_)
        return;
    releasing_ = true;
    while (!closed_ && depth_ == 0 && !held_.empty()) {
        const QueueMessage message = held_.front();
        held_.pop_front();
        dispatch_(message);
    }
    releasing_ = false;
}
