#include "platform/named_sync.h"

#include <map>

namespace {

// The objects of one kind by name. The registry holds them weakly: an object lives while a
// user holds it, and the next Open after the last user let go makes a fresh one, as a kernel
// object goes with its last handle.
template <typename Object>
class Registry {
public:
    // make(name) creates the object when the name has none.
    template <typename Make>
    std::shared_ptr<Object> Open(std::string_view name, Make make)
    {
        std::lock_guard<std::mutex> lock(mutex_);
        auto found = objects_.find(name);
        if (found != objects_.end()) {
            if (std::shared_ptr<Object> existing = found->second.lock())
                return existing;
        }
        // Names of objects nobody holds any more are dropped as they are met.
        std::erase_if(objects_, [](const auto& entry) { return entry.second.expired(); });
        std::shared_ptr<Object> object = make(std::string(name));
        objects_.emplace(std::string(name), object);
        return object;
    }

private:
    std::mutex mutex_;
    std::map<std::string, std::weak_ptr<Object>, std::less<>> objects_;
};

} // namespace

std::shared_ptr<NamedMutex> NamedMutex::Open(std::string_view name)
{
    static Registry<NamedMutex> registry;
    return registry.Open(name, [](std::string n) { return std::shared_ptr<NamedMutex>(new NamedMutex(std::move(n))); });
}

std::shared_ptr<NamedEvent> NamedEvent::Open(std::string_view name)
{
    static Registry<NamedEvent> registry;
    return registry.Open(name, [](std::string n) { return std::shared_ptr<NamedEvent>(new NamedEvent(std::move(n))); });
}

void NamedEvent::Set()
{
    {
        std::lock_guard<std::mutex> lock(mutex_);
        set_ = true;
    }
    changed_.notify_one();
}

void NamedEvent::Reset()
{
    std::lock_guard<std::mutex> lock(mutex_);
    set_ = false;
}

void NamedEvent::Wait()
{
    std::unique_lock<std::mutex> lock(mutex_);
    changed_.wait(lock, [this] { return set_; });
    set_ = false;
}

bool NamedEvent::WaitFor(std::chrono::milliseconds timeout)
{
    std::unique_lock<std::mutex> lock(mutex_);
    if (!changed_.wait_for(lock, timeout, [this] { return set_; }))
        return false;
    set_ = false;
    return true;
}
