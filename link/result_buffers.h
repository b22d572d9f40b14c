#pragma once
// Buffers of received result bytes kept for reuse. The result server joins each message into
// a buffer taken here and hands it to the result store with its result; the store gives the
// buffers back when the writer removes the record. A steady stream of results thus runs on
// memory that is already mapped, instead of asking the system for fresh pages (each faulted
// in and zeroed) for every message and returning them after the write.
#include <cstddef>
#include <map>
#include <mutex>
#include <vector>

class CResultBuffers {
public:
    // The most bytes of room kept between uses; more is freed at once.
    static constexpr size_t kKeepBytes = 64u << 20;

    CResultBuffers() = default;
    CResultBuffers(const CResultBuffers&) = delete;
    CResultBuffers& operator=(const CResultBuffers&) = delete;

    // An empty buffer with room for at least `bytes`: a kept one that is not much larger, or
    // a new one. Throws std::bad_alloc as reserve does.
    std::vector<char> Take(size_t bytes);
    // Keeps the buffer's room for a later Take while there is space; otherwise frees it.
    void Give(std::vector<char>&& buffer);
    // The bytes of room kept now.
    size_t KeptBytes();

private:
    std::mutex mutex_;
    std::multimap<size_t, std::vector<char>> kept_; // by room
    size_t keptBytes_ = 0;
};
