#include "fuzz/fuzz_entries.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "dll/engine/conv_registry.h"
#include "dll/engine/param_text.h"
#include "dll/engine/record_conv.h"
#include "dll/engine/text_version.h"
#include "dll/exports/bin_to_text.h"
#include "dll/exports/csv_field.h"
#include "dll/exports/exports.h"
#include "dll/exports/library_folders.h"
#include "dll/exports/text_to_bin.h"
#include "dll/objtype/object_inf.h"
#include "dll/objtype/objtype_setting.h"
#include "dll/system/system_conv.h"
#include "fuzz/fuzz_helpers.h"
#include "platform/files.h"
#include "platform/program_folder.h"
#include "platform/stdio_file.h"

namespace fs = std::filesystem;

namespace {

// ---- Records with guard bytes -----------------------------------------------------------

// A record between two runs of guard bytes: a converter that writes past its record changes
// them (and past them the sanitizer sees it).
class GuardedRecord {
public:
    static constexpr size_t kGuard = 64;
    static constexpr uint8_t kGuardByte = 0xA5;

    GuardedRecord(size_t size, std::string_view bytes = {}) : size_(size), buffer_(kGuard + size + kGuard, kGuardByte)
    {
        std::fill(data(), data() + size, uint8_t{0});
        if (!bytes.empty())
            std::memcpy(data(), bytes.data(), std::min(size, bytes.size()));
    }
    size_t size() const { return size_; }
    uint8_t* data() { return buffer_.data() + kGuard; }
    const uint8_t* data() const { return buffer_.data() + kGuard; }
    std::string Bytes() const { return std::string(reinterpret_cast<const char*>(data()), size_); }
    bool GuardsIntact() const
    {
        const auto isGuard = [](uint8_t b) { return b == kGuardByte; };
        return std::all_of(buffer_.begin(), buffer_.begin() + kGuard, isGuard) &&
               std::all_of(buffer_.end() - kGuard, buffer_.end(), isGuard);
    }

private:
    size_t size_;
    std::vector<uint8_t> buffer_;
};

ParamKeyMap MapOfText(std::string text)
{
    CStdioFile in;
    in.OpenMemoryRead(std::move(text));
    ParamKeyMap map;
    ReadParamKeyMap(&in, &map);
    return map;
}

// The texts that a run holds at once, each written into room of its own that stays from run
// to run: a whole record's text runs to a megabyte, and under the sanitizers a fresh block of
// that size is mapped, faulted in page by page and unmapped again for every text.
enum class TextSlot { Own, First, Second, Count };

// The text of the record, valid until the slot is written again.
const std::string& TextOf(CRecordConv& conv, const GuardedRecord& record, uint8_t swap, const std::string& key,
                          int index, TextSlot slot)
{
    static std::array<CStdioFile, static_cast<size_t>(TextSlot::Count)> rooms;
    CStdioFile& out = rooms[static_cast<size_t>(slot)];
    out.OpenMemoryWrite(); // empties the text and keeps its room
    conv.ToText(record.data(), &out, swap, key, index);
    return out.MemoryText();
}

// The first line in which two texts differ, for the failure message.
std::string FirstDifference(const std::string& a, const std::string& b)
{
    const auto [ia, ib] = std::mismatch(a.begin(), a.end(), b.begin(), b.end());
    const auto lineOf = [](const std::string& s, std::string::const_iterator at) {
        const size_t pos = static_cast<size_t>(at - s.begin());
        const size_t start = pos == 0 ? 0 : s.rfind('\n', pos - 1);
        const size_t from = start == std::string::npos || pos == 0 ? 0 : start + 1;
        return s.substr(from, s.find('\n', pos) - from);
    };
    return "\"" + lineOf(a, ia) + "\" became \"" + lineOf(b, ib) + "\"";
}

// Where two records first differ, for the failure message.
std::string FirstDifferentByte(const std::string& a, const std::string& b)
{
    const auto [ia, ib] = std::mismatch(a.begin(), a.end(), b.begin(), b.end());
    const size_t at = static_cast<size_t>(ia - a.begin());
    char text[64];
    std::snprintf(text, sizeof text, " (byte %zu: %02X became %02X)", at, ia == a.end() ? 0u : uint8_t(*ia),
                  ib == b.end() ? 0u : uint8_t(*ib));
    return text;
}

// The data version of the text is a library global that the converters set and read: an
// entry leaves it as it found it, so the tests around the kept inputs see no change.
class KeepTextVersion {
public:
    KeepTextVersion() : version_(GetTextVersion()) {}
    ~KeepTextVersion() { SetTextVersion(version_); }
    KeepTextVersion(const KeepTextVersion&) = delete;
    KeepTextVersion& operator=(const KeepTextVersion&) = delete;

private:
    std::string version_;
};

// ---- One converter on one record --------------------------------------------------------

// What must hold for any converter and any record: ToText leaves the record as it is,
// FromText of a text (when given) and of the record's own text writes inside the record
// only, and two swaps give the record back (unless the converter has a normal form of its
// own). key and index are what the owner would hand over.
std::string CheckConverter(const ConvRegistration& entry, std::string_view bytes, const ParamKeyMap* text,
                           const std::string& key, uint8_t swap, int flag, int32_t index)
{
    const std::string what = std::string(entry.name) + " index " + std::to_string(index) + ": ";
    const std::unique_ptr<CRecordConv> conv = entry.make();
    const GuardedRecord record(entry.size, bytes);
    const std::string before = record.Bytes();
    const std::string& ownText = TextOf(*conv, record, swap, key, index, TextSlot::Own);
    if (!record.GuardsIntact() || record.Bytes() != before)
        return what + "ToText changed the record or wrote outside it";

    if (text) {
        GuardedRecord read(entry.size, bytes);
        conv->FromText(text, read.data(), swap, key, index);
        if (!read.GuardsIntact())
            return what + "FromText wrote outside the record";
    }
    const ParamKeyMap ownMap = MapOfText(ownText);
    GuardedRecord own(entry.size, bytes);
    conv->FromText(&ownMap, own.data(), swap, key, index);
    if (!own.GuardsIntact())
        return what + "FromText of the record's own text wrote outside the record";

    GuardedRecord swapped(entry.size, bytes);
    // The second swap starts from the other byte order: a union's owner has swapped the
    // selector it passes along with its own record.
    conv->SwapBytes(swapped.data(), flag, index);
    conv->SwapBytes(swapped.data(), 1 - flag,
                    entry.unionTable ? static_cast<int32_t>(__builtin_bswap32(static_cast<uint32_t>(index))) : index);
    if (!swapped.GuardsIntact())
        return what + "SwapBytes wrote outside the record";
    // A converter with a normal form of its own (a checksum, a rewritten version) may not
    // give back bytes outside that form; the others must.
    if (!entry.normalise && !entry.normaliseMember && swapped.Bytes() != record.Bytes())
        return what + "SwapBytes twice does not restore the record" + FirstDifferentByte(record.Bytes(), swapped.Bytes());
    return "";
}

// ---- The root records -------------------------------------------------------------------

struct RootKind {
    ConvFactory make;
    uint32_t size;
    bool indexZeroAllowed; // the system record takes its byte order from its Endian byte at index 0
    bool versioned;        // readers consult TextVersion and the default camera
    // Large records: most runs convert one region through its own converter, and only a
    // share of the runs the whole record (fuzz_input::kRootWholeShare).
    const RecordTable* regionTable = nullptr;
};

// How one run converts: the same swap, index, version and camera in every step.
struct RootRun {
    const RootKind& kind;
    uint8_t swap;
    int index;
    std::string version;
    int32_t camera;

    std::unique_ptr<CRecordConv> Converter() const
    {
        std::unique_ptr<CRecordConv> conv = kind.make();
        conv->SetDefaultCamera(camera);
        return conv;
    }
    void FromText(const ParamKeyMap& map, GuardedRecord& record) const
    {
        if (kind.versioned)
            SetTextVersion(version);
        Converter()->FromText(&map, record.data(), swap, "", index);
    }
    const std::string& ToText(const GuardedRecord& record, TextSlot slot) const
    {
        const std::unique_ptr<CRecordConv> conv = Converter();
        return TextOf(*conv, record, swap, "", index, slot);
    }
};

// ToText of a record, read back and written again, gives the same text. readFrom, when given,
// is the text that the record was read from into zero bytes: when the record writes it again,
// reading it back gives the record once more, and the check holds without running it twice.
std::string CheckFixpoint(const RootRun& run, const GuardedRecord& record, const std::string* readFrom = nullptr)
{
    const std::string& first = run.ToText(record, TextSlot::First);
    if (readFrom && first == *readFrom)
        return "";
    GuardedRecord again(run.kind.size);
    run.FromText(MapOfText(first), again);
    if (!again.GuardsIntact())
        return "FromText of the record's own text wrote outside the record";
    const std::string& second = run.ToText(again, TextSlot::Second);
    if (first != second)
        return "the text does not read back to itself: " + FirstDifference(first, second);
    return "";
}

// ---- Regions of a large record ------------------------------------------------------------

// A row of a root record, or of a record nested once in it, that a registered converter of
// up to 8 KiB converts: each of its elements is a region.
struct RegionRow {
    const ConvRegistration* entry;
    std::string parentKey; // the key of the record that holds the row, as the root's text has it
    const char* key;
    uint16_t count;  // elements; 0: no array
    uint32_t offset; // element 0 in the root record
    uint32_t stride;
    ChildIndex childIndex;
    uint32_t indexOffset = 0; // ChildIndex::Word: the word in the root record
    // A union's member is chosen by a selector of the owner's record: where element 0's lies.
    bool selected = false;
    uint32_t selectorOffset = 0;
    uint32_t selectorStride = 0;
};

constexpr uint32_t kLargestRegion = 8192;

const ConvRegistration* RegistrationOfRow(const Field& row)
{
    for (const ConvRegistration& e : RegisteredConverters()) {
        if ((row.type == FieldType::Record && e.table == row.table) ||
            (row.type == FieldType::Union && e.unionTable == row.unionDef) ||
            (row.type == FieldType::Conv && e.make == row.make))
            return &e;
    }
    return nullptr;
}

void AddRegionRows(const RecordTable& table, const std::string& key, uint32_t base, bool nested,
                   std::vector<RegionRow>& rows)
{
    const std::string recordKey = table.rootKey ? MakeParamKey(key, table.rootKey) : key;
    for (const Field& row : table.fields) {
        const ConvRegistration* entry = RegistrationOfRow(row);
        if (!entry || !row.key || row.count2 > 0 || row.oldKey != OldKey::None)
            continue;
        const uint32_t stride = row.stride ? row.stride : entry->size;
        if (entry->size <= kLargestRegion) {
            RegionRow r{entry, recordKey, row.key, row.count1, base + row.offset, stride, row.childIndex,
                        base + row.childIndexOffset};
            if (row.type == FieldType::Union && !row.selector.IsIndex()) {
                r.selected = true;
                r.selectorOffset = base + row.selector.offset;
                r.selectorStride = row.selector.stride;
            }
            rows.push_back(std::move(r));
        } else if (!nested && row.count1 == 0 && entry->table) {
            AddRegionRows(*entry->table, MakeParamKey(recordKey, row.key), base + row.offset, true, rows);
        }
    }
}

const std::vector<RegionRow>& RegionRowsOf(const RecordTable& root)
{
    static std::map<const RecordTable*, std::vector<RegionRow>> known;
    auto [it, added] = known.try_emplace(&root);
    if (added)
        AddRegionRows(root, "", 0, false, it->second);
    return it->second;
}

// The 32-bit word at an offset of the record's bytes, as they lie; 0 past their end.
int32_t WordAt(std::string_view bytes, uint64_t at)
{
    uint32_t word = 0;
    if (at + 4 <= bytes.size())
        std::memcpy(&word, bytes.data() + at, 4);
    return static_cast<int32_t>(word);
}

// FNV-1a of the whole input. The run an input gets is drawn from every one of its bytes, so
// that any mutation draws again and the whole-record runs keep their share whatever inputs
// the corpus holds. The loop is left out of the fuzzer's coverage and the address checks:
// it stays inside the input, its branches tell the fuzzer nothing, and over a quarter of a
// megabyte the checks of every byte took a good part of a region's run.
#if defined(__clang__)
__attribute__((no_sanitize("address", "coverage")))
#endif
uint32_t InputDraw(std::span<const uint8_t> input)
{
    uint32_t h = 2166136261u;
    const uint8_t* const bytes = input.data();
    for (size_t i = 0, n = input.size(); i < n; ++i)
        h = (h ^ bytes[i]) * 16777619u;
    return h;
}

// The lines of a text that begin with the key: all that a region's converter reads of the
// root's text (every key below the region's begins with the region's own). The root's text
// is long; only these lines are parsed.
std::string LinesUnder(std::string_view text, const std::string& key)
{
    std::string lines;
    for (size_t at = 0; at < text.size();) {
        const size_t nl = text.find('\n', at);
        const size_t end = nl == std::string::npos ? text.size() : nl + 1;
        if (text.compare(at, key.size(), key) == 0)
            lines.append(text, at, end - at);
        at = end;
    }
    return lines;
}

// One region of the root record (row and element drawn): from the record's bytes at its
// place, or read from the root's text under its key, with the index its owner hands over.
std::string RunRegion(const RootRun& run, fuzz_input::RootMode mode, std::string_view rest, uint32_t draw)
{
    const std::vector<RegionRow>& rows = RegionRowsOf(*run.kind.regionTable);
    if (rows.empty())
        return "";
    const RegionRow& row = rows[draw % rows.size()];
    draw /= static_cast<uint32_t>(rows.size());
    const uint32_t element = row.count ? draw % row.count : 0;
    draw /= std::max<uint32_t>(row.count, 1);
    const std::string key = MakeParamKey(row.parentKey, row.key, row.count ? static_cast<int>(element) : -1);
    int32_t index = row.childIndex == ChildIndex::Place ? static_cast<int32_t>(element) : -1;
    if (run.kind.versioned)
        SetTextVersion(run.version);
    if (mode == fuzz_input::kRootText) {
        // A text names a union's member by a code of the owner's: any small number stands in.
        if (row.selected)
            index = static_cast<int32_t>(draw & 0x7F);
        const ParamKeyMap map = MapOfText(LinesUnder(rest, key));
        return CheckConverter(*row.entry, "", &map, key, run.swap, run.swap, index);
    }
    if (row.selected)
        index = WordAt(rest, row.selectorOffset + uint64_t{element} * row.selectorStride);
    else if (row.childIndex == ChildIndex::Word)
        index = WordAt(rest, row.indexOffset);
    const uint64_t at = row.offset + uint64_t{element} * row.stride;
    const std::string_view bytes = at < rest.size() ? rest.substr(at, row.entry->size) : std::string_view();
    return CheckConverter(*row.entry, bytes, nullptr, key, run.swap, run.swap, index);
}

std::string RunRoot(const RootKind& kind, std::span<const uint8_t> input)
{
    const KeepTextVersion keep;
    InputReader in(input);
    const uint8_t flags = in.Byte();
    const RootRun run{kind, static_cast<uint8_t>((flags >> 2) & 1),
                      (flags & 8) && kind.indexZeroAllowed ? 0 : -1,
                      kind.versioned ? fuzz_input::kRootVersions[(flags >> 4) & 7] : "", (flags >> 7) & 1};
    // The record's bytes or text as they lie in the input: a region takes a few of them.
    const std::string_view rest = in.RestView();
    if (const uint32_t draw = InputDraw(input);
        kind.regionTable && (flags & 3) <= fuzz_input::kRootBytes && draw % fuzz_input::kRootWholeShare != 0)
        return RunRegion(run, static_cast<fuzz_input::RootMode>(flags & 3), rest, draw / fuzz_input::kRootWholeShare);
    switch (flags & 3) {
    case fuzz_input::kRootText: {
        GuardedRecord record(kind.size);
        run.FromText(MapOfText(std::string(rest)), record);
        if (!record.GuardsIntact())
            return "FromText wrote outside the record";
        return CheckFixpoint(run, record);
    }
    case fuzz_input::kRootBytes: {
        const GuardedRecord record(kind.size, rest);
        const std::string before = record.Bytes();
        const std::string& text = run.ToText(record, TextSlot::Own);
        if (record.Bytes() != before || !record.GuardsIntact())
            return "ToText changed the record";
        // Arbitrary bytes may hold values that the text has no words for (a code without a
        // name is written empty and read as the default), so the fixpoint holds from the
        // record read back from the first text on.
        GuardedRecord readBack(kind.size);
        run.FromText(MapOfText(text), readBack);
        if (!readBack.GuardsIntact())
            return "FromText of the record's text wrote outside the record";
        if (std::string failure = CheckFixpoint(run, readBack, &text); !failure.empty())
            return failure;
        GuardedRecord swapped(kind.size, rest);
        const std::unique_ptr<CRecordConv> conv = run.Converter();
        // The second swap starts from the other byte order (the flag says which order the
        // record is in, where its own words choose a layout).
        conv->SwapBytes(swapped.data(), run.swap, run.index);
        conv->SwapBytes(swapped.data(), 1 - run.swap, run.index);
        if (!swapped.GuardsIntact())
            return "SwapBytes wrote outside the record";
        // The system record's checksum is computed afresh by each swap.
        std::string restored = swapped.Bytes();
        std::string original = before;
        if (kind.size == kSystemSize)
            restored[kSystemChecksumOffset] = original[kSystemChecksumOffset] = 0;
        if (restored != original)
            return "SwapBytes twice does not restore the record" + FirstDifferentByte(original, restored);
        return "";
    }
    default:
        return "";
    }
}

const RootKind kSystemKind{&MakeConv<CSystemConv>, kSystemSize, true, false, &kSystemTable};
const RootKind kObjtypeKind{&MakeConv<CObjtypeSettingConv>, kObjtypeSettingSize, false, true, &kObjtypeSettingTable};
const RootKind kObjectInfKind{&MakeConv<CObjectInfConv>, kObjectInfSize, false, false};
const RootKind kRefImgInfKind{&MakeConv<CRefImgInfConv>, kRefImgInfSize, false, false};

std::string FuzzSystemRecord(std::span<const uint8_t> input)
{
    return RunRoot(kSystemKind, input);
}

std::string FuzzObjtypeRecord(std::span<const uint8_t> input)
{
    return RunRoot(kObjtypeKind, input);
}

std::string FuzzObjectInfRecord(std::span<const uint8_t> input)
{
    return RunRoot(kObjectInfKind, input);
}

std::string FuzzRefImgInfRecord(std::span<const uint8_t> input)
{
    if (input.empty() || (input[0] & 3) != fuzz_input::kRootReadFile)
        return RunRoot(kRefImgInfKind, input);
    // A .bif file of either layout, read as a file of the version the flags name.
    InputReader in(input);
    const uint8_t flags = in.Byte();
    std::string file = in.Rest();
    GuardedRecord record(kRefImgInfSize, std::string(kRefImgInfSize, '\x5A'));
    const std::string before = record.Bytes();
    std::FILE* f = file.empty() ? std::tmpfile() : fmemopen(file.data(), file.size(), "rb");
    if (!f)
        return "";
    const int read = CRefImgInfConv().ReadRefImgInf(record.data(), f, fuzz_input::kRootVersions[(flags >> 4) & 7]);
    std::fclose(f);
    if (!record.GuardsIntact())
        return "ReadRefImgInf wrote outside the record";
    if (read != 0 && read != 1)
        return "ReadRefImgInf answered " + std::to_string(read);
    if (read == 0 && record.Bytes() != before)
        return "a short read changed the record";
    return "";
}

// ---- Every registered converter ---------------------------------------------------------

std::string FuzzRegistered(std::span<const uint8_t> input)
{
    const KeepTextVersion keep;
    const std::vector<ConvRegistration>& all = RegisteredConverters();
    if (all.empty())
        return "";
    InputReader in(input);
    const ConvRegistration& entry = all[in.Little(2) % all.size()];
    const uint8_t flags = in.Byte();
    int32_t index = static_cast<int8_t>(in.Byte());
    if (flags & 4)
        index = static_cast<int32_t>(__builtin_bswap32(static_cast<uint32_t>(index)));
    const std::string rest = in.Rest();
    const ParamKeyMap restAsText = MapOfText(rest);
    return CheckConverter(entry, rest, &restAsText, "R", flags & 1, (flags >> 1) & 1, index);
}

// ---- The text form ----------------------------------------------------------------------

std::string FuzzParamText(std::span<const uint8_t> input)
{
    const std::string text(reinterpret_cast<const char*>(input.data()), input.size());
    // Line by line as the file reader splits them: at LF, a CR before it dropped.
    ParamKeyMap byLine;
    for (size_t at = 0; at < text.size();) {
        const size_t nl = text.find('\n', at);
        std::string line = text.substr(at, nl == std::string::npos ? std::string::npos : nl - at);
        if (nl != std::string::npos && !line.empty() && line.back() == '\r')
            line.pop_back();
        ParseParamKeyLine(line, &byLine);
        at = nl == std::string::npos ? text.size() : nl + 1;
    }
    const ParamKeyMap whole = MapOfText(text);
    if (whole != byLine)
        return "the key map of the text differs from its lines read one by one";
    for (const auto& [key, value] : whole) {
        if (key.empty() || key.find('=') != std::string_view::npos || key.find('\n') != std::string_view::npos)
            return "a key \"" + std::string(key) + "\" that no line can hold";
    }
    return "";
}

// ---- Files and folders ------------------------------------------------------------------

constexpr int kMostFolderFiles = 8;

// The largest file of a kind that a folder input makes: a binary file a little longer than
// its record (a shorter one is refused, of a longer one the record's bytes are read), an
// image or a text up to 16 KiB. Every file is read several times a run: a larger one would
// add zero bytes to read, not ways through the conversion.
uint32_t LargestFolderFile(uint8_t kind, bool texts)
{
    constexpr uint32_t kOver = 1024;
    if (texts || kind == 4)
        return 16 * 1024;
    switch (kind) {
    case 0:
        return kSystemSize + kOver;
    case 1:
        return kObjectInfSize + kOver;
    case 3:
        return kRefImgInfSize + kOver;
    default:
        return kObjtypeSettingSize + kOver;
    }
}

// The folders of one run: the source folder, the destination folder, the program folder
// with its working folder, and a folder outside them that a link may name.
struct FolderRun {
    fs::path root = FuzzScratch() / "folder";
    fs::path source = root / "source", destination = root / "destination", program = root / "program",
             outside = root / "outside", work = program / "vcobj";
};

// The files of the input, written where the run reads them. An object-type file (either
// extension, as the folder search finds both) converts a whole 268 KB record: only the
// first of them is written.
void WriteFolderFiles(InputReader& in, const fs::path& folder, bool texts)
{
    bool objtypeWritten = false;
    for (int n = 0; n < kMostFolderFiles && !in.Empty(); ++n) {
        const uint8_t kind = in.Byte() % std::size(fuzz_input::kFolderExtensions);
        std::string title = in.Take(in.Byte() % 64);
        std::replace(title.begin(), title.end(), '/', '_');
        std::replace(title.begin(), title.end(), '\0', '_');
        const uint32_t size = std::min(in.Little(3), LargestFolderFile(kind, texts));
        std::string bytes = in.Take(size);
        bytes.resize(size, '\0');
        const char* const* names = texts ? fuzz_input::kFolderTextNames : fuzz_input::kFolderExtensions;
        const std::string name = kind == 0 ? (texts ? names[0] : title.empty() ? "system.sys" : "SYSTEM.SYS")
                                           : (title.empty() ? "0001" : title) + names[kind];
        if (name == "." || name == "..")
            continue;
        if (kind == 2 || kind == 5) {
            if (objtypeWritten)
                continue;
            objtypeWritten = true;
        }
        WriteWholeFile((folder / name).string(), bytes, nullptr, false);
    }
}

// The object files alone (.inf and .bif: the object-type file converts a whole record, as
// the system file does), under the data version and byte order of the flag byte, through
// the steps the whole conversion takes. "" or what failed.
std::string ConvertObjectFilesAlone(const FolderRun& folders, uint8_t flags, bool texts)
{
    const std::string work = WorkingFolder();
    constexpr ObjectFileKind kCheapKinds[] = {ObjectFileKind::ObjectInf, ObjectFileKind::RefImgInf};
    const uint8_t swap = flags >> 7;
    if (texts) {
        std::array<uint8_t, kSystemSize> system{};
        system[kSystemEndianOffset] = swap;
        for (const ObjectFileKind kind : kCheapKinds) {
            const int result = ObjectTextsToFolder(kind, work, folders.destination.string() + "/", system.data(),
                                                   flags & 1 ? 1 : 0);
            if (result != 0 && result != 3 && result != 6 && result != 7)
                return "the object texts to binaries answered " + std::to_string(result);
            if (result != 0)
                break;
        }
        return "";
    }
    int result = PrepareTextFolder(work);
    if (result != 0 && result != 6)
        return "the working folder's preparation answered " + std::to_string(result);
    const char* version = fuzz_input::kRootVersions[(flags >> 4) & 7];
    for (size_t k = 0; k < std::size(kCheapKinds) && result == 0; ++k) {
        result = ObjectFilesToText(kCheapKinds[k], folders.source.string() + "/", work, version, swap);
        if (result != 0 && result != 2 && result != 4 && result != 6)
            return "the object files to texts answered " + std::to_string(result);
    }
    return "";
}

// The whole folder as a program converts it: BinToText of the binaries and TextToBin of the
// texts it wrote, or TextToBin of the texts. "" or what failed.
std::string ConvertWholeFolder(const FolderRun& folders, uint8_t flags, bool texts)
{
    const int toText = texts ? 0 : BinToText((folders.source.string() + "/").c_str(), 0);
    const int toBin = TextToBin((folders.destination.string() + "/").c_str(), flags & 1 ? 1 : 0);
    if (toText != 0 && toText != 2 && toText != 4 && toText != 6)
        return "BinToText answered " + std::to_string(toText);
    if (toBin != 0 && toBin != 3 && toBin != 6 && toBin != 7)
        return "TextToBin answered " + std::to_string(toBin);
    return "";
}

// What must hold after any run: the source as it was, of the working folder's texts (when
// given) only some removed, nothing through the link, outside the folders or beside the
// working folder. "" or what failed.
std::string CheckFolders(const FolderRun& folders, const FolderSnapshot& sourceBefore, const FolderSnapshot* workBefore)
{
    if (Snapshot(folders.source) != sourceBefore)
        return "the source folder changed";
    if (workBefore) {
        const FolderSnapshot workAfter = Snapshot(folders.work);
        if (!std::includes(workBefore->begin(), workBefore->end(), workAfter.begin(), workAfter.end()))
            return "TextToBin changed or added a text of the working folder (it removes those it converted)";
    }
    if (!Snapshot(folders.outside).empty())
        return "a file was written through the working folder's link";
    std::error_code ec;
    for (const fs::directory_entry& e : fs::directory_iterator(folders.root, ec)) {
        const fs::path name = e.path().filename();
        if (name != "source" && name != "destination" && name != "program" && name != "outside")
            return "a file was written outside the folders: " + name.string();
    }
    for (const fs::directory_entry& e : fs::directory_iterator(folders.program, ec)) {
        if (e.path().filename() != "vcobj")
            return "a file was written beside the working folder: " + e.path().filename().string();
    }
    return "";
}

std::string FuzzSettingFolder(std::span<const uint8_t> input)
{
    const KeepTextVersion keep;
    InputReader in(input);
    const uint8_t flags = in.Byte();
    const bool texts = flags & 8;
    const FolderRun folders;
    // The folders of the last run are emptied, not removed and made again, and what else lies
    // beside them goes.
    const fs::path kept[] = {folders.source, folders.destination, folders.program, folders.outside};
    std::error_code ec;
    std::vector<fs::path> strays;
    for (const fs::directory_entry& e : fs::directory_iterator(folders.root, ec)) {
        if (std::find(std::begin(kept), std::end(kept), e.path()) == std::end(kept))
            strays.push_back(e.path());
    }
    for (const fs::path& p : strays)
        fs::remove_all(p, ec);
    for (const fs::path& p : kept)
        EmptyFolder(p);
    if (flags & 2)
        WriteWholeFile(folders.work.string(), "not a folder", nullptr, false);
    else if (flags & 4)
        fs::create_directory_symlink(folders.outside, folders.work, ec);
    else if (texts)
        fs::create_directories(folders.work);

    // Texts go where TextToBin reads them, unless the working folder is no folder of its own.
    WriteFolderFiles(in, texts ? (flags & 6 ? folders.source : folders.work) : folders.source, texts);

    const auto sourceBefore = Snapshot(folders.source);
    // Only TextToBin's texts are checked in the working folder; BinToText writes its own.
    const auto workBefore = texts ? Snapshot(folders.work) : FolderSnapshot();
    const ScopedEnv programDir(kProgramFolderVariable, folders.program.string() + "/");
    std::string failure = fuzz_input::FolderRunIsWhole(input) ? ConvertWholeFolder(folders, flags, texts)
                                                              : ConvertObjectFilesAlone(folders, flags, texts);
    if (failure.empty())
        failure = CheckFolders(folders, sourceBefore, texts ? &workBefore : nullptr);
    // The folders stay until the next run empties them, or the process ends.
    return failure;
}

std::string FuzzSetupFile(std::span<const uint8_t> input)
{
    const std::string path = (FuzzScratch() / "setfile.csv").string();
    WriteWholeFile(path, std::string_view(reinterpret_cast<const char*>(input.data()), input.size()), nullptr, false);
    ResultItemList items(3); // emptied by the reader
    const int result = ReadSetupFile(path.c_str(), &items);
    if (result != 0 && result != 1)
        return "ReadSetupFile answered " + std::to_string(result);
    if (result == 0 && !items.empty())
        return "a file without a header gave records";
    for (const ResultItemDef& item : items) {
        for (const char* text : {item.moduleName, item.modelNo, item.name}) {
            if (strnlen(text, sizeof item.name) == sizeof item.name)
                return "a text field without its terminating zero";
        }
    }
    return "";
}

// ---- The small services -----------------------------------------------------------------

std::string FuzzCsvField(std::span<const uint8_t> input)
{
    InputReader in(input);
    const int index = static_cast<int16_t>(in.Little(2));
    const std::string separator = in.Take(in.Byte() % 4);
    const std::string source = in.Rest();
    const std::string field = GetStringForCSV(source, index, separator);
    // The splitter and the walker count fields alike.
    std::string walked;
    if (index >= 1) {
        CsvFieldWalker walker(source, separator);
        std::string_view f;
        int n = 0;
        // Without a separator every field is the whole text: one step stands for them all.
        while (n < index && walker.Next(f))
            n = separator.empty() ? index : n + 1;
        if (n == index)
            walked = f;
    }
    if (field != walked)
        return "field " + std::to_string(index) + " is \"" + field + "\", the walker's \"" + walked + "\"";
    if (field.size() > source.size())
        return "a field longer than its source";
    return "";
}

std::string FuzzImageInf(std::span<const uint8_t> input)
{
    const std::string text(reinterpret_cast<const char*>(input.data()), input.size());
    ImageInfData info;
    for (size_t at = 0; at <= text.size();) {
        const size_t nl = text.find('\n', at);
        const std::string line = text.substr(at, nl == std::string::npos ? std::string::npos : nl - at);
        const ImageInfData before = info;
        GetImageInfData(&info, line);
        // A member the line changed holds a part of the line.
        const auto changed = [&](std::string ImageInfData::*member) {
            return info.*member != before.*member && line.find(info.*member) == std::string::npos;
        };
        for (auto member : {&ImageInfData::capture, &ImageInfData::objtype, &ImageInfData::judgement,
                            &ImageInfData::day, &ImageInfData::time, &ImageInfData::comment, &ImageInfData::image}) {
            if (changed(member))
                return "a value that is not part of its line: \"" + info.*member + "\"";
        }
        if (nl == std::string::npos)
            break;
        at = nl + 1;
    }
    GetImageInfData(nullptr, text);
    return "";
}

std::string FuzzReplyDisplay(std::span<const uint8_t> input)
{
    // A copy of exactly the input's size, so a read past the frame meets the sanitizer.
    const std::unique_ptr<BYTE[]> frame(new BYTE[input.size() + (input.empty() ? 1 : 0)]);
    if (!input.empty())
        std::memcpy(frame.get(), input.data(), input.size());
    const int length = static_cast<int>(input.size());
    const std::string shown = ChangeHexToString(frame.get(), length);
    if (length > 0 && shown.size() > 2 * input.size())
        return "a display text longer than two digits per byte";
    if (!ChangeHexToString(frame.get(), 0).empty() || !ChangeHexToString(frame.get(), -1).empty() ||
        !ChangeHexToString(nullptr, length).empty())
        return "an empty frame gave a display text";
    return "";
}

// The object-number list of the setting document: the first line is the list's text, every
// further line a path to check against it.
std::string FuzzObjNoList(std::span<const uint8_t> input)
{
    const std::string text(reinterpret_cast<const char*>(input.data()), input.size());
    const size_t nl = text.find('\n');
    const std::string spec = text.substr(0, nl);
    CStringList numbers{"kept"};
    SetObjNoList(&numbers, spec);
    if (numbers.empty() || numbers.front() != "kept")
        return "SetObjNoList changed what the list held";
    // A range gives at most every object number once.
    constexpr size_t kObjectNumbers = 2048;
    if (numbers.size() - 1 > (spec.size() / 2 + 1) * kObjectNumbers)
        return "the list of \"" + spec + "\" holds " + std::to_string(numbers.size() - 1) + " numbers";
    for (size_t at = nl; at != std::string::npos && at < text.size();) {
        const size_t next = text.find('\n', at + 1);
        const std::string path = text.substr(at + 1, next == std::string::npos ? std::string::npos : next - at - 1);
        const BOOL chosen = CheckOutPutObjNo(&numbers, path);
        if (chosen != 0 && chosen != 1)
            return "CheckOutPutObjNo answered " + std::to_string(chosen);
        if (CheckOutPutObjNo(nullptr, path) != 0)
            return "CheckOutPutObjNo chose a path without a list";
        at = next;
    }
    return "";
}

constexpr FuzzEntry kEntries[] = {
    {"param_text", &FuzzParamText},
    {"system_record", &FuzzSystemRecord},
    {"objtype_record", &FuzzObjtypeRecord},
    {"object_inf_record", &FuzzObjectInfRecord},
    {"refimg_inf_record", &FuzzRefImgInfRecord},
    {"registered", &FuzzRegistered},
    {"setting_folder", &FuzzSettingFolder},
    {"setup_file", &FuzzSetupFile},
    {"csv_field", &FuzzCsvField},
    {"image_inf", &FuzzImageInf},
    {"reply_display", &FuzzReplyDisplay},
    {"obj_no_list", &FuzzObjNoList},
};

} // namespace

std::span<const FuzzEntry> FuzzEntries()
{
    return kEntries;
}

const FuzzEntry* FindFuzzEntry(std::string_view name)
{
    return FindFuzzEntry(kEntries, name);
}

namespace fuzz_input {

uint8_t RootFlags(RootMode mode, bool swap, bool indexZero, unsigned version, unsigned camera)
{
    return static_cast<uint8_t>(mode | (swap ? 4 : 0) | (indexZero ? 8 : 0) | ((version & 7) << 4) | ((camera & 1) << 7));
}

std::string RegisteredHeader(uint16_t converter, uint8_t flags, int8_t index)
{
    return {static_cast<char>(converter & 0xFF), static_cast<char>(converter >> 8), static_cast<char>(flags),
            static_cast<char>(index)};
}

bool FolderRunIsWhole(std::span<const uint8_t> input)
{
    return InputDraw(input) % kFolderWholeShare == 0;
}

std::string FolderFile(uint8_t kind, const std::string& title, const std::string& bytes)
{
    const size_t size = bytes.size();
    std::string out{static_cast<char>(kind), static_cast<char>(title.size())};
    out += title;
    out += {static_cast<char>(size & 0xFF), static_cast<char>((size >> 8) & 0xFF), static_cast<char>((size >> 16) & 0xFF)};
    return out + bytes;
}

std::string CsvFieldHeader(int16_t index, const std::string& separator)
{
    const auto u = static_cast<uint16_t>(index);
    return std::string{static_cast<char>(u & 0xFF), static_cast<char>(u >> 8), static_cast<char>(separator.size())} +
           separator;
}

} // namespace fuzz_input
