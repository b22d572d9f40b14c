#pragma once
// The conversion-library binder: finds the numbered editions of rda410sp beside the
// program, loads one and binds its exports by name, each with the export's own type.
// Callers reach the library only through the wrappers, which give an empty result when
// their function is not bound, so a missing library or export never crashes a caller.
#include <cstddef>
#include <cstdint>
#include <string>
#include <tuple>
#include <vector>

#include "dll/exports/exports.h"

// The thirteen names in the binder's order (kLibraryExportNames).
enum class LibraryFunction : size_t {
    ReadSetupFile,
    GetStringForCSV,
    OutPutCSV,
    SetObjNoList,
    CheckOutPutObjNo,
    GetImageInfData,
    ChangeHexToString,
    VersionConvert,
    BinToText,
    TextToBin,
    EndianConvert,
    ParameterConvertCFtoProject,
    ParameterConvertProjecttoCF,
};

// The library declares no type for the two names it does not export; their slots stay
// empty and are never called.
using UnexportedFunction = void (*)();

// One slot per name, each of the export's declared type.
using LibraryFunctions = std::tuple<decltype(&::ReadSetupFile), decltype(&::GetStringForCSV), decltype(&::OutPutCSV),
                                    decltype(&::SetObjNoList), decltype(&::CheckOutPutObjNo),
                                    decltype(&::GetImageInfData), decltype(&::ChangeHexToString),
                                    decltype(&::VersionConvert), decltype(&::BinToText), decltype(&::TextToBin),
                                    decltype(&::EndianConvert), UnexportedFunction, UnexportedFunction>;

inline constexpr const char* kLibraryPrefix = "rda410sp_";
inline constexpr const char* kLibrarySuffix = ".so";

// The edition number as the programs show it and as the file name carries it: at least
// three digits ("001", "1234").
std::string EditionText(uint32_t number);
// "rda410sp_001.so", "rda410sp_1234.so".
std::string EditionFileName(uint32_t number);

// Why the last edition asked for is not held. The binder shows no message: a program tells the
// user from this which file did not load and why.
struct LibraryLoadFailure {
    enum class Cause {
        None,        // loaded, or nothing asked for yet
        Missing,     // no file of the edition's name in the program folder (or no program folder)
        NotLoaded,   // the file is there but the system does not load it: `loaderText` says why
        NoFunctions, // it loads but holds none of the library's functions
    };
    Cause cause = Cause::None;
    std::string path;       // the file as the folder lists it (the edition's own name when missing)
    std::string loaderText; // the system loader's words ("file too short"); may be empty
};

class CSetupDllBinder {
public:
    CSetupDllBinder() = default;
    ~CSetupDllBinder() { UnloadDll(); }
    CSetupDllBinder(const CSetupDllBinder&) = delete;
    CSetupDllBinder& operator=(const CSetupDllBinder&) = delete;

    // The edition numbers beside the program, ascending, each once. False when the program
    // folder is unknown or no file matches "rda410sp_*.so" (without case); true otherwise,
    // also when no matching file has an edition's proper name.
    bool EnumDllNumbers(std::vector<uint32_t>& numbers) const;

    // Unloads any library, then loads the edition of that number by the name the folder
    // listing found (only a regular file) and binds the thirteen names. False, with everything
    // empty, when the edition is missing, does not load, or binds none of the names; LoadFailure
    // then says which file and why.
    bool LoadDll(uint32_t number);
    void UnloadDll();

    // The programs' start-up choice: the highest edition, and only that one: an older edition
    // is never taken in its place, since the broken newest one would stay unnoticed (and the
    // library turns to it by number for data of its version). False, with the binder empty,
    // when there is none, the highest is 0, or it does not load; in the last case LoadFailure
    // names the file and the cause, in the others its cause is None.
    bool LoadNewestDll();
    // Why the edition of the last LoadDll or LoadNewestDll is not held (cause None when it is,
    // or when LoadNewestDll found no edition to load).
    const LibraryLoadFailure& LoadFailure() const { return failure_; }

    bool IsLoaded() const { return handle_ != nullptr; }
    uint32_t LibraryNumber() const { return number_; }
    // An export beyond the thirteen (the receiver of the library's warnings), looked up in the
    // edition held: a caller asks the binder rather than finding the library again by a name of
    // its own. nullptr when nothing is held or the edition lacks the name.
    void* LookupExport(const char* name) const;

    template <LibraryFunction F>
    auto Function() const
    {
        return std::get<static_cast<size_t>(F)>(functions_);
    }
    bool IsBound(LibraryFunction function) const;

    // Wrappers: arguments pass to the export unchanged.
    std::string GetStringForCSV(std::string text, int field, std::string separator) const; // "" when unbound
    void GetImageInfData(ImageInfData* info, std::string line) const;                     // nothing when unbound
    int VersionConvert(const char* source, const char* destination, int mode) const;      // 0 when unbound
    int ReadSetupFile(const char* path, ResultItemList* items) const;                     // 0 and an empty list
    std::string ChangeHexToString(const BYTE* bytes, int count) const;                    // "" when unbound
    void OutPutCSV(std::string path, DWORD sections, std::string objectNumbers, CStringList* typFiles,
                   CStringList* sysFiles) const; // nothing when unbound

private:
    void Reset();

    uint32_t number_ = 0;
    void* handle_ = nullptr;
    LibraryFunctions functions_{};
    LibraryLoadFailure failure_;
};
