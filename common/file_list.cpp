/*
 * Collects the files a wildcard search finds and answers lookups by index or by name. ListFolder
 * filters the search results and passes each accepted one to AddEntry, which appends it to the
 * list the lookups read. The lookups return pointers into that list, so a caller must not keep
 * them across a later listing, addition or removal.
 */
#include "common/file_list.h"

#include <new>

#include "platform/files.h"
#include "platform/find_files.h"

namespace {

constexpr const char* kListBufferLostEnglish = "The list buffer was lost.";

} // namespace

bool CFileList::ListFolder(const std::string& folder, const std::string& pattern, bool append)
{
    if (!append)
        RemoveAll();
    folder_ = folder;
    pattern_ = pattern;
    // The list and the remembered folder and pattern have already changed by this point.
    if (folder.empty())
        return true;
    // The search text is folder + pattern: what follows its last '/' is the wildcard. A
    // search that cannot start lists nothing.
    const std::string search = folder + pattern;
    // Files are tested in the folder really searched, while entries keep the caller's text; the
    // two differ when folder lacks its final '/'.
    const std::string searchFolder = FolderOf(search);
    const std::vector<FolderEntry> found = FindFiles(search);
    int examined = 0;
    for (const FolderEntry& entry : found) {
        // Tested before counting, so a folder of exactly kMaxExamined entries brings no message.
        if (examined == kMaxExamined) {
            if (messages_)
                messages_->ShowMessage(
                    {kListBufferLostText, kListErrorCaption, MessageOwner::None, {}, kListBufferLostEnglish, {}});
            break;
        }
        ++examined;
        const bool hidden = !entry.name.empty() && entry.name.front() == '.';
        if (entry.isFolder || hidden || !FileExists(searchFolder + entry.name))
            continue;
        AddEntry(folder, entry.name); // an entry that finds no memory is skipped
    }
    return true;
}

bool CFileList::AddEntry(const std::string& folder, const std::string& name)
{
    // A push_back that runs out of memory leaves the existing entries as they were.
    try {
        entries_.push_back({name, folder});
    } catch (const std::bad_alloc&) {
        return false;
    }
    return true;
}

void CFileList::RemoveAll()
{
    entries_.clear();
}

const std::string* CFileList::GetName(int index) const
{
    return index >= 0 && index < GetCount() ? &entries_[static_cast<size_t>(index)].name : nullptr;
}

const std::string* CFileList::GetFolder(int index) const
{
    return index >= 0 && index < GetCount() ? &entries_[static_cast<size_t>(index)].folder : nullptr;
}

const std::string* CFileList::FindFolderOf(std::string_view name) const
{
    for (const Entry& entry : entries_)
        if (entry.name == name)
            return &entry.folder;
    return nullptr;
}
