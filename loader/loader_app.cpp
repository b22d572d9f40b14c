#include "loader/loader_app.h"

#include <sys/socket.h>

#include <QPrinter>

#include "common/version_reader.h"
#include "link/client_worker.h"
#include "link/link_threads.h"
#include "link/result_server.h"
#include "link/worker_code.h"
#include "loader/dlg_common_prog.h"
#include "loader/dlg_paramup.h"
#include "loader/dlg_file_view.h"
#include "loader/dlg_opt_base.h"
#include "loader/frame_controls.h"
#include "loader/loader_about_dlg.h"
#include "loader/loader_resources.h"
#include "loader/loader_strings.h"
#include "loader/main_frame.h"
#include "loader/program_icon.h"
#include "loader/project_files.h"
#include "platform/program_folder.h"
#include "ui/come_forward.h"
#include "ui/menu.h"
#include "ui/program_start.h"
#include "ui/window_message_sink.h"

CLoaderApp::ThreadTable CLoaderApp::WorkerThreadTable()
{
    return {ThreadProcedure(), [](LinkContext& context) { return ClientWorkerThread(context); },
            [](LinkContext& context) { return ResultServerThread(context); }};
}

CLoaderApp::CLoaderApp(IDialogHost& host, LanguageId language, ThreadTable threads)
    : CWinApp("loader", LoaderStrings(), host, language), threadTable_(std::move(threads)),
      link_(std::make_unique<LinkContext>())
{
    SetCaption(Strings().Text(IDS_LOADER_TITLE));
    progress_ = std::make_unique<CDlgCommonProg>(*this, link_->queue);
}

CLoaderApp::~CLoaderApp()
{
    DestroyMainFrame();
    progress_.reset();
    // A thread that outlived its stop still uses the context: it is left to the process's end.
    if (threadsStillRunning_)
        (void)link_.release();
}

bool CLoaderApp::InitInstance()
{
    SetRegistryKey(kLoaderRegistryKey);

    programFolder_ = ProgramFolder();
    if (programFolder_.empty())
        MessageBox(nullptr, Strings().Text(IDS_MODULE_NAME_FAILED), Strings().Text(IDS_INIT_CAPTION));

    // A later start brings this one forward and ends without a word.
    if (!StartSingleProgram(*this, instance_, kLoaderInstanceName, checker_, ProgramSlot::Loader))
        return false;

    mainFrame_ = std::make_unique<CMainFrame>(*this);
    if (!mainFrame_->OnCreate())
        return false;
    m_pMainWnd = mainFrame_.get();
    mainFrame_->setWindowIcon(LoaderProgramIcon());
    mainFrame_->show();

    mainFrame_->RelabelMenus();
    if (CMenu* menu = mainFrame_->Menu()) {
        menu->CheckItem(ID_VIEW_PARAMETER_LIST, true);
        menu->CheckItem(ID_VIEW_STANDARD_TOOLBAR, true);
        menu->CheckItem(ID_VIEW_STATUS_BAR, true);
        menu->RemoveItem(ID_PROJECT_PROPERTIES);
    }

    mainFrame_->LoadAccelerators(MainAccelerators());
    RegisterImageCommandUpdates();
    mainFrame_->setWindowTitle(Strings().Text(IDS_LOADER_TITLE));

    StartWorkerThreads();
    // A later start now brings this window forward (requests made meanwhile included).
    new CComeForwardListener(instance_, [frame = mainFrame_.get()] { return frame; }, mainFrame_.get());

    // Without a library the program ends without a message; a newest edition that does not
    // load is told by its file and cause, and the program ends rather than run unconverted.
    if (!BindNewestLibrary(*this, binder_, mainFrame_.get()))
        return false;
    dllNumberText_ = EditionText(binder_.LibraryNumber());

    modified_ = false;
    mainFrame_->ToolBar()->SetModelText(QString());
    // The work area starts empty, and the image browser shows it so.
    {
        CWindowMessageSink sink(*this, m_pMainWnd);
        CProjectFiles(programFolder_, projectName_, projectFolder_, &sink).ClearWorkArea();
    }
    ResetImageBrowser(kCapturedGroups, true);
    mainFrame_->SetCommandUpdate(ID_EDIT_DELETE, [this] { return OnUpdateEditDelete(); });
    RegisterTransferCommands();
    return true;
}

int CLoaderApp::ExitInstance()
{
    // Only the instance that ran its window owns the work area: a later start that only
    // brought it forward leaves it alone.
    if (mainFrame_) {
        CWindowMessageSink sink(*this, m_pMainWnd);
        CProjectFiles(programFolder_, projectName_, projectFolder_, &sink).ClearWorkArea();
    }
    DestroyMainFrame();
    checker_.reset();
    return CWinApp::ExitInstance();
}

void CLoaderApp::DestroyMainFrame()
{
    if (!mainFrame_)
        return;
    mainFrame_->hide();
    Shutdown();
    m_pMainWnd = nullptr;
    mainFrame_.reset();
}

void CLoaderApp::Shutdown()
{
    if (shutDown_)
        return;
    shutDown_ = true;
    // The queue's wake-ups end with the window; a thread that posts later only queues.
    link_->queue.SetNotifyWindow({});
    StopWorkerThreads();
    binder_.UnloadDll();
}

int CLoaderApp::StartWorkerThreads()
{
    int result = 0;
    for (int channel = 0; channel < QUEUE_CHANNEL_COUNT; ++channel) {
        threads_[channel] = std::thread();
        if (!threadTable_[channel])
            continue;
        try {
            threads_[channel] = std::thread([procedure = threadTable_[channel], context = link_.get()] {
                procedure(*context);
            });
        } catch (const std::system_error&) {
            result = -1;
        }
    }
    return result;
}

int CLoaderApp::StopWorkerThreads()
{
    // The listening socket is only shut down here: the server closes its own descriptor, so
    // nothing here can close a number that another thread has meanwhile been given.
    // Forgotten once shut down, so a later stop cannot meet the number given to another file.
    if (const int listening = link_->busyCounter.ListenSocket(); listening >= 0) {
        ::shutdown(listening, SHUT_RDWR);
        link_->busyCounter.SetListenSocket(-1);
    }
    // Channel 0 closed, WC_QUIT to both threads, every socket of the server and its readers
    // shut down, then the wait.
    const bool ended = StopLinkThreads(*link_, threads_[QUEUE_WORKER], threads_[QUEUE_SERVER], stopWait_) == 0;
    threadsStillRunning_ = threadsStillRunning_ || !ended;
    return ended ? 0 : -1;
}

bool CLoaderApp::AddStation(uint32_t station, uint32_t lastAddressByte)
{
    if (stationCount_ >= static_cast<int>(stations_.size())) {
        MessageBoxById(m_pMainWnd, IDS_STATION_LIST_FULL, QStringLiteral("Error"));
        return false;
    }
    stations_[stationCount_++] = {station, lastAddressByte};
    return true;
}

CDlgOptBase& CLoaderApp::OptionSheet()
{
    if (!optionSheet_)
        optionSheet_ = std::make_unique<CDlgOptBase>(*this);
    return *optionSheet_;
}

void CLoaderApp::OnOptions()
{
    OptionSheet().RunAtPage(kOptPageWrite);
}

void CLoaderApp::OnAppAbout()
{
    const std::string version = GetOwnProductVersion();
    CLoaderAboutDlg about(*this, version, dllNumberText_, m_pMainWnd);
    about.DoModal();
}
