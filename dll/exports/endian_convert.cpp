#include "dll/exports/endian_convert.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <utility>
#include <vector>

#include "dll/exports/data_version.h"
#include "dll/exports/object_files.h"
#include "dll/exports/record_file.h"
#include "dll/exports/result_codes.h"
#include "dll/objtype/object_inf.h"
#include "dll/objtype/objtype_setting.h"
#include "dll/system/system_conv.h"
#include "platform/files.h"
#include "platform/find_files.h"
#include "platform/format.h"
#include "platform/names.h"

namespace {

constexpr char kImageExtension[] = ".bmp";

// True when two of the files found would be written as one file: their names are one
// without regard to case ("a.inf" and "A.inf"), as the file each replaces is chosen
// (FileNameAmong), so the later would be written over the earlier.
bool FoundNameOneFile(const std::vector<FolderEntry>& found)
{
    std::vector<std::string> names;
    for (const FolderEntry& entry : found)
        if (!entry.isFolder) // a folder is refused as a source that cannot be read
            names.push_back(entry.name);
    return AnyNameTwice(std::move(names));
}

// The same for the files of one kind in the source folder.
bool SourcesNameOneFile(const std::string& source, const char* extension)
{
    return FoundNameOneFile(FindFiles(source + "*" + extension));
}

// Swapped records wait in scratch files beside their destinations and replace them only
// once every record of the set is swapped: a set that fails half-way (a short file, a full
// disk) is left as it was, in one byte order, and no scratch file stays behind.
class SwapBatch {
public:
    explicit SwapBatch(std::string destination) : destination_(std::move(destination))
    {
        ListFolder(destination_, present_);
    }
    SwapBatch(const SwapBatch&) = delete;
    SwapBatch& operator=(const SwapBatch&) = delete;
    ~SwapBatch()
    {
        for (const Staged& file : staged_)
            RemoveFile(file.scratch);
    }

    // One file's record read, swapped and written to a scratch file: the whole record is read
    // before anything is written, so the folders may be one. A file of any size costs no more
    // than its record.
    int Add(CRecordConv& conv, size_t size, const std::string& name, const std::string& source, int flag)
    {
        std::string bytes;
        if (!ReadRecordBytes(source + name, size, bytes))
            return kResultSourceNotOpenable;
        if (bytes.size() < size)
            return kResultSourceTooShort;
        bytes.resize(size);
        conv.SwapBytes(bytes.data(), flag, -1);
        const std::string target = FileNameAmong(present_, name);
        // A folder in the file's place (whatever the case of its name) could not be replaced at
        // the end: refused before.
        if (std::any_of(present_.begin(), present_.end(),
                        [&](const FolderEntry& e) { return e.isFolder && EqualsNoCase(e.name, target); }))
            return kResultDestNotCreatable;
        Staged file{destination_ + "." + name + Format(".%d-%zu.swap", static_cast<int>(::getpid()), staged_.size()),
                    destination_ + target};
        if (!WriteWholeFile(file.scratch, bytes))
            return kResultDestNotCreatable;
        staged_.push_back(std::move(file));
        return kResultOk;
    }

    int AddAll(CRecordConv& conv, size_t size, const char* extension, const std::string& source, int flag)
    {
        if (SourcesNameOneFile(source, extension))
            return kResultDestNotCreatable;
        for (const FolderEntry& entry : FindFiles(source + "*" + extension))
            if (const int result = Add(conv, size, entry.name, source, flag); result != kResultOk)
                return result;
        return kResultOk;
    }

    // Every scratch file over its destination.
    int Commit()
    {
        int result = kResultOk;
        for (const Staged& file : staged_) {
            if (result == kResultOk && std::rename(file.scratch.c_str(), file.target.c_str()) != 0)
                result = kResultDestNotCreatable;
            if (result != kResultOk)
                RemoveFile(file.scratch);
        }
        staged_.clear();
        return result;
    }

private:
    struct Staged {
        std::string scratch, target;
    };
    std::string destination_;
    std::vector<FolderEntry> present_; // a file is written over the one of its name, whatever its case
    std::vector<Staged> staged_;
};

int StageSystemFile(SwapBatch& batch, const std::string& sourceFolder, int flag)
{
    CSystemConv conv;
    return batch.Add(conv, kSystemSize, FileNameInFolder(sourceFolder, kSystemFileName), sourceFolder, flag);
}

int StageObjtypeFiles(SwapBatch& batch, const std::string& sourceFolder, int flag)
{
    CObjtypeSettingConv conv;
    return batch.AddAll(conv, kObjtypeSettingSize, ".typ", sourceFolder, flag);
}

int StageObjectInfFiles(SwapBatch& batch, const std::string& sourceFolder, int flag)
{
    CObjectInfConv conv;
    return batch.AddAll(conv, kObjectInfSize, ".inf", sourceFolder, flag);
}

int StageRefImgInfFiles(SwapBatch& batch, const std::string& sourceFolder, int flag)
{
    CRefImgInfConv conv;
    return batch.AddAll(conv, kRefImgInfSize, ".bif", sourceFolder, flag);
}

// One kind of file swapped on its own, whole or not at all.
int SwapKind(int (*stage)(SwapBatch&, const std::string&, int), const std::string& sourceFolder,
             const std::string& destinationFolder, int flag)
{
    SwapBatch batch(destinationFolder);
    const int result = stage(batch, sourceFolder, flag);
    return result != kResultOk ? result : batch.Commit();
}

} // namespace

int ReadEndianByte(const std::string& folder, uint8_t& endian)
{
    std::string bytes;
    if (!ReadRecordBytes(folder + FileNameInFolder(folder, kSystemFileName), kSystemSize, bytes))
        return kResultSourceNotOpenable;
    char version[kVersionTextSize + 1] = {};
    return ReadSystemVersion(bytes, version, endian);
}

int SwapSystemFile(const std::string& sourceFolder, const std::string& destinationFolder, int flag)
{
    return SwapKind(&StageSystemFile, sourceFolder, destinationFolder, flag);
}

int SwapObjtypeFiles(const std::string& sourceFolder, const std::string& destinationFolder, int flag)
{
    return SwapKind(&StageObjtypeFiles, sourceFolder, destinationFolder, flag);
}

int SwapObjectInfFiles(const std::string& sourceFolder, const std::string& destinationFolder, int flag)
{
    return SwapKind(&StageObjectInfFiles, sourceFolder, destinationFolder, flag);
}

int SwapRefImgInfFiles(const std::string& sourceFolder, const std::string& destinationFolder, int flag)
{
    return SwapKind(&StageRefImgInfFiles, sourceFolder, destinationFolder, flag);
}

int CopyMatchingFiles(const std::string& pattern, const std::string& destinationFolder)
{
    const std::string folder = FolderOf(pattern);
    const std::vector<FolderEntry> found = FindFiles(pattern);
    // Two that would be copied over one file are refused before either is.
    if (FoundNameOneFile(found))
        return kResultDestNotCreatable;
    // A copy replaces the destination's file of its name whatever the case of that name.
    std::vector<FolderEntry> present;
    ListFolder(destinationFolder, present);
    std::string bytes;
    for (const FolderEntry& entry : found) {
        if (entry.isFolder)
            continue;
        // A source that cannot be read (a pipe, a device) is the source's fault, not the destination's.
        if (!ReadWholeFile(folder + entry.name, bytes))
            return kResultSourceNotOpenable;
        if (!WriteWholeFile(destinationFolder + FileNameAmong(present, entry.name), bytes, nullptr, true,
                            LinkAtPath::Replace))
            return kResultDestNotCreatable;
    }
    return kResultOk;
}

int ConvertFolderByteOrder(const std::string& sourceFolder, const std::string& destinationFolder, uint8_t endian,
                           int flag)
{
    if (endian == 0)
        return sourceFolder == destinationFolder ? kResultOk : CopyMatchingFiles(sourceFolder + "*.*", destinationFolder);
    // Two sources that would be written as one, images included, are refused before any file
    // is read or written.
    for (const ObjectFileKind kind : kObjectFileKinds)
        if (SourcesNameOneFile(sourceFolder, NamesOf(kind).extension))
            return kResultDestNotCreatable;
    if (SourcesNameOneFile(sourceFolder, kImageExtension))
        return kResultDestNotCreatable;
    // The four kinds in one batch: the destination's files change only once all are swapped.
    SwapBatch batch(destinationFolder);
    for (const auto stage : {&StageSystemFile, &StageObjtypeFiles, &StageObjectInfFiles, &StageRefImgInfFiles})
        if (const int result = stage(batch, sourceFolder, flag); result != kResultOk)
            return result;
    if (const int result = batch.Commit(); result != kResultOk)
        return result;
    return CopyMatchingFiles(sourceFolder + "*" + kImageExtension, destinationFolder);
}

int EndianConvertFolder(const std::string& sourceFolder, const std::string& destinationFolder)
{
    uint8_t endian = 0;
    if (const int result = ReadEndianByte(sourceFolder, endian); result != kResultOk)
        return result;
    return ConvertFolderByteOrder(sourceFolder, destinationFolder, endian, 1);
}
