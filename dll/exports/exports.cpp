// The library's exported functions. Each stays a thin entry that hands over to the part
// of the library that does the work; until that part is in, an export answers with its
// documented failure result.
#include "dll/exports/exports.h"

#include "dll/document/setting_document.h"
#include "dll/exports/bin_to_text.h"
#include "dll/exports/csv_field.h"
#include "dll/exports/endian_convert.h"
#include "dll/exports/image_inf.h"
#include "dll/exports/reply_display.h"
#include "dll/exports/result_codes.h"
#include "dll/exports/setup_file.h"
#include "dll/exports/text_to_bin.h"
#include "dll/exports/version_convert.h"

extern "C" {

int BinToText(const char* sourceFolder, int)
{
    return sourceFolder ? ConvertFolderToText(sourceFolder) : kResultSourceNotOpenable;
}

int TextToBin(const char* destinationFolder, int mode)
{
    return destinationFolder ? ConvertTextsToFolder(destinationFolder, mode) : kResultDestNotCreatable;
}

int VersionConvert(const char* sourceFolder, const char* destinationFolder, int mode)
{
    if (!sourceFolder)
        return kResultSourceNotOpenable;
    return destinationFolder ? VersionConvertFolder(sourceFolder, destinationFolder, mode) : kResultDestNotCreatable;
}

int EndianConvert(const char* sourceFolder, const char* destinationFolder)
{
    if (!sourceFolder)
        return kResultSourceNotOpenable;
    return destinationFolder ? EndianConvertFolder(sourceFolder, destinationFolder) : kResultDestNotCreatable;
}

void OutPutCSV(std::string csvPath, DWORD sectionMask, std::string objectNumbers, CStringList* typFiles,
               CStringList* sysFiles)
{
    WriteSettingDocument(csvPath, sectionMask, objectNumbers, typFiles, sysFiles);
}

void SetObjNoList(CStringList* objectNumbers, std::string spec)
{
    if (objectNumbers)
        AppendObjectNumbers(*objectNumbers, spec);
}

BOOL CheckOutPutObjNo(CStringList* objectNumbers, std::string path)
{
    return objectNumbers && IsChosenObjectNumber(*objectNumbers, path) ? 1 : 0;
}

std::string GetStringForCSV(std::string source, int index, std::string separator)
{
    return SplitCsvField(source, index, separator);
}

void GetImageInfData(ImageInfData* info, std::string line)
{
    if (info)
        ParseImageInfLine(*info, line);
}

int ReadSetupFile(const char* path, ResultItemList* items)
{
    return ReadColumnDefinitions(path, items);
}

std::string ChangeHexToString(const BYTE* frame, int length)
{
    return ReplyDisplayText(frame, length);
}

} // extern "C"
