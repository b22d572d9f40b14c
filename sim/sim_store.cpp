/*
 * Checks each write of the PC, turns its fields into a path below the data folder and stores the
 * bytes there. Answer handles D10 and D41 itself and passes the rest to Write, which finds the
 * command's shape, splits the data and builds the path. Whole files go straight to Put, while
 * blocks gather in blocks_ until the last one completes the file. Put writes to disk, or into
 * held_ between D10 and D41 in system-first mode. Answer may only be called for a command that
 * Handles accepts.
 */
#include "sim/sim_store.h"

#include <vector>

#include "platform/files.h"
#include "platform/format.h"
#include "platform/name_chars.h"
#include "platform/names.h"
#include "sim/sim_sensor.h"

namespace {

constexpr size_t kLongestName = 255;
constexpr size_t kTypeDigits = 4;

// The fields of each shape in the order they arrive; Write picks them by these positions.
enum class Shape {
    system,     // size, bytes
    whole,      // type, size, bytes
    block,      // count, index, type, length, bytes
    typeFile,   // block in block mode, else whole
    imageInfo,  // folder, size, bytes
    imageBlock, // count, index, folder, image, length, bytes
};

struct WriteCommand {
    std::string_view command;
    Shape shape;
    std::string_view extension;
};

constexpr WriteCommand kWriteCommands[] = {
    {"P01", Shape::system, ""},      {"P12", Shape::typeFile, ".typ"}, {"P14", Shape::whole, ".inf"},
    {"P22", Shape::block, ".bmp"},   {"P24", Shape::whole, ".bif"},    {"P26", Shape::block, ".jp2"},
    {"P32", Shape::block, ".dcd"},   {"P34", Shape::whole, ".dci"},    {"I32", Shape::imageInfo, ""},
    {"I34", Shape::imageBlock, ""},
};

const WriteCommand* FindWrite(std::string_view command)
{
    for (const WriteCommand& w : kWriteCommands)
        if (w.command == command)
            return &w;
    return nullptr;
}

// Settles typeFile by the data version, so the callers never see that value: P12 is a block at
// version 5000717 and whole below 1010910.
Shape ShapeFor(const WriteCommand& w, long version)
{
    if (w.shape != Shape::typeFile)
        return w.shape;
    return version >= kSimFirstBlockVersion ? Shape::block : Shape::whole;
}

// Counts the text fields only, not the bytes: a block has count, index, type and length, so 4. The
// default is imageBlock with 5.
size_t FieldCount(Shape shape)
{
    switch (shape) {
    case Shape::system:
        return 1;
    case Shape::whole:
    case Shape::imageInfo:
        return 2;
    case Shape::block:
        return 4;
    default:
        return 5;
    }
}

// Fills the type up to four digits, so type 12 with ".typ" becomes "0012.typ".
std::optional<std::string> TypeName(std::string_view field, std::string_view extension)
{
    const std::optional<long> type = SimDecimal(field, kTypeDigits);
    if (!type)
        return std::nullopt;
    return Format("%04ld", *type) + std::string(extension);
}

const std::string kStored = "00";
const std::string kRefused = "41";
const std::string kUnexpected = "20";

} // namespace

bool SimNameOk(std::string_view name)
{
    // The test for empty must stand first, since front() and back() need a character. Refusing a
    // leading point also rules out "." and "..".
    if (name.empty() || name.size() > kLongestName || name.front() == '.' || name.front() == ' ' || name.back() == '.'
        || name.back() == ' ')
        return false;
    // By the code page 932 characters of a name from the wire: the second byte of one may be a
    // '\\' or a '|', also where the bytes read as UTF-8 as well.
    return ForEachNameChar(
        name,
        [](std::string_view c) {
            // Unsigned, so that a single byte from 0x80 up is not taken for a negative number and
            // refused as a control character.
            const auto u = static_cast<unsigned char>(c[0]);
            return c.size() > 1 ||
                   (u >= 0x20 && u != 0x7F && std::string_view("/\\:*?\"<>|").find(c[0]) == std::string_view::npos);
        },
        NameSource::wire);
}

// The slash put in here means rfind always finds one. For "image/G1/a.bmp" the folders up to G1
// are made first. `relative` is not checked, so callers must pass a name that has been.
bool SimStoreFile(const std::string& root, const std::string& relative, std::string_view bytes)
{
    const std::string path = root + "/" + relative;
    const size_t slash = path.rfind('/');
    return CreateFolders(path.substr(0, slash)) && WriteWholeFile(path, bytes, nullptr, false);
}

bool SimStore::Handles(std::string_view command)
{
    return FindWrite(command) || command == "D10" || command == "D41";
}

std::optional<size_t> SimStore::FileFields(std::string_view command, long version)
{
    const WriteCommand* w = FindWrite(command);
    if (!w)
        return std::nullopt;
    return FieldCount(ShapeFor(*w, version));
}

std::string SimStore::Answer(const SimRequest& request)
{
    if (request.command == "D10" || request.command == "D41") {
        // Refused before anything changes: files held back and a block file under way remain.
        if (!request.data.empty())
            return kUnexpected;
        blocks_.Drop();
        if (request.command == "D41") {
            // Without a D10 that started holding there is nothing to commit, and D41 succeeds.
            // After a failed commit the held files are gone as well.
            const bool stored = !holding_ || Commit();
            holding_ = false;
            held_.clear();
            return stored ? kStored : kRefused;
        }
        // A second D10 without a D41 between them discards what the first one held back.
        held_.clear();
        // Both limits are exclusive; version 5000717 lies between them and holds. Other versions
        // write each file at once.
        holding_ = options_.version > kSimSystemFirstAbove && options_.version < kSimSystemFirstBelow;
        return kStored;
    }
    return Write(request);
}

std::string SimStore::Write(const SimRequest& request)
{
    // Relies on Handles: FindWrite gives null for an unknown command.
    const WriteCommand& w = *FindWrite(request.command);
    const Shape shape = ShapeFor(w, options_.version);
    const std::optional<SimFileData> data = SplitFileData(request.data, FieldCount(shape));
    if (options_.dataDir.empty() || !data) {
        blocks_.Drop();
        return kRefused;
    }
    const std::vector<std::string_view>& f = data->fields;
    std::optional<std::string> relative;
    switch (shape) {
    case Shape::system:
        relative = "system.sys";
        break;
    case Shape::whole:
        relative = TypeName(f[0], w.extension);
        break;
    case Shape::block:
        relative = TypeName(f[2], w.extension);
        break;
    case Shape::imageInfo:
        // The name becomes part of a path, so it is checked before GroupPath looks at the disk.
        if (SimNameOk(f[0]))
            relative = GroupPath(f[0], "image.inf");
        break;
    default:
        if (SimNameOk(f[2]) && SimNameOk(f[3]))
            relative = GroupPath(f[2], f[3]);
        break;
    }
    if (!relative) {
        blocks_.Drop();
        return kRefused;
    }
    // Any whole file ends a block file under way, which is then lost.
    if (shape != Shape::block && shape != Shape::imageBlock) {
        blocks_.Drop();
        return Put(*relative, std::string(data->bytes)) ? kStored : kRefused;
    }
    // The key joins command and path, as in "P22 0012.bmp", so blocks of different files or
    // commands are told apart.
    switch (blocks_.Add(std::string(w.command) + " " + *relative, f[0], f[1], data->bytes)) {
    case SimBlockJoin::Take::refused:
        return kRefused;
    case SimBlockJoin::Take::more:
        return kStored;
    default:
        return Put(*relative, blocks_.TakeFile()) ? kStored : kRefused;
    }
}

// If the folder has "A.bmp" and the PC sends "a.BMP", the path of "A.bmp" is returned, so that
// file is replaced and no second one appears beside it.
std::string SimStore::GroupPath(std::string_view folder, std::string_view name) const
{
    const std::string group = "image/" + std::string(folder);
    std::vector<FolderEntry> entries;
    if (ListFolder(options_.dataDir + "/" + group, entries))
        for (const FolderEntry& e : entries)
            if (!e.isFolder && EqualsNoCase(e.name, name))
                return group + "/" + e.name;
    return group + "/" + std::string(name);
}

// While holding, true only means kept in memory; a disk error shows at D41. The same path sent
// again replaces the bytes held.
bool SimStore::Put(const std::string& relative, std::string bytes)
{
    if (holding_) {
        held_[relative] = std::move(bytes);
        return true;
    }
    return SimStoreFile(options_.dataDir, relative, bytes);
}

bool SimStore::Commit()
{
    bool stored = true;
    // The store call stands left of &&, so one failure does not keep the remaining files from
    // being written.
    for (const auto& [relative, bytes] : held_)
        stored = SimStoreFile(options_.dataDir, relative, bytes) && stored;
    return stored;
}
