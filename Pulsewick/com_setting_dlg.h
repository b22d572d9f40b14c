#pragma once
// The COM page of the settings dialog: the port ("COM1" or another of the machine's
// ports), baud rate, bit length, parity, stop bits and time-out of a serial link.
#include <string>
#include <vector>

#include "platform/serial_ports.h"
#include "ui/dialog.h"

class CSerialLink;

class CComSettingDlg : public CDialog {
public:
    // The port list comes from the sources (EnumComPorts of the machine by default).
    CComSettingDlg(CWinApp& app, CSerialLink& link, const SerialPortSources& ports, QWidget* parent);

    bool OnInitDialog() override;
    // Enter and Esc inside the page do nothing.
    void OnOK() override {}
    void OnCancel() override {}
    void OnClose() override;
    void OnCommand(int id) override;

    // The record into the controls; a port the machine does not have becomes "COM1".
    bool LoadFromSetting();
    // The controls into the record.
    bool SaveToSetting();

private:
    void OnPortCom1();
    void OnPortAnother();
    // The port list is usable while "Another COM" is checked, whether a click or the page
    // itself checked it.
    void FollowPortChoice();

    static const CommandEntry<CComSettingDlg> kCommandMap[];

    CSerialLink& link_;
    SerialPortSources portSources_;
    std::vector<std::string> ports_; // the entries of the port list, as the record keeps them
};
