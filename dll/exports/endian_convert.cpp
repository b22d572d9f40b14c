#include "dll/exports/endian_convert.h"

#include "dll/exports/data_version.h"
#include "dll/exports/result_codes.h"
#include "dll/objtype/object_inf.h"
#include "dll/objtype/objtype_setting.h"
#include "dll/system/system_conv.h"
#include "platform/files.h"
#include "platform/find_files.h"

namespace {

// One file read whole, its record swapped and written under the same name: the whole
// record is read before the destination is written, so the folders may be one.
int SwapFile(CRecordConv& conv, size_t size, const std::string& name, const std::string& source,
             const std::string& destination, int flag)
{
    std::string bytes;
    if (!ReadWholeFile(source + name, bytes))
        return kResultSourceNotOpenable;
    if (bytes.size() < size)
        return kResultSourceTooShort;
    bytes.resize(size);
    conv.SwapBytes(bytes.data(), flag, -1);
    return WriteWholeFile(destination + name, bytes) ? kResultOk : kResultDestNotCreatable;
}

int SwapFiles(CRecordConv& conv, size_t size, const char* extension, const std::string& source,
              const std::string& destination, int flag)
{
    for (const FolderEntry& entry : FindFiles(source + "*" + extension))
        if (const int result = SwapFile(conv, size, entry.name, source, destination, flag); result != kResultOk)
            return result;
    return kResultOk;
}

} // namespace

int ReadEndianByte(const std::string& folder, uint8_t& endian)
{
    std::string bytes;
    if (!ReadWholeFile(folder + "system.sys", bytes))
        return kResultSourceNotOpenable;
    char version[kVersionTextSize + 1] = {};
    return ReadSystemVersion(bytes, version, endian);
}

int SwapSystemFile(const std::string& sourceFolder, const std::string& destinationFolder, int flag)
{
    CSystemConv conv;
    return SwapFile(conv, kSystemSize, "system.sys", sourceFolder, destinationFolder, flag);
}

int SwapObjtypeFiles(const std::string& sourceFolder, const std::string& destinationFolder, int flag)
{
    CObjtypeSettingConv conv;
    return SwapFiles(conv, kObjtypeSettingSize, ".typ", sourceFolder, destinationFolder, flag);
}

int SwapObjectInfFiles(const std::string& sourceFolder, const std::string& destinationFolder, int flag)
{
    CObjectInfConv conv;
    return SwapFiles(conv, kObjectInfSize, ".inf", sourceFolder, destinationFolder, flag);
}

int SwapRefImgInfFiles(const std::string& sourceFolder, const std::string& destinationFolder, int flag)
{
    CRefImgInfConv conv;
    return SwapFiles(conv, kRefImgInfSize, ".bif", sourceFolder, destinationFolder, flag);
}

int CopyMatchingFiles(const std::string& pattern, const std::string& destinationFolder)
{
    const std::string folder = FolderOf(pattern);
    std::string bytes;
    for (const FolderEntry& entry : FindFiles(pattern)) {
        if (entry.isFolder)
            continue;
        // A source that cannot be read (a pipe, a device) is the source's fault, not the destination's.
        if (!ReadWholeFile(folder + entry.name, bytes))
            return kResultSourceNotOpenable;
        if (!WriteWholeFile(destinationFolder + entry.name, bytes))
            return kResultDestNotCreatable;
    }
    return kResultOk;
}

int ConvertFolderByteOrder(const std::string& sourceFolder, const std::string& destinationFolder, uint8_t endian,
                           int flag)
{
    if (endian == 0)
        return sourceFolder == destinationFolder ? kResultOk : CopyMatchingFiles(sourceFolder + "*.*", destinationFolder);
    for (const auto step : {&SwapSystemFile, &SwapObjtypeFiles, &SwapObjectInfFiles, &SwapRefImgInfFiles})
        if (const int result = step(sourceFolder, destinationFolder, flag); result != kResultOk)
            return result;
    return CopyMatchingFiles(sourceFolder + "*.bmp", destinationFolder);
}

int EndianConvertFolder(const std::string& sourceFolder, const std::string& destinationFolder)
{
    uint8_t endian = 0;
    if (const int result = ReadEndianByte(sourceFolder, endian); result != kResultOk)
        return result;
    return ConvertFolderByteOrder(sourceFolder, destinationFolder, endian, 1);
}
