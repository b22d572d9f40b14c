#pragma once
// What the tests of gleanor's settings dialogs share: the program as the tests run it with
// its library bound, a dialog run with a script (the host cancels one the script leaves
// open), and the settings files read back as their readers get them.
#include <functional>
#include <string>

#include "harvmon/harvmon_ini.h"
#include "link/rda410sp_ini.h"
#include "platform/files.h"
#include "tests/gleanor/gleanor_fixture.h"

class OptionDialogs : public GleanorTest {
protected:
    OptionDialogs() { EXPECT_TRUE(app_->BindNewestLibrary()); }

    // Runs the dialog with the script; what DoModal returned.
    int Run(CDialog& dialog, const std::function<void(CDialog&)>& script)
    {
        host_.QueueModal(script);
        return dialog.DoModal();
    }
    std::string File(const char* name) const
    {
        std::string text;
        ReadWholeFile(program_.Path() + name, text);
        return text;
    }
    void WriteLink(const std::string& text) const
    {
        ASSERT_TRUE(WriteWholeFile(program_.Path() + RDA410SP_INI_NAME, "[Rda410sp]\r\n" + text));
    }
    static void Set(CDialog& dialog, int id, const char* text) { dialog.SetDlgItemText(id, QString::fromUtf8(text)); }
    static std::string Text(const CDialog& dialog, int id) { return dialog.GetDlgItemText(id).toStdString(); }
    // A harvmon.ini key's text as its readers get it.
    static std::string String(int option)
    {
        CHarvMonIni ini;
        EXPECT_TRUE(ini.SetFileName(HARVMON_INI_NAME));
        std::string text;
        ini.GetString(option, text);
        return text;
    }
};
