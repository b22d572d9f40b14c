#pragma once
// Pulsewick as a test runs it: a program folder holding a copy of the built conversion
// library, its own settings, port and lock folders, a scripted dialog host and a scripted
// serial line. The program starts for real (InitInstance); its main dialog runs the script
// the test gives.
#include <unistd.h>

#include <functional>
#include <memory>

#include <QComboBox>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>

#include <gtest/gtest.h>

#include "Pulsewick/com_setting_dlg.h"
#include "Pulsewick/ethernet_setting_dlg.h"
#include "Pulsewick/pulsewick_app.h"
#include "Pulsewick/pulsewick_dlg.h"
#include "Pulsewick/pulsewick_resources.h"
#include "Pulsewick/signal_set_dlg.h"
#include "platform/files.h"
#include "platform/user_settings.h"
#include "tests/common/scoped_environment.h"
#include "tests/pulsewick_signal/scripted_serial_line.h"
#include "ui/scripted_dialog_host.h"
#include "ui/screen_text.h"

class PulsewickTest : public ::testing::Test {
protected:
    PulsewickTest()
    {
        PlaceLibrary("rda410sp_001.so");
        app_ = MakeApp(LanguageId::English);
    }

    std::unique_ptr<CPulsewickApp> MakeApp(LanguageId language)
    {
        auto app = std::make_unique<CPulsewickApp>(host_, &line_, &line_, language);
        app->PortSources() = Sources();
        return app;
    }

    // Where the settings page finds ports: only the test's own folders.
    SerialPortSources Sources() const
    {
        SerialPortSources sources;
        sources.portFolder = ports_.Path();
        sources.deviceFolder = devices_.Path();
        sources.ttyClassFolder = devices_.Path();
        return sources;
    }

    void PlaceLibrary(const std::string& name) const
    {
        std::string bytes;
        ASSERT_TRUE(ReadWholeFile(RDA410SP_LIBRARY_PATH, bytes));
        ASSERT_TRUE(WriteWholeFile(program_.Path() + name, bytes));
    }

    // A port published under its name, as the simulated sensor publishes one.
    void Publish(const char* name) const { ASSERT_EQ(::symlink("/dev/null", (ports_.Path() + name).c_str()), 0); }

    // The settings store as the program keeps it.
    CUserSettings Store() const { return CUserSettings(kPulsewickRegistryKey, "Pulsewick"); }
    void StoreText(const std::string& text) const
    {
        ASSERT_TRUE(CreateFolders(settings_.Path() + kPulsewickRegistryKey));
        ASSERT_TRUE(WriteWholeFile(Store().Path(), text));
    }

    // Starts the program; the script runs in its main dialog. False when it ran no dialog.
    bool RunProgram(CPulsewickApp& app, const std::function<void(CPulsewickDlg&)>& script)
    {
        const size_t before = host_.ModalDialogs().size();
        host_.QueueModal([&script](CDialog& dialog) { script(static_cast<CPulsewickDlg&>(dialog)); });
        EXPECT_FALSE(app.InitInstance());
        app.ExitInstance();
        return host_.ModalDialogs().size() > before;
    }
    bool RunProgram(const std::function<void(CPulsewickDlg&)>& script) { return RunProgram(*app_, script); }

    // Types the command and presses Send.
    static void Send(CPulsewickDlg& dialog, const QString& command, int checksumRadio = IDC_CHECKSUM_AUTO)
    {
        dialog.SetDlgItemText(IDC_COMMAND, command);
        dialog.Item<QRadioButton>(checksumRadio)->click();
        dialog.Item<QPushButton>(IDC_SEND)->click();
    }

    ScopedProgramFolder program_;
    TempFolder settings_;
    ScopedVariable settingsVariable_{kUserSettingsFolderVariable, settings_.Path().c_str()};
    TempFolder ports_;
    TempFolder devices_;
    ScopedLockFolder lockFolder_;
    CScriptedDialogHost host_;
    CScriptedSerialLine line_;
    std::unique_ptr<CPulsewickApp> app_;
};
