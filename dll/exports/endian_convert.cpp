#include "dll/exports/endian_convert.h"

#include <vector>

#include "dll/exports/data_version.h"
#include "dll/exports/destination_batch.h"
#include "dll/exports/object_files.h"
#include "dll/exports/record_file.h"
#include "dll/exports/result_codes.h"
#include "dll/objtype/object_inf.h"
#include "dll/objtype/objtype_setting.h"
#include "dll/system/system_conv.h"
#include "platform/files.h"
#include "platform/find_files.h"
#include "platform/names.h"
#include "platform/same_folder.h"

namespace {

constexpr char kImageExtension[] = ".bmp";

// True when two of the source's files of one kind would be written as one (FoundNameOneFile).
bool SourcesNameOneFile(const std::string& source, const char* extension)
{
    return FoundNameOneFile(FindFiles(source + "*" + extension));
}

int StageSystemFile(DestinationBatch& batch, const std::string& sourceFolder, int flag)
{
    CSystemConv conv;
    return batch.AddSwapped(conv, kSystemSize, FileNameInFolder(sourceFolder, kSystemFileName), sourceFolder, flag);
}

int StageObjtypeFiles(DestinationBatch& batch, const std::string& sourceFolder, int flag)
{
    CObjtypeSettingConv conv;
    return batch.AddAllSwapped(conv, kObjtypeSettingSize, ".typ", sourceFolder, flag);
}

int StageObjectInfFiles(DestinationBatch& batch, const std::string& sourceFolder, int flag)
{
    CObjectInfConv conv;
    return batch.AddAllSwapped(conv, kObjectInfSize, ".inf", sourceFolder, flag);
}

int StageRefImgInfFiles(DestinationBatch& batch, const std::string& sourceFolder, int flag)
{
    CRefImgInfConv conv;
    return batch.AddAllSwapped(conv, kRefImgInfSize, ".bif", sourceFolder, flag);
}

// Every file the pattern finds, copied as it is into the batch.
int StageMatchingFiles(DestinationBatch& batch, const std::string& pattern)
{
    const std::string folder = FolderOf(pattern);
    const std::vector<FolderEntry> found = FindFiles(pattern);
    // Two that would be copied over one file are refused before either is.
    if (FoundNameOneFile(found))
        return kResultDestNotCreatable;
    for (const FolderEntry& entry : found)
        if (!entry.isFolder)
            if (const int result = batch.AddCopy(folder, entry.name); result != kResultOk)
                return result;
    return kResultOk;
}

// One kind of file swapped on its own, whole or not at all.
int SwapKind(int (*stage)(DestinationBatch&, const std::string&, int), const std::string& sourceFolder,
             const std::string& destinationFolder, int flag)
{
    DestinationBatch batch(destinationFolder);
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
    DestinationBatch batch(destinationFolder);
    const int result = StageMatchingFiles(batch, pattern);
    return result != kResultOk ? result : batch.Commit();
}

int ConvertFolderByteOrder(const std::string& sourceFolder, const std::string& destinationFolder, uint8_t endian,
                           int flag)
{
    // A folder converted in place, by whatever path: its images and other files stay as they are.
    const bool inPlace = IsSameFolder(sourceFolder, destinationFolder);
    if (endian == 0)
        return inPlace ? kResultOk : CopyMatchingFiles(sourceFolder + "*.*", destinationFolder);
    // Two sources that would be written as one, images included, are refused before any file
    // is read or written.
    for (const ObjectFileKind kind : kObjectFileKinds)
        if (SourcesNameOneFile(sourceFolder, NamesOf(kind).extension))
            return kResultDestNotCreatable;
    if (!inPlace && SourcesNameOneFile(sourceFolder, kImageExtension))
        return kResultDestNotCreatable;
    // The four kinds and the images in one batch: the destination's files change only once
    // every one is ready.
    DestinationBatch batch(destinationFolder);
    for (const auto stage : {&StageSystemFile, &StageObjtypeFiles, &StageObjectInfFiles, &StageRefImgInfFiles})
        if (const int result = stage(batch, sourceFolder, flag); result != kResultOk)
            return result;
    if (!inPlace)
        if (const int result = StageMatchingFiles(batch, sourceFolder + "*" + kImageExtension); result != kResultOk)
            return result;
    return batch.Commit();
}

int EndianConvertFolder(const std::string& sourceFolder, const std::string& destinationFolder)
{
    uint8_t endian = 0;
    if (const int result = ReadEndianByte(sourceFolder, endian); result != kResultOk)
        return result;
    return ConvertFolderByteOrder(sourceFolder, destinationFolder, endian, 1);
}
