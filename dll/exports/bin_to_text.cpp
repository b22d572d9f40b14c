#include "dll/exports/bin_to_text.h"

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include "dll/exports/library_folders.h"
#include "dll/exports/result_codes.h"
#include "dll/exports/setting_texts.h"
#include "dll/objtype/object_inf.h"
#include "dll/objtype/objtype_setting.h"
#include "dll/system/system_conv.h"
#include "platform/files.h"
#include "platform/find_files.h"
#include "platform/stdio_file.h"

namespace {

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

// One source file read whole, or the code of its failure; the text of its name is removed
// on failure so no empty text, nor one of an earlier call, passes for this source.
int ReadSource(const std::string& path, size_t size, std::string& bytes, const std::string& textPath)
{
    int result = kResultOk;
    if (!ReadWholeFile(path, bytes))
        result = kResultSourceNotOpenable;
    else if (bytes.size() < size)
        result = kResultSourceTooShort;
    if (result != kResultOk)
        RemoveFile(textPath);
    return result;
}

int WriteText(CRecordConv& conv, const void* record, uint8_t swap, const std::string& textPath)
{
    CStdioFile out;
    out.OpenMemoryWrite();
    conv.ToText(record, &out, swap, "", -1);
    return WriteSettingText(textPath, out.MemoryText()) ? kResultOk : kResultTextFileFailed;
}

// Converts every file that the search for "*" + extension finds, each from a zeroed record.
template <typename Read>
int ConvertObjectFiles(const std::string& source, const std::string& work, const char* extension,
                       const char* suffix, size_t size, CRecordConv& conv, uint8_t swap, Read read)
{
    std::string bytes;
    std::vector<uint8_t> record(size);
    for (const FolderEntry& entry : FindFiles(source + "*" + extension)) {
        const std::string textPath = work + std::string(FileTitleOf(entry.name)) + suffix;
        if (!TextFolderWritable(work))
            return kResultTextFileFailed;
        std::fill(record.begin(), record.end(), 0);
        if (const int result = read(source + entry.name, bytes, textPath, record.data()); result != kResultOk)
            return result;
        if (const int result = WriteText(conv, record.data(), swap, textPath); result != kResultOk)
            return result;
    }
    return kResultOk;
}

} // namespace

int ConvertFolderToText(const std::string& sourceFolder)
{
    const std::string work = WorkingFolder();
    if (!work.empty())
        CreateFolder(work);
    if (!TextFolderWritable(work))
        return kResultTextFileFailed;
    RemoveSettingTexts(work);

    const std::string systemText = work + kSystemTextName;
    std::string bytes;
    if (const int result = ReadSource(sourceFolder + "system.sys", kSystemSize, bytes, systemText); result != kResultOk)
        return result;
    std::array<uint8_t, kSystemSize> system{};
    std::memcpy(system.data(), bytes.data(), kSystemSize);
    const uint8_t swap = system[kSystemEndianOffset];
    CSystemConv systemConv;
    if (const int result = WriteText(systemConv, system.data(), swap, systemText); result != kResultOk)
        return result;

    // The whole records of .inf and .typ files; the .bif layout follows the system's data version.
    const auto readWhole = [](const std::string& path, std::string& data, const std::string& textPath, uint8_t* record,
                              size_t size) {
        const int result = ReadSource(path, size, data, textPath);
        if (result == kResultOk)
            std::memcpy(record, data.data(), size);
        return result;
    };
    CObjectInfConv infConv;
    int result = ConvertObjectFiles(sourceFolder, work, ".inf", kInfTextSuffix, kObjectInfSize, infConv, swap,
                                    [&](const std::string& p, std::string& d, const std::string& t, uint8_t* r) {
                                        return readWhole(p, d, t, r, kObjectInfSize);
                                    });
    if (result != kResultOk)
        return result;
    CObjtypeSettingConv typConv;
    result = ConvertObjectFiles(sourceFolder, work, ".typ", kTypTextSuffix, kObjtypeSettingSize, typConv, swap,
                                [&](const std::string& p, std::string& d, const std::string& t, uint8_t* r) {
                                    return readWhole(p, d, t, r, kObjtypeSettingSize);
                                });
    if (result != kResultOk)
        return result;

    const std::string version(reinterpret_cast<const char*>(system.data()),
                              strnlen(reinterpret_cast<const char*>(system.data()), 8));
    return RefImgInfFilesToText(sourceFolder, work, version, swap);
}

int RefImgInfFilesToText(const std::string& sourceFolder, const std::string& work, const std::string& version,
                         uint8_t swap)
{
    CRefImgInfConv bifConv;
    return ConvertObjectFiles(sourceFolder, work, ".bif", kBifTextSuffix, kRefImgInfSize, bifConv, swap,
                              [&](const std::string& p, std::string& d, const std::string& t, uint8_t* r) {
                                  int read = ReadSource(p, 0, d, t);
                                  if (read != kResultOk)
                                      return read;
                                  const std::unique_ptr<std::FILE, FileCloser> file(
                                      d.empty() ? nullptr : fmemopen(d.data(), d.size(), "rb"));
                                  if (!file || !bifConv.ReadRefImgInf(r, file.get(), version)) {
                                      RemoveFile(t);
                                      return static_cast<int>(kResultSourceTooShort);
                                  }
                                  return static_cast<int>(kResultOk);
                              });
}
