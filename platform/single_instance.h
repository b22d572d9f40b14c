#pragma once
// One running instance of a program per user: the first start holds the name's lock
// (NamedLock) and listens on a local socket of the same name in the lock folder; a later
// start finds the lock held, asks the first over that socket to come forward, and ends.
#include <string>
#include <string_view>

#include "platform/named_lock.h"
#include "platform/unique_fd.h"

class CSingleInstance {
public:
    enum class Start {
        First,     // this process holds the name now
        Forwarded, // another instance holds it; it was asked to come forward when it listens
        Failed,    // the lock folder or the lock file could not be used
    };

    CSingleInstance() = default;
    CSingleInstance(const CSingleInstance&) = delete;
    CSingleInstance& operator=(const CSingleInstance&) = delete;

    Start Acquire(std::string_view name, std::string* error = nullptr);

    // The first instance's listening socket (non-blocking, close-on-exec), readable while a
    // request waits; -1 when none is open. Requests made before anyone looks wait in it.
    int RequestSocket() const { return listener_.Get(); }
    // Takes every request that waits; returns how many there were.
    int TakeRequests();

private:
    NamedLock lock_;
    UniqueFd listener_;
};
