#include "common/setup_dll_binder.h"

#include <algorithm>
#include <cstring>
#include <string_view>
#include <utility>

#include "platform/files.h"
#include "platform/format.h"
#include "platform/names.h"
#include "platform/program_folder.h"
#include "platform/shared_library.h"

namespace {

// The slots follow the names the library declares, in their order.
constexpr std::string_view NameOf(LibraryFunction function)
{
    return kLibraryExportNames[static_cast<size_t>(function)];
}
static_assert(std::tuple_size_v<LibraryFunctions> == std::size(kLibraryExportNames));
static_assert(NameOf(LibraryFunction::ReadSetupFile) == "ReadSetupFile");
static_assert(NameOf(LibraryFunction::OutPutCSV) == "OutPutCSV");
static_assert(NameOf(LibraryFunction::VersionConvert) == "VersionConvert");
static_assert(NameOf(LibraryFunction::EndianConvert) == "EndianConvert");
static_assert(NameOf(LibraryFunction::ParameterConvertProjecttoCF) == "ParameterConvertProjecttoCF");

// The number after the prefix: the decimal digits that start the rest of the name.
bool ReadEditionNumber(std::string_view rest, uint32_t& number)
{
    uint64_t value = 0;
    size_t digits = 0;
    for (; digits < rest.size() && rest[digits] >= '0' && rest[digits] <= '9'; ++digits) {
        value = value * 10 + static_cast<uint64_t>(rest[digits] - '0');
        if (value > UINT32_MAX)
            return false;
    }
    number = static_cast<uint32_t>(value);
    return digits > 0;
}

// The edition a file name gives: rda410sp_1.so, rda410sp_01.so or rda410sp_001_old.so are no
// edition's name.
bool EditionOfName(std::string_view name, uint32_t& number)
{
    return ReadEditionNumber(name.substr(std::strlen(kLibraryPrefix)), number) &&
           EqualsNoCase(name, EditionFileName(number));
}

// The edition files of the folder in listing order, as the listing names them (on Linux, case
// is part of the name), found the one way every library is (FindLibraryFiles): only a regular
// file, a link followed, since the open of a named pipe of that name would hold the start for
// good. matched tells whether any file fitted the search pattern at all, proper edition name or
// not.
bool ListEditionFiles(const std::string& folder, std::vector<FolderEntry>& editions, bool& matched)
{
    editions.clear();
    matched = false;
    if (folder.empty() || !FolderExists(folder))
        return false;
    for (FolderEntry& entry : FindLibraryFiles(folder, std::string(kLibraryPrefix) + "*" + kLibrarySuffix)) {
        matched = true;
        uint32_t number = 0;
        if (EditionOfName(entry.name, number))
            editions.push_back(std::move(entry));
    }
    return true;
}

template <typename Function>
Function Lookup(void* handle, const char* name)
{
    return reinterpret_cast<Function>(LibrarySymbol(handle, name));
}

template <size_t... I>
LibraryFunctions BindAll(void* handle, std::index_sequence<I...>)
{
    return LibraryFunctions{Lookup<std::tuple_element_t<I, LibraryFunctions>>(handle, kLibraryExportNames[I])...};
}

template <size_t... I>
bool AnyBound(const LibraryFunctions& functions, std::index_sequence<I...>)
{
    return ((std::get<I>(functions) != nullptr) || ...);
}

constexpr auto kAllFunctions = std::make_index_sequence<std::tuple_size_v<LibraryFunctions>>();

} // namespace

std::string EditionText(uint32_t number)
{
    return Format("%03u", number);
}

std::string EditionFileName(uint32_t number)
{
    return kLibraryPrefix + EditionText(number) + kLibrarySuffix;
}

bool CSetupDllBinder::EnumDllNumbers(std::vector<uint32_t>& numbers) const
{
    numbers.clear();
    std::vector<FolderEntry> editions;
    bool matched = false;
    if (!ListEditionFiles(ProgramFolder(), editions, matched) || !matched)
        return false;
    for (const FolderEntry& edition : editions) {
        uint32_t number = 0;
        if (EditionOfName(edition.name, number))
            numbers.push_back(number);
    }
    std::sort(numbers.begin(), numbers.end());
    numbers.erase(std::unique(numbers.begin(), numbers.end()), numbers.end());
    return true;
}

bool CSetupDllBinder::LoadDll(uint32_t number)
{
    UnloadDll();
    failure_ = {LibraryLoadFailure::Cause::Missing, EditionFileName(number), {}};
    const std::string folder = ProgramFolder();
    if (folder.empty() || !FolderExists(folder))
        return false;
    failure_.path = folder + failure_.path;
    // By the name the folder lists (two names that differ only in case are two files here: the
    // edition's own spelling wins), and only a regular file.
    std::string listedName;
    void* handle = LoadListedLibrary(folder, EditionFileName(number), &listedName, &failure_.loaderText);
    if (!listedName.empty())
        failure_.path = folder + listedName;
    if (!handle) {
        // A file that is listed but did not load; none listed stays Missing.
        if (!listedName.empty())
            failure_.cause = LibraryLoadFailure::Cause::NotLoaded;
        return false;
    }
    LibraryFunctions functions = BindAll(handle, kAllFunctions);
    // A library that exports none of the names is not an edition of the conversion library.
    if (!AnyBound(functions, kAllFunctions)) {
        FreeLibrary(handle);
        failure_.cause = LibraryLoadFailure::Cause::NoFunctions;
        return false;
    }
    failure_ = {};
    handle_ = handle;
    number_ = number;
    functions_ = functions;
    return true;
}

void CSetupDllBinder::UnloadDll()
{
    if (!handle_)
        return;
    FreeLibrary(handle_);
    Reset();
}

bool CSetupDllBinder::LoadNewestDll()
{
    UnloadDll();
    failure_ = {};
    std::vector<uint32_t> numbers;
    if (!EnumDllNumbers(numbers) || numbers.empty() || numbers.back() == 0)
        return false;
    return LoadDll(numbers.back());
}

void CSetupDllBinder::Reset()
{
    number_ = 0;
    handle_ = nullptr;
    functions_ = LibraryFunctions{};
}

void* CSetupDllBinder::LookupExport(const char* name) const
{
    return LibrarySymbol(handle_, name);
}

bool CSetupDllBinder::IsBound(LibraryFunction function) const
{
    bool bound = false;
    const size_t wanted = static_cast<size_t>(function);
    [&]<size_t... I>(std::index_sequence<I...>) {
        ((bound = bound || (I == wanted && std::get<I>(functions_) != nullptr)), ...);
    }(kAllFunctions);
    return bound;
}

std::string CSetupDllBinder::GetStringForCSV(std::string text, int field, std::string separator) const
{
    const auto function = Function<LibraryFunction::GetStringForCSV>();
    return function ? function(std::move(text), field, std::move(separator)) : std::string();
}

void CSetupDllBinder::GetImageInfData(ImageInfData* info, std::string line) const
{
    if (const auto function = Function<LibraryFunction::GetImageInfData>())
        function(info, std::move(line));
}

int CSetupDllBinder::VersionConvert(const char* source, const char* destination, int mode) const
{
    const auto function = Function<LibraryFunction::VersionConvert>();
    return function ? function(source, destination, mode) : 0;
}

int CSetupDllBinder::ReadSetupFile(const char* path, ResultItemList* items) const
{
    if (const auto function = Function<LibraryFunction::ReadSetupFile>())
        return function(path, items);
    if (items)
        items->clear(); // no library, no items
    return 0;
}

std::string CSetupDllBinder::ChangeHexToString(const BYTE* bytes, int count) const
{
    const auto function = Function<LibraryFunction::ChangeHexToString>();
    return function ? function(bytes, count) : std::string();
}

void CSetupDllBinder::OutPutCSV(std::string path, DWORD sections, std::string objectNumbers, CStringList* typFiles,
                                CStringList* sysFiles) const
{
    if (const auto function = Function<LibraryFunction::OutPutCSV>())
        function(std::move(path), sections, std::move(objectNumbers), typFiles, sysFiles);
}
