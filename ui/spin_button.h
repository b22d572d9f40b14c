#pragma once
// Up and down arrows beside an edit (its buddy). Each arrow asks the owner first, as the
// delta-position notification does; unless the owner refuses the step, a spin button that
// sets its buddy's number moves that number by one within its range. The Up and Down keys in the
// buddy press the arrows.
#include <functional>

#include <QWidget>

class QLineEdit;

class CSpinButton : public QWidget {
public:
    // Returns true to refuse the step.
    using DeltaHandler = std::function<bool(int delta)>;

    CSpinButton(QWidget* parent, QLineEdit* buddy, bool setsBuddyNumber, DeltaHandler onDelta);

    void SetRange(int lower, int upper);
    // A step past one end goes to the other end instead of stopping there.
    void SetWrap(bool wrap) { wrap_ = wrap; }
    int Lower() const { return lower_; }
    int Upper() const { return upper_; }
    QLineEdit* Buddy() const { return buddy_; }

    // What a click does: +1 for the up arrow, -1 for the down arrow.
    void Step(int delta);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLineEdit* buddy_;
    bool setsBuddyNumber_;
    DeltaHandler onDelta_;
    int lower_ = 0;
    int upper_ = 100;
    bool wrap_ = false;
};
