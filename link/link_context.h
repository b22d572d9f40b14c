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
    // Results answered as received while no collection ran, and not stored (counted by the
    // result server's connection threads; gleanor counts those of a run as left out).
    std::atomic<int32_t> uncollectedResultCount{0};
    // Results a connection thread is storing now (a result's first part decides that it is
    // stored, so one may land after its collection stopped), and frames of a result's data it
    // is handling while the collection runs: counted before the frame reads the sampling state,
    // so that whoever stops the collection and then finds none counted knows that every frame
    // after reads it stopped. gleanor's drain at the end of a run waits for them, and its writer
    // keeps passing while there are any.
    std::atomic<int32_t> resultsBeingStored{0};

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
    CResultStore& StoreToFill(int32_t selector) { return stores[FillIndex(selector)]; }
    CResultStore& StoreToDrain(int32_t selector) { return stores[1 - FillIndex(selector)]; }

    // Adds to the store the selector names for filling. An addition enters the store it chose
    // before it adds, and the flip waits for the additions that entered the store it hands to
    // the writer: once a flip is done no addition can still land there, so the writer drains
    // that store whole, and a station's results (each sent after the last one was answered)
    // are drained in the order they came. Additions never wait for one another, and a flip
    // waits only for those already under way, not for the ones that keep coming.
    ResultStoreError AddToFillingStore(int32_t station, int32_t type, HeldResult&& result)
    {
        std::unique_ptr<HeldResult> prepared;
        if (const ResultStoreError ready = CResultStore::Prepare(std::move(result), prepared); ready != RESULT_STORE_OK)
            return ready;
        size_t entered = 0;
        for (;;) {
            const int32_t selector = storeSelector.load();
            entered = FillIndex(selector);
            adding_[entered].fetch_add(1);
            // Read again after entering: a flip that came between is seen here, or it sees
            // this addition and waits for it.
            if (storeSelector.load() == selector)
                break;
            Leave(entered);
        }
        const ResultStoreError added = stores[entered].Append(station, type, std::move(prepared));
        Leave(entered);
        return added;
    }
    // Only the drain pass flips; it waits for the additions under way in the store it hands
    // over.
    void FlipStoreSelector()
    {
        const int32_t selector = storeSelector.load();
        storeSelector.store(selector == 1 ? 0 : 1);
        std::atomic<int>& entered = adding_[FillIndex(selector)];
        for (int now = entered.load(); now != 0; now = entered.load())
            entered.wait(now);
    }

private:
    static size_t FillIndex(int32_t selector) { return selector == 1 ? 1 : 0; }
    void Leave(size_t store)
    {
        if (adding_[store].fetch_sub(1) == 1)
            adding_[store].notify_all();
    }

    // The additions under way in each store.
    std::array<std::atomic<int>, 2> adding_{};
};
