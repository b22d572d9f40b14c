#include "link/result_buffers.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <new>
#include <sys/eventfd.h>
#include <sys/mman.h>
#include <utility>

void* MapResultRoom(size_t room, size_t asked)
{
    // Faulted in by what was asked for: the room of one frame, not a message's of several.
    const int populate = asked <= UninitAllocator<char>::kPopulateBytes ? MAP_POPULATE : 0;
    void* const at = ::mmap(nullptr, room, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | populate, -1, 0);
    if (at == MAP_FAILED)
        throw std::bad_alloc();
    return at;
}

void UnmapResultRoom(void* at, size_t bytes)
{
    ::munmap(at, bytes);
}

CResultBuffers::~CResultBuffers()
{
    FreeSetAside(SIZE_MAX);
    for (auto& [room, rooms] : kept_)
        for (const Kept& kept : rooms)
            FreeRoom(kept.at, room);
}

void CResultBuffers::SetAside(void* leftover, FreeAside free)
{
    try {
        std::lock_guard lock(asideMutex_);
        aside_.emplace_back(leftover, free);
        ++asideCount_;
    } catch (const std::bad_alloc&) {
        free(leftover);
    }
}

void CResultBuffers::FreeSetAside(size_t most)
{
    while (most > 0 && asideCount_ > 0) {
        // Taken out a few at a time, so that the list is never locked while its blocks go.
        constexpr size_t kStep = 16;
        std::pair<void*, FreeAside> taken[kStep];
        size_t count = 0;
        {
            std::lock_guard lock(asideMutex_);
            for (; count < std::min(most, kStep) && !aside_.empty(); ++count) {
                taken[count] = aside_.front();
                aside_.pop_front();
            }
            asideCount_ -= count;
        }
        if (count == 0)
            return;
        ReturnBatch batch(*this);
        for (size_t i = 0; i < count; ++i)
            taken[i].second(taken[i].first);
        most -= count;
    }
}

size_t CResultBuffers::SetAsideCount()
{
    return asideCount_;
}

size_t CResultBuffers::RoomFor(size_t bytes)
{
    if (bytes < kKeepFrom)
        return bytes;
    const size_t step = std::bit_floor(bytes) / 8;
    return (bytes + step - 1) / step * step;
}

void* CResultBuffers::NewRoom(size_t room, size_t bytes)
{
    if (room < UninitAllocator<char>::kMapBytes)
        return ::operator new(room);
    return MapResultRoom(room, bytes);
}

void CResultBuffers::FreeRoom(void* at, size_t room)
{
    if (room < UninitAllocator<char>::kMapBytes)
        ::operator delete(at);
    else
        UnmapResultRoom(at, room);
}

void CResultBuffers::FreeAll(const Unmaps& rooms)
{
    for (const auto& [at, room] : rooms)
        FreeRoom(at, room);
}

ResultBytes CResultBuffers::Take(size_t bytes)
{
    ResultBytes buffer{UninitAllocator<char>(this)};
    buffer.reserve(bytes);
    return buffer;
}

void* CResultBuffers::Allocate(size_t bytes)
{
    const size_t room = RoomFor(bytes);
    Unmaps freed;
    void* at = nullptr;
    {
        std::lock_guard lock(mutex_);
        const Clock::time_point now = Clock::now();
        TakeIdle(now, freed);
        if (const auto found = kept_.find(room); found != kept_.end() && !found->second.empty()) {
            at = found->second.back().at;
            found->second.pop_back();
            keptBytes_ -= room;
        } else {
            TakeForNewRoom(room, freed);
        }
        held_ += room;
    }
    FreeAll(freed);
    if (at)
        return at;
    try {
        return NewRoom(room, bytes);
    } catch (const std::bad_alloc&) {
        std::lock_guard lock(mutex_);
        held_ -= room;
        WakeIfRoomCameBack();
        throw;
    }
}

// The returns of a thread go to the innermost batch of these buffers that it holds.
namespace {
thread_local CResultBuffers::ReturnBatch* t_returnBatch = nullptr;
}

CResultBuffers::ReturnBatch::ReturnBatch(CResultBuffers& buffers, bool setAside)
    : buffers_(buffers), outer_(t_returnBatch), setAside_(setAside)
{
    t_returnBatch = this;
}

CResultBuffers::ReturnBatch::~ReturnBatch()
{
    t_returnBatch = outer_;
    buffers_.ReturnAll(rooms_, setAside_);
}

void CResultBuffers::Deallocate(void* at, size_t bytes)
{
    for (ReturnBatch* batch = t_returnBatch; batch; batch = batch->outer_) {
        if (&batch->buffers_ != this)
            continue;
        try {
            batch->rooms_.emplace_back(at, bytes);
            return;
        } catch (const std::bad_alloc&) {
            break; // given back alone below
        }
    }
    const std::pair<void*, size_t> alone{at, bytes};
    ReturnAll({&alone, 1}, false);
}

void CResultBuffers::ReturnAll(std::span<const std::pair<void*, size_t>> rooms, bool setAside)
{
    if (rooms.empty())
        return;
    Unmaps freed;
    {
        std::lock_guard lock(mutex_);
        const Clock::time_point now = Clock::now();
        TakeIdle(now, freed);
        for (const auto& [at, bytes] : rooms)
            GiveBack(at, bytes, now, freed);
        WakeIfRoomCameBack();
    }
    if (!setAside) {
        FreeAll(freed);
        return;
    }
    for (const auto& [at, room] : freed) {
        if (room < kKeepFrom)
            SetAside(at, [](void* block) { ::operator delete(block); });
        else
            FreeRoom(at, room);
    }
}

void CResultBuffers::GiveBack(void* at, size_t bytes, Clock::time_point now, Unmaps& freed)
{
    const size_t room = RoomFor(bytes);
    held_ -= room;
    if (room >= kKeepFrom && keptBytes_ + room <= ceiling_) {
        try {
            kept_[room].push_back(Kept{at, now});
            keptBytes_ += room;
            return;
        } catch (const std::bad_alloc&) {
            // Not kept: freed below.
        }
    }
    try {
        freed.emplace_back(at, room);
    } catch (const std::bad_alloc&) {
        FreeRoom(at, room); // under the mutex, as a last resort
    }
}

void CResultBuffers::TakeIdle(Clock::time_point now, Unmaps& rooms)
{
    if (now < nextSweep_)
        return;
    nextSweep_ = now + std::chrono::seconds(1);
    const Clock::time_point before = now - kIdleRoom;
    for (auto& [room, list] : kept_) {
        // Of one size the oldest come first. Called while a buffer goes as well: a list of
        // rooms to free that cannot grow ends the sweep, and the rest stays kept until the next.
        size_t idle = 0;
        bool full = false;
        try {
            for (; idle < list.size() && list[idle].since < before; ++idle)
                rooms.emplace_back(list[idle].at, room);
        } catch (const std::bad_alloc&) {
            full = true;
        }
        list.erase(list.begin(), list.begin() + static_cast<std::ptrdiff_t>(idle));
        keptBytes_ -= idle * room;
        if (full)
            return;
    }
}

void CResultBuffers::TakeForNewRoom(size_t bytes, Unmaps& rooms)
{
    const size_t limit = ceiling_ + KeptAbove();
    for (auto size = kept_.rbegin(); size != kept_.rend() && held_ + keptBytes_ + bytes > limit; ++size) {
        std::vector<Kept>& list = size->second;
        while (!list.empty() && held_ + keptBytes_ + bytes > limit) {
            rooms.emplace_back(list.back().at, size->first);
            list.pop_back();
            keptBytes_ -= size->first;
        }
    }
}

void CResultBuffers::Stored(size_t bytes)
{
    stored_ += bytes;
}

void CResultBuffers::Unstored(size_t bytes)
{
    // A waiter that found the stores holding something registered under the mutex before
    // the last bytes went, so it is among those woken here.
    if (stored_.fetch_sub(bytes) == bytes) {
        std::lock_guard lock(mutex_);
        WakeWaiters();
    }
}

void CResultBuffers::WakeIfRoomCameBack()
{
    // Well below the ceiling; or under it with nothing stored, where the room came back from a
    // connection (its end, a result given up, an allocation that failed).
    if (held_ < WakeBelow() || (stored_ == 0 && held_ < ceiling_))
        WakeWaiters();
}

void CResultBuffers::WakeWaiters()
{
    for (const int wake : waiters_)
        ::eventfd_write(wake, 1);
    waiters_.clear();
}

CResultBuffers::Reader::~Reader()
{
    buffers_.GiveBackOverdraft(*this);
}

void CResultBuffers::GiveBackOverdraft(const Reader& reader)
{
    if (overdraft_ != &reader)
        return;
    std::lock_guard lock(mutex_);
    overdraft_ = nullptr;
    WakeWaiters();
}

bool CResultBuffers::MayTake(Reader& reader, size_t own, int wake)
{
    // The overdraft's holder whose result is stored needs it no longer.
    if (own < Allowance()) {
        reader.spent_ = false;
        GiveBackOverdraft(reader);
    }
    // Without a wake to take off, a yes needs no lock: a frame let in on a value a moment
    // old passes the ceiling or the allowance by no more than a frame, as any frame read at
    // it does.
    const auto freely = [&] { return held_ < ceiling_ || (stored_ == 0 && own < Allowance()); };
    if (wake < 0 && freely())
        return true;
    std::lock_guard lock(mutex_);
    bool yes = freely();
    if (!yes && overdraft_ == &reader && own >= OverdraftMost()) {
        // Its result has not come at the overdraft's end: another may take it.
        reader.spent_ = true;
        overdraft_ = nullptr;
        WakeWaiters();
    } else if (!yes && stored_ == 0 && own < OverdraftMost()
               && (overdraft_ == &reader || (overdraft_ == nullptr && !reader.spent_))) {
        overdraft_ = &reader;
        yes = true;
    }
    if (yes) {
        waiters_.erase(wake);
        return true;
    }
    if (wake >= 0)
        waiters_.insert(wake);
    return false;
}

void CResultBuffers::EndWait(int wake)
{
    std::lock_guard lock(mutex_);
    waiters_.erase(wake);
}

void CResultBuffers::SetCeiling(size_t bytes)
{
    std::lock_guard lock(mutex_);
    ceiling_ = bytes;
    WakeWaiters();
}

size_t CResultBuffers::Ceiling()
{
    std::lock_guard lock(mutex_);
    return ceiling_;
}

size_t CResultBuffers::HeldBytes()
{
    std::lock_guard lock(mutex_);
    return held_;
}

size_t CResultBuffers::StoredBytes()
{
    std::lock_guard lock(mutex_);
    return stored_;
}

size_t CResultBuffers::KeptBytes()
{
    std::lock_guard lock(mutex_);
    return keptBytes_;
}

int CResultBuffers::Waiting()
{
    std::lock_guard lock(mutex_);
    return static_cast<int>(waiters_.size());
}
