// The loader's project commands (new, open, save, save as, close, properties) with the save
// question that guards every command replacing the work area, the delete of a picture group,
// the bar toggles and the start of the collector.
#include <cstdio>
#include <cstring>
#include <fcntl.h>

#include <QAction>
#include <QComboBox>
#include <QStatusBar>
#include <QTreeWidget>

#include "loader/detached_start.h"
#include "loader/dlg_file_view.h"
#include "loader/dlg_project.h"
#include "loader/frame_controls.h"
#include "loader/loader_app.h"
#include "loader/loader_resources.h"
#include "loader/loader_strings.h"
#include "loader/main_frame.h"
#include "loader/project_files.h"
#include "platform/files.h"
#include "platform/find_files.h"
#include "platform/names.h"
#include "platform/stdio_file.h"
#include "ui/menu.h"
#include "ui/screen_text.h"
#include "ui/wait_cursor.h"
#include "ui/window_message_sink.h"

namespace {

// Eight characters, the closing blank included; with the terminator they fill the nine-byte buffer
// of ReadModelName exactly.
constexpr char kDefaultModel[] = "RDA410K ";

// The project name and folder as they were, put back unless the command completes.
class ProjectPlaceGuard {
public:
    explicit ProjectPlaceGuard(CLoaderApp& app)
        : app_(app), name_(app.ProjectName()), folder_(app.ProjectFolder())
    {
    }
    // Covers each early return of a command. Guards nest: AskProjectPlace keeps its own once the
    // dialog ends with OK, and the guard of the calling command still puts the old place back if a
    // later step is refused or fails.
    ~ProjectPlaceGuard()
    {
        if (!kept_) {
            app_.ProjectName() = name_;
            app_.ProjectFolder() = folder_;
        }
    }
    // A copy would have its own kept_ flag and could put the old place back after Keep was called
    // on the other one.
    ProjectPlaceGuard(const ProjectPlaceGuard&) = delete;
    ProjectPlaceGuard& operator=(const ProjectPlaceGuard&) = delete;
    void Keep() { kept_ = true; }

private:
    CLoaderApp& app_;
    std::string name_;
    std::string folder_;
    bool kept_ = false;
};

} // namespace

bool CLoaderApp::WriteProject(uint32_t failedText, uint32_t caption)
{
    CWindowMessageSink sink(*this, m_pMainWnd);
    CProjectFiles files(programFolder_, projectName_, projectFolder_, &sink);
    int result = 0;
    {
        // The inner block ends the wait cursor before the message box can come up.
        CWaitCursor wait;
        result = files.CreateProjectFile(projectFolder_, projectName_);
    }
    if (result >= 0)
        return true;
    MessageBoxById(m_pMainWnd, failedText, Strings().Text(caption));
    return false;
}

bool CLoaderApp::AskProjectPlace(const QString& title)
{
    CDlgProject dialog(*this, m_pMainWnd);
    dialog.SetTitle(title);
    // Set before the dialog runs, so whatever a cancelled dialog has put into the name and folder
    // is undone.
    ProjectPlaceGuard place(*this);
    if (dialog.DoModal() != IDOK)
        return false;
    place.Keep();
    return true;
}

// When the overwrite question is answered with no, the new name and folder are already in place,
// because AskProjectPlace has kept them. Putting the old ones back is up to the caller, which must
// hold a ProjectPlaceGuard of its own.
bool CLoaderApp::AskSavePlace(const QString& title)
{
    if (!AskProjectPlace(title))
        return false;
    // A save empties the project folder: a project already there would be lost.
    return FindFiles(projectFolder_ + "*.apx").empty() ||
           MessageBoxById(m_pMainWnd, IDS_PROJECT_OVERWRITE_QUESTION, Strings().Text(IDS_PROJECT_SAVE_AS_CAPTION),
                          MB_YESNO) == IDYES;
}

// True means that the command may go on: nothing was modified, the user gave the changes up with
// no, or the save succeeded. modified_ is not touched here; the calling commands clear it once
// their own step is done.
bool CLoaderApp::SaveModifiedProject()
{
    if (!modified_)
        return true;
    const int answer = MessageBoxById(m_pMainWnd, IDS_PROJECT_OVERWRITE_QUESTION,
                                      Strings().Text(IDS_PROJECT_NEW_CAPTION), MB_YESNOCANCEL);
    if (answer == IDCANCEL)
        return false;
    if (answer != IDYES)
        return true;
    // A save that is not done (its place not given, a project there not to be overwritten,
    // or its write failed) keeps the work area: the command that asked stops.
    ProjectPlaceGuard place(*this);
    // A project that already has a place is written there without a further question; only one
    // without a place goes through the dialog.
    if (!HasProjectPath() && !AskSavePlace(QString()))
        return false;
    if (!WriteProject(IDS_PROJECT_SAVE_FAILED, IDS_PROJECT_SAVE_CAPTION))
        return false;
    place.Keep();
    return true;
}

void CLoaderApp::OnProjectNew()
{
    if (!SaveModifiedProject())
        return;
    // Taken after the save question, which may itself have given the open project a place; a copy
    // made earlier would bring back the empty name and folder when this command is cancelled.
    ProjectPlaceGuard place(*this);
    if (!AskProjectPlace(QString()))
        return;
    if (FileExists(projectFolder_ + CProjectFiles::ProjectFileName(projectFolder_, projectName_)) &&
        MessageBoxById(m_pMainWnd, IDS_PROJECT_FILE_EXISTS, MB_YESNO) != IDYES)
        return;
    CWindowMessageSink sink(*this, m_pMainWnd);
    // Built after the dialog, so that it is given the new project's name and folder and not the
    // previous ones.
    CProjectFiles files(programFolder_, projectName_, projectFolder_, &sink);
    {
        CWaitCursor wait;
        // The empty project is made before the work area is emptied: a new project that
        // cannot be made (told with its file and cause) leaves the open one as it was.
        if (files.CreateProjectFile(projectFolder_, projectName_, CProjectFiles::ProjectContent::none) < 0)
            return;
        files.ClearWorkArea();
    }
    place.Keep();
    modified_ = false;
    CloseImageWindows();
    // Has to be taken back below, or the browser's lists would go on skipping their work after the
    // command.
    SetListResetting(true);
    ResetImageBrowser(kSavedGroups, true);
    CloseImageDocuments();
    SetListResetting(false);
    // An empty new project counts as loaded too: GetActiveImageName, and with it the image save
    // commands, give nothing while this is false.
    workAreaLoaded_ = true;
    if (mainFrame_)
        mainFrame_->ToolBar()->SetModelText(QString());
}

void CLoaderApp::OnProjectOpen()
{
    FileDialogRequest request;
    request.owner = m_pMainWnd;
    request.defaultExtension = QStringLiteral("apx");
    request.filter = Strings().Text(IDS_PROJECT_FILTER);
    request.flags = OFN_FILEMUSTEXIST | OFN_HIDEREADONLY;
    if (!SaveModifiedProject())
        return;
    const std::optional<std::string> chosen = Host().ChooseFile(request);
    if (!chosen)
        return;
    const std::string_view name = FileNameOf(*chosen);
    // The last dot counts, and case does not: "plan.v2.APX" is accepted, while "plan" and
    // "plan.apx.bak" are refused before anything is replaced.
    const size_t dot = name.rfind('.');
    if (dot == std::string_view::npos || !EqualsNoCase(name.substr(dot), ".apx")) {
        MessageBoxById(m_pMainWnd, IDS_ILLEGAL_FILE, MB_ICONEXCLAMATION);
        return;
    }
    CWindowMessageSink sink(*this, m_pMainWnd);
    CProjectFiles files(programFolder_, projectName_, projectFolder_, &sink);
    {
        CWaitCursor wait;
        // The whole project file is checked and copied before the work area is replaced; a
        // failure has been shown and leaves the previous project as it was.
        if (files.OpenProjectFile(*chosen) < 0)
            return;
    }
    modified_ = false;
    // The open windows show files of the work area just replaced, so they close before the browser
    // is reset to the new one.
    CloseImageWindows();
    ResetImageBrowser(kSavedGroups, true);
    CloseImageDocuments();
    workAreaLoaded_ = true;
    ShowModelName();
}

void CLoaderApp::OnProjectSave()
{
    if (!HasProjectPath()) {
        // Save as clears the modified flag itself when it succeeds, so nothing is left to do here.
        OnProjectSaveAs();
        return;
    }
    // A failed save keeps the modified flag: the work area still differs from the project.
    if (WriteProject(IDS_PROJECT_SAVE_FAILED, IDS_PROJECT_SAVE_CAPTION))
        modified_ = false;
}

void CLoaderApp::OnProjectSaveAs()
{
    // Must stand before AskSavePlace, which leaves the new place set when the user declines to
    // overwrite; a failed write is undone the same way, and the project stays tied to its old
    // folder.
    ProjectPlaceGuard place(*this);
    if (!AskSavePlace(Strings().Text(IDS_PROJECT_SAVE_AS_TITLE)))
        return;
    if (!WriteProject(IDS_PROJECT_SAVE_AS_FAILED, IDS_PROJECT_SAVE_AS_CAPTION))
        return;
    place.Keep();
    modified_ = false;
    // The work area has only been copied out, so the image windows stay open and the combo box
    // keeps its entry.
    ResetImageBrowser(kSavedGroups, false);
}

void CLoaderApp::OnProjectClose()
{
    if (!SaveModifiedProject())
        return;
    modified_ = false;
    {
        CWaitCursor wait;
        CWindowMessageSink sink(*this, m_pMainWnd);
        CProjectFiles(programFolder_, projectName_, projectFolder_, &sink).ClearWorkArea();
    }
    CloseImageWindows();
    projectName_.clear();
    projectFolder_.clear();
    SetListResetting(true);
    ResetImageBrowser(kSavedGroups, true);
    CloseImageDocuments();
    SetListResetting(false);
    // From here on GetActiveImageName returns nothing, which also disables the image save
    // commands.
    workAreaLoaded_ = false;
    if (mainFrame_) {
        mainFrame_->setWindowTitle(Strings().Text(IDS_FRAME_TITLE));
        mainFrame_->ToolBar()->SetModelText(QString());
    }
}

void CLoaderApp::OnProjectProperties()
{
    CDlgPropertie dialog(*this, m_pMainWnd);
    dialog.RunWithName(HasProjectPath() ? projectName_ : std::string("no project"));
}

void CLoaderApp::OnEditDelete()
{
    CDlgFileView* browser = mainFrame_ ? mainFrame_->ImageBrowser() : nullptr;
    if (!browser)
        return;
    const int list = browser->Combo()->currentIndex();
    QTreeWidget* info = browser->InfoList();
    // Gives -1 without a current item, and also for an item that is not at the top level.
    const int mark = info->currentItem() ? info->indexOfTopLevelItem(info->currentItem()) : -1;
    // The order matters: a negative row has to be ruled out before topLevelItem is dereferenced. A
    // current row need not be selected, so the selection is asked for as well.
    if (list < 0 || mark < 0 || !info->topLevelItem(mark)->isSelected()) {
        MessageBoxById(m_pMainWnd, IDS_NO_SELECTED_GROUP);
        return;
    }
    if (MessageBoxById(m_pMainWnd, IDS_DELETE_GROUP_QUESTION, MB_OKCANCEL | MB_ICONQUESTION) == IDCANCEL)
        return;
    if (list == 0 || list == 1) {
        // The combo box counts from 0 and the kinds from 1, so entry 0 is kind 1 and entry 1 is
        // kind 2.
        const int kind = list + 1;
        ImageGroupRecord group;
        // The selected row serves as the index of the group, so the info list has to be in the
        // same order as the browser's groups. The test for an empty path matters beyond the delete
        // itself: CloseImageWindows takes an empty folder to mean every window.
        if (CDlgFileView::GetGroup(kind == kCapturedGroups ? browser->CapturedGroups() : browser->SavedGroups(), mark,
                                   group) &&
            !group.info.image.empty()) {
            // The whole group folder goes, hidden files and subfolders too; links are
            // removed as links, never followed. What could not be deleted is told and stays.
            CWindowMessageSink sink(*this, m_pMainWnd);
            CProjectFiles files(programFolder_, projectName_, projectFolder_, &sink);
            if (files.DeleteImageGroup(group.info.image))
                modified_ = true;
            // Runs after a failed delete too, since part of the folder may be gone; only windows
            // whose file no longer exists close.
            CloseImageWindows(group.info.image);
            // The groups are scanned again before the lists are filled, or the rows would still
            // stand for the groups as they were before the delete.
            browser->ScanImageGroups();
            browser->FillInfoList(kind);
            browser->RefreshList(kind);
        }
    }
}

// Asks only whether the info list is active; whether a row is selected is checked by OnEditDelete,
// which answers with a message.
bool CLoaderApp::OnUpdateEditDelete() const
{
    const CDlgFileView* browser = mainFrame_ ? mainFrame_->ImageBrowser() : nullptr;
    return browser && browser->IsInfoListActive();
}

// Needs the main window, which the callers have tested. The menu mark decides, not the bar: a
// checked item gives false and loses its mark, even if the bar is already hidden for another
// reason.
bool CLoaderApp::ToggleBarMark(int command, const QWidget* bar)
{
    CMenu* menu = mainFrame_->Menu();
    QAction* item = menu ? menu->Item(command) : nullptr;
    const bool show = item ? !item->isChecked() : !bar->isVisible();
    if (item)
        menu->CheckItem(command, show);
    return show;
}

void CLoaderApp::OnViewToolbar()
{
    if (!mainFrame_)
        return;
    mainFrame_->ToolBar()->setVisible(ToggleBarMark(ID_VIEW_STANDARD_TOOLBAR, mainFrame_->ToolBar()));
    // A docked bar is put back into the left area after the toolbar has come or gone; a floating
    // one stays where it is.
    if (CSizingBar* bar = mainFrame_->ImageBrowserBar(); bar && !bar->isFloating())
        mainFrame_->addDockWidget(Qt::LeftDockWidgetArea, bar);
    if (CDlgFileView* browser = mainFrame_->ImageBrowser())
        browser->LayoutControls();
}

void CLoaderApp::OnViewParameterList()
{
    if (!mainFrame_)
        return;
    CSizingBar* bar = mainFrame_->ImageBrowserBar();
    const bool show = ToggleBarMark(ID_VIEW_PARAMETER_LIST, bar);
    bar->setAllowedAreas(Qt::LeftDockWidgetArea);
    bar->setVisible(show);
}

void CLoaderApp::OnViewStatusBar()
{
    if (!mainFrame_)
        return;
    QStatusBar* bar = mainFrame_->statusBar();
    bar->setVisible(ToggleBarMark(ID_VIEW_STATUS_BAR, bar));
}

void CLoaderApp::OnToolsDataCollection()
{
    // Folder and name are joined as they are, so programFolder_ has to end with '/'.
    const std::string path = programFolder_ + kCollectorName;
    if (!FileExists(path)) {
        MessageBoxById(m_pMainWnd, IDS_COLLECTOR_MISSING, Strings().Text(IDS_COLLECTOR_CAPTION));
        return;
    }
    // A start that fails shows nothing.
    StartDetached(path);
}

// Starts from the default and replaces it only when the file yields a plausible text, so a
// missing, short or unsuitable file still gives a usable name.
std::string CLoaderApp::ReadModelName(const std::string& systemFile)
{
    char model[9] = {};
    std::memcpy(model, kDefaultModel, sizeof kDefaultModel - 1);
    std::FILE* file = OpenFileStream(systemFile, O_RDONLY);
    if (!file)
        return model;
    char read[9] = {};
    // Nine bytes from offset 8 are wanted, eight characters and their terminator, so a file of
    // fewer than 17 bytes keeps the default.
    const bool whole = std::fseek(file, 8, SEEK_SET) == 0 && std::fread(read, 1, sizeof read, file) == sizeof read;
    std::fclose(file);
    // The signed comparison also refuses bytes from 0x80 up, which are negative here. 'R' (82),
    // 'D' (68) and 'A' (65) pass, a blank (32) does not. Only the first three characters are
    // tested this way; the ninth byte must be zero so that the copied text is terminated.
    const auto printable = [](char c) { return static_cast<signed char>(c) > 41; };
    if (whole && printable(read[0]) && printable(read[1]) && printable(read[2]) && read[8] == '\0')
        std::memcpy(model, read, sizeof read);
    return model;
}

void CLoaderApp::ShowModelName()
{
    if (mainFrame_)
        mainFrame_->ToolBar()->SetModelText(
            Cp932ToScreen(ReadModelName(ListedFile(programFolder_ + "project/param/", "system.sys"))));
}

// Does nothing without a main window or browser, so the project commands call it without a test of
// their own.
void CLoaderApp::ResetImageBrowser(int firstKind, bool toFirstList)
{
    if (CDlgFileView* browser = mainFrame_ ? mainFrame_->ImageBrowser() : nullptr)
        browser->ResetView(firstKind, toFirstList);
}
