#include "dll/exports/version_convert.h"

#include <cstdio>
#include <cstring>

#include "dll/exports/bin_to_text.h"
#include "dll/exports/data_version.h"
#include "dll/exports/endian_convert.h"
#include "dll/exports/library_folders.h"
#include "dll/exports/object_files.h"
#include "dll/exports/record_file.h"
#include "dll/exports/result_codes.h"
#include "dll/exports/setting_texts.h"
#include "dll/exports/text_to_bin.h"
#include "dll/exports/version_warning.h"
#include "dll/system/system_conv.h"
#include "platform/files.h"
#include "platform/numbers.h"
#include "platform/shared_library.h"

namespace {

constexpr int32_t kOldRefImgInfVersion = 3000000; // .bif files of 48 bytes before it
constexpr int32_t kSystemVersion4End = 4000000;  // the gray search loses angle detection above it

// Data versions whose library number is not the version's own number (rows end with 0).
struct VersionDll {
    const char* version;
    int number;
};
constexpr VersionDll kVersionDllTable[] = {{"1000728", 1}, {"", 0}};

using FolderExport = int (*)(const char*, int);

// Runs an export of the library of another data version on a folder and unloads it again.
// A library that lacks the export serves no conversion: 9.
int RunInVersionLibrary(const char* version, const char* exportName, const std::string& folder, int mode)
{
    void* library = nullptr;
    if (const int result = LoadVersionLibrary(version, &library); result != kResultOk)
        return result;
    const auto function = reinterpret_cast<FolderExport>(LibrarySymbol(library, exportName));
    const int result = function ? function(folder.c_str(), mode) : kResultNoLibrary;
    FreeLibrary(library);
    return result;
}

} // namespace

int ReadDataVersions(const std::string& folder, char sourceVersion[9], char targetVersion[9], uint8_t* endian,
                     int mode)
{
    const bool againstTemp = mode == 0 || mode == 1;
    std::memset(sourceVersion, 0, kVersionTextSize + 1);
    if (againstTemp)
        std::memset(targetVersion, 0, kVersionTextSize + 1);
    std::string system, temp;
    // Only the start of each that holds the version and the Endian byte is read.
    if (!ReadRecordBytes(folder + FileNameInFolder(folder, kSystemFileName), kSystemSize, system) ||
        (againstTemp && !ReadRecordBytes(folder + FileNameInFolder(folder, kSystemTempFileName), kSystemSize, temp)))
        return kResultSourceNotOpenable;
    int result = kResultOk;
    if (againstTemp) {
        if (!ReadVersionText(system, sourceVersion) || !ReadVersionText(temp, targetVersion))
            return kResultSourceTooShort;
        if (std::strcmp(sourceVersion, targetVersion) == 0)
            result = kResultSameVersion;
        else if (ParseLong32(sourceVersion) > ParseLong32(targetVersion))
            return kResultSourceNewer;
    } else {
        if (!ReadVersionText(system, sourceVersion))
            return kResultSourceTooShort;
        if (IsOwnDataVersion(sourceVersion))
            result = kResultSameVersion;
    }
    uint8_t byte = 0;
    if (ReadEndianByteOf(system, sourceVersion, byte) != kResultOk)
        return kResultSourceTooShort;
    if (endian)
        *endian = byte;
    return result;
}

int LoadVersionLibrary(const char* versionText, void** library)
{
    if (!versionText || !library)
        return kResultNoLibrary;
    int32_t number = ParseLong32(versionText);
    if (number < 1000) {
        const VersionDll* row = kVersionDllTable;
        while (row->number != 0 && std::strcmp(row->version, versionText) != 0)
            ++row;
        if (row->number == 0)
            return kResultNoLibrary;
        number = row->number;
    }
    if (number == 0)
        return kResultNoLibrary;
    const std::string program = LibraryProgramFolder();
    if (program.empty())
        return kResultLibraryNotLoadable;
    char name[32];
    std::snprintf(name, sizeof name, number < 1000 ? "rda410sp_%03d.so" : "rda410sp_%d.so", number);
    FreeLibrary(*library);
    // Found as the folder lists it, whatever the case of its name, and only a regular file: a
    // named pipe of the name would hold the conversion for good, a folder is no library.
    *library = LoadListedLibrary(program, name);
    return *library ? kResultOk : kResultLibraryNotLoadable;
}

int ConvertOldRefImgInfTexts(const std::string& folder, int, const char* versionText, uint8_t endian)
{
    const std::string work = WorkingFolder();
    if (!work.empty())
        CreateFolder(work);
    // The texts are read back and deleted by the same conversion: no wait for the disk.
    return ObjectFilesToText(ObjectFileKind::RefImgInf, folder, work, versionText ? versionText : "", endian, false);
}

int VersionConvertFolder(const std::string& sourceFolder, const std::string& destinationFolder, int mode)
{
    char sourceVersion[kVersionTextSize + 1] = {};
    char targetVersion[kVersionTextSize + 1] = {};
    std::strcpy(targetVersion, kSystemDataVersionText);
    uint8_t endian = 0;
    int result = ReadDataVersions(sourceFolder, sourceVersion, targetVersion, &endian, mode);
    const int32_t sourceNumber = ParseLong32(sourceVersion);
    if (result == kResultOk && sourceNumber < kSystemVersion4End && ParseLong32(targetVersion) > kSystemVersion4End)
        ShowWarning(AngleDetectionWarningText());

    if (result == kResultOk) {
        // Texts of an earlier set would travel with this one, whichever library writes it.
        RemoveSettingTexts(WorkingFolder());
        if (std::strcmp(sourceVersion, kSystemDataVersionText) == 0) {
            result = ConvertFolderToText(sourceFolder, false); // texts read back and deleted below
        } else {
            result = RunInVersionLibrary(sourceVersion, "BinToText", sourceFolder, mode);
            // This library reads the 48-byte .bif layout whatever the older library wrote.
            if (result == kResultOk && sourceNumber < kOldRefImgInfVersion)
                result = ConvertOldRefImgInfTexts(sourceFolder, mode, sourceVersion, endian);
        }
    }
    if (result == kResultOk) {
        result = std::strcmp(targetVersion, kSystemDataVersionText) == 0
                     ? ConvertTextsToFolder(destinationFolder, mode)
                     : RunInVersionLibrary(targetVersion, "TextToBin", destinationFolder, mode);
    }
    if (result == kResultSameVersion && mode == 1)
        return ConvertFolderByteOrder(sourceFolder, destinationFolder, endian, 0);
    return result;
}
