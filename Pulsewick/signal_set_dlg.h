#pragma once
// The communication settings dialog: it edits a copy of the application's settings on a
// COM page and an Ethernet page, saves and loads settings text files, and hands the copy
// to the application (and the settings store) with OK.
#include <memory>
#include <string>

#include <QRect>

#include "Pulsewick/signal_manager.h"
#include "common/replace_check.h"
#include "ui/dialog.h"

class CComSettingDlg;
class CEthernetSettingDlg;
class CPulsewickApp;

class CSignalSetDlg : public CDialog {
public:
    CSignalSetDlg(CPulsewickApp& app, QWidget* parent = nullptr);
    ~CSignalSetDlg() override;

    bool OnInitDialog() override;
    void OnOK() override;
    void OnCommand(int id) override;

    // The copy being edited.
    CSignalManager& Settings() { return manager_; }
    CComSettingDlg* ComPage() const { return comPage_.get(); }
    CEthernetSettingDlg* EthernetPage() const { return ethernetPage_.get(); }
    CDialog* ShownPage() const { return shownPage_; }

private:
    void OnSelectSerial();
    void OnSelectEthernet();
    void OnSaveSetting();
    void OnLoadSetting();
    void ShowPage(CDialog* page);
    // The radio buttons and pages into the copy.
    void StorePages();
    // The radio button and page of the copy's signal type.
    void ShowSignalType();
    // The page of the checked radio button.
    void FollowSignalChoice();
    FileDialogRequest SettingFileRequest(bool save) const;
    // Message 15 with the file and why it could not be saved: its folder where that takes no
    // new file, else the file's cause. Nothing for a save that nothing refused.
    void TellSaveRefused(const std::string& path, const ReplaceRefusal& refusal);

    static const CommandEntry<CSignalSetDlg> kCommandMap[];

    CPulsewickApp& app_;
    CSignalManager manager_;
    std::unique_ptr<CComSettingDlg> comPage_;
    std::unique_ptr<CEthernetSettingDlg> ethernetPage_;
    CDialog* shownPage_ = nullptr;
    QRect pageArea_;
};
