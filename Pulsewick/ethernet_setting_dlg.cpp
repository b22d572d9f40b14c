#include "Pulsewick/ethernet_setting_dlg.h"

#include "Pulsewick/ethernet_link.h"
#include "Pulsewick/pulsewick_resources.h"
#include "Pulsewick/pulsewick_strings.h"
#include "platform/numbers.h"
#include "ui/win_app.h"

namespace {

constexpr int kTimeoutStep = 100;

} // namespace

CEthernetSettingDlg::CEthernetSettingDlg(CWinApp& app, CEthernetLink& link, QWidget* parent)
    : CDialog(app, EthernetSettingPageTemplate(), parent), link_(link)
{
}

bool CEthernetSettingDlg::OnInitDialog()
{
    SetDlgItemText(IDC_TIMEOUT_LABEL, App().Strings().Text(IDS_TIMEOUT));
    SetDlgItemText(IDC_TIMEOUT, QStringLiteral("2000"));
    return LoadFromSetting();
}

// Whole steps of 100 ms, rounded toward zero.
bool CEthernetSettingDlg::OnDeltaPos(int spinId, int delta)
{
    if (spinId != IDC_TIMEOUT_SPIN)
        return false;
    const int64_t value = ParseLong32(GetDlgItemText(IDC_TIMEOUT).toStdString());
    SetDlgItemText(IDC_TIMEOUT, QString::number((value + int64_t{delta} * kTimeoutStep) / kTimeoutStep * kTimeoutStep));
    return false;
}

bool CEthernetSettingDlg::LoadFromSetting()
{
    SetDlgItemText(IDC_TIMEOUT, QString::number(link_.GetSetting().m_Timeout));
    return true;
}

bool CEthernetSettingDlg::SaveToSetting()
{
    link_.GetSetting().m_Timeout = ParseLong32(GetDlgItemText(IDC_TIMEOUT).toStdString());
    return true;
}
