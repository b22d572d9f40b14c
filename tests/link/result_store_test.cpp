// The result store: its result codes, what it copies, takes over and drops, what it hands out,
// the buffers it gives back for reuse, and the double buffer of the link context with
// connection threads adding while a drain pass flips.
#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <utility>
#include <string>
#include <thread>
#include <vector>
#include <sys/eventfd.h>
#include <sys/mman.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "link/link_context.h"
#include "link/link_frame.h"
#include "link/result_server.h"
#include "link/result_store.h"
#include "platform/numbers.h"
#include "platform/unique_fd.h"

namespace {

// A result as the result server hands it over: its own buffers, which the record borrows.
struct ServerResult {
    explicit ServerResult(std::string data = {}, std::string info = {}) : data(std::move(data)), info(std::move(info)) {}

    std::string data;
    ImageList images;
    std::string info;
    std::string name = "image.inf";
    SystemTime arrival{2024, 3, 2, 5, 10, 14, 59, 123};

    ResultRecord Record()
    {
        ResultRecord record;
        record.data = data.empty() ? nullptr : data.data();
        record.dataLength = static_cast<uint32_t>(data.size());
        record.images = &images;
        record.imageInfo = info.empty() ? nullptr : info.data();
        record.imageInfoLength = static_cast<uint32_t>(info.size());
        record.name = name;
        record.arrivalTime = arrival;
        return record;
    }
};

ImageRecord Image(std::string_view bytes, std::string_view name)
{
    return {ResultBytes(bytes.begin(), bytes.end()), std::string(name)};
}

std::string Bytes(const char* data, uint32_t length)
{
    return data == nullptr ? std::string() : std::string(data, length);
}

std::string Bytes(const ResultBytes& buffer)
{
    return std::string(buffer.begin(), buffer.end());
}

// The data of the record at the index, or the result code when there is none.
std::string DataAt(CResultStore& store, int station, int type, int index)
{
    ResultRecord record;
    const ResultStoreError result = store.GetRecordAt(station, type, index, &record);
    return result == RESULT_STORE_OK ? Bytes(record.data, record.dataLength) : "error " + std::to_string(result);
}

TEST(ResultStore, KeysWithoutRecords)
{
    CResultStore store;
    ResultRecord record;
    EXPECT_EQ(store.GetFirstRecord(5, 12, &record), RESULT_STORE_NO_LIST) << "never used";
    EXPECT_EQ(store.GetRecordAt(5, 12, 0, &record), RESULT_STORE_NO_LIST);
    EXPECT_EQ(store.RemoveFirstRecord(5, 12), RESULT_STORE_NO_LIST);
    EXPECT_EQ(store.GetRecordCount(5, 12), 0);
    EXPECT_FALSE(store.HasRecords(5, 12));
    EXPECT_FALSE(store.HasRecords(-1, -1));

    ServerResult result("result");
    ASSERT_EQ(store.AddRecord(5, 12, result.Record()), RESULT_STORE_OK);
    EXPECT_TRUE(store.HasRecords(5, 12));
    EXPECT_TRUE(store.HasRecords(-1, -1));
    EXPECT_TRUE(store.HasRecords(5, -1));
    EXPECT_FALSE(store.HasRecords(12, 5));
    ASSERT_EQ(store.RemoveFirstRecord(5, 12), RESULT_STORE_OK);

    // The list stays, empty.
    EXPECT_EQ(store.GetFirstRecord(5, 12, &record), RESULT_STORE_NO_RECORD);
    EXPECT_EQ(store.GetRecordAt(5, 12, 0, &record), RESULT_STORE_NO_RECORD);
    EXPECT_EQ(store.RemoveFirstRecord(5, 12), RESULT_STORE_NO_RECORD);
    EXPECT_EQ(store.GetRecordCount(5, 12), 0);
    EXPECT_FALSE(store.HasRecords(5, 12));
    EXPECT_FALSE(store.HasRecords(-1, -1)) << "only empty lists";
    EXPECT_FALSE(store.HasRecords(-1, 12));
}

TEST(ResultStore, NoRecordToFill)
{
    CResultStore store;
    ServerResult result("result");
    ASSERT_EQ(store.AddRecord(1, 2, result.Record()), RESULT_STORE_OK);
    EXPECT_EQ(store.GetFirstRecord(1, 2, nullptr), RESULT_STORE_NO_OUTPUT);
    EXPECT_EQ(store.GetRecordAt(1, 2, 0, nullptr), RESULT_STORE_NO_OUTPUT);
    EXPECT_EQ(store.GetFirstRecord(3, 4, nullptr), RESULT_STORE_NO_OUTPUT);
    EXPECT_EQ(store.GetRecordCount(1, 2), 1);
}

TEST(ResultStore, RefusedRecordsAddNothing)
{
    const struct {
        const char* name;
        std::function<void(ResultRecord&)> spoil;
        ResultStoreError result;
    } cases[] = {
        {"data length without data", [](ResultRecord& r) { r.data = nullptr; }, RESULT_STORE_NO_DATA},
        {"no image list", [](ResultRecord& r) { r.images = nullptr; }, RESULT_STORE_NO_IMAGE_LIST},
        {"the first failing check decides",
         [](ResultRecord& r) {
             r.data = nullptr;
             r.images = nullptr;
             r.imageInfo = nullptr;
         },
         RESULT_STORE_NO_DATA},
        {"information length without buffer", [](ResultRecord& r) { r.imageInfo = nullptr; }, RESULT_STORE_NO_INFO},
        {"information without a name", [](ResultRecord& r) { r.name.clear(); }, RESULT_STORE_NO_INFO_NAME},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CResultStore store;
        ServerResult result("data", "judgement = OK\r\n");
        result.images.push_back(Image("BM", "0010001.bmp"));
        ResultRecord record = result.Record();
        c.spoil(record);
        EXPECT_EQ(store.AddRecord(7, 3, record), c.result);
        ResultRecord out;
        EXPECT_EQ(store.GetFirstRecord(7, 3, &out), RESULT_STORE_NO_LIST) << "no list made either";
        EXPECT_FALSE(store.HasRecords(-1, -1));
    }
}

// A result whose data was not kept still carries its time.
TEST(ResultStore, ARecordOfNothingButItsTime)
{
    CResultStore store;
    ServerResult result;
    ASSERT_EQ(store.AddRecord(0, 0, result.Record()), RESULT_STORE_OK);
    ResultRecord out;
    out.name = "left over";
    ASSERT_EQ(store.GetFirstRecord(0, 0, &out), RESULT_STORE_OK);
    EXPECT_EQ(out.data, nullptr);
    EXPECT_EQ(out.dataLength, 0u);
    ASSERT_NE(out.images, nullptr);
    EXPECT_TRUE(out.images->empty());
    EXPECT_EQ(out.imageInfo, nullptr);
    EXPECT_EQ(out.imageInfoLength, 0u);
    EXPECT_EQ(out.name, "") << "the name comes only with image information";
    EXPECT_EQ(out.arrivalTime, result.arrival);
}

TEST(ResultStore, KeepsDeepCopiesAndDropsNamelessEmptyImages)
{
    CResultStore store;
    ServerResult result(std::string("\x01\x00\x00\x00\x02", 5), "judgement = NG\r\n");
    result.images.push_back(Image("", ""));           // dropped
    result.images.push_back(Image("", "0010001.bmp")); // kept, without bytes
    result.images.push_back(Image("BMxy", ""));        // kept: it has bytes
    result.images.push_back(Image("BMzz", "0010002.bmp"));
    ASSERT_EQ(store.AddRecord(31, 12, result.Record()), RESULT_STORE_OK);

    // The server reuses its buffers at once.
    result.data.assign(5, '\xEE');
    result.info.assign(result.info.size(), '?');
    for (ImageRecord& image : result.images) {
        image.buffer.assign(image.buffer.size(), '!');
        image.fileName = "reused";
    }
    result.images.clear();

    ResultRecord out;
    ASSERT_EQ(store.GetFirstRecord(31, 12, &out), RESULT_STORE_OK);
    EXPECT_EQ(Bytes(out.data, out.dataLength), std::string("\x01\x00\x00\x00\x02", 5));
    EXPECT_EQ(Bytes(out.imageInfo, out.imageInfoLength), "judgement = NG\r\n");
    EXPECT_EQ(out.name, "image.inf");
    ASSERT_NE(out.images, nullptr);
    ASSERT_EQ(out.images->size(), 3u);
    auto image = out.images->begin();
    EXPECT_EQ(image->fileName, "0010001.bmp");
    EXPECT_TRUE(image->buffer.empty());
    ++image;
    EXPECT_EQ(image->fileName, "");
    EXPECT_EQ(Bytes(image->buffer), "BMxy");
    ++image;
    EXPECT_EQ(image->fileName, "0010002.bmp");
    EXPECT_EQ(Bytes(image->buffer), "BMzz");
}

// What the result server hands over is kept as it is, without a copy, by the same rules as a
// copied record: an image without bytes or name goes, the name only with information.
TEST(ResultStore, TakesOverHandedResultsByTheRulesOfACopy)
{
    struct Case {
        const char* what;
        bool withInfo;
        size_t imagesKept;
        const char* name;
    };
    const Case cases[] = {
        {"with information", true, 2, "image.inf"},
        {"without information", false, 2, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CResultStore store;
        HeldResult held;
        held.data = {'d', 'a', 't', 'a'};
        held.images.push_back(Image("BM01", "0010001.bmp"));
        held.images.push_back(Image("", ""));           // dropped
        held.images.push_back(Image("", "0010002.bmp")); // kept, without bytes
        if (c.withInfo)
            held.imageInfo = {'i', 'n', 'f', 'o'};
        held.name = "image.inf";
        held.arrivalTime = SystemTime{2024, 3, 2, 5, 10, 14, 59, 123};
        const char* const data = held.data.data();
        const char* const firstImage = held.images.front().buffer.data();
        ASSERT_EQ(store.AddRecord(4, 9, std::move(held)), RESULT_STORE_OK);

        ResultRecord out;
        ASSERT_EQ(store.GetFirstRecord(4, 9, &out), RESULT_STORE_OK);
        EXPECT_EQ(out.data, data) << "the handed buffer itself is kept";
        EXPECT_EQ(Bytes(out.data, out.dataLength), "data");
        ASSERT_EQ(out.images->size(), c.imagesKept);
        EXPECT_EQ(out.images->front().buffer.data(), firstImage);
        EXPECT_EQ(out.images->back().fileName, "0010002.bmp");
        EXPECT_EQ(Bytes(out.imageInfo, out.imageInfoLength), c.withInfo ? "info" : "");
        EXPECT_EQ(out.name, c.name);
        EXPECT_EQ(out.arrivalTime.milliseconds, 123);
    }
}

// Room taken from the result buffers comes back to them when the store removes its record,
// and the next message of that size is joined in the same memory; a store counts what its
// records hold as stored while it holds them.
TEST(ResultStore, RemovedRecordsGiveTheirRoomBackForReuse)
{
    CResultBuffers buffers;
    CResultStore store(&buffers);
    HeldResult held;
    held.data = buffers.Take(20000);
    held.data.assign(20000, 'd');
    ResultBytes image = buffers.Take(100000);
    image.assign(100000, 'i');
    held.images.push_back(ImageRecord{std::move(image), "0010001.bmp"});
    const char* const data = held.data.data();
    const char* const imageBytes = held.images.front().buffer.data();
    ASSERT_EQ(store.AddRecord(1, 1, std::move(held)), RESULT_STORE_OK);
    HeldResult second;
    second.data = buffers.Take(5000);
    second.data.assign(5000, 'x');
    ASSERT_EQ(store.AddRecord(1, 2, std::move(second)), RESULT_STORE_OK);
    EXPECT_EQ(buffers.KeptBytes(), 0u);
    EXPECT_EQ(buffers.StoredBytes(), 125000u);
    EXPECT_GE(buffers.HeldBytes(), 125000u);

    ASSERT_EQ(store.RemoveFirstRecord(1, 1), RESULT_STORE_OK);
    EXPECT_EQ(buffers.StoredBytes(), 5000u);
    EXPECT_GE(buffers.KeptBytes(), 120000u);
    // A small message does not hold on to the room of a large one.
    const ResultBytes small = buffers.Take(1000);
    EXPECT_NE(small.data(), data);
    ResultBytes again = buffers.Take(100000);
    EXPECT_EQ(again.data(), imageBytes);
    EXPECT_TRUE(again.empty());
    const ResultBytes near = buffers.Take(19000);
    EXPECT_EQ(near.data(), data);
    EXPECT_EQ(buffers.KeptBytes(), 0u);

    EXPECT_EQ(store.RemoveAll(), 1);
    EXPECT_GE(buffers.KeptBytes(), 5000u) << "RemoveAll gives back as well";
    EXPECT_EQ(buffers.StoredBytes(), 0u);

    CResultStore plain;
    ASSERT_EQ(plain.AddRecord(1, 1, HeldResult{ResultBytes(300, 'x'), {}, {}, {}, {}}), RESULT_STORE_OK);
    ASSERT_EQ(plain.RemoveFirstRecord(1, 1), RESULT_STORE_OK);
}

constexpr size_t kMiB = 1u << 20;

// `count` rooms of a MiB each, taken from the buffers.
std::vector<ResultBytes> TakeMiBs(CResultBuffers& buffers, int count)
{
    std::vector<ResultBytes> taken;
    for (int i = 0; i < count; ++i)
        taken.push_back(buffers.Take(kMiB));
    return taken;
}

// The room kept for reuse never grows past the ceiling: buffers that go beyond it are freed,
// and new room is made beside the kept room only as far as the ceiling and the kept room's
// margin above it (an eighth of the ceiling) allow, the kept room freed first.
TEST(ResultStore, ResultBuffersKeepNoMoreThanTheirCeiling)
{
    constexpr size_t kSize = kMiB;
    constexpr size_t kCeiling = 8 * kSize;
    constexpr size_t kLimit = kCeiling + kCeiling / 8;
    CResultBuffers buffers(kCeiling);
    {
        const std::vector<ResultBytes> taken = TakeMiBs(buffers, 12);
        EXPECT_EQ(buffers.HeldBytes(), 12 * kSize) << "room is never refused";
    }
    EXPECT_EQ(buffers.HeldBytes(), 0u);
    EXPECT_EQ(buffers.KeptBytes(), kCeiling);
    // Room of another size: the kept room makes way for it.
    const ResultBytes other = buffers.Take(3 * kSize);
    EXPECT_EQ(buffers.HeldBytes(), 3 * kSize);
    EXPECT_EQ(buffers.KeptBytes(), 6 * kSize);
    EXPECT_LE(buffers.HeldBytes() + buffers.KeptBytes(), kLimit);
    // Room of the kept size comes from the kept room.
    const ResultBytes same = buffers.Take(kSize);
    EXPECT_LE(buffers.HeldBytes() + buffers.KeptBytes(), kLimit);
    EXPECT_EQ(buffers.HeldBytes(), 4 * kSize);
    EXPECT_EQ(buffers.KeptBytes(), 5 * kSize);
}

// At the ceiling the room that a written result leaves stays for the next messages: the small
// room of an image information, or a message of another size within the margin, frees none of
// it, so the next message of the kept size is joined in memory that is already there.
TEST(ResultStore, RoomKeptAtTheCeilingStaysForTheNextMessages)
{
    constexpr size_t kSize = kMiB;
    CResultBuffers buffers(8 * kSize);
    std::vector<ResultBytes> taken = TakeMiBs(buffers, 8);
    const char* const written = taken.back().data();
    taken.pop_back();
    ASSERT_EQ(buffers.KeptBytes(), kSize);

    const ResultBytes info = buffers.Take(300);
    EXPECT_EQ(buffers.KeptBytes(), kSize) << "an image information's room";
    const ResultBytes other = buffers.Take(kSize / 2);
    EXPECT_EQ(buffers.KeptBytes(), kSize) << "a message of another size";
    const ResultBytes next = buffers.Take(kSize);
    EXPECT_EQ(next.data(), written);
    EXPECT_EQ(buffers.KeptBytes(), 0u);
}

// A connection that waits at the ceiling is woken once the writer has made room for many
// frames (the room in use a sixteenth below the ceiling), not for every result it removes;
// and when the stores come to hold nothing, whatever the room in use.
TEST(ResultStore, AWaiterAtTheCeilingIsWokenWhenRoomForManyFramesIsMade)
{
    constexpr size_t kSize = kMiB;
    CResultBuffers buffers(16 * kSize);
    CResultBuffers::Reader reader(buffers); // the claim of a connection that asks
    std::vector<ResultBytes> taken = TakeMiBs(buffers, 16);
    // As a store that holds them all.
    buffers.Stored(16 * kSize);
    const UniqueFd wake(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK));
    ASSERT_TRUE(wake);
    const auto woken = [&] {
        eventfd_t signalled = 0;
        return ::eventfd_read(wake.Get(), &signalled) == 0;
    };
    const auto removeOne = [&] {
        buffers.Unstored(kSize);
        taken.pop_back();
    };
    ASSERT_FALSE(buffers.MayTake(reader, 0, wake.Get()));
    EXPECT_EQ(buffers.Waiting(), 1);

    removeOne(); // the room in use is 15 of 16 MiB
    EXPECT_FALSE(woken());
    EXPECT_EQ(buffers.Waiting(), 1);
    EXPECT_TRUE(buffers.MayTake(reader, 0, -1)) << "a connection that does not wait reads on";
    removeOne(); // 14 of 16 MiB
    EXPECT_TRUE(woken());
    EXPECT_EQ(buffers.Waiting(), 0);
    EXPECT_TRUE(buffers.MayTake(reader, 0, wake.Get()));

    // Filled to the ceiling again.
    taken.push_back(buffers.Take(kSize));
    taken.push_back(buffers.Take(kSize));
    ASSERT_FALSE(buffers.MayTake(reader, 0, wake.Get()));
    buffers.Unstored(14 * kSize);
    EXPECT_TRUE(woken()) << "the stores hold nothing: only a connection that reads can make room";
    EXPECT_TRUE(buffers.MayTake(reader, 0, wake.Get()));
}

// A writer removes the records it has written in one step: the oldest of the key, as many
// as it asks for or all there are, the others left as they were; their room comes back all
// at once, and a connection waiting at the ceiling is woken by it.
TEST(ResultStore, TheOldestRecordsOfAKeyAreRemovedInOneStep)
{
    constexpr size_t kSize = 64 * 1024;
    constexpr int kRecords = 40;
    CResultBuffers buffers(kRecords * kSize);
    CResultBuffers::Reader reader(buffers); // the claim of a connection that asks
    CResultStore store(&buffers);
    for (int i = 0; i < kRecords; ++i) {
        HeldResult held;
        held.data = buffers.Take(kSize);
        held.data.assign(kSize, static_cast<char>('a' + i % 26));
        ASSERT_EQ(store.AddRecord(1, 1, std::move(held)), RESULT_STORE_OK);
    }
    ASSERT_EQ(store.AddRecord(1, 2, HeldResult{buffers.Take(100), {}, {}, {}, {}}), RESULT_STORE_OK);
    const UniqueFd wake(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK));
    ASSERT_TRUE(wake);
    ASSERT_FALSE(buffers.MayTake(reader, 0, wake.Get())) << "the records fill the room";

    struct Step {
        int asked;
        int removed;
        int left;
    };
    const Step steps[] = {{0, 0, 40}, {-3, 0, 40}, {3, 3, 37}, {16, 16, 21}, {100, 21, 0}, {1, 0, 0}};
    int first = 0;
    for (const Step& step : steps) {
        SCOPED_TRACE(step.asked);
        EXPECT_EQ(store.RemoveFirstRecords(1, 1, step.asked), step.removed);
        first += step.removed;
        ASSERT_EQ(store.GetRecordCount(1, 1), step.left);
        if (step.left > 0) {
            EXPECT_EQ(DataAt(store, 1, 1, 0), std::string(kSize, static_cast<char>('a' + first % 26)));
        }
        EXPECT_EQ(buffers.StoredBytes(), static_cast<size_t>(step.left) * kSize + 100);
    }
    EXPECT_EQ(buffers.KeptBytes(), kRecords * kSize) << "every room kept for the next messages";
    eventfd_t signalled = 0;
    EXPECT_EQ(::eventfd_read(wake.Get(), &signalled), 0) << "the room made woke the waiter";
    EXPECT_EQ(store.GetRecordCount(1, 2), 1) << "another key's records stay";
    EXPECT_EQ(store.RemoveFirstRecords(7, 7, 5), 0) << "a key without a list";

    CResultStore plain;
    ASSERT_EQ(plain.AddRecord(1, 1, HeldResult{ResultBytes(300, 'x'), {}, {}, {}, {}}), RESULT_STORE_OK);
    EXPECT_EQ(plain.RemoveFirstRecords(1, 1, 2), 1);
}

// What a writer removes in a batch counts all its room back at once, the room the buffers
// keep kept for the next messages, so that connections waiting at the ceiling are woken
// however small the records; the rest of each record (the record, its image list, the names,
// a small room), made on a connection thread's heap, is set aside for the connections to
// free. RemoveAll frees it all; a store without buffers sets nothing aside.
TEST(ResultStore, ARemovedRecordsRoomComesBackAtOnceAndItsLeftoversAreSetAside)
{
    constexpr size_t kSize = 64 * 1024;
    constexpr size_t kInfo = 300;
    constexpr int kRecords = 10;
    CResultBuffers buffers;
    CResultStore store(&buffers);
    const auto add = [&](int32_t type, char fill) {
        HeldResult held;
        held.data = buffers.Take(kSize);
        held.data.assign(kSize, fill);
        held.images.push_back(ImageRecord{buffers.Take(kSize), "a_name_too_long_for_a_short_string.bmp"});
        held.images.back().buffer.assign(kSize, fill);
        held.imageInfo = buffers.Take(kInfo);
        held.imageInfo.assign(kInfo, fill);
        held.name = "image.inf";
        return store.AddRecord(1, type, std::move(held));
    };
    for (int i = 0; i < kRecords; ++i)
        ASSERT_EQ(add(1, static_cast<char>('a' + i)), RESULT_STORE_OK);
    ASSERT_EQ(buffers.HeldBytes(), kRecords * (2 * kSize + kInfo));

    ASSERT_EQ(store.RemoveFirstRecords(1, 1, kRecords), kRecords);
    EXPECT_EQ(buffers.StoredBytes(), 0u);
    EXPECT_EQ(buffers.HeldBytes(), 0u);
    EXPECT_EQ(buffers.KeptBytes(), 2 * kRecords * kSize) << "the large room kept";
    EXPECT_EQ(buffers.SetAsideCount(), static_cast<size_t>(2 * kRecords)) << "each record and its small room";

    ASSERT_EQ(add(2, 'x'), RESULT_STORE_OK);
    std::thread([&] { buffers.FreeSetAside(3); }).join();
    EXPECT_EQ(buffers.SetAsideCount(), 2u * kRecords - 3);
    ResultRecord record;
    ASSERT_EQ(store.GetFirstRecord(1, 2, &record), RESULT_STORE_OK);
    EXPECT_EQ(record.images->front().fileName, "a_name_too_long_for_a_short_string.bmp");

    EXPECT_EQ(store.RemoveAll(), 1);
    EXPECT_EQ(buffers.SetAsideCount(), 0u) << "RemoveAll leaves nothing aside";
    EXPECT_EQ(buffers.HeldBytes(), 0u);
    CResultStore plain;
    ASSERT_EQ(plain.AddRecord(1, 1, HeldResult{ResultBytes(300, 'x'), {}, {}, {}, {}}), RESULT_STORE_OK);
    EXPECT_EQ(plain.RemoveFirstRecords(1, 1, 1), 1);
    EXPECT_EQ(buffers.SetAsideCount(), 0u);
}

// Room a writer's removal lets go that could be kept but is not (beyond the kept room's
// limit, or idle too long) is freed at once: only room too small ever to be kept is set aside
// with the records, so that what is set aside is small and never kept room.
TEST(ResultStore, RoomBeyondWhatIsKeptIsFreedNotSetAside)
{
    constexpr size_t kRoom = 8 * 1024; // kept room that comes from the heap
    constexpr int kRecords = 16;
    CResultBuffers buffers(kRecords / 2 * kRoom);
    CResultStore store(&buffers);
    for (int i = 0; i < kRecords; ++i) {
        HeldResult held;
        held.data = buffers.Take(kRoom);
        held.data.assign(kRoom, 'k');
        ASSERT_EQ(store.AddRecord(1, 1, std::move(held)), RESULT_STORE_OK);
    }
    ASSERT_EQ(store.RemoveFirstRecords(1, 1, kRecords), kRecords);
    EXPECT_EQ(buffers.HeldBytes(), 0u);
    EXPECT_EQ(buffers.KeptBytes(), kRecords / 2 * kRoom) << "kept up to the ceiling";
    EXPECT_EQ(buffers.SetAsideCount(), static_cast<size_t>(kRecords)) << "the records alone";
}

// Records whose room is all small (results without images) make room at the ceiling as
// large ones do: their removal wakes the connections waiting there.
TEST(ResultStore, SmallRecordsRemovedWakeTheWaitersAtTheCeiling)
{
    constexpr size_t kCeiling = 1 << 20;
    constexpr size_t kData = 2000;
    CResultBuffers buffers(kCeiling);
    CResultBuffers::Reader reader(buffers); // the claim of a connection that asks
    CResultStore store(&buffers);
    int added = 0;
    while (buffers.HeldBytes() < kCeiling) {
        HeldResult held;
        held.data = buffers.Take(kData);
        held.data.assign(kData, 'r');
        ASSERT_EQ(store.AddRecord(1, 1, std::move(held)), RESULT_STORE_OK);
        ++added;
    }
    const UniqueFd wake(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK));
    ASSERT_TRUE(wake);
    ASSERT_FALSE(buffers.MayTake(reader, 0, wake.Get()));
    int removed = 0;
    while (removed < added - 16)
        removed += store.RemoveFirstRecords(1, 1, CResultStore::kRemoveBatch);
    eventfd_t signalled = 0;
    EXPECT_EQ(::eventfd_read(wake.Get(), &signalled), 0) << "woken";
    EXPECT_TRUE(buffers.MayTake(reader, 0, wake.Get()));
    EXPECT_LE(buffers.HeldBytes(), 16 * kData);
}

// Leftovers are freed oldest first, as many as asked, on the thread that asks, outside every
// lock of the buffers (a free may itself give room back); those never asked for go with the
// buffers.
TEST(ResultStore, LeftoversSetAsideAreFreedInOrderWhereAsked)
{
    struct Freed {
        std::vector<int> order;
        std::vector<std::thread::id> threads;
    };
    static Freed* freed = nullptr;
    Freed log;
    freed = &log;
    std::vector<int> numbers(40);
    {
        CResultBuffers buffers;
        static CResultBuffers* current = nullptr;
        current = &buffers;
        const CResultBuffers::FreeAside note = [](void* leftover) {
            freed->order.push_back(*static_cast<int*>(leftover));
            freed->threads.push_back(std::this_thread::get_id());
            // A free may take and let go room of the same buffers, and set more aside.
            ResultBytes room = current->Take(100);
        };
        for (int i = 0; i < 40; ++i) {
            numbers[static_cast<size_t>(i)] = i;
            buffers.SetAside(&numbers[static_cast<size_t>(i)], note);
        }
        EXPECT_EQ(buffers.SetAsideCount(), 40u);
        std::thread::id other;
        std::thread([&] {
            other = std::this_thread::get_id();
            buffers.FreeSetAside(3);
        }).join();
        buffers.FreeSetAside(20); // more than one step of the list at a time
        buffers.FreeSetAside(0);
        EXPECT_EQ(buffers.SetAsideCount(), 17u);
        ASSERT_EQ(log.order.size(), 23u);
        for (size_t i = 0; i < log.order.size(); ++i) {
            EXPECT_EQ(log.order[i], static_cast<int>(i));
            EXPECT_EQ(log.threads[i], i < 3 ? other : std::this_thread::get_id()) << i;
        }
        EXPECT_EQ(buffers.HeldBytes(), 0u);
    }
    ASSERT_EQ(log.order.size(), 40u) << "the rest went with the buffers";
    EXPECT_EQ(log.order.back(), 39);
    freed = nullptr;
}

// The room that buffers let go while a return batch lives comes back when it ends, in one
// step; the room of other result buffers, and room let go on another thread, come back at once.
TEST(ResultStore, AReturnBatchGivesItsThreadsRoomBackWhenItEnds)
{
    CResultBuffers buffers;
    CResultBuffers others;
    std::vector<ResultBytes> mine = TakeMiBs(buffers, 3);
    ResultBytes theirs = others.Take(kMiB);
    ResultBytes elsewhere = buffers.Take(kMiB);
    {
        CResultBuffers::ReturnBatch batch(buffers);
        mine.clear();
        EXPECT_EQ(buffers.HeldBytes(), 4 * kMiB) << "collected, not yet given back";
        {
            CResultBuffers::ReturnBatch inner(others);
            Release(theirs);
        }
        EXPECT_EQ(others.HeldBytes(), 0u) << "the inner batch of the other buffers";
        std::thread([&] { Release(elsewhere); }).join();
        EXPECT_EQ(buffers.HeldBytes(), 3 * kMiB) << "another thread's room";
    }
    EXPECT_EQ(buffers.HeldBytes(), 0u);
    EXPECT_EQ(buffers.KeptBytes(), 4 * kMiB);
}

// A copy of a buffer taken from the result buffers is room of its own: it is not counted
// there, and it lives on without them.
TEST(ResultStore, ACopyOfTakenRoomIsNotCounted)
{
    ResultBytes copy;
    {
        CResultBuffers buffers;
        ResultBytes taken = buffers.Take(100000);
        taken.assign(100000, 'c');
        const size_t held = buffers.HeldBytes();
        EXPECT_GE(held, 100000u);
        copy = taken;
        const ResultBytes constructed(taken);
        EXPECT_EQ(buffers.HeldBytes(), held);
    }
    EXPECT_EQ(copy.size(), 100000u);
    EXPECT_EQ(copy.back(), 'c');
}

// The room of one frame is in memory as soon as it is taken, so that the receive does not
// stop for a fault on every page it writes; the room of a message announced in two parts or
// more is not, until its parts come: a sensor that announces more than it sends costs no
// memory beyond the frame it is sending.
TEST(ResultStore, OnlyTheRoomOfOneFrameIsInMemoryBeforeItIsWritten)
{
    const size_t page = static_cast<size_t>(::sysconf(_SC_PAGESIZE));
    const auto pages = [page](const ResultBytes& bytes) { return (bytes.capacity() + page - 1) / page; };
    const auto pagesInMemory = [&](const ResultBytes& bytes) {
        std::vector<unsigned char> resident(pages(bytes));
        if (::mincore(const_cast<char*>(bytes.data()), bytes.capacity(), resident.data()) != 0)
            return size_t{0};
        return static_cast<size_t>(std::count_if(resident.begin(), resident.end(), [](unsigned char p) { return p & 1; }));
    };
    CResultBuffers buffers;
    // The rooms the server takes: a whole frame's, and a message's of 2, 4 and 64 full blocks
    // with the end of the last frame.
    const ResultBytes frame = buffers.Take(LINK_BUFFER_SIZE);
    ASSERT_GE(frame.capacity(), size_t{LINK_BUFFER_SIZE});
    EXPECT_EQ(pagesInMemory(frame), pages(frame));
    for (const int parts : {2, 4, RESULT_MAX_PARTS}) {
        const ResultBytes message = buffers.Take(static_cast<size_t>(parts) * LINK_BLOCK_SIZE + 3);
        ASSERT_GE(message.capacity(), static_cast<size_t>(parts) * LINK_BLOCK_SIZE + 3);
        EXPECT_EQ(pagesInMemory(message), 0u) << parts << " parts";
    }
}

TEST(ResultStore, RecordsByPosition)
{
    CResultStore store;
    for (const char* data : {"first", "second", "third"}) {
        ServerResult result(data);
        ASSERT_EQ(store.AddRecord(2, 9, result.Record()), RESULT_STORE_OK);
    }
    EXPECT_EQ(store.GetRecordCount(2, 9), 3);
    EXPECT_EQ(DataAt(store, 2, 9, 0), "first");
    EXPECT_EQ(DataAt(store, 2, 9, 1), "second");
    EXPECT_EQ(DataAt(store, 2, 9, 2), "third");
    EXPECT_EQ(DataAt(store, 2, 9, 3), "error 12");
    EXPECT_EQ(DataAt(store, 2, 9, -1), "error 12");
    ASSERT_EQ(store.RemoveFirstRecord(2, 9), RESULT_STORE_OK);
    EXPECT_EQ(DataAt(store, 2, 9, 0), "second");
    EXPECT_EQ(store.GetRecordCount(2, 9), 2);
}

TEST(ResultStore, EachKeyHasItsOwnList)
{
    CResultStore store;
    // Two types of one station, interleaved; and keys whose numbers only change places.
    const struct {
        int station;
        int type;
        const char* data;
    } added[] = {{5, 12, "a1"}, {5, 13, "b1"}, {5, 12, "a2"}, {12, 5, "c1"}, {5, 13, "b2"},
                 {1, 12, "d1"}, {11, 2, "e1"}, {5, 12, "a3"}};
    for (const auto& a : added) {
        ServerResult result(a.data);
        ASSERT_EQ(store.AddRecord(a.station, a.type, result.Record()), RESULT_STORE_OK);
    }
    EXPECT_EQ(store.GetRecordCount(5, 12), 3);
    EXPECT_EQ(store.GetRecordCount(5, 13), 2);
    EXPECT_EQ(DataAt(store, 5, 12, 0), "a1");
    EXPECT_EQ(DataAt(store, 5, 12, 1), "a2");
    EXPECT_EQ(DataAt(store, 5, 12, 2), "a3");
    EXPECT_EQ(DataAt(store, 5, 13, 0), "b1");
    EXPECT_EQ(DataAt(store, 5, 13, 1), "b2");
    EXPECT_EQ(DataAt(store, 12, 5, 0), "c1");
    EXPECT_EQ(store.GetRecordCount(12, 5), 1);
    EXPECT_EQ(DataAt(store, 1, 12, 0), "d1");
    EXPECT_EQ(DataAt(store, 11, 2, 0), "e1");

    // Numbers at the ends of their range stay apart and come back as they were.
    const std::pair<int32_t, int32_t> extremes[] = {{-1, 5}, {5, -1}, {INT32_MAX, INT32_MIN}, {INT32_MIN, 0}};
    for (const auto& [station, type] : extremes) {
        ServerResult result("x");
        ASSERT_EQ(store.AddRecord(station, type, result.Record()), RESULT_STORE_OK);
        EXPECT_EQ(store.GetRecordCount(station, type), 1) << station << " " << type;
    }
    std::vector<std::pair<int32_t, int32_t>> keys = store.KeysWithRecords();
    std::sort(keys.begin(), keys.end());
    EXPECT_EQ(keys, (std::vector<std::pair<int32_t, int32_t>>{{INT32_MIN, 0}, {-1, 5}, {1, 12}, {5, -1}, {5, 12},
                                                              {5, 13}, {11, 2}, {12, 5}, {INT32_MAX, INT32_MIN}}));
}

// What GetFirstRecord hands out stays put while more records and keys arrive, and the
// writer's renaming of an image shows in the stored record.
TEST(ResultStore, AHandedOutRecordStaysValidUntilItIsRemoved)
{
    CResultStore store;
    ServerResult firstResult("oldest", "judgement = OK\r\n");
    firstResult.images.push_back(Image("BM01", "0010001.bmp"));
    ASSERT_EQ(store.AddRecord(1, 1, firstResult.Record()), RESULT_STORE_OK);
    ResultRecord first;
    ASSERT_EQ(store.GetFirstRecord(1, 1, &first), RESULT_STORE_OK);

    for (int i = 0; i < 300; ++i) {
        ServerResult more("newer " + std::to_string(i), "info");
        more.images.push_back(Image(std::string(1000, 'x'), "more.bmp"));
        ASSERT_EQ(store.AddRecord(1, 1, more.Record()), RESULT_STORE_OK);
        ASSERT_EQ(store.AddRecord(i, 1000 + i, more.Record()), RESULT_STORE_OK);
    }
    EXPECT_EQ(Bytes(first.data, first.dataLength), "oldest");
    EXPECT_EQ(Bytes(first.imageInfo, first.imageInfoLength), "judgement = OK\r\n");
    ASSERT_EQ(first.images->size(), 1u);
    EXPECT_EQ(Bytes(first.images->front().buffer), "BM01");

    first.images->front().fileName = "/results/20240305/10/0010001.bmp";
    ResultRecord again;
    ASSERT_EQ(store.GetFirstRecord(1, 1, &again), RESULT_STORE_OK);
    EXPECT_EQ(again.images, first.images);
    EXPECT_EQ(again.images->front().fileName, "/results/20240305/10/0010001.bmp");

    ASSERT_EQ(store.RemoveFirstRecord(1, 1), RESULT_STORE_OK);
    EXPECT_EQ(DataAt(store, 1, 1, 0), "newer 0");
}

TEST(ResultStore, RemoveAllLeavesAUsableStore)
{
    CResultStore store;
    ServerResult result("r");
    ASSERT_EQ(store.AddRecord(1, 1, result.Record()), RESULT_STORE_OK);
    ASSERT_EQ(store.AddRecord(2, 1, result.Record()), RESULT_STORE_OK);
    store.RemoveAll();
    EXPECT_FALSE(store.HasRecords(-1, -1));
    ResultRecord out;
    EXPECT_EQ(store.GetFirstRecord(1, 1, &out), RESULT_STORE_NO_LIST) << "the lists went too";
    ASSERT_EQ(store.AddRecord(1, 1, result.Record()), RESULT_STORE_OK);
    EXPECT_EQ(store.GetRecordCount(1, 1), 1);
}

// Connection threads complete results into the store the selector names for filling while
// the writer drains the other one and flips after every pass, as gleanor runs them. Every
// result arrives once and whole, whichever store it went to.
TEST(ResultStoreDoubleBuffer, ConnectionsAddWhileTheWriterDrainsAndFlips)
{
    LinkContext context;
    constexpr int kConnections = 4;
    constexpr int kResults = 1500;
    constexpr int kStations = 2;
    constexpr int kType = 7;
    std::atomic<int> running{kConnections};
    std::atomic<int> refused{0};
    std::vector<std::thread> connections;
    for (int c = 0; c < kConnections; ++c)
        connections.emplace_back([&, c] {
            for (int i = 0; i < kResults; ++i) {
                const int32_t selector = context.storeSelector.load();
                const std::string tag = std::to_string(c) + ":" + std::to_string(i);
                ServerResult result("data " + tag, "info " + tag);
                result.images.push_back(Image("image " + tag, tag + ".bmp"));
                if (context.StoreToFill(selector).AddRecord(c % kStations, kType, result.Record()) != RESULT_STORE_OK)
                    ++refused;
                ++context.receivedResultCount;
                ++context.receivedImageCount;
            }
            --running;
        });

    std::vector<std::vector<int>> seen(kConnections, std::vector<int>(kResults, 0));
    int broken = 0;
    int passes = 0;
    for (;;) {
        const bool connectionsEnded = running == 0;
        CResultStore& drained = context.StoreToDrain(context.storeSelector.load());
        for (int station = 0; station < kStations; ++station) {
            ResultRecord record;
            while (drained.GetFirstRecord(station, kType, &record) == RESULT_STORE_OK) {
                const std::string data = Bytes(record.data, record.dataLength);
                int c = -1;
                int i = -1;
                if (std::sscanf(data.c_str(), "data %d:%d", &c, &i) != 2 || c < 0 || c >= kConnections || i < 0
                    || i >= kResults) {
                    ++broken;
                } else {
                    const std::string tag = std::to_string(c) + ":" + std::to_string(i);
                    if (c % kStations != station || Bytes(record.imageInfo, record.imageInfoLength) != "info " + tag
                        || record.images->size() != 1 || Bytes(record.images->front().buffer) != "image " + tag
                        || record.images->front().fileName != tag + ".bmp")
                        ++broken;
                    ++seen[static_cast<size_t>(c)][static_cast<size_t>(i)];
                }
                drained.RemoveFirstRecord(station, kType);
            }
        }
        context.FlipStoreSelector();
        ++passes;
        if (connectionsEnded && !context.stores[0].HasRecords(-1, -1) && !context.stores[1].HasRecords(-1, -1))
            break;
    }
    for (std::thread& connection : connections)
        connection.join();

    EXPECT_EQ(refused, 0);
    EXPECT_EQ(broken, 0);
    int missing = 0;
    int repeated = 0;
    for (const auto& results : seen)
        for (const int count : results) {
            missing += count == 0;
            repeated += count > 1;
        }
    EXPECT_EQ(missing, 0);
    EXPECT_EQ(repeated, 0);
    EXPECT_EQ(context.receivedResultCount, kConnections * kResults);
    EXPECT_EQ(context.receivedImageCount, kConnections * kResults);
    EXPECT_GT(passes, 1);
}

// Each station sends its next result only once the last one was answered, as a sensor does,
// while the writer drains and flips as fast as it can. Whatever the interleaving, the writer
// meets each station's results in the order they were added: an addition never lands in a
// store after the flip that handed that store to the writer.
TEST(ResultStoreDoubleBuffer, EachStationsResultsAreDrainedInTheOrderAdded)
{
    LinkContext context;
    constexpr int kStations = 8;
    constexpr int kResults = 400;
    constexpr int kType = 3;
    std::atomic<int> running{kStations};
    std::atomic<int> refused{0};
    std::vector<std::thread> stations;
    for (int station = 0; station < kStations; ++station)
        stations.emplace_back([&, station] {
            for (int i = 0; i < kResults; ++i) {
                // Large enough that taking the result in takes a while.
                HeldResult held;
                held.data.assign(64 * 1024, static_cast<char>(i));
                const std::string number = std::to_string(i);
                std::copy(number.begin(), number.end(), held.data.begin());
                held.data[number.size()] = '\0';
                if (context.AddToFillingStore(station, kType, std::move(held)) != RESULT_STORE_OK)
                    ++refused;
            }
            --running;
        });

    std::vector<int> next(kStations, 0);
    int outOfOrder = 0;
    for (;;) {
        const bool stationsEnded = running == 0;
        CResultStore& drained = context.StoreToDrain(context.storeSelector.load());
        for (int station = 0; station < kStations; ++station) {
            ResultRecord record;
            while (drained.GetFirstRecord(station, kType, &record) == RESULT_STORE_OK) {
                const int number = ParseLong32(record.data);
                outOfOrder += number != next[static_cast<size_t>(station)];
                next[static_cast<size_t>(station)] = number + 1;
                drained.RemoveFirstRecord(station, kType);
            }
        }
        context.FlipStoreSelector();
        if (stationsEnded && !context.stores[0].HasRecords(-1, -1) && !context.stores[1].HasRecords(-1, -1))
            break;
    }
    for (std::thread& station : stations)
        station.join();

    EXPECT_EQ(refused, 0);
    EXPECT_EQ(outOfOrder, 0);
    for (const int count : next)
        EXPECT_EQ(count, kResults);
}

} // namespace
