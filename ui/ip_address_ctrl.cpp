#include "ui/ip_address_ctrl.h"

#include <algorithm>
#include <utility>

#include <QApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QValidator>

#include "ui/layer_strings.h"

namespace {

constexpr int kFields = 4;
constexpr int kMaxByte = 255;
constexpr int kMaxDigits = 3;

// A text of dotted numbers of up to three digits each, at most that many of them.
bool DottedNumbers(const QString& text, int most)
{
    const QStringList parts = text.split(QLatin1Char('.'));
    if (parts.size() > most)
        return false;
    for (const QString& part : parts) {
        if (part.size() > kMaxDigits)
            return false;
        for (const QChar c : part)
            if (c < QLatin1Char('0') || c > QLatin1Char('9'))
                return false;
    }
    return true;
}

// Four numbers between dots, none left out.
bool WholeAddress(const QString& text)
{
    return text.count(QLatin1Char('.')) == kFields - 1 && DottedNumbers(text, kFields) &&
           !text.split(QLatin1Char('.')).contains(QString());
}

// What an edit put into the field: the field before it replaced its selection, or inserted at
// its cursor, with the text after it. Empty when the text after it is no such edit of the
// text before (a text set whole).
QString InsertedText(const CIpAddressCtrl::FieldState& before, const QString& after)
{
    const qsizetype start = before.start;
    const qsizetype keptEnd = before.text.size() - start - before.removed;
    const qsizetype length = after.size() - start - keptEnd;
    if (start < 0 || keptEnd < 0 || length <= 0 || after.left(start) != before.text.left(start) ||
        after.right(keptEnd) != before.text.right(keptEnd))
        return {};
    return after.mid(start, length);
}

// A field's text: up to three digits; and, pasted or dropped, a dotted run of such numbers
// for this field and as many of those after it as there are, or a whole address, which
// replaces what the field held. Blanks around it are dropped.
class FieldValidator : public QValidator {
public:
    FieldValidator(int fieldsAfter, const CIpAddressCtrl::FieldState& before, QObject* parent)
        : QValidator(parent), fieldsAfter_(fieldsAfter), before_(before)
    {
    }

    State validate(QString& text, int& pos) const override
    {
        // The field takes a replaced text in and asks again, before its text before the edit
        // is updated: the replacement is taken as it is.
        if (const QString replaced = std::exchange(replacement_, QString()); !replaced.isEmpty() && text == replaced)
            return Acceptable;
        const QString inserted = InsertedText(before_, text).trimmed();
        if (inserted != text && WholeAddress(inserted)) {
            text = inserted;
            pos = static_cast<int>(text.size());
            replacement_ = inserted;
            return Acceptable;
        }
        const QString trimmed = text.trimmed();
        if (trimmed != text) {
            pos = std::min(pos, static_cast<int>(trimmed.size()));
            text = trimmed;
        }
        return DottedNumbers(text, fieldsAfter_ + 1) || WholeAddress(text) ? Acceptable : Invalid;
    }

private:
    int fieldsAfter_;
    const CIpAddressCtrl::FieldState& before_; // the field before the edit
    mutable QString replacement_;
};

} // namespace

CIpAddressCtrl::CIpAddressCtrl(QWidget* parent, LanguageId language, Teller tell)
    : QWidget(parent), language_(language), tell_(std::move(tell))
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    for (int index = 0; index < kFields; ++index) {
        if (index > 0)
            layout->addWidget(new QLabel(QStringLiteral("."), this));
        auto* field = new QLineEdit(this);
        field->setAlignment(Qt::AlignCenter);
        // The validator holds a typed field to three digits; a pasted address is longer.
        field->setValidator(new FieldValidator(kFields - 1 - index, before_[static_cast<size_t>(index)], field));
        field->setObjectName(QStringLiteral("field%1").arg(index));
        field->installEventFilter(this);
        // Tab stops at the first field only; the others take the focus by a click or a key of
        // the control's own.
        if (index > 0)
            field->setFocusPolicy(Qt::ClickFocus);
        layout->addWidget(field, 1);
        fields_[static_cast<size_t>(index)] = field;
        connect(field, &QLineEdit::textEdited, this,
                [this, index](const QString& text) { OnFieldEdited(index, text); });
        // The field as an edit meets it: every change of its text, cursor or selection kept.
        const auto keep = [this, index] { KeepFieldState(index); };
        connect(field, &QLineEdit::textChanged, this, keep);
        connect(field, &QLineEdit::cursorPositionChanged, this, keep);
        connect(field, &QLineEdit::selectionChanged, this, keep);
        connect(field, &QLineEdit::editingFinished, this, [this, index] { ClampField(index); });
    }
}

void CIpAddressCtrl::OnFieldEdited(int index, const QString& text)
{
    if (text.contains(QLatin1Char('.'))) {
        // A dotted address: its numbers into this field and the ones after it; a whole
        // address into all four.
        const QStringList parts = text.split(QLatin1Char('.'));
        const int first = parts.size() == kFields ? 0 : index;
        int last = first;
        for (qsizetype part = 0; part < parts.size(); ++part) {
            last = first + static_cast<int>(part);
            fields_[static_cast<size_t>(last)]->setText(parts[part]);
        }
        // Every number filled in is a field ended: each one above 255 is told, and the last
        // told keeps the focus; else the focus goes on to the last field filled.
        bool told = false;
        for (int filled = first; filled <= last; ++filled)
            told = ClampField(filled) || told;
        if (!told) {
            Field(last)->setFocus();
            Field(last)->end(false);
        }
    } else if (text.size() == kMaxDigits && index < kFields - 1) {
        // The third digit finishes a field, as a point typed after it would.
        if (MoveOn(index))
            movedOnTo_ = index + 1;
    }
    if (onChange_)
        onChange_();
}

void CIpAddressCtrl::KeepFieldState(int index)
{
    const QLineEdit* field = Field(index);
    FieldState& state = before_[static_cast<size_t>(index)];
    state.text = field->text();
    state.start = field->hasSelectedText() ? field->selectionStart() : field->cursorPosition();
    state.removed = field->hasSelectedText() ? static_cast<int>(field->selectedText().size()) : 0;
}

bool CIpAddressCtrl::MoveOn(int from)
{
    if (ClampField(from))
        return false;
    FocusField(from + 1);
    return true;
}

bool CIpAddressCtrl::focusNextPrevChild(bool next)
{
    // Shift+Tab leaves the control from any field as from its first: the fields after it
    // hold no Tab stop of their own (Tab passes them by without this).
    QWidget* focused = QApplication::focusWidget();
    if (!next && focused != Field(0) && isAncestorOf(focused)) {
        Field(0)->setFocus(Qt::OtherFocusReason);
        // A number told about as the field was left keeps the focus in its field.
        if (QApplication::focusWidget() != Field(0))
            return true;
    }
    return QWidget::focusNextPrevChild(next);
}

bool CIpAddressCtrl::CrossField(int index, int key)
{
    QLineEdit* field = Field(index);
    if (field->hasSelectedText())
        return false;
    if ((key == Qt::Key_Backspace || key == Qt::Key_Left) && field->cursorPosition() == 0 && index > 0) {
        Field(index - 1)->setFocus(Qt::OtherFocusReason);
        Field(index - 1)->end(false);
        return true;
    }
    if (key == Qt::Key_Right && field->cursorPosition() == field->text().size() && index < kFields - 1) {
        Field(index + 1)->setFocus(Qt::OtherFocusReason);
        Field(index + 1)->home(false);
        return true;
    }
    return false;
}

bool CIpAddressCtrl::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress)
        return QWidget::eventFilter(watched, event);
    const auto found = std::find(fields_.begin(), fields_.end(), watched);
    if (found == fields_.end())
        return QWidget::eventFilter(watched, event);
    const int index = static_cast<int>(found - fields_.begin());
    const bool justMovedOn = movedOnTo_ == index;
    movedOnTo_ = -1;
    const auto* key = static_cast<QKeyEvent*>(event);
    if (!(key->modifiers() & ~Qt::KeyboardModifiers(Qt::KeypadModifier)) && CrossField(index, key->key()))
        return true;
    // Enter ends the field before it reaches the dialog: a number told about keeps the user in
    // the field instead of pressing the dialog's button.
    if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && ClampField(index))
        return true;
    if (key->text() != QStringLiteral("."))
        return QWidget::eventFilter(watched, event);
    // A point ends a field that holds a number; in a blank field, or as the separator after
    // a third digit that moved on already, it is taken without moving.
    if (!justMovedOn && !Field(index)->text().isEmpty() && index < kFields - 1)
        MoveOn(index);
    return true;
}

bool CIpAddressCtrl::ClampField(int index)
{
    QLineEdit* field = fields_[static_cast<size_t>(index)];
    const QString typed = field->text();
    if (typed.isEmpty() || typed.toInt() <= kMaxByte)
        return false;
    // The field holds what it takes before the box is up, so that the focus the box takes
    // finds nothing more to tell.
    field->setText(QString::number(kMaxByte));
    if (onChange_)
        onChange_();
    if (tell_)
        tell_(LayerStrings(language_)
                  .Text(IDS_LAYER_NUMBER_OUT_OF_RANGE)
                  .arg(typed, QString::number(0), QString::number(kMaxByte)));
    FocusField(index);
    return true;
}

void CIpAddressCtrl::FocusField(int index)
{
    Field(index)->setFocus();
    Field(index)->selectAll();
}

void CIpAddressCtrl::SetAddress(const std::array<uint8_t, 4>& address)
{
    for (size_t index = 0; index < fields_.size(); ++index)
        fields_[index]->setText(QString::number(address[index]));
}

int CIpAddressCtrl::GetAddress(std::array<uint8_t, 4>& address) const
{
    int filled = 0;
    for (size_t index = 0; index < fields_.size(); ++index) {
        const QString text = fields_[index]->text();
        address[index] = static_cast<uint8_t>(std::min(text.toInt(), kMaxByte));
        if (!text.isEmpty())
            ++filled;
    }
    return filled;
}

void CIpAddressCtrl::ClearAddress()
{
    for (QLineEdit* field : fields_)
        field->clear();
}

bool CIpAddressCtrl::IsBlank() const
{
    return std::all_of(fields_.begin(), fields_.end(), [](const QLineEdit* field) { return field->text().isEmpty(); });
}

int CIpAddressCtrl::BlankField() const
{
    const auto blank =
        std::find_if(fields_.begin(), fields_.end(), [](const QLineEdit* field) { return field->text().isEmpty(); });
    return blank == fields_.end() ? -1 : static_cast<int>(blank - fields_.begin());
}
