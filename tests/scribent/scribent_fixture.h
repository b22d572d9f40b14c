#pragma once
// scribent as a test runs it: a program folder holding a copy of a library edition, its own lock
// folder, a scripted dialog host, and a project folder built from the fixture's setting files.
// The program starts for real (InitInstance); its main dialog runs the test's script.
#include <unistd.h>

#include <functional>
#include <memory>
#include <string>

#include <QAction>
#include <QPushButton>
#include <QRadioButton>

#include <gtest/gtest.h>

#include "platform/files.h"
#include "platform/user_settings.h"
#include "scribent/scribent_app.h"
#include "scribent/scribent_dlg.h"
#include "scribent/scribent_resources.h"
#include "scribent/scribent_strings.h"
#include "tests/common/scoped_environment.h"
#include "tests/scribent/demo_project.h"
#include "tests/support/temp_folder.h"
#include "ui/menu.h"
#include "ui/scripted_dialog_host.h"

class ScribentTest : public ::testing::Test {
protected:
    ScribentTest() { PlaceLibrary(RDA410SP_LIBRARY_PATH, "rda410sp_001.so"); }

    // A link to the built edition: the binder finds and loads it as a copy, without the time a
    // copy of the whole library takes.
    void PlaceLibrary(const char* built, const std::string& name) const
    {
        ASSERT_EQ(::symlink(built, (program_.Path() + name).c_str()), 0) << name;
    }

    // Starts the program; the script runs in its main dialog. False when it ran no dialog.
    bool RunProgram(CScribentApp& app, const std::function<void(CScribentDlg&)>& script)
    {
        const size_t before = host_.ModalDialogs().size();
        host_.QueueModal([&script](CDialog& dialog) { script(static_cast<CScribentDlg&>(dialog)); });
        EXPECT_FALSE(app.InitInstance());
        app.ExitInstance();
        return host_.ModalDialogs().size() > before;
    }
    bool RunProgram(const std::function<void(CScribentDlg&)>& script)
    {
        CScribentApp app(host_, LanguageId::English);
        return RunProgram(app, script);
    }

    // A project in a folder of its own below the test's projects folder.
    std::string MakeProject(const std::string& name, const std::vector<int>& objects = {1, 2})
    {
        const std::string folder = projects_.Path() + name + "/";
        const std::string path = WriteDemoProject(folder, name, objects);
        EXPECT_FALSE(path.empty());
        return path;
    }

    // Chooses the file in the open chooser and runs the command from the menu, as a click does.
    void Open(CScribentDlg& dialog, const std::string& path)
    {
        host_.QueueFile(path);
        dialog.Menu()->Item(ID_FILE_OPEN)->trigger();
    }

    static bool OutputEnabled(const CScribentDlg& dialog) { return dialog.Menu()->Item(ID_OUTPUT)->isEnabled(); }

    std::string WorkFolder() const { return program_.Path() + "param/"; }

    ScopedProgramFolder program_;
    ScopedLockFolder lockFolder_;
    TempFolder settings_;
    ScopedVariable settingsVariable_{kUserSettingsFolderVariable, settings_.Path().c_str()};
    TempFolder projects_;
    CScriptedDialogHost host_;
};
