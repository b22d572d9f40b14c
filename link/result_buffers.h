#pragma once
// Buffers of received result bytes kept for reuse. The result server joins each message into
// a buffer taken here and hands it to the result store with its result; the store gives the
// buffers back when the writer removes the record. A steady stream of results thus runs on
// memory that is already mapped, instead of asking the system for fresh pages (each faulted
// in and zeroed) for every message and returning them after the write.
#include <cstddef>
#include <map>
#include <memory>
#include <mutex>
#include <new>
#include <sys/mman.h>
#include <type_traits>
#include <utility>
#include <vector>

#include "link/link_frame.h"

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
template <class T>
struct UninitAllocator : std::allocator<T> {
    // From this size on, a buffer is mapped on its own.
    static constexpr size_t kMapBytes = 64 * 1024;
    // Up to this size, the largest a frame can fill, a buffer is faulted in when it is mapped.
    static constexpr size_t kPopulateBytes = LINK_BUFFER_SIZE;

    using std::allocator<T>::allocator;
    template <class U>
    struct rebind {
        using other = UninitAllocator<U>;
    };
    T* allocate(size_t n)
    {
        if (n * sizeof(T) < kMapBytes)
            return std::allocator<T>::allocate(n);
        const size_t bytes = n * sizeof(T);
        const int populate = bytes <= kPopulateBytes ? MAP_POPULATE : 0;
        void* const at = ::mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | populate, -1, 0);
        if (at == MAP_FAILED)
            throw std::bad_alloc();
        return static_cast<T*>(at);
    }
    void deallocate(T* at, size_t n)
    {
        if (n * sizeof(T) < kMapBytes)
            std::allocator<T>::deallocate(at, n);
        else
            ::munmap(at, n * sizeof(T));
    }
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
};

// The bytes of a received result part: resize() grows it without clearing the new room.
using ResultBytes = std::vector<char, UninitAllocator<char>>;

class CResultBuffers {
public:
    // The most bytes of room kept between uses; more is freed at once.
    static constexpr size_t kKeepBytes = 256u << 20;

    CResultBuffers() = default;
    CResultBuffers(const CResultBuffers&) = delete;
    CResultBuffers& operator=(const CResultBuffers&) = delete;

    // An empty buffer with room for at least `bytes`: a kept one that is not much larger, or
    // a new one. Throws std::bad_alloc as reserve does.
    ResultBytes Take(size_t bytes);
    // Keeps the buffer's room for a later Take while there is space; otherwise frees it.
    void Give(ResultBytes&& buffer);
    // The bytes of room kept now.
    size_t KeptBytes();

private:
    std::mutex mutex_;
    std::multimap<size_t, ResultBytes> kept_; // by room
    size_t keptBytes_ = 0;
};
