// The main dialog's replay of stored results: the run just ended or a range the data-read
// dialog chose, read page by page from the result tree into the replay store and shown in
// the panes; the page buttons and the trend window's scroll bar.
//
// A page's files are read on a worker thread while the window is disabled (its event loop
// keeps running, so it repaints and the wait animation walks); only that thread touches
// replay_ and the replay store meanwhile, and everything else waits for it or asks for a
// read after it.
#include <cstdio>
#include <system_error>
#include <utility>

#include <QAction>
#include <QLabel>
#include <QScrollBar>

#include "harvmon/app/data_read_dlg.h"
#include "harvmon/app/display_settings_view.h"
#include "harvmon/app/gleanor_app.h"
#include "harvmon/app/gleanor_dlg.h"
#include "harvmon/app/gleanor_resources.h"
#include "harvmon/app/gleanor_strings.h"
#include "harvmon/app/wait_progress_dlg.h"
#include "harvmon/app/writer_failure_text.h"
#include "harvmon/app/writer_timer.h"
#include "harvmon/result_statistics.h"
#include "link/result_store.h"
#include "ui/menu.h"
#include "ui/screen_text.h"

namespace {

// Qt's slider actions as the scroll codes of the trend window.
struct ScrollAction {
    int action;
    TrendScrollCode code;
};
constexpr ScrollAction kScrollActions[] = {
    {QAbstractSlider::SliderSingleStepSub, TrendScrollCode::LineLeft},
    {QAbstractSlider::SliderSingleStepAdd, TrendScrollCode::LineRight},
    {QAbstractSlider::SliderPageStepSub, TrendScrollCode::PageLeft},
    {QAbstractSlider::SliderPageStepAdd, TrendScrollCode::PageRight},
    {QAbstractSlider::SliderMove, TrendScrollCode::ThumbTrack},
    {QAbstractSlider::SliderToMinimum, TrendScrollCode::LeftEnd},
    {QAbstractSlider::SliderToMaximum, TrendScrollCode::RightEnd},
};

// Damaged and unreadable files in one box, each file once: a file leaves the list when it is
// read. What became of each is in the log already.
void TellNotes(const CGleanorApp& app, QWidget* owner, const std::vector<ReplayFileNote>& notes)
{
    // Each file with its own cause: a file the system refused with the step and its cause.
    const CStringTable& strings = app.Strings();
    QStringList files;
    for (const ReplayFileNote& note : notes) {
        const QString path = FileNameToScreen(note.path);
        switch (note.cause.fault) {
        case ReplayFileFault::Unread:
            files << WriterFailureText(strings, note.cause.failure);
            break;
        case ReplayFileFault::NotNamed:
            files << strings.Text(IDS_REPLAY_FILE_NOT_NAMED).arg(path);
            break;
        case ReplayFileFault::RecordNotKept:
            files << strings.Text(IDS_REPLAY_RECORD_NOT_KEPT).arg(path).arg(note.cause.record);
            break;
        case ReplayFileFault::None:
        case ReplayFileFault::Damaged:
            files << strings.Text(IDS_REPLAY_FILE_DAMAGED).arg(path);
            break;
        }
    }
    app.MessageBoxWithList(owner, IDS_REPLAY_FILES_NOT_READ, files, MB_OK | MB_ICONEXCLAMATION);
}

} // namespace

void CGleanorDlg::ConnectReplayControls()
{
    // The page's first and last record numbers read "first - last" across the separator.
    if (auto* first = Item<QLabel>(IDC_REPLAY_FIRST))
        first->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    if (auto* to = Item<QLabel>(IDC_REPLAY_TO))
        to->setAlignment(Qt::AlignCenter);
    auto* bar = Item<QScrollBar>(IDC_TREND_SCROLL);
    if (!bar)
        return;
    bar->setRange(1, 1);
    bar->setSingleStep(1);
    bar->setPageStep(10);
    // Qt has moved the slider's position when it reports the action; the position set here
    // is the one it keeps.
    QObject::connect(bar, &QAbstractSlider::actionTriggered, this, [this, bar](int action) {
        for (const ScrollAction& known : kScrollActions)
            if (known.action == action)
                OnTrendScroll(known.code, bar->sliderPosition());
    });
}

void CGleanorDlg::LoadRunForReplay(bool intoResultTree)
{
    StopReplayLoad();
    std::vector<std::string> files;
    // A run that made no copy (nothing written, or an output-data run, which writes nothing into
    // the result tree) was taken with the program's own settings, which its replay shows and
    // keeps: neither an earlier run's copy nor the folder of an earlier replay stays in force.
    std::string inForce = programSettingsFolder_;
    if (intoResultTree) {
        // What is still queued belongs to the run: written first, so that the replay shows it.
        if (!writerTimer_->Drain())
            std::fprintf(stderr, "gleanor: results still queued after %d writer passes are not replayed\n",
                         CWriterTimer::kEndPasses);
        const CResultWriter& writer = writerTimer_->Writer();
        files = RunDataFiles(writer.Settings().resultFolder, writer.RunStartText(), writer.RunEndText());
        // The last settings copy of the run is what its results were taken with.
        const std::vector<std::string>& copies = writer.SettingFolderList();
        if (!copies.empty())
            inForce = copies.back();
    }
    view_->SetSettingsFolderInForce(inForce);
    view_->LoadDisplaySettings(view_->SettingsFolderInForce());
    LayoutPanes(app_.graphTab);
    RegisterItems();
    StartReplay(std::move(files));
    LoadReplayPage();
}

void CGleanorDlg::StartReplay(std::vector<std::string> files)
{
    StopReplayLoad();
    replay_.Start(std::move(files));
    app_.ReplayStore().RemoveAll();
    replayPlace_ = {};
}

void CGleanorDlg::LoadReplayPage()
{
    // Nothing may outlive the dialog's end, which joins the read.
    if (destroyed_)
        return;
    if (ReplayLoading()) {
        if (!replayAgain_)
            replayAgainStart_ = replay_.pageStart;
        replayAgain_ = true;
        return;
    }
    const int pageSize = ReplayPageRecords();
    const int station = view_->ShownStation();
    const int type = view_->ShownType();
    // A page whose records are all in the store needs no thread.
    if (replay_.files.empty() || replay_.recordsRead >= replay_.pageStart + pageSize) {
        ShowReplayPage(ReadReplayPage(replay_, pageSize, app_.Binder(), app_.ReplayStore(), station, type));
        return;
    }
    BeginWaitCursor();
    BeginWaitAnimation(app_);
    setEnabled(false);
    const unsigned generation = ++replayGeneration_;
    try {
        replayThread_ = std::thread([this, pageSize, station, type, generation] {
            const ReplayPageRead page =
                ReadReplayPage(replay_, pageSize, app_.Binder(), app_.ReplayStore(), station, type);
            PostToWindow(this, [this, generation, page] { FinishReplayLoad(generation, page); });
        });
    } catch (const std::system_error& error) {
        // No thread to be had: the page is read here, the window waiting for it.
        std::fprintf(stderr, "gleanor: replay read on the window's thread: %s\n", error.what());
        setEnabled(true);
        ShowReplayPage(ReadReplayPage(replay_, pageSize, app_.Binder(), app_.ReplayStore(), station, type));
        EndWaitUnlessLoading();
    }
}

void CGleanorDlg::FinishReplayLoad(unsigned generation, const ReplayPageRead& page)
{
    // A read stopped on the way has been taken already.
    if (generation != replayGeneration_ || !replayThread_.joinable())
        return;
    replayThread_.join();
    setEnabled(true);
    ShowReplayPage(page);
    if (replayAgain_) {
        replayAgain_ = false;
        replay_.pageStart = replayAgainStart_;
        LoadReplayPage();
    }
    EndWaitUnlessLoading();
}

void CGleanorDlg::StopReplayLoad()
{
    replayAgain_ = false;
    if (!ReplayLoading())
        return;
    replayThread_.join();
    ++replayGeneration_;
    setEnabled(true);
    EndWaitAnimation();
    EndWaitCursor();
}

void CGleanorDlg::ReloadReplayPage(int pageStart)
{
    if (ReplayLoading()) {
        replayAgain_ = true;
        replayAgainStart_ = pageStart;
        return;
    }
    replay_.pageStart = pageStart;
    LoadReplayPage();
}

void CGleanorDlg::ReloadReplayFromStart()
{
    if (auto* bar = Item<QScrollBar>(IDC_TREND_SCROLL); bar && app_.graphTab == GRAPH_TAB_TREND)
        bar->setValue(1);
    ReloadReplayPage(0);
}

void CGleanorDlg::EndWaitUnlessLoading()
{
    if (ReplayLoading())
        return;
    EndWaitAnimation();
    EndWaitCursor();
    // What waited for the wait's end: a refused save, then the files not read whole.
    if (!destroyed_)
        view_->TellHeldSave();
    TellReplayNotes();
}

void CGleanorDlg::TellReplayNotes()
{
    if (destroyed_ || untoldNotes_.empty() || ReplayLoading() || CsvExportRunning())
        return;
    TellNotes(app_, this, std::exchange(untoldNotes_, {}));
}

void CGleanorDlg::ShowReplayPage(const ReplayPageRead& page)
{
    // Every file read and none of the shown key's: an empty replay of it, nothing to scroll.
    const bool none = replay_.files.empty() && replay_.Count(view_->ShownStation(), view_->ShownType(), -1) < 0;
    const int length = none ? 0 : page.trendLength;
    auto* bar = Item<QScrollBar>(IDC_TREND_SCROLL);
    if (bar) {
        const bool scrolls = length - (kReplayTrendWindow - 1) >= 1;
        bar->setRange(1, scrolls ? length - (kReplayTrendWindow - 1) : 1);
        // The page's start, or where the trend window was when the page is shown again.
        bar->setValue(std::exchange(trendPositionToShow_, 1));
        bar->setEnabled(scrolls);
    }
    ComputeReplayStatistics(replay_.pageStart);
    if (bar && app_.graphTab == GRAPH_TAB_TREND && bar->value() > 1)
        FillTrendFromReplay(replay_.pageStart + bar->value() - 1);
    RefreshDisplay(-1);
    UpdateReplayControls();
    for (const ReplayFileNote& note : page.notes) {
        std::fprintf(stderr, "gleanor: replay: %s\n", note.text.c_str());
        untoldNotes_.push_back(note);
    }
}

void CGleanorDlg::ComputeReplayStatistics(int first)
{
    // The statistics take a whole page outside the trend tab; the trend tab then gets its
    // window of the page.
    const int tab = app_.graphTab;
    if (tab == GRAPH_TAB_TREND)
        app_.graphTab = GRAPH_TAB_HISTOGRAM;
    FillTrendFromReplay(first);
    CResultStatistics& statistics = app_.Statistics();
    statistics.ClearValues(0);
    statistics.ClearPictureList();
    // A page is long work: the marquee of its read moves between the slices.
    statistics.Compute(0, [] { PumpWaitAnimation(); });
    statistics.BuildPictureList(pictures_.showOk != 0, pictures_.showNg != 0, pictures_.showEr != 0, 0);
    if (tab == GRAPH_TAB_TREND) {
        app_.graphTab = GRAPH_TAB_TREND;
        FillTrendFromReplay(first);
    }
}

void CGleanorDlg::FillTrendFromReplay(int first)
{
    if (app_.displayMode != COLLECT_REPLAY)
        return;
    const int station = SelectedNumber(IDC_STATION);
    const int type = SelectedNumber(IDC_TYPE);
    if (station < 0 || type < 0)
        return;
    CResultStatistics& statistics = app_.Statistics();
    statistics.ClearRecords();
    statistics.ClearImageRecords();
    CResultStore& store = app_.ReplayStore();
    int end = first + ReplayPageRecords();
    if (app_.graphTab == GRAPH_TAB_TREND) {
        end = first + kReplayTrendWindow;
        EnableDlgItem(IDC_TREND_SCROLL, store.GetRecordCount(station, type) > kReplayTrendWindow);
    } else {
        EnableDlgItem(IDC_TREND_SCROLL, false);
    }
    const StatisticsView view{app_.displayMode, app_.graphTab};
    ResultRecord record;
    for (int i = first; i < end && store.GetRecordAt(station, type, i, &record) == RESULT_STORE_OK; ++i)
        statistics.AddRecord(true, record, view);
}

void CGleanorDlg::OnReplayPrev()
{
    BeginWaitCursor();
    BeginWaitAnimation(app_);
    const int start = ReplayLoading() && replayAgain_ ? replayAgainStart_ : replay_.pageStart;
    ReloadReplayPage(std::max(0, start - ReplayPageRecords()));
    EndWaitUnlessLoading();
}

void CGleanorDlg::OnReplayNext()
{
    BeginWaitCursor();
    BeginWaitAnimation(app_);
    const int start = ReplayLoading() && replayAgain_ ? replayAgainStart_ : replay_.pageStart;
    ReloadReplayPage(start + ReplayPageRecords());
    EndWaitUnlessLoading();
}

void CGleanorDlg::OnTrendScroll(TrendScrollCode code, int thumb)
{
    auto* bar = Item<QScrollBar>(IDC_TREND_SCROLL);
    if (!bar)
        return;
    const int position = TrendScrollPosition(code, bar->value(), thumb, bar->minimum(), bar->maximum());
    bar->setSliderPosition(position);
    bar->setValue(position);
    // The page start is the worker's while a page is read; the window is disabled then.
    if (ReplayLoading())
        return;
    FillTrendFromReplay(replay_.pageStart + position - 1);
    RefreshDisplay(-1);
}

void CGleanorDlg::UpdateReplayControls()
{
    // A read running shows its controls when it ends.
    if (ReplayLoading())
        return;
    const ReplayControls controls = ReplayControlState(app_.displayMode == COLLECT_REPLAY, replay_,
                                                       ReplayPageRecords(), view_->ShownStation(), view_->ShownType());
    EnableDlgItem(IDC_REPLAY_FORMER, controls.previousEnabled);
    EnableDlgItem(IDC_REPLAY_NEXT, controls.nextEnabled);
    SetDlgItemText(IDC_REPLAY_FIRST, Cp932ToScreen(controls.firstText));
    SetDlgItemText(IDC_REPLAY_LAST, Cp932ToScreen(controls.lastText));
    for (const int id : {IDC_REPLAY_FIRST, IDC_REPLAY_LAST, IDC_REPLAY_TO})
        EnableDlgItem(id, controls.textsEnabled);
}

void CGleanorDlg::OnDataRead()
{
    DestroyStartErr();
    CDataReadDlg dialog(app_, this);
    if (dialog.DoModal() != IDOK)
        return;
    BeginWaitCursor();
    BeginWaitAnimation(app_);
    StopReplayLoad();
    if (!dialog.FileList().empty()) {
        view_->SaveDisplaySettings(ShownSettingsFolder());
        view_->SetSettingsFolderInForce(dialog.SettingsFolder() + "/");
        if (app_.displayMode != COLLECT_REPLAY) {
            // The switch shows the replay's first page: none of an earlier replay's files is read.
            StartReplay({});
            SwitchDisplayMode(COLLECT_REPLAY);
        }
        view_->LoadDisplaySettings(view_->SettingsFolderInForce());
        LayoutPanes(app_.graphTab);
        RegisterItems();
    }
    const bool read = !dialog.FileList().empty();
    StartReplay(dialog.FileList());
    LoadReplayPage();
    Menu()->Item(ID_FILE_SAVE_HISTOGRAM)->setEnabled(true);
    Menu()->Item(ID_FILE_SAVE_TREND)->setEnabled(true);
    Menu()->Item(ID_OPERATION_DISPLAY_RESET)->setEnabled(read);
    EndWaitUnlessLoading();
    CheckShownType();
}
