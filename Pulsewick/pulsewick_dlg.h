#pragma once
// The main dialog: the user types the body of a signal command, chooses how its checksum
// is made and sends the framed command; the answer is shown as text.
#include <QPointer>

#include "Pulsewick/signal_frame.h"
#include "ui/dialog.h"

class CPulsewickApp;
class CSignalManager;
class QLineEdit;

class CPulsewickDlg : public CDialog {
public:
    explicit CPulsewickDlg(CPulsewickApp& app, QWidget* parent = nullptr);

    bool OnInitDialog() override;
    // Enter and Esc do not close the dialog.
    void OnOK() override {}
    void OnCancel() override {}
    void OnClose() override;
    void OnCommand(int id) override;
    void OnSysCommand(int id) override;

    // The status callback of an exchange: the status text, then the waiting window events.
    void ShowStatus(int status);
    bool IsExchanging() const { return exchanging_; }

private:
    void OnCommunicationSetting();
    void ShowPartner();
    void OnSend();
    void OnCloseButton();
    ChecksumMode SelectedChecksumMode() const;
    void SetExchanging(bool exchanging);

    static const CommandEntry<CPulsewickDlg> kCommandMap[];

    CPulsewickApp& app_;
    CSignalManager* manager_ = nullptr;
    QPointer<QLineEdit> statusWindow_;
    bool exchanging_ = false;
};
