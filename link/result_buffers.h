#pragma once
// The room of received result bytes, with its ceiling. The result server joins each message
// into room taken here; the room comes back here whenever the buffer that holds it goes,
// wherever that is (the writer removing a record, a connection dropping what it held), and
// is kept for the next message. A steady stream of results thus runs on memory that is
// already mapped, instead of asking the system for fresh pages (each faulted in and zeroed)
// for every message and returning them after the write.
//
// The room in use, whether a connection holds it or a store, counts against one ceiling:
// once it is reached, the connections read no further frame until the writer has made room
// (see CResultBuffers::MayTake), so that the sensors wait on the network as on a slow
// server however far the disk falls behind.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstddef>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <new>
#include <set>
#include <span>
#include <type_traits>
#include <utility>
#include <vector>

#include "link/link_frame.h"

class CResultBuffers;

// A mapping of `room` bytes from the system for `asked` of them, faulted in when that is no
// more than a frame fills (UninitAllocator). Throws std::bad_alloc.
void* MapResultRoom(size_t room, size_t asked);
void UnmapResultRoom(void* at, size_t bytes);

// An allocator that leaves the elements a vector grows by as they are, instead of writing
// zeros into them: a buffer sized for the bytes a receive is to put into it is written once,
// by the receive. A large buffer is a mapping of its own, not a piece of a heap that the
// threads' allocations grow: many connection threads receive into new room at once, and a
// fault in a mapping of its own never waits while another thread grows a heap.
//
// The room of one frame is faulted in whole when it is mapped: the receive of the frame
// writes all of it, and one pass of the system over the new pages costs far less than a fault
// per page taken in the middle of the copy (on a virtual machine about twice as much for the
// receive). Larger room, that of a message announced in two parts or more, is faulted in as
// its parts come, so that a sensor that announces more than it sends costs no memory beyond
// the frame it is sending.
//
// A buffer taken from a CResultBuffers (Take) carries it: its room is counted there and goes
// back there when the buffer lets it go. A copy of such a buffer is room of its own, neither
// counted nor kept.
template <class T>
struct UninitAllocator {
    using value_type = T;
    // From this size on, a buffer is mapped on its own.
    static constexpr size_t kMapBytes = 64 * 1024;
    // Up to this size, the largest a frame can fill, a buffer is faulted in when it is mapped.
    static constexpr size_t kPopulateBytes = LINK_BUFFER_SIZE;

    using propagate_on_container_move_assignment = std::true_type;
    using propagate_on_container_swap = std::true_type;
    using is_always_equal = std::false_type;

    UninitAllocator() = default;
    explicit UninitAllocator(CResultBuffers* from) : buffers(from) {}
    template <class U>
    UninitAllocator(const UninitAllocator<U>& other) : buffers(other.buffers)
    {
    }
    template <class U>
    struct rebind {
        using other = UninitAllocator<U>;
    };

    T* allocate(size_t n);
    void deallocate(T* at, size_t n);
    UninitAllocator select_on_container_copy_construction() const { return UninitAllocator(); }

    template <class U>
    void construct(U* at) noexcept(std::is_nothrow_default_constructible_v<U>)
    {
        ::new (static_cast<void*>(at)) U;
    }
    template <class U, class... Args>
    void construct(U* at, Args&&... args)
    {
        ::new (static_cast<void*>(at)) U(std::forward<Args>(args)...);
    }

    template <class U>
    bool operator==(const UninitAllocator<U>& other) const
    {
        return buffers == other.buffers;
    }

    CResultBuffers* buffers = nullptr;
};

// The bytes of a received result part: resize() grows it without clearing the new room.
using ResultBytes = std::vector<char, UninitAllocator<char>>;

// Lets the buffer's room go (clear() would keep it).
inline void Release(ResultBytes& bytes)
{
    ResultBytes().swap(bytes);
}

class CResultBuffers {
public:
    // The room in use that stops the reading: 1 GiB, a fifth of a desktop of 8 GB.
    static constexpr size_t kDefaultCeiling = size_t{1} << 30;
    // Kept room that no message has needed for this long is given back to the system.
    static constexpr std::chrono::seconds kIdleRoom{10};

    explicit CResultBuffers(size_t ceiling = kDefaultCeiling) : ceiling_(ceiling) {}
    ~CResultBuffers();
    CResultBuffers(const CResultBuffers&) = delete;
    CResultBuffers& operator=(const CResultBuffers&) = delete;

    // An empty buffer with room for at least `bytes`, drawn from here: kept room that is not
    // much larger, or new room. Throws std::bad_alloc as reserve does.
    ResultBytes Take(size_t bytes);

    void SetCeiling(size_t bytes);
    size_t Ceiling();
    // The bytes of room in use: held by connections and by the stores.
    size_t HeldBytes();
    // The bytes of the records in the stores that count here.
    size_t StoredBytes();
    // The bytes of room kept now for later messages.
    size_t KeptBytes();
    // The connections whose last MayTake said no and that wait for its wake.
    int Waiting();
    // The most room a connection may hold and still read on at the ceiling while the stores
    // hold nothing (see MayTake): enough for a result of a few images, never more than a
    // sixteenth of the ceiling.
    static constexpr size_t kAllowanceMost = size_t{8} << 20;
    size_t Allowance() const { return std::min<size_t>(ceiling_ / 16, kAllowanceMost); }
    // The most room the one connection that holds the overdraft (see MayTake) may read on to:
    // more than any result, never more than an eighth of the ceiling.
    static constexpr size_t kOverdraftMost = size_t{64} << 20;
    size_t OverdraftMost() const { return std::min<size_t>(ceiling_ / 8, kOverdraftMost); }
    // How long the holder of the overdraft may be quiet between two frames before it gives
    // the overdraft back (a sensor cut off in the middle of its result sends nothing more,
    // and its connection may never end).
    static constexpr int kOverdraftQuietMs = 2000;

    // A connection's claim on the room, one per connection for as long as it lives: through it
    // the connection may hold the overdraft, which it gives back when it ends.
    class Reader {
    public:
        explicit Reader(CResultBuffers& buffers) : buffers_(buffers) {}
        ~Reader();
        Reader(const Reader&) = delete;
        Reader& operator=(const Reader&) = delete;

    private:
        friend class CResultBuffers;
        CResultBuffers& buffers_;
        // It reached the overdraft's end without finishing: it takes the overdraft no more
        // for this result (until its own room is below the allowance again).
        bool spent_ = false;
    };

    // Whether a connection that holds `own` bytes of room (its open messages and the images
    // of its coming result) may read its next frame: while the room in use is below the
    // ceiling; at it, with something stored, not until the writer has made room; at it with
    // nothing stored (the room in use is all the connections' own, and only a connection that
    // reads can turn it into a result):
    // - while its own room is below the allowance, so that a well-behaved sensor's result of
    //   up to the allowance gets through whatever the others hold;
    // - beyond it, as the one connection that holds the overdraft, up to OverdraftMost: the
    //   first that asks takes it, and gives it back once its own room is below the allowance
    //   again (its result is stored), when it reaches OverdraftMost without finishing (it
    //   takes it no more for that result), when it is quiet for kOverdraftQuietMs between
    //   two frames (HoldsOverdraft, GiveBackOverdraft), or when it ends. Results in progress
    //   that fill the ceiling together, each beyond the allowance, are thus finished one
    //   after another, not held for good, and a sensor that sends images and no result, or
    //   one cut off in the middle of its result, holds no one up for long.
    // A connection beyond both waits. Whatever order sensors come in, the room in use stays
    // within the ceiling and, for each connection, OverdraftMost (or the allowance, for one
    // that never took the overdraft) and the room of a message or two read on the way past it
    // (a message of several parts takes the room of all its parts with its first).
    //
    // When the answer is no, `wake` (an eventfd; -1 for none) is signalled once the answer
    // may have changed: the room in use has fallen well below the ceiling (WakeBelow), or
    // below it while the stores hold nothing (a connection gave its room back), the stores
    // have come to hold nothing, the overdraft was given back, or the ceiling was set; a yes or
    // EndWait (the wait given up) takes it off again.
    bool MayTake(Reader& reader, size_t own, int wake);
    // Whether the reader holds the overdraft now; giving it back wakes those that wait.
    bool HoldsOverdraft(const Reader& reader) const { return overdraft_ == &reader; }
    void GiveBackOverdraft(const Reader& reader);
    void EndWait(int wake);

    // What the allocator and the stores tell.
    void* Allocate(size_t bytes);
    void Deallocate(void* at, size_t bytes);
    void Stored(size_t bytes);
    void Unstored(size_t bytes);

    // While one lives, the room its thread's buffers of these result buffers let go is
    // collected, and comes back here in one step when it ends: the writer frees a batch of
    // records, each of several buffers, and takes the mutex the connections take for every
    // message once for all of them. Returns that cannot be collected go back at once. With
    // `setAside`, a returned room too small ever to be kept (a small image information's) is
    // counted back all the same, and its block set aside (SetAside) instead of freed; every
    // other room that goes (kept room idle too long, room beyond what is kept) is freed.
    class ReturnBatch {
    public:
        explicit ReturnBatch(CResultBuffers& buffers, bool setAside = false);
        ~ReturnBatch();
        ReturnBatch(const ReturnBatch&) = delete;
        ReturnBatch& operator=(const ReturnBatch&) = delete;

    private:
        friend class CResultBuffers;
        CResultBuffers& buffers_;
        ReturnBatch* const outer_;
        const bool setAside_;
        std::vector<std::pair<void*, size_t>> rooms_; // (room, bytes the buffer knew)
    };

    // The small leftovers of removed records: what a connection thread took from its own
    // heap for a result (the record, its image list's nodes, the images' names, a small
    // room). The writer sets them aside instead of freeing them; each connection frees some
    // once it has answered a result (LeftoversToFree), and the writer frees what is left once
    // a run's results are all written. A free of a block from another thread's heap waits for
    // that heap's lock, and a connection thread preempted while it allocates holds that lock
    // for a whole round of the scheduler among hundreds of threads: the writer, which makes
    // the room every connection waits for at the ceiling, would wait with it. `free` frees
    // one; without room to list it, it is freed at once. Left ones go with the buffers.
    using FreeAside = void (*)(void*);
    // What a connection frees of the leftovers once it has answered a result of `images`
    // images: twice as many as that result leaves when it is removed (the record and a small
    // room for each of its parts at most), so that the leftovers never pile up, however many
    // small parts the results have.
    static size_t LeftoversToFree(size_t images) { return 2 * (images + 3); }
    void SetAside(void* leftover, FreeAside free);
    // Frees up to `most` of what was set aside, oldest first, outside every lock of these
    // buffers, the room their buffers hold given back in one step.
    void FreeSetAside(size_t most);
    // How many leftovers wait to be freed.
    size_t SetAsideCount();

private:
    using Clock = std::chrono::steady_clock;
    using Unmaps = std::vector<std::pair<void*, size_t>>;
    struct Kept {
        void* at = nullptr;
        Clock::time_point since;
    };

    // Room below this is the heap's alone: not worth keeping.
    static constexpr size_t kKeepFrom = 4096;
    // The room a request of `bytes` is given: rounded up to the next of eight steps between
    // two powers of two, so that rooms of one size serve many requests (at most an eighth more
    // than asked for) and a room goes back by the size its vector knows.
    static size_t RoomFor(size_t bytes);
    static void* NewRoom(size_t room, size_t bytes);
    static void FreeRoom(void* at, size_t room);
    static void FreeAll(const Unmaps& rooms);

    // Under the mutex, which also keeps a waiter from closing its wake while it is written.
    void WakeWaiters();
    // Under the mutex: wakes the waiters when room given back may let them read.
    void WakeIfRoomCameBack();
    // Under the mutex: room of `bytes` given back, kept or added to `freed`.
    void GiveBack(void* at, size_t bytes, Clock::time_point now, Unmaps& freed);
    // The returns a batch collected, in one step; with `setAside`, the freed rooms of the
    // heap are set aside.
    void ReturnAll(std::span<const std::pair<void*, size_t>> rooms, bool setAside);
    // The kept rooms no message has needed for kIdleRoom, taken out to be freed.
    void TakeIdle(Clock::time_point now, Unmaps& rooms);
    // Kept rooms taken out, largest first, until `bytes` of new room fit beside the rest
    // within the ceiling and the kept room's margin above it (KeptAbove).
    void TakeForNewRoom(size_t bytes, Unmaps& rooms);
    // How far the room in use and the kept room together may go beyond the ceiling: an eighth
    // of it. At the ceiling the room in use stays there, rising with each frame received and
    // falling with each result written; without the margin, every new room of a size that is
    // not kept (an image information's, a message of another length) would unmap a kept one,
    // and the next message of that size would map it afresh. Each unmap stops every thread of
    // the process while the processors drop the mapping, so at the ceiling the server would
    // spend its time in unmaps instead of receiving.
    size_t KeptAbove() const { return ceiling_ / 8; }
    // The room in use below which the connections waiting at the ceiling are woken: a
    // sixteenth under it. Each wake makes every waiting connection ask again, and all but a
    // few find the room taken; woken for every result the writer removes, they would take the
    // processors from the writer that makes the room. Woken once the writer has made room for
    // many frames, each of them reads.
    size_t WakeBelow() const { return ceiling_ - ceiling_ / 16; }

    std::mutex mutex_;
    // The ceiling and the room in use change under the mutex, the stored bytes without it;
    // MayTake reads them without it on its way to a yes (the connections ask before every
    // frame, the writer gives room back under the same mutex).
    std::atomic<size_t> ceiling_;
    std::atomic<size_t> held_ = 0;   // all room in use
    std::atomic<size_t> stored_ = 0; // the records' part of it
    // The connection that may read on beyond the allowance: set under the mutex.
    std::atomic<const Reader*> overdraft_ = nullptr;
    // Kept rooms by size; of one size the latest given is last and taken first, its pages the
    // likeliest to be in the processor's caches.
    std::map<size_t, std::vector<Kept>> kept_;
    size_t keptBytes_ = 0;
    Clock::time_point nextSweep_{};
    std::set<int> waiters_;

    std::mutex asideMutex_;
    std::deque<std::pair<void*, FreeAside>> aside_;
    std::atomic<size_t> asideCount_ = 0;
};

template <class T>
T* UninitAllocator<T>::allocate(size_t n)
{
    const size_t bytes = n * sizeof(T);
    if (buffers)
        return static_cast<T*>(buffers->Allocate(bytes));
    if (bytes < kMapBytes)
        return std::allocator<T>().allocate(n);
    return static_cast<T*>(MapResultRoom(bytes, bytes));
}

template <class T>
void UninitAllocator<T>::deallocate(T* at, size_t n)
{
    const size_t bytes = n * sizeof(T);
    if (buffers)
        buffers->Deallocate(at, bytes);
    else if (bytes < kMapBytes)
        std::allocator<T>().deallocate(at, n);
    else
        UnmapResultRoom(at, bytes);
}
