// A test edition of the conversion library that exports every name but OutPutCSV. Its
// functions echo their arguments, so a test sees that a wrapper passes them unchanged.
#include <cstring>

#include "dll/exports/exports.h"

extern "C" {

int BinToText(const char*, int mode)
{
    return 1000 + mode;
}

int TextToBin(const char*, int mode)
{
    return 2000 + mode;
}

int VersionConvert(const char* source, const char* destination, int mode)
{
    return static_cast<int>(std::strlen(source) * 100 + std::strlen(destination) * 10) + mode;
}

int EndianConvert(const char*, const char*)
{
    return 3000;
}

void SetObjNoList(CStringList* objectNumbers, std::string spec)
{
    if (objectNumbers)
        objectNumbers->push_back(spec);
}

BOOL CheckOutPutObjNo(CStringList*, std::string)
{
    return 1;
}

std::string GetStringForCSV(std::string source, int index, std::string separator)
{
    return source + "|" + std::to_string(index) + "|" + separator;
}

void GetImageInfData(ImageInfData* info, std::string line)
{
    if (info)
        info->comment = "test edition: " + line;
}

int ReadSetupFile(const char* path, ResultItemList* items)
{
    if (!items)
        return 0;
    items->assign(1, ResultItemDef{});
    std::strncpy(items->front().name, path, sizeof items->front().name - 1);
    return 1;
}

std::string ChangeHexToString(const BYTE* frame, int length)
{
    return std::string(reinterpret_cast<const char*>(frame), static_cast<size_t>(length)) + "!";
}

} // extern "C"
