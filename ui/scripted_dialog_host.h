#pragma once
// The dialog host of a test: message boxes, file, folder and colour choosers take the answers
// queued for them (OK and "cancelled" when none is queued) and keep what was asked; a modal dialog is
// initialised and handed to the script queued for it, and ends as the script ends it. It
// never waits for anyone, so no test blocks on a modal box.
#include <deque>
#include <functional>
#include <vector>

#include "ui/dialog_host.h"

class CScriptedDialogHost : public IDialogHost {
public:
    using ModalScript = std::function<void(CDialog& dialog)>;

    void QueueMessageAnswer(int answer) { messageAnswers_.push_back(answer); }
    void QueueFile(std::optional<std::string> path) { fileAnswers_.push_back(std::move(path)); }
    void QueueFolder(std::optional<std::string> path) { folderAnswers_.push_back(std::move(path)); }
    void QueueModal(ModalScript script) { modalScripts_.push_back(std::move(script)); }
    // The answer of the next print dialog: the printer becomes a PDF writer into that file;
    // nullopt cancels.
    void QueuePrinter(std::optional<std::string> pdfPath) { printerAnswers_.push_back(std::move(pdfPath)); }
    // The answer of the next colour chooser (a COLORREF number); nullopt cancels, as does
    // an empty queue.
    void QueueColor(std::optional<uint32_t> colour) { colorAnswers_.push_back(colour); }
    // Called for every message box as it is shown, before it is answered.
    void OnMessage(std::function<void(const MessageBoxRequest&)> watcher) { messageWatcher_ = std::move(watcher); }

    const std::vector<MessageBoxRequest>& Messages() const { return messages_; }
    // The string ids of the message boxes shown so far, in order.
    std::vector<uint32_t> MessageIds() const;
    const std::vector<FileDialogRequest>& FileRequests() const { return fileRequests_; }
    const std::vector<FolderDialogRequest>& FolderRequests() const { return folderRequests_; }
    // The template ids of the dialogs run modally so far, in order.
    const std::vector<int>& ModalDialogs() const { return modalDialogs_; }
    const std::vector<PrintDialogRequest>& PrintRequests() const { return printRequests_; }
    const std::vector<ColorDialogRequest>& ColorRequests() const { return colorRequests_; }
    void ClearMessages() { messages_.clear(); }

    int MessageBox(const MessageBoxRequest& request) override;
    std::optional<std::string> ChooseFile(const FileDialogRequest& request) override;
    std::optional<std::string> ChooseFolder(const FolderDialogRequest& request) override;
    // A dialog that its script leaves open ends with IDCANCEL.
    int RunModal(CDialog& dialog) override;
    bool ChoosePrinter(const PrintDialogRequest& request, QPrinter& printer) override;
    std::optional<uint32_t> ChooseColor(const ColorDialogRequest& request) override;

private:
    std::deque<int> messageAnswers_;
    std::deque<std::optional<std::string>> fileAnswers_;
    std::deque<std::optional<std::string>> folderAnswers_;
    std::deque<ModalScript> modalScripts_;
    std::deque<std::optional<std::string>> printerAnswers_;
    std::deque<std::optional<uint32_t>> colorAnswers_;
    std::function<void(const MessageBoxRequest&)> messageWatcher_;
    std::vector<MessageBoxRequest> messages_;
    std::vector<FileDialogRequest> fileRequests_;
    std::vector<FolderDialogRequest> folderRequests_;
    std::vector<int> modalDialogs_;
    std::vector<PrintDialogRequest> printRequests_;
    std::vector<ColorDialogRequest> colorRequests_;
};
