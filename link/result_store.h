#pragma once
// The results that the sensors push, queued per (station, type) key, oldest first, until
// gleanor's writer takes them out. The store keeps deep copies of what it is given, so the
// result server can reuse its buffers at once, or takes over the buffers of a HeldResult, so
// that the server's joined bytes are not copied a second time. Every member locks the store:
// connection threads add while the GUI drains. A store of the link context counts the room
// of its records with the context's result buffers, which hold the ceiling of that room.
#include <cstdint>
#include <deque>
#include <list>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "link/result_buffers.h"
#include "platform/system_time.h"

// One image file of a result: its bytes (empty for a file without content) and its name as
// the sensor sent it.
struct ImageRecord {
    ResultBytes buffer;
    std::string fileName;
};
using ImageList = std::list<ImageRecord>;

// One result. Its pointers are borrowed: what AddRecord is given stays its caller's, and
// what GetFirstRecord and GetRecordAt fill in belongs to the store and stays valid until
// that record is removed. Readers may rename the images of a record they got.
struct ResultRecord {
    const char* data = nullptr; // the result data; none when it was not kept
    uint32_t dataLength = 0;
    ImageList* images = nullptr; // in arrival order; the list may hold no image
    const char* imageInfo = nullptr;
    uint32_t imageInfoLength = 0;
    std::string name; // what the image information is written as ("image.inf")
    SystemTime arrivalTime;
};

// A result with the buffers it owns, as the store keeps it: what the result server joined,
// handed over whole.
struct HeldResult {
    ResultBytes data;
    ImageList images;
    ResultBytes imageInfo;
    std::string name; // kept only with image information
    SystemTime arrivalTime;
};

enum ResultStoreError : int32_t {
    RESULT_STORE_OK = 0,
    RESULT_STORE_NO_DATA = 3,       // AddRecord: a data length above 0 with no data
    RESULT_STORE_NO_IMAGE_LIST = 4, // AddRecord
    RESULT_STORE_NO_INFO = 6,       // AddRecord: an image-information length above 0 with no buffer
    RESULT_STORE_NO_INFO_NAME = 7,  // AddRecord: image information with an empty name
    RESULT_STORE_NO_OUTPUT = 9,     // GetFirstRecord, GetRecordAt: no record to fill
    RESULT_STORE_NO_MEMORY = 11,    // AddRecord: out of memory while copying
    RESULT_STORE_NO_RECORD = 12,    // the key's list is empty or has no record at the index
    RESULT_STORE_NO_LIST = 13,      // no list exists for the key
};

class CResultStore {
public:
    CResultStore() = default;
    // A store whose records count as stored with `buffers` while it holds them.
    explicit CResultStore(CResultBuffers* buffers) : buffers_(buffers) {}
    CResultStore(const CResultStore&) = delete;
    CResultStore& operator=(const CResultStore&) = delete;

    // Appends a deep copy under the key; nothing is appended on a failure (11 when any part
    // of the record, an image included, cannot be copied). Images of length 0 are kept when
    // they have a name and dropped without. The name is kept only with image information.
    ResultStoreError AddRecord(int32_t station, int32_t type, const ResultRecord& record);
    // Fills `out` with a deep copy of the record by the checks and rules of AddRecord: 0 or
    // the error AddRecord would give.
    static ResultStoreError Hold(const ResultRecord& record, HeldResult& out);
    // Appends the result under the key, taking its buffers over, by the same rules; on a
    // failure (11) nothing is appended.
    ResultStoreError AddRecord(int32_t station, int32_t type, HeldResult&& result);
    // AddRecord of a HeldResult in two steps, so that the work of the first is done before a
    // caller enters what it shares with other threads: Prepare puts the result on the heap as
    // the store keeps it (11 when there is no memory for that), Append appends it.
    static ResultStoreError Prepare(HeldResult&& result, std::unique_ptr<HeldResult>& prepared);
    ResultStoreError Append(int32_t station, int32_t type, std::unique_ptr<HeldResult> prepared);
    // Fills `out` with the oldest record of the key (or the one at `index`, from 0).
    ResultStoreError GetFirstRecord(int32_t station, int32_t type, ResultRecord* out);
    ResultStoreError GetRecordAt(int32_t station, int32_t type, int index, ResultRecord* out);
    // Frees the oldest record of the key; the key's list stays, even when empty.
    ResultStoreError RemoveFirstRecord(int32_t station, int32_t type);
    // Frees the `count` oldest records of the key (all it holds when fewer) in one step, as
    // a writer does with the records it has written: the store is locked once, and their room
    // goes back at once. The number freed; 0 without a list or with a count below 1.
    int RemoveFirstRecords(int32_t station, int32_t type, int count);
    // The records of a key a writer removes together once it has written them: few enough
    // that their room comes back soon, many enough that the locks are taken seldom.
    static constexpr int kRemoveBatch = 16;
    // The records queued under the key, 0 without a list.
    int GetRecordCount(int32_t station, int32_t type);
    // The key holds a record; with a station or a type below 0, any key does.
    bool HasRecords(int32_t station, int32_t type);
    // Frees every record and every list and gives the number of records freed; the store
    // stays usable.
    int RemoveAll();
    // The (station, type) keys that hold a record, in no particular order.
    std::vector<std::pair<int32_t, int32_t>> KeysWithRecords();

private:
    // A record on the heap of its own, so it never moves while it is queued; the queue indexes
    // in constant time (replay reads a key's records by index).
    using RecordList = std::deque<std::unique_ptr<HeldResult>>;

    // Station and type in one number: each record added looks its key up, so no text is made.
    static uint64_t MakeKey(int32_t station, int32_t type)
    {
        return static_cast<uint64_t>(static_cast<uint32_t>(station)) << 32 | static_cast<uint32_t>(type);
    }
    // The key's list or none; the caller holds the mutex.
    RecordList* FindList(int32_t station, int32_t type);
    ResultStoreError GetRecord(int32_t station, int32_t type, int index, ResultRecord* out);
    // The bytes of room a record holds.
    static size_t RoomOf(const HeldResult& result);
    // Frees removed records and counts them out, their room given back in one step; called
    // without the mutex. With `setAside`, all their room is given back, and what the
    // connection threads made on their heaps for them (the record, its image list, the names,
    // a small room) is set aside in the result buffers (CResultBuffers::SetAside).
    void Free(std::vector<std::unique_ptr<HeldResult>>& removed, bool setAside);
    // One record, without a list (also under the mutex, where there is no memory for one).
    void FreeOne(std::unique_ptr<HeldResult> removed);

    CResultBuffers* const buffers_ = nullptr;
    std::mutex mutex_;
    std::unordered_map<uint64_t, RecordList> lists_;
};
