// The main dialog's histogram and trend CSV export. The export thread never touches a window:
// the dialog is disabled before it starts, its progress comes back as queued messages that
// reach the output notice only while one is shown, and its end (the notice closed, the
// result box, the dialog enabled) is one queued call that also joins the thread. The thread
// alone uses the replay state and store meanwhile; the page it read again is shown by a
// queued call too.
#include <system_error>

#include "harvmon/app/gleanor_app.h"
#include "harvmon/app/display_settings_view.h"
#include "harvmon/app/gleanor_dlg.h"
#include "harvmon/app/writer_failure_text.h"
#include "harvmon/csv_export.h"
#include "harvmon/histgram_data.h"
#include "harvmon/trend_data.h"
#include "platform/files.h"
#include "platform/format.h"

namespace {

// The export's messages are the output notice's.
constexpr bool SameMessage(CsvExportMessage exported, NoticeMessage notice)
{
    return static_cast<int>(exported) == static_cast<int>(notice);
}
static_assert(SameMessage(CSV_EXPORT_STEP_SETUP, WM_OUTPUT_STEP_SETUP) &&
              SameMessage(CSV_EXPORT_STEP_OUTPUT, WM_OUTPUT_STEP_OUTPUT) &&
              SameMessage(CSV_EXPORT_STEP_ACQUIRE, WM_OUTPUT_STEP_ACQUIRE) &&
              SameMessage(CSV_EXPORT_STEP_TOTAL, WM_OUTPUT_STEP_TOTAL) &&
              SameMessage(CSV_EXPORT_PROGRESS, WM_OUTPUT_PROGRESS));
static_assert(CSV_EXPORT_HISTOGRAM_CANCELLED == HISTGRAM_CSV_CANCELLED &&
              CSV_EXPORT_TREND_CANCELLED == TREND_CSV_CANCELLED);

// What an export that could not start reports: neither saved nor cancelled.
constexpr CsvExportResult kExportNotStarted = 3;

} // namespace

void CGleanorDlg::StartHistogramCsvSave(const std::string& folder)
{
    StartCsvSave(false, folder);
}

void CGleanorDlg::StartTrendCsvSave(const std::string& folder)
{
    StartCsvSave(true, folder);
}

void CGleanorDlg::StartCsvSave(bool trend, const std::string& folder)
{
    // The export reads the replay to its end: not while a page read or another export runs.
    if (CsvExportRunning() || ReplayLoading())
        return;
    csvCancel_ = 0;
    std::string path = folder;
    if (path.empty() || path.back() != '/')
        path += '/';
    path += Format(trend ? "%03d_%04d_Trendgraph.csv" : "%03d_%04d_histgram.csv", view_->ShownStation(), view_->ShownType());
    if (FileExists(path) && app_.MessageBoxById(this, IDS_CSV_OVERWRITE, MB_OKCANCEL) != IDOK)
        return;

    ShowOutputMsg();
    setEnabled(false);
    // A child window is disabled with its parent; the notice's Cancel must stay usable.
    if (outputMsg_)
        outputMsg_->setEnabled(true);
    csvTrend_ = trend;
    const std::span<const ResultItemDef> items = view_->Items().Items();
    csvItems_.assign(items.begin(), items.end());
    if (trend)
        trendData_ = std::make_unique<CTrendData>();

    CsvExportRequest request;
    request.items = csvItems_;
    request.firstItem = view_->FirstItemIndex(view_->ShownType());
    request.station = view_->ShownStation();
    request.type = view_->ShownType();
    request.replay = &replay_;
    request.pageSize = ReplayPageRecords();
    request.binder = &app_.Binder();
    request.store = &app_.ReplayStore();
    request.cancel = &csvCancel_;
    request.post = [this](int message, intptr_t wParam, intptr_t lParam) { PostMessage(message, wParam, lParam); };
    // The page shows at once; its notes wait for the export's end (TellReplayNotes), so that no
    // box stands between the user and the notice's Cancel.
    request.showPage = [this](const ReplayPageRead& page) {
        PostToWindow(this, [this, page] {
            if (!destroyed_)
                ShowReplayPage(page);
        });
    };
    request.language = static_cast<TextLanguage>(app_.Strings().Language());
    request.path = path;
    csvFailure_ = {};
    request.failure = &csvFailure_;
    try {
        csvThread_ = std::thread([this, request, trend] {
            csvThreadResult_ = trend ? ExportTrendCsv(request, *trendData_) : ExportHistogramCsv(request);
            PostToWindow(this, [this] { FinishCsvSave(); });
        });
    } catch (const std::system_error&) {
        csvThreadResult_ = kExportNotStarted;
        PostToWindow(this, [this] { FinishCsvSave(); });
    }
}

void CGleanorDlg::FinishCsvSave()
{
    // Without a thread to join only an export that could not start ends here; one that the
    // dialog's end stopped has been dealt with.
    if (csvThread_.joinable())
        csvThread_.join();
    else if (csvThreadResult_ != kExportNotStarted)
        return;
    const CsvExportResult result = csvThreadResult_;
    csvThreadResult_ = 0;
    csvLastResult_ = result;
    if (destroyed_)
        return;
    BringToTop();
    outputMsg_.reset();
    setEnabled(false);
    const bool cancelled = result == (csvTrend_ ? CSV_EXPORT_TREND_CANCELLED : CSV_EXPORT_HISTOGRAM_CANCELLED);
    if (result == CSV_EXPORT_SAVED) {
        app_.MessageBoxById(this, csvTrend_ ? IDS_TREND_SAVED : IDS_HISTOGRAM_SAVED, MB_OK | MB_ICONINFORMATION);
    } else if (cancelled) {
        // The writers replace the file whole or not at all: a cancelled export wrote none,
        // and a file at the path is still the user's own.
        app_.MessageBoxById(this, csvTrend_ ? IDS_TREND_SAVE_CANCELLED : IDS_HISTOGRAM_SAVE_CANCELLED,
                            MB_OK | MB_ICONINFORMATION);
    } else {
        // A file that could not be written is named with the cause; the other failures (no
        // histogram of the key, no items) have no file to name.
        WriterFailureBox(app_, this, csvTrend_ ? IDS_TREND_SAVE_FAILED : IDS_HISTOGRAM_SAVE_FAILED, csvFailure_);
    }
    setEnabled(true);
    // The files the export's reads found damaged, held while it ran.
    TellReplayNotes();
}

void CGleanorDlg::StopCsvSave()
{
    if (!csvThread_.joinable())
        return;
    csvCancel_ = 1;
    csvThread_.join();
    csvLastResult_ = csvThreadResult_;
    outputMsg_.reset();
}
