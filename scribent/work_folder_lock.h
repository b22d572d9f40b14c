#pragma once
// The work folder belongs to one window at a time: the window that holds a project's copies
// in it keeps an flock on the folder itself, so a second window of the program (in this
// process or another) cannot overwrite or delete those copies. The kernel drops the lock when
// its holder ends however it ends, so a crashed window never leaves the folder locked.
#include <string>

#include "platform/unique_fd.h"

class WorkFolderLock {
public:
    enum class Result {
        Held,   // this object holds the folder
        InUse,  // another holder has it
        Failed, // the folder cannot be opened (errno tells why)
    };

    // Takes the folder, which must exist; a folder already held stays held. A lock on a
    // folder that was since removed and made anew is given up and taken on the new one.
    Result Take(const std::string& folder);
    void Release();
    bool IsHeld() const { return fd_.IsOpen(); }

private:
    UniqueFd fd_;
};
