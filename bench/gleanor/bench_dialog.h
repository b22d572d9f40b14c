#pragma once
// gleanor's main dialog as the window benchmarks run it: in the run's program folder beside
// the built conversion library, over the settings folder of the sixteen items of station 1,
// type 1, at 960 x 700, its message boxes and modal dialogs answered by script.
#include <memory>
#include <string>

#include "bench/gleanor/result_records.h"
#include "harvmon/app/gleanor_app.h"
#include "harvmon/app/gleanor_dlg.h"
#include "ui/scripted_dialog_host.h"

class BenchGleanor {
public:
    BenchGleanor() : app_(host_, LanguageId::English) {}
    BenchGleanor(const BenchGleanor&) = delete;
    BenchGleanor& operator=(const BenchGleanor&) = delete;

    // Makes the dialog; what went wrong, or nothing when it is ready with its items listed.
    std::string Open()
    {
        gleanor_bench::PlaceLibrary();
        gleanor_bench::WriteSettings(ProgramFolder() + "fileformat/");
        if (!app_.BindNewestLibrary())
            return "no conversion library";
        dialog_ = std::make_unique<CGleanorDlg>(app_);
        dialog_->InitDialog();
        dialog_->resize(960, 700);
        if (app_.Statistics().ItemDefs().size() != gleanor_bench::kItems)
            return "the items were not listed";
        return {};
    }

    CScriptedDialogHost& Host() { return host_; }
    CGleanorApp& App() { return app_; }
    CGleanorDlg& Dialog() { return *dialog_; }

private:
    CScriptedDialogHost host_;
    CGleanorApp app_;
    std::unique_ptr<CGleanorDlg> dialog_;
};
