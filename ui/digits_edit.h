#pragma once
// The digits-only edit of the dialogs: what the user types, pastes or drops is taken only
// when the text stays decimal digits alone whose number is at most the edit's bound (no bound
// unless one is set), or when it only takes characters away. A text the program sets stands
// as it is, and whatever it holds, the user's input is held to that rule from then on.
#include <cstdint>
#include <limits>

#include <QLineEdit>

class CDigitsEdit : public QLineEdit {
public:
    explicit CDigitsEdit(const QString& text, QWidget* parent = nullptr);

    // The largest number the user may type.
    void SetUpper(int64_t upper) { upper_ = upper; }
    int64_t Upper() const { return upper_; }

    // Whether the user's change from `before` to `after` is taken.
    bool TakesInput(const QString& before, const QString& after) const;
    // Whether the text is digits alone within the bound (or empty).
    bool HoldsDigits(const QString& text) const;
    // True while the edit handles the user's input; the text it held when that began.
    bool InUserInput() const { return inUserInput_; }
    const QString& TextBeforeInput() const { return before_; }

protected:
    bool event(QEvent* event) override;

private:
    int64_t upper_ = std::numeric_limits<int64_t>::max();
    bool inUserInput_ = false;
    QString before_;
};
