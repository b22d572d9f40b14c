/*
 * Looks up the reply to one request of the PC and keeps it as a SimAnswer until it is turned into
 * bytes. SimSensor::Answer starts from a refusal and overwrites it only when a request can be
 * served, so an early return anywhere refuses. It handles D00 and the lists itself and leaves the
 * other commands to AnswerFile, which works from a table. SpoilAnswer may then alter the finished
 * answer, and AppendReplyData writes out the data. That order matters, because the faults change
 * fields and bytes that are still separate.
 */
#include "sim/sim_sensor.h"

#include <optional>
#include <string_view>

#include "platform/format.h"
#include "sim/sim_blocks.h"

namespace {

using Content = SimAnswer::Content;

// The bytes of a frame that are not data: the largest frame less these 19 gives the 248,045 bytes
// of a fullsize reply.
constexpr size_t kReplyOverhead = 19;

// Data that fills a reply to the largest frame: every byte value, CR and ':' included,
// since a frame's data may hold anything.
std::string FullSizeData()
{
    std::string data(kSimMaxFrame - kReplyOverhead, '\0');
    for (size_t i = 0; i < data.size(); ++i)
        data[i] = static_cast<char>(i % 251);
    return data;
}

// Part numbers beyond this are refused (so a part's offset never overflows).
constexpr size_t kMostPartDigits = 9;
// Four digits keep a type within 9999, which fits the NNNN of the file names.
constexpr size_t kTypeDigits = 4;

// When a file comes in parts: always, never, or only from kSimFirstBlockVersion on.
enum class Parts { whole, always, blockMode };
// What names the file after the part field.
enum class Naming {
    fixed,      // nothing: the file of `name`
    type,       // the type: NNNN + `name`
    formatType, // the type: fileformat/NNNN.inf
    group,      // the group: image/<group>/`name`
    groupImage, // the group and the image's file name
};

struct FileCommand {
    std::string_view command;
    Parts parts;
    Naming naming;
    std::string_view name;
    Content content;
};

// A new file command needs only a row here. Parts and Naming together fix how many fields its
// request must have, and the content tells SpoilAnswer which faults apply.
constexpr FileCommand kFileCommands[] = {
    {"P00", Parts::whole, Naming::fixed, "system.sys", Content::file},
    {"I00", Parts::always, Naming::fixed, "snapshot.bmp", Content::file},
    {"P11", Parts::blockMode, Naming::type, ".typ", Content::file},
    {"P13", Parts::whole, Naming::type, ".inf", Content::file},
    {"P21", Parts::always, Naming::type, ".bmp", Content::file},
    {"P23", Parts::whole, Naming::type, ".bif", Content::file},
    {"P25", Parts::always, Naming::type, ".jp2", Content::file},
    {"P31", Parts::blockMode, Naming::type, ".dcd", Content::file},
    {"P33", Parts::whole, Naming::type, ".dci", Content::file},
    {"M00", Parts::always, Naming::formatType, "", Content::file},
    {"I31", Parts::whole, Naming::group, "image.inf", Content::imageInfo},
    {"I33", Parts::always, Naming::groupImage, "", Content::file},
};

// The type lists: the types that have a file of the extension.
struct ListCommand {
    std::string_view command;
    std::string_view extension;
};

constexpr ListCommand kListCommands[] = {{"P10", ".typ"}, {"P20", ".bif"}, {"P30", ".dcd"}};

// The field I30 asks with.
constexpr std::string_view kImageMemory = "memory";

// The number of fields that name the file, not counting the part field. AnswerFile compares the
// sum with what came.
size_t NamingFields(Naming naming)
{
    switch (naming) {
    case Naming::fixed:
        return 0;
    case Naming::groupImage:
        return 2;
    default:
        return 1;
    }
}

// Leaves the bytes, hasBytes and the two field indexes as they are, so AnswerFile sets those
// itself.
void SetServed(SimAnswer& answer, Content content, std::vector<std::string> fields)
{
    answer.status = "00";
    answer.content = content;
    answer.fields = std::move(fields);
}

// The count goes in front of the names: types 1 and 12 give "2", "0001", "0012". An empty list
// still has the field "0", so SpoilAnswer can write to fields[0] of every list.
void SetList(SimAnswer& answer, Content content, const std::vector<std::string>& names)
{
    std::vector<std::string> fields{std::to_string(names.size())};
    fields.insert(fields.end(), names.begin(), names.end());
    SetServed(answer, content, std::move(fields));
}

std::vector<std::string> TypeNames(const std::vector<int>& types)
{
    std::vector<std::string> names;
    for (const int type : types)
        names.push_back(Format("%04d", type));
    return names;
}

// Does nothing for an answer without a length field, such as a list or a refusal, so the length
// faults can be applied without asking first.
void SetLength(SimAnswer& answer, long long length)
{
    if (answer.lengthField >= 0)
        answer.fields[static_cast<size_t>(answer.lengthField)] = std::to_string(length);
}

} // namespace

std::string SimAnswer::Data() const
{
    std::string data;
    AppendData(data);
    return data;
}

// Appends without clearing `out`, so a caller may have a frame's beginning there already. Fields
// "3" and "100" with bytes give ",3,100,<bytes>,".
void SimAnswer::AppendData(std::string& out) const
{
    if (fields.empty() && !hasBytes)
        return;
    // An estimate of 16 characters per field, plus the comma before the bytes and the closing one;
    // it saves copying large bytes again as the string grows.
    out.reserve(out.size() + bytes.size() + 16 * fields.size() + 2);
    for (const std::string& field : fields)
        out.append(1, ',').append(field);
    if (hasBytes)
        out.append(1, ',').append(bytes);
    if (closed)
        out += ',';
}

void SimAnswer::Clear()
{
    status = "20";
    content = Content::none;
    fields.clear();
    hasBytes = false;
    bytes.clear();
    totalField = -1;
    lengthField = -1;
    closed = true;
}

SimAnswer SimSensor::Answer(const SimRequest& request) const
{
    SimAnswer answer;
    Answer(request, answer);
    return answer;
}

void SimSensor::Answer(const SimRequest& request, SimAnswer& answer) const
{
    // Must come first: the answer may still hold the previous reply, and every return below that
    // sets nothing relies on the refusal made here.
    answer.Clear();
    const std::optional<std::vector<std::string>> fields = SimSplitFields(request.data);
    if (!fields)
        return;
    if (request.command == "D00") {
        if (fields->empty())
            SetServed(answer, Content::version, {options_.model, std::to_string(options_.version)});
        return;
    }
    for (const ListCommand& list : kListCommands)
        if (request.command == list.command) {
            if (fields->empty())
                SetList(answer, Content::typeList, TypeNames(folder_.Types(list.extension)));
            return;
        }
    if (request.command == "I30") {
        // Exactly one field with this word; more fields, fewer or another word leave the refusal.
        if (*fields == std::vector<std::string>{std::string(kImageMemory)})
            SetList(answer, Content::groupList, folder_.Groups());
        return;
    }
    AnswerFile(request, *fields, answer);
}

void SimSensor::AnswerFile(const SimRequest& request, const std::vector<std::string>& fields, SimAnswer& answer) const
{
    const FileCommand* command = nullptr;
    for (const FileCommand& c : kFileCommands)
        if (request.command == c.command)
            command = &c;
    if (!command)
        return;
    // Data version 5000717 is above 1010910, so P11 and P31 then come in parts; with an older
    // version the same commands carry no part field and give the file whole.
    const bool parted =
        command->parts == Parts::always || (command->parts == Parts::blockMode && options_.version >= kSimFirstBlockVersion);
    // The exact count makes the indexing below valid. I33 needs three fields (part, group, image),
    // P11 two in parts and one whole.
    if (fields.size() != (parted ? 1 : 0) + NamingFields(command->naming))
        return;
    long part = 0;
    if (parted) {
        const std::optional<long> p = SimDecimal(fields[0], kMostPartDigits);
        if (!p)
            return;
        part = *p;
    }
    const size_t nameAt = parted ? 1 : 0;
    std::optional<std::string> path;
    switch (command->naming) {
    case Naming::fixed:
        path = folder_.RootFile(command->name);
        break;
    case Naming::type:
    case Naming::formatType:
        // A field that is no number of up to four digits leaves `path` empty, which is refused
        // below.
        if (const std::optional<long> type = SimDecimal(fields[nameAt], kTypeDigits))
            path = command->naming == Naming::type ? folder_.TypeFile(static_cast<int>(*type), command->name)
                                                   : folder_.FormatFile(static_cast<int>(*type));
        break;
    case Naming::group:
        path = folder_.GroupFile(fields[nameAt], command->name);
        break;
    case Naming::groupImage:
        path = folder_.GroupFile(fields[nameAt], fields[nameAt + 1]);
        break;
    }
    if (!path)
        return;

    const size_t partSize = options_.push.partSize;
    uint64_t size = 0;
    if (!parted) {
        // A file larger than the largest frame is not read whole (the tool port refuses
        // any reply that does not fit one frame).
        if (!ReadFileSlice(*path, 0, kSimMaxFrame, size, answer.bytes) || answer.bytes.size() < size) {
            answer.Clear();
            return;
        }
        SetServed(answer, command->content, {std::to_string(size)});
        answer.hasBytes = true;
        answer.lengthField = 0;
        return;
    }
    // The multiplication is done in 64 bits. Whether the part exists is only known afterwards,
    // from the size this call reports.
    if (!ReadFileSlice(*path, static_cast<uint64_t>(part) * partSize, partSize, size, answer.bytes)) {
        answer.Clear();
        return;
    }
    // Rounds up: 2500 bytes in parts of 1000 are (2500 + 999) / 1000 = 3 parts, numbered 0 to 2.
    // An empty file counts as one part, so part 0 is served with no bytes.
    const uint64_t total = size == 0 ? 1 : (size + partSize - 1) / partSize;
    if (static_cast<uint64_t>(part) >= total) {
        answer.Clear();
        return;
    }
    // The second field is the length of this part, not of the file; the last part may be shorter
    // than partSize.
    SetServed(answer, command->content, {std::to_string(total), std::to_string(answer.bytes.size())});
    answer.hasBytes = true;
    answer.totalField = 0;
    answer.lengthField = 1;
}

std::string ReplyData(const SimAnswer& answer, const SimFaultSet& faults)
{
    std::string data;
    AppendReplyData(answer, faults, data);
    return data;
}

// With fullsize the answer's own data is left out altogether, even that of a refusal; the status
// is not touched here.
void AppendReplyData(const SimAnswer& answer, const SimFaultSet& faults, std::string& out)
{
    if (faults.Has(SimFault::fullsize))
        out += FullSizeData();
    else
        answer.AppendData(out);
}

// The order of the steps counts. hostile adds names or bytes and puts the count or length right
// again, so that the faults after it start from the final sizes. With both lenlong and lenshort
// the later one, lenshort, stands.
void SpoilAnswer(const SimFaultSet& faults, SimAnswer& answer)
{
    if (faults.Has(SimFault::hostile)) {
        if (answer.content == Content::groupList) {
            for (const std::string& name : {std::string(".."), std::string("a\\b"), std::string(300, 'x')})
                answer.fields.push_back(name);
            // The count field is not a name, hence the minus one: two groups and three added names
            // make six fields and a count of "5".
            answer.fields[0] = std::to_string(answer.fields.size() - 1);
        } else if (answer.content == Content::imageInfo) {
            // The last "image = " has nothing behind it: six characters would run past the bytes.
            answer.bytes += "image = ../../x\r\nimage = ";
            // Keeps the length true, so that the receiver gets as far as the bad names instead of
            // stopping at a wrong length.
            SetLength(answer, static_cast<long long>(answer.bytes.size()));
        }
    }
    const bool list = answer.content == Content::typeList || answer.content == Content::groupList;
    // The count field is included here on purpose of the fault: two names make three fields, so
    // the list claims "3", one more than it has.
    if (faults.Has(SimFault::shortlist) && list)
        answer.fields[0] = std::to_string(answer.fields.size());
    if (faults.Has(SimFault::zerototal) && answer.totalField >= 0)
        answer.fields[static_cast<size_t>(answer.totalField)] = "0";
    if (faults.Has(SimFault::lenlong))
        SetLength(answer, static_cast<long long>(answer.bytes.size()) + 1);
    // Counted in signed numbers, so an empty part gives "-1" and not a huge number.
    if (faults.Has(SimFault::lenshort))
        SetLength(answer, static_cast<long long>(answer.bytes.size()) - 1);
    if (faults.Has(SimFault::noclose))
        answer.closed = false;
}
