#include "Pulsewick/pulsewick_dlg.h"

#include <QAction>
#include <QCoreApplication>
#include <QLineEdit>

#include "Pulsewick/failure_text.h"
#include "Pulsewick/program_icon.h"
#include "Pulsewick/pulsewick_about_dlg.h"
#include "Pulsewick/pulsewick_app.h"
#include "Pulsewick/pulsewick_resources.h"
#include "Pulsewick/pulsewick_strings.h"
#include "Pulsewick/signal_set_dlg.h"
#include "common/version_reader.h"
#include "ui/menu.h"
#include "ui/screen_text.h"

namespace {

constexpr CaptionEntry kCaptions[] = {
    {IDC_PARTNER_LABEL, IDS_PARTNER},      {IDC_CHECKSUM_GROUP, IDS_CHECKSUM},  {IDC_CHECKSUM_AUTO, IDS_AUTO},
    {IDC_CHECKSUM_MANUAL, IDS_MANUAL},     {IDC_CHECKSUM_FIX, IDS_FIX},         {IDC_SENDING_HINT, IDS_SENDING_HINT},
    {IDC_SEND, IDS_COMMAND_SEND},          {IDC_STATUS_LABEL, IDS_SITUATION},   {IDC_ANSWER_LABEL, IDS_COMMAND_RECV},
    {IDC_CLOSE, IDS_CLOSE},
};

} // namespace

const CommandEntry<CPulsewickDlg> CPulsewickDlg::kCommandMap[] = {
    {ID_COMMUNICATION_SETTING, &CPulsewickDlg::OnCommunicationSetting},
    {IDC_SEND, &CPulsewickDlg::OnSend},
    {IDC_CLOSE, &CPulsewickDlg::OnCloseButton},
};

CPulsewickDlg::CPulsewickDlg(CPulsewickApp& app, QWidget* parent)
    : CDialog(app, PulsewickDialogTemplate(), parent), app_(app)
{
}

bool CPulsewickDlg::OnInitDialog()
{
    if (const QString about = app_.Strings().Text(IDS_ABOUTBOX); !about.isEmpty())
        AddSystemMenuItem(IDM_ABOUTBOX, about);
    setWindowIcon(PulsewickProgramIcon());
    Menu()->SetPopupText(0, app_.Strings().Text(IDS_SETTING));
    Menu()->SetItemText(ID_COMMUNICATION_SETTING, app_.Strings().Text(IDS_COMMUNICATION_SETTING));
    SetCaptions(kCaptions);

    manager_ = &app_.SignalManager();
    ShowPartner();

    statusWindow_ = Item<QLineEdit>(IDC_STATUS);
    CheckRadioButton(IDC_CHECKSUM_AUTO, IDC_CHECKSUM_FIX, IDC_CHECKSUM_AUTO);
    ShowStatus(kStatusStandingBy);
    // The user starts by typing a command: the keyboard goes to the command field, not to the
    // first control that could take it (the read-only partner field).
    GetDlgItem(IDC_COMMAND)->setFocus();
    return false;
}

void CPulsewickDlg::OnCommand(int id)
{
    if (!DispatchCommand<CPulsewickDlg>(kCommandMap, *this, id))
        CDialog::OnCommand(id);
}

void CPulsewickDlg::OnSysCommand(int id)
{
    if (id != IDM_ABOUTBOX || exchanging_)
        return;
    CPulsewickAboutDlg about(app_, GetOwnProductVersion(), app_.LibraryNumberText(), this);
    about.DoModal();
}

// The close box ends the dialog although Esc does not.
void CPulsewickDlg::OnClose()
{
    CDialog::OnClose();
    CDialog::OnCancel();
}

void CPulsewickDlg::OnCloseButton()
{
    EndDialog(IDCANCEL);
}

void CPulsewickDlg::OnCommunicationSetting()
{
    if (exchanging_)
        return;
    CSignalSetDlg settings(app_, this);
    if (settings.DoModal() != IDOK)
        return;
    ShowPartner();
}

// The partner text is words of plain ASCII and, for the serial link, the port's name as the
// file system holds its bytes: it is shown as a name, so that any port shows as listed.
void CPulsewickDlg::ShowPartner()
{
    std::string partner;
    manager_->GetPartnerText(partner);
    SetDlgItemText(IDC_PARTNER, FileNameToScreen(partner));
}

// Send, the settings and the about box are greyed while a command is exchanged.
void CPulsewickDlg::SetExchanging(bool exchanging)
{
    exchanging_ = exchanging;
    EnableDlgItem(IDC_SEND, !exchanging);
    if (CMenu* menu = Menu())
        for (const int command : {static_cast<int>(ID_COMMUNICATION_SETTING), static_cast<int>(IDM_ABOUTBOX)})
            if (QAction* item = menu->Item(command))
                item->setEnabled(!exchanging);
}

void CPulsewickDlg::ShowStatus(int status)
{
    QString text;
    if (!statusWindow_ || !app_.Strings().Load(static_cast<uint32_t>(status), text))
        return;
    statusWindow_->setText(text);
    QCoreApplication::processEvents();
}

ChecksumMode CPulsewickDlg::SelectedChecksumMode() const
{
    if (IsDlgButtonChecked(IDC_CHECKSUM_AUTO))
        return ChecksumMode::Auto;
    if (IsDlgButtonChecked(IDC_CHECKSUM_MANUAL))
        return ChecksumMode::Manual;
    return ChecksumMode::Fix;
}

void CPulsewickDlg::OnSend()
{
    if (exchanging_)
        return;
    const QString typed = GetDlgItemText(IDC_COMMAND);
    const auto command = ScreenToCp932(typed);
    if (typed.isEmpty() || !command) {
        GetDlgItem(IDC_COMMAND)->setFocus();
        app_.MessageBoxById(this, typed.isEmpty() ? IDS_NO_COMMAND : IDS_COMMAND_NOT_SENDABLE);
        return;
    }
    const std::string frame = BuildSignalFrame(*command, SelectedChecksumMode());
    SetDlgItemCp932(IDC_FRAME, frame);

    // The status callback lets window events through while the exchange runs: a second
    // Send must not start inside the first, a modal dialog must not hold the exchange up
    // with the port open, and a dialog gone meanwhile is not touched. A dialog closed or
    // gone meanwhile gives the exchange up at once: the port is freed and the program ends
    // without waiting for the answer's time-out, and without a word.
    QWidget* sendButton = GetDlgItem(IDC_SEND);
    // Disabling the button moves the focus on; it comes back when the button does.
    const bool sendHadFocus = focusWidget() == sendButton;
    SetExchanging(true);
    const QPointer<CPulsewickDlg> self(this);
    std::vector<uint8_t> answer;
    PortOpenFailure portFailure;
    const bool done = manager_->Send(
        frame, answer,
        [self](int status) {
            if (self)
                self->ShowStatus(status);
        },
        [self] { return !self || self->IsEnded(); }, &portFailure);
    if (!self)
        return;
    SetExchanging(false);
    if (IsEnded())
        return;
    if (sendHadFocus)
        sendButton->setFocus();

    if (!done) {
        answer.clear();
        // A port that could not be opened is named with the cause.
        MessageBoxWithCause(app_, this, IDS_EXCHANGE_FAILED, portFailure.port,
                            PortFailureCause(app_.Strings(), portFailure));
    }
    const std::string text =
        answer.empty() ? std::string() : app_.Binder().ChangeHexToString(answer.data(), static_cast<int>(answer.size()));
    SetDlgItemCp932(IDC_ANSWER, text);
}
