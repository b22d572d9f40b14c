#include "dll/exports/bin_to_text.h"

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include "dll/exports/data_version.h"
#include "dll/exports/library_folders.h"
#include "dll/exports/record_file.h"
#include "dll/exports/result_codes.h"
#include "dll/exports/setting_texts.h"
#include "dll/objtype/object_inf.h"
#include "dll/objtype/objtype_setting.h"
#include "dll/system/system_conv.h"
#include "platform/files.h"
#include "platform/find_files.h"
#include "platform/in_order_jobs.h"
#include "platform/stdio_file.h"
#include "platform/wildcard.h"

namespace {

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

// The start of one source file that its record needs (a file of any size costs no more), or
// the code of its failure: fewer than `required` bytes are too short. The text of its name is
// removed on failure so no empty text, nor one of an earlier call, passes for this source.
int ReadSource(const std::string& path, size_t recordSize, size_t required, std::string& bytes,
               const std::string& textPath)
{
    int result = kResultOk;
    if (!ReadRecordBytes(path, recordSize, bytes))
        result = kResultSourceNotOpenable;
    else if (bytes.size() < required)
        result = kResultSourceTooShort;
    if (result != kResultOk)
        RemoveFile(textPath);
    return result;
}

// The texts go to the disk in order on a thread of their own, their line ends made CR LF
// there, while the next source is read and converted. A write that fails stops the line: no
// later text is written.
class TextWrites {
public:
    explicit TextWrites(bool sync) : sync_(sync) {}
    // Queues the text's write; false once a write has failed.
    bool Write(std::string path, std::string lines)
    {
        return writes_.Add([this, path = std::move(path), lines = std::move(lines)] {
            return WriteSettingText(path, lines, sync_);
        });
    }
    // The call's result once every queued text is written: a failed write comes before any
    // later step's result, as its file came first.
    int Finish(int result) { return writes_.Finish() ? result : static_cast<int>(kResultTextFileFailed); }

private:
    const bool sync_;
    InOrderJobs writes_{2}; // an object type's text is over half a megabyte
};

// room: a little more than the last text of the kind, which the next is likely to reach too.
int WriteText(CRecordConv& conv, const void* record, uint8_t swap, const std::string& textPath, TextWrites& writes,
              size_t& room)
{
    CStdioFile out;
    out.OpenMemoryWrite(room);
    conv.ToText(record, &out, swap, "", -1);
    std::string lines = out.TakeMemoryText();
    room = lines.size() + lines.size() / 8;
    return writes.Write(textPath, std::move(lines)) ? kResultOk : kResultTextFileFailed;
}

// Converts every file that the search for "*" + extension finds, each from a zeroed record
// that read fills from the file's bytes.
template <typename Read>
int ConvertObjectFiles(const std::string& source, const std::string& work, ObjectFileNames names,
                       CRecordConv& conv, uint8_t swap, TextWrites& writes, Read read)
{
    const std::vector<FolderEntry> sources = FindFiles(source + "*" + names.extension);
    // Two sources whose titles are one ("0001.inf" and "0001.INF") would write one text, the
    // later over the earlier: refused before either is written.
    std::vector<std::string> textNames;
    textNames.reserve(sources.size());
    for (const FolderEntry& entry : sources)
        textNames.push_back(std::string(TitleOfName(entry.name)) + names.textSuffix);
    if (AnyNameTwice(textNames))
        return kResultTextFileFailed;
    // A title that is no UTF-8 and ends in a lead byte of code page 932 takes the '_' of the
    // suffix into its last character: the search for the texts of the kind would never find the
    // text again, and the object would be lost on the way back. Refused as well.
    const std::string textPattern = std::string("*") + names.textSuffix;
    for (const std::string& textName : textNames)
        if (!MatchWildcard(textPattern, textName))
            return kResultTextFileFailed;
    std::string bytes;
    std::vector<uint8_t> record(names.recordSize);
    size_t room = 0;
    for (size_t i = 0; i < sources.size(); ++i) {
        const FolderEntry& entry = sources[i];
        const std::string textPath = work + textNames[i];
        if (!TextFolderWritable(work))
            return kResultTextFileFailed;
        std::fill(record.begin(), record.end(), 0);
        if (const int result = read(source + entry.name, bytes, textPath, record.data()); result != kResultOk)
            return result;
        if (const int result = WriteText(conv, record.data(), swap, textPath, writes, room); result != kResultOk)
            return result;
    }
    return kResultOk;
}

// The whole record of a file at least a record long (.inf and .typ).
template <typename Conv>
int WholeRecordFilesToText(ObjectFileKind kind, const std::string& source, const std::string& work, uint8_t swap,
                           TextWrites& writes)
{
    Conv conv;
    const ObjectFileNames names = NamesOf(kind);
    return ConvertObjectFiles(source, work, names, conv, swap, writes,
                              [&](const std::string& p, std::string& d, const std::string& t, uint8_t* r) {
                                  const int result = ReadSource(p, names.recordSize, names.recordSize, d, t);
                                  if (result == kResultOk)
                                      std::memcpy(r, d.data(), names.recordSize);
                                  return result;
                              });
}

// A .bif in the layout of the data version, which decides how long the file must be.
int RefImgInfFilesToText(const std::string& source, const std::string& work, const std::string& version,
                         uint8_t swap, TextWrites& writes)
{
    CRefImgInfConv bifConv;
    const ObjectFileNames names = NamesOf(ObjectFileKind::RefImgInf);
    return ConvertObjectFiles(source, work, names, bifConv, swap, writes,
                              [&](const std::string& p, std::string& d, const std::string& t, uint8_t* r) {
                                  int read = ReadSource(p, names.recordSize, 0, d, t);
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

// ObjectFilesToText with its writes queued on writes.
int ObjectFilesInto(ObjectFileKind kind, const std::string& sourceFolder, const std::string& work,
                    const std::string& version, uint8_t swap, TextWrites& writes)
{
    switch (kind) {
    case ObjectFileKind::ObjectInf:
        return WholeRecordFilesToText<CObjectInfConv>(kind, sourceFolder, work, swap, writes);
    case ObjectFileKind::Objtype:
        return WholeRecordFilesToText<CObjtypeSettingConv>(kind, sourceFolder, work, swap, writes);
    case ObjectFileKind::RefImgInf:
        break;
    }
    return RefImgInfFilesToText(sourceFolder, work, version, swap, writes);
}

} // namespace

int PrepareTextFolder(const std::string& work)
{
    if (!work.empty())
        CreateFolder(work);
    if (!TextFolderWritable(work))
        return kResultTextFileFailed;
    RemoveSettingTexts(work);
    return kResultOk;
}

int ObjectFilesToText(ObjectFileKind kind, const std::string& sourceFolder, const std::string& work,
                      const std::string& version, uint8_t swap, bool syncTexts)
{
    TextWrites writes(syncTexts);
    return writes.Finish(ObjectFilesInto(kind, sourceFolder, work, version, swap, writes));
}

int ConvertFolderToText(const std::string& sourceFolder, bool syncTexts)
{
    const std::string work = WorkingFolder();
    if (const int result = PrepareTextFolder(work); result != kResultOk)
        return result;

    const std::string systemText = work + kSystemTextName;
    std::string bytes;
    const std::string systemPath = sourceFolder + FileNameInFolder(sourceFolder, kSystemFileName);
    if (const int result = ReadSource(systemPath, kSystemSize, kSystemSize, bytes, systemText);
        result != kResultOk)
        return result;
    std::array<uint8_t, kSystemSize> system{};
    std::memcpy(system.data(), bytes.data(), kSystemSize);
    const uint8_t swap = system[kSystemEndianOffset];
    CSystemConv systemConv;
    TextWrites writes(syncTexts);
    size_t room = 0;
    if (const int result = WriteText(systemConv, system.data(), swap, systemText, writes, room); result != kResultOk)
        return writes.Finish(result);

    char version[kVersionTextSize + 1] = {};
    ReadVersionText(bytes, version);
    for (const ObjectFileKind kind : kObjectFileKinds) {
        if (const int result = ObjectFilesInto(kind, sourceFolder, work, version, swap, writes); result != kResultOk)
            return writes.Finish(result);
    }
    return writes.Finish(kResultOk);
}
