// The option sheet's three pages.
#include <array>

#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QSignalBlocker>

#include "link/file_util.h"
#include "link/rda410sp_ini.h"
#include "link/worker_code.h"
#include "loader/dlg_file_view.h"
#include "loader/dlg_opt_base.h"
#include "loader/loader_app.h"
#include "loader/loader_strings.h"
#include "loader/main_frame.h"
#include "platform/find_files.h"
#include "platform/format.h"
#include "ui/ip_address_ctrl.h"
#include "ui/screen_text.h"

namespace {

using enum ControlKind;

// The numbers of each row are position and size. A box starts at 12 and is 430 wide, so it ends at
// 442, just inside the 444 of the page. The English captions here are the built-in ones;
// OnInitDialog hands kWriteCaptions to SetCaptions for the same controls.
constexpr ControlTemplate kWriteControls[] = {
    // The longest caption needs about 420 pixels in a common 9-point face: the boxes take the
    // page's width.
    {IDC_OPT_WRITE_PARAMETER, CheckBox, 12, 24, 430, 24, "Parameter(System condition. Object type cond. Reference image)"},
    {IDC_OPT_WRITE_PICTURE, CheckBox, 12, 60, 430, 24, "memory image(Select Picture Only)"},
    {IDC_OPT_WRITE_MULTISEND, CheckBox, 12, 96, 430, 24, "Multi Sending"},
    {IDC_OPT_WRITE_DEFAULT, PushButton, 330, 256, 96, 28, "Default"},
};
// The three page templates share one size, 444 by 300, because they take turns in the same tab
// control.
constexpr DialogTemplate kWrite{IDD_OPT_WRITE, 444, 300, "", kWriteControls, true};

constexpr ControlTemplate kReadControls[] = {
    {IDC_OPT_READ_PARAMETER, CheckBox, 12, 24, 430, 24, "Parameter(System condition. Object type cond. Reference image)"},
    {IDC_OPT_READ_NEWPICTURE, CheckBox, 12, 60, 430, 24, "memory image(New Picture Only)"},
    {IDC_OPT_READ_ALLPICTURE, CheckBox, 12, 96, 430, 24, "memory image(All Picture)"},
    {IDC_OPT_READ_SNAPSHOT, CheckBox, 12, 132, 430, 24, "Snapshot image"},
    {IDC_OPT_READ_DEFAULT, PushButton, 330, 256, 96, 28, "Default"},
};
constexpr DialogTemplate kRead{IDD_OPT_READ, 444, 300, "", kReadControls, true};

// The method box, the address, the found list and the port fields carry no caption: their content
// is data, put in by OnInitDialog, LoadOptions and RefreshFoundList.
constexpr ControlTemplate kEtherControls[] = {
    {IDC_OPT_RD_GROUP, GroupBox, 8, 6, 428, 150, "Connection RD"},
    {IDC_OPT_METHOD_LABEL, Static, 18, 32, 80, 20, "Select"},
    {IDC_OPT_IP_METHOD, DropDownList, 18, 54, 120, 26},
    {IDC_OPT_ADDRESS_LABEL, Static, 18, 88, 120, 20, "IP Address"},
    {IDC_OPT_IP_ADDRESS, IpAddress, 18, 110, 180, 24},
    {IDC_OPT_FOUND_LABEL, Static, 214, 24, 140, 20, "IP       Station No."},
    {IDC_OPT_FOUND_LIST, ListBox, 214, 46, 140, 100},
    {IDC_OPT_RD_SEARCH, PushButton, 360, 46, 72, 44, "RD search"},
    {IDC_OPT_PORT_GROUP, GroupBox, 8, 162, 428, 90, "Port setting"},
    {IDC_OPT_RECEIVE_LABEL, Static, 18, 188, 140, 20, "Receive port"},
    {IDC_OPT_RECEIVE_PORT, NumberEdit, 160, 184, 56, 24},
    {IDC_OPT_TOOL_LABEL, Static, 226, 188, 140, 20, "Transmittion port"},
    {IDC_OPT_TOOL_PORT, NumberEdit, 370, 184, 56, 24},
    {IDC_OPT_HARVMON_LABEL, Static, 18, 220, 140, 20, "Data gleanor service"},
    {IDC_OPT_HARVMON_PORT, NumberEdit, 160, 216, 56, 24},
    {IDC_OPT_BROADCAST_LABEL, Static, 226, 220, 140, 20, "Broadcast"},
    {IDC_OPT_BROADCAST_PORT, NumberEdit, 370, 216, 56, 24},
    {IDC_OPT_ETHER_DEFAULT, PushButton, 330, 260, 96, 28, "Default"},
};
constexpr DialogTemplate kEther{IDD_OPT_ETHER, 444, 300, "", kEtherControls, true};

constexpr CaptionEntry kWriteCaptions[] = {
    {IDC_OPT_WRITE_PARAMETER, IDS_OPT_WRITE_PARAMETER},
    {IDC_OPT_WRITE_PICTURE, IDS_OPT_WRITE_PICTURE},
    {IDC_OPT_WRITE_MULTISEND, IDS_OPT_WRITE_MULTISEND},
    {IDC_OPT_WRITE_DEFAULT, IDS_OPT_DEFAULT},
};
constexpr CaptionEntry kReadCaptions[] = {
    {IDC_OPT_READ_PARAMETER, IDS_OPT_READ_PARAMETER},   {IDC_OPT_READ_NEWPICTURE, IDS_OPT_READ_NEWPICTURE},
    {IDC_OPT_READ_ALLPICTURE, IDS_OPT_READ_ALLPICTURE}, {IDC_OPT_READ_SNAPSHOT, IDS_OPT_READ_SNAPSHOT},
    {IDC_OPT_READ_DEFAULT, IDS_OPT_DEFAULT},
};
// A control that shows fixed text needs a row here as well as in kEtherControls.
constexpr CaptionEntry kEtherCaptions[] = {
    {IDC_OPT_RD_GROUP, IDS_OPT_CONNECTION_RD},        {IDC_OPT_METHOD_LABEL, IDS_OPT_SELECT},
    {IDC_OPT_ADDRESS_LABEL, IDS_OPT_IP_ADDRESS},      {IDC_OPT_FOUND_LABEL, IDS_OPT_FOUND_TITLE},
    {IDC_OPT_RD_SEARCH, IDS_OPT_RD_SEARCH},           {IDC_OPT_PORT_GROUP, IDS_OPT_PORT_SETTING},
    {IDC_OPT_RECEIVE_LABEL, IDS_OPT_RECEIVE_PORT},    {IDC_OPT_TOOL_LABEL, IDS_OPT_TOOL_PORT},
    {IDC_OPT_HARVMON_LABEL, IDS_OPT_HARVMON_PORT},    {IDC_OPT_BROADCAST_LABEL, IDS_OPT_BROADCAST_PORT},
    {IDC_OPT_ETHER_DEFAULT, IDS_OPT_DEFAULT},
};

// The read page's boxes with their keys.
struct ReadBox {
    int control;
    // The key handed to GetReadValue and SetReadValue.
    int option;
};
// LoadOptions and SaveOptions both walk this table, so a new row is loaded and saved without
// further code. OnCommand and SetDefaults name the boxes themselves and must be extended by hand.
constexpr ReadBox kReadBoxes[] = {
    {IDC_OPT_READ_PARAMETER, READ_PARAMETER},
    {IDC_OPT_READ_NEWPICTURE, READ_NEWPICTURE},
    {IDC_OPT_READ_ALLPICTURE, READ_ALLPICTURE},
    {IDC_OPT_READ_SNAPSHOT, READ_COPY},
};

// The four ports in the order they are checked, with their defaults and messages.
struct PortRow {
    int control;
    int option;
    int defaultPort;
    // String id of the message that ValidatePorts shows when this field holds no valid port.
    uint32_t illegal;
};
// Loading, saving, defaults, validation, change signals and the lock during a search all run over
// this table. Its order decides which of several bad fields is reported first.
constexpr PortRow kPorts[] = {
    {IDC_OPT_RECEIVE_PORT, ETHER_RDAPORT, DEFAULT_RDAPORT, IDS_OPT_RECEIVE_PORT_ILLEGAL},
    {IDC_OPT_TOOL_PORT, ETHER_TOOLPORT, DEFAULT_TOOLPORT, IDS_OPT_TOOL_PORT_ILLEGAL},
    {IDC_OPT_HARVMON_PORT, ETHER_HARVMON, DEFAULT_HARVMONPORT, IDS_OPT_HARVMON_PORT_ILLEGAL},
    {IDC_OPT_BROADCAST_PORT, ETHER_BROADCASTPORT, DEFAULT_BROADCASTPORT, IDS_OPT_BROADCAST_PORT_ILLEGAL},
};
constexpr int kMaxPort = 65535;

// A port field's number: decimal digits only, 0 to 65535. An empty field names no port.
bool ReadPort(const QString& text, int& port)
{
    // The limit is part of the parse: 65535 gives a number, 65536 gives none. On failure the
    // caller's port is left untouched.
    const std::optional<int64_t> number = ParseScreenDigitsUpTo(text, kMaxPort);
    if (number)
        port = static_cast<int>(*number);
    return number.has_value();
}

// CDlgParamup::SplitAddress puts in the same four bytes for a packed address of 0, so the page
// shows the address that a transfer would use. Change both together.
constexpr std::array<uint8_t, 4> kDefaultAddress{192, 168, 1, 20};
// These two texts are both the items of the method box and what its text is compared with when the
// method is applied, saved or validated. They are therefore not taken from the string table, and
// neither may begin with the other.
const QString kSearch = QStringLiteral("SEARCH");
const QString kManual = QStringLiteral("MANUAL");

// The search's request: the option sheet's mode, duplicates refused, any station.
constexpr int kSearchModeOption = 4;
// A refused duplicate comes back as the search error that OnSearchError handles. The transfer
// dialog's ChooseSensor passes 0 in this place.
constexpr int kDuplicatesRefused = 1;

} // namespace

// The templates are local to this source file; these functions hand out references to them, which
// stay valid for the whole program run.
const DialogTemplate& OptWriteTemplate()
{
    return kWrite;
}
const DialogTemplate& OptReadTemplate()
{
    return kRead;
}
const DialogTemplate& OptEtherTemplate()
{
    return kEther;
}

// ---- the pages' common part

COptPage::COptPage(CLoaderApp& app, CDlgOptBase& sheet, const DialogTemplate& dialogTemplate)
    : CDialog(app, dialogTemplate), app_(app), sheet_(sheet)
{
}

// Left to itself, a Qt dialog presses its default button on Enter and rejects on Escape. Accepting
// the event also keeps it from travelling on to the parent widget, where the sheet would take it
// as OK or Cancel. Both the main Enter key and the one on the number pad are caught.
void COptPage::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Escape:
        event->accept();
        return;
    default:
        CDialog::keyPressEvent(event);
    }
}

// ---- write options

CDlgOptWrite::CDlgOptWrite(CLoaderApp& app, CDlgOptBase& sheet) : COptPage(app, sheet, kWrite) {}

bool CDlgOptWrite::OnInitDialog()
{
    LoadOptions();
    SetCaptions(kWriteCaptions);
    return true;
}

// The parameter box has a handler of its own because the multisend box depends on it; the other
// two only enable Apply.
void CDlgOptWrite::OnCommand(int id)
{
    switch (id) {
    case IDC_OPT_WRITE_PARAMETER:
        OnBnClickedParameter();
        break;
    case IDC_OPT_WRITE_PICTURE:
    case IDC_OPT_WRITE_MULTISEND:
        OnCheckChanged();
        break;
    case IDC_OPT_WRITE_DEFAULT:
        SetDefaults();
        break;
    default:
        COptPage::OnCommand(id);
        break;
    }
}

// The order matters: the multisend box is decided last, from the state that the parameter box has
// just been given.
void CDlgOptWrite::LoadOptions()
{
    CRda410spIni ini;
    ini.SetFileName(RDA410SP_INI_NAME);
    CFileUtil files;

    std::string param = app_.ProgramFolderPath() + "project/param/";
    // Found as the write finds it, without regard to case.
    bool hasParameters = !FindListedName(param, "system.sys", EntryKind::File).empty();
    // One match is enough: once hasParameters is true, the remaining patterns are no longer looked
    // up.
    for (const char* pattern : {"*.typ", "*.bmp", "*.inf", "*.bif"})
        hasParameters = hasParameters || files.PathExists(param + pattern);
    // The stored key alone does not check the box. With WRITE_PARAMETER at 1 and no parameter
    // files, it ends unchecked and disabled, and the next SaveOptions stores 0.
    CheckDlgButton(IDC_OPT_WRITE_PARAMETER, hasParameters && ini.GetWriteValue(WRITE_PARAMETER) != 0);
    EnableDlgItem(IDC_OPT_WRITE_PARAMETER, hasParameters);

    const CMainFrame* frame = app_.MainFrame();
    const CDlgFileView* browser = frame ? frame->ImageBrowser() : nullptr;
    // Without a main window or an image browser there are no groups, and the picture box is
    // disabled like one with empty lists.
    const bool hasGroups = browser && (!browser->CapturedGroups().empty() || !browser->SavedGroups().empty());
    CheckDlgButton(IDC_OPT_WRITE_PICTURE, hasGroups && ini.GetWriteValue(WRITE_PICTURE) != 0);
    EnableDlgItem(IDC_OPT_WRITE_PICTURE, hasGroups);

    const bool hasLists = files.FindMultisendFiles(nullptr);
    ShowDlgItem(IDC_OPT_WRITE_MULTISEND, hasLists);
    // This leaves three states: hidden without list files, shown but disabled while parameters are
    // unchecked, and usable when both are there. In the second state the box stays unchecked even
    // if its key is 1.
    const bool multisend = hasLists && IsDlgButtonChecked(IDC_OPT_WRITE_PARAMETER);
    CheckDlgButton(IDC_OPT_WRITE_MULTISEND, multisend && ini.GetWriteValue(WRITE_MULTISEND) != 0);
    EnableDlgItem(IDC_OPT_WRITE_MULTISEND, multisend);
}

bool CDlgOptWrite::SaveOptions(CRda410spIni& ini)
{
    // The chain stops at the first failed key, but keys set before it stay in the settings object.
    // The caller must therefore drop that object on false and not write it out.
    return ini.SetWriteValue(WRITE_PARAMETER, IsDlgButtonChecked(IDC_OPT_WRITE_PARAMETER) ? 1 : 0) &&
           ini.SetWriteValue(WRITE_PICTURE, IsDlgButtonChecked(IDC_OPT_WRITE_PICTURE) ? 1 : 0) &&
           ini.SetWriteValue(WRITE_MULTISEND, IsDlgButtonChecked(IDC_OPT_WRITE_MULTISEND) ? 1 : 0);
}

void CDlgOptWrite::SetDefaults()
{
    // A disabled box means that there is nothing to send, so Default leaves it as LoadOptions set
    // it.
    const QWidget* parameter = GetDlgItem(IDC_OPT_WRITE_PARAMETER);
    if (parameter && parameter->isEnabled())
        CheckDlgButton(IDC_OPT_WRITE_PARAMETER, true);
    const QWidget* picture = GetDlgItem(IDC_OPT_WRITE_PICTURE);
    if (picture && picture->isEnabled())
        CheckDlgButton(IDC_OPT_WRITE_PICTURE, false);
    // The parameter box is checked by now if it could be. The multisend box is then enabled but
    // left unchecked; one that was hidden for want of list files stays hidden.
    if (IsDlgButtonChecked(IDC_OPT_WRITE_PARAMETER)) {
        EnableDlgItem(IDC_OPT_WRITE_MULTISEND, true);
        CheckDlgButton(IDC_OPT_WRITE_MULTISEND, false);
    }
}

void CDlgOptWrite::OnBnClickedParameter()
{
    if (IsDlgButtonChecked(IDC_OPT_WRITE_PARAMETER)) {
        EnableDlgItem(IDC_OPT_WRITE_MULTISEND, true);
    } else {
        // The check is removed as well as the box disabled, because SaveOptions stores disabled
        // boxes too and would otherwise keep a 1 that the user cannot reach. Checking parameters
        // again does not bring it back.
        CheckDlgButton(IDC_OPT_WRITE_MULTISEND, false);
        EnableDlgItem(IDC_OPT_WRITE_MULTISEND, false);
    }
    sheet_.EnableApply(true);
}

void CDlgOptWrite::OnCheckChanged()
{
    sheet_.EnableApply(true);
}

// ---- read options

CDlgOptRead::CDlgOptRead(CLoaderApp& app, CDlgOptBase& sheet) : COptPage(app, sheet, kRead) {}

bool CDlgOptRead::OnInitDialog()
{
    LoadOptions();
    SetCaptions(kReadCaptions);
    return true;
}

// New pictures and all pictures do not exclude each other, so no box touches another.
// CDlgParamup::StepRead turns the pair into one request value: both give 0, new alone gives 1, and
// all alone gives -1.
void CDlgOptRead::OnCommand(int id)
{
    switch (id) {
    case IDC_OPT_READ_PARAMETER:
    case IDC_OPT_READ_NEWPICTURE:
    case IDC_OPT_READ_ALLPICTURE:
    case IDC_OPT_READ_SNAPSHOT:
        sheet_.EnableApply(true);
        break;
    case IDC_OPT_READ_DEFAULT:
        SetDefaults();
        break;
    default:
        COptPage::OnCommand(id);
        break;
    }
}

// Any value other than 0 counts as checked, and SaveOptions writes plain 1 or 0: a stored 2 shows
// a check and is saved as 1.
void CDlgOptRead::LoadOptions()
{
    CRda410spIni ini;
    ini.SetFileName(RDA410SP_INI_NAME);
    for (const ReadBox& box : kReadBoxes)
        CheckDlgButton(box.control, ini.GetReadValue(box.option) != 0);
}

bool CDlgOptRead::SaveOptions(CRda410spIni& ini)
{
    for (const ReadBox& box : kReadBoxes)
        if (!ini.SetReadValue(box.option, IsDlgButtonChecked(box.control) ? 1 : 0))
            return false;
    return true;
}

// Only the boxes change here; the file keeps its values until SaveOptions runs.
void CDlgOptRead::SetDefaults()
{
    CheckDlgButton(IDC_OPT_READ_PARAMETER, true);
    CheckDlgButton(IDC_OPT_READ_NEWPICTURE, true);
    CheckDlgButton(IDC_OPT_READ_ALLPICTURE, false);
    CheckDlgButton(IDC_OPT_READ_SNAPSHOT, false);
}

// ---- EtherNet

CDlgOptEther::CDlgOptEther(CLoaderApp& app, CDlgOptBase& sheet) : COptPage(app, sheet, kEther) {}

// Unlike the other two pages, this one does not load its values here. It leaves the method
// unselected and the fields unfilled, so LoadOptions has to follow.
bool CDlgOptEther::OnInitDialog()
{
    SetCaptions(kEtherCaptions);
    if (auto* combo = Item<QComboBox>(IDC_OPT_IP_METHOD)) {
        combo->clear();
        // The order is fixed: LoadOptions and SetDefaults use SELECT_METHOD_SEARCH and
        // SELECT_METHOD_MANUAL directly as indexes into this box.
        combo->addItem(kSearch);
        combo->addItem(kManual);
        // Qt selects the first item added to an empty combo box; this undoes it, so that SEARCH
        // does not appear chosen before the stored method is known.
        combo->setCurrentIndex(-1);
        // The activated signal comes only from a choice by the user, not from setCurrentIndex.
        // Code that sets the index must call ApplyIpMethod itself.
        QObject::connect(combo, &QComboBox::activated, this, [this] { OnSelchangeIpMethod(); });
    }
    // The textChanged signal fires for text set by code as well as for typing, so filling a field
    // with a different number also marks the page as changed.
    for (const PortRow& port : kPorts)
        if (auto* edit = Item<QLineEdit>(port.control))
            QObject::connect(edit, &QLineEdit::textChanged, this, [this] { MarkChanged(); });
    if (auto* list = Item<QListWidget>(IDC_OPT_FOUND_LIST))
        QObject::connect(list, &QListWidget::currentRowChanged, this, [this] { MarkChanged(); });
    if (auto* address = Item<CIpAddressCtrl>(IDC_OPT_IP_ADDRESS))
        address->SetChangeHandler([this] { MarkChanged(); });
    return true;
}

void CDlgOptEther::OnCommand(int id)
{
    switch (id) {
    case IDC_OPT_RD_SEARCH:
        StartSearch();
        break;
    case IDC_OPT_ETHER_DEFAULT:
        SetDefaults();
        break;
    default:
        COptPage::OnCommand(id);
        break;
    }
}

void CDlgOptEther::MarkChanged()
{
    sheet_.EnableApply(true);
    sheet_.SetEtherChanged();
}

void CDlgOptEther::LoadOptions()
{
    CRda410spIni ini;
    ini.SetFileName(RDA410SP_INI_NAME);
    for (const PortRow& port : kPorts)
        SetDlgItemText(port.control, QString::number(PortOrDefault(ini.GetEtherValue(port.option), port.defaultPort)));
    const int method = ini.GetEtherValue(ETHER_SELECT_METHOD_IP);
    if (auto* combo = Item<QComboBox>(IDC_OPT_IP_METHOD)) {
        // Another method (gleanor's SELECT) shows none and keeps the controls as they are.
        if (method == SELECT_METHOD_SEARCH || method == SELECT_METHOD_MANUAL) {
            // The index change does not reach OnSelchangeIpMethod, so the controls that belong to
            // the method are switched by the next call.
            combo->setCurrentIndex(method);
            ApplyIpMethod(method == SELECT_METHOD_SEARCH ? kSearch : kManual);
        } else {
            combo->setCurrentIndex(-1);
        }
    }
    std::array<uint8_t, 4> address = UnpackIpAddress(ini.GetEtherValue(ETHER_RD_IPADDRESS));
    // Four zero bytes mean that no address has been stored yet.
    if (address == std::array<uint8_t, 4>{})
        address = kDefaultAddress;
    if (auto* control = Item<CIpAddressCtrl>(IDC_OPT_IP_ADDRESS))
        control->SetAddress(address);
}

bool CDlgOptEther::SaveOptions(CRda410spIni& ini)
{
    // The numbers are written without a range check, so ValidatePorts must have returned 0 before
    // this is called.
    for (const PortRow& port : kPorts)
        if (!ini.SetEtherValue(port.option, ParseScreenLong32(GetDlgItemText(port.control))))
            return false;
    // With no method selected the text begins with neither word, and a stored method that this
    // page does not offer stays in the file.
    const QString method = GetDlgItemText(IDC_OPT_IP_METHOD);
    if (method.startsWith(kSearch) && !ini.SetEtherValue(ETHER_SELECT_METHOD_IP, SELECT_METHOD_SEARCH))
        return false;
    if (method.startsWith(kManual) && !ini.SetEtherValue(ETHER_SELECT_METHOD_IP, SELECT_METHOD_MANUAL))
        return false;
    const auto* control = Item<CIpAddressCtrl>(IDC_OPT_IP_ADDRESS);
    // An address with a blank field is none; SEARCH does not use it, and it stays as stored.
    if (!control || control->BlankField() >= 0)
        return true;
    // A complete address is stored under SEARCH too, so it is there again when the user goes back
    // to MANUAL.
    std::array<uint8_t, 4> address{};
    control->GetAddress(address);
    return ini.SetEtherValue(ETHER_RD_IPADDRESS, PackIpAddress(address));
}

void CDlgOptEther::SetDefaults()
{
    for (const PortRow& port : kPorts)
        SetDlgItemText(port.control, QString::number(port.defaultPort));
    if (auto* combo = Item<QComboBox>(IDC_OPT_IP_METHOD))
        combo->setCurrentIndex(SELECT_METHOD_SEARCH);
    if (auto* control = Item<CIpAddressCtrl>(IDC_OPT_IP_ADDRESS))
        control->SetAddress(kDefaultAddress);
    // Needed because setCurrentIndex above sends no activated signal: after a change from MANUAL,
    // the address would stay enabled and the search button disabled.
    ApplyIpMethod(kSearch);
}

void CDlgOptEther::ApplyIpMethod(const QString& method)
{
    bool manual = false;
    if (method.startsWith(kSearch))
        manual = false;
    else if (method.startsWith(kManual))
        manual = true;
    else
        return;
    // The address is always the opposite of the list and the search button, so exactly one way of
    // choosing the sensor is open.
    EnableDlgItem(IDC_OPT_IP_ADDRESS, manual);
    EnableDlgItem(IDC_OPT_FOUND_LIST, !manual);
    EnableDlgItem(IDC_OPT_RD_SEARCH, !manual);
}

void CDlgOptEther::OnSelchangeIpMethod()
{
    ApplyIpMethod(GetDlgItemText(IDC_OPT_IP_METHOD));
    // This cannot unlock the sheet in the middle of a search, because the method box is itself
    // disabled until the search ends.
    sheet_.EnableMainControls(true);
}

// Only one field is reported per call. With 70000 as the receive port, that field goes back to its
// default and the result is -1, while the other three are not looked at until the next call.
int CDlgOptEther::ValidatePorts()
{
    for (const PortRow& port : kPorts) {
        int value = 0;
        if (ReadPort(GetDlgItemText(port.control), value))
            continue;
        // The default goes in before the message, so once the box is closed the field already
        // holds a valid number, selected for typing over.
        SetDlgItemText(port.control, QString::number(port.defaultPort));
        if (auto* edit = Item<QLineEdit>(port.control)) {
            edit->setFocus();
            edit->selectAll();
        }
        app_.MessageBoxById(this, port.illegal, MB_ICONEXCLAMATION);
        return -1;
    }
    return 0;
}

int CDlgOptEther::ValidateAddress()
{
    // The search finds the sensor's address: the address control then counts for nothing
    // (and, disabled, could not be mended).
    if (GetDlgItemText(IDC_OPT_IP_METHOD).startsWith(kSearch))
        return 0;
    auto* control = Item<CIpAddressCtrl>(IDC_OPT_IP_ADDRESS);
    // A missing control counts as having no blank field. A result of 0 or more therefore proves
    // that the control exists, and FocusField below needs no check of its own.
    const int blank = control ? control->BlankField() : -1;
    if (blank < 0)
        return 0;
    app_.MessageBoxById(this, IDS_MULTISEND_BAD_ADDRESS, MB_ICONEXCLAMATION);
    control->FocusField(blank);
    return -1;
}

void CDlgOptEther::RefreshFoundList()
{
    auto* list = Item<QListWidget>(IDC_OPT_FOUND_LIST);
    if (!list)
        return;
    // Filling the list is no change of the user's.
    const QSignalBlocker quiet(list);
    list->clear();
    for (int index = 0; index < app_.StationCount(); ++index) {
        // Each number is right-aligned in seven columns: last byte 20 and station 3 give a space,
        // 20 padded to seven, a comma, a space, and 3 padded to seven.
        const LoaderStation& station = app_.Station(index);
        list->addItem(Cp932ToScreen(
            Format(" %7d, %7d", static_cast<int>(station.lastAddressByte), static_cast<int>(station.station))));
    }
}

void CDlgOptEther::EnableSearchControls(bool enable)
{
    // The method and Default would set the search's controls and the sheet's buttons anew:
    // they wait for the search's end with the rest.
    sheet_.SetSearching(!enable);
    for (const PortRow& port : kPorts)
        EnableDlgItem(port.control, enable);
    // The address is not in this list, since it is already disabled under SEARCH. Turning the list
    // and the button back on fits as well: MANUAL disables the button, so no search starts from
    // there.
    for (const int id : {int(IDC_OPT_RD_SEARCH), int(IDC_OPT_FOUND_LIST), int(IDC_OPT_IP_METHOD),
                         int(IDC_OPT_ETHER_DEFAULT)})
        EnableDlgItem(id, enable);
    sheet_.EnableMainControls(enable);
}

void CDlgOptEther::StartSearch()
{
    // The controls are locked before the request is posted. After a successful post they stay
    // locked until OnSearchEnd or OnSearchError releases them.
    EnableSearchControls(false);
    // A request the worker never gets (its queue full) starts no search: no end would come to
    // give the sheet its buttons back, and nothing would close it.
    if (app_.Link().queue.PostInt3(QUEUE_GUI, QUEUE_WORKER, WC_SEARCH, kSearchModeOption, kDuplicatesRefused, 0) != 0)
        EnableSearchControls(true);
}

void CDlgOptEther::OnSearchEnd()
{
    // Both endings of a search must pass through this call, as it also clears the sheet's
    // searching state, without which the close box stays dead.
    EnableSearchControls(true);
    RefreshFoundList();
}

int CDlgOptEther::OnSearchError()
{
    // The controls come back before the message, so the sheet is already in its normal state while
    // the box is open. The found list is not refreshed, which keeps its earlier rows.
    EnableSearchControls(true);
    app_.MessageBox(this, QStringLiteral("RecvError"), QStringLiteral("Error"));
    return -1;
}
