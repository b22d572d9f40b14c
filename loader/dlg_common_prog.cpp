#include "loader/dlg_common_prog.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QProgressBar>

#include "link/file_util.h"
#include "link/msg_queue.h"
#include "link/worker_code.h"
#include "loader/loader_resources.h"
#include "loader/loader_strings.h"
#include "platform/files.h"
#include "platform/unique_fd.h"
#include "ui/win_app.h"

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
    bool failed = !files.FileExists(source_);
    if (!failed) {
        SetText(App().Strings().Text(IDS_PROGRESS_COPYING));
        failed = CopyWithProgress(source_, destinationName_) != 0;
    }
    if (!failed)
        SetText(App().Strings().Text(IDS_PROGRESS_DEPLOYING));
    else
        App().MessageBox(this, App().Strings().Text(IDS_COPY_FAILED), QStringLiteral("system error"));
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

int CDlgCommonProg::CopyWithProgress(const std::string& source, const std::string& destinationName)
{
    CFileUtil files;
    std::string destination = destinationName;
    if (!files.GetVersionUpPath(destination))
        return -1;
    UniqueFd in = OpenRegularFile(source, O_RDONLY);
    struct stat st {};
    if (!in || ::fstat(in.Get(), &st) != 0 || !S_ISREG(st.st_mode))
        return -2;
    const uint64_t size = static_cast<uint64_t>(st.st_size);
    if (!files.CreateFolderPath(destination))
        return -3;
    UniqueFd out = OpenRegularFile(destination, O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (!out)
        return -3;
    char block[kBlockSize];
    uint64_t copied = 0;
    int result = 0;
    while (copied < size) {
        const ssize_t got = ::read(in.Get(), block, sizeof block);
        if (got < 0 && errno == EINTR)
            continue;
        // A source that ends before its size (it shrank) is a failure, not an endless loop.
        if (got <= 0) {
            result = -4;
            break;
        }
        if (!WriteAll(out.Get(), std::string_view(block, static_cast<size_t>(got)))) {
            result = -5;
            break;
        }
        copied += static_cast<uint64_t>(got);
        SetProgress(static_cast<int>(copied * 100 / size));
    }
    if (result == 0 && ::close(out.Release()) != 0)
        result = -5;
    if (result != 0) {
        out.Reset();
        ::unlink(destination.c_str());
    }
    return result;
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
