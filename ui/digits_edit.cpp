#include "ui/digits_edit.h"

#include <algorithm>

#include <QEvent>
#include <QValidator>

#include "ui/screen_text.h"

namespace {

// Judges each text the edit is to take: the user's changes by the edit's rule; the program's
// texts are never refused, so that the edit's own undo of a refused change always runs (an
// edit that holds a refused text takes whatever is typed next).
class DigitsValidator : public QValidator {
public:
    explicit DigitsValidator(CDigitsEdit& edit) : QValidator(&edit), edit_(edit) {}

    State validate(QString& text, int& /*pos*/) const override
    {
        if (edit_.HoldsDigits(text))
            return Acceptable;
        if (!edit_.InUserInput() || edit_.TakesInput(edit_.TextBeforeInput(), text))
            return Intermediate;
        return Invalid;
    }

private:
    CDigitsEdit& edit_;
};

// Whether `shorter` is `longer` with some of its characters taken out.
bool OnlyTakesAway(const QString& longer, const QString& shorter)
{
    if (shorter.size() >= longer.size())
        return false;
    qsizetype at = 0;
    for (const QChar c : longer)
        if (at < shorter.size() && shorter[at] == c)
            ++at;
    return at == shorter.size();
}

bool IsUserInput(QEvent::Type type)
{
    switch (type) {
    case QEvent::KeyPress:
    case QEvent::InputMethod:
    case QEvent::Drop:
    case QEvent::ContextMenu:       // the menu's paste, undo and delete
    case QEvent::MouseButtonRelease: // the selection pasted by the middle button
        return true;
    default:
        return false;
    }
}

} // namespace

CDigitsEdit::CDigitsEdit(const QString& text, QWidget* parent) : QLineEdit(text, parent)
{
    setValidator(new DigitsValidator(*this));
}

bool CDigitsEdit::HoldsDigits(const QString& text) const
{
    return text.isEmpty() || ParseScreenDigitsUpTo(text, upper_).has_value();
}

bool CDigitsEdit::TakesInput(const QString& before, const QString& after) const
{
    return after == before || HoldsDigits(after) || OnlyTakesAway(before, after);
}

bool CDigitsEdit::event(QEvent* event)
{
    if (inUserInput_ || !IsUserInput(event->type()))
        return QLineEdit::event(event);
    before_ = text();
    inUserInput_ = true;
    const bool handled = QLineEdit::event(event);
    inUserInput_ = false;
    // An undo or redo is not undone by the edit itself when refused: put the text back.
    if (!TakesInput(before_, text())) {
        const int cursor = cursorPosition();
        setText(before_);
        setCursorPosition(std::min(cursor, static_cast<int>(before_.size())));
    }
    return handled;
}
