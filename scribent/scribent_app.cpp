/*
 * Shows the main dialog only once the running-program check has passed; the checker is a member,
 * so it outlives that modal dialog until ExitInstance frees it, ahead of the base class's exit
 * work.
 */
#include "scribent/scribent_app.h"

#include <new>

#include "scribent/scribent_dlg.h"
#include "scribent/scribent_strings.h"
#include "ui/window_message_sink.h"

CScribentApp::CScribentApp(IDialogHost& host, LanguageId language)
    : CWinApp("scribent", ScribentStrings(), host, language)
{
    SetCaption(Strings().Text(IDS_PROGRAM_NAME));
}

CScribentApp::~CScribentApp() = default;

bool CScribentApp::InitInstance()
{
    SetRegistryKey(kScribentRegistryKey);

    checker_.reset(new (std::nothrow) CRunningProgramChecker);
    if (!checker_) {
        MessageBox(nullptr, QStringLiteral("CreateMutex Failed"), QStringLiteral("Opening Error"));
        return false;
    }
    CWindowMessageSink noOwner(*this, nullptr);
    if (!checker_->Check(noOwner, ProgramSlot::Scribent))
        return false;

    CScribentDlg dialog(*this);
    m_pMainWnd = &dialog;
    dialog.DoModal();
    // The dialog is a local of this function, so the pointer is cleared before it dangles.
    m_pMainWnd = nullptr;
    return false;
}

int CScribentApp::ExitInstance()
{
    checker_.reset();
    return CWinApp::ExitInstance();
}
