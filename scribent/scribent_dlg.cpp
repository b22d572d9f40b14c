#include "scribent/scribent_dlg.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include <QAction>

#include "common/replace_check.h"
#include "common/version_reader.h"
// The section flags of the document, the second argument of OutPutCSV, as the library names them.
#include "dll/document/doc_writer.h"
#include "dll/document/object_selection.h"
#include "dll/document/setting_document.h"
#include "platform/files.h"
#include "platform/find_files.h"
#include "platform/numbers.h"
#include "platform/program_folder.h"
#include "scribent/program_icon.h"
#include "scribent/project_list.h"
#include "scribent/scribent_about_dlg.h"
#include "scribent/scribent_app.h"
#include "scribent/scribent_resources.h"
#include "scribent/scribent_strings.h"
#include "ui/failure_cause.h"
#include "ui/menu.h"
#include "ui/program_start.h"
#include "ui/screen_text.h"

namespace {

struct SectionBox {
    int id;
    DWORD flag;
};

// The section boxes in the order they are read; the variable box comes last on its own.
constexpr SectionBox kSectionBoxes[] = {
    {IDC_CHECK_TITLE, DOC_TITLE},
    {IDC_CHECK_MODULE, DOC_MODULE},
    {IDC_CHECK_CALIBRATION, DOC_CALIBRATION},
    {IDC_CHECK_OUTPUT, DOC_OUTPUT},
    {IDC_CHECK_MICROPLC, DOC_MICROPLC},
    {IDC_CHECK_RUNSCREEN, DOC_RUNSCREEN},
    {IDC_CHECK_CUSTOMSCREEN, DOC_CUSTOMSCREEN},
    {IDC_CHECK_STATISTIC, DOC_STATISTIC},
    {IDC_CHECK_CUSTOMMENU, DOC_CUSTOMMENU},
};

constexpr int kAllChecks[] = {IDC_CHECK_TITLE,      IDC_CHECK_MODULE,    IDC_CHECK_CALIBRATION,  IDC_CHECK_OUTPUT,
                              IDC_CHECK_MICROPLC,   IDC_CHECK_RUNSCREEN, IDC_CHECK_CUSTOMSCREEN, IDC_CHECK_STATISTIC,
                              IDC_CHECK_CUSTOMMENU, IDC_CHECK_VARIABLE,  IDC_CHECK_SYSTEM};

constexpr CaptionEntry kCaptions[] = {
    {IDC_CHECK_TITLE, IDS_INSPECTION_NAME},
    {IDC_CHECK_MODULE, IDS_SET_OF_MODULE},
    {IDC_CHECK_CALIBRATION, IDS_SET_OF_SCALE},
    {IDC_CHECK_OUTPUT, IDS_SET_OF_OUTPUT},
    {IDC_CHECK_MICROPLC, IDS_SET_OF_MICROPLC},
    {IDC_CHECK_RUNSCREEN, IDS_SET_OF_RUN},
    {IDC_CHECK_CUSTOMSCREEN, IDS_SET_OF_CUSTOM},
    {IDC_CHECK_CUSTOMMENU, IDS_SHORTCUT_MENU},
    {IDC_CHECK_STATISTIC, IDS_SET_OF_STATISTIC},
    {IDC_CHECK_SYSTEM, IDS_SYSTEM_CONDITION},
    {IDC_CHECK_VARIABLE, IDS_MODULE_VARIABLE},
    {IDC_RADIO_NO_OUTPUT, IDS_NO_OUTPUT},
    {IDC_RADIO_ALL_OUTPUT, IDS_ALL_OUTPUT},
    {IDC_RADIO_SELECT, IDS_SELECT_OBJECT_NO},
    {IDC_GROUP_OBJECT_CONDITION, IDS_OBJECT_TYPE_CONDITION},
    {IDC_GROUP_OBJECT_TO_CREATE, IDS_OBJECT_TYPE_TO_CREATE},
    {IDC_GROUP_CONDITION_TO_CREATE, IDS_CONDITION_TO_CREATE},
    {IDC_GROUP_COMMON, IDS_COMMON_CONDITION},
    {IDC_BUTTON_DEFAULT, IDS_DEFAULT},
    {IDC_BUTTON_CLEAR, IDS_CLEAR},
    {IDC_BUTTON_ALL, IDS_ALL_OUTPUT_BUTTON},
};

constexpr int kAllObjectsLast = 2048;


// The object info file that goes with an object-type file, found as the type was.
std::string InfoFileOf(const std::string& type)
{
    return FindBelowNoCase(FolderOf(type), std::string(FileTitleOf(FileNameOf(type))) + ".inf");
}

// The text with %1 to %9 replaced in one pass, so a '%' in a path is never taken for a place
// of its own.
QString FillPlaces(const QString& text, const QStringList& arguments)
{
    QString filled;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const qsizetype place = i + 1 < text.size() ? text[i + 1].digitValue() : -1;
        if (text[i] == QLatin1Char('%') && place >= 1 && place <= arguments.size()) {
            filled += arguments[place - 1];
            ++i;
        } else {
            filled += text[i];
        }
    }
    return filled;
}

// Whether the selection names an object of the numbers, read as the library reads it.
bool SelectionNamesAnObject(std::string_view selection, const std::vector<int32_t>& numbers)
{
    bool named = false;
    ForEachSelectedObjects(selection, [&](std::string_view, int32_t first, int32_t last, bool) {
        named = named || std::any_of(numbers.begin(), numbers.end(), [&](int32_t n) { return n >= first && n <= last; });
    });
    return named;
}

// True when both paths name one existing file.
bool SameFile(const std::string& first, const std::string& second)
{
    struct stat a {}, b {};
    return ::stat(first.c_str(), &a) == 0 && ::stat(second.c_str(), &b) == 0 && a.st_dev == b.st_dev &&
           a.st_ino == b.st_ino;
}

} // namespace

const CommandEntry<CScribentDlg> CScribentDlg::kCommandMap[] = {
    {ID_FILE_OPEN, &CScribentDlg::OnFileOpen},
    {ID_FILE_CLOSE, &CScribentDlg::OnFileClose},
    {ID_OUTPUT, &CScribentDlg::OnOutput},
    {ID_APP_ABOUT, &CScribentDlg::OnAppAbout},
    {ID_APP_EXIT, &CScribentDlg::OnAppExit},
    {IDC_BUTTON_ALL, &CScribentDlg::OnBnClickedAll},
    {IDC_BUTTON_DEFAULT, &CScribentDlg::OnBnClickedDefault},
    {IDC_BUTTON_CLEAR, &CScribentDlg::OnBnClickedClear},
};

CScribentDlg::CScribentDlg(CScribentApp& app, QWidget* parent)
    : CDialog(app, ScribentDialogTemplate(), parent), app_(app)
{
}

bool CScribentDlg::OnInitDialog()
{
    const CStringTable& strings = app_.Strings();
    Menu()->SetPopupText(0, strings.Text(IDS_MENU_FILE));
    Menu()->SetItemText(ID_FILE_OPEN, strings.Text(IDS_MENU_OPEN));
    Menu()->SetItemText(ID_FILE_CLOSE, strings.Text(IDS_MENU_CLOSE));
    Menu()->SetItemText(ID_APP_EXIT, strings.Text(IDS_MENU_EXIT));
    Menu()->SetPopupText(1, strings.Text(IDS_MENU_DOCUMENT));
    Menu()->SetItemText(ID_OUTPUT, strings.Text(IDS_MENU_OUTPUT));
    Menu()->SetPopupText(2, strings.Text(IDS_MENU_HELP));
    Menu()->SetItemText(ID_APP_ABOUT, strings.Text(IDS_MENU_ABOUT));
    SetCaptions();
    setWindowIcon(ScribentProgramIcon());
    // Under X11 the window menu is the window manager's: the Help menu's About item serves.

    CheckRadioButton(IDC_RADIO_NO_OUTPUT, IDC_RADIO_SELECT, IDC_RADIO_NO_OUTPUT);

    // The highest edition, or 0 when there is none; the program also runs without a library.
    // An edition that is there but does not load is told by its file and cause: no document is
    // written without it.
    std::vector<uint32_t> numbers;
    binder_.EnumDllNumbers(numbers);
    const uint32_t number = numbers.empty() ? 0 : numbers.back();
    if (!binder_.LoadDll(number) && !numbers.empty())
        TellLibraryNotLoaded(app_, nullptr, binder_.LoadFailure());
    libraryNumber_ = EditionText(number);

    Menu()->Item(ID_OUTPUT)->setEnabled(false);
    setWindowTitle(strings.Text(IDS_PROGRAM_NAME));
    workFolder_ = ProgramFolder() + "param/";
    return true;
}

void CScribentDlg::SetCaptions()
{
    CDialog::SetCaptions(kCaptions);
}

void CScribentDlg::OnCommand(int id)
{
    if (!DispatchCommand<CScribentDlg>(kCommandMap, *this, id))
        CDialog::OnCommand(id);
}

void CScribentDlg::OnSysCommand(int id)
{
    if ((id & ~0xF) == IDM_ABOUTBOX)
        OnAppAbout();
}

// The close box ends the program although Esc does not.
void CScribentDlg::OnClose()
{
    CDialog::OnClose();
    EndDialog(IDCANCEL);
}

void CScribentDlg::OnAppExit()
{
    EndDialog(IDOK);
}

void CScribentDlg::OnAppAbout()
{
    CScribentAboutDlg about(app_, GetOwnProductVersion(), libraryNumber_, this);
    about.DoModal();
}

void CScribentDlg::OnFileOpen()
{
    FileDialogRequest request;
    request.owner = this;
    request.defaultExtension = QStringLiteral("apx");
    request.flags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT;
    request.filter = QStringLiteral("Project Files (*.apx)|*.apx|All Files (*.*)|*.*||");
    const std::optional<std::string> chosen = app_.Host().ChooseFile(request);
    if (!chosen)
        return;
    if (!HasExtensionNoCase(*chosen, ".apx")) {
        app_.MessageBoxById(this, IDS_ILLEGAL_FILE, MB_ICONEXCLAMATION);
        return;
    }
    const std::string& path = *chosen;
    const std::string folder = FolderOf(path);
    ProjectFileList list;
    // The read refuses what is not there or is no regular file, and says why.
    if (!ReadProjectFileList(path, folder, list)) {
        const QString cause = FailureCause(errno, app_.Strings().Language());
        ShowCausesAbove({FillPlaces(app_.Strings().Text(IDS_PROJECT_NOT_READ), {FileNameToScreen(path), cause})},
                        IDS_FILE_OPEN_FAILED);
        return;
    }
    // A project that lists no setting file at all (no project of the loader's, or not a text of
    // lines) has nothing to document: it is refused as a project that cannot be read.
    if (list.types.empty() && list.systems.empty() && list.typeRefused.empty() && list.systemRefused.empty()) {
        ShowCausesAbove({FillPlaces(app_.Strings().Text(IDS_PROJECT_LISTS_NO_FILE), {FileNameToScreen(path)})},
                        IDS_FILE_OPEN_FAILED);
        return;
    }
    // A project with a file missing changes nothing: the open project and its copies stay. The
    // files missing are listed beneath the text, in a list that scrolls however many they are.
    if (const QStringList missing = MissingFiles(list.types, list.typeRefused); !missing.empty()) {
        app_.MessageBoxWithList(this, IDS_NO_TYPE_FILE, missing);
        update();
        return;
    }
    if (const QStringList missing = MissingFiles(list.systems, list.systemRefused); !missing.empty()) {
        app_.MessageBoxWithList(this, IDS_NO_SYSTEM_FILE, missing);
        update();
        return;
    }
    // An object type without its object info file has no header in the document: it is left
    // out, and the user is told which once the rest is open.
    std::vector<std::string> types;
    QStringList missingInfo;
    for (const std::string& type : list.types) {
        const std::string info = InfoFileOf(type);
        if (AllFilesExist({info}))
            types.push_back(type);
        else
            missingInfo << FileNameToScreen(info);
    }
    workFolder_ = ProgramFolder() + "param/";
    if (CopiesCollide(types, list.systems)) {
        update();
        return;
    }
    switch (CopyProjectFiles(types, list.systems)) {
    case CopyResult::Copied:
        projectPath_ = path;
        projectFolder_ = folder;
        setWindowTitle(FileNameToScreen(std::string(FileTitleOf(path))));
        Menu()->Item(ID_OUTPUT)->setEnabled(true);
        if (!missingInfo.empty())
            ShowPathMessage(IDS_NO_INFO_FILE, {missingInfo.join(QLatin1Char('\n'))});
        break;
    case CopyResult::NothingChanged:
        // The open project keeps its copies, and with them its output command.
        break;
    case CopyResult::CopiesLost:
        // The earlier project's copies are gone by now: no project stays open.
        projectPath_.clear();
        projectFolder_.clear();
        setWindowTitle(app_.Strings().Text(IDS_PROGRAM_NAME));
        Menu()->Item(ID_OUTPUT)->setEnabled(false);
        break;
    }
    update();
}

bool CScribentDlg::AllFilesExist(const std::vector<std::string>& paths)
{
    for (const std::string& path : paths)
        if (::access(path.c_str(), F_OK) != 0)
            return false;
    return true;
}

bool CScribentDlg::CopiesCollide(const std::vector<std::string>& types, const std::vector<std::string>& systems)
{
    // Each copy is named by its file's name alone, whatever folder the project's line named. An
    // object info file is not listed: the object-type file that brings it is.
    struct Planned {
        std::string source;
        std::string copy;
        std::string listed;
    };
    std::vector<Planned> copies;
    for (const std::string& type : types) {
        copies.push_back({type, workFolder_ + std::string(FileNameOf(type)), type});
        copies.push_back({InfoFileOf(type), workFolder_ + std::string(FileTitleOf(FileNameOf(type))) + ".inf", type});
    }
    for (const std::string& system : systems)
        copies.push_back({system, workFolder_ + std::string(FileNameOf(system)), system});
    for (const Planned& planned : copies) {
        if (SameFile(planned.source, planned.copy)) {
            ShowPathMessage(IDS_COPY_ONTO_SOURCE, {FileNameToScreen(planned.source), FileNameToScreen(workFolder_)});
            return true;
        }
    }
    // Two listed files of one name from different folders ("param\0002.typ" and
    // "..\other\param\0002.typ"), or two object types whose info copies share a name
    // ("param\0001.typ" and "param\0001.TYP" share "0001.inf"): one copy would replace the other
    // and the document would show one of them twice. One file listed twice, under one spelling
    // or two ("param\0001.typ" and "param\.\0001.typ"), would be documented twice. Either way
    // the message names the files as the project lists them.
    for (size_t i = 0; i < copies.size(); ++i) {
        for (size_t k = 0; k < i; ++k) {
            if (copies[k].copy != copies[i].copy)
                continue;
            if (SameFile(copies[k].listed, copies[i].listed))
                ShowPathMessage(IDS_FILE_LISTED_TWICE, {FileNameToScreen(copies[i].listed)});
            else
                ShowPathMessage(IDS_COPY_NAME_TWICE, {FileNameToScreen(copies[k].listed),
                                                      FileNameToScreen(copies[i].listed), FileNameToScreen(workFolder_)});
            return true;
        }
    }
    return false;
}

CScribentDlg::CopyResult CScribentDlg::CopyProjectFiles(const std::vector<std::string>& types,
                                                        const std::vector<std::string>& systems)
{
    workFolder_ = ProgramFolder() + "param/";
    // The work folder and every listed file are made sure of first: a failure there changes
    // nothing, and a window without copies gives the folder up again.
    const auto refuse = [this](uint32_t textId, const QStringList& arguments) {
        if (ownCopies_.empty())
            workLock_.Release();
        ShowPathMessage(textId, arguments);
        return CopyResult::NothingChanged;
    };
    // The folder named with the cause of its refusal.
    const auto workFolderFailed = [this](int error) {
        return QStringList{FileNameToScreen(workFolder_), FailureCause(error, app_.Strings().Language())};
    };
    if (!CreateFolders(workFolder_) || !FolderTakesNewFiles(workFolder_))
        return refuse(IDS_WORK_FOLDER_FAILED, workFolderFailed(errno));
    switch (workLock_.Take(workFolder_)) {
    case WorkFolderLock::Result::Held:
        break;
    case WorkFolderLock::Result::InUse:
        return refuse(IDS_WORK_FOLDER_IN_USE, {FileNameToScreen(workFolder_)});
    case WorkFolderLock::Result::Failed:
        return refuse(IDS_WORK_FOLDER_FAILED, workFolderFailed(errno));
    }
    struct Copy {
        std::string source;
        std::string path;
        enum class Kind { Type, Info, System } kind;
        std::string bytes;
    };
    std::vector<Copy> copies;
    for (const std::string& type : types) {
        copies.push_back({type, workFolder_ + std::string(FileNameOf(type)), Copy::Kind::Type, {}});
        copies.push_back({InfoFileOf(type), workFolder_ + std::string(FileTitleOf(FileNameOf(type))) + ".inf",
                          Copy::Kind::Info, {}});
    }
    for (const std::string& system : systems)
        copies.push_back({system, workFolder_ + std::string(FileNameOf(system)), Copy::Kind::System, {}});
    // Each refusal names its cause: the read of a folder or a pipe is refused as no file.
    const auto copyFailed = [this](const Copy& copy, int error) {
        return QStringList{FileNameToScreen(copy.source), FileNameToScreen(copy.path),
                           FailureCause(error, app_.Strings().Language())};
    };
    for (Copy& copy : copies)
        if (!ReadWholeFile(copy.source, copy.bytes))
            return refuse(IDS_COPY_FAILED, copyFailed(copy, errno));

    // No copy of another project may stay to be documented with this one.
    RemoveCopies();
    for (const Copy& copy : copies) {
        // The work folder is the program's own: a link found standing there is replaced by the
        // copy, never written through to the file it names.
        struct stat written {};
        if (!WriteWholeFile(copy.path, copy.bytes, nullptr, false, LinkAtPath::Replace) ||
            ::lstat(copy.path.c_str(), &written) != 0) {
            const QStringList arguments = copyFailed(copy, errno);
            RemoveCopies();
            workLock_.Release();
            ShowPathMessage(IDS_COPY_FAILED, arguments);
            return CopyResult::CopiesLost;
        }
        ownCopies_.push_back({copy.path, written.st_dev, written.st_ino, written.st_ctim});
        if (copy.kind == Copy::Kind::Type)
            typeCopies_.push_back(copy.path);
        else if (copy.kind == Copy::Kind::System)
            systemCopies_.push_back(copy.path);
    }
    return CopyResult::Copied;
}

void CScribentDlg::ShowPathMessage(uint32_t textId, const QStringList& arguments)
{
    MessageBoxRequest request;
    request.owner = this;
    request.text = FillPlaces(app_.Strings().Text(textId), arguments);
    request.caption = app_.Caption();
    request.type = MB_ICONEXCLAMATION;
    request.textId = textId;
    app_.Host().MessageBox(request);
}

void CScribentDlg::ShowCausesAbove(const QStringList& causes, uint32_t textId)
{
    MessageBoxRequest request;
    request.owner = this;
    request.text = causes.join(QLatin1Char('\n')) + QLatin1Char('\n') + app_.Strings().Text(textId);
    request.caption = app_.Caption();
    request.textId = textId;
    app_.Host().MessageBox(request);
}

namespace {

// A listed file that is not there, as the user knows it: the folders of its path that stand on
// disk by their names there, the rest as the project's line writes it (code page 932 text). A
// '/' byte is never part of a character in either, so it always separates.
QString MissingPathToScreen(const std::string& path)
{
    for (size_t slash = path.rfind('/'); slash != std::string::npos && slash > 0; slash = path.rfind('/', slash - 1)) {
        const std::string folder = path.substr(0, slash + 1);
        if (FolderExists(folder))
            return FileNameToScreen(folder) + Cp932ToScreen(std::string_view(path).substr(slash + 1));
    }
    return Cp932ToScreen(path);
}

} // namespace

QStringList CScribentDlg::MissingFiles(const std::vector<std::string>& paths,
                                       const std::vector<ProjectFileList::Refused>& refused) const
{
    const CStringTable& strings = app_.Strings();
    QStringList missing;
    // In the project's order: a refused line where the project writes it among the others.
    auto nextRefused = refused.begin();
    const auto refusedUpTo = [&](size_t listed) {
        for (; nextRefused != refused.end() && nextRefused->before <= listed; ++nextRefused)
            missing << FillPlaces(strings.Text(IDS_LISTED_FILE_MISSING),
                                  {Cp932ToScreen(nextRefused->written), strings.Text(IDS_CAUSE_LINE_NOT_FROM_PROJECT)});
    };
    for (size_t i = 0; i < paths.size(); ++i) {
        refusedUpTo(i);
        if (::access(paths[i].c_str(), F_OK) != 0)
            missing << FillPlaces(strings.Text(IDS_LISTED_FILE_MISSING),
                                  {MissingPathToScreen(paths[i]), FailureCause(errno, strings.Language())});
    }
    refusedUpTo(paths.size());
    return missing;
}

void CScribentDlg::RemoveCopies()
{
    typeCopies_.clear();
    systemCopies_.clear();
    for (const OwnCopy& copy : ownCopies_) {
        struct stat st {};
        if (::lstat(copy.path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && st.st_dev == copy.device &&
            st.st_ino == copy.inode && st.st_ctim.tv_sec == copy.changed.tv_sec &&
            st.st_ctim.tv_nsec == copy.changed.tv_nsec)
            RemoveFile(copy.path);
    }
    ownCopies_.clear();
}

void CScribentDlg::OnFileClose()
{
    setWindowTitle(app_.Strings().Text(IDS_PROGRAM_NAME));
    Menu()->Item(ID_OUTPUT)->setEnabled(false);
    RemoveCopies();
    // The folder goes when it is empty and no other window holds it.
    if (FolderExists(workFolder_) && workLock_.Take(workFolder_) == WorkFolderLock::Result::Held)
        ::rmdir(workFolder_.c_str());
    workLock_.Release();
    update();
}

QString CScribentDlg::DocumentCauseText(int cause) const
{
    // The library's own causes of a document not written for a reason of the setting data.
    static constexpr struct {
        int cause;
        uint32_t textId;
    } kLibraryCauses[] = {
        {kCauseSystemFileNotReadable, IDS_CAUSE_SYSTEM_FILE_NOT_READABLE},
        {kCauseSystemFileTooShort, IDS_CAUSE_SYSTEM_FILE_TOO_SHORT},
        {kCauseNoVersionLibrary, IDS_CAUSE_NO_VERSION_LIBRARY},
        {kCauseVersionLibraryNotLoadable, IDS_CAUSE_VERSION_LIBRARY_NOT_LOADABLE},
        {kCauseVersionLibraryWithoutDocument, IDS_CAUSE_VERSION_LIBRARY_WITHOUT_DOCUMENT},
    };
    for (const auto& entry : kLibraryCauses) {
        if (entry.cause == cause)
            return app_.Strings().Text(entry.textId);
    }
    return FailureCause(cause, app_.Strings().Language());
}

void CScribentDlg::TellDocumentNotWritten(const QString& cause)
{
    ShowPathMessage(IDS_DOCUMENT_NOT_WRITTEN_CAUSE, {FileNameToScreen(outputPath_), cause});
}

void CScribentDlg::OnOutput()
{
    FileDialogRequest request;
    request.save = true;
    request.owner = this;
    request.defaultExtension = QStringLiteral("csv");
    request.defaultFileName = QStringLiteral("rda410doc.csv");
    request.flags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT;
    request.filter = QStringLiteral("Data Files (*.csv)|*.csv|All Files (*.*)|*.*||");

    enum class Mark { None, System, Objects, Sections } mark = Mark::None;
    DWORD flags = 0;
    if (IsDlgButtonChecked(IDC_CHECK_SYSTEM)) {
        flags = DOC_SYSTEM;
        mark = Mark::System;
    }
    std::string objects;
    bool sectionsRead = true;
    if (IsDlgButtonChecked(IDC_RADIO_ALL_OUTPUT)) {
        objects = "0-" + std::to_string(kAllObjectsLast);
        mark = Mark::Objects;
    } else if (IsDlgButtonChecked(IDC_RADIO_SELECT)) {
        const std::optional<std::string> typed = GetDlgItemCp932(IDC_OBJECT_NUMBERS);
        if (typed && typed->empty()) {
            app_.MessageBoxById(this, IDS_NO_CHOICE);
            return;
        }
        // A character code page 932 cannot hold is no digit either: the check below refuses it.
        objects = typed ? *typed : std::string("?");
        mark = Mark::Objects;
    } else {
        if (mark == Mark::None) {
            app_.MessageBoxById(this, IDS_NO_CHOICE);
            return;
        }
        sectionsRead = false; // the system alone
    }
    if (objects.find_first_not_of("0123456789,-") != std::string::npos) {
        app_.MessageBoxById(this, IDS_BAD_OBJECT_NO);
        return;
    }
    // Without the system, a selection that names no object type of the project (an empty range,
    // separators alone, a number the project does not have) would give an empty document told as
    // written; one that names some of them documents those.
    if (IsDlgButtonChecked(IDC_RADIO_SELECT) && !(flags & DOC_SYSTEM)) {
        std::vector<int32_t> numbers;
        for (const std::string& type : typeCopies_)
            numbers.push_back(ParseLong32(FileTitleOf(FileNameOf(type))));
        if (!SelectionNamesAnObject(objects, numbers)) {
            app_.MessageBoxById(this, IDS_SELECTION_NAMES_NO_OBJECT);
            return;
        }
    }
    if (sectionsRead) {
        for (const SectionBox& box : kSectionBoxes) {
            if (IsDlgButtonChecked(box.id)) {
                flags |= box.flag;
                mark = Mark::Sections;
            }
        }
        if (IsDlgButtonChecked(IDC_CHECK_VARIABLE)) {
            flags |= DOC_VARIABLE;
        } else if (mark != Mark::Sections) {
            app_.MessageBoxById(this, IDS_NO_SECTION);
            return;
        }
    }

    const std::optional<std::string> chosen = app_.Host().ChooseFile(request);
    if (!chosen)
        return;
    outputPath_ = *chosen;

    // The old document stays until the library puts a new one in its place: only check that the
    // path can be written, and that the folder the new document is made in takes it.
    struct stat before {};
    const bool existed = ::stat(outputPath_.c_str(), &before) == 0;
    switch (const ReplaceRefusal refusal = CheckReplace(outputPath_); refusal.where) {
    case ReplaceRefusal::Where::none:
        break;
    case ReplaceRefusal::Where::file:
        TellDocumentNotWritten(DocumentCauseText(refusal.error));
        return;
    case ReplaceRefusal::Where::folder:
        TellDocumentNotWritten(FillPlaces(app_.Strings().Text(IDS_CAUSE_FOLDER_REFUSES_DOCUMENT),
                                          {FileNameToScreen(refusal.folder),
                                           FailureCause(refusal.error, app_.Strings().Language())}));
        return;
    }

    // The library leaves the cause of a document it could not write in errno.
    errno = 0;
    binder_.OutPutCSV(outputPath_, flags, objects, &typeCopies_, &systemCopies_);
    const int cause = errno;

    // The library writes a new file and renames it into place: a file there that is not the old
    // one is the new document.
    struct stat after {};
    const bool written = ::stat(outputPath_.c_str(), &after) == 0 && S_ISREG(after.st_mode) &&
                         (!existed || after.st_dev != before.st_dev || after.st_ino != before.st_ino);
    if (written)
        app_.MessageBoxById(this, IDS_OUTPUT_END);
    else if (cause != 0)
        TellDocumentNotWritten(DocumentCauseText(cause));
    else // an edition that says nothing of why, or data it would not document
        ShowPathMessage(IDS_DOCUMENT_NOT_WRITTEN, {FileNameToScreen(outputPath_)});
}

void CScribentDlg::OnBnClickedDefault()
{
    CheckDlgButton(IDC_RADIO_NO_OUTPUT, false);
    CheckDlgButton(IDC_RADIO_ALL_OUTPUT, true);
    CheckDlgButton(IDC_RADIO_SELECT, false);
    for (const int id : kAllChecks)
        CheckDlgButton(id, id == IDC_CHECK_TITLE || id == IDC_CHECK_MODULE || id == IDC_CHECK_SYSTEM);
}

void CScribentDlg::OnBnClickedAll()
{
    SetAllChecks(true);
}

void CScribentDlg::OnBnClickedClear()
{
    SetAllChecks(false);
}

void CScribentDlg::SetAllChecks(bool value)
{
    CheckDlgButton(IDC_RADIO_NO_OUTPUT, !value);
    CheckDlgButton(IDC_RADIO_ALL_OUTPUT, value);
    CheckDlgButton(IDC_RADIO_SELECT, false);
    for (const int id : kAllChecks)
        CheckDlgButton(id, value);
}
