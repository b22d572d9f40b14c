/*
 * Fills the controls for a serial link's settings and moves values between them and the record
 * that the link hands out by reference. OnInitDialog builds the port list and the drop-down lists
 * first and calls LoadFromSetting after that, because a selection can only fall on an entry that
 * is already there. SaveToSetting takes the way back. The rows of the list widget and the entries
 * of ports_ stay in step, so a row number serves as an index into ports_.
 */
#include "Pulsewick/com_setting_dlg.h"

#include <algorithm>
#include <optional>
#include <string>
#include <span>
#include <utility>

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>

#include "Pulsewick/loaded_timeout.h"
#include "Pulsewick/pulsewick_resources.h"
#include "Pulsewick/pulsewick_strings.h"
#include "Pulsewick/serial_link.h"
#include "Pulsewick/timeout_edit.h"
#include "platform/serial_ports.h"
#include "ui/digits_edit.h"
#include "ui/list_controls.h"
#include "ui/screen_text.h"
#include "ui/spin_button.h"
#include "ui/win_app.h"

namespace {

constexpr const char* kFirstPort = "COM1";

constexpr CaptionEntry kCaptions[] = {
    {IDC_PORT_COM1, IDS_COM1},         {IDC_PORT_ANOTHER, IDS_ANOTHER_COM}, {IDC_BAUDRATE_LABEL, IDS_BAUDRATE},
    {IDC_BITLENGTH_LABEL, IDS_BIT_LENGTH}, {IDC_PARITY_LABEL, IDS_PARITY},  {IDC_STOPBIT_LABEL, IDS_STOP_BIT},
    {IDC_TIMEOUT_LABEL, IDS_TIMEOUT},
};

constexpr int kBaudrates[] = {1200, 2400, 4800, 9600, 14400, 19200, 38400, 56000, 57600, 115200, 128000, 230400, 256000};
constexpr int kBitlengths[] = {7, 8};

// An entry of a drop-down list: its text as written, or from the string table.
struct ChoiceEntry {
    const char* text;
    uint32_t stringId;
    int itemData;
};
// The number the record keeps is the item data, not the row: Even stands in the second row and is
// stored as 2, Odd in the third and is stored as 1. Rows can be moved freely, the numbers cannot.
constexpr ChoiceEntry kParities[] = {{nullptr, IDS_NO_PARITY, 0}, {nullptr, IDS_EVEN, 2}, {nullptr, IDS_ODD, 1}};
constexpr ChoiceEntry kStopbits[] = {{"1", 0, 0}, {"1.5", 0, 1}, {"2", 0, 2}};

constexpr int kTimeoutDigits = 5;
constexpr int kTimeoutMax = kComTimeoutMax;

// A value that no entry holds makes findData return -1, which leaves the box without a selection.
// StoreItemData then keeps its hands off the record, so a baud rate of 300 outlives a load and a
// save unless the user picks another.
void SelectItemData(QComboBox* combo, int value)
{
    combo->setCurrentIndex(combo->findData(value));
}

void StoreItemData(const QComboBox* combo, int& value)
{
    if (combo->currentIndex() >= 0)
        value = combo->currentData().toInt();
}

// A reference to int cannot bind to a byte-wide field, hence this second overload. The largest
// item data among bit lengths, parities and stop bits is 8, so the cast loses nothing there.
void StoreItemData(const QComboBox* combo, uint8_t& value)
{
    if (combo->currentIndex() >= 0)
        value = static_cast<uint8_t>(combo->currentData().toInt());
}

} // namespace

const CommandEntry<CComSettingDlg> CComSettingDlg::kCommandMap[] = {
    {IDC_PORT_COM1, &CComSettingDlg::OnPortCom1},
    {IDC_PORT_ANOTHER, &CComSettingDlg::OnPortAnother},
};

CComSettingDlg::CComSettingDlg(CWinApp& app, CSerialLink& link, const SerialPortSources& ports, QWidget* parent)
    : CDialog(app, ComSettingPageTemplate(), parent), link_(link), portSources_(ports)
{
}

bool CComSettingDlg::OnInitDialog()
{
    SetCaptions(kCaptions);

    std::vector<std::string> machinePorts;
    ListSerialPorts(portSources_, machinePorts);
    auto* list = Item<QListWidget>(IDC_PORT_LIST);
    ports_.clear();
    list->clear();
    // The first entry's port is left out of the list: the one "COM1" reaches, found as the open
    // finds it. A namesake of other case is another port and stays; when "COM1" reaches no
    // listed port (a pipe, a link whose device is gone), every port stays.
    const std::optional<std::string> first = ResolveComPort(kFirstPort, portSources_);
    for (const std::string& port : machinePorts) {
        if (first && *first == portSources_.portFolder + port)
            continue;
        // Both containers grow together, which keeps row and index equal. ports_ holds the name's
        // own bytes for comparing and storing, while the widget gets a text made for display.
        ports_.push_back(port);
        list->addItem(FileNameToScreen(port));
    }
    // Without a listed port the second radio button would have nothing to choose from.
    // LoadFromSetting then ends on "COM1", since no row can be selected.
    if (ports_.empty())
        EnableDlgItem(IDC_PORT_ANOTHER, false);

    for (const int rate : kBaudrates)
        Item<QComboBox>(IDC_BAUDRATE)->addItem(QString::number(rate), rate);
    for (const int bits : kBitlengths)
        Item<QComboBox>(IDC_BITLENGTH)->addItem(QString::number(bits), bits);
    for (const auto& [choices, id] : {std::pair{std::span(kParities), IDC_PARITY}, {std::span(kStopbits), IDC_STOPBIT}})
        for (const ChoiceEntry& c : choices)
            Item<QComboBox>(id)->addItem(c.text ? Cp932ToScreen(c.text) : App().Strings().Text(c.stringId), c.itemData);
    // Five digits reach exactly up to 99999, the upper limit set next; a change to one of the two
    // constants needs the other changed as well.
    Item<QLineEdit>(IDC_TIMEOUT)->setMaxLength(kTimeoutDigits);
    Item<CDigitsEdit>(IDC_TIMEOUT)->SetUpper(kTimeoutMax);
    SetDlgItemText(IDC_TIMEOUT, QStringLiteral("2000"));

    LoadFromSetting();
    Item<CSpinButton>(IDC_TIMEOUT_SPIN)->SetRange(0, kTimeoutMax);
    return true;
}

void CComSettingDlg::OnCommand(int id)
{
    if (!DispatchCommand<CComSettingDlg>(kCommandMap, *this, id))
        CDialog::OnCommand(id);
}

// OnCancel of this class is empty to swallow Esc, so the base version is named explicitly; a plain
// OnCancel() would do nothing here.
void CComSettingDlg::OnClose()
{
    CDialog::OnClose();
    CDialog::OnCancel();
}

void CComSettingDlg::OnPortCom1()
{
    FollowPortChoice();
}

// Selects the first row if none is selected yet, so that SaveToSetting finds a port to store. A
// row chosen earlier is kept.
void CComSettingDlg::OnPortAnother()
{
    FollowPortChoice();
    auto* list = Item<QListWidget>(IDC_PORT_LIST);
    if (list->count() > 0 && ListCurSel(list) < 0)
        ListSetCurSel(list, 0);
}

void CComSettingDlg::FollowPortChoice()
{
    EnableDlgItem(IDC_PORT_LIST, IsDlgButtonChecked(IDC_PORT_ANOTHER));
}

bool CComSettingDlg::LoadFromSetting()
{
    ComSettingData& setting = link_.GetSetting();
    auto* list = Item<QListWidget>(IDC_PORT_LIST);
    // The cleared selection is the signal for the test further down: a row left from an earlier
    // load would keep "Another COM" checked although the record says "COM1".
    ListSetCurSel(list, -1);
    if (setting.m_Comport != kFirstPort) {
        const auto found = std::find(ports_.begin(), ports_.end(), setting.m_Comport);
        if (found != ports_.end())
            ListSetCurSel(list, static_cast<int>(found - ports_.begin()));
        else
            App().MessageBoxById(this, IDS_PORT_NOT_FOUND);
        CheckDlgButton(IDC_PORT_ANOTHER, true);
        CheckDlgButton(IDC_PORT_COM1, false);
    }
    // Reached without a row in two cases: the record names "COM1", or its port was not found. In
    // the second case the fallback goes straight into the link's record, not just into the
    // controls.
    if (ListCurSel(list) < 0) {
        CheckDlgButton(IDC_PORT_COM1, true);
        CheckDlgButton(IDC_PORT_ANOTHER, false);
        setting.m_Comport = kFirstPort;
    }
    FollowPortChoice();
    SelectItemData(Item<QComboBox>(IDC_BAUDRATE), setting.m_Baudrate);
    SelectItemData(Item<QComboBox>(IDC_BITLENGTH), setting.m_Bitlength);
    SelectItemData(Item<QComboBox>(IDC_PARITY), setting.m_Parity);
    SelectItemData(Item<QComboBox>(IDC_STOPBIT), setting.m_Stopbit);
    // Runs before the time-out is shown, so that edit and record agree: -5 becomes 0 and 100000
    // becomes 99999, each with a message.
    BringLoadedTimeoutIntoRange(App(), this, IDS_TIMEOUT_OUT_OF_RANGE, setting.m_Timeout, setting.m_TimeoutAsRead,
                                kTimeoutMax);
    ShowTimeout(Item<QLineEdit>(IDC_TIMEOUT), setting.m_Timeout, kTimeoutMax);
    return true;
}

// With "Another COM" checked but no row selected, the record keeps the port it had. The same holds
// for a drop-down list without a selection.
bool CComSettingDlg::SaveToSetting()
{
    ComSettingData& setting = link_.GetSetting();
    if (IsDlgButtonChecked(IDC_PORT_COM1)) {
        setting.m_Comport = kFirstPort;
    } else if (const int selected = ListCurSel(Item<QListWidget>(IDC_PORT_LIST)); selected >= 0) {
        setting.m_Comport = ports_[static_cast<size_t>(selected)];
    }
    StoreItemData(Item<QComboBox>(IDC_BAUDRATE), setting.m_Baudrate);
    StoreItemData(Item<QComboBox>(IDC_BITLENGTH), setting.m_Bitlength);
    StoreItemData(Item<QComboBox>(IDC_PARITY), setting.m_Parity);
    StoreItemData(Item<QComboBox>(IDC_STOPBIT), setting.m_Stopbit);
    setting.m_Timeout = ReadTimeout(Item<QLineEdit>(IDC_TIMEOUT));
    return true;
}
