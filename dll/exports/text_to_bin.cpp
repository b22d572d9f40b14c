#include "dll/exports/text_to_bin.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <functional>
#include <vector>

#include "dll/engine/byte_order.h"
#include "dll/engine/param_text.h"
#include "dll/exports/destination_batch.h"
#include "dll/exports/library_folders.h"
#include "dll/exports/result_codes.h"
#include "dll/exports/setting_texts.h"
#include "dll/objtype/object_inf.h"
#include "dll/objtype/objtype_setting.h"
#include "dll/system/system_conv.h"
#include "platform/files.h"
#include "platform/find_files.h"
#include "platform/in_order_jobs.h"
#include "platform/name_chars.h"
#include "platform/numbers.h"
#include "platform/stdio_file.h"

namespace {

constexpr int kObjectNumberLimit = 2048;
constexpr std::string_view kUnnumberedRunSetting = "Set_Run.Run_Setting.";

int32_t ReadInt32(const uint8_t* record, uint32_t offset, bool swap)
{
    uint32_t value = 0;
    std::memcpy(&value, record + offset, sizeof value);
    return static_cast<int32_t>(swap ? SwapLong(value) : value);
}

// The binary file of a text: the text's name up to its first '_' character with the extension
// (the second byte of a code page 932 character is no '_' of the name).
std::string BinaryNameOf(const std::string& textName, const char* extension)
{
    return textName.substr(0, FindInName(textName, "_")) + extension;
}

// The binary files of a set are staged whole in the destination (DestinationBatch), in order on
// a thread of their own while the next text is read and converted, and take the place of the
// destination's files together only once every one is ready: a set that fails part-way (a text
// refused, a full disk) leaves every file of the destination as it was, and every text in the
// working folder for a retry. Once the set is in place its texts are deleted. A write that
// fails stops the line: no later file is staged.
class BinaryWrites {
public:
    explicit BinaryWrites(const std::string& destination) : batch_(destination) {}

    // Queues the staging of the binary file `name` of the destination; false once one failed.
    bool Write(std::string name, const uint8_t* record, size_t size, std::string textPath)
    {
        return writes_.Add([this, name = std::move(name), bytes = std::string(reinterpret_cast<const char*>(record), size),
                            textPath = std::move(textPath)] {
            if (batch_.AddBytes(name, bytes) != kResultOk)
                return false;
            staged_.push_back(textPath);
            return true;
        });
    }
    // The call's result once every queued write is done: a failed write comes before any later
    // step's result, as it came first. Only a set without a fault is put in place, then its
    // texts deleted (a deletion that fails changes nothing).
    int Finish(int result)
    {
        if (!writes_.Finish())
            return kResultDestNotCreatable;
        if (result != kResultOk)
            return result;
        if (batch_.Commit() != kResultOk)
            return kResultDestNotCreatable;
        for (const std::string& text : staged_)
            RemoveFile(text);
        return kResultOk;
    }

private:
    DestinationBatch batch_;
    std::vector<std::string> staged_; // the texts of the staged files, touched by the line only until Finish
    InOrderJobs writes_{2};           // an object type's record is a quarter of a megabyte; ends first
};

// The texts of one kind in the working folder, in the order of the folder search.
std::vector<FolderEntry> ObjectTexts(const std::string& work, ObjectFileNames names)
{
    std::vector<FolderEntry> texts = FindFiles(work + "*" + names.textSuffix);
    std::erase_if(texts, [](const FolderEntry& entry) { return entry.isFolder; });
    return texts;
}

// True when two texts would write one binary file ("0001_inf.txt" and "0001_v2_inf.txt" both
// give "0001.inf").
bool BinaryNameTwice(const std::vector<FolderEntry>& texts, ObjectFileNames names)
{
    std::vector<std::string> binaries;
    binaries.reserve(texts.size());
    for (const FolderEntry& entry : texts)
        binaries.push_back(BinaryNameOf(entry.name, names.extension));
    return AnyNameTwice(std::move(binaries));
}

// Every text of the working folder that ends in suffix, each read into a zeroed record. Two
// texts that would write one binary file are refused before any file of the kind is written.
template <typename Convert>
int ConvertObjectTexts(const std::string& work, ObjectFileNames names, BinaryWrites& writes, Convert convert)
{
    const std::vector<FolderEntry> texts = ObjectTexts(work, names);
    if (BinaryNameTwice(texts, names))
        return kResultDestNotCreatable;
    const size_t size = names.recordSize;
    std::vector<uint8_t> record(size);
    for (const FolderEntry& entry : texts) {
        const std::string textPath = work + entry.name;
        std::fill(record.begin(), record.end(), 0);
        if (const int result = convert(textPath, record.data()); result != kResultOk)
            return result;
        // It replaces the destination's file of its name whatever the case of that name.
        if (!writes.Write(BinaryNameOf(entry.name, names.extension), record.data(), size, textPath))
            return kResultDestNotCreatable;
    }
    return kResultOk;
}

} // namespace

int GetObjectDefaultCamera(const void* systemRecord, int objectNumber, int mode)
{
    if (!systemRecord || objectNumber < 0 || objectNumber >= kObjectNumberLimit)
        return -1;
    const int k = objectNumber % 32;
    const auto* record = static_cast<const uint8_t*>(systemRecord);
    const bool swap = record[kSystemEndianOffset] != 0 && mode != 1;
    const int32_t triggerMode = ReadInt32(record, kSystemTriggerModeOffset, swap);
    const int32_t cameraNumber = ReadInt32(record, kSystemCameraNumberOffset, swap);
    if (triggerMode == 0) // Single
        return 0;
    if (triggerMode != 1) // only Independent splits the object numbers between the cameras
        return -1;
    if (cameraNumber == 0) // One2Two
        return k < 16 ? 0 : 1;
    return k < 8 ? 0 : k < 16 ? 1 : -1;
}

int ObjectNumberFromTextName(const std::string& textPath)
{
    const std::string_view name = FileNameOf(textPath);
    const size_t marker = FindInName(name, kTypTextSuffix);
    if (marker == std::string_view::npos)
        return -1;
    return ParseLong32(name.substr(0, marker));
}

bool ParseObjtypeText(std::string text, ParamKeyMap& map)
{
    // Most keys hold no unnumbered run setting: a searcher that skips ahead by the setting's
    // length costs less for them than a search that stops at every 'S' of the key.
    static const std::boyer_moore_horspool_searcher runSetting(kUnnumberedRunSetting.begin(),
                                                               kUnnumberedRunSetting.end());
    int counter = 0;
    ForEachTextLine(map.Hold(std::move(text)), [&](std::string_view line) {
        // Cut exactly as the key map cuts a line.
        std::string_view keyView, value;
        if (!SplitParamKeyLine(line, keyView, value))
            return;
        if (std::search(keyView.begin(), keyView.end(), runSetting) == keyView.end()) {
            map.Set(keyView, value);
            return;
        }
        std::string key(keyView);
        const std::string numbered = "Set_Run.Run_Setting_" + std::to_string(counter++) + ".";
        for (size_t at = key.find(kUnnumberedRunSetting); at != std::string::npos;
             at = key.find(kUnnumberedRunSetting, at + numbered.size()))
            key.replace(at, kUnnumberedRunSetting.size(), numbered);
        map.Set(key, value);
    });
    return !map.empty();
}

namespace {

// ObjectTextsToFolder with its writes queued on writes.
int ObjectTextsInto(ObjectFileKind kind, const std::string& work, const uint8_t* systemRecord, int mode,
                    BinaryWrites& writes)
{
    if (!TextFolderIsOwn(work))
        return kResultTextFileFailed;
    const uint8_t swap = mode == 1 ? 0 : systemRecord[kSystemEndianOffset];
    const ObjectFileNames names = NamesOf(kind);
    ParamKeyMap map;
    // An .inf or .bif text: its key map into the record.
    const auto readPlain = [&](CRecordConv& conv, const std::string& textPath, uint8_t* record) {
        if (!ReadSettingText(textPath, map))
            return static_cast<int>(kResultTextFileFailed);
        conv.FromText(&map, record, swap, "", -1);
        return static_cast<int>(kResultOk);
    };
    switch (kind) {
    case ObjectFileKind::ObjectInf: {
        CObjectInfConv infConv;
        return ConvertObjectTexts(work, names, writes, [&](const std::string& textPath, uint8_t* record) {
            return readPlain(infConv, textPath, record);
        });
    }
    case ObjectFileKind::Objtype: {
        CObjtypeSettingConv typConv;
        return ConvertObjectTexts(work, names, writes, [&](const std::string& textPath, uint8_t* record) {
            const int camera = GetObjectDefaultCamera(systemRecord, ObjectNumberFromTextName(textPath), mode);
            if (camera < 0)
                return static_cast<int>(kResultNoObjectNumber);
            std::string text;
            if (!ReadWholeFile(textPath, text) || !ParseObjtypeText(std::move(text), map))
                return static_cast<int>(kResultTextFileFailed);
            typConv.SetDefaultCamera(camera);
            typConv.FromText(&map, record, swap, "", -1);
            return static_cast<int>(kResultOk);
        });
    }
    case ObjectFileKind::RefImgInf:
        break;
    }
    CRefImgInfConv bifConv;
    return ConvertObjectTexts(work, names, writes, [&](const std::string& textPath, uint8_t* record) {
        return readPlain(bifConv, textPath, record);
    });
}

} // namespace

int ObjectTextsToFolder(ObjectFileKind kind, const std::string& work, const std::string& destinationFolder,
                        const uint8_t* systemRecord, int mode)
{
    BinaryWrites writes(destinationFolder);
    return writes.Finish(ObjectTextsInto(kind, work, systemRecord, mode, writes));
}

int ConvertTextsToFolder(const std::string& destinationFolder, int mode)
{
    const std::string work = WorkingFolder();
    if (!TextFolderIsOwn(work))
        return kResultTextFileFailed;

    const std::string systemText = work + kSystemTextName;
    ParamKeyMap map;
    if (!ReadSettingText(systemText, map))
        return kResultTextFileFailed;
    // A set in which two texts would write one binary file is refused before anything is
    // written: no file of the destination is half converted, and every text stays.
    for (const ObjectFileKind kind : kObjectFileKinds) {
        if (BinaryNameTwice(ObjectTexts(work, NamesOf(kind)), NamesOf(kind)))
            return kResultDestNotCreatable;
    }
    std::array<uint8_t, kSystemSize> system{};
    CSystemConv systemConv;
    // Index 0 takes the byte order from the text's Endian line; -1 keeps PC order.
    systemConv.FromText(&map, system.data(), 0, "", mode == 1 ? -1 : 0);
    BinaryWrites writes(destinationFolder);
    if (!writes.Write(kSystemFileName, system.data(), system.size(), systemText))
        return writes.Finish(kResultOk);
    for (const ObjectFileKind kind : kObjectFileKinds) {
        if (const int result = ObjectTextsInto(kind, work, system.data(), mode, writes); result != kResultOk)
            return writes.Finish(result);
    }
    return writes.Finish(kResultOk);
}
