#pragma once
// The communication settings dialog: the four ports, how the sensor's address is chosen
// (SEARCH, MANUAL, or SELECT from setfile.ini's stations), the manual address and station, and
// a sensor search. It edits rda410sp.ini, which gleanor shares with the loader, on OK or Apply
// once every entry has passed its check.
#include "ui/dialog.h"

struct SettingsWriteFailure;

class CGleanorApp;
class CMsgQueue;

enum DlgOptConnectResource : int {
    IDD_OPT_CONNECT = 168,
    IDC_CONNECT_DEFAULT = 4,
    IDC_CONNECT_RD_SEARCH = 1022,
    IDC_CONNECT_RECEIVE_PORT = 1023,
    IDC_CONNECT_TOOL_PORT = 1025,
    IDC_CONNECT_HARVMON_PORT = 1027,
    IDC_CONNECT_BROADCAST_PORT = 1029,
    IDC_CONNECT_STATION = 1032,
    IDC_CONNECT_STATION_LIST = 1033,
    IDC_CONNECT_STATION_SPIN = 1034,
    IDC_CONNECT_APPLY = 1043,
    IDC_CONNECT_METHOD = 1114,
    IDC_CONNECT_IP_ADDRESS = 1115,
    // Captions.
    IDC_CONNECT_PORT_GROUP = 1301,
    IDC_CONNECT_RECEIVE_LABEL = 1302,
    IDC_CONNECT_TOOL_LABEL = 1303,
    IDC_CONNECT_HARVMON_LABEL = 1304,
    IDC_CONNECT_BROADCAST_LABEL = 1305,
    IDC_CONNECT_RD_GROUP = 1306,
    IDC_CONNECT_METHOD_LABEL = 1307,
    IDC_CONNECT_ADDRESS_LABEL = 1308,
    IDC_CONNECT_STATION_LABEL = 1309,
    IDC_CONNECT_LIST_LABEL = 1310,
};

const DialogTemplate& OptConnectDialogTemplate();

class CDlgOptConnect : public CDialog {
public:
    explicit CDlgOptConnect(CGleanorApp& app, QWidget* parent = nullptr);

    bool OnInitDialog() override;
    void OnOK() override;
    void OnCommand(int id) override;

    // While the dialog is open, the main dialog hands it the search's notices.
    void OnSearchStarted();
    void OnSearchHit(int station, int lastIpByte);

    void LoadSettings();
    bool SaveSettings(SettingsWriteFailure* failure);
    // False, with the port's message shown and all four ports back at their defaults, when a
    // port field holds no number from 0 to 65535 (an emptied field included).
    bool CheckPorts();
    void ShowIpMethod();
    void OnBnClickedRdSearch();
    void OnDefault();
    void OnApply();

    int PortsChanged() const { return portsChanged_; }
    // The method the drop list shows: 0 SEARCH, 1 MANUAL, 2 SELECT.
    int ChosenMethod() const;

private:
    enum class Check { StationRefused, PortsRefused, AddressRefused, NotWritten, Saved };
    Check CheckAndSave();
    void OnPortEdited();

    CGleanorApp& app_;
    CMsgQueue& queue_;
    int portsChanged_ = 0;
    int currentMethod_ = 0;
};
