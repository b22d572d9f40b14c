#pragma once
// The plain files of one folder that match a wildcard, as (file name, folder) entries in
// the one listing order of the suite. Folders, hidden (dot) files and anything that is no
// regular file are left out. A listing examines at most 25,001 entries; when more remain
// the caller is told "The list buffer was lost." and keeps what was listed.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "common/message_sink.h"

class CFileList {
public:
    // Entries examined by one listing: the first and 25,000 further ones, skipped ones counted.
    static constexpr int kMaxExamined = 25001;
    // The string-table ids of the entry-limit message, which each program's table holds:
    // "The list buffer was lost." with the caption "CFileList error".
    static constexpr uint32_t kListBufferLostText = 3433;
    static constexpr uint32_t kListErrorCaption = 3430;

    // The sink answers the entry-limit message; without one the message is dropped.
    explicit CFileList(MessageSink* messages = nullptr) : messages_(messages) {}

    // Lists folder + pattern, split at its last '/' (so the folder should end with one).
    // Without append the list is emptied first. True also when the folder text is empty or
    // the folder cannot be read (nothing listed).
    bool ListFolder(const std::string& folder, const std::string& pattern, bool append);
    bool AddEntry(const std::string& folder, const std::string& name);
    void RemoveAll();

    int GetCount() const { return static_cast<int>(entries_.size()); }
    // The entry's file name or folder; nullptr when the index is not below the count.
    const std::string* GetName(int index) const;
    const std::string* GetFolder(int index) const;
    // The folder of the first entry named exactly so (case counts); nullptr when none.
    const std::string* FindFolderOf(std::string_view name) const;

    // The folder and pattern of the latest listing.
    const std::string& ListedFolder() const { return folder_; }
    const std::string& ListedPattern() const { return pattern_; }

private:
    struct Entry {
        std::string name;
        std::string folder; // as the caller passed it
    };

    MessageSink* messages_;
    std::vector<Entry> entries_;
    std::string folder_;
    std::string pattern_;
};
