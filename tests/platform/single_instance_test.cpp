// One instance per name: the first start holds it and hears every later start's request to
// come forward, requests made before it looks included; a start after the first has ended
// is a first start again.
#include <sys/socket.h>

#include <gtest/gtest.h>

#include "platform/single_instance.h"
#include "tests/common/scoped_environment.h"

namespace {

TEST(SingleInstance, LaterStartsAskTheFirstToComeForward)
{
    ScopedLockFolder locks;
    CSingleInstance first;
    ASSERT_EQ(first.Acquire("Test-Mutex"), CSingleInstance::Start::First);
    ASSERT_GE(first.RequestSocket(), 0);
    EXPECT_EQ(first.TakeRequests(), 0) << "nobody asked yet";

    for (int i = 0; i < 2; ++i) {
        CSingleInstance later;
        EXPECT_EQ(later.Acquire("Test-Mutex"), CSingleInstance::Start::Forwarded);
        EXPECT_LT(later.RequestSocket(), 0) << "only the first listens";
    }
    EXPECT_EQ(first.TakeRequests(), 2);
    EXPECT_EQ(first.TakeRequests(), 0);

    CSingleInstance otherName;
    EXPECT_EQ(otherName.Acquire("Other-Mutex"), CSingleInstance::Start::First);
}

TEST(SingleInstance, AStartAfterTheFirstEndedIsFirstAgain)
{
    ScopedLockFolder locks;
    {
        CSingleInstance first;
        ASSERT_EQ(first.Acquire("Test-Mutex"), CSingleInstance::Start::First);
    }
    // The socket file of the ended instance is still there; it does not stand in the way.
    CSingleInstance again;
    ASSERT_EQ(again.Acquire("Test-Mutex"), CSingleInstance::Start::First);
    CSingleInstance later;
    EXPECT_EQ(later.Acquire("Test-Mutex"), CSingleInstance::Start::Forwarded);
    EXPECT_EQ(again.TakeRequests(), 1);
}

TEST(SingleInstance, ANameThatWouldLeaveTheLockFolderFails)
{
    ScopedLockFolder locks;
    CSingleInstance instance;
    std::string error;
    EXPECT_EQ(instance.Acquire("../escape", &error), CSingleInstance::Start::Failed);
    EXPECT_FALSE(error.empty());
}

} // namespace
