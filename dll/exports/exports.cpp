// The library's exported functions: each a thin entry that hands over to the part of the
// library that does the work, inside the one guard (RunGuarded) that turns anything thrown
// into the export's documented failure result. The folder exports fail as a source that
// cannot be read fails: 2, or 6 for TextToBin, whose sources are the texts.
#include "dll/exports/exports.h"

#include <cerrno>

#include "dll/document/setting_document.h"
#include "dll/exports/bin_to_text.h"
#include "dll/exports/csv_field.h"
#include "dll/exports/endian_convert.h"
#include "dll/exports/export_guard.h"
#include "dll/exports/image_inf.h"
#include "dll/exports/reply_display.h"
#include "dll/exports/result_codes.h"
#include "dll/exports/setup_file.h"
#include "dll/exports/text_to_bin.h"
#include "dll/exports/version_convert.h"
#include "dll/exports/version_warning.h"

extern "C" {

int BinToText(const char* sourceFolder, int)
{
    return RunGuarded(static_cast<int>(kResultSourceNotOpenable), [&] {
        return sourceFolder ? ConvertFolderToText(sourceFolder) : kResultSourceNotOpenable;
    });
}

int TextToBin(const char* destinationFolder, int mode)
{
    return RunGuarded(static_cast<int>(kResultTextFileFailed), [&] {
        return destinationFolder ? ConvertTextsToFolder(destinationFolder, mode) : kResultDestNotCreatable;
    });
}

int VersionConvert(const char* sourceFolder, const char* destinationFolder, int mode)
{
    return RunGuarded(static_cast<int>(kResultSourceNotOpenable), [&] {
        if (!sourceFolder)
            return static_cast<int>(kResultSourceNotOpenable);
        return destinationFolder ? VersionConvertFolder(sourceFolder, destinationFolder, mode)
                                 : kResultDestNotCreatable;
    });
}

int EndianConvert(const char* sourceFolder, const char* destinationFolder)
{
    return RunGuarded(static_cast<int>(kResultSourceNotOpenable), [&] {
        if (!sourceFolder)
            return static_cast<int>(kResultSourceNotOpenable);
        return destinationFolder ? EndianConvertFolder(sourceFolder, destinationFolder) : kResultDestNotCreatable;
    });
}

void OutPutCSV(std::string csvPath, DWORD sectionMask, std::string objectNumbers, CStringList* typFiles,
               CStringList* sysFiles)
{
    // The cause of a document that was not written is left in errno, as a C function leaves it;
    // anything thrown meanwhile (memory that could not be taken) is told as a lack of memory.
    const int cause =
        RunGuarded(ENOMEM, [&] { return WriteSettingDocument(csvPath, sectionMask, objectNumbers, typFiles, sysFiles); });
    errno = cause;
}

void SetObjNoList(CStringList* objectNumbers, std::string spec)
{
    RunGuarded([&] {
        if (objectNumbers)
            AppendObjectNumbers(*objectNumbers, spec);
    });
}

BOOL CheckOutPutObjNo(CStringList* objectNumbers, std::string path)
{
    return RunGuarded(BOOL{0}, [&] { return objectNumbers && IsChosenObjectNumber(*objectNumbers, path) ? 1 : 0; });
}

std::string GetStringForCSV(std::string source, int index, std::string separator)
{
    return RunGuarded(std::string(), [&] { return SplitCsvField(source, index, separator); });
}

void GetImageInfData(ImageInfData* info, std::string line)
{
    RunGuarded([&] {
        if (info)
            ParseImageInfLine(*info, line);
    });
}

int ReadSetupFile(const char* path, ResultItemList* items)
{
    return RunGuarded(0, [&] { return ReadColumnDefinitions(path, items); });
}

std::string ChangeHexToString(const BYTE* frame, int length)
{
    return RunGuarded(std::string(), [&] { return ReplyDisplayText(frame, length); });
}

void SetVersionWarningSink(void (*sink)(const char* text))
{
    RunGuarded([&] { SetHostWarningSink(sink); });
}

} // extern "C"
