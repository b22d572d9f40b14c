#include "harvmon/app/gleanor_app.h"

#include <QWidget>

#include "harvmon/app/gleanor_dlg.h"
#include "harvmon/app/gleanor_resources.h"
#include "harvmon/app/gleanor_strings.h"
#include "link/client_worker.h"
#include "link/link_threads.h"
#include "link/result_server.h"
#include "link/worker_code.h"
#include "ui/come_forward.h"
#include "ui/program_start.h"

CGleanorApp::CGleanorApp(IDialogHost& host, LanguageId language)
    : CWinApp("gleanor", GleanorStrings(), host, language), link_(std::make_unique<LinkContext>()),
      statistics_(binder_)
{
    SetCaption(GleanorDialogTemplate());
}

CGleanorApp::~CGleanorApp()
{
    // A context that threads still use stays alive for them.
    if (threadsLeftRunning_)
        static_cast<void>(link_.release());
}

bool CGleanorApp::InitInstance()
{
    if (!StartSingleProgram(*this, instance_, kGleanorInstanceName, checker_, ProgramSlot::Gleanor))
        return false;

    // Without a library, or with only number 0, the program ends without a message; a newest
    // edition that does not load is told by its file and cause before the end.
    if (!BindNewestLibrary())
        return false;

    link_->receivedResultCount = 0;
    link_->receivedImageCount = 0;
    StartWorkerThreads();
    link_->stores[0].RemoveAll();
    link_->stores[1].RemoveAll();
    link_->storeSelector = 0;

    {
        CGleanorDlg dialog(*this);
        m_pMainWnd = &dialog;
        WatchComeForward();
        dialog.DoModal();
        dialog.OnDestroy();
        comeForward_.reset();
        m_pMainWnd = nullptr;
    }
    StopWorkerThreads();
    return false;
}

bool CGleanorApp::BindNewestLibrary()
{
    if (!::BindNewestLibrary(*this, binder_, nullptr))
        return false;
    libraryNumber_ = EditionText(binder_.LibraryNumber());
    return true;
}

int CGleanorApp::ExitInstance()
{
    checker_.reset();
    return CWinApp::ExitInstance();
}

void CGleanorApp::WatchComeForward()
{
    comeForward_ = std::make_unique<CComeForwardListener>(instance_, [this] { return m_pMainWnd; });
}

int CGleanorApp::StartWorkerThreads()
{
    int result = 0;
    // The threads wait until the main dialog has registered for the queue's notices.
    try {
        threads_[QUEUE_WORKER] = StartClientWorker(*link_);
    } catch (const std::system_error&) {
        result = -1;
    }
    try {
        threads_[QUEUE_SERVER] = StartResultServer(*link_);
    } catch (const std::system_error&) {
        result = -1;
    }
    return result;
}

int CGleanorApp::StopWorkerThreads()
{
    // Channel 0 closed, WC_QUIT to both threads, the server's listening socket and every
    // connection shut down, then the wait.
    const bool ended = StopLinkThreads(*link_, threads_[QUEUE_WORKER], threads_[QUEUE_SERVER],
                                       std::chrono::milliseconds(stopWaitMs)) == 0;
    if (!ended)
        threadsLeftRunning_ = true;
    return ended ? 0 : -1;
}
