#include "harvmon/app/writer_timer.h"

#include <chrono>
#include <thread>

#include <QComboBox>

#include "harvmon/app/choose_folder.h"
#include "harvmon/app/gleanor_app.h"
#include "harvmon/app/gleanor_dlg.h"
#include "harvmon/app/gleanor_resources.h"
#include "harvmon/app/gleanor_strings.h"
#include "harvmon/app/wait_progress_dlg.h"
#include "harvmon/harvmon_ini.h"
#include "ui/screen_text.h"
#include "ui/window_timers.h"

CWriterTimer::CWriterTimer(CGleanorDlg& dialog, CGleanorApp& app)
    : dialog_(dialog), app_(app), writer_(app.Link(), app.Binder(), &app.Statistics())
{
}

void CWriterTimer::TakeShownKey()
{
    WriterSettings& settings = writer_.Settings();
    settings.shownStation = dialog_.SelectedNumber(IDC_STATION);
    settings.shownType = dialog_.SelectedNumber(IDC_TYPE);
    settings.graphTab = app_.graphTab;
}

const std::vector<WriterKey>& CWriterTimer::BuildKeyList()
{
    WriterSettings& settings = writer_.Settings();
    const CGleanorDlg::SamplingSettings& sampling = dialog_.Sampling();
    settings.resultFolder = sampling.resultFolder;
    settings.settingsFolder = dialog_.ProgramSettingsFolder();
    settings.collectMode = app_.displayMode;
    settings.collectResults = sampling.collectResults != 0;
    settings.collectImages = sampling.collectNgImages != 0;
    TakeShownKey();
    std::vector<int> stations;
    if (const auto* combo = dialog_.Item<QComboBox>(IDC_STATION))
        for (int i = 0; i < combo->count(); ++i)
            stations.push_back(ParseScreenLong32(combo->itemText(i)));
    writer_.BuildWriterKeyList(stations);
    return writer_.WriterKeyList();
}

void CWriterTimer::StartRun()
{
    writer_.StartRun();
    writer_.BeginDayHistory();
}

void CWriterTimer::OnTimer()
{
    dialog_.Timers().KillTimer(TIMER_STORE_DRAIN);
    LinkContext& link = app_.Link();
    dialog_.SetDlgItemText(IDC_RESULT_COUNT, QString::number(link.receivedResultCount.load()));
    dialog_.SetDlgItemText(IDC_IMAGE_COUNT, QString::number(link.receivedImageCount.load()));
    TakeShownKey();

    const WriterPassResult result = writer_.RunPass(dialog_.SaveErr() != nullptr);
    dialog_.SetDlgItemText(IDC_PROCESS_COUNT, QString::number(writer_.Counts().processedResults));
    // Each notice counts every result emptied unwritten while it is up, those of the passes
    // after the one that opened it as much (the sensors push until they are stopped).
    if (result.diskLow) {
        if (CDiscSpaceErrDlg* notice = dialog_.ShowDiscSpaceErr())
            notice->AddLostRecords(result.lostRecords);
    } else if (result.writeFailed || (dialog_.SaveErr() && result.lostRecords > 0)) {
        if (CSaveErrDlg* notice = dialog_.ShowSaveErr()) {
            if (result.writeFailed)
                notice->ShowFailure(result.failure);
            notice->AddLostRecords(result.lostRecords);
        }
    }
    // What was left out is told once of each kind and key; while the notice is up it keeps
    // counting.
    if (result.leftOut && (result.leftOutNew || dialog_.LeftOut())) {
        if (CLeftOutDlg* notice = dialog_.ShowLeftOut())
            notice->ShowLeftOut(writer_.Counts(), writer_.UnlistedKeys());
    }
    // A run that has ended already is not ended again.
    if (result.endSampling && link.samplingState.load() != SAMPLING_STOPPED)
        dialog_.PostCommand(ID_OPERATION_SAMPLING_END);
    if (result.rearm)
        dialog_.Timers().SetTimer(TIMER_STORE_DRAIN, CResultWriter::kPassIntervalMs, CWindowTimers::Kind::OneShot);
}

void CWriterTimer::EndRun()
{
    const DayHistoryEnd end = writer_.EndDayHistory();
    // The results are on disk whatever becomes of the line, but Data Read does not list the
    // run until History Create makes the day history again from them: the user is told so.
    if (!end.lineWritten)
        ReportWriteFailures(app_, &dialog_, IDS_DAY_HISTORY_NOT_WRITTEN, {end.lineFailure});
    // harvmon.ini refused the day history file the next Data Read opens on: told as every
    // refused save of the file is.
    if (!end.keyWritten)
        ReportSettingsNotWritten(app_, &dialog_, HARVMON_INI_NAME, IDS_SAVE_ERROR_TITLE, end.keyFailure);
}

void CWriterTimer::WaitForStoring()
{
    LinkContext& link = app_.Link();
    if (link.samplingState.load() != SAMPLING_STOPPED)
        return;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    while (link.resultsBeingStored.load() > 0 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::yield();
}

bool CWriterTimer::StoresEmpty()
{
    LinkContext& link = app_.Link();
    return !link.stores[0].HasRecords(-1, -1) && !link.stores[1].HasRecords(-1, -1);
}

bool CWriterTimer::TookResults()
{
    if (!writer_.SettingFolderList().empty())
        return true;
    WaitForStoring();
    return !StoresEmpty();
}

bool CWriterTimer::Drain(int passes)
{
    // What was being stored as the collection stopped lands before the passes.
    WaitForStoring();
    // Each pass writes what one store holds and turns to the other.
    for (int pass = 0; pass < passes && !StoresEmpty(); ++pass) {
        OnTimer();
        PumpWaitAnimation();
    }
    return StoresEmpty();
}
