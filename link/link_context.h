#pragma once
// What the GUI thread and the link threads share, held by each program's application object:
// the queue, the busy counter, the two collection stores with their selector, the sampling
// state and the received counters. The link threads reach it directly; nothing else of the
// application is theirs.
#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <mutex>

#include "link/busy_counter.h"
#include "link/msg_queue.h"
#include "link/result_store.h"
#include "platform/named_sync.h"

// What the result server stores (only gleanor changes it; the loader's stays stopped).
class CResultServer;

// The named mutex of a running result server.
inline constexpr const char* kResultMutexName = "HarvMon-ResultMutex";

enum SamplingState : int32_t {
    SAMPLING_STOPPED = 0,
    SAMPLING_RESULTS = 1,
    SAMPLING_IMAGES = 2,
    SAMPLING_RESULTS_AND_IMAGES = 3,
    SAMPLING_OUTPUT_DATA = 4,
};

struct LinkContext {
    CMsgQueue queue;
    CBusyCounter busyCounter;

    // The collection double buffer: the result server adds to the store the selector names
    // for filling, gleanor's writer drains the other one and, after a whole pass, flips the
    // selector. 1: fill the second store, drain the first; any other value the reverse.
    // The room the server joins results in, given back by the stores as records go.
    CResultBuffers resultBuffers;
    std::array<CResultStore, 2> stores{CResultStore(&resultBuffers), CResultStore(&resultBuffers)};
    std::atomic<int32_t> storeSelector{0};

    std::atomic<int32_t> samplingState{SAMPLING_STOPPED};
    // Counted by the result server's connection threads; shown and reset by gleanor.
    std::atomic<int32_t> receivedResultCount{0};
    std::atomic<int32_t> receivedImageCount{0};

    // The running result server, for the shut-down to reach its sockets, and the named
    // mutex it creates while it lives (unowned, never waited on); set and cleared by the
    // server itself under the mutex.
    std::mutex resultServerMutex;
    CResultServer* resultServer = nullptr;
    std::shared_ptr<NamedMutex> resultMutex;
    // How long a result connection waits for each part of a frame that has begun (between
    // frames it waits without limit); a frame stalled longer ends the connection.
    std::chrono::microseconds resultFrameWait = std::chrono::seconds(32);

    // The stores for a selector value.
    CResultStore& StoreToFill(int32_t selector) { return stores[selector == 1 ? 1 : 0]; }
    CResultStore& StoreToDrain(int32_t selector) { return stores[selector == 1 ? 0 : 1]; }

    // Adds to the store the selector names for filling, choosing it and adding under the
    // lock the flip takes: once a flip is done no addition can still land in the store it
    // handed to the writer, so the writer drains that store whole, and a station's results
    // (each sent after the last one was answered) are drained in the order they came.
    ResultStoreError AddToFillingStore(int32_t station, int32_t type, HeldResult&& result)
    {
        std::lock_guard lock(fillMutex_);
        return StoreToFill(storeSelector.load()).AddRecord(station, type, std::move(result));
    }
    // Only the drain pass flips; it waits for an addition under way.
    void FlipStoreSelector()
    {
        std::lock_guard lock(fillMutex_);
        storeSelector.store(storeSelector.load() == 1 ? 0 : 1);
    }

private:
    std::mutex fillMutex_; // choosing the filling store and adding to it, against the flip
};
