#include "fuzz/fuzz_entries.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <optional>
#include <vector>

#include "dll/engine/conv_registry.h"
#include "dll/engine/param_text.h"
#include "dll/engine/record_conv.h"
#include "dll/engine/text_version.h"
#include "dll/exports/csv_field.h"
#include "dll/exports/exports.h"
#include "dll/objtype/object_inf.h"
#include "dll/objtype/objtype_setting.h"
#include "dll/system/system_conv.h"
#include "platform/files.h"
#include "platform/program_folder.h"
#include "platform/stdio_file.h"

namespace fs = std::filesystem;

namespace {

// ---- Reading an input -------------------------------------------------------------------

class InputReader {
public:
    explicit InputReader(std::span<const uint8_t> input) : rest_(input) {}
    uint8_t Byte()
    {
        if (rest_.empty())
            return 0;
        const uint8_t b = rest_.front();
        rest_ = rest_.subspan(1);
        return b;
    }
    uint32_t Little(int bytes)
    {
        uint32_t v = 0;
        for (int i = 0; i < bytes; ++i)
            v |= uint32_t{Byte()} << (8 * i);
        return v;
    }
    std::string Take(size_t count)
    {
        const size_t n = std::min(count, rest_.size());
        std::string s(reinterpret_cast<const char*>(rest_.data()), n);
        rest_ = rest_.subspan(n);
        return s;
    }
    std::string Rest() { return Take(rest_.size()); }
    bool Empty() const { return rest_.empty(); }

private:
    std::span<const uint8_t> rest_;
};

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

ParamKeyMap MapOfText(const std::string& text)
{
    CStdioFile in;
    in.OpenMemoryRead(text);
    ParamKeyMap map;
    ReadParamKeyMap(&in, &map);
    return map;
}

std::string TextOf(CRecordConv& conv, const GuardedRecord& record, uint8_t swap, const std::string& key, int index)
{
    CStdioFile out;
    out.OpenMemoryWrite();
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

// ---- The root records -------------------------------------------------------------------

struct RootKind {
    ConvFactory make;
    uint32_t size;
    bool indexZeroAllowed; // the system record takes its byte order from its Endian byte at index 0
    bool versioned;        // readers consult TextVersion and the default camera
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
    std::string ToText(const GuardedRecord& record) const
    {
        const std::unique_ptr<CRecordConv> conv = Converter();
        return TextOf(*conv, record, swap, "", index);
    }
};

// ToText of a record, read back and written again, gives the same text.
std::string CheckFixpoint(const RootRun& run, const GuardedRecord& record)
{
    const std::string first = run.ToText(record);
    GuardedRecord again(run.kind.size);
    run.FromText(MapOfText(first), again);
    if (!again.GuardsIntact())
        return "FromText of the record's own text wrote outside the record";
    const std::string second = run.ToText(again);
    if (first != second)
        return "the text does not read back to itself: " + FirstDifference(first, second);
    return "";
}

std::string RunRoot(const RootKind& kind, std::span<const uint8_t> input)
{
    const KeepTextVersion keep;
    InputReader in(input);
    const uint8_t flags = in.Byte();
    const RootRun run{kind, static_cast<uint8_t>((flags >> 2) & 1),
                      (flags & 8) && kind.indexZeroAllowed ? 0 : -1,
                      kind.versioned ? fuzz_input::kRootVersions[(flags >> 4) & 7] : "", (flags >> 7) & 1};
    const std::string rest = in.Rest();
    switch (flags & 3) {
    case fuzz_input::kRootText: {
        GuardedRecord record(kind.size);
        run.FromText(MapOfText(rest), record);
        if (!record.GuardsIntact())
            return "FromText wrote outside the record";
        return CheckFixpoint(run, record);
    }
    case fuzz_input::kRootBytes: {
        const GuardedRecord record(kind.size, rest);
        const std::string before = record.Bytes();
        const std::string text = run.ToText(record);
        if (record.Bytes() != before || !record.GuardsIntact())
            return "ToText changed the record";
        // Arbitrary bytes may hold values that the text has no words for (a code without a
        // name is written empty and read as the default), so the fixpoint holds from the
        // record read back from the first text on.
        GuardedRecord readBack(kind.size);
        run.FromText(MapOfText(text), readBack);
        if (!readBack.GuardsIntact())
            return "FromText of the record's text wrote outside the record";
        if (std::string failure = CheckFixpoint(run, readBack); !failure.empty())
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

const RootKind kSystemKind{&MakeConv<CSystemConv>, kSystemSize, true, false};
const RootKind kObjtypeKind{&MakeConv<CObjtypeSettingConv>, kObjtypeSettingSize, false, true};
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
    const uint8_t swap = flags & 1;
    const int flag = (flags >> 1) & 1;
    int32_t index = static_cast<int8_t>(in.Byte());
    if (flags & 4)
        index = static_cast<int32_t>(__builtin_bswap32(static_cast<uint32_t>(index)));
    const std::string rest = in.Rest();
    const std::string what = std::string(entry.name) + " index " + std::to_string(index) + ": ";

    const std::unique_ptr<CRecordConv> conv = entry.make();
    const GuardedRecord record(entry.size, rest);
    const std::string before = record.Bytes();
    const std::string text = TextOf(*conv, record, swap, "R", index);
    if (!record.GuardsIntact() || record.Bytes() != before)
        return what + "ToText changed the record or wrote outside it";

    const ParamKeyMap restAsText = MapOfText(rest);
    GuardedRecord read(entry.size, rest);
    conv->FromText(&restAsText, read.data(), swap, "R", index);
    if (!read.GuardsIntact())
        return what + "FromText wrote outside the record";
    const ParamKeyMap ownText = MapOfText(text);
    GuardedRecord own(entry.size, rest);
    conv->FromText(&ownText, own.data(), swap, "R", index);
    if (!own.GuardsIntact())
        return what + "FromText of the record's own text wrote outside the record";

    GuardedRecord swapped(entry.size, rest);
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
        if (key.empty() || key.find('=') != std::string::npos || key.find('\n') != std::string::npos)
            return "a key \"" + key + "\" that no line can hold";
    }
    return "";
}

// ---- Files and folders ------------------------------------------------------------------

// A folder of the process's own under the temporary folder, removed when the process ends.
const fs::path& Scratch()
{
    static const fs::path folder = [] {
        std::string pattern = (fs::temp_directory_path() / "rda410-fuzz-XXXXXX").string();
        const char* made = mkdtemp(pattern.data());
        if (!made)
            std::abort();
        std::atexit([] { std::error_code ec; fs::remove_all(Scratch(), ec); });
        return fs::path(made);
    }();
    return folder;
}

void EmptyFolder(const fs::path& folder)
{
    std::error_code ec;
    fs::remove_all(folder, ec);
    fs::create_directories(folder, ec);
}

// Every file below a folder (links not followed) with its bytes; a link is listed by its target.
std::vector<std::pair<std::string, std::string>> Snapshot(const fs::path& folder)
{
    std::vector<std::pair<std::string, std::string>> files;
    std::error_code ec;
    for (fs::recursive_directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        std::string contents;
        if (it->is_symlink(ec))
            contents = "-> " + fs::read_symlink(it->path(), ec).string();
        else if (it->is_regular_file(ec))
            ReadWholeFile(it->path().string(), contents);
        files.emplace_back(it->path().lexically_relative(folder).string(), contents);
    }
    std::sort(files.begin(), files.end());
    return files;
}

// Puts an environment variable back when the scope ends.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const std::string& value) : name_(name)
    {
        if (const char* old = std::getenv(name))
            previous_ = old;
        setenv(name, value.c_str(), 1);
    }
    ~ScopedEnv()
    {
        if (previous_)
            setenv(name_, previous_->c_str(), 1);
        else
            unsetenv(name_);
    }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    const char* name_;
    std::optional<std::string> previous_;
};

// The largest file a folder input makes: a little more than an object-type file.
constexpr uint32_t kLargestFolderFile = kObjtypeSettingSize + 1024;
constexpr int kMostFolderFiles = 8;

std::string FuzzSettingFolder(std::span<const uint8_t> input)
{
    const KeepTextVersion keep;
    InputReader in(input);
    const uint8_t flags = in.Byte();
    const fs::path root = Scratch() / "folder";
    const fs::path source = root / "source", destination = root / "destination", program = root / "program",
                   outside = root / "outside";
    EmptyFolder(root);
    for (const fs::path& p : {source, destination, program, outside})
        fs::create_directories(p);
    std::error_code ec;
    if (flags & 2)
        WriteWholeFile((program / "vcobj").string(), "not a folder", nullptr, false);
    else if (flags & 4)
        fs::create_directory_symlink(outside, program / "vcobj", ec);

    for (int n = 0; n < kMostFolderFiles && !in.Empty(); ++n) {
        const uint8_t kind = in.Byte() % std::size(fuzz_input::kFolderExtensions);
        std::string title = in.Take(in.Byte() % 64);
        std::replace(title.begin(), title.end(), '/', '_');
        std::replace(title.begin(), title.end(), '\0', '_');
        const uint32_t size = std::min(in.Little(3), kLargestFolderFile);
        std::string bytes = in.Take(size);
        bytes.resize(size, '\0');
        const std::string name = kind == 0 ? (title.empty() ? "system.sys" : "SYSTEM.SYS")
                                           : (title.empty() ? "0001" : title) + fuzz_input::kFolderExtensions[kind];
        if (name == "." || name == "..")
            continue;
        WriteWholeFile((source / name).string(), bytes, nullptr, false);
    }

    const auto sourceBefore = Snapshot(source);
    const ScopedEnv programDir(kProgramFolderVariable, program.string() + "/");
    const int toText = BinToText((source.string() + "/").c_str(), 0);
    const int toBin = TextToBin((destination.string() + "/").c_str(), flags & 1 ? 1 : 0);
    std::string failure;
    if (toText != 0 && toText != 2 && toText != 4 && toText != 6)
        failure = "BinToText answered " + std::to_string(toText);
    else if (toBin != 0 && toBin != 3 && toBin != 6 && toBin != 7)
        failure = "TextToBin answered " + std::to_string(toBin);
    else if (Snapshot(source) != sourceBefore)
        failure = "the source folder changed";
    else if (!Snapshot(outside).empty())
        failure = "a file was written through the working folder's link";
    else {
        for (const fs::directory_entry& e : fs::directory_iterator(root, ec)) {
            const fs::path name = e.path().filename();
            if (name != "source" && name != "destination" && name != "program" && name != "outside")
                failure = "a file was written outside the folders: " + name.string();
        }
        for (const fs::directory_entry& e : fs::directory_iterator(program, ec)) {
            if (e.path().filename() != "vcobj")
                failure = "a file was written beside the working folder: " + e.path().filename().string();
        }
    }
    EmptyFolder(root);
    return failure;
}

std::string FuzzSetupFile(std::span<const uint8_t> input)
{
    const std::string path = (Scratch() / "setfile.csv").string();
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
    for (const FuzzEntry& e : kEntries) {
        if (name == e.name)
            return &e;
    }
    return nullptr;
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
