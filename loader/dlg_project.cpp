#include "loader/dlg_project.h"

#include <sys/stat.h>

#include <filesystem>
#include <memory>
#include <string_view>

#include <QLineEdit>

#include "link/rda410sp_ini.h"
#include "loader/dlg_common_prog.h"
#include "loader/loader_app.h"
#include "loader/loader_resources.h"
#include "loader/loader_strings.h"
#include "loader/project_files.h"
#include "loader/settings_save.h"
#include "platform/files.h"
#include "platform/name_chars.h"
#include "ui/screen_text.h"

namespace {

constexpr CaptionEntry kProjectCaptions[] = {
    {IDOK, IDS_PROJECT_DLG_OK},
    {IDC_PROJECT_NAME_LABEL, IDS_PROJECT_DLG_NAME},
    {IDC_PROJECT_PLACE_LABEL, IDS_PROJECT_DLG_PLACE},
    {IDC_PROJECT_BROWSE, IDS_PROJECT_DLG_BROWSE},
    {IDCANCEL, IDS_PROJECT_DLG_CANCEL},
};

constexpr CaptionEntry kPropertiesCaptions[] = {
    {IDOK, IDS_PROPERTIES_OK},
    {IDC_UNIT_TYPE_GROUP, IDS_PROPERTIES_UNIT_TYPE},
    {IDC_PROPERTIES_NAME_LABEL, IDS_PROPERTIES_NAME},
};

constexpr int kMaxEditText = 256;
constexpr size_t kMaxPlaceAndName = 260;

// rda410sp.ini beside the program; none while the program folder cannot be found.
std::unique_ptr<CRda410spIni> OpenSettings()
{
    auto ini = std::make_unique<CRda410spIni>();
    ini->Initialize();
    if (!ini->SetFileName(RDA410SP_INI_NAME))
        return nullptr;
    return ini;
}

// Why rda410sp.ini would not give a place back whole.
uint32_t PlaceRefusal(IniTextFit fit)
{
    return fit == IniTextFit::tooLong ? IDS_PROJECT_PLACE_TOO_LONG : IDS_PROJECT_PLACE_NOT_KEPT;
}

// A place typed relative means the folder it is shown relative to, the program folder (the
// working folder of whoever started the program is no place a project belongs): it is taken
// as the absolute place there, "." and ".." of its folders resolved. Its last part is kept as
// typed, as the project's name is joined to it when it does not end with '/'. An absolute
// place, or any place while the program folder is not known, stays as it is.
std::string AbsolutePlace(const std::string& place, const std::string& programFolder)
{
    if (place.empty() || place.front() == '/' || programFolder.empty())
        return place;
    const size_t slash = place.rfind('/');
    const std::string folders = slash == std::string::npos ? std::string() : place.substr(0, slash + 1);
    std::string folder = std::filesystem::path(programFolder + folders).lexically_normal().string();
    if (folder.empty() || folder.back() != '/')
        folder += '/';
    return folder + place.substr(folders.size());
}

} // namespace

CDlgProject::CDlgProject(CLoaderApp& app, QWidget* parent)
    : CDialog(app, ProjectDialogTemplate(), parent), loaderApp_(app)
{
}

std::string CDlgProject::NameText() const
{
    // A project name is typed: it is new, and made as UTF-8.
    return GetDlgItemPath(IDC_PROJECT_NAME);
}

std::string CDlgProject::PlaceText() const
{
    // The place chosen or kept keeps its own bytes, with what was typed after it; one typed
    // relative is the absolute place it names.
    return AbsolutePlace(GetDlgItemPath(IDC_PROJECT_PLACE), loaderApp_.ProgramFolderPath());
}

bool CDlgProject::OnInitDialog()
{
    for (const int id : {IDC_PROJECT_NAME, IDC_PROJECT_PLACE}) {
        auto* edit = Item<QLineEdit>(id);
        edit->setMaxLength(kMaxEditText);
        disconnect(edit, &QLineEdit::textChanged, this, nullptr);
        connect(edit, &QLineEdit::textChanged, this, [this] { OnChangeNameOrPlace(); });
    }
    std::string place;
    if (auto ini = OpenSettings())
        place = ini->GetCommonString(COMMON_PROJECTPATH);
    SetDlgItemPath(IDC_PROJECT_PLACE, place);
    SetDlgItemText(IDC_PROJECT_NAME, QString());
    EnableDlgItem(IDOK, IsInputValid());
    UpdatePreview();
    SetCaptions();
    return true;
}

void CDlgProject::SetCaptions()
{
    setWindowTitle(title_.isEmpty() ? App().Strings().Text(IDS_PROJECT_DLG_TITLE) : title_);
    CDialog::SetCaptions(kProjectCaptions);
}

void CDlgProject::OnCommand(int id)
{
    switch (id) {
    case IDOK:
        OnBnClickedOk();
        break;
    case IDCANCEL:
        OnBnClickedCancel();
        break;
    case IDC_PROJECT_BROWSE:
        OnBnClickedBrowse();
        break;
    default:
        break;
    }
}

bool CDlgProject::IsInputValid() const
{
    const std::string name = NameText();
    const std::string place = PlaceText();
    if (name.empty() || place.empty())
        return false;
    struct stat info {};
    if (::stat(place.c_str(), &info) != 0)
        return false;
    // Characters a project name may not hold, met as characters of their own: the second
    // byte of a code page 932 character may be a '\\' or a '|' and belongs to its name.
    if (FindAnyInName(name, "\\/:*?\"<>|") != std::string_view::npos)
        return false;
    // "." and ".." name the place itself and the folder above it, never a new project.
    if (!CProjectFiles::IsProjectNameUsable(name))
        return false;
    return place.size() + name.size() <= kMaxPlaceAndName;
}

int CDlgProject::GetPlaceDriveType(const std::string& path)
{
    switch (FileSystemPlaceOf(path)) {
    case FileSystemPlace::Network:
        return kDriveRemote;
    case FileSystemPlace::Local:
        return kDriveFixed;
    default:
        return kDriveUnknown;
    }
}

void CDlgProject::UpdatePreview()
{
    QString preview;
    if (IsInputValid()) {
        // A place typed relative shows as the absolute place the project goes to.
        const std::string place = PlaceText();
        const QString shown =
            place == GetDlgItemPath(IDC_PROJECT_PLACE) ? GetDlgItemText(IDC_PROJECT_PLACE) : FileNameToScreen(place);
        preview = App().Strings().Text(IDS_PROJECT_PREVIEW_BEFORE) + shown + GetDlgItemText(IDC_PROJECT_NAME) +
                  App().Strings().Text(IDS_PROJECT_PREVIEW_AFTER);
    }
    SetDlgItemText(IDC_PROJECT_PREVIEW, preview);
}

void CDlgProject::OnChangeNameOrPlace()
{
    EnableDlgItem(IDOK, IsInputValid());
    UpdatePreview();
}

void CDlgProject::OnBnClickedBrowse()
{
    CFolderBrowser browser(App());
    if (browser.Browse(PlaceText(), std::nullopt, false)) {
        std::string chosen = browser.Path();
        if (GetPlaceDriveType(chosen) == kDriveRemote) {
            App().MessageBoxById(this, IDS_PROJECT_ON_NETWORK);
        } else if (!chosen.empty()) {
            if (chosen.back() != '/')
                chosen += '/';
            // A place that rda410sp.ini would not give back whole is refused where it is chosen.
            if (const IniTextFit fit = CIniFile::Fit(chosen); fit == IniTextFit::whole)
                SetDlgItemPath(IDC_PROJECT_PLACE, chosen);
            else
                App().MessageBoxById(this, PlaceRefusal(fit));
        }
    }
    OnChangeNameOrPlace();
}

void CDlgProject::OnBnClickedOk()
{
    const std::string name = NameText();
    const std::string place = PlaceText();
    const QString caption = QStringLiteral("CDlgProject::OnBnClickedOk()");
    if (name.empty()) {
        App().MessageBoxById(this, IDS_PROJECT_NAME_NOT_SET, caption);
        return;
    }
    if (place.empty()) {
        App().MessageBoxById(this, IDS_PROJECT_PLACE_NOT_SET, caption);
        return;
    }
    // The place is kept for the next project: one that would come back cut or trimmed (as
    // another folder) is refused where it was typed.
    if (const IniTextFit fit = CIniFile::Fit(place); fit != IniTextFit::whole) {
        App().MessageBoxById(this, PlaceRefusal(fit), caption);
        return;
    }
    SaveLoaderSettings(App(), this,
                       [&](CRda410spIni& ini) { return ini.SetCommonString(COMMON_PROJECTPATH, place); });
    loaderApp_.ProjectName() = name;
    // The place as typed: the project's folder is a subfolder only when it ends with '/'.
    loaderApp_.ProjectFolder() = place + name + "/";
    EndDialog(IDOK);
}

void CDlgProject::OnBnClickedCancel()
{
    EndDialog(IDCANCEL);
}

CDlgPropertie::CDlgPropertie(CLoaderApp& app, QWidget* parent) : CDialog(app, PropertiesDialogTemplate(), parent) {}

CDlgPropertie::~CDlgPropertie()
{
    projectName_.clear();
}

int CDlgPropertie::RunWithName(const std::string& projectName)
{
    projectName_ = projectName;
    return DoModal();
}

bool CDlgPropertie::OnInitDialog()
{
    int model = -1;
    if (auto ini = OpenSettings())
        model = ini->GetCommonValue(COMMON_MODEL);
    CheckDlgButton(IDC_UNIT_RDA410K, model == 0);
    CheckDlgButton(IDC_UNIT_RDA430K, model == 1);
    SetDlgItemPath(IDC_PROPERTIES_NAME, projectName_);
    setWindowTitle(App().Strings().Text(IDS_PROPERTIES_TITLE));
    SetCaptions(kPropertiesCaptions);
    return true;
}

void CDlgPropertie::OnCommand(int id)
{
    if (id == IDOK)
        OnBnClickedOk();
    else
        CDialog::OnCommand(id);
}

void CDlgPropertie::OnBnClickedOk()
{
    const int model = IsDlgButtonChecked(IDC_UNIT_RDA410K) ? 0 : IsDlgButtonChecked(IDC_UNIT_RDA430K) ? 1 : -1;
    if (model >= 0 && !SaveLoaderSettings(App(), this, [model](CRda410spIni& ini) {
            return ini.SetCommonValue(COMMON_MODEL, model);
        }))
        return;
    EndDialog(IDOK);
}
