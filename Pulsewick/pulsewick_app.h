#pragma once
// The application object of Pulsewick: the running-program check, the newest conversion
// library, the settings in force, and the main dialog run modally.
#include <memory>
#include <string>

#include "Pulsewick/serial_line.h"
#include "Pulsewick/signal_manager.h"
#include "Pulsewick/tty_serial_line.h"
#include "Pulsewick/window_link_clock.h"
#include "common/running_program_checker.h"
#include "common/setup_dll_binder.h"
#include "platform/serial_ports.h"
#include "ui/win_app.h"

// The key under which the settings store keeps the program's values.
inline constexpr const char* kPulsewickRegistryKey = "アプリケーション ウィザードで生成されたローカル アプリケーション";

class CPulsewickApp : public CWinApp {
public:
    // The exchanges run over the line with the clock; without them, over the machine's
    // serial ports with a clock that keeps the windows alive while it waits.
    explicit CPulsewickApp(IDialogHost& host, ISerialLine* line = nullptr, ILinkClock* clock = nullptr,
                           LanguageId language = ChooseLanguage());
    ~CPulsewickApp() override;

    // Runs the program; false on every path, as a dialog program ends with its dialog.
    bool InitInstance() override;
    int ExitInstance() override;

    CSignalManager& SignalManager() { return manager_; }
    const CSetupDllBinder& Binder() const { return binder_; }
    // The bound library's number ("%03d", "%d" from 1000 on) for the about box.
    const std::string& LibraryNumberText() const { return libraryNumber_; }
    // Where the settings page looks for the machine's serial ports (the machine's own
    // unless a test points elsewhere).
    SerialPortSources& PortSources() { return portSources_; }

private:
    CSetupDllBinder binder_;
    std::string libraryNumber_;
    CSignalManager manager_;
    std::unique_ptr<CRunningProgramChecker> checker_;
    CWindowLinkClock windowClock_;
    SerialPortSources portSources_;
    CTtySerialLine ttyLine_{portSources_};
};
