#include "platform/in_order_jobs.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <future>
#include <memory>
#include <new>
#include <numeric>
#include <stdexcept>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

namespace {

void Pause()
{
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

TEST(InOrderJobs, RunInTheOrderGivenOnAThreadOfTheirOwn)
{
    std::vector<int> ran;
    std::vector<std::thread::id> threads;
    InOrderJobs jobs(2);
    for (int n = 0; n < 50; ++n)
        ASSERT_TRUE(jobs.Add([&, n] {
            Pause(); // slower than the caller, so that the line fills
            ran.push_back(n);
            threads.push_back(std::this_thread::get_id());
            return true;
        }));
    // Finish waits for the last job: the caller then reads what the jobs wrote.
    EXPECT_TRUE(jobs.Finish());
    std::vector<int> expected(50);
    std::iota(expected.begin(), expected.end(), 0);
    EXPECT_EQ(ran, expected);
    EXPECT_TRUE(std::none_of(threads.begin(), threads.end(),
                             [](std::thread::id id) { return id == std::this_thread::get_id(); }));

    // More jobs may follow a Finish.
    ASSERT_TRUE(jobs.Add([&] { ran.push_back(50); return true; }));
    EXPECT_TRUE(jobs.Finish());
    EXPECT_EQ(ran.back(), 50);
}

// A job fails by returning false or by throwing: either way the line stops, and an exception
// ends nothing (on the line's own thread it would end the program).
TEST(InOrderJobs, AFailedJobDropsEveryJobAfterIt)
{
    const struct {
        const char* what;
        std::function<bool()> fail;
    } failures[] = {
        {"returns false", [] { return false; }},
        {"runs out of memory", []() -> bool { throw std::bad_alloc(); }},
        {"throws a runtime error", []() -> bool { throw std::runtime_error("disk"); }},
        {"throws something that is no exception", []() -> bool { throw 7; }},
    };
    for (const auto& f : failures) {
        SCOPED_TRACE(f.what);
        std::promise<void> gate;
        std::shared_future<void> opened = gate.get_future().share();
        std::atomic<int> ranBefore{0}, ranAfter{0};
        InOrderJobs jobs(8);
        ASSERT_TRUE(jobs.Add([&] { ++ranBefore; return true; }));
        ASSERT_TRUE(jobs.Add([opened, fail = f.fail] {
            opened.wait(); // the jobs below are queued before this one fails
            return fail();
        }));
        ASSERT_TRUE(jobs.Add([&] { ++ranAfter; return true; }));
        ASSERT_TRUE(jobs.Add([&] { ++ranAfter; return true; }));
        gate.set_value();
        EXPECT_FALSE(jobs.Finish());
        // Once a job has failed, nothing more is taken.
        EXPECT_FALSE(jobs.Add([&] { ++ranAfter; return true; }));
        EXPECT_FALSE(jobs.Finish());
        EXPECT_EQ(ranBefore.load(), 1);
        EXPECT_EQ(ranAfter.load(), 0);
    }
}

// What a job holds lives from its Add until it has run: at most `depth` waiting, one running
// and one in the caller's hand.
TEST(InOrderJobs, HoldAtMostDepthWaitingJobs)
{
    struct Counted {
        std::atomic<int>& alive;
        std::atomic<int>& most;
        Counted(std::atomic<int>& a, std::atomic<int>& m) : alive(a), most(m)
        {
            const int now = ++alive;
            int seen = most.load();
            while (now > seen && !most.compare_exchange_weak(seen, now)) {
            }
        }
        ~Counted() { --alive; }
    };
    std::atomic<int> alive{0}, most{0};
    constexpr size_t kDepth = 2;
    InOrderJobs jobs(kDepth);
    for (int n = 0; n < 40; ++n) {
        auto held = std::make_shared<Counted>(alive, most);
        ASSERT_TRUE(jobs.Add([held] {
            Pause();
            return true;
        }));
    }
    EXPECT_TRUE(jobs.Finish());
    EXPECT_EQ(alive.load(), 0);
    EXPECT_LE(most.load(), static_cast<int>(kDepth) + 2);
    EXPECT_GE(most.load(), 2); // the line did fill: the bound above was put to the test
}

TEST(InOrderJobs, GoingAwayWaitsForTheJobsGiven)
{
    std::atomic<int> ran{0};
    {
        InOrderJobs jobs(4);
        for (int n = 0; n < 20; ++n)
            ASSERT_TRUE(jobs.Add([&] {
                Pause();
                ++ran;
                return true;
            }));
    }
    EXPECT_EQ(ran.load(), 20);
}

} // namespace
