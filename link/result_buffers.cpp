#include "link/result_buffers.h"

#include <new>
#include <utility>

ResultBytes CResultBuffers::Take(size_t bytes)
{
    {
        std::lock_guard lock(mutex_);
        // The smallest kept room that holds the bytes, when it is not half as large again:
        // a small result does not hold on to the room of a large one.
        const auto found = kept_.lower_bound(bytes);
        if (found != kept_.end() && found->first <= bytes + bytes / 2 + 4096) {
            ResultBytes buffer = std::move(found->second);
            keptBytes_ -= found->first;
            kept_.erase(found);
            return buffer;
        }
    }
    ResultBytes buffer;
    buffer.reserve(bytes);
    return buffer;
}

void CResultBuffers::Give(ResultBytes&& buffer)
{
    const size_t room = buffer.capacity();
    if (room == 0)
        return;
    ResultBytes taken = std::move(buffer);
    taken.clear();
    std::lock_guard lock(mutex_);
    if (keptBytes_ + room > kKeepBytes)
        return; // `taken` is freed after the lock is let go
    try {
        kept_.emplace(room, std::move(taken));
        keptBytes_ += room;
    } catch (const std::bad_alloc&) {
        // Not kept: the buffer is freed.
    }
}

size_t CResultBuffers::KeptBytes()
{
    std::lock_guard lock(mutex_);
    return keptBytes_;
}
