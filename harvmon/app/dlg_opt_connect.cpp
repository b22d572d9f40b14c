#include "harvmon/app/dlg_opt_connect.h"

#include <array>
#include <optional>

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>

#include "harvmon/app/choose_folder.h"
#include "harvmon/app/gleanor_app.h"
#include "harvmon/app/gleanor_strings.h"
#include "harvmon/station_address.h"
#include "link/rda410sp_ini.h"
#include "link/worker_code.h"
#include "platform/format.h"
#include "platform/numbers.h"
#include "platform/settings_rewrite.h"
#include "ui/dialog_host.h"
#include "ui/ip_address_ctrl.h"
#include "ui/screen_text.h"
#include "ui/spin_button.h"

namespace {

using enum ControlKind;

constexpr ControlTemplate kControls[] = {
    {IDC_CONNECT_PORT_GROUP, GroupBox, 10, 8, 420, 100, "Port setting"},
    {IDC_CONNECT_RECEIVE_LABEL, Static, 20, 36, 150, 20, "Receive port"},
    {IDC_CONNECT_RECEIVE_PORT, NumberEdit, 172, 32, 56, 24},
    {IDC_CONNECT_TOOL_LABEL, Static, 238, 36, 126, 20, "Transmittion port"},
    {IDC_CONNECT_TOOL_PORT, NumberEdit, 366, 32, 56, 24},
    {IDC_CONNECT_HARVMON_LABEL, Static, 20, 70, 150, 20, "Collect data service"},
    {IDC_CONNECT_HARVMON_PORT, NumberEdit, 172, 66, 56, 24},
    {IDC_CONNECT_BROADCAST_LABEL, Static, 238, 70, 126, 20, "Broadcast"},
    {IDC_CONNECT_BROADCAST_PORT, NumberEdit, 366, 66, 56, 24},
    {IDC_CONNECT_RD_GROUP, GroupBox, 10, 116, 420, 196, "Connection RD"},
    {IDC_CONNECT_METHOD_LABEL, Static, 20, 146, 80, 20, "Select"},
    {IDC_CONNECT_METHOD, DropDownList, 100, 142, 110, 26},
    {IDC_CONNECT_RD_SEARCH, PushButton, 230, 142, 120, 26, "RD search"},
    {IDC_CONNECT_ADDRESS_LABEL, Static, 20, 182, 100, 20, "IP Address"},
    {IDC_CONNECT_IP_ADDRESS, IpAddress, 20, 204, 180, 24},
    {IDC_CONNECT_STATION_LABEL, Static, 20, 240, 100, 20, "Station No."},
    {IDC_CONNECT_STATION, NumberEdit, 120, 237, 52, 24},
    {IDC_CONNECT_STATION_SPIN, SpinButton, 172, 237, 16, 24, "", kSpinSetBuddyInt | kSpinWrap},
    {IDC_CONNECT_LIST_LABEL, Static, 230, 182, 190, 20, "Station No.   IP "},
    {IDC_CONNECT_STATION_LIST, ListBox, 230, 204, 190, 98},
    {IDC_CONNECT_DEFAULT, PushButton, 10, 322, 96, 28, "Default"},
    {IDOK, PushButton, 140, 322, 90, 28, "OK"},
    {IDCANCEL, PushButton, 240, 322, 90, 28, "Cancel"},
    {IDC_CONNECT_APPLY, PushButton, 340, 322, 90, 28, "Apply"},
};
constexpr DialogTemplate kTemplate{IDD_OPT_CONNECT, 440, 360, "Communication settings", kControls};

constexpr CaptionEntry kCaptions[] = {
    {IDC_CONNECT_PORT_GROUP, IDS_OPT_PORT_SETTING},      {IDC_CONNECT_RECEIVE_LABEL, IDS_OPT_RECEIVE_PORT},
    {IDC_CONNECT_TOOL_LABEL, IDS_OPT_TOOL_PORT},         {IDC_CONNECT_HARVMON_LABEL, IDS_OPT_HARVMON_PORT},
    {IDC_CONNECT_BROADCAST_LABEL, IDS_OPT_BROADCAST_PORT}, {IDC_CONNECT_RD_GROUP, IDS_OPT_CONNECTION_RD},
    {IDC_CONNECT_METHOD_LABEL, IDS_OPT_SELECT},          {IDC_CONNECT_RD_SEARCH, IDS_OPT_RD_SEARCH},
    {IDC_CONNECT_ADDRESS_LABEL, IDS_OPT_IP_ADDRESS},     {IDC_CONNECT_STATION_LABEL, IDS_STATION_NO},
    {IDC_CONNECT_LIST_LABEL, IDS_OPT_STATION_IP},        {IDC_CONNECT_DEFAULT, IDS_OPT_COMM_DEFAULT},
    {IDOK, IDS_OPT_COMM_OK},                             {IDCANCEL, IDS_OPT_COMM_CANCEL},
    {IDC_CONNECT_APPLY, IDS_OPT_COMM_APPLY},
};

// The four ports in the order they are checked, with their defaults and messages.
struct PortRow {
    int control;
    int option;
    int defaultPort;
    uint32_t outOfRange;
};
constexpr PortRow kPorts[] = {
    {IDC_CONNECT_RECEIVE_PORT, ETHER_RDAPORT, DEFAULT_RDAPORT, IDS_OPT_RECEIVE_PORT_RANGE},
    {IDC_CONNECT_TOOL_PORT, ETHER_TOOLPORT, DEFAULT_TOOLPORT, IDS_OPT_TOOL_PORT_RANGE},
    {IDC_CONNECT_HARVMON_PORT, ETHER_HARVMON, DEFAULT_HARVMONPORT, IDS_OPT_HARVMON_PORT_RANGE},
    {IDC_CONNECT_BROADCAST_PORT, ETHER_BROADCASTPORT, DEFAULT_BROADCASTPORT, IDS_OPT_BROADCAST_PORT_RANGE},
};
constexpr int kMaxPort = 65535;
constexpr int kMaxStation = 255;
constexpr std::array<uint8_t, 4> kDefaultAddress{192, 168, 1, 20};
// The drop list's texts by method number; SELECT only while setfile.ini named stations.
constexpr const char* kMethods[] = {"SEARCH", "MANUAL", "SELECT"};

// The station field's number: one to three digits, 0 to 255. An empty field names no station.
std::optional<int> StationNumber(const CDialog& dialog)
{
    return ParseStationNumber(ScreenToCp932(dialog.GetDlgItemText(IDC_CONNECT_STATION)).value_or(std::string()));
}

// A port field's number: decimal digits alone, 0 to 65535. An empty field names no port.
std::optional<int64_t> PortNumber(const CDialog& dialog, int control)
{
    return ParseScreenDigitsUpTo(dialog.GetDlgItemText(control), kMaxPort);
}

} // namespace

const DialogTemplate& OptConnectDialogTemplate()
{
    return kTemplate;
}

CDlgOptConnect::CDlgOptConnect(CGleanorApp& app, QWidget* parent)
    : CDialog(app, kTemplate, parent), app_(app), queue_(app.Queue())
{
}

bool CDlgOptConnect::OnInitDialog()
{
    EnableDlgItem(IDC_CONNECT_APPLY, false);
    if (auto* combo = Item<QComboBox>(IDC_CONNECT_METHOD)) {
        combo->clear();
        const int methods = app_.StationAddresses().empty() ? SELECT_METHOD_SELECT : SELECT_METHOD_SELECT + 1;
        for (int method = 0; method < methods; ++method)
            combo->addItem(QString::fromLatin1(kMethods[method]));
        QObject::connect(combo, &QComboBox::activated, this, [this] { ShowIpMethod(); });
    }
    if (auto* spin = Item<CSpinButton>(IDC_CONNECT_STATION_SPIN))
        spin->SetRange(0, kMaxStation);
    SetDlgItemText(IDC_CONNECT_STATION, QStringLiteral("0"));
    for (const PortRow& port : kPorts)
        if (auto* edit = Item<QLineEdit>(port.control))
            QObject::connect(edit, &QLineEdit::textChanged, this, [this] { OnPortEdited(); });
    OnDefault();
    LoadSettings();
    setWindowTitle(app_.Strings().Text(IDS_OPT_COMM_TITLE));
    SetCaptions(kCaptions);
    portsChanged_ = 0;
    return true;
}

void CDlgOptConnect::OnCommand(int id)
{
    switch (id) {
    case IDC_CONNECT_DEFAULT:
        OnDefault();
        break;
    case IDC_CONNECT_APPLY:
        OnApply();
        break;
    case IDC_CONNECT_RD_SEARCH:
        OnBnClickedRdSearch();
        break;
    default:
        CDialog::OnCommand(id);
        break;
    }
}

void CDlgOptConnect::OnPortEdited()
{
    EnableDlgItem(IDC_CONNECT_APPLY, true);
    portsChanged_ = 1;
}

void CDlgOptConnect::OnDefault()
{
    for (const PortRow& port : kPorts)
        SetDlgItemText(port.control, QString::number(port.defaultPort));
    if (auto* combo = Item<QComboBox>(IDC_CONNECT_METHOD))
        combo->setCurrentIndex(SELECT_METHOD_SEARCH);
    if (auto* address = Item<CIpAddressCtrl>(IDC_CONNECT_IP_ADDRESS))
        address->SetAddress(kDefaultAddress);
    SetDlgItemText(IDC_CONNECT_STATION, QStringLiteral("0"));
    EnableDlgItem(IDC_CONNECT_APPLY, true);
    portsChanged_ = 1;
    ShowIpMethod();
}

void CDlgOptConnect::LoadSettings()
{
    CRda410spIni ini;
    ini.SetFileName(RDA410SP_INI_NAME);
    for (const PortRow& port : kPorts)
        SetDlgItemText(port.control, QString::number(PortOrDefault(ini.GetEtherValue(port.option), port.defaultPort)));
    if (auto* combo = Item<QComboBox>(IDC_CONNECT_METHOD)) {
        const int method = ini.GetEtherValue(ETHER_SELECT_METHOD_IP);
        combo->setCurrentIndex(method >= 0 && method < combo->count() ? method : SELECT_METHOD_SEARCH);
    }
    const int32_t packed = ini.GetEtherValue(ETHER_RD_IPADDRESS);
    if (auto* address = Item<CIpAddressCtrl>(IDC_CONNECT_IP_ADDRESS))
        address->SetAddress(packed == 0 ? kDefaultAddress : UnpackIpAddress(packed));
    SetDlgItemText(IDC_CONNECT_STATION, QString::number(ini.GetCommonValue(COMMON_TERM)));
    ShowIpMethod();
}

int CDlgOptConnect::ChosenMethod() const
{
    const QString text = GetDlgItemText(IDC_CONNECT_METHOD);
    for (int method = SELECT_METHOD_SEARCH; method <= SELECT_METHOD_SELECT; ++method)
        if (text.startsWith(QString::fromLatin1(kMethods[method])))
            return method;
    return SELECT_METHOD_SEARCH;
}

void CDlgOptConnect::ShowIpMethod()
{
    const int method = ChosenMethod();
    auto* list = Item<QListWidget>(IDC_CONNECT_STATION_LIST);
    if (currentMethod_ == SELECT_METHOD_SELECT && method != SELECT_METHOD_SELECT && list)
        list->clear();
    currentMethod_ = method;
    const bool manual = method == SELECT_METHOD_MANUAL;
    for (const int id : {IDC_CONNECT_IP_ADDRESS, IDC_CONNECT_STATION, IDC_CONNECT_STATION_SPIN})
        EnableDlgItem(id, manual);
    EnableDlgItem(IDC_CONNECT_STATION_LIST, !manual);
    EnableDlgItem(IDC_CONNECT_RD_SEARCH, method == SELECT_METHOD_SEARCH);
    if (method != SELECT_METHOD_SELECT || !list)
        return;
    list->clear();
    const CSetupDllBinder& binder = app_.Binder();
    for (const auto& [station, address] : app_.StationAddresses()) {
        std::array<std::string, 4> fields;
        for (int field = 0; field < 4; ++field)
            fields[static_cast<size_t>(field)] = binder.GetStringForCSV(address, field + 1, ".");
        list->addItem(Cp932ToScreen(Format("%3s,  %3s.%3s.%3s.%3s", station.c_str(), fields[0].c_str(),
                                           fields[1].c_str(), fields[2].c_str(), fields[3].c_str())));
    }
}

void CDlgOptConnect::OnBnClickedRdSearch()
{
    queue_.PostInt3Str(QUEUE_GUI, QUEUE_WORKER, WC_SEARCH, 4, 1, 0, "harvmon.exe");
}

void CDlgOptConnect::OnSearchStarted()
{
    if (auto* list = Item<QListWidget>(IDC_CONNECT_STATION_LIST))
        list->clear();
}

void CDlgOptConnect::OnSearchHit(int station, int lastIpByte)
{
    if (auto* list = Item<QListWidget>(IDC_CONNECT_STATION_LIST))
        list->addItem(Cp932ToScreen(Format("%5d,%4d", station, lastIpByte)));
}

bool CDlgOptConnect::CheckPorts()
{
    for (const PortRow& port : kPorts) {
        if (PortNumber(*this, port.control))
            continue;
        OptionMessageBox(app_, this, port.outOfRange, IDS_OPT_COMM_CAPTION, MB_OK);
        for (const PortRow& reset : kPorts)
            SetDlgItemText(reset.control, QString::number(reset.defaultPort));
        return false;
    }
    return true;
}

bool CDlgOptConnect::SaveSettings(SettingsWriteFailure* failure)
{
    std::array<int, std::size(kPorts)> ports{};
    for (size_t i = 0; i < std::size(kPorts); ++i) {
        const std::optional<int64_t> port = PortNumber(*this, kPorts[i].control);
        if (!port)
            return false; // CheckPorts refuses it first
        ports[i] = static_cast<int>(*port);
    }
    const std::optional<int> station = StationNumber(*this);
    if (!station)
        return false; // CheckAndSave refuses it first
    std::array<uint8_t, 4> address{};
    const auto* control = Item<CIpAddressCtrl>(IDC_CONNECT_IP_ADDRESS);
    // An address with a blank field is none: where the method does not use it (and it is
    // not checked), the address stored stays.
    const bool whole = control && control->BlankField() < 0;
    if (whole)
        control->GetAddress(address);
    return WriteSettingsTogether<CRda410spIni>(RDA410SP_INI_NAME, [&](CRda410spIni& ini) {
        for (size_t i = 0; i < std::size(kPorts); ++i)
            if (!ini.SetEtherValue(kPorts[i].option, ports[i]))
                return false;
        return ini.SetEtherValue(ETHER_SELECT_METHOD_IP, ChosenMethod()) &&
               (!whole || ini.SetEtherValue(ETHER_RD_IPADDRESS, PackIpAddress(address))) &&
               ini.SetCommonValue(COMMON_TERM, *station);
    }, failure);
}

CDlgOptConnect::Check CDlgOptConnect::CheckAndSave()
{
    // An emptied field is no station: it is refused, not saved as 0.
    if (!StationNumber(*this)) {
        app_.MessageBoxById(this, IDS_OPT_STATION_ILLEGAL, MB_OK | MB_ICONEXCLAMATION);
        SetDlgItemText(IDC_CONNECT_STATION, QStringLiteral("0"));
        if (auto* edit = Item<QLineEdit>(IDC_CONNECT_STATION)) {
            edit->setFocus();
            edit->selectAll();
        }
        return Check::StationRefused;
    }
    if (!CheckPorts())
        return Check::PortsRefused;
    // An address with a blank field is none: where the method uses it (MANUAL), it is refused
    // instead of saved with a 0 there, and the user is told which field is blank.
    if (auto* address = Item<CIpAddressCtrl>(IDC_CONNECT_IP_ADDRESS);
        address && ChosenMethod() == SELECT_METHOD_MANUAL && address->BlankField() >= 0) {
        const int blank = address->BlankField();
        MessageBoxRequest request;
        request.owner = this;
        const std::string format =
            ScreenToCp932(app_.Strings().Text(IDS_OPT_ADDRESS_FIELD_BLANK)).value_or(std::string());
        request.text = Cp932ToScreen(Format(format.c_str(), blank + 1));
        request.caption = app_.Strings().Text(IDS_OPT_COMM_CAPTION);
        request.type = MB_OK | MB_ICONEXCLAMATION;
        request.textId = IDS_OPT_ADDRESS_FIELD_BLANK;
        app_.Host().MessageBox(request);
        address->FocusField(blank);
        return Check::AddressRefused;
    }
    if (SettingsWriteFailure failure; !SaveSettings(&failure)) {
        ReportSettingsNotWritten(app_, this, RDA410SP_INI_NAME, IDS_OPT_COMM_CAPTION, failure);
        return Check::NotWritten;
    }
    if (portsChanged_ == 1)
        OptionMessageBox(app_, this, IDS_OPT_PORT_AFTER_REBOOT, IDS_OPT_PORT_SETTING, MB_OK | MB_ICONINFORMATION);
    return Check::Saved;
}

void CDlgOptConnect::OnOK()
{
    // A refused entry or a file that could not be written keeps the dialog open.
    if (CheckAndSave() == Check::Saved)
        EndDialog(IDOK);
}

void CDlgOptConnect::OnApply()
{
    const Check check = CheckAndSave();
    // Apply stays for another try while the file could not be written.
    if (check == Check::StationRefused || check == Check::AddressRefused || check == Check::NotWritten)
        return;
    if (check == Check::Saved)
        portsChanged_ = 0;
    EnableDlgItem(IDC_CONNECT_APPLY, false);
}
