/*
 * Runs the option sheet: a station number above three tab pages for write, read and Ethernet
 * settings, loaded from and saved to the settings file. RunAtPage borrows the main frame's search
 * callbacks for the modal run and gives them back afterwards. OnInitDialog rebuilds the pages and
 * loads them; OK then saves all pages with the station, while Apply saves the station and the
 * visible page. While searching_ is set, controls can be disabled but not enabled, and the sheet
 * cannot be closed by OnClose.
 */
#include "loader/dlg_opt_base.h"

#include <QLineEdit>
#include <QTabBar>

#include "link/rda410sp_ini.h"
#include "loader/frame_controls.h"
#include "loader/loader_app.h"
#include "loader/loader_strings.h"
#include "loader/main_frame.h"
#include "loader/settings_save.h"
#include "platform/numbers.h"
#include "ui/screen_text.h"
#include "ui/spin_button.h"

namespace {

using enum ControlKind;

// The tab entry has its own factory, so that the control really is a CPageTabCtrl, the type Tab()
// asks for.
constexpr ControlTemplate kBaseControls[] = {
    {IDC_OPT_STATION_GROUP, GroupBox, 10, 6, 470, 58, "Station No."},
    {IDC_OPT_STATION, NumberEdit, 24, 30, 64, 24},
    {IDC_OPT_STATION_SPIN, SpinButton, 88, 30, 18, 24, "", kSpinSetBuddyInt | kSpinWrap},
    {IDC_OPT_COMM_GROUP, GroupBox, 10, 70, 470, 370, "Communication conditions"},
    {IDC_OPT_TAB, TabControl, 20, 94, 450, 336, "", 0, [](QWidget* parent) -> QWidget* { return new CPageTabCtrl(parent); }},
    {IDOK, PushButton, 190, 450, 90, 28, "OK"},
    {IDCANCEL, PushButton, 290, 450, 90, 28, "Cancel"},
    {IDC_OPT_APPLY, PushButton, 390, 450, 90, 28, "Apply"},
};
constexpr DialogTemplate kBase{IDD_OPT_BASE, 490, 488, "Option", kBaseControls};

constexpr CaptionEntry kBaseCaptions[] = {
    {IDC_OPT_STATION_GROUP, IDS_OPT_STATION_NO}, {IDC_OPT_COMM_GROUP, IDS_OPT_COMM_CONDITIONS},
    {IDOK, IDS_OPT_BUTTON_OK},                   {IDCANCEL, IDS_OPT_BUTTON_CANCEL},
    {IDC_OPT_APPLY, IDS_OPT_APPLY},
};

} // namespace

const DialogTemplate& OptBaseTemplate()
{
    return kBase;
}

CDlgOptBase::CDlgOptBase(CLoaderApp& app, QWidget* parent) : CDialog(app, kBase, parent), app_(app) {}

// The frame's callbacks capture this object, so they must be gone before it is. After a normal run
// this does nothing.
CDlgOptBase::~CDlgOptBase()
{
    UnhookSearchNotices();
}

int CDlgOptBase::RunAtPage(int page)
{
    // Stored before DoModal, because OnInitDialog reads it to choose the first page.
    startPage_ = page;
    // The modal run shows it above the window that runs it (the transfer dialog or the main
    // window).
    HookSearchNotices();
    const int result = DoModal();
    UnhookSearchNotices();
    return result;
}

CPageTabCtrl* CDlgOptBase::Tab() const
{
    return Item<CPageTabCtrl>(IDC_OPT_TAB);
}

bool CDlgOptBase::OnInitDialog()
{
    CPageTabCtrl* tab = Tab();
    if (!tab)
        return false;
    // Every run starts from fresh pages: nothing an earlier run left unsaved survives.
    write_.reset();
    read_.reset();
    ether_.reset();
    write_ = std::make_unique<CDlgOptWrite>(app_, *this);
    read_ = std::make_unique<CDlgOptRead>(app_, *this);
    ether_ = std::make_unique<CDlgOptEther>(app_, *this);
    // The pages are created before they are added to the tab control and before LoadAll fills
    // them.
    write_->Create();
    read_->Create();
    ether_->Create();
    tab->AddPage(write_.get(), app_.Strings().Text(IDS_OPT_PAGE_WRITE));
    tab->AddPage(read_.get(), app_.Strings().Text(IDS_OPT_PAGE_READ));
    tab->AddPage(ether_.get(), app_.Strings().Text(IDS_OPT_PAGE_ETHER));
    for (const auto& setColour : {&CTabControl::SetSelectedTextColor, &CTabControl::SetNormalTextColor,
                                  &CTabControl::SetDisabledTextColor, &CTabControl::SetHotTextColor})
        (tab->*setColour)(QColor(Qt::black));
    // The tab bar and the station field are connected once only: a second connection on a later
    // run would make each click and edit call its handler twice.
    if (!connected_) {
        // The tab bar reports a click before the selection moves: look once it has.
        QObject::connect(tab->tabBar(), &QTabBar::tabBarClicked, this, [this] { OnClickTab(); }, Qt::QueuedConnection);
        if (auto* station = Item<QLineEdit>(IDC_OPT_STATION)) {
            QObject::connect(station, &QLineEdit::textChanged, this, [this] { EnableApply(true); });
            station->setAlignment(Qt::AlignRight);
        }
        connected_ = true;
    }
    tab->SelectPage(startPage_);
    if (auto* spin = Item<CSpinButton>(IDC_OPT_STATION_SPIN))
        spin->SetRange(0, kMaxStation);
    SetDlgItemText(IDC_OPT_STATION, QStringLiteral("0"));
    LoadAll();
    setWindowTitle(app_.Strings().Text(IDS_OPT_TITLE));
    SetCaptions(kBaseCaptions);
    searching_ = false;
    // Must follow LoadAll: setting the station text fires textChanged, which enables Apply
    // although the user has changed nothing.
    EnableApply(false);
    etherChanged_ = false;
    return true;
}

void CDlgOptBase::OnCommand(int id)
{
    if (id == IDC_OPT_APPLY)
        OnBnClickedApply();
    else
        CDialog::OnCommand(id);
}

// A request to enable is dropped during a search, so whoever ends the search must clear searching_
// before calling this. Disabling always goes through.
void CDlgOptBase::EnableMainControls(bool enable)
{
    if (enable && searching_)
        return;
    for (const int id : {int(IDOK), int(IDCANCEL), int(IDC_OPT_APPLY), int(IDC_OPT_STATION), int(IDC_OPT_STATION_SPIN)})
        EnableDlgItem(id, enable);
}

void CDlgOptBase::EnableApply(bool enable)
{
    if (enable && searching_)
        return;
    EnableDlgItem(IDC_OPT_APPLY, enable);
}

void CDlgOptBase::LoadAll()
{
    {
        CRda410spIni ini;
        ini.SetFileName(RDA410SP_INI_NAME);
        SetDlgItemText(IDC_OPT_STATION, QString::number(ini.GetCommonValue(COMMON_TERM)));
    }
    write_->LoadOptions();
    read_->LoadOptions();
    ether_->LoadOptions();
}

bool CDlgOptBase::SaveStation(CRda410spIni& ini)
{
    // Text that is no valid station would be stored as 0; OnOK and Apply therefore call
    // CheckStation first.
    return ini.SetCommonValue(COMMON_TERM, StationNumber().value_or(0));
}

// A failed save enables Apply again so that the user can retry; a successful one leaves the button
// to the caller.
bool CDlgOptBase::Save(const std::function<bool(CRda410spIni&)>& write)
{
    const bool written = SaveLoaderSettings(app_, this, write);
    if (!written)
        EnableApply(true);
    return written;
}

std::optional<int64_t> CDlgOptBase::StationNumber() const
{
    return ParseScreenDigitsUpTo(GetDlgItemText(IDC_OPT_STATION), kMaxStation);
}

// A refused entry is replaced by 0 and selected, ready to be typed over. The caller stops, so the
// 0 is not saved until the user confirms again.
bool CDlgOptBase::CheckStation()
{
    if (StationNumber())
        return true;
    app_.MessageBoxById(this, IDS_OPT_STATION_ILLEGAL, MB_ICONEXCLAMATION);
    SetDlgItemText(IDC_OPT_STATION, QStringLiteral("0"));
    if (auto* edit = Item<QLineEdit>(IDC_OPT_STATION)) {
        edit->setFocus();
        edit->selectAll();
    }
    return false;
}

void CDlgOptBase::ShowPortsAfterReboot()
{
    app_.MessageBoxById(this, IDS_OPT_PORTS_AFTER_REBOOT, app_.Strings().Text(IDS_OPT_PORT_SETTING),
                        MB_ICONINFORMATION);
}

void CDlgOptBase::OnOK()
{
    // The key for OK can arrive while the button is disabled, so the button's state is checked
    // here as well.
    const QWidget* ok = GetDlgItem(IDOK);
    if (ok && !ok->isEnabled())
        return;
    if (!CheckStation())
        return;
    // Ports come first, and the address is checked only when they pass, so one attempt does not
    // run into both refusals.
    if (ether_->ValidatePorts() != 0 || ether_->ValidateAddress() != 0)
        return;
    // The chain stops at the first part that fails, so the parts after it are not written; the
    // station comes last.
    const bool saved = Save([this](CRda410spIni& ini) {
        return write_->SaveOptions(ini) && read_->SaveOptions(ini) && ether_->SaveOptions(ini) && SaveStation(ini);
    });
    if (!saved)
        return;
    EnableApply(false);
    // Shown before EndDialog, while the sheet is still there to be the parent of the box.
    if (etherChanged_)
        ShowPortsAfterReboot();
    EndDialog(IDOK);
}

void CDlgOptBase::OnCancel()
{
    const QWidget* cancel = GetDlgItem(IDCANCEL);
    if (cancel && !cancel->isEnabled())
        return;
    OnClose();
}

void CDlgOptBase::OnClose()
{
    // A search in progress keeps the sheet: its notices are the sheet's until its end, which
    // comes on its own.
    if (searching_)
        return;
    EnableApply(false);
    EndDialog(IDCANCEL);
}

void CDlgOptBase::OnBnClickedApply()
{
    if (!CheckStation())
        return;
    // The Ethernet checks below apply only when that page is showing; unsaved edits on a hidden
    // page are neither checked nor written.
    const int page = Tab()->currentIndex();
    if (page == kOptPageEther && (ether_->ValidatePorts() != 0 || ether_->ValidateAddress() != 0)) {
        // A refused port ends Apply with the station written all the same and Apply still enabled.
        Save([this](CRda410spIni& ini) { return SaveStation(ini); });
        return;
    }
    // The station and the shown page alone.
    const bool saved = Save([this, page](CRda410spIni& ini) {
        if (!SaveStation(ini))
            return false;
        switch (page) {
        case kOptPageWrite:
            return write_->SaveOptions(ini);
        case kOptPageRead:
            return read_->SaveOptions(ini);
        case kOptPageEther:
            return ether_->SaveOptions(ini);
        default:
            return true;
        }
    });
    if (!saved)
        return;
    EnableApply(false);
    if (etherChanged_) {
        ShowPortsAfterReboot();
        // Cleared so that a later Apply or OK does not repeat the notice without a new change.
        etherChanged_ = false;
    }
}

// Runs queued after the click, so currentIndex already names the new page.
void CDlgOptBase::OnClickTab()
{
    if (ether_ && Tab()->currentIndex() == kOptPageEther)
        ether_->RefreshFoundList();
}

void CDlgOptBase::HookSearchNotices()
{
    CMainFrame* frame = app_.MainFrame();
    // Hooking twice would save the sheet's own callbacks as the previous ones and lose the
    // frame's.
    if (hooked_ || !frame)
        return;
    savedSearchEnd_ = std::move(frame->onSearchEnd);
    savedSearchError_ = std::move(frame->onSearchError);
    // The page is looked up through ether_ at each notice, since OnInitDialog replaces the page
    // objects after the hook is set.
    frame->onSearchEnd = [this](int) {
        if (ether_)
            ether_->OnSearchEnd();
    };
    frame->onSearchError = [this](int, int) {
        if (ether_)
            ether_->OnSearchError();
    };
    hooked_ = true;
}

// May be called repeatedly: the flag is cleared first, and later calls return at once. With no
// main frame left there is nothing to restore.
void CDlgOptBase::UnhookSearchNotices()
{
    if (!hooked_)
        return;
    hooked_ = false;
    if (CMainFrame* frame = app_.MainFrame()) {
        frame->onSearchEnd = std::move(savedSearchEnd_);
        frame->onSearchError = std::move(savedSearchError_);
    }
}
