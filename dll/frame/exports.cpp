// The library's exported functions. Each stays a thin entry that hands over to the part
// of the library that does the work; until that part is in, an export answers with its
// documented failure result.
#include "dll/frame/exports.h"

#include "dll/frame/result_codes.h"

extern "C" {

int BinToText(const char*, int)
{
    return kResultNoLibrary;
}

int TextToBin(const char*, int)
{
    return kResultNoLibrary;
}

int VersionConvert(const char*, const char*, int)
{
    return kResultNoLibrary;
}

int EndianConvert(const char*, const char*)
{
    return kResultNoLibrary;
}

void OutPutCSV(std::string, DWORD, std::string, CStringList*, CStringList*) {}

void SetObjNoList(CStringList*, std::string) {}

BOOL CheckOutPutObjNo(CStringList*, std::string)
{
    return 0;
}

std::string GetStringForCSV(std::string, int, std::string)
{
    return {};
}

void GetImageInfData(ImageInfData*, std::string) {}

int ReadSetupFile(const char*, ResultItemList* items)
{
    if (items)
        items->clear();
    return 0;
}

std::string ChangeHexToString(const BYTE*, int)
{
    return {};
}

} // extern "C"
