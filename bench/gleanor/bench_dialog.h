#pragma once
// gleanor's main dialog as the window benchmarks run it: in the run's program folder beside
// the built conversion library, over the settings folder of the sixteen items of station 1,
// type 1, at 960 x 700, its message boxes and modal dialogs answered by script.
#include <memory>

#include <benchmark/benchmark.h>

#include "bench/gleanor/result_records.h"
#include "harvmon/app/gleanor_app.h"
#include "harvmon/app/gleanor_dlg.h"
#include "ui/scripted_dialog_host.h"

class BenchGleanor {
public:
    BenchGleanor() : app_(host_, LanguageId::English) {}
    BenchGleanor(const BenchGleanor&) = delete;
    BenchGleanor& operator=(const BenchGleanor&) = delete;

    // Makes the dialog; false with the benchmark skipped when it is not ready with its items
    // listed.
    bool Open(benchmark::State& state)
    {
        gleanor_bench::PlaceLibrary();
        gleanor_bench::WriteSettings(ProgramFolder() + "fileformat/");
        if (!app_.BindNewestLibrary()) {
            state.SkipWithError("no conversion library");
            return false;
        }
        dialog_ = std::make_unique<CGleanorDlg>(app_);
        dialog_->InitDialog();
        dialog_->resize(960, 700);
        if (app_.Statistics().ItemDefs().size() != gleanor_bench::kItems) {
            state.SkipWithError("the items were not listed");
            return false;
        }
        return true;
    }

    CScriptedDialogHost& Host() { return host_; }
    CGleanorApp& App() { return app_; }
    CGleanorDlg& Dialog() { return *dialog_; }

private:
    CScriptedDialogHost host_;
    CGleanorApp app_;
    std::unique_ptr<CGleanorDlg> dialog_;
};
