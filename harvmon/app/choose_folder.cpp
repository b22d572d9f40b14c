#include "harvmon/app/choose_folder.h"

#include <optional>

#include "harvmon/app/gleanor_strings.h"
#include "harvmon/app/writer_failure_text.h"
#include "harvmon/writer_failure.h"
#include "platform/program_folder.h"
#include "platform/settings_rewrite.h"
#include "ui/dialog_host.h"
#include "ui/failure_cause.h"
#include "ui/screen_text.h"
#include "ui/win_app.h"

namespace {

// The folder the chooser opens at: one for the whole program, as every chooser shares it.
std::string& StartFolder()
{
    static std::string folder;
    return folder;
}

} // namespace

int ChooseFolder(CWinApp& app, QWidget* owner, const QString& title, const std::string& initialFolder,
                 std::string& folder)
{
    if (!initialFolder.empty())
        StartFolder() = initialFolder;
    FolderDialogRequest request;
    request.owner = owner;
    request.title = title;
    request.initialFolder = StartFolder();
    const std::optional<std::string> chosen = app.Host().ChooseFolder(request);
    if (!chosen)
        return CHOOSE_FOLDER_CANCELLED;
    if (chosen->empty())
        return CHOOSE_FOLDER_FAILED;
    folder = *chosen;
    return CHOOSE_FOLDER_CHOSEN;
}

void ClearChooseFolderStart()
{
    StartFolder().clear();
}

int OptionMessageBox(CWinApp& app, QWidget* owner, uint32_t textId, uint32_t captionId, unsigned type,
                     const QString& more)
{
    MessageBoxRequest request;
    request.owner = owner;
    request.text = app.Strings().Text(textId) + more;
    request.caption = app.Strings().Text(captionId);
    request.type = type;
    request.textId = textId;
    return app.Host().MessageBox(request);
}

void ReportWriteFailures(CWinApp& app, QWidget* owner, uint32_t textId, const std::vector<WriterFailure>& failures)
{
    QStringList causes;
    for (const WriterFailure& failure : failures)
        causes << WriterFailureText(app.Strings(), failure);
    causes.removeDuplicates();
    OptionMessageBox(app, owner, textId, IDS_SAVE_ERROR_TITLE, MB_OK | MB_ICONEXCLAMATION, causes.join(QLatin1Char('\n')));
}

void ReportSettingsNotWritten(CWinApp& app, QWidget* owner, const char* fileName, uint32_t captionId,
                              const SettingsWriteFailure& failure)
{
    // The file, or, when a step on it failed, that step with the file and the cause; a write
    // that the folder refused (the file itself could be written) names the folder, as every
    // writer of gleanor's files does.
    QString more;
    if (failure.error == 0)
        more = FileNameToScreen(ProgramFolder() + fileName);
    else if (failure.read)
        more = FileFailureText(app.Strings(), IDS_READ_STEP, failure.path, failure.error);
    else
        more = WriterFailureText(app.Strings(), WholeFileFailure(failure.path, failure.error));
    OptionMessageBox(app, owner, IDS_OPT_SETTINGS_NOT_WRITTEN, captionId, MB_OK | MB_ICONEXCLAMATION, more);
}
