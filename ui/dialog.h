#pragma once
// A dialog in the manner the programs were written for: built from its template, its
// controls reached by numeric id, its commands (buttons, radio buttons, menu items) handed
// to OnCommand, Enter and Esc turned into the commands IDOK and IDCANCEL and so into OnOK
// and OnCancel, which a dialog may leave empty so that neither key closes it. Enter presses
// the focused push button, else the OK button only while it is enabled. It runs modally
// through the application's dialog host, above the dialog it was opened from, or lives as a
// page inside another window: Esc on a page is the IDCANCEL of the dialog that holds it (a
// page that must not let it through filters the key itself), Enter the page's own IDOK.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include <QPointer>
#include <QRect>
#include <QWidget>

#include "ui/dialog_host.h"
#include "ui/dialog_template.h"
#include "ui/message_map.h"

class CMenu;
class CWinApp;
class QEventLoop;

class CDialog : public QWidget {
public:
    CDialog(CWinApp& app, const DialogTemplate& dialogTemplate, QWidget* parent = nullptr);
    ~CDialog() override;
    CDialog(const CDialog&) = delete;
    CDialog& operator=(const CDialog&) = delete;

    CWinApp& App() const { return app_; }
    int TemplateId() const { return template_.id; }

    // Runs the dialog modally through the application's dialog host.
    int DoModal();
    // Creates the dialog without a modal loop (a page inside its parent when its template
    // says so) and initialises it; it stays hidden until shown. False when it cannot be made.
    bool Create();

    // For the hosts: builds the controls on first use and calls OnInitDialog.
    bool InitDialog();
    // For the screen's host: shows the dialog as a modal window until EndDialog.
    int RunModalLoop();
    // For the hosts, around each modal run: the dialog's window stands above its owner for
    // this run (the dialog that runs modally now, else its own parent, else the program's
    // main window), raised and active; when its initialisation asked for it, the first
    // control that takes the focus has it.
    void ShowModalWindow(bool focusFirstControl);
    // Hides it again, gives it back to its own parent and the keyboard back to its owner.
    void HideModalWindow();
    // The innermost dialog that runs modally, none when no dialog does.
    static CDialog* InnermostModal();

    void EndDialog(int result);
    bool IsEnded() const { return ended_; }
    int Result() const { return result_; }

    // Controls.
    QWidget* GetDlgItem(int id) const;
    template <typename Control>
    Control* Item(int id) const
    {
        return dynamic_cast<Control*>(GetDlgItem(id));
    }
    void SetDlgItemText(int id, const QString& text);
    QString GetDlgItemText(int id) const;
    // The same in code page 932; reading gives nullopt when the control holds a character
    // that code page 932 cannot hold.
    void SetDlgItemCp932(int id, std::string_view text);
    std::optional<std::string> GetDlgItemCp932(int id) const;
    // A line field that shows a file or folder name and gives back its bytes (ui/path_field.h).
    void SetDlgItemPath(int id, std::string_view name);
    std::string GetDlgItemPath(int id) const;
    void CheckDlgButton(int id, bool checked);
    bool IsDlgButtonChecked(int id) const;
    void CheckRadioButton(int firstId, int lastId, int checkId);
    void EnableDlgItem(int id, bool enable);
    void ShowDlgItem(int id, bool show);
    // The control's rectangle in the dialog's client coordinates.
    QRect ItemRect(int id) const;
    void MoveItem(int id, const QRect& rect);
    // Each control's caption from the application's string table.
    void SetCaptions(std::span<const CaptionEntry> captions);

    CMenu* Menu() const { return menu_.get(); }
    // The About item belongs in the window menu, which the window manager draws under X11
    // and which a program cannot extend there: the item lands in the dialog's menu bar,
    // its command going to OnSysCommand.
    void AddSystemMenuItem(int id, const QString& text);

    // Handlers; the defaults are those of a plain dialog.
    virtual bool OnInitDialog() { return true; }
    virtual void OnOK() { EndDialog(IDOK); }
    virtual void OnCancel() { EndDialog(IDCANCEL); }
    // The window's close box: the dialog's IDCANCEL command.
    virtual void OnClose() { OnCommand(IDCANCEL); }
    // IDOK and IDCANCEL go to OnOK and OnCancel; a dialog dispatches its own ids first.
    virtual void OnCommand(int id);
    virtual void OnSysCommand(int /*id*/) {}
    // An arrow of a spin button; true refuses the step.
    virtual bool OnDeltaPos(int /*spinId*/, int /*delta*/) { return false; }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void CreateControls();
    // Enter: the focused push button, or the OK button when it is there and enabled; a
    // dialog without an OK button gets the command IDOK.
    void PressDefaultButton();
    // The nearest dialog above a page that is no page itself; none for a page held by
    // another kind of window.
    CDialog* HoldingDialog() const;
    void FocusFirstControl();
    QWidget* CreateControl(const ControlTemplate& control, QWidget* previous);
    void EnsureMenuBar();
    int MenuHeight() const;

    CWinApp& app_;
    const DialogTemplate& template_;
    std::map<int, QWidget*> controls_;
    std::unique_ptr<CMenu> menu_;
    bool built_ = false;
    bool ended_ = false;
    int result_ = 0;
    QEventLoop* loop_ = nullptr;
    // The parent the dialog was made with, while a modal run lends it to another owner.
    QWidget* ownParent_ = nullptr;
    QPointer<QWidget> runOwner_; // the window it stands above during a modal run
    bool modalShown_ = false;
};
