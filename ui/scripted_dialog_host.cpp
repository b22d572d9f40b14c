/*
 * Answers dialog requests without waiting for a user. Each call first records what was asked, then
 * takes the front entry of the queue for its kind, falling back to OK or a cancel when that queue
 * is empty. Answers must therefore be queued in the order the dialogs will open.
 */
#include "ui/scripted_dialog_host.h"

#include <QPrinter>

#include "ui/dialog.h"

std::vector<uint32_t> CScriptedDialogHost::MessageIds() const
{
    std::vector<uint32_t> ids;
    for (const auto& m : messages_)
        ids.push_back(m.textId);
    return ids;
}

int CScriptedDialogHost::MessageBox(const MessageBoxRequest& request)
{
    messages_.push_back(request);
    // The watcher runs before the queue is looked at, so it can still queue the answer to this
    // box.
    if (messageWatcher_)
        messageWatcher_(request);
    if (messageAnswers_.empty())
        return IDOK;
    const int answer = messageAnswers_.front();
    messageAnswers_.pop_front();
    return answer;
}

namespace {

// The next queued path; "cancelled" when none is queued.
std::optional<std::string> TakePath(std::deque<std::optional<std::string>>& answers)
{
    if (answers.empty())
        return std::nullopt;
    // A queued nullopt also cancels but uses up its place, unlike an empty queue.
    auto answer = std::move(answers.front());
    answers.pop_front();
    return answer;
}

} // namespace

std::optional<std::string> CScriptedDialogHost::ChooseFile(const FileDialogRequest& request)
{
    fileRequests_.push_back(request);
    return TakePath(fileAnswers_);
}

std::optional<std::string> CScriptedDialogHost::ChooseFolder(const FolderDialogRequest& request)
{
    folderRequests_.push_back(request);
    return TakePath(folderAnswers_);
}

int CScriptedDialogHost::RunModal(CDialog& dialog)
{
    modalDialogs_.push_back(dialog.TemplateId());
    const bool focusFirstControl = dialog.InitDialog();
    // A dialog that ends during InitDialog is not shown, and the front script stays queued for the
    // next dialog.
    if (!dialog.IsEnded()) {
        dialog.ShowModalWindow(focusFirstControl);
        if (!modalScripts_.empty()) {
            // Off the queue before it runs, so a dialog opened inside this script gets the next
            // one.
            const ModalScript script = std::move(modalScripts_.front());
            modalScripts_.pop_front();
            script(dialog);
        }
    }
    dialog.HideModalWindow();
    return dialog.IsEnded() ? dialog.Result() : IDCANCEL;
}

bool CScriptedDialogHost::ChoosePrinter(const PrintDialogRequest& request, QPrinter& printer)
{
    printRequests_.push_back(request);
    const std::optional<std::string> pdf = TakePath(printerAnswers_);
    if (!pdf)
        return false;
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString::fromStdString(*pdf));
    return true;
}

std::optional<uint32_t> CScriptedDialogHost::ChooseColor(const ColorDialogRequest& request)
{
    colorRequests_.push_back(request);
    if (colorAnswers_.empty())
        return std::nullopt;
    const std::optional<uint32_t> answer = colorAnswers_.front();
    colorAnswers_.pop_front();
    return answer;
}
