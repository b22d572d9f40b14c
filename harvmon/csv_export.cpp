/*
 * Runs a CSV export as four steps in a fixed order: the items are registered, the replay is read
 * into the store, the stored records are fed to the data object, and the object writes its file.
 * Export drives the steps through an ExportTarget, whose callbacks the two public functions fill
 * for a histogram or a trend. The first step with a non-zero result ends the run, and that value
 * goes back to the caller. The cancel flag is looked at after each item, page and record, and
 * handed to the writer for the last step.
 */
#include "harvmon/csv_export.h"

#include <vector>

#include "harvmon/histgram_data.h"
#include "harvmon/replay_pages.h"
#include "harvmon/trend_data.h"
#include "link/result_store.h"

namespace {

// The writers' progress turned into the export's messages.
class PostedProgress : public CsvProgress {
public:
    explicit PostedProgress(const CsvExportRequest& request) : request_(request) {}
    void StepOutput(int rangeEnd) override { Post(CSV_EXPORT_STEP_OUTPUT, 0, rangeEnd); }
    void Progress(int position) override { Post(CSV_EXPORT_PROGRESS, position, 0); }
    void Post(int message, intptr_t wParam, intptr_t lParam) const
    {
        if (request_.post)
            request_.post(message, wParam, lParam);
    }

private:
    // Held by reference, so the request must outlive this object; Export keeps it only for the
    // length of its own call.
    const CsvExportRequest& request_;
};

// What the two exports do differently.
struct ExportTarget {
    CsvExportResult cancelled;
    std::function<void(const ResultItemDef& item)> addItem;
    // A non-zero result ends the record step with it.
    std::function<int(const ResultRecord& record)> addRecord;
    std::function<int(CsvProgress& progress)> write;
};

CsvExportResult RegisterItems(const CsvExportRequest& request, const ExportTarget& target, const PostedProgress& post)
{
    const int count = static_cast<int>(request.items.size());
    post.Post(CSV_EXPORT_STEP_SETUP, request.firstItem, count);
    // A type without items is no failure here: the replay is still read and its records are still
    // fed to the data object.
    if (request.firstItem < 0)
        return CSV_EXPORT_SAVED;
    for (int i = request.firstItem; i < count; ++i) {
        const ResultItemDef& item = request.items[static_cast<size_t>(i)];
        if (item.type != request.type)
            break;
        target.addItem(item);
        if (CancelRequested(request.cancel))
            return target.cancelled;
        // The position is the index in the whole list, as the step's start was: two items from
        // firstItem 3 on post 3 and 4.
        post.Post(CSV_EXPORT_PROGRESS, i, 0);
    }
    return CSV_EXPORT_SAVED;
}

// Reads page after page until no replay file is left, so that the store holds every record of
// the range; the page shown before is then read again (no file is left to read) and handed
// back to be shown. The page start is put back on a cancel too: the display keeps its page.
CsvExportResult ReadAllPages(const CsvExportRequest& request, const ExportTarget& target, const PostedProgress& post)
{
    ReplayState& replay = *request.replay;
    const int pageSize = request.pageSize;
    const int count = replay.Count(request.station, request.type);
    // A page begun counts as a whole one: 5 files and 2500 records at 1000 a page give 5 + 2 + 1 =
    // 8. pageSize must not be 0.
    const int pages = static_cast<int>(replay.files.size()) + count / pageSize + (count % pageSize != 0 ? 1 : 0);
    post.Post(CSV_EXPORT_STEP_ACQUIRE, 0, pages);
    post.Post(CSV_EXPORT_PROGRESS, 0, 0);

    CsvExportResult result = CSV_EXPORT_SAVED;
    const int shownPageStart = replay.pageStart;
    int position = 0;
    bool filesCounted = false;
    // The notes of damaged files go with the page shown, as a page read by the display tells them.
    std::vector<ReplayFileNote> notes;
    while (!replay.files.empty()) {
        const ReplayPageRead turned =
            ReadReplayPage(replay, pageSize, *request.binder, *request.store, request.station, request.type);
        notes.insert(notes.end(), turned.notes.begin(), turned.notes.end());
        replay.pageStart += pageSize;
        if (CancelRequested(request.cancel)) {
            result = target.cancelled;
            break;
        }
        // Turns that read no file count one each until the first file is read; after that only
        // files count. Turns reading 0, 0, 2, 0 and 1 files give positions 1, 2, 4, 4 and 5.
        if (turned.filesRead == 0 && !filesCounted) {
            ++position;
        } else {
            position += turned.filesRead;
            filesCounted = true;
        }
        post.Post(CSV_EXPORT_PROGRESS, position, 0);
    }
    replay.pageStart = shownPageStart;
    ReplayPageRead page =
        ReadReplayPage(replay, pageSize, *request.binder, *request.store, request.station, request.type);
    notes.insert(notes.end(), page.notes.begin(), page.notes.end());
    page.notes = std::move(notes);
    // The page ends with this function, so a callback that queues it must take its own copy. It is
    // called after a cancel too.
    if (request.showPage)
        request.showPage(page);
    return result;
}

CsvExportResult AddStoredRecords(const CsvExportRequest& request, const ExportTarget& target,
                                 const PostedProgress& post)
{
    const int count = request.replay->Count(request.station, request.type);
    post.Post(CSV_EXPORT_STEP_TOTAL, 0, count + count / 10);
    ResultRecord record;
    // The store's answer ends the loop, not count, which only sizes the progress range.
    for (int i = 0; request.store->GetRecordAt(request.station, request.type, i, &record) == RESULT_STORE_OK; ++i) {
        // The target's result is looked at before the cancel flag, so a refused record is reported
        // as such even when a cancel came in.
        if (const int added = target.addRecord(record); added != 0)
            return added;
        if (CancelRequested(request.cancel))
            return target.cancelled;
        post.Post(CSV_EXPORT_PROGRESS, i, 0);
    }
    return CSV_EXPORT_SAVED;
}

CsvExportResult Export(const CsvExportRequest& request, const ExportTarget& target)
{
    PostedProgress progress(request);
    CsvExportResult result = RegisterItems(request, target, progress);
    if (result == CSV_EXPORT_SAVED)
        result = ReadAllPages(request, target, progress);
    if (result == CSV_EXPORT_SAVED)
        result = AddStoredRecords(request, target, progress);
    if (result == CSV_EXPORT_SAVED)
        result = target.write(progress);
    return result;
}

} // namespace

CsvExportResult ExportHistogramCsv(const CsvExportRequest& request)
{
    // The callbacks hold this object by reference, which works because Export has finished with
    // them before it returns.
    CHistgramData histgram;
    ExportTarget target;
    target.cancelled = CSV_EXPORT_HISTOGRAM_CANCELLED;
    target.addItem = [&](const ResultItemDef& item) { histgram.AddItemDef(request.station, request.type, item); };
    target.addRecord = [&](const ResultRecord& record) {
        return histgram.AddRecord(request.station, request.type, record.data, record.dataLength, record.arrivalTime);
    };
    target.write = [&](CsvProgress& progress) {
        HistgramCsvRequest csv;
        csv.station = request.station;
        csv.type = request.type;
        csv.path = request.path;
        csv.cancel = request.cancel;
        csv.progress = &progress;
        csv.language = request.language;
        csv.failure = request.failure;
        return histgram.WriteCsv(csv);
    };
    return Export(request, target);
}

CsvExportResult ExportTrendCsv(const CsvExportRequest& request, CTrendData& trend)
{
    // The object is the caller's and outlasts the call, so items left in it would mix with those
    // registered now.
    trend.ClearItems();
    ExportTarget target;
    target.cancelled = CSV_EXPORT_TREND_CANCELLED;
    target.addItem = [&](const ResultItemDef& item) { trend.AddItemDef(request.station, request.type, item); };
    target.addRecord = [&](const ResultRecord& record) {
        trend.AddRecord(request.station, request.type, record.data, record.dataLength, record.arrivalTime);
        // Always 0, so no record ends the step with a result of its own, unlike the histogram's.
        return 0;
    };
    target.write = [&](CsvProgress& progress) {
        TrendCsvRequest csv;
        csv.station = request.station;
        csv.type = request.type;
        csv.path = request.path;
        csv.asThread = false;
        csv.cancel = request.cancel;
        csv.progress = &progress;
        csv.language = request.language;
        csv.failure = request.failure;
        return trend.WriteCsv(csv);
    };
    return Export(request, target);
}
