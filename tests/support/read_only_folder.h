#pragma once
// A folder as a user without write access meets it: read-only while the object lives, and the
// calling thread's file rights cut to a plain owner's, so that root, who passes over permission
// bits, is refused a new file in it as well. Only the calling thread is cut (file capabilities
// are kept per thread): the code under test must make its files on the same thread.
//
// The thread keeps its own user: every file the test made stays its own and reachable, so a
// refusal comes from the folder's mode alone, not from a folder above that another user could
// not pass through.
#include <sys/types.h>

#include <cstdint>
#include <string>
#include <utility>

class ReadOnlyFolder {
public:
    explicit ReadOnlyFolder(std::string folder);
    ~ReadOnlyFolder();
    ReadOnlyFolder(const ReadOnlyFolder&) = delete;
    ReadOnlyFolder& operator=(const ReadOnlyFolder&) = delete;

    // True when this thread can open the folder but is refused a new file in it.
    bool RefusesNewFile() const;
    const std::string& Path() const { return folder_; }

protected:
    // The folder with that mode while the object lives, the rights cut the same way.
    ReadOnlyFolder(std::string folder, mode_t mode);

private:
    std::string folder_;
    mode_t previousMode_ = 0755;
    bool rightsCut_ = false;
    std::uint32_t previousEffective_ = 0; // the thread's effective capabilities 0..31 before
};

// A folder the thread may not list nor enter (mode 0), with the same rights cut, so that root is
// refused too.
class UnreadableFolder : public ReadOnlyFolder {
public:
    explicit UnreadableFolder(std::string folder) : ReadOnlyFolder(std::move(folder), 0) {}
    // True when this thread is refused the folder's listing.
    bool RefusesListing() const;
};
