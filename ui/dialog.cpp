/*
 * Turns a dialog template into Qt widgets and runs the dialog modally, or just initialises it
 * through Create. RunModalLoop goes through InitDialog, which builds the controls once and calls
 * OnInitDialog, then shows the window and waits in a nested event loop until EndDialog stores a
 * result and quits it. Button clicks and menu choices arrive at OnCommand with their id, and the
 * OK and Cancel ids go on to OnOK and OnCancel. Controls are found by id in one map, and the
 * shared list of running modal dialogs decides which window owns the next one.
 */
#include "ui/dialog.h"

#include <algorithm>
#include <vector>

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateEdit>
#include <QEventLoop>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QHeaderView>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTimeEdit>
#include <QTreeWidget>

#include "ui/digits_edit.h"
#include "ui/ip_address_ctrl.h"
#include "ui/menu.h"
#include "ui/path_field.h"
#include "ui/screen_text.h"
#include "ui/spin_button.h"
#include "ui/tab_control.h"
#include "ui/win_app.h"

namespace {

// The dialogs that run modally, the innermost last (the window layer runs on one thread).
std::vector<CDialog*> g_modalDialogs;

// The group of a radio button, and on the dialog the number of groups begun so far.
constexpr const char* kRadioGroupProperty = "radioGroup";

// A radio button as the programs know it: a click always checks it and unchecks the other
// radio buttons of its group, while the program may check or uncheck any one alone. The
// keyboard meets a group as one control: Tab stops at its checked button (at its first when
// none is checked), and an arrow checks the next or the previous button of the group, going
// round at its ends, as a click on that button does (its command included). (A spin button's
// edit takes Up and Down as its arrows, CSpinButton.)
class CAutoRadioButton : public QRadioButton {
public:
    CAutoRadioButton(const QString& text, QWidget* parent) : QRadioButton(text, parent)
    {
        // Qt's own exclusiveness would treat all radio buttons of one parent as a single group and
        // would not let the program uncheck the checked one. The toggled signal also comes from
        // setChecked, so the Tab stop follows changes made by the program.
        setAutoExclusive(false);
        connect(this, &QAbstractButton::toggled, this, [this] { UpdateTabStop(); });
    }

    // Gives the one Tab stop of the group to its checked button that can take the focus, else
    // to its first such button.
    void UpdateTabStop() const
    {
        const std::vector<CAutoRadioButton*> group = Group();
        CAutoRadioButton* stop = nullptr;
        // The first reachable button is taken, then replaced only by a checked one while the
        // choice so far is unchecked. With A, B and C and B checked, A is taken, B replaces it and
        // C is passed over; with B disabled, A stays.
        for (CAutoRadioButton* member : group)
            if (member->Reachable() && (!stop || (member->isChecked() && !stop->isChecked())))
                stop = member;
        for (CAutoRadioButton* member : group)
            member->setFocusPolicy(member == stop ? Qt::StrongFocus : Qt::ClickFocus);
    }

protected:
    // Qt calls this for a click but not for setChecked. The others are unchecked first, so a
    // toggled handler does not see two buttons checked by the click, and a click on a checked
    // button leaves it checked.
    void nextCheckState() override
    {
        for (CAutoRadioButton* other : Group())
            if (other != this)
                other->setChecked(false);
        setChecked(true);
    }

    void keyPressEvent(QKeyEvent* event) override
    {
        int step = 0;
        // Arrows on the number pad carry the keypad modifier and count too; with Shift, Ctrl or
        // Alt the key is left to the base class.
        if (!(event->modifiers() & ~Qt::KeyboardModifiers(Qt::KeypadModifier))) {
            if (event->key() == Qt::Key_Down || event->key() == Qt::Key_Right)
                step = 1;
            else if (event->key() == Qt::Key_Up || event->key() == Qt::Key_Left)
                step = -1;
        }
        if (step == 0) {
            QRadioButton::keyPressEvent(event);
            return;
        }
        // Accepted even when no other button can be reached, so the arrow does not travel on to
        // the parent.
        event->accept();
        const std::vector<CAutoRadioButton*> group = Group();
        const auto size = static_cast<std::ptrdiff_t>(group.size());
        const std::ptrdiff_t at = std::find(group.begin(), group.end(), this) - group.begin();
        for (std::ptrdiff_t moved = 1; moved < size; ++moved) {
            // The remainder of a negative number is negative in C++, hence the added size. From
            // the first of three buttons with step -1: -1 % 3 is -1, plus 3 is 2, so Up lands on
            // the last. The loop stops before it would come back to this button.
            CAutoRadioButton* next = group[static_cast<size_t>(((at + step * moved) % size + size) % size)];
            if (!next->Reachable())
                continue;
            // The focus moves before the click, so a command handler run by the click already
            // finds it on the new button.
            next->setFocus(step > 0 ? Qt::TabFocusReason : Qt::BacktabFocusReason);
            next->click();
            return;
        }
    }

    bool event(QEvent* event) override
    {
        // The base class goes first. Qt sends the ToParent events when a button itself is shown or
        // hidden, even while the dialog is not visible.
        const bool handled = QRadioButton::event(event);
        const QEvent::Type type = event->type();
        if (type == QEvent::EnabledChange || type == QEvent::ShowToParent || type == QEvent::HideToParent)
            UpdateTabStop();
        return handled;
    }

private:
    // isHidden is asked instead of isVisible, because no control is visible before its dialog is
    // shown, and the Tab stop is already chosen while the controls are created.
    bool Reachable() const { return isEnabled() && !isHidden(); }

    // The radio buttons of its group, in the order of the dialog's template.
    std::vector<CAutoRadioButton*> Group() const
    {
        std::vector<CAutoRadioButton*> group;
        for (QObject* sibling : parentWidget()->children())
            if (auto* radio = dynamic_cast<CAutoRadioButton*>(sibling);
                radio && radio->property(kRadioGroupProperty) == property(kRadioGroupProperty))
                group.push_back(radio);
        return group;
    }
};

} // namespace

// The controls are not created here: they wait for InitDialog or AddSystemMenuItem, so the virtual
// handlers they call belong to a fully constructed object.
CDialog::CDialog(CWinApp& app, const DialogTemplate& dialogTemplate, QWidget* parent)
    : QWidget(parent, dialogTemplate.child ? Qt::Widget : Qt::Dialog), app_(app), template_(dialogTemplate)
{
    setWindowTitle(QString::fromUtf8(dialogTemplate.caption));
}

CDialog::~CDialog()
{
    // A dialog destroyed while it is listed must not stay behind as a dangling owner for the next
    // one.
    std::erase(g_modalDialogs, this);
}

int CDialog::DoModal()
{
    return app_.Host().RunModal(*this);
}

// Neither shows the window nor passes on what OnInitDialog answered; the result only says that the
// controls exist.
bool CDialog::Create()
{
    InitDialog();
    return built_;
}

bool CDialog::InitDialog()
{
    // A second run keeps the widgets and what they contain, so OnInitDialog has to set whatever
    // must start fresh.
    if (!built_)
        CreateControls();
    // Reset before OnInitDialog, so that an EndDialog called in there still counts.
    ended_ = false;
    result_ = 0;
    return OnInitDialog();
}

int CDialog::RunModalLoop()
{
    const bool focusFirstControl = InitDialog();
    // A dialog ended by its own OnInitDialog is never shown, and its result is returned at once.
    if (!ended_) {
        setWindowModality(Qt::ApplicationModal);
        ShowModalWindow(focusFirstControl);
        QEventLoop loop;
        loop_ = &loop;
        // Showing the window can run handlers that end the dialog. A quit given before exec is
        // lost, so without this second check the loop would wait for an end that has already
        // happened.
        if (!ended_)
            loop.exec();
        // The loop is a local object; a later EndDialog must not reach it.
        loop_ = nullptr;
    }
    HideModalWindow();
    return result_;
}

CDialog* CDialog::InnermostModal()
{
    return g_modalDialogs.empty() ? nullptr : g_modalDialogs.back();
}

void CDialog::ShowModalWindow(bool focusFirstControl)
{
    // A window opened from a modal dialog belongs to it: without its owner it may come up
    // beneath that dialog, covered and out of reach while it holds the input. A dialog opened
    // from no dialog and made without a parent belongs to the main window.
    ownParent_ = parentWidget();
    // The innermost modal dialog comes first, then the dialog's own parent, then the main window.
    QWidget* owner = InnermostModal();
    if (!owner)
        owner = ownParent_ ? ownParent_ : app_.m_pMainWnd;
    // The flags are passed along because setParent without them would turn the window into an
    // embedded child. Qt hides a widget that gets a new parent, so this has to come before show.
    if (owner && owner != this && owner != ownParent_ && isWindow())
        setParent(owner, windowFlags());
    // A dialog that is itself the main window has no owner to give the keyboard back to.
    runOwner_ = owner != this ? owner : nullptr;
    g_modalDialogs.push_back(this);
    modalShown_ = true;
    // Each opening starts where a fresh window starts, whatever control the last run left
    // the focus on (and so whichever button Enter pressed then).
    if (focusFirstControl)
        FocusFirstControl();
    show();
    raise();
    activateWindow();
}

void CDialog::HideModalWindow()
{
    hide();
    // A dialog that ended before it was shown is not in the list and has no borrowed owner to give
    // up.
    if (!modalShown_)
        return;
    modalShown_ = false;
    std::erase(g_modalDialogs, this);
    if (parentWidget() != ownParent_)
        setParent(ownParent_, windowFlags());
    // The window it stood above takes the keyboard again, as when the dialog opened.
    if (runOwner_ && runOwner_->isVisible())
        runOwner_->activateWindow();
    runOwner_ = nullptr;
}

void CDialog::FocusFirstControl()
{
    // The focus chain is a ring, so the walk ends when it comes back to the dialog. isVisibleTo is
    // used because the dialog is not shown yet. Only the Tab stop of a radio group passes the last
    // test, so a group is entered at its checked button.
    for (QWidget* widget = nextInFocusChain(); widget && widget != this; widget = widget->nextInFocusChain()) {
        if (isAncestorOf(widget) && widget->isVisibleTo(this) && widget->isEnabled() &&
            (widget->focusPolicy() & Qt::TabFocus)) {
            widget->setFocus(Qt::TabFocusReason);
            return;
        }
    }
}

// Only notes the end: the window is hidden once control is back in RunModalLoop. Outside a running
// loop just the two fields are set, and a later call replaces the result of an earlier one.
void CDialog::EndDialog(int result)
{
    result_ = result;
    ended_ = true;
    if (loop_)
        loop_->quit();
}

void CDialog::CreateControls()
{
    // Set before the widgets are made, so a call back into InitDialog during their creation does
    // not build them again.
    built_ = true;
    // The menu comes before the controls, because CreateControl moves each one down by the height
    // of the bar.
    if (template_.menu)
        menu_ = std::make_unique<CMenu>(*template_.menu, this, [this](int id) { OnCommand(id); });
    QWidget* previous = nullptr;
    for (const ControlTemplate& control : template_.controls)
        previous = CreateControl(control, previous);
    const int top = MenuHeight();
    if (menu_)
        menu_->Bar()->setGeometry(0, 0, template_.width, top);
    // The template's height is the area below the menu: 250 with a bar 22 high gives a window of
    // 272, and a control at y 20 stands at 42.
    resize(template_.width, template_.height + top);
}

// Makes the Qt widget for one template row. The previous row's widget is handed in for spin
// buttons, which makes the order of the rows part of the template's meaning.
QWidget* CDialog::CreateControl(const ControlTemplate& control, QWidget* previous)
{
    const QString text = QString::fromUtf8(control.text);
    QWidget* widget = nullptr;
    switch (control.kind) {
    case ControlKind::Static:
        widget = new QLabel(text, this);
        break;
    case ControlKind::GroupBox:
        widget = new QGroupBox(text, this);
        break;
    case ControlKind::Frame:
        widget = new QWidget(this);
        // Never shown by itself, but it keeps its geometry, so ItemRect can still read the place
        // it marks.
        widget->hide();
        break;
    case ControlKind::Edit:
    case ControlKind::ReadOnlyEdit: {
        auto* edit = new QLineEdit(text, this);
        edit->setReadOnly(control.kind == ControlKind::ReadOnlyEdit);
        widget = edit;
        break;
    }
    case ControlKind::NumberEdit:
        widget = new CDigitsEdit(text, this);
        break;
    case ControlKind::MultiLineEdit: {
        auto* edit = new QPlainTextEdit(text, this);
        edit->setReadOnly(true);
        widget = edit;
        break;
    }
    case ControlKind::PushButton: {
        auto* button = new QPushButton(text, this);
        // An auto-default button would click itself on Enter; the choice is left to
        // PressDefaultButton.
        button->setAutoDefault(false);
        connect(button, &QPushButton::clicked, this, [this, id = control.id] { OnCommand(id); });
        widget = button;
        break;
    }
    case ControlKind::RadioButton: {
        auto* radio = new CAutoRadioButton(text, this);
        // The dialog's property holds the number of the latest group, 0 while none has begun. For
        // A, B, C and D with kRadioGroup on A and C, the groups are 1, 1, 2 and 2.
        int group = property(kRadioGroupProperty).toInt();
        if (control.style & kRadioGroup)
            setProperty(kRadioGroupProperty, ++group);
        radio->setProperty(kRadioGroupProperty, group);
        // Needs the group number set above, since the group is found by comparing that property.
        radio->UpdateTabStop();
        connect(radio, &QRadioButton::clicked, this, [this, id = control.id] { OnCommand(id); });
        widget = radio;
        break;
    }
    case ControlKind::ListBox: {
        auto* list = new QListWidget(this);
        list->setSelectionMode(QAbstractItemView::SingleSelection);
        widget = list;
        break;
    }
    case ControlKind::DropDownList:
        widget = new QComboBox(this);
        break;
    case ControlKind::SpinButton: {
        // If the previous control is not a QLineEdit the cast gives null, and the spin button
        // starts without an edit.
        auto* spin = new CSpinButton(this, dynamic_cast<QLineEdit*>(previous), (control.style & kSpinSetBuddyInt) != 0,
                                     [this, id = control.id](int delta) { return OnDeltaPos(id, delta); });
        spin->SetWrap((control.style & kSpinWrap) != 0);
        widget = spin;
        break;
    }
    case ControlKind::ProgressBar: {
        auto* bar = new QProgressBar(this);
        bar->setRange(0, 100);
        bar->setValue(0);
        bar->setTextVisible(false);
        widget = bar;
        break;
    }
    case ControlKind::CheckBox: {
        auto* check = new QCheckBox(text, this);
        // clicked, unlike toggled, is not sent by setChecked, so CheckDlgButton causes no command.
        connect(check, &QCheckBox::clicked, this, [this, id = control.id] { OnCommand(id); });
        widget = check;
        break;
    }
    case ControlKind::ComboBox: {
        auto* combo = new QComboBox(this);
        combo->setEditable(true);
        // Text typed by the user stays in the edit and is not added to the list.
        combo->setInsertPolicy(QComboBox::NoInsert);
        widget = combo;
        break;
    }
    case ControlKind::ReportList: {
        auto* report = new QTreeWidget(this);
        report->setRootIsDecorated(false);
        report->setSelectionMode(QAbstractItemView::SingleSelection);
        report->setSelectionBehavior(QAbstractItemView::SelectRows);
        report->setColumnCount(0);
        report->header()->setStretchLastSection(false);
        widget = report;
        break;
    }
    case ControlKind::TabControl:
        widget = control.create ? control.create(this) : new CTabControl(this);
        break;
    case ControlKind::HorizontalScrollBar:
        widget = new QScrollBar(Qt::Horizontal, this);
        break;
    case ControlKind::VerticalScrollBar:
        widget = new QScrollBar(Qt::Vertical, this);
        break;
    case ControlKind::IpAddress:
        // A number the control does not take is told in a box of the program's.
        widget = new CIpAddressCtrl(this, app_.Strings().Language(), [this](const QString& text) {
            app_.MessageBox(this, text, app_.Caption(), MB_OK | MB_ICONEXCLAMATION);
        });
        break;
    case ControlKind::DatePicker:
        widget = new QDateEdit(this);
        static_cast<QDateEdit*>(widget)->setDisplayFormat(QStringLiteral("yyyy/MM/dd"));
        break;
    case ControlKind::TimePicker:
        widget = new QTimeEdit(this);
        static_cast<QTimeEdit*>(widget)->setDisplayFormat(QStringLiteral("HH:mm:ss"));
        break;
    }
    widget->setObjectName(QStringLiteral("control%1").arg(control.id));
    widget->setGeometry(control.x, control.y + MenuHeight(), control.width, control.height);
    // A control with id 0 or below cannot be reached through GetDlgItem. If an id is used twice,
    // the later control is the one found.
    if (control.id > 0)
        controls_[control.id] = widget;
    return widget;
}

int CDialog::MenuHeight() const
{
    // The size hint is known before the bar has been laid out or shown, when its real height is
    // not.
    return menu_ ? menu_->Bar()->sizeHint().height() : 0;
}

void CDialog::EnsureMenuBar()
{
    if (menu_)
        return;
    static constexpr MenuTemplate kEmptyMenu{0, {}};
    menu_ = std::make_unique<CMenu>(kEmptyMenu, this, [this](int id) { OnCommand(id); });
    const int top = MenuHeight();
    menu_->Bar()->setGeometry(0, 0, width(), top);
    for (auto& [id, widget] : controls_)
        widget->move(widget->x(), widget->y() + top);
    resize(width(), height() + top);
}

void CDialog::AddSystemMenuItem(int id, const QString& text)
{
    // An item may be added before the first run. Building now gives the template's own menu its
    // place first, and InitDialog then finds the controls made.
    if (!built_)
        CreateControls();
    EnsureMenuBar();
    menu_->AppendBarItem(id, text, [this](int command) { OnSysCommand(command); });
}

QWidget* CDialog::GetDlgItem(int id) const
{
    const auto found = controls_.find(id);
    return found == controls_.end() ? nullptr : found->second;
}

// The kind of widget decides how the text is set. An unknown id changes nothing, and neither does
// a drop-down list, whose combo box is not editable.
void CDialog::SetDlgItemText(int id, const QString& text)
{
    QWidget* item = GetDlgItem(id);
    if (auto* edit = dynamic_cast<QLineEdit*>(item))
        SetFieldText(edit, text);
    else if (auto* combo = dynamic_cast<QComboBox*>(item); combo && combo->isEditable())
        combo->setEditText(text);
    else if (auto* lines = dynamic_cast<QPlainTextEdit*>(item))
        lines->setPlainText(CrLfToScreenLines(text));
    else if (auto* button = dynamic_cast<QAbstractButton*>(item))
        button->setText(text);
    else if (auto* label = dynamic_cast<QLabel*>(item))
        label->setText(text);
    else if (auto* group = dynamic_cast<QGroupBox*>(item))
        group->setTitle(text);
}

// A drop-down list does answer here, with its current entry. An unknown id and a control without
// text both give an empty string.
QString CDialog::GetDlgItemText(int id) const
{
    QWidget* item = GetDlgItem(id);
    if (auto* edit = dynamic_cast<QLineEdit*>(item))
        return edit->text();
    if (auto* combo = dynamic_cast<QComboBox*>(item))
        return combo->currentText();
    if (auto* lines = dynamic_cast<QPlainTextEdit*>(item))
        return ScreenLinesToCrLf(lines->toPlainText());
    if (auto* button = dynamic_cast<QAbstractButton*>(item))
        return button->text();
    if (auto* label = dynamic_cast<QLabel*>(item))
        return label->text();
    if (auto* group = dynamic_cast<QGroupBox*>(item))
        return group->title();
    return {};
}

void CDialog::SetDlgItemCp932(int id, std::string_view text)
{
    SetDlgItemText(id, Cp932ToScreen(text));
}

std::optional<std::string> CDialog::GetDlgItemCp932(int id) const
{
    return ScreenToCp932(GetDlgItemText(id));
}

void CDialog::CheckDlgButton(int id, bool checked)
{
    if (auto* button = Item<QAbstractButton>(id))
        button->setChecked(checked);
}

void CDialog::SetDlgItemPath(int id, std::string_view name)
{
    if (auto* edit = Item<QLineEdit>(id))
        SetPathText(edit, name);
}

std::string CDialog::GetDlgItemPath(int id) const
{
    const auto* edit = Item<QLineEdit>(id);
    return edit ? PathText(edit) : std::string();
}

bool CDialog::IsDlgButtonChecked(int id) const
{
    const auto* button = Item<QAbstractButton>(id);
    return button && button->isChecked();
}

void CDialog::CheckRadioButton(int firstId, int lastId, int checkId)
{
    // Goes by id in the ordered map, not by radio group: with 20, 22 and 21, button 21 is checked
    // and 20 and 22 are unchecked. Other kinds of control in the range are skipped, and a checkId
    // outside it leaves them all unchecked.
    for (auto it = controls_.lower_bound(firstId); it != controls_.end() && it->first <= lastId; ++it)
        if (dynamic_cast<QRadioButton*>(it->second))
            CheckDlgButton(it->first, it->first == checkId);
}

void CDialog::EnableDlgItem(int id, bool enable)
{
    if (QWidget* item = GetDlgItem(id))
        item->setEnabled(enable);
}

void CDialog::ShowDlgItem(int id, bool show)
{
    if (QWidget* item = GetDlgItem(id))
        item->setVisible(show);
}

// The rectangle is in the dialog's coordinates and includes the shift below the menu, so it can go
// straight back into MoveItem but differs from the template's numbers.
QRect CDialog::ItemRect(int id) const
{
    const QWidget* item = GetDlgItem(id);
    return item ? item->geometry() : QRect();
}

void CDialog::MoveItem(int id, const QRect& rect)
{
    if (QWidget* item = GetDlgItem(id))
        item->setGeometry(rect);
}

void CDialog::SetCaptions(std::span<const CaptionEntry> captions)
{
    for (const CaptionEntry& caption : captions)
        SetDlgItemText(caption.controlId, app_.Strings().Text(caption.stringId));
}

// Other ids end here without effect. An override has to pass IDOK and IDCANCEL on to this one, or
// OK, Cancel and Escape stop working.
void CDialog::OnCommand(int id)
{
    if (id == IDOK)
        OnOK();
    else if (id == IDCANCEL)
        OnCancel();
}

// Qt offers a key to the focused control first; it arrives here when that control ignores it.
void CDialog::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Escape:
        event->accept();
        if (!template_.child) {
            OnCommand(IDCANCEL);
        } else if (CDialog* holder = HoldingDialog()) {
            // A page's Escape is the Cancel of the dialog that holds it, which closes as its
            // Cancel button does; a page held by no dialog takes it without effect.
            holder->OnCommand(IDCANCEL);
        }
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        event->accept();
        PressDefaultButton();
        return;
    default:
        QWidget::keyPressEvent(event);
    }
}

CDialog* CDialog::HoldingDialog() const
{
    // Pages inside pages are passed over, as are plain widgets such as a tab control, until a
    // dialog that is not a child is met.
    for (QWidget* above = parentWidget(); above; above = above->parentWidget())
        if (auto* dialog = dynamic_cast<CDialog*>(above); dialog && !dialog->template_.child)
            return dialog;
    return nullptr;
}

void CDialog::PressDefaultButton()
{
    // A focused push button takes Enter before OK does, and when it is disabled nothing is
    // pressed. Focus on a check box or radio button does not count, so Enter goes on to OK.
    if (auto* focused = dynamic_cast<QPushButton*>(focusWidget()); focused && isAncestorOf(focused)) {
        if (focused->isEnabled())
            focused->click();
        return;
    }
    QWidget* ok = GetDlgItem(IDOK);
    // A dialog without an OK control still gets its OnOK on Enter.
    if (!ok) {
        OnCommand(IDOK);
        return;
    }
    // A disabled or hidden OK refuses what the dialog's input stands at, and so does Enter.
    if (!ok->isEnabled() || ok->isHidden())
        return;
    // The click takes the same way as the mouse, through clicked to OnCommand.
    if (auto* button = dynamic_cast<QAbstractButton*>(ok))
        button->click();
    else
        OnCommand(IDOK);
}

void CDialog::closeEvent(QCloseEvent* event)
{
    // The window closes only if the dialog has ended, so an OnClose that does not end it keeps it
    // open. One that has already ended is not asked again.
    if (!ended_)
        OnClose();
    if (ended_)
        event->accept();
    else
        event->ignore();
}
