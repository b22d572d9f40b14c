#include "platform/in_order_jobs.h"

#include <system_error>
#include <utility>

InOrderJobs::InOrderJobs(size_t depth) : depth_(depth == 0 ? 1 : depth)
{
    try {
        thread_ = std::thread([this] { Run(); });
    } catch (const std::system_error&) {
        // No thread: Add runs each job itself.
    }
}

InOrderJobs::~InOrderJobs()
{
    {
        const std::lock_guard lock(mutex_);
        closing_ = true;
    }
    changed_.notify_all();
    if (thread_.joinable())
        thread_.join();
}

bool InOrderJobs::Add(std::function<bool()> job)
{
    if (!thread_.joinable()) {
        if (failed_)
            return false;
        failed_ = !Ran(job);
        return !failed_;
    }
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return failed_ || queued_.size() < depth_; });
    if (failed_)
        return false;
    queued_.push_back(std::move(job));
    lock.unlock();
    changed_.notify_all();
    return true;
}

bool InOrderJobs::Finish()
{
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return queued_.empty() && !running_; });
    return !failed_;
}

bool InOrderJobs::Ran(const std::function<bool()>& job) noexcept
{
    // A job that throws has failed: on the line's own thread an exception would end the
    // program, and no caller need guard its jobs for that.
    try {
        return job();
    } catch (...) {
        return false;
    }
}

void InOrderJobs::Run()
{
    std::unique_lock lock(mutex_);
    for (;;) {
        changed_.wait(lock, [this] { return closing_ || !queued_.empty(); });
        if (queued_.empty())
            return; // closing, every job given has ended
        std::function<bool()> job = std::move(queued_.front());
        queued_.pop_front();
        running_ = true;
        lock.unlock();
        const bool done = Ran(job);
        job = nullptr; // what the job holds goes before the next waits
        lock.lock();
        running_ = false;
        if (!done) {
            failed_ = true;
            queued_.clear();
        }
        changed_.notify_all();
    }
}
