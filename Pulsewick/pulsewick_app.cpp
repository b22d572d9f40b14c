#include "Pulsewick/pulsewick_app.h"

#include <new>

#include "Pulsewick/loaded_timeout.h"
#include "Pulsewick/pulsewick_dlg.h"
#include "Pulsewick/pulsewick_resources.h"
#include "Pulsewick/pulsewick_strings.h"
#include "ui/program_start.h"
#include "ui/window_message_sink.h"

CPulsewickApp::CPulsewickApp(IDialogHost& host, ISerialLine* line, ILinkClock* clock, LanguageId language)
    : CWinApp("Pulsewick", PulsewickStrings(), host, language)
{
    SetCaption(PulsewickDialogTemplate());
    manager_.GetSerialLink().Attach(line ? line : &ttyLine_, clock ? clock : &windowClock_);
}

CPulsewickApp::~CPulsewickApp() = default;

bool CPulsewickApp::InitInstance()
{
    SetRegistryKey(kPulsewickRegistryKey);

    checker_.reset(new (std::nothrow) CRunningProgramChecker);
    if (!checker_) {
        MessageBox(nullptr, QStringLiteral("CreateMutex Failed"), QStringLiteral("Opening Error"));
        return false;
    }
    CWindowMessageSink noOwner(*this, nullptr);
    if (!checker_->Check(noOwner, ProgramSlot::Pulsewick))
        return false;

    // Without a library the program ends without a message; a newest edition that does not
    // load is told by its file and cause before the end.
    if (!BindNewestLibrary(*this, binder_, nullptr))
        return false;
    libraryNumber_ = EditionText(binder_.LibraryNumber());

    manager_.LoadFromRegistry(Profile());
    // A time-out that the settings pages cannot show (one below 0 would fail every send at
    // once) is taken as the pages would store it, and told once, here, with the link it is of:
    // the Ethernet page is not shown, and OK stores both pages.
    ComSettingData& com = manager_.GetSerialLink().GetSetting();
    EthernetSettingData& ethernet = manager_.GetEthernetLink().GetSetting();
    BringLoadedTimeoutIntoRange(*this, nullptr, IDS_STORED_COM_TIMEOUT_OUT_OF_RANGE, com.m_Timeout, com.m_TimeoutAsRead,
                                kComTimeoutMax);
    BringLoadedTimeoutIntoRange(*this, nullptr, IDS_STORED_ETHERNET_TIMEOUT_OUT_OF_RANGE, ethernet.m_Timeout,
                                ethernet.m_TimeoutAsRead, kEthernetTimeoutMax);

    CPulsewickDlg dialog(*this);
    m_pMainWnd = &dialog;
    dialog.DoModal();
    m_pMainWnd = nullptr;
    return false;
}

int CPulsewickApp::ExitInstance()
{
    checker_.reset();
    return CWinApp::ExitInstance();
}
