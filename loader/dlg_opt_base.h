#pragma once
// The option sheet: the station number with its arrows, and three pages in a tab control
// (write options, read options, EtherNet: ports, how the sensor's address is chosen, the
// address set by hand and a sensor search with the stations that answered). It edits
// rda410sp.ini; each run builds its pages anew and loads everything from the file, so what
// an earlier run left unsaved never survives.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include "ui/dialog.h"

class CDlgOptBase;
class CLoaderApp;
class CPageTabCtrl;
class CRda410spIni;

enum DlgOptResource : int {
    IDD_OPT_READ = 167,
    IDD_OPT_WRITE = 168,
    IDD_OPT_ETHER = 169,
    IDD_OPT_BASE = 170,
    // The sheet.
    IDC_OPT_TAB = 1031,
    IDC_OPT_STATION = 1032,
    IDC_OPT_STATION_SPIN = 1033,
    IDC_OPT_APPLY = 1036,
    IDC_OPT_COMM_GROUP = 1071,
    IDC_OPT_STATION_GROUP = 1072,
    // The write page.
    IDC_OPT_WRITE_PARAMETER = 1079,
    IDC_OPT_WRITE_PICTURE = 1080,
    IDC_OPT_WRITE_MULTISEND = 1081,
    IDC_OPT_WRITE_DEFAULT = 1040,
    // The read page.
    IDC_OPT_READ_PARAMETER = 1081,
    IDC_OPT_READ_NEWPICTURE = 1082,
    IDC_OPT_READ_ALLPICTURE = 1083,
    IDC_OPT_READ_SNAPSHOT = 1084,
    IDC_OPT_READ_DEFAULT = 1038,
    // The EtherNet page.
    IDC_OPT_RD_SEARCH = 1025,
    IDC_OPT_RECEIVE_PORT = 1026,
    IDC_OPT_TOOL_PORT = 1027,
    IDC_OPT_HARVMON_PORT = 1028,
    IDC_OPT_BROADCAST_PORT = 1029,
    IDC_OPT_FOUND_LIST = 1030,
    IDC_OPT_ETHER_DEFAULT = 1039,
    IDC_OPT_PORT_GROUP = 1064,
    IDC_OPT_RD_GROUP = 1065,
    IDC_OPT_RECEIVE_LABEL = 1066,
    IDC_OPT_TOOL_LABEL = 1067,
    IDC_OPT_HARVMON_LABEL = 1068,
    IDC_OPT_BROADCAST_LABEL = 1069,
    IDC_OPT_FOUND_LABEL = 1070,
    IDC_OPT_IP_ADDRESS = 1086,
    IDC_OPT_IP_METHOD = 1087,
    IDC_OPT_METHOD_LABEL = 1089,
    IDC_OPT_ADDRESS_LABEL = 1090,
};

// The sheet's pages, by tab.
enum OptionPage : int { kOptPageWrite = 0, kOptPageRead = 1, kOptPageEther = 2 };

const DialogTemplate& OptBaseTemplate();
const DialogTemplate& OptWriteTemplate();
const DialogTemplate& OptReadTemplate();
const DialogTemplate& OptEtherTemplate();

// What the three pages share: Enter and Escape pressed anywhere on a page are swallowed, so
// they neither close the sheet nor press a button.
class COptPage : public CDialog {
public:
    COptPage(CLoaderApp& app, CDlgOptBase& sheet, const DialogTemplate& dialogTemplate);

    void OnOK() override {}
    void OnCancel() override {}

protected:
    void keyPressEvent(QKeyEvent* event) override;

    CLoaderApp& app_;
    CDlgOptBase& sheet_;
};

class CDlgOptWrite : public COptPage {
public:
    CDlgOptWrite(CLoaderApp& app, CDlgOptBase& sheet);

    bool OnInitDialog() override;
    void OnCommand(int id) override;

    // A box is set from its key only while what it would send exists: parameter files in the
    // work area, an image group in the image browser, a multisend list beside the program.
    void LoadOptions();
    // Each box as 1 or 0, disabled and hidden ones included. The saves write into the settings
    // object that the sheet gives (the copy of rda410sp.ini that takes the file's place once
    // every key is in) and give false at the first key that could not be written.
    bool SaveOptions(CRda410spIni& ini);
    void SetDefaults();
    void OnBnClickedParameter();
    void OnCheckChanged();
};

class CDlgOptRead : public COptPage {
public:
    CDlgOptRead(CLoaderApp& app, CDlgOptBase& sheet);

    bool OnInitDialog() override;
    void OnCommand(int id) override;

    void LoadOptions();
    bool SaveOptions(CRda410spIni& ini);
    // Parameters and new pictures checked, all pictures and the snapshot unchecked.
    void SetDefaults();
};

class CDlgOptEther : public COptPage {
public:
    CDlgOptEther(CLoaderApp& app, CDlgOptBase& sheet);

    bool OnInitDialog() override;
    void OnCommand(int id) override;

    void LoadOptions();
    // The address is kept as stored while the method is SEARCH and a field is blank.
    bool SaveOptions(CRda410spIni& ini);
    void SetDefaults();
    // "SEARCH" (a text beginning with it): the address disabled, the found list and the search
    // button enabled; "MANUAL" the other way round; any other text changes nothing.
    void ApplyIpMethod(const QString& method);
    // 0 when the four ports lie in 0 to 65535; else the first one outside is set to its
    // default, selected and named in a message, and the result is -1.
    int ValidatePorts();
    // 0 when the address control holds an address, or when the method does not use it
    // (SEARCH); -1, with a message and the first blank field focused, when a field is blank
    // (saving would put a 0 there).
    int ValidateAddress();
    // The found list from the application's station list: " %7d, %7d" of the address's last
    // byte and the station.
    void RefreshFoundList();

    // The search: the page's and the sheet's controls disabled until its end notice.
    void StartSearch();
    void OnSearchEnd();
    // Duplicate stations answered: the controls back, "RecvError", the list as it was. -1.
    int OnSearchError();

    void OnSelchangeIpMethod();
    void MarkChanged();

private:
    void EnableSearchControls(bool enable);
};

class CDlgOptBase : public CDialog {
public:
    static constexpr int kMaxStation = 255;

    explicit CDlgOptBase(CLoaderApp& app, QWidget* parent = nullptr);
    ~CDlgOptBase() override;

    // Runs the sheet modally on the page; the modal result.
    int RunAtPage(int page);

    bool OnInitDialog() override;
    // Enter and Escape do what OK and Cancel do, and nothing while those buttons are disabled
    // (during a search); the window's close box closes as Cancel, except during a search.
    void OnOK() override;
    void OnCancel() override;
    void OnClose() override;
    void OnCommand(int id) override;

    void OnBnClickedApply();
    void OnClickTab();
    // While a search runs, OK, Cancel, Apply and the station stay disabled and the close box
    // does nothing: closing the sheet would take the search's notices from it while the worker
    // still searches, and a sheet opened again would take the first search's end for its own.
    void EnableMainControls(bool enable);
    void EnableApply(bool enable);
    void SetSearching(bool searching) { searching_ = searching; }
    void LoadAll();
    bool SaveStation(CRda410spIni& ini);
    void SetEtherChanged() { etherChanged_ = true; }
    bool EtherChanged() const { return etherChanged_; }

    CPageTabCtrl* Tab() const;
    CDlgOptWrite* WritePage() const { return write_.get(); }
    CDlgOptRead* ReadPage() const { return read_.get(); }
    CDlgOptEther* EtherPage() const { return ether_.get(); }

private:
    // The station edit's number: digits alone, 0 to 255; none for an empty field or any
    // other text.
    std::optional<int64_t> StationNumber() const;
    // False, with the message shown and the edit back at 0 and selected, when the station
    // edit holds no station number.
    bool CheckStation();
    void ShowPortsAfterReboot();
    // Writes the keys through `write` into rda410sp.ini together: all of them, or none and
    // the file as it was. False, with a message, when that failed: the sheet then stays open
    // with Apply enabled, so that nothing looks saved that is not.
    bool Save(const std::function<bool(CRda410spIni&)>& write);
    // The main window's search notices go to the EtherNet page while the sheet is open; what
    // they went to before is given back at its end.
    void HookSearchNotices();
    void UnhookSearchNotices();

    CLoaderApp& app_;
    int startPage_ = kOptPageWrite;
    bool etherChanged_ = false;
    bool searching_ = false;
    std::unique_ptr<CDlgOptWrite> write_;
    std::unique_ptr<CDlgOptRead> read_;
    std::unique_ptr<CDlgOptEther> ether_;
    // The sheet's own controls are built once; their signals are connected on the first run.
    bool connected_ = false;
    bool hooked_ = false;
    std::function<void(int)> savedSearchEnd_;
    std::function<void(int, int)> savedSearchError_;
};
