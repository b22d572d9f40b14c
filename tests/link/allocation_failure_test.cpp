// The result server when memory runs out: a reassembly buffer, an image buffer, image
// information that cannot be kept. Each is answered 20 without notice or count, and the
// connection goes on; a result whose buffers were had is held without a second block. Memory is made to run out
// by this program's own operator new and mmap, which refuse large blocks while a test asks
// them to (the program holds these tests alone, so no other test meets it).
#include <atomic>
#include <cerrno>
#include <sys/mman.h>
#include <sys/syscall.h>
#include <unistd.h>
#include <climits>
#include <cstdlib>
#include <new>

#include <gtest/gtest.h>

#include "link/worker_code.h"
#include "tests/link/result_server_support.h"

namespace {

// Blocks of this size or more fail once `passing` of them have been given.
std::atomic<size_t> failFrom{SIZE_MAX};
std::atomic<int> passing{0};

void* Allocate(size_t size) noexcept
{
    if (size >= failFrom.load() && passing.fetch_sub(1) <= 0)
        return nullptr;
    return std::malloc(size == 0 ? 1 : size);
}

} // namespace

// Large result buffers are mappings of their own: a mapping of such a size is refused as a
// block from operator new is.
extern "C" void* mmap(void* address, size_t length, int protection, int flags, int fd, off_t offset) noexcept
{
    if (fd == -1 && (flags & MAP_ANONYMOUS) != 0 && length >= failFrom.load() && passing.fetch_sub(1) <= 0) {
        errno = ENOMEM;
        return MAP_FAILED;
    }
    return reinterpret_cast<void*>(::syscall(SYS_mmap, address, length, protection, flags, fd, offset));
}

namespace {

// Refuses blocks of `size` bytes or more after `pass` of them, while it lives.
class MemoryRunsOut {
public:
    explicit MemoryRunsOut(size_t size, int pass = 0)
    {
        passing = pass;
        failFrom = size;
    }
    ~MemoryRunsOut() { failFrom = SIZE_MAX; }
    MemoryRunsOut(const MemoryRunsOut&) = delete;
    MemoryRunsOut& operator=(const MemoryRunsOut&) = delete;
};

} // namespace

void* operator new(size_t size)
{
    if (void* p = Allocate(size))
        return p;
    throw std::bad_alloc();
}
void* operator new[](size_t size)
{
    return operator new(size);
}
void* operator new(size_t size, const std::nothrow_t&) noexcept
{
    return Allocate(size);
}
void* operator new[](size_t size, const std::nothrow_t&) noexcept
{
    return Allocate(size);
}
void operator delete(void* p) noexcept
{
    std::free(p);
}
void operator delete[](void* p) noexcept
{
    std::free(p);
}
void operator delete(void* p, size_t) noexcept
{
    std::free(p);
}
void operator delete[](void* p, size_t) noexcept
{
    std::free(p);
}
void operator delete(void* p, const std::nothrow_t&) noexcept
{
    std::free(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept
{
    std::free(p);
}

namespace {

constexpr size_t kMegabyte = 1 << 20;

using Frames = std::vector<std::pair<std::string, std::string>>;

// The frames of one message in parts of `size` bytes.
Frames Parts(std::string_view command, std::string_view name, const std::string& bytes, size_t size, int type = 1)
{
    Frames frames;
    const int parts = static_cast<int>((bytes.size() + size - 1) / size);
    for (int i = 0; i < parts; ++i) {
        const std::string_view part = std::string_view(bytes).substr(static_cast<size_t>(i) * size, size);
        frames.emplace_back(command, command == "N00" ? N00(parts, i, type, part) : N01(parts, i, name, part));
    }
    return frames;
}

Frames Joined(std::initializer_list<Frames> lists)
{
    Frames all;
    for (const Frames& list : lists)
        all.insert(all.end(), list.begin(), list.end());
    return all;
}

class ResultServerOutOfMemory : public ResultServerTest {
protected:
    void SetUp() override
    {
        ResultServerTest::SetUp();
        SetSampling(SAMPLING_RESULTS_AND_IMAGES);
    }
    // Sends the frames on a connection that has exchanged one frame already, so that its
    // frame buffers are had before memory runs out; what the server sent after that first
    // reply. With `after`, memory runs out only until the first `shortReplies` replies have
    // come; then the frames of `after` follow on the same connection.
    std::string ExchangeWhileShort(const Frames& frames, size_t size, int pass = 0, const Frames& after = {},
                                   size_t shortReplies = 0)
    {
        RawConnection peer;
        if (!Connect(peer) || !peer.Send(Request(1, "N02", N02("warm")))) {
            ADD_FAILURE() << "no connection";
            return {};
        }
        EXPECT_EQ(peer.Receive(19), Reply(1, "N02", 0));
        std::string sent;
        for (const auto& [command, data] : frames)
            sent += Request(1, command, data);
        std::string rest;
        for (const auto& [command, data] : after)
            rest += Request(1, command, data);
        std::string got;
        {
            const MemoryRunsOut shortage(size, pass);
            EXPECT_TRUE(peer.Send(sent));
            if (after.empty()) {
                peer.ShutdownWrite();
                return peer.ReceiveToEnd();
            }
            got = peer.Receive(19 * shortReplies);
        }
        EXPECT_TRUE(peer.Send(rest));
        peer.ShutdownWrite();
        return got + peer.ReceiveToEnd();
    }
    // The `count` notices 23 that follow the one of the connection's first N02.
    std::vector<std::string> StoredNotices(size_t count)
    {
        EXPECT_TRUE(window_.WaitForCode(WN_RESULT_STORED, count + 1));
        std::vector<std::string> texts = Texts(WN_RESULT_STORED);
        texts.erase(texts.begin());
        return texts;
    }
};

// Result data announced in 64 parts needs a buffer of 15.9 MB: without it the result is
// answered 20, not stored and not counted, and the next result on the connection is.
TEST_F(ResultServerOutOfMemory, AResultWithoutItsBufferIsRefused)
{
    const Frames frames = Joined({{{"N01", N01(1, 0, "A.bmp", "img")}},
                                  Parts("N00", "", std::string(RESULT_MAX_PARTS, 'd'), 1),
                                  {{"N02", N02("i")}, {"N00", N00(1, 0, 1, "next")}}});
    const std::string got = ExchangeWhileShort(frames, 8 * kMegabyte);
    EXPECT_EQ(got, Reply(1, "N01", 0) + Reply(1, "N00", 20) + Reply(1, "N02", 0) + Reply(1, "N00", 0));
    EXPECT_EQ(StoredNotices(3), (std::vector<std::string>{"1 0 1 0 ", "1 1 2 0 ", "1 1 0 0 "}));
    EXPECT_EQ(context_.receivedResultCount, 1);
    const std::vector<Stored> records = Records(context_.stores[0], 1, 1);
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].data, "next");
    EXPECT_TRUE(records[0].images.empty()) << "the refused result's image went with it";
}

// The same for an image: answered 20 without notice or count; the result is stored without it.
TEST_F(ResultServerOutOfMemory, AnImageWithoutItsBufferIsRefused)
{
    const Frames frames = Joined({Parts("N01", "A.bmp", std::string(RESULT_MAX_PARTS, 'i'), 1),
                                  {{"N01", N01(1, 0, "B.bmp", "ok")}, {"N00", N00(1, 0, 1, "data")}}});
    const std::string got = ExchangeWhileShort(frames, 8 * kMegabyte);
    EXPECT_EQ(got, Reply(1, "N01", 20) + Reply(1, "N01", 0) + Reply(1, "N00", 0));
    EXPECT_EQ(StoredNotices(2), (std::vector<std::string>{"1 0 1 0 ", "1 1 0 0 "}));
    EXPECT_EQ(context_.receivedImageCount, 1);
    const std::vector<Stored> records = Records(context_.stores[0], 1, 1);
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].images, (std::vector<std::pair<std::string, std::string>>{{"B.bmp", "ok"}}));
}

// The store takes over the buffers the server joined a result in: once the reassembly
// buffers were had, no second large block is needed, so a result (and its image) is held and
// answered 00 even when no further large block can be had.
TEST_F(ResultServerOutOfMemory, AJoinedRecordIsHeldWithoutASecondBlock)
{
    const std::string big = Bytes(kMegabyte + 1000, 1);
    for (const bool withImage : {false, true}) {
        SCOPED_TRACE(withImage ? "a large image" : "large data");
        context_.stores[0].RemoveAll();
        context_.receivedResultCount = 0;
        const Frames frames = withImage ? Joined({Parts("N01", "A.bmp", big, 200000), {{"N00", N00(1, 0, 2, "data")}}})
                                        : Parts("N00", "", big, 200000, 2);
        const std::string got = ExchangeWhileShort(frames, kMegabyte, 1);
        EXPECT_EQ(got, withImage ? Reply(1, "N01", 0) + Reply(1, "N00", 0) : Reply(1, "N00", 0));
        const std::vector<Stored> records = Records(context_.stores[0], 1, 2);
        ASSERT_EQ(records.size(), 1u);
        EXPECT_EQ(records[0].data, withImage ? "data" : big);
        EXPECT_EQ(records[0].images.size(), withImage ? 1u : 0u);
        EXPECT_EQ(context_.receivedResultCount, 1);
    }
}

// Image information that cannot be kept is answered 20 without notice; the result that
// follows is stored without it.
TEST_F(ResultServerOutOfMemory, ImageInformationThatCannotBeKeptIsRefused)
{
    const std::string got = ExchangeWhileShort({{"N02", N02(Bytes(200000, 2))}}, 150000, 0,
                                               {{"N01", N01(1, 0, "A.bmp", "img")}, {"N00", N00(1, 0, 3, "d")}}, 1);
    EXPECT_EQ(got, Reply(1, "N02", 20) + Reply(1, "N01", 0) + Reply(1, "N00", 0));
    EXPECT_EQ(StoredNotices(2), (std::vector<std::string>{"1 0 1 0 ", "1 3 0 0 "}));
    const std::vector<Stored> records = Records(context_.stores[0], 1, 3);
    ASSERT_EQ(records.size(), 1u);
    EXPECT_TRUE(records[0].info.empty());
    EXPECT_EQ(records[0].images.size(), 1u);
}

// The writer's removal of the records it has written takes them all out even when there is no
// memory to list them: a record left behind would be written a second time.
TEST(ResultStoreOutOfMemory, TheRecordsAskedForAreRemovedWithoutRoomToListThem)
{
    CResultBuffers buffers;
    CResultStore store(&buffers);
    for (int i = 0; i < 20; ++i)
        ASSERT_EQ(store.AddRecord(1, 1, HeldResult{ResultBytes(1, static_cast<char>('a' + i)), {}, {}, {}, {}}),
                  RESULT_STORE_OK);
    int removed = 0;
    {
        const MemoryRunsOut shortOfMemory(16);
        removed = store.RemoveFirstRecords(1, 1, 16);
    }
    EXPECT_EQ(removed, 16);
    ASSERT_EQ(store.GetRecordCount(1, 1), 4);
    ResultRecord first;
    ASSERT_EQ(store.GetFirstRecord(1, 1, &first), RESULT_STORE_OK);
    EXPECT_EQ(std::string(first.data, first.dataLength), "q");
    EXPECT_EQ(buffers.StoredBytes(), 4u);
}

} // namespace
