#pragma once
// The loader as a test runs it: a program folder of its own with copies of the conversion
// library under the edition numbers a test chooses and an rda410sp.ini whose result port is
// one the system picks, its own lock and settings folders, and a scripted dialog host.
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include <QString>

#include "loader/loader_app.h"
#include "tests/common/scoped_environment.h"
#include "ui/scripted_dialog_host.h"

class CDialog;

class LoaderTest : public ::testing::Test {
protected:
    // The program folder is a temporary folder, or the folder of that name inside one.
    explicit LoaderTest(const std::string& programFolderName = {});
    ~LoaderTest() override;

    // The built library copied in as rda410sp_<name>.
    void PlaceLibrary(const std::string& name) const;
    // The app, with the link threads of the table (the real ones by default).
    CLoaderApp& MakeApp(LanguageId language = LanguageId::English,
                        CLoaderApp::ThreadTable threads = CLoaderApp::WorkerThreadTable());
    // Starts a made app with edition 1 beside it; false when start-up failed.
    bool Start(LanguageId language = LanguageId::English,
               CLoaderApp::ThreadTable threads = CLoaderApp::WorkerThreadTable());
    // Ends the app as the program's end does.
    void Stop();

    static CLoaderApp::ThreadTable NoThreads() { return {}; }

    // The main window's menu command as a click on its item gives it; the item is enabled
    // or not as the menu's opening leaves it.
    void TriggerMenuItem(int id);
    // A push button of a dialog, clicked.
    static void ClickButton(CDialog& dialog, int id);
    // Typing into an edit as a user does: a click into it, its text selected and typed over.
    // Characters beyond ASCII come from an input method, not as key presses: inserted as an
    // input method commits them.
    static void TypeInto(CDialog& dialog, int id, const QString& text);

    ScopedProgramFolder program_;
    ScopedLockFolder locks_;
    TempFolder settings_;
    ScopedVariable settingsVariable_{"RDA410_SETTINGS_DIR", settings_.Path().c_str()};
    CScriptedDialogHost host_;
    std::unique_ptr<CLoaderApp> app_;
};
