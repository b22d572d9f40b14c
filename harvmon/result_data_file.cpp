/*
 * Reads stored result data back, from the bytes of one file up to records in a result store. The
 * bytes are cut into records first; each record's arrival time and its number in the file then
 * give the name prefix under which its information file and images are looked for in the same
 * folder. ReadReplayFile joins these steps and adds the records in file order. Damage ends the
 * parsing but leaves the records before it usable, so a false result does not mean that nothing
 * was added.
 */
#include "harvmon/result_data_file.h"

#include <cerrno>
#include <charconv>
#include <iterator>

#include "common/little_endian.h"
#include "common/setup_dll_binder.h"
#include "dll/exports/exports.h"
#include "link/file_util.h"
#include "link/result_store.h"
#include "platform/files.h"
#include "platform/format.h"
#include "platform/numbers.h"

namespace {

constexpr size_t kHeaderSize = 20; // arrival time and length

// No bound is checked here: callers compare sizes first. The pointer is good only while the string
// stays unchanged.
const unsigned char* BytesAt(const std::string& bytes, size_t at)
{
    return reinterpret_cast<const unsigned char*>(bytes.data() + at);
}

// The result is always false, so a failing caller can leave its text and return in one statement.
// Without a note the text is dropped.
bool Note(std::string* note, std::string text)
{
    if (note)
        *note = std::move(text);
    return false;
}

// What "%0<width>d" prints for a number from 0 up.
void AppendZeroPadded(std::string& out, unsigned value, size_t width)
{
    // An unsigned of 32 bits has at most 10 digits, so the conversion cannot run out of room and
    // its error code is not looked at.
    char digits[16];
    const char* end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    const auto count = static_cast<size_t>(end - digits);
    // Only short numbers are padded: 7 at width 3 gives "007", 1234 at width 3 stays "1234". The
    // test also keeps the subtraction from wrapping.
    if (count < width)
        out.append(width - count, '0');
    out.append(digits, count);
}

// "SSS_TTTT_hhmmss_NNNNNN_" of a record, built by hand: a page read names one per record,
// and printf's parsing of the format took half of the read.
std::string RecordFilePrefix(int station, int type, const SystemTime& arrival, int number)
{
    // The fast path works on unsigned numbers, where -1 would come out as 4294967295. printf
    // counts the sign in the width and gives "-01".
    if (station < 0 || type < 0 || number < 0)
        return Format("%03d_%04d_%02d%02d%02d_%06d_", station, type, arrival.hour, arrival.minute, arrival.second,
                      number);
    std::string prefix;
    // At the usual widths the prefix has 23 characters, so appending needs no second allocation.
    // Station 5, type 12, 09:03:07 and number 4 give "005_0012_090307_000004_".
    prefix.reserve(32);
    AppendZeroPadded(prefix, static_cast<unsigned>(station), 3);
    prefix += '_';
    AppendZeroPadded(prefix, static_cast<unsigned>(type), 4);
    prefix += '_';
    AppendZeroPadded(prefix, arrival.hour, 2);
    AppendZeroPadded(prefix, arrival.minute, 2);
    AppendZeroPadded(prefix, arrival.second, 2);
    prefix += '_';
    AppendZeroPadded(prefix, static_cast<unsigned>(number), 6);
    prefix += '_';
    return prefix;
}

} // namespace

bool ParseResultDataFile(const std::string& bytes, std::vector<StoredRecord>& records, std::string* note)
{
    size_t at = 0;
    int number = 1;
    // Reaching the end exactly is the only way to success; an empty file is whole and has no
    // records.
    while (at < bytes.size()) {
        const size_t left = bytes.size() - at;
        if (left < kHeaderSize)
            return Note(note, Format("record %d at byte %zu is cut short (%zu bytes of its header)", number, at, left));
        const uint32_t length = Le32(BytesAt(bytes, at + 16));
        // Without this stop, a run of zero bytes would be read as a row of empty records of 20
        // bytes each.
        if (length == 0)
            return Note(note, Format("record %d at byte %zu has a length of 0", number, at));
        // The length is compared with what is left instead of being added to the offset, so a huge
        // value cannot wrap. The header test above keeps the subtraction from going below 0. With
        // 120 bytes left, a length of 100 is taken and 101 is refused.
        if (length > left - kHeaderSize)
            return Note(note, Format("record %d at byte %zu says %u bytes of data, %zu are left", number, at, length,
                                     left - kHeaderSize));
        StoredRecord record;
        // The table's order is the order of the words in the file, with the day of the week before
        // the day. The values are taken as they are, without a range check.
        uint16_t* fields[] = {&record.arrival.year,   &record.arrival.month,  &record.arrival.dayOfWeek,
                              &record.arrival.day,    &record.arrival.hour,   &record.arrival.minute,
                              &record.arrival.second, &record.arrival.milliseconds};
        for (size_t i = 0; i < 8; ++i)
            *fields[i] = Le16(BytesAt(bytes, at + 2 * i));
        record.data = bytes.substr(at + kHeaderSize, length);
        records.push_back(std::move(record));
        at += kHeaderSize + length;
        ++number;
    }
    return true;
}

bool ReadResultDataFile(const std::string& path, std::vector<StoredRecord>& records, std::string* note)
{
    std::string bytes, error;
    if (!ReadWholeFile(path, bytes, &error))
        return Note(note, error);
    if (!ParseResultDataFile(bytes, records, note)) {
        // The parser knows only bytes, so the path is put before its text here.
        if (note)
            *note = path + ": " + *note;
        return false;
    }
    return true;
}

// A listing is kept as long as this object, so a file created after the first ask is not seen.
// Folders are told apart by their exact text: "a" and "a/" are listed separately.
bool CFolderNames::MayHold(const std::string& folder, const std::string& name)
{
    auto listed = listed_.find(folder);
    if (listed == listed_.end()) {
        // A failed listing is remembered, so it is not tried again for every record.
        if (unlisted_.count(folder))
            return true;
        // Names alone: a look at every entry would cost as much as the opens it saves.
        const UniqueFd dir = OpenFolder(folder.empty() ? "." : folder);
        std::vector<std::string> names;
        if (!dir || !ListFolderNamesAt(dir.Get(), names)) {
            unlisted_.insert(folder);
            return true;
        }
        std::unordered_set<std::string> entries(std::make_move_iterator(names.begin()), std::make_move_iterator(names.end()));
        listed = listed_.emplace(folder, std::move(entries)).first;
    }
    return listed->second.count(name) != 0;
}

StoredRecordFiles ReadStoredRecordFiles(const CSetupDllBinder& binder, const std::string& folder, int station, int type,
                                        const SystemTime& arrival, int number, CFolderNames* names)
{
    StoredRecordFiles files;
    const std::string prefix = RecordFilePrefix(station, type, arrival, number);
    // The replay passes folders that end in '/': no copy of the folder per record then.
    const std::string slashed = folder.empty() || folder.back() == '/' ? std::string() : folder + "/";
    const std::string& base = slashed.empty() ? folder : slashed;
    const std::string infName = prefix + "image.inf";
    // The listing is asked before the open, which spares the failing open. A file that is absent
    // or unreadable gives a result without information or images.
    if ((names && !names->MayHold(base, infName)) || !ReadWholeFile(base + infName, files.info))
        return files;
    files.hasInfo = true;
    // Fields count from 1, and the first empty one ends the loop: lines after a blank line are not
    // read.
    for (int field = 1;; ++field) {
        const std::string line = binder.GetStringForCSV(files.info, field, "\r\n");
        if (line.empty())
            break;
        // Fresh for each line, so a line that names no image cannot repeat the name of an earlier
        // one.
        ImageInfData data;
        binder.GetImageInfData(&data, line);
        if (data.image.empty())
            continue;
        std::string path;
        if (CFileUtil::JoinWireName(base, prefix + data.image, path))
            files.imagePaths.push_back(std::move(path));
        else
            ++files.refusedNames;
    }
    return files;
}

bool ReadReplayFile(const CSetupDllBinder& binder, const std::string& path, CResultStore& store, int& added,
                    std::string* note, bool* opened, CFolderNames* names, ReplayFileCause* cause)
{
    // Lets every failing exit report its cause without testing for null itself.
    const auto failed = [cause](ReplayFileFault fault, int record = 0) {
        if (cause) {
            cause->fault = fault;
            cause->record = record;
        }
    };
    // Both outputs are set before the first return, so they hold even when the name is refused.
    // `cause` is written on failure only.
    added = 0;
    if (opened)
        *opened = false;
    const std::string title(FileTitleOf(path));
    // 15 is 3 + 1 + 4 + 1 + 6 characters: "012_0034_091500" is station 12, type 34. All other
    // places must hold digits, so the two numbers parsed below have no sign or space.
    bool named = title.size() == 15 && title[3] == '_' && title[8] == '_';
    for (size_t i = 0; named && i < title.size(); ++i)
        named = i == 3 || i == 8 || (title[i] >= '0' && title[i] <= '9');
    if (!named) {
        failed(ReplayFileFault::NotNamed);
        return Note(note, path + ": not the name of a result data file");
    }
    const int station = ParseLong32(title.substr(0, 3));
    const int type = ParseLong32(title.substr(4, 4));
    std::string bytes;
    std::vector<WriterFailure> unread;
    if (!ReadWholeFileKept(path, bytes, &unread)) {
        // Relies on a failed read leaving at least one entry in `unread`; the first one serves
        // both the cause and the note.
        if (cause)
            *cause = {ReplayFileFault::Unread, unread.front()};
        return Note(note, unread.front().Text());
    }
    if (opened)
        *opened = true;
    std::vector<StoredRecord> records;
    const bool whole = ParseResultDataFile(bytes, records, note);
    // No return here: the records before the damage are still added, and the last line reports the
    // damage. A store failure on the way replaces this cause and note.
    if (!whole) {
        failed(ReplayFileFault::Damaged);
        if (note)
            *note = path + ": " + *note;
    }
    // The records own copies of their data, so the file's bytes are given up before the
    // information files are read.
    bytes.clear();
    bytes.shrink_to_fit();
    const std::string folder = path.substr(0, path.size() - FileNameOf(path).size());
    int number = 0;
    for (const StoredRecord& stored : records) {
        // The number is raised before use, so the first record looks for files numbered 000001.
        const StoredRecordFiles files = ReadStoredRecordFiles(binder, folder, station, type, stored.arrival, ++number, names);
        ImageList images;
        for (const std::string& image : files.imagePaths) {
            ImageRecord record;
            record.fileName = image;
            images.push_back(std::move(record));
        }
        ResultRecord record;
        // The record only points into `stored`, `images` and `files`. The last two end with this
        // pass of the loop, so these pointers are meant for the one AddRecord call below.
        record.data = stored.data.data();
        record.dataLength = static_cast<uint32_t>(stored.data.size());
        record.images = &images;
        // An information file that exists but is empty counts as none here.
        if (files.hasInfo && !files.info.empty()) {
            record.imageInfo = files.info.data();
            record.imageInfoLength = static_cast<uint32_t>(files.info.size());
            record.name = "image.inf";
        }
        record.arrivalTime = stored.arrival;
        if (store.AddRecord(station, type, record) != RESULT_STORE_OK) {
            failed(ReplayFileFault::RecordNotKept, number);
            return Note(note, path + Format(": record %d could not be kept", number));
        }
        ++added;
    }
    return whole;
}
