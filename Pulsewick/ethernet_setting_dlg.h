#pragma once
// The Ethernet page of the settings dialog: the time-out, in steps of 100 ms by its arrows.
#include "ui/dialog.h"

class CEthernetLink;

class CEthernetSettingDlg : public CDialog {
public:
    CEthernetSettingDlg(CWinApp& app, CEthernetLink& link, QWidget* parent);

    bool OnInitDialog() override;
    // Enter and Esc inside the page do nothing.
    void OnOK() override {}
    void OnCancel() override {}
    bool OnDeltaPos(int spinId, int delta) override;

    bool LoadFromSetting();
    bool SaveToSetting();

private:
    CEthernetLink& link_;
};
