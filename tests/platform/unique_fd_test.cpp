#include "platform/unique_fd.h"

#include <fcntl.h>

#include <gtest/gtest.h>

namespace {

bool IsOpenDescriptor(int fd)
{
    return ::fcntl(fd, F_GETFD) != -1;
}

TEST(UniqueFd, ClosesOnceWhateverWayItGoes)
{
    int raw = -1;
    {
        UniqueFd fd(::open("/dev/null", O_RDONLY | O_CLOEXEC));
        ASSERT_TRUE(fd.IsOpen());
        raw = fd.Get();
        // A move hands the descriptor on and leaves nothing behind to close.
        UniqueFd moved(std::move(fd));
        EXPECT_FALSE(fd.IsOpen());
        EXPECT_EQ(moved.Get(), raw);
        UniqueFd assigned;
        assigned = std::move(moved);
        EXPECT_EQ(assigned.Get(), raw);
        EXPECT_TRUE(IsOpenDescriptor(raw));
    }
    EXPECT_FALSE(IsOpenDescriptor(raw));

    // Release gives it up without closing; Reset closes what was held and takes the new one.
    UniqueFd fd(::open("/dev/null", O_RDONLY | O_CLOEXEC));
    const int released = fd.Release();
    EXPECT_FALSE(fd);
    EXPECT_TRUE(IsOpenDescriptor(released));
    fd.Reset(released);
    const int other = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
    fd.Reset(other);
    EXPECT_FALSE(IsOpenDescriptor(released));
    EXPECT_EQ(fd.Get(), other);
    // A failed open (-1) holds nothing.
    fd.Reset(-1);
    EXPECT_FALSE(IsOpenDescriptor(other));
    EXPECT_EQ(UniqueFd(-5).Get(), -1);
}

} // namespace
