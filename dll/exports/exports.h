#pragma once
// The exported interface of the conversion library rda410sp_NNN, shared by the library
// and by the programs' binder: the eleven functions with C linkage (bound by name with
// dlsym) and the two records that cross the boundary.
#include <cstdint>
#include <string>
#include <vector>

#if defined(RDA410SP_BUILDING_LIBRARY)
#define RDA410SP_EXPORT __attribute__((visibility("default")))
#else
#define RDA410SP_EXPORT
#endif

using BOOL = int;
using DWORD = uint32_t;
using BYTE = uint8_t;

// One image information line's member each (the prefixes of GetImageInfData).
struct ImageInfData {
    std::string capture;
    std::string objtype;
    std::string judgement;
    std::string day;
    std::string time;
    std::string comment;
    std::string image;
};

// One data line of a column-definition file.
struct ResultItemDef {
    int32_t type = 0;
    int32_t moduleNo = 0;
    char moduleName[64] = {};
    char modelNo[64] = {};
    char name[64] = {};
    int32_t size = 0;
    int32_t columnFrom = 0;
    int32_t columnTo = 0;
    uint8_t negative = 0;
};

using CStringList = std::vector<std::string>;
using ResultItemList = std::vector<ResultItemDef>;

// Conversions run one at a time: the data version of the text (TextVersion) and the module
// table being read (CurrentModuleTable) are process-wide globals of the library, so two
// conversions must never overlap, not even on two threads. The work of an export runs on
// the caller's thread, with two exceptions kept for speed, both joined before the export
// returns: BinToText starts a line of jobs of its own for the call that writes the texts
// while the next source is read and converted, and TextToBin starts two, one that writes the
// binary files while the next text is read and one that deletes the texts. VersionConvert
// starts whichever of the two it runs in this library. The lines touch only the files of the
// call; no thread of the library outlives a call, and the warning sink is called on the
// caller's thread.
//
// No export throws: anything thrown inside becomes the export's failure result.
//
// Strings cross by value as std::string: library and programs are built by one compiler
// against one standard library, as the original shared one framework instance.
#if defined(__clang__)
#pragma clang diagnostic push
#pragma clang diagnostic ignored "-Wreturn-type-c-linkage"
#endif
extern "C" {
RDA410SP_EXPORT int BinToText(const char* sourceFolder, int ignored);
RDA410SP_EXPORT int TextToBin(const char* destinationFolder, int mode);
RDA410SP_EXPORT int VersionConvert(const char* sourceFolder, const char* destinationFolder, int mode);
RDA410SP_EXPORT int EndianConvert(const char* sourceFolder, const char* destinationFolder);
// OutPutCSV returns nothing; it leaves errno as a C function does: the cause when the
// document itself could not be made, written or put in place (ENOSPC for a full disk, ENOENT
// for a folder that is missing), 0 when it was written or was left unwritten for a reason of
// the setting data.
RDA410SP_EXPORT void OutPutCSV(std::string csvPath, DWORD sectionMask, std::string objectNumbers,
                               CStringList* typFiles, CStringList* sysFiles);
RDA410SP_EXPORT void SetObjNoList(CStringList* objectNumbers, std::string spec);
RDA410SP_EXPORT BOOL CheckOutPutObjNo(CStringList* objectNumbers, std::string path);
RDA410SP_EXPORT std::string GetStringForCSV(std::string source, int index, std::string separator);
RDA410SP_EXPORT void GetImageInfData(ImageInfData* info, std::string line);
RDA410SP_EXPORT int ReadSetupFile(const char* path, ResultItemList* items);
RDA410SP_EXPORT std::string ChangeHexToString(const BYTE* frame, int length);
// Where the library's one warning goes (a host shows it in a box of its own); nullptr puts
// standard error back. Not among the names the binder looks up: a host finds it by name.
RDA410SP_EXPORT void SetVersionWarningSink(void (*sink)(const char* text));
}
#if defined(__clang__)
#pragma clang diagnostic pop
#endif

// The names a program looks up, in the binder's fixed order; the last two are not
// exported by the library.
inline constexpr const char* kLibraryExportNames[] = {
    "ReadSetupFile",  "GetStringForCSV", "OutPutCSV",     "SetObjNoList",
    "CheckOutPutObjNo", "GetImageInfData", "ChangeHexToString", "VersionConvert",
    "BinToText",      "TextToBin",       "EndianConvert", "ParameterConvertCFtoProject",
    "ParameterConvertProjecttoCF",
};
