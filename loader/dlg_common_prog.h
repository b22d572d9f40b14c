#pragma once
// The common progress dialog, which copies one file into versionup/ while its bar follows
// the copy (the work starts on a queue timer, once the dialog is shown), and the folder
// chooser of the upgrade and project commands.
#include <optional>
#include <string>

#include "common/message_sink.h"
#include "ui/dialog.h"

class CMsgQueue;

class CDlgCommonProg : public CDialog {
public:
    // The dialog's result when the copy failed.
    static constexpr int kFailed = -1;
    // The timer that starts the work, in ms.
    static constexpr int kWorkDelay = 500;

    CDlgCommonProg(CWinApp& app, CMsgQueue& queue, QWidget* parent = nullptr);

    // Runs the dialog modally to copy the source to the name inside versionup/; IDOK when
    // the copy succeeded, kFailed when it did not.
    int RunCopy(const std::string& source, const std::string& destinationName);

    bool OnInitDialog() override;
    // Enter, Escape and the close box end the dialog as the work step does, through Finish:
    // a copy ended before its timer came is not run by that timer's late notice.
    void OnOK() override { EndThroughFinish(IDOK); }
    void OnCancel() override { EndThroughFinish(IDCANCEL); }
    // The work step on WN_PROGRESS_TIMER: 0 on success, -1 on failure or when no copy runs.
    int OnWorkTimer();
    // 0, or -1 (nothing changes) while no copy runs.
    int SetProgress(int percent);
    int SetText(const QString& text);
    // Ends the dialog with the result; 0, or -1 while no copy runs.
    int Finish(int result = IDOK);
    // 0 on success; a negative value on failure, after which whatever stood at the
    // destination is as it was (a failure never leaves a partial copy in its place), and
    // the failure box names the file and the cause where the system gave one.
    int CopyWithProgress(const std::string& source, const std::string& destinationName);

    bool IsRunning() const { return running_; }

private:
    // Finish, or for a dialog shown with no copy to run, the plain end.
    void EndThroughFinish(int result);

    CMsgQueue& queue_;
    bool running_ = false;
    std::string source_;
    std::string destinationName_;
    FileFailure failure_; // what the last work step could not do, and why
};

class CFolderBrowser {
public:
    explicit CFolderBrowser(CWinApp& app) : app_(app) {}

    void Reset() { path_.clear(); }
    // The title defaults to string 3400; the initial folder to the chooser's own. True with
    // the chosen path (whole, however long) when a folder was chosen.
    bool Browse(const std::optional<std::string>& initialFolder, const std::optional<QString>& title,
                bool includeFiles);
    const std::string& Path() const { return path_; }

private:
    CWinApp& app_;
    std::string path_;
};
