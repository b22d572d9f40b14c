/*
 * Shows the time-out of an Ethernet link's record in an edit, lets the arrows step it and stores
 * it on request. The arrows change the edit alone; the record changes in SaveToSetting, or on
 * loading when its value is out of range.
 */
#include "Pulsewick/ethernet_setting_dlg.h"

#include <cstdint>

#include <QLineEdit>

#include "Pulsewick/ethernet_link.h"
#include "Pulsewick/loaded_timeout.h"
#include "Pulsewick/pulsewick_resources.h"
#include "Pulsewick/pulsewick_strings.h"
#include "Pulsewick/timeout_edit.h"
#include "ui/digits_edit.h"
#include "ui/win_app.h"

namespace {

constexpr int kTimeoutStep = 100;
// The edit has no length of its own: any time-out the settings record holds.
constexpr int32_t kTimeoutMax = kEthernetTimeoutMax;

} // namespace

CEthernetSettingDlg::CEthernetSettingDlg(CWinApp& app, CEthernetLink& link, QWidget* parent)
    : CDialog(app, EthernetSettingPageTemplate(), parent), link_(link)
{
}

bool CEthernetSettingDlg::OnInitDialog()
{
    SetDlgItemText(IDC_TIMEOUT_LABEL, App().Strings().Text(IDS_TIMEOUT));
    Item<CDigitsEdit>(IDC_TIMEOUT)->SetUpper(kTimeoutMax);
    SetDlgItemText(IDC_TIMEOUT, QStringLiteral("2000"));
    return LoadFromSetting();
}

// Whole steps of 100 ms, rounded toward zero, never below 0.
bool CEthernetSettingDlg::OnDeltaPos(int spinId, int delta)
{
    if (spinId != IDC_TIMEOUT_SPIN)
        return false;
    auto* edit = Item<QLineEdit>(IDC_TIMEOUT);
    const int64_t value = ReadTimeout(edit);
    // From 2050, a delta of 1 gives 2150 and shows 2100; a delta of -1 gives 1950 and shows 1900.
    // The sum is taken in 64 bits because a step up from the largest 32-bit time-out would
    // overflow an int.
    ShowTimeout(edit, (value + int64_t{delta} * kTimeoutStep) / kTimeoutStep * kTimeoutStep, kTimeoutMax);
    return false;
}

bool CEthernetSettingDlg::LoadFromSetting()
{
    EthernetSettingData& setting = link_.GetSetting();
    // The upper limit is the largest 32-bit number, so in practice a negative time-out is what
    // gets changed: -1 becomes 0.
    BringLoadedTimeoutIntoRange(App(), this, IDS_TIMEOUT_OUT_OF_RANGE, setting.m_Timeout, setting.m_TimeoutAsRead,
                                kTimeoutMax);
    ShowTimeout(Item<QLineEdit>(IDC_TIMEOUT), setting.m_Timeout, kTimeoutMax);
    return true;
}

bool CEthernetSettingDlg::SaveToSetting()
{
    link_.GetSetting().m_Timeout = ReadTimeout(Item<QLineEdit>(IDC_TIMEOUT));
    return true;
}
