#include "Pulsewick/signal_set_dlg.h"

#include <cerrno>

#include "Pulsewick/com_setting_dlg.h"
#include "Pulsewick/ethernet_setting_dlg.h"
#include "Pulsewick/failure_text.h"
#include "Pulsewick/pulsewick_app.h"
#include "Pulsewick/pulsewick_resources.h"
#include "Pulsewick/pulsewick_strings.h"
#include "Pulsewick/setting_text.h"
#include "common/replace_check.h"
#include "platform/files.h"
#include "platform/user_settings.h"
#include "ui/failure_cause.h"
#include "ui/screen_text.h"

namespace {

constexpr CaptionEntry kCaptions[] = {
    {IDC_FORMAT_GROUP, IDS_COMMUNICATION_FORMAT}, {IDC_SELECT_SERIAL, IDS_RS232C},
    {IDC_SELECT_ETHERNET, IDS_ETHERNET},          {IDC_SAVE_SETTING, IDS_SETTING_SAVE},
    {IDC_LOAD_SETTING, IDS_SETTING_LOAD},         {IDOK, IDS_OK},
    {IDCANCEL, IDS_CANCEL},
};

constexpr int kPageMargin = 2;

} // namespace

const CommandEntry<CSignalSetDlg> CSignalSetDlg::kCommandMap[] = {
    {IDC_SELECT_SERIAL, &CSignalSetDlg::OnSelectSerial},
    {IDC_SELECT_ETHERNET, &CSignalSetDlg::OnSelectEthernet},
    {IDC_SAVE_SETTING, &CSignalSetDlg::OnSaveSetting},
    {IDC_LOAD_SETTING, &CSignalSetDlg::OnLoadSetting},
};

CSignalSetDlg::CSignalSetDlg(CPulsewickApp& app, QWidget* parent)
    : CDialog(app, SignalSetDialogTemplate(), parent), app_(app)
{
}

// The pages go before the dialog's own window.
CSignalSetDlg::~CSignalSetDlg()
{
    comPage_.reset();
    ethernetPage_.reset();
}

bool CSignalSetDlg::OnInitDialog()
{
    setWindowTitle(app_.Strings().Text(IDS_COMMUNICATION_SETTING));
    SetCaptions(kCaptions);
    pageArea_ = ItemRect(IDC_PAGE_FRAME).adjusted(-kPageMargin, -kPageMargin, kPageMargin, kPageMargin);
    manager_.CopyFrom(app_.SignalManager());

    comPage_ = std::make_unique<CComSettingDlg>(app_, manager_.GetSerialLink(), app_.PortSources(), this);
    if (!comPage_->Create())
        return false;
    comPage_->move(pageArea_.topLeft());
    comPage_->hide();
    ethernetPage_ = std::make_unique<CEthernetSettingDlg>(app_, manager_.GetEthernetLink(), this);
    if (!ethernetPage_->Create())
        return false;
    ethernetPage_->move(pageArea_.topLeft());
    ethernetPage_->hide();

    // The Ethernet link has no transfer: its radio button is hidden and the group closes up.
    QRect group = ItemRect(IDC_FORMAT_GROUP);
    group.setWidth(group.width() - ItemRect(IDC_SELECT_ETHERNET).width());
    ShowDlgItem(IDC_SELECT_ETHERNET, false);
    MoveItem(IDC_FORMAT_GROUP, group);

    CheckDlgButton(IDC_SELECT_SERIAL, true);
    FollowSignalChoice();
    comPage_->LoadFromSetting();
    ethernetPage_->LoadFromSetting();
    ShowSignalType();
    return true;
}

void CSignalSetDlg::OnCommand(int id)
{
    if (!DispatchCommand<CSignalSetDlg>(kCommandMap, *this, id))
        CDialog::OnCommand(id);
}

void CSignalSetDlg::ShowSignalType()
{
    switch (manager_.GetSelectType()) {
    case kSignalSerial:
        CheckDlgButton(IDC_SELECT_SERIAL, true);
        CheckDlgButton(IDC_SELECT_ETHERNET, false);
        break;
    case kSignalEthernet:
        CheckDlgButton(IDC_SELECT_ETHERNET, true);
        CheckDlgButton(IDC_SELECT_SERIAL, false);
        break;
    default:
        break;
    }
    FollowSignalChoice();
}

// The page of the checked radio button is shown, whether a click or the dialog checked it;
// with neither checked, the page shown stays.
void CSignalSetDlg::FollowSignalChoice()
{
    if (IsDlgButtonChecked(IDC_SELECT_ETHERNET))
        ShowPage(ethernetPage_.get());
    else if (IsDlgButtonChecked(IDC_SELECT_SERIAL))
        ShowPage(comPage_.get());
}

void CSignalSetDlg::ShowPage(CDialog* page)
{
    if (page == shownPage_)
        return;
    if (shownPage_)
        shownPage_->hide();
    page->show();
    shownPage_ = page;
}

void CSignalSetDlg::OnSelectSerial()
{
    FollowSignalChoice();
}

void CSignalSetDlg::OnSelectEthernet()
{
    FollowSignalChoice();
}

void CSignalSetDlg::StorePages()
{
    if (IsDlgButtonChecked(IDC_SELECT_SERIAL))
        manager_.SetSelectType(kSignalSerial);
    else if (IsDlgButtonChecked(IDC_SELECT_ETHERNET))
        manager_.SetSelectType(kSignalEthernet);
    comPage_->SaveToSetting();
    ethernetPage_->SaveToSetting();
}

void CSignalSetDlg::OnOK()
{
    StorePages();
    app_.SignalManager().CopyFrom(manager_);
    if (UserSettingsFailure failure; !app_.SignalManager().SaveToRegistry(app_.Profile(), &failure)) {
        if (failure.noFolder)
            MessageBoxWithCause(app_, this, IDS_SAVE_FAILED, failure.path,
                                app_.Strings().Text(IDS_CAUSE_NO_SETTINGS_FOLDER));
        else // the store is replaced whole as a settings file is: told by the same rule
            TellSaveRefused(failure.path, RefusalAfterFailure(failure.path, failure.error));
    }
    EndDialog(IDOK);
}

FileDialogRequest CSignalSetDlg::SettingFileRequest(bool save) const
{
    FileDialogRequest request;
    request.save = save;
    request.owner = const_cast<CSignalSetDlg*>(this);
    request.title = app_.Strings().Text(save ? IDS_SAVE_TITLE : IDS_LOAD_TITLE);
    request.defaultExtension = QStringLiteral("ini");
    request.defaultFileName = QStringLiteral("Pulsewick.ini");
    request.filter = QStringLiteral("Initial File (*.ini)|*.ini|All Files (*.*)|*.*||");
    // A name that leads nowhere keeps the chooser open; whatever else it leads to (a named
    // pipe too), the reading decides, and a failed step of it is message 18 with its cause.
    request.flags = save ? OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT : OFN_FILEMUSTEXIST;
    return request;
}

// The file is written beside its place and renamed over it, so a failed save never
// leaves the old settings file cut short. A folder that takes no new file is blamed for
// that, not a settings file that could be written.
void CSignalSetDlg::OnSaveSetting()
{
    const auto path = app_.Host().ChooseFile(SettingFileRequest(true));
    if (!path)
        return;
    StorePages();
    std::string text;
    ReplaceRefusal refusal = CheckReplace(*path);
    if (refusal.where == ReplaceRefusal::Where::none && (!manager_.WriteFile(text) || !WriteWholeFile(*path, text)))
        refusal = RefusalAfterFailure(*path, errno);
    TellSaveRefused(*path, refusal);
}

// Every save of the settings, to a settings file or to the store, is told by this one rule: the
// folder named where it takes no new file, else the file with the cause.
void CSignalSetDlg::TellSaveRefused(const std::string& path, const ReplaceRefusal& refusal)
{
    const CStringTable& strings = app_.Strings();
    switch (refusal.where) {
    case ReplaceRefusal::Where::none:
        break;
    case ReplaceRefusal::Where::file:
        MessageBoxWithCause(app_, this, IDS_SAVE_FAILED, path, FailureCause(refusal.error, strings.Language()));
        break;
    case ReplaceRefusal::Where::folder:
        MessageBoxWithCause(app_, this, IDS_SAVE_FAILED, path,
                            strings.Text(IDS_CAUSE_FOLDER_TAKES_NO_FILE)
                                .arg(FileNameToScreen(refusal.folder), FailureCause(refusal.error, strings.Language())));
        break;
    }
}

void CSignalSetDlg::OnLoadSetting()
{
    const auto path = app_.Host().ChooseFile(SettingFileRequest(false));
    if (!path)
        return;
    std::vector<std::string> lines;
    SettingReadFailure why;
    if (!ReadSettingFileLines(*path, lines, why) || !manager_.ReadFile(lines, &why)) {
        MessageBoxWithCause(app_, this, IDS_READ_FAILED, *path, SettingReadFailureCause(app_.Strings(), why));
        return;
    }
    comPage_->LoadFromSetting();
    ethernetPage_->LoadFromSetting();
    ShowSignalType();
}
