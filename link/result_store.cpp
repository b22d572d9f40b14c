/*
 * Borrowed data is checked and copied by Hold, an owned result goes straight to Prepare, and both
 * are queued by Append. Records leave through the removal members, which detach them under the
 * mutex and pass them to FreeOne or Free, normally after unlocking. Room is counted in with the
 * result buffers before a record can be seen by other threads and counted out after its buffers
 * are let go, so the order of steps in Append, FreeOne and Free matters.
 */
#include "link/result_store.h"

#include <algorithm>
#include <cstdint>
#include <new>
#include <optional>


// The pointer is good only while the mutex is held, since RemoveAll can take the whole map away. A
// list that was emptied is still found, which is how callers tell "no record" from "no list".
CResultStore::RecordList* CResultStore::FindList(int32_t station, int32_t type)
{
    const auto found = lists_.find(MakeKey(station, type));
    return found == lists_.end() ? nullptr : &found->second;
}

ResultStoreError CResultStore::AddRecord(int32_t station, int32_t type, const ResultRecord& record)
{
    HeldResult copy;
    const ResultStoreError held = Hold(record, copy);
    return held != RESULT_STORE_OK ? held : AddRecord(station, type, std::move(copy));
}

ResultStoreError CResultStore::Hold(const ResultRecord& record, HeldResult& out)
{
    if (record.dataLength > 0 && record.data == nullptr)
        return RESULT_STORE_NO_DATA;
    if (record.images == nullptr)
        return RESULT_STORE_NO_IMAGE_LIST;
    if (record.imageInfoLength > 0) {
        if (record.imageInfo == nullptr)
            return RESULT_STORE_NO_INFO;
        if (record.name.empty())
            return RESULT_STORE_NO_INFO_NAME;
    }

    // Filled aside and moved to `out` at the end, so a copy that runs out of memory leaves `out`
    // untouched.
    HeldResult copy;
    try {
        copy.data.assign(record.data, record.data + record.dataLength);
        // An image that cannot be copied fails the whole record like the data: a result
        // stored without one of its images would pass for complete.
        copy.images = *record.images;
        if (record.imageInfoLength > 0) {
            copy.imageInfo.assign(record.imageInfo, record.imageInfo + record.imageInfoLength);
            copy.name = record.name;
        }
    } catch (const std::bad_alloc&) {
        return RESULT_STORE_NO_MEMORY;
    }
    copy.arrivalTime = record.arrivalTime;
    out = std::move(copy);
    return RESULT_STORE_OK;
}

ResultStoreError CResultStore::AddRecord(int32_t station, int32_t type, HeldResult&& result)
{
    std::unique_ptr<HeldResult> prepared;
    const ResultStoreError ready = Prepare(std::move(result), prepared);
    return ready != RESULT_STORE_OK ? ready : Append(station, type, std::move(prepared));
}

ResultStoreError CResultStore::Prepare(HeldResult&& result, std::unique_ptr<HeldResult>& prepared)
{
    // Made ready before the lock is taken; the store only ever sees the record whole.
    try {
        // Allocated before anything is moved: on a failure the caller's result still has its
        // contents.
        prepared = std::make_unique<HeldResult>();
    } catch (const std::bad_alloc&) {
        return RESULT_STORE_NO_MEMORY;
    }
    *prepared = std::move(result);
    // An image with a name but no bytes stays, as does one with bytes but no name.
    prepared->images.remove_if([](const ImageRecord& image) { return image.buffer.empty() && image.fileName.empty(); });
    if (prepared->imageInfo.empty())
        prepared->name.clear();
    return RESULT_STORE_OK;
}

size_t CResultStore::RoomOf(const HeldResult& result)
{
    // Capacity, not size, because that is what the buffers occupy: 100 bytes in a buffer with room
    // for 128 count as 128. Names and list nodes are not counted.
    size_t room = result.data.capacity() + result.imageInfo.capacity();
    for (const ImageRecord& image : result.images)
        room += image.buffer.capacity();
    return room;
}

ResultStoreError CResultStore::Append(int32_t station, int32_t type, std::unique_ptr<HeldResult> prepared)
{
    // Counted before the record can be taken out again (a writer that empties the stores
    // while they fill), so that its removal never comes before its count.
    const size_t room = RoomOf(*prepared);
    if (buffers_)
        buffers_->Stored(room);
    try {
        std::lock_guard lock(mutex_);
        // The first record of a key creates its list here. If the push itself fails, `prepared`
        // still owns the record and frees it on return, while the new list may stay behind empty.
        lists_[MakeKey(station, type)].push_back(std::move(prepared));
    } catch (const std::bad_alloc&) {
        if (buffers_)
            buffers_->Unstored(room);
        return RESULT_STORE_NO_MEMORY;
    }
    return RESULT_STORE_OK;
}

ResultStoreError CResultStore::GetRecord(int32_t station, int32_t type, int index, ResultRecord* out)
{
    if (out == nullptr)
        return RESULT_STORE_NO_OUTPUT;
    std::lock_guard lock(mutex_);
    RecordList* list = FindList(station, type);
    if (list == nullptr)
        return RESULT_STORE_NO_LIST;
    if (index < 0 || static_cast<size_t>(index) >= list->size())
        return RESULT_STORE_NO_RECORD;
    // Each record has its own heap block, so the pointers given out below survive later additions
    // and the removal of other records. The lock ends with this call and does not protect them:
    // the caller must not let this record be removed while it reads.
    HeldResult& stored = *(*list)[static_cast<size_t>(index)];
    out->data = stored.data.empty() ? nullptr : stored.data.data();
    out->dataLength = static_cast<uint32_t>(stored.data.size());
    out->images = &stored.images;
    out->imageInfo = stored.imageInfo.empty() ? nullptr : stored.imageInfo.data();
    out->imageInfoLength = static_cast<uint32_t>(stored.imageInfo.size());
    out->name = stored.name;
    out->arrivalTime = stored.arrivalTime;
    return RESULT_STORE_OK;
}

ResultStoreError CResultStore::GetFirstRecord(int32_t station, int32_t type, ResultRecord* out)
{
    return GetRecord(station, type, 0, out);
}

ResultStoreError CResultStore::GetRecordAt(int32_t station, int32_t type, int index, ResultRecord* out)
{
    return GetRecord(station, type, index, out);
}

ResultStoreError CResultStore::RemoveFirstRecord(int32_t station, int32_t type)
{
    std::unique_ptr<HeldResult> removed;
    {
        std::lock_guard lock(mutex_);
        RecordList* list = FindList(station, type);
        if (list == nullptr)
            return RESULT_STORE_NO_LIST;
        if (list->empty())
            return RESULT_STORE_NO_RECORD;
        // Only the pointer changes hands under the lock; the empty slot left at the front is
        // popped at once.
        removed = std::move(list->front());
        list->pop_front();
    }
    // Freed outside the lock: a large record does not hold up the connection threads.
    FreeOne(std::move(removed));
    return RESULT_STORE_OK;
}

int CResultStore::RemoveFirstRecords(int32_t station, int32_t type, int count)
{
    if (count < 1)
        return 0;
    std::vector<std::unique_ptr<HeldResult>> removed;
    {
        std::lock_guard lock(mutex_);
        RecordList* list = FindList(station, type);
        if (list == nullptr || list->empty())
            return 0;
        // With 5 records queued and a count of 16, 5 are taken. The count is at least 1 here, so
        // the cast cannot wrap.
        const size_t taken = std::min(list->size(), static_cast<size_t>(count));
        try {
            // Reserving up front means the pushes below cannot allocate, so no record is lost
            // halfway through the move.
            removed.reserve(taken);
        } catch (const std::bad_alloc&) {
            // No memory to list them: each is taken out and freed on its own, all the same.
            for (size_t i = 0; i < taken; ++i) {
                std::unique_ptr<HeldResult> oldest = std::move(list->front());
                list->pop_front();
                FreeOne(std::move(oldest));
            }
            return static_cast<int>(taken);
        }
        for (size_t i = 0; i < taken; ++i) {
            removed.push_back(std::move(list->front()));
            list->pop_front();
        }
    }
    // Freed outside the lock: a large record does not hold up the connection threads.
    const int freed = static_cast<int>(removed.size());
    Free(removed, true);
    return freed;
}

void CResultStore::FreeOne(std::unique_ptr<HeldResult> removed)
{
    if (!removed)
        return;
    // Measured first, because the capacities are gone once the record is deleted.
    const size_t room = RoomOf(*removed);
    removed.reset();
    if (buffers_)
        buffers_->Unstored(room);
}

namespace {

// The result buffers keep leftovers as untyped pointers; the cast back is needed for the record's
// destructor to run.
void DeleteHeld(void* leftover)
{
    delete static_cast<HeldResult*>(leftover);
}

} // namespace

void CResultStore::Free(std::vector<std::unique_ptr<HeldResult>>& removed, bool setAside)
{
    size_t room = 0;
    {
        // The buffers' room goes back to where it was taken from, all in one step.
        std::optional<CResultBuffers::ReturnBatch> batch;
        // The batch lives until the inner block closes, so it has ended before the room is counted
        // out below.
        if (buffers_)
            batch.emplace(*buffers_, setAside);
        for (std::unique_ptr<HeldResult>& record : removed) {
            if (!record)
                continue;
            room += RoomOf(*record);
            // Without result buffers nobody can take the leftovers, so the record is then deleted
            // here even when `setAside` is true.
            if (!setAside || !buffers_) {
                record.reset();
                continue;
            }
            Release(record->data);
            for (ImageRecord& image : record->images)
                Release(image.buffer);
            Release(record->imageInfo);
            // Ownership passes with release(), so clearing the vector later does not delete the
            // record a second time.
            buffers_->SetAside(record.release(), &DeleteHeld);
        }
    }
    removed.clear();
    if (buffers_ && room > 0)
        buffers_->Unstored(room);
}

int CResultStore::GetRecordCount(int32_t station, int32_t type)
{
    std::lock_guard lock(mutex_);
    const RecordList* list = FindList(station, type);
    return list == nullptr ? 0 : static_cast<int>(list->size());
}

bool CResultStore::HasRecords(int32_t station, int32_t type)
{
    std::lock_guard lock(mutex_);
    if (station < 0 || type < 0) {
        // Emptied lists stay in the map, so a map with entries does not prove that there is a
        // record.
        for (const auto& [key, list] : lists_)
            if (!list.empty())
                return true;
        return false;
    }
    const RecordList* list = FindList(station, type);
    return list != nullptr && !list->empty();
}

int CResultStore::RemoveAll()
{
    std::unordered_map<uint64_t, RecordList> removed;
    {
        std::lock_guard lock(mutex_);
        // Swapping keeps the lock short however much is stored, and the lists go too: a key asked
        // for afterwards has no list until a record is added again.
        removed.swap(lists_);
    }
    size_t count = 0;
    std::vector<std::unique_ptr<HeldResult>> records;
    for (auto& [key, list] : removed) {
        count += list.size();
        for (std::unique_ptr<HeldResult>& record : list) {
            try {
                records.push_back(std::move(record));
            } catch (const std::bad_alloc&) {
                FreeOne(std::move(record)); // a failed push leaves the record where it was
            }
        }
    }
    Free(records, false);
    // Nothing is left to write: what earlier removals set aside goes as well.
    if (buffers_)
        buffers_->FreeSetAside(SIZE_MAX);
    return static_cast<int>(count);
}

std::vector<std::pair<int32_t, int32_t>> CResultStore::KeysWithRecords()
{
    std::vector<std::pair<int32_t, int32_t>> keys;
    std::lock_guard lock(mutex_);
    // Undoes MakeKey: station 2 and type 5 are stored as 0x0000000200000005, the upper half gives
    // 2 and the lower half 5. A negative number comes back unchanged through its 32 bits.
    for (const auto& [key, list] : lists_)
        if (!list.empty())
            keys.emplace_back(static_cast<int32_t>(key >> 32), static_cast<int32_t>(key & 0xFFFFFFFFu));
    return keys;
}
