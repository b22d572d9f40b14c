#pragma once
// Named synchronisation objects of one process. Opening a name gives every caller in the
// process the same object for as long as someone holds it, as opening a named kernel object
// does, so two classes that agree on a name ("DataList0") wait on one mutex without knowing
// each other. The objects are process memory, a mutex and a condition variable; the name is
// kept for diagnostics. Nothing here is visible to other processes (NamedLock is).
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

// A mutex that a thread takes and releases (Lockable, so std::unique_lock and
// std::lock_guard take it). Not recursive: a thread that holds it must not take it again.
class NamedMutex {
public:
    // The process's mutex of that name, created unowned on first use.
    static std::shared_ptr<NamedMutex> Open(std::string_view name);

    NamedMutex(const NamedMutex&) = delete;
    NamedMutex& operator=(const NamedMutex&) = delete;

    void lock() { mutex_.lock(); }
    bool try_lock() { return mutex_.try_lock(); }
    void unlock() { mutex_.unlock(); }

    const std::string& Name() const { return name_; }

private:
    explicit NamedMutex(std::string name) : name_(std::move(name)) {}

    std::string name_;
    std::mutex mutex_;
};

// An auto-reset event: Set lets exactly one wait through (the one waiting, or the next to
// come), and that wait resets it.
class NamedEvent {
public:
    // The process's event of that name, created unset on first use.
    static std::shared_ptr<NamedEvent> Open(std::string_view name);

    NamedEvent(const NamedEvent&) = delete;
    NamedEvent& operator=(const NamedEvent&) = delete;

    void Set();
    void Reset();
    // Waits without limit until the event is set.
    void Wait();
    // False when the time passed without the event being set.
    bool WaitFor(std::chrono::milliseconds timeout);

    const std::string& Name() const { return name_; }

private:
    explicit NamedEvent(std::string name) : name_(std::move(name)) {}

    std::string name_;
    std::mutex mutex_;
    std::condition_variable changed_;
    bool set_ = false;
};
