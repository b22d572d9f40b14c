// The loader's transfer commands: write, read, verify, initialize and version read-out through
// the transfer dialog, the firmware upgrade from a folder the user picks, and the library's
// data-version conversion that the write runs.
#include <QComboBox>
#include <QTreeWidget>

#include "link/file_util.h"
#include "link/rda410sp_ini.h"
#include "loader/dlg_common_prog.h"
#include "loader/dlg_file_view.h"
#include "loader/dlg_opt_base.h"
#include "loader/dlg_paramup.h"
#include "loader/loader_app.h"
#include "loader/loader_resources.h"
#include "loader/loader_strings.h"
#include "loader/main_frame.h"
#include "loader/project_files.h"
#include "ui/wait_cursor.h"
#include "ui/window_message_sink.h"

CDlgParamup& CLoaderApp::TransferDialog()
{
    if (!transferDialog_) {
        transferDialog_ = std::make_unique<CDlgParamup>(*this, link_->queue);
        transferDialog_->runOptionSheet = [this](int page) { OptionSheet().RunAtPage(page); };
        transferDialog_->storeReceived = [this] {
            CWindowMessageSink sink(*this, m_pMainWnd);
            CProjectFiles files(programFolder_, projectName_, projectFolder_, &sink);
            CWaitCursor wait;
            bool changed = false;
            return files.StoreTempToProject(&changed) || changed;
        };
    }
    if (mainFrame_ && !mainFrame_->onTransferReply)
        mainFrame_->onTransferReply = [this](const TransferReply& reply) {
            transferDialog_->OnWorkerReply(reply.operation, reply.number1, reply.number2, reply.text);
        };
    return *transferDialog_;
}

void CLoaderApp::RegisterTransferCommands()
{
    if (!mainFrame_)
        return;
    for (const int id : {ID_TRANSFER_WRITE, ID_TRANSFER_VERIFY})
        mainFrame_->SetCommandUpdate(id, [this] { return OnUpdateTransfer(); });
    TransferDialog();
}

bool CLoaderApp::OnUpdateTransfer() const
{
    return HasProjectPath() || workAreaLoaded_;
}

namespace {

// The warnings the library gives during one conversion.
std::vector<std::string>* g_libraryWarnings = nullptr;

void TakeLibraryWarning(const char* text)
{
    if (g_libraryWarnings && text)
        g_libraryWarnings->emplace_back(text);
}

// A copy of the upgrade that failed, as the file failure a message names.
FileFailure TellableFailure(const FileCopyFailure& copy)
{
    if (copy.step == FileCopyFailure::Step::Read)
        return {IDS_FILE_READ, copy.path, copy.error};
    if (copy.step == FileCopyFailure::Step::CreateFolder)
        return {IDS_FILE_CREATE_FOLDER, copy.path, copy.error};
    return ReplaceFailure(copy.path, copy.error);
}

} // namespace

std::optional<int> CLoaderApp::ConvertDataVersion(const std::string& source, const std::string& destination,
                                                  std::vector<std::string>& warnings)
{
    if (!binder_.IsBound(LibraryFunction::VersionConvert))
        return std::nullopt;
    // The receiver of the bound edition's warning, asked of the binder that holds it (under the
    // name its folder lists): the transfer dialog shows the warning in a box of its own.
    using SinkSetter = void (*)(void (*)(const char*));
    const auto setSink = reinterpret_cast<SinkSetter>(binder_.LookupExport("SetVersionWarningSink"));
    g_libraryWarnings = &warnings;
    if (setSink)
        setSink(&TakeLibraryWarning);
    const int result = binder_.VersionConvert(source.c_str(), destination.c_str(), 0);
    if (setSink)
        setSink(nullptr);
    g_libraryWarnings = nullptr;
    return result;
}

void CLoaderApp::OnTransferWrite()
{
    CRda410spIni ini;
    ini.SetFileName(RDA410SP_INI_NAME);
    std::string folder;
    if (CDlgFileView* browser = mainFrame_ ? mainFrame_->ImageBrowser() : nullptr) {
        const int list = browser->Combo()->currentIndex();
        QTreeWidget* info = browser->InfoList();
        const int mark = info->currentItem() ? info->indexOfTopLevelItem(info->currentItem()) : -1;
        ImageGroupRecord group;
        if ((list == 0 || list == 1) &&
            CDlgFileView::GetGroup(list == 0 ? browser->CapturedGroups() : browser->SavedGroups(), mark, group))
            folder = group.info.image;
    }
    // The selection is kept even when pictures are not written now: the transfer dialog
    // stages it once its options turn the picture write on.
    lastParameterSelection_ = folder;
    const bool pictures = ini.GetWriteValue(WRITE_PICTURE) == 1;
    if (pictures && folder.empty()) {
        MessageBoxById(m_pMainWnd, IDS_NO_SELECTED_GROUP);
        return;
    }
    CWindowMessageSink sink(*this, m_pMainWnd);
    CProjectFiles files(programFolder_, projectName_, projectFolder_, &sink);
    bool staged = false;
    {
        CWaitCursor wait;
        staged = files.StageProjectToTemp(pictures ? folder : std::string());
    }
    // A staging that failed (temp/ not emptied, or a copy) has said why and sends nothing.
    if (!staged)
        return;
    TransferDialog().RunTransfer(TRANSFER_MODE_WRITE);
    CWaitCursor wait;
    files.ClearTempFolder();
}

void CLoaderApp::OnTransferRead()
{
    CWindowMessageSink sink(*this, m_pMainWnd);
    CProjectFiles files(programFolder_, projectName_, projectFolder_, &sink);
    {
        CWaitCursor wait;
        // Files an earlier transfer left would be stored as if they had been read.
        if (!files.ClearTempFolder(IDS_READ_TEMP_NOT_EMPTIED))
            return;
    }
    // A read that does not complete leaves the project's unsaved state as it was, so that
    // closing still asks before changes are lost.
    const bool wasModified = modified_;
    // The dialog has stored what arrived before it reported the read complete.
    if (TransferDialog().RunTransfer(TRANSFER_MODE_READ) == IDOK) {
        workAreaLoaded_ = true;
        ShowModelName();
    } else {
        modified_ = wasModified;
    }
    ResetImageBrowser(kCapturedGroups, false);
}

void CLoaderApp::OnTransferVerify()
{
    TransferDialog().RunTransfer(TRANSFER_MODE_VERIFY);
}

void CLoaderApp::OnTransferInitialize()
{
    TransferDialog().RunTransfer(TRANSFER_MODE_INITIALIZE);
}

void CLoaderApp::OnTransferVersion()
{
    TransferDialog().RunTransfer(TRANSFER_MODE_VERSION);
}

void CLoaderApp::OnVersionUp()
{
    CFileUtil util;
    CFolderBrowser chooser(*this);
    if (!chooser.Browse(std::nullopt, Strings().Text(IDS_UPGRADE_FOLDER_TITLE), true)) {
        util.ClearVersionUpFolder();
        return;
    }
    std::string folder;
    if (!util.FindUpgradeSource(chooser.Path(), folder)) {
        util.ClearVersionUpFolder();
        MessageBoxById(m_pMainWnd, IDS_NO_UPGRADE_FOLDER);
        return;
    }
    // The program's own versionup/ holds what the user put there: it is no source, and it is
    // not emptied.
    if (util.IsVersionUpFolder(folder)) {
        MessageBoxById(m_pMainWnd, IDS_NO_UPGRADE_FOLDER);
        return;
    }
    // Nothing an earlier upgrade left there goes with this one.
    util.ClearVersionUpFolder();
    if (FileCopyFailure failure; !util.CopyUpgradeFiles(folder, &failure)) {
        util.ClearVersionUpFolder();
        MessageBoxAfterFailure(*this, m_pMainWnd, IDS_UPGRADE_COPY_FAILED, TellableFailure(failure));
        return;
    }
    TransferDialog().RunTransfer(TRANSFER_MODE_UPGRADE);
    util.ClearVersionUpFolder();
}
