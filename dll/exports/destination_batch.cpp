#include "dll/exports/destination_batch.h"

#include <fcntl.h>

#include <algorithm>
#include <utility>

#include "dll/engine/record_conv.h"
#include "dll/exports/object_files.h"
#include "dll/exports/record_file.h"
#include "dll/exports/result_codes.h"
#include "platform/find_files.h"
#include "platform/names.h"
#include "platform/unique_fd.h"

bool FoundNameOneFile(const std::vector<FolderEntry>& found)
{
    std::vector<std::string> names;
    for (const FolderEntry& entry : found)
        if (!entry.isFolder) // a folder is refused as a source that cannot be read
            names.push_back(entry.name);
    return AnyNameTwice(std::move(names));
}

DestinationBatch::DestinationBatch(std::string destination) : destination_(std::move(destination))
{
    ListFolder(destination_, present_);
}

std::string DestinationBatch::TargetOf(const std::string& name) const
{
    // Two entries of the name under different cases ("0001.TYP" and "0001.Typ"): whichever one
    // were replaced, the other would keep its old data beside the new, and a later reading of
    // the folder would refuse both. Refused before anything is written.
    const auto sameName = std::count_if(present_.begin(), present_.end(),
                                        [&](const FolderEntry& e) { return EqualsNoCase(e.name, name); });
    if (sameName > 1)
        return {};
    std::string target = FileNameAmong(present_, name);
    // A folder in the file's place, whatever the case of its name, is never replaced.
    if (std::any_of(present_.begin(), present_.end(),
                    [&](const FolderEntry& e) { return e.isFolder && EqualsNoCase(e.name, target); }))
        return {};
    return target;
}

int DestinationBatch::Stage(FileReplacement& file, const std::string& name)
{
    const std::string target = TargetOf(name);
    if (target.empty() || !file.Begin(destination_ + target, nullptr, LinkAtPath::Replace))
        return kResultDestNotCreatable;
    return kResultOk;
}

int DestinationBatch::AddSwapped(CRecordConv& conv, size_t size, const std::string& name, const std::string& source,
                                 int flag)
{
    std::string bytes;
    if (!ReadRecordBytes(source + name, size, bytes))
        return kResultSourceNotOpenable;
    if (bytes.size() < size)
        return kResultSourceTooShort;
    bytes.resize(size);
    conv.SwapBytes(bytes.data(), flag, -1);
    return AddBytes(name, bytes);
}

int DestinationBatch::AddBytes(const std::string& name, std::string_view bytes)
{
    FileReplacement file;
    if (const int result = Stage(file, name); result != kResultOk)
        return result;
    if (!file.Write(bytes) || !file.Finish())
        return kResultDestNotCreatable;
    batch_.Add(std::move(file));
    return kResultOk;
}

int DestinationBatch::AddAllSwapped(CRecordConv& conv, size_t size, const char* extension, const std::string& source,
                                    int flag)
{
    const std::vector<FolderEntry> found = FindFiles(source + "*" + extension);
    if (FoundNameOneFile(found))
        return kResultDestNotCreatable;
    for (const FolderEntry& entry : found)
        if (const int result = AddSwapped(conv, size, entry.name, source, flag); result != kResultOk)
            return result;
    return kResultOk;
}

int DestinationBatch::AddCopy(const std::string& sourceFolder, const std::string& name)
{
    // A source that cannot be read (a pipe, a device) is the source's fault, not the destination's.
    const UniqueFd from = OpenRegularFile(sourceFolder + name, O_RDONLY);
    if (!from)
        return kResultSourceNotOpenable;
    FileReplacement file;
    if (const int result = Stage(file, name); result != kResultOk)
        return result;
    switch (CopyToEnd(from.Get(), file.Fd())) {
    case CopyResult::ReadFailed:
        return kResultSourceNotOpenable;
    case CopyResult::WriteFailed:
        return kResultDestNotCreatable;
    case CopyResult::Copied:
        break;
    }
    if (!file.Finish())
        return kResultDestNotCreatable;
    batch_.Add(std::move(file));
    return kResultOk;
}

int DestinationBatch::Commit()
{
    return batch_.Commit() ? kResultOk : kResultDestNotCreatable;
}
