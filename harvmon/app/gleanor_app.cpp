#include "harvmon/app/gleanor_app.h"

#include <QWidget>

#include "harvmon/app/gleanor_dlg.h"
#include "harvmon/app/gleanor_strings.h"
#include "link/client_worker.h"
#include "link/result_server.h"
#include "link/worker_code.h"
#include "ui/come_forward.h"
#include "ui/program_start.h"

CGleanorApp::CGleanorApp(IDialogHost& host, LanguageId language)
    : CWinApp("gleanor", GleanorStrings(), host, language), link_(std::make_unique<LinkContext>()),
      statistics_(binder_)
{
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

    // Without a library, or with only number 0, the program ends without a message.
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
    if (!binder_.LoadNewestDll())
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
    LinkContext& link = *link_;
    if (threads_[QUEUE_WORKER].joinable())
        link.queue.Post(QUEUE_GUI, QUEUE_WORKER, WC_QUIT);
    // WC_QUIT to the server, then its listening socket and every connection shut down, so
    // that its accept and reads wake up. The server closes its own sockets: closing them
    // from here could close a number another thread has been given meanwhile.
    if (threads_[QUEUE_SERVER].joinable())
        ShutDownResultServer(link);
    const bool ended = link.busyCounter.Wait(stopWaitMs) == 0;
    for (std::thread& thread : threads_) {
        if (!thread.joinable())
            continue;
        if (ended)
            thread.join();
        else
            thread.detach();
    }
    if (!ended)
        threadsLeftRunning_ = true;
    return ended ? 0 : -1;
}
