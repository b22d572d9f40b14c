#include "harvmon/trend_data.h"

#include <cerrno>
#include <system_error>

#include "harvmon/result_data.h"
#include "platform/files.h"
#include "platform/format.h"

CTrendData::CTrendData()
{
    for (size_t i = 0; i < lists_.size(); ++i)
        lists_[i].mutex = NamedMutex::Open(kDataListMutexNames[i]);
    setupCopy_ = NamedEvent::Open(kSetupCopyEventName);
}

CTrendData::~CTrendData()
{
    stop_.store(true);
    JoinCsvThread();
}

void CTrendData::AddItemDef(int station, int type, const ResultItemDef& item)
{
    ResultItemDef stamped = item;
    stamped.type = type;
    std::lock_guard<std::mutex> lock(stateMutex_);
    std::unique_ptr<CResultItemList>& list = itemLists_[StationTypeKey(station, type)];
    if (!list)
        list = std::make_unique<CResultItemList>();
    list->AddItem(stamped);
}

void CTrendData::ClearItems()
{
    std::lock_guard<std::mutex> lock(stateMutex_);
    itemLists_.clear();
}

void CTrendData::AddRecord(int station, int type, const char* data, uint32_t length, const SystemTime& arrival)
{
    TrendEntry entry;
    entry.arrivalTime = arrival;
    if (data)
        entry.data.assign(data, data + length);
    const std::string key = StationTypeKey(station, type);
    {
        // List 0 when nobody writes it; otherwise list 1, which a writer holds only while it
        // writes that list.
        std::unique_lock<NamedMutex> lock(*lists_[0].mutex, std::try_to_lock);
        EntryList* list = &lists_[0];
        if (!lock.owns_lock()) {
            lock = std::unique_lock<NamedMutex>(*lists_[1].mutex);
            list = &lists_[1];
        }
        list->entries[key].push_back(std::move(entry));
    }
    std::lock_guard<std::mutex> lock(stateMutex_);
    if (IsZeroDate(earliestTime_) || CalendarSeconds(arrival) < CalendarSeconds(earliestTime_))
        earliestTime_ = arrival;
}

SystemTime CTrendData::EarliestTime() const
{
    std::lock_guard<std::mutex> lock(stateMutex_);
    return earliestTime_;
}

size_t CTrendData::EntryCount(int list, int station, int type) const
{
    if (list != 0 && list != 1)
        return 0;
    const EntryList& entries = lists_[static_cast<size_t>(list)];
    std::lock_guard<NamedMutex> lock(*entries.mutex);
    const auto found = entries.entries.find(StationTypeKey(station, type));
    return found == entries.entries.end() ? 0 : found->second.size();
}

int CTrendData::WriteCsv(const TrendCsvRequest& request)
{
    if (running_.load())
        return TREND_CSV_RUNNING;
    if (!request.asThread)
        return WriteTrendCsv(request, false, nullptr);

    // "SetupCopy" is one event for the whole process: one start at a time waits for it, so
    // no start takes the signal meant for another's thread.
    static std::mutex startMutex;
    std::lock_guard<std::mutex> start(startMutex);
    bool idle = false;
    if (!running_.compare_exchange_strong(idle, true))
        return TREND_CSV_RUNNING;
    JoinCsvThread(); // an earlier thread has ended: its marker is clear
    try {
        thread_ = std::thread([this, request] {
            WriteTrendCsv(request, true, setupCopy_.get());
            running_.store(false);
        });
    } catch (const std::system_error&) {
        running_.store(false);
        return TREND_CSV_NO_THREAD;
    }
    setupCopy_->Wait();
    return TREND_CSV_DONE;
}

void CTrendData::JoinCsvThread()
{
    if (thread_.joinable())
        thread_.join();
}

int CTrendData::WriteTrendCsv(const TrendCsvRequest& request, bool append, NamedEvent* copied)
{
    const std::string key = StationTypeKey(request.station, request.type);
    CResultItemList items;
    int copy = 0;
    {
        std::lock_guard<std::mutex> lock(stateMutex_);
        const auto found = itemLists_.find(key);
        if (found != itemLists_.end())
            copy = items.CopyFrom(found->second.get());
    }
    if (copied)
        copied->Set();
    // Without items there is nothing to write a row with: the file and the kept records stay
    // as they are.
    if (copy != 1)
        return TREND_CSV_NO_ITEMS;

    const std::span<const ResultItemDef> defs = items.Items();
    const int itemCount = items.GetCount();
    CsvProgress* progress = request.progress;
    const TextLanguage language = request.language;
    if (progress) {
        int total = itemCount + 1;
        for (EntryList& list : lists_) {
            std::lock_guard<NamedMutex> lock(*list.mutex);
            const auto found = list.entries.find(key);
            if (found != list.entries.end())
                total += static_cast<int>(found->second.size()) + 1;
        }
        progress->StepOutput(total);
    }

    int result = TREND_CSV_DONE;
    int counter = 0;
    const bool appending = append && FileExists(request.path);
    std::string text;
    if (appending) {
        counter = itemCount + 1;
        if (progress)
            progress->Progress(counter);
    } else {
        const std::string& date = CsvText(IDS_CSV_RESULT_DATE, language);
        const std::string& time = CsvText(IDS_CSV_RESULT_TIME, language);
        std::string lines[3] = {",,", ",,", date + "," + time + ","};
        for (const ResultItemDef& item : defs) {
            const std::string model = FieldText(item.modelNo);
            lines[0] += CsvModuleText(item.moduleNo, language);
            lines[1] += model == "-1" ? CsvText(IDS_CSV_MODEL_NO, language) : model + ",";
            lines[2] += FieldText(item.moduleName) + "-" + FieldText(item.name) + ",";
            if (Cancelled(request.cancel)) {
                result = TREND_CSV_CANCELLED;
                break;
            }
            if (progress)
                progress->Progress(counter);
            ++counter;
        }
        for (const std::string& line : lines)
            text.append(line).append(kCsvLineEnd);
        counter = itemCount + 1;
    }

    // The rows taken out of each list, kept until the file holds them.
    std::array<std::list<TrendEntry>, 2> written;
    for (size_t l = 0; l < lists_.size() && result != TREND_CSV_CANCELLED; ++l) {
        std::lock_guard<NamedMutex> lock(*lists_[l].mutex);
        const auto found = lists_[l].entries.find(key);
        if (found == lists_[l].entries.end())
            continue;
        std::list<TrendEntry>& entries = found->second;
        bool firstRow = true;
        while (!entries.empty()) {
            const size_t rowStart = text.size();
            const TrendEntry& entry = entries.front();
            const SystemTime& t = entry.arrivalTime;
            text += Format("%04d/%02d/%02d,%02d:%02d:%02d,", t.year, t.month, t.day, t.hour, t.minute, t.second);
            bool cancelled = false;
            WalkResultData(defs, entry.data, [&](size_t, const ResultItemDef& item, double value) {
                AppendValueText(text, value, item.columnFrom, item.columnTo);
                text += ',';
                cancelled = Cancelled(request.cancel);
                return !cancelled;
            });
            if (!cancelled)
                text += kCsvLineEnd;
            written[l].splice(written[l].end(), entries, entries.begin());
            if (firstRow) {
                // Rows are about as long as the first: the text grows once for the list.
                firstRow = false;
                text.reserve(text.size() + (text.size() - rowStart + 8) * entries.size());
            }
            if (cancelled || Cancelled(request.cancel)) {
                // The rest of the list being written is dropped with the cancelled file.
                entries.clear();
                result = TREND_CSV_CANCELLED;
                break;
            }
            if (progress)
                progress->Progress(counter);
            ++counter;
        }
    }

    // A cancelled file is not written: the file there stays as it was, with no rows cut
    // short; the rows taken from the lists are freed all the same.
    if (result == TREND_CSV_CANCELLED)
        return result;
    const bool stored = appending ? AppendCsvFile(request.path, text) : WriteWholeFile(request.path, text);
    if (!stored) {
        const int error = errno;
        if (request.failure)
            *request.failure =
                appending ? WriterFailure{WriterStep::WriteFile, request.path, error} : WholeFileFailure(request.path, error);
        // The file does not hold the rows: their records stay for the next request, in order.
        for (size_t l = 0; l < lists_.size(); ++l) {
            if (written[l].empty())
                continue;
            std::lock_guard<NamedMutex> lock(*lists_[l].mutex);
            std::list<TrendEntry>& entries = lists_[l].entries[key];
            entries.splice(entries.begin(), written[l]);
        }
        return TREND_CSV_NOT_WRITTEN;
    }
    return result;
}
