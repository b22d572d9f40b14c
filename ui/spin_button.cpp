/*
 * Arrow clicks and plain Up or Down keys in the buddy both end in Step, which asks the handler and
 * then rewrites the buddy's text. The number is held in that text alone and parsed again at each
 * step, so what the user typed counts. SetRange leaves the text as it is; a number outside the
 * range is brought in by the next step.
 */
#include "ui/spin_button.h"

#include <algorithm>

#include <QKeyEvent>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

#include "ui/screen_text.h"

CSpinButton::CSpinButton(QWidget* parent, QLineEdit* buddy, bool setsBuddyNumber, DeltaHandler onDelta)
    : QWidget(parent), buddy_(buddy), setsBuddyNumber_(setsBuddyNumber), onDelta_(std::move(onDelta))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    for (const int delta : {1, -1}) {
        auto* arrow = new QToolButton(this);
        arrow->setArrowType(delta > 0 ? Qt::UpArrow : Qt::DownArrow);
        arrow->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        arrow->setFocusPolicy(Qt::NoFocus);
        connect(arrow, &QToolButton::clicked, this, [this, delta] { Step(delta); });
        layout->addWidget(arrow);
    }
    if (buddy_)
        buddy_->installEventFilter(this);
}

bool CSpinButton::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == buddy_ && event->type() == QEvent::KeyPress && isEnabled()) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // The keypad flag is ignored because some platforms set it for arrow keys; with Shift,
        // Ctrl or Alt the key goes on to the edit.
        const bool plain = !(key->modifiers() & ~Qt::KeyboardModifiers(Qt::KeypadModifier));
        if (plain && (key->key() == Qt::Key_Up || key->key() == Qt::Key_Down)) {
            Step(key->key() == Qt::Key_Up ? 1 : -1);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void CSpinButton::SetRange(int lower, int upper)
{
    lower_ = lower;
    upper_ = upper;
}

void CSpinButton::Step(int delta)
{
    if (!isEnabled() || (onDelta_ && onDelta_(delta)))
        return;
    if (!setsBuddyNumber_ || !buddy_)
        return;
    // The sum is 64-bit so that a step from the largest int can't overflow. With 0 to 100, 100 + 1
    // gives 101: wrapping shows 0, otherwise the clamp shows 100. The clamp needs lower_ <=
    // upper_.
    const int64_t moved = int64_t{ParseScreenLong32(buddy_->text())} + delta;
    if (wrap_ && moved > upper_)
        buddy_->setText(QString::number(lower_));
    else if (wrap_ && moved < lower_)
        buddy_->setText(QString::number(upper_));
    else
        buddy_->setText(QString::number(std::clamp<int64_t>(moved, lower_, upper_)));
}
