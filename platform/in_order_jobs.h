#pragma once
// Jobs run one after another, in the order they were given, on a thread of their own: the
// caller prepares the next file while the disk takes the last one. A job that fails (returns
// false or throws) stops the line; the jobs given after it are dropped unrun. At most `depth` jobs wait at a time,
// so what they hold stays small. Where no thread can be started, each job runs in Add.
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

class InOrderJobs {
public:
    explicit InOrderJobs(size_t depth);
    // Waits for the jobs given to end.
    ~InOrderJobs();
    InOrderJobs(const InOrderJobs&) = delete;
    InOrderJobs& operator=(const InOrderJobs&) = delete;

    // Queues job behind the others, waiting while `depth` are queued. False, and job dropped,
    // once a job has failed.
    bool Add(std::function<bool()> job);
    // Waits until every job given has ended; false when one failed. More jobs may follow.
    bool Finish();

private:
    void Run();
    // The job's result; false when it throws.
    static bool Ran(const std::function<bool()>& job) noexcept;

    const size_t depth_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<std::function<bool()>> queued_;
    bool running_ = false; // a job taken from the queue has not ended yet
    bool failed_ = false;
    bool closing_ = false;
    std::thread thread_; // started last, once the members above stand
};
