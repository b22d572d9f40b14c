#pragma once
// The application object of scribent: the running-program check and the main dialog run modally.
#include <memory>

#include "common/running_program_checker.h"
#include "ui/win_app.h"

inline constexpr const char* kScribentRegistryKey = "アプリケーション ウィザードで生成されたローカル アプリケーション";

class CScribentApp : public CWinApp {
public:
    explicit CScribentApp(IDialogHost& host, LanguageId language = ChooseLanguage());
    ~CScribentApp() override;

    // Runs the program; false on every path, as a dialog program ends with its dialog.
    bool InitInstance() override;
    int ExitInstance() override;

private:
    std::unique_ptr<CRunningProgramChecker> checker_;
};
