#include "harvmon/result_writer.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <iterator>
#include <limits>
#include <string_view>
#include <utility>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include "common/setup_dll_binder.h"
#include "harvmon/display_settings.h"
#include "harvmon/harvmon_ini.h"
#include "harvmon/result_statistics.h"
#include "link/file_util.h"
#include "link/link_context.h"
#include "link/result_store.h"
#include "platform/files.h"
#include "platform/format.h"
#include "platform/names.h"
#include "platform/unique_fd.h"

namespace {

// How many results of one pair the writer keeps apart within one millisecond.
constexpr int kMaxSameMillisecond = 999;

// The kinds of WriterCounts::LeftOut, one bit each in what the user was told of.
constexpr int WriterCounts::*const kLeftOutKinds[] = {
    &WriterCounts::thinned,        &WriterCounts::refusedNames,     &WriterCounts::renamedImages,
    &WriterCounts::collidedImages, &WriterCounts::incompleteCopies, &WriterCounts::unlistedDropped,
    &WriterCounts::uncollected};

// A key without state: its hour and minute match no record, so the first one begins a pair.
SystemTime NoTime()
{
    SystemTime time;
    time.hour = 0xFFFF;
    time.minute = 0xFFFF;
    return time;
}

// One pair holds the records of one minute of one day.
bool SameMinute(const SystemTime& a, const SystemTime& b)
{
    return a.year == b.year && a.month == b.month && a.day == b.day && a.hour == b.hour && a.minute == b.minute;
}

std::string TimeText(const SystemTime& time)
{
    return Format("%04d/%02d/%02d %02d:%02d:%02d", time.year, time.month, time.day, time.hour, time.minute,
                  time.second);
}

std::string WithoutSlash(const std::string& folder)
{
    return folder.size() > 1 && folder.back() == '/' ? folder.substr(0, folder.size() - 1) : folder;
}

void PutLittleEndian(std::string& bytes, uint32_t value, int size)
{
    for (int i = 0; i < size; ++i, value >>= 8)
        bytes += static_cast<char>(value & 0xFF);
}

// The 20 bytes in front of a record's data in a .dat file: arrival time and data length.
std::string RecordHeader(const SystemTime& time, uint32_t length)
{
    std::string header;
    header.reserve(20);
    for (const uint16_t word : {time.year, time.month, time.dayOfWeek, time.day, time.hour, time.minute, time.second,
                                time.milliseconds})
        PutLittleEndian(header, word, 2);
    PutLittleEndian(header, length, 4);
    return header;
}

// The whole records of a .dat file that lies there already (from an earlier run in the same
// minute), so the pair's count goes on from them.
uint32_t CountDataRecords(const std::string& path)
{
    const UniqueFd fd = OpenRegularFile(path, O_RDONLY);
    if (!fd)
        return 0;
    struct stat st {};
    if (::fstat(fd.Get(), &st) != 0)
        return 0;
    const uint64_t size = static_cast<uint64_t>(st.st_size);
    uint32_t count = 0;
    for (uint64_t offset = 0; offset + 20 <= size;) {
        unsigned char length[4];
        if (::pread(fd.Get(), length, 4, static_cast<off_t>(offset + 16)) != 4)
            break;
        const uint64_t n = length[0] | length[1] << 8 | length[2] << 16 | static_cast<uint64_t>(length[3]) << 24;
        if (n == 0 || offset + 20 + n > size)
            break;
        offset += 20 + n;
        ++count;
    }
    return count;
}

// Appends the pieces whole at the end of the file. A write that fails is taken back (the file
// cut to its length before it), so that the file never holds part of them; errno tells the
// write's cause. `before`, where given, receives that length (-1 when it could not be had).
bool AppendWhole(int fd, std::initializer_list<std::string_view> pieces, off_t* before = nullptr)
{
    const off_t length = ::lseek(fd, 0, SEEK_END);
    if (before)
        *before = length;
    if (length >= 0 && WriteAll(fd, pieces))
        return true;
    const int writeError = errno;
    if (length >= 0)
        static_cast<void>(::ftruncate(fd, length));
    errno = writeError;
    return false;
}

bool MakeFolder(const std::string& folder, bool& created)
{
    // 0777 less the umask, as a plain mkdir gives: the umask that decides the files' mode decides
    // the folders' too.
    created = ::mkdir(folder.c_str(), 0777) == 0;
    if (created)
        return true;
    // The cause is the creation's (a read-only file system, a full disk), not the look that
    // finds no folder there after it.
    const int error = errno;
    if (FolderExists(folder))
        return true;
    errno = error;
    return false;
}

// Creates a file that must not exist yet and writes all of the bytes; a file left half
// written is removed. On a failure `step` and errno say what failed: EEXIST when the name was
// taken.
bool WriteNewFile(const std::string& path, std::string_view bytes, WriterStep& step)
{
    step = WriterStep::CreateFile;
    UniqueFd fd = OpenRegularFile(path, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW);
    if (!fd)
        return false;
    const bool written = WriteAll(fd.Get(), bytes);
    int error = errno;
    const bool closed = ::close(fd.Release()) == 0;
    if (written && closed)
        return true;
    step = written ? WriterStep::CloseFile : WriterStep::WriteFile;
    if (written)
        error = errno;
    ::unlink(path.c_str());
    errno = error;
    return false;
}

bool Exists(const std::string& path)
{
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0;
}

} // namespace

bool QueryDiskSpace(const std::string& folder, DiskSpace& space)
{
    struct statvfs info {};
    if (::statvfs(folder.c_str(), &info) != 0)
        return false;
    space.available = static_cast<uint64_t>(info.f_bavail) * info.f_frsize;
    space.total = static_cast<uint64_t>(info.f_blocks) * info.f_frsize;
    return true;
}

// The open files of the pair a key writes to during one WriteResultRecords.
class CResultWriter::PairFiles {
public:
    UniqueFd countFd;
    uint32_t count = 0;
    UniqueFd dataFd;

    // Writes the count at offset 0 and closes the count file; false when either fails.
    bool CloseCount()
    {
        if (!countFd)
            return true;
        std::string bytes;
        PutLittleEndian(bytes, count, 4);
        const bool written = ::pwrite(countFd.Get(), bytes.data(), 4, 0) == 4;
        const int writeError = errno;
        const bool closed = ::close(countFd.Release()) == 0;
        if (!written)
            errno = writeError;
        return written && closed;
    }
    bool CloseData() { return !dataFd || ::close(dataFd.Release()) == 0; }
};

CResultWriter::CResultWriter(LinkContext& link, const CSetupDllBinder& binder, CResultStatistics* statistics)
    : link_(link), binder_(binder), statistics_(statistics), freeSpace_(QueryDiskSpace), working_{NoTime(), {}, {}, 0}
{
}

CResultStore& CResultWriter::DrainedStore()
{
    return link_.StoreToDrain(link_.storeSelector.load());
}

void CResultWriter::BuildWriterKeyList(const std::vector<int>& stations)
{
    keys_.clear();
    std::string folder = settings_.settingsFolder;
    if (!folder.empty() && folder.back() != '/')
        folder += '/';
    for (const int station : stations)
        for (const TypeFile& file : ListTypeFiles(folder, station))
            keys_.push_back({station, file.type});
}

void CResultWriter::StartRun()
{
    fileStates_.clear();
    settingFolders_.clear();
    settingCopyPending_ = true;
    ForgetLeftOut();
    uncollectedSeen_ = link_.uncollectedResultCount.load();
    uncollectedPending_ = 0;
    runOpen_ = true;
}

void CResultWriter::CloseRun()
{
    if (!runOpen_)
        return;
    const int32_t now = link_.uncollectedResultCount.load();
    uncollectedPending_ += now - uncollectedSeen_;
    uncollectedSeen_ = now;
    runOpen_ = false;
}

void CResultWriter::TakeUncollected()
{
    const int32_t now = link_.uncollectedResultCount.load();
    if (runOpen_)
        counts_.uncollected += now - uncollectedSeen_;
    uncollectedSeen_ = now;
    counts_.uncollected += std::exchange(uncollectedPending_, 0);
}

void CResultWriter::ForgetLeftOut()
{
    for (int WriterCounts::*const kind : kLeftOutKinds)
        counts_.*kind = 0;
    unlistedKeys_.clear();
    toldLeftOutKinds_ = 0;
    toldUnlistedKeys_ = 0;
}

bool CResultWriter::CheckWriterKey(int station, int type, WriterCheckResult& result)
{
    result = WRITER_CHECK_WRITE;
    // Only a key with something to write asks for the free space.
    if (!DrainedStore().HasRecords(station, type)) {
        result = WRITER_CHECK_EMPTY;
        return false;
    }
    DiskSpace space;
    if (freeSpace_ && freeSpace_(settings_.resultFolder, space) && space.available < space.total / 20) {
        result = WRITER_CHECK_DISK_LOW;
        return false;
    }
    return true;
}

bool CResultWriter::Fail(WriterStep step, const std::string& path)
{
    lastFailure_ = {step, path, errno};
    return false;
}

bool CResultWriter::IsNg(const ResultRecord& record) const
{
    if (!record.imageInfo || record.imageInfoLength == 0)
        return false;
    ImageInfData info;
    ReadImageInfData(binder_, std::string(record.imageInfo, ::strnlen(record.imageInfo, record.imageInfoLength)), info);
    return EqualsNoCase(info.judgement, "NG");
}

bool CResultWriter::WriteResultRecords(int station, int type)
{
    CResultStore& store = DrainedStore();
    PairFiles files;
    bool ok = true;
    if (!working_.countPath.empty()) {
        files.countFd = OpenRegularFile(working_.countPath, O_RDWR | O_NOFOLLOW);
        unsigned char bytes[4] = {};
        if (files.countFd && ::pread(files.countFd.Get(), bytes, 4, 0) == 4)
            files.count = bytes[0] | bytes[1] << 8 | bytes[2] << 16 | static_cast<uint32_t>(bytes[3]) << 24;
        // A count file gone since the last pass is made anew with the records its data file holds.
        if (!files.countFd) {
            files.countFd = OpenRegularFile(working_.countPath, O_RDWR | O_CREAT | O_TRUNC | O_NOFOLLOW);
            files.count = CountDataRecords(working_.dataPath);
        }
        if (!files.countFd)
            ok = Fail(WriterStep::OpenFile, working_.countPath);
    }
    // The data file of the pair is made by its first record with data.
    if (ok && !working_.dataPath.empty()) {
        files.dataFd = OpenRegularFile(working_.dataPath, O_WRONLY | O_APPEND | O_NOFOLLOW);
        if (!files.dataFd && errno != ENOENT)
            ok = Fail(WriterStep::OpenFile, working_.dataPath);
    }

    // The records written or thinned out are the oldest `done` of the key; they are removed a
    // batch at a time (one step of the store and of the result room for many records), and
    // before the pass goes on to the next key, so that a pass never leaves one behind.
    struct Done {
        CResultStore& store;
        const int station, type;
        int count = 0;
        void Remove()
        {
            store.RemoveFirstRecords(station, type, count);
            count = 0;
        }
        ~Done() { Remove(); } // also when a step throws: what was written is not written again
    } done{store, station, type};
    while (ok) {
        if (done.count == CResultStore::kRemoveBatch)
            done.Remove();
        ResultRecord record;
        if (store.GetRecordAt(station, type, done.count, &record) != RESULT_STORE_OK)
            break;
        if (settings_.collectResults) {
            ++counts_.processedResults;
            ++runTaken_;
        }
        const int mode = settings_.collectMode;
        if (mode == 2 || (mode == 1 && !IsNg(record))) {
            const int queued = store.GetRecordCount(station, type) - done.count;
            if (queued > working_.backlogMark + 2) {
                ++done.count;
                working_.backlogMark = queued - 1;
                ++counts_.thinned;
                continue;
            }
        }
        if (!WriteRecord(station, type, record, files)) {
            ok = false;
            break;
        }
        ++counts_.written;
        if ((mode == 1 || mode == 2) && statistics_ && station == settings_.shownStation &&
            type == settings_.shownType)
            statistics_->AddRecord(true, record, StatisticsView{mode, settings_.graphTab});
        ++done.count;
        working_.time = record.arrivalTime;
    }
    done.Remove();

    // The close-down, also after a failure: what was appended stays counted.
    const std::string dataPath = working_.dataPath;
    if (!files.CloseData() && ok)
        ok = Fail(WriterStep::CloseFile, dataPath);
    if (!files.CloseCount() && ok)
        ok = Fail(WriterStep::WriteCount, working_.countPath);
    return ok;
}

bool CResultWriter::PrepareFolders(const SystemTime& time, std::string& hourFolder)
{
    const std::string day =
        Format("%s/%04d%02d%02d", WithoutSlash(settings_.resultFolder).c_str(), time.year, time.month, time.day);
    bool created = false;
    if (!MakeFolder(day, created))
        return Fail(WriterStep::CreateFolder, day);
    hourFolder = Format("%s/%02d00", day.c_str(), time.hour);
    if (!MakeFolder(hourFolder, created))
        return Fail(WriterStep::CreateFolder, hourFolder);
    if (created)
        settingCopyPending_ = true;
    if (!settingCopyPending_)
        return true;
    const std::string copy =
        Format("%s/%s_%02d%02d%02d", hourFolder.c_str(), "fileformat", time.hour, time.minute, time.second);
    if (!Exists(copy)) {
        if (!MakeFolder(copy, created))
            return Fail(WriterStep::CreateFolder, copy);
        settingFolders_.push_back(copy + "/");
        CFileUtil util;
        // A copy that misses a file is counted; the results themselves still go on disk.
        if (!util.CopyFolderTree(settings_.settingsFolder, copy))
            ++counts_.incompleteCopies;
    }
    settingCopyPending_ = false;
    return true;
}

bool CResultWriter::TurnOver(int station, int type, const SystemTime& time, const std::string& hourFolder,
                             PairFiles& files)
{
    if (!files.CloseCount())
        return Fail(WriterStep::WriteCount, working_.countPath);
    if (!files.CloseData())
        return Fail(WriterStep::CloseFile, working_.dataPath);
    const std::string base = Format("%s/%03d_%04d_%02d%02d%02d", hourFolder.c_str(), station, type, time.hour,
                                    time.minute, time.second);
    working_.countPath = base + ".cnt";
    working_.dataPath = base + ".dat";
    // A pair of that name from an earlier run goes on where it ended, so its count keeps
    // counting the records of its data file.
    files.count = CountDataRecords(working_.dataPath);
    files.countFd = OpenRegularFile(working_.countPath, O_RDWR | O_CREAT | O_TRUNC | O_NOFOLLOW);
    if (!files.countFd)
        return Fail(WriterStep::CreateFile, working_.countPath);
    return true;
}

bool CResultWriter::WriteRecord(int station, int type, ResultRecord& record, PairFiles& files)
{
    const SystemTime& time = record.arrivalTime;
    std::string hourFolder;
    if (!PrepareFolders(time, hourFolder))
        return false;
    if (!SameMinute(time, working_.time) && !TurnOver(station, type, time, hourFolder, files))
        return false;

    if (record.dataLength > 0) {
        if (!files.dataFd)
            files.dataFd = OpenRegularFile(working_.dataPath, O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW);
        if (!files.dataFd)
            return Fail(WriterStep::OpenFile, working_.dataPath);
        // The header and the data in one write, the data from where the store holds it.
        const std::string header = RecordHeader(time, record.dataLength);
        // A record written in part is taken back, so the file stays a run of whole records.
        if (!AppendWhole(files.dataFd.Get(), {header, std::string_view(record.data, record.dataLength)}))
            return Fail(WriterStep::WriteFile, working_.dataPath);
        ++files.count;
    }
    return WriteRecordFiles(station, type, record, hourFolder, files.count);
}

bool CResultWriter::WriteRecordFiles(int station, int type, ResultRecord& record, const std::string& hourFolder,
                                     uint32_t count)
{
    const SystemTime& time = record.arrivalTime;
    // The files of the record: every image with bytes, then the image information.
    struct Item {
        ImageRecord* image; // none for the information
        std::string_view name;
        std::string_view bytes;
        std::string path;
    };
    std::vector<Item> items;
    if (record.images)
        for (ImageRecord& image : *record.images)
            if (!image.buffer.empty())
                items.push_back({&image, image.fileName, {image.buffer.data(), image.buffer.size()}, {}});
    if (record.imageInfo && record.imageInfoLength > 0)
        items.push_back({nullptr, record.name, {record.imageInfo, record.imageInfoLength}, {}});

    const std::string own = count != 0 ? Format("0%05u", count) : Format("1%02d%03d", time.second, time.milliseconds);
    const std::string alternative = Format("1%02d%03d", time.second, time.milliseconds);
    const auto pathOf = [&](const Item& item, const std::string& sequence, std::string& path) {
        std::string joined;
        const std::string name = Format("%03d_%04d_%02d%02d%02d_%s_", station, type, time.hour, time.minute,
                                        time.second, sequence.c_str()) +
                                 std::string(item.name);
        // The name from the wire must pass on its own, and the whole name must fit the file system.
        return CFileUtil::JoinWireName(hourFolder, item.name, joined) && name.size() <= NAME_MAX &&
               CFileUtil::JoinWireName(hourFolder, name, path);
    };
    // One sequence text for all files of the record, so they stay together; an image is never
    // appended to: when a name is taken, the record's own second and millisecond are used.
    // A result without data takes the number of its pair's last data record, which the next
    // one in the same second (once the count limit leaves images alone, two a second) takes
    // as well: its files go under its second and millisecond (with a following number when
    // that is taken too), whole, as a pair's first result without data does, and nothing looks
    // for them by that number. A result with data is
    // looked for by its number (the replay finds its images so): its files written elsewhere
    // are counted, for the user to be told.
    std::string sequence = own;
    const auto anyTaken = [&](const std::string& candidate) {
        for (const Item& item : items) {
            std::string path;
            if (pathOf(item, candidate, path) && Exists(path))
                return true;
        }
        return false;
    };
    bool renamed = false;
    if (anyTaken(own)) {
        // Two results of a pair may be stamped in the same millisecond (the server completes
        // them together when it falls behind): the later one takes the next free number after
        // its second and millisecond, so none of the files the sensor was told were stored is lost.
        sequence = alternative;
        for (int next = 2; anyTaken(sequence) && next <= kMaxSameMillisecond; ++next)
            sequence = Format("%s-%d", alternative.c_str(), next);
        renamed = sequence != own;
    }
    for (Item& item : items) {
        if (!pathOf(item, sequence, item.path)) {
            ++counts_.refusedNames;
            continue;
        }
        WriterStep step = WriterStep::CreateFile;
        if (!WriteNewFile(item.path, item.bytes, step)) {
            if (errno == EEXIST) {
                ++counts_.collidedImages;
                continue;
            }
            return Fail(step, item.path);
        }
        if (renamed && record.dataLength > 0)
            ++counts_.renamedImages;
        if (item.image)
            item.image->fileName = item.path;
    }
    if (settings_.collectImages && record.images && !record.images->empty())
        ++counts_.processedImages;
    return true;
}

int CResultWriter::DropUnlistedKeys()
{
    CResultStore& store = DrainedStore();
    int dropped = 0;
    for (const auto& [station, type] : store.KeysWithRecords()) {
        bool listed = false;
        for (const WriterKey& key : keys_)
            listed = listed || (key.station == station && key.type == type);
        if (listed)
            continue;
        const int ofKey = store.RemoveFirstRecords(station, type, std::numeric_limits<int>::max());
        const WriterKey key{station, type};
        if (ofKey > 0 && std::find(unlistedKeys_.begin(), unlistedKeys_.end(), key) == unlistedKeys_.end())
            unlistedKeys_.push_back(key);
        dropped += ofKey;
    }
    counts_.unlistedDropped += dropped;
    return dropped;
}

int CResultWriter::EmptyStores()
{
    int lost = 0;
    for (CResultStore& store : link_.stores)
        lost += store.RemoveAll();
    counts_.lost += lost;
    return lost;
}

void CResultWriter::NoteLeftOut(const WriterCounts& before, WriterPassResult& result)
{
    unsigned grown = 0;
    for (size_t kind = 0; kind < std::size(kLeftOutKinds); ++kind)
        if (counts_.*kLeftOutKinds[kind] > before.*kLeftOutKinds[kind])
            grown |= 1u << kind;
    if (grown == 0)
        return;
    result.leftOut = true;
    result.leftOutNew = (grown & ~toldLeftOutKinds_) != 0 || unlistedKeys_.size() > toldUnlistedKeys_;
    toldLeftOutKinds_ |= grown;
    toldUnlistedKeys_ = unlistedKeys_.size();
}

WriterPassResult CResultWriter::RunPass(bool saveErrShown)
{
    WriterPassResult result;
    const WriterCounts before = counts_;
    TakeUncollected();
    bool endedEarly = false;
    bool diskLow = false;
    for (const WriterKey& key : keys_) {
        WriterCheckResult check = WRITER_CHECK_WRITE;
        if (!CheckWriterKey(key.station, key.type, check)) {
            if (check == WRITER_CHECK_DISK_LOW) {
                diskLow = true;
                endedEarly = true;
                break;
            }
            continue;
        }
        const std::string name = Format("%03d_%04d", key.station, key.type);
        const auto state = fileStates_.find(name);
        working_ = state != fileStates_.end() ? state->second : ResultFileState{NoTime(), {}, {}, 0};
        if (WriteResultRecords(key.station, key.type)) {
            fileStates_[name] = working_;
            continue;
        }
        if (!saveErrShown) {
            saveErrShown = true;
            result.writeFailed = true;
            result.failure = lastFailure_;
            endedEarly = true;
            break;
        }
    }

    if (saveErrShown) {
        // The stores are emptied and the run ended while the notice is up; the timer stays off.
        result.lostRecords = EmptyStores();
        result.endSampling = true;
        NoteLeftOut(before, result);
        return result;
    }
    if (!endedEarly) {
        DropUnlistedKeys();
        link_.FlipStoreSelector();
    }
    // A result being stored as the collection stopped is taken by the next pass.
    const bool collecting = link_.samplingState.load() != SAMPLING_STOPPED || link_.resultsBeingStored.load() > 0;
    if (collecting || link_.stores[0].HasRecords(-1, -1) || link_.stores[1].HasRecords(-1, -1)) {
        if (diskLow) {
            result.diskLow = true;
            result.lostRecords = EmptyStores();
            result.endSampling = true;
        } else {
            result.rearm = true;
        }
    }
    // The run's results are all written: what the removed records left behind for the
    // connections to free goes now, as no more results will come to free it.
    if (!result.rearm)
        link_.resultBuffers.FreeSetAside(SIZE_MAX);
    NoteLeftOut(before, result);
    return result;
}

void CResultWriter::BeginDayHistory()
{
    BeginDayHistory(LocalSystemTime());
}

void CResultWriter::BeginDayHistory(const SystemTime& now)
{
    runStartText_ = TimeText(now);
    runTaken_ = 0;
    dayHistoryPath_ =
        Format("%s/%04d%02d%02d.dsh", WithoutSlash(settings_.resultFolder).c_str(), now.year, now.month, now.day);
}

DayHistoryEnd CResultWriter::EndDayHistory(std::string* error)
{
    return EndDayHistory(LocalSystemTime(), error);
}

DayHistoryEnd CResultWriter::EndDayHistory(const SystemTime& now, std::string* error)
{
    DayHistoryEnd end;
    runEndText_ = TimeText(now);
    // A run that took no result leaves no line.
    if (runTaken_ == 0 || dayHistoryPath_.empty())
        return end;
    const std::string line = runStartText_ + "_" + runEndText_ + "\r\n";
    // A line written in part, or one whose close fails, is taken back: the file stays a run of
    // whole lines, and the next run's line does not go on from half of this one.
    UniqueFd fd = OpenRegularFile(dayHistoryPath_, O_WRONLY | O_CREAT | O_APPEND | O_NOFOLLOW);
    // Something standing at the path (the day's file, a folder, a link) was refused an open;
    // with nothing there, the file could not be made.
    WriterStep step = WriterStep::CreateFile;
    if (!fd) {
        const int openError = errno;
        struct stat standing {};
        if (::lstat(dayHistoryPath_.c_str(), &standing) == 0)
            step = WriterStep::OpenFile;
        errno = openError;
    }
    off_t before = -1;
    bool written = false;
    if (fd) {
        step = WriterStep::WriteFile;
        written = AppendWhole(fd.Get(), {line}, &before);
    }
    if (written && ::close(fd.Release()) != 0) {
        const int closeError = errno;
        if (before >= 0)
            if (const UniqueFd again = OpenRegularFile(dayHistoryPath_, O_WRONLY | O_NOFOLLOW))
                static_cast<void>(::ftruncate(again.Get(), before));
        errno = closeError;
        step = WriterStep::CloseFile;
        written = false;
    }
    if (!written) {
        end.lineFailure = {step, dayHistoryPath_, errno};
        if (error)
            *error = Format("cannot write '%s': %s", dayHistoryPath_.c_str(), std::strerror(errno));
        end.lineWritten = false;
        return end;
    }
    runTaken_ = 0;
    end.keyWritten = WriteSettingsTogether<CHarvMonIni>(
        HARVMON_INI_NAME, [this](CHarvMonIni& ini) { return SetDayHistoryKey(ini, dayHistoryPath_); },
        &end.keyFailure);
    if (!end.keyWritten && error)
        *error = "cannot write the day history path into " + std::string(HARVMON_INI_NAME);
    return end;
}
