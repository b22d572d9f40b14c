#include "loader/dlg_common_prog.h"

#include <cerrno>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>

#include <QProgressBar>

#include "link/file_util.h"
#include "link/msg_queue.h"
#include "link/worker_code.h"
#include "loader/loader_resources.h"
#include "loader/loader_strings.h"
#include "loader/project_files.h"
#include "platform/file_replace.h"
#include "platform/files.h"
#include "platform/find_files.h"
#include "platform/unique_fd.h"
#include "ui/win_app.h"
#include "ui/window_message_sink.h"

namespace {

constexpr size_t kBlockSize = 1024;

} // namespace

CDlgCommonProg::CDlgCommonProg(CWinApp& app, CMsgQueue& queue, QWidget* parent)
    : CDialog(app, CommonProgressTemplate(), parent), queue_(queue)
{
}

int CDlgCommonProg::RunCopy(const std::string& source, const std::string& destinationName)
{
    running_ = true;
    source_ = source;
    destinationName_ = destinationName;
    return DoModal();
}

bool CDlgCommonProg::OnInitDialog()
{
    if (auto* bar = Item<QProgressBar>(IDC_PROGRESS_BAR)) {
        bar->setRange(0, 100);
        bar->setValue(0);
    }
    SetDlgItemText(IDC_PROGRESS_TEXT, App().Strings().Text(IDS_PROGRESS_INITIALIZING));
    // Without the timer the work would never start: a full queue ends the dialog as failed.
    if (queue_.RequestTimer(QUEUE_GUI, WN_PROGRESS_TIMER, kWorkDelay) != 0) {
        App().MessageBox(this, App().Strings().Text(IDS_COPY_FAILED), QStringLiteral("system error"));
        Finish(kFailed);
    }
    return true;
}

int CDlgCommonProg::OnWorkTimer()
{
    if (!running_)
        return -1;
    CFileUtil files;
    errno = 0;
    bool failed = !files.FileExists(source_);
    if (failed) {
        failure_ = {IDS_FILE_READ, source_, errno != 0 ? errno : ENOENT};
    } else {
        SetText(App().Strings().Text(IDS_PROGRESS_COPYING));
        failed = CopyWithProgress(source_, destinationName_) != 0;
    }
    if (!failed)
        SetText(App().Strings().Text(IDS_PROGRESS_DEPLOYING));
    else
        MessageBoxAfterFailure(App(), this, IDS_COPY_FAILED, failure_, MB_OK, QStringLiteral("system error"));
    Finish(failed ? kFailed : IDOK);
    return failed ? -1 : 0;
}

int CDlgCommonProg::SetProgress(int percent)
{
    if (!running_)
        return -1;
    if (auto* bar = Item<QProgressBar>(IDC_PROGRESS_BAR)) {
        bar->setValue(percent);
        // The copy holds the GUI thread between blocks: paint the bar now, not at the next
        // turn of an event loop that does not come until the copy ends.
        bar->repaint();
    }
    return 0;
}

int CDlgCommonProg::SetText(const QString& text)
{
    SetProgress(0);
    SetDlgItemText(IDC_PROGRESS_TEXT, text);
    return 0;
}

int CDlgCommonProg::Finish(int result)
{
    if (!running_)
        return -1;
    running_ = false;
    EndDialog(result);
    return 0;
}

void CDlgCommonProg::EndThroughFinish(int result)
{
    if (Finish(result) != 0 && !IsEnded())
        EndDialog(result);
}

int CDlgCommonProg::CopyWithProgress(const std::string& source, const std::string& destinationName)
{
    failure_ = {};
    CFileUtil files;
    std::string destination = destinationName;
    if (!files.GetVersionUpPath(destination))
        return -1;
    UniqueFd in = OpenRegularFile(source, O_RDONLY);
    struct stat st {};
    if (!in || ::fstat(in.Get(), &st) != 0) {
        failure_ = {IDS_FILE_READ, source, errno};
        return -2;
    }
    const uint64_t size = static_cast<uint64_t>(st.st_size);
    if (!files.CreateFolderPath(destination)) {
        const int error = errno;
        failure_ = {IDS_FILE_CREATE_FOLDER, FirstMissingFolder(FolderOf(destination)), error};
        return -3;
    }
    // The copy goes to a temporary that takes the destination's place only once it is whole:
    // a failed copy leaves the file that stood there as it was.
    FileReplacement out;
    if (!out.Begin(destination)) {
        failure_ = ReplaceFailure(destination, errno);
        return -3;
    }
    char block[kBlockSize];
    uint64_t copied = 0;
    while (copied < size) {
        const std::optional<size_t> got = ReadUpTo(in.Get(), block, sizeof block);
        // A source that ends before its size (it shrank) is a failure, not an endless loop;
        // no cause of the system tells it, so the box names none.
        if (!got || *got == 0) {
            if (!got)
                failure_ = {IDS_FILE_READ, source, errno};
            out.Abandon();
            return -4;
        }
        if (!out.Write(std::string_view(block, *got))) {
            failure_ = ReplaceFailure(destination, errno);
            out.Abandon();
            return -5;
        }
        copied += *got;
        SetProgress(static_cast<int>(copied * 100 / size));
    }
    if (!out.Finish() || !out.Commit()) {
        failure_ = ReplaceFailure(destination, errno);
        return -5;
    }
    return 0;
}

bool CFolderBrowser::Browse(const std::optional<std::string>& initialFolder, const std::optional<QString>& title,
                            bool includeFiles)
{
    FolderDialogRequest request;
    request.owner = app_.m_pMainWnd;
    request.title = title ? *title : app_.Strings().Text(IDS_SELECT_FOLDER);
    request.initialFolder = initialFolder.value_or(std::string());
    request.includeFiles = includeFiles;
    Reset();
    std::optional<std::string> chosen = app_.Host().ChooseFolder(request);
    if (!chosen)
        return false;
    path_ = std::move(*chosen);
    return true;
}
