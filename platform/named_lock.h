#pragma once
// Named objects visible to every process of the user: a lock file "<name>.lock" in the
// lock folder, held with flock. The kernel drops the lock when its holder ends however it
// ends, so a crashed program never leaves a stale one; the files are never deleted.
#include <string>
#include <string_view>

#include "platform/unique_fd.h"

class NamedLock {
public:
    enum class CreateResult {
        Created,       // this object now holds the name
        AlreadyExists, // another holder (this process included) has it
        Failed,        // the lock folder or the file could not be used
    };

    NamedLock() = default;
    ~NamedLock() { Release(); }
    NamedLock(const NamedLock&) = delete;
    NamedLock& operator=(const NamedLock&) = delete;

    // Takes the name for as long as this object lives (or until Release). The descriptor is
    // close-on-exec, so a program started by the holder never holds the name with it.
    CreateResult Create(std::string_view name, std::string* error = nullptr);
    void Release();
    bool IsHeld() const { return fd_.IsOpen(); }

private:
    UniqueFd fd_;
};

// True while some process holds the name (a NamedLock of that name exists).
bool NamedLockExists(std::string_view name);
