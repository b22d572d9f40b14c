#pragma once
// The four-field IPv4 address control: four number fields of 0 to 255 between dots, each
// taking up to three digits. A number above 255, typed or pasted, is told to the user where
// the field ends (its third digit, a point, the focus leaving it) and the field holds 255,
// selected, with the focus, for the user to type over. Typing the third digit, or a point
// after a field's number, moves on to the next field (a point right after the third digit
// moved on is the separator already passed); a dotted address pasted into a field fills it
// and the fields after it, and a whole address pasted into any field, over its number or
// beside it, replaces the address.
//
// The keyboard meets the control as one: Tab and Shift+Tab leave it from any field, and
// enter it at its first field. Backspace or Left at the start of a field, and Right at its
// end, go on into the field before or after it.
#include <array>
#include <cstdint>
#include <functional>

#include <QWidget>

#include "ui/string_table.h"

class QLineEdit;

class CIpAddressCtrl : public QWidget {
public:
    // Tells the user a text in the interface's language (as a message box).
    using Teller = std::function<void(const QString& text)>;

    CIpAddressCtrl(QWidget* parent, LanguageId language, Teller tell);

    // Every field filled with its byte, most significant first.
    void SetAddress(const std::array<uint8_t, 4>& address);
    // The bytes of the fields, a blank field read as 0; the number of fields that are not blank.
    int GetAddress(std::array<uint8_t, 4>& address) const;
    void ClearAddress();
    bool IsBlank() const;
    // The first field that holds no number, -1 when all four do: such an address is not one.
    int BlankField() const;
    // Gives the field the keyboard focus with its text selected.
    void FocusField(int index);

    // Called whenever the user changes a field.
    void SetChangeHandler(std::function<void()> handler) { onChange_ = std::move(handler); }

    QLineEdit* Field(int index) const { return fields_[static_cast<size_t>(index)]; }

    // A field's text with its selection, or its cursor when nothing is selected: what an edit
    // replaces or inserts at.
    struct FieldState {
        QString text;
        int start = 0;
        int removed = 0;
    };

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool focusNextPrevChild(bool next) override;

private:
    // A number above 255 in the field becomes 255, told and selected with the focus; false
    // when the field's number stands.
    bool ClampField(int index);
    // Backspace, Left and Right at a field's edge; true when the key went on to another field.
    bool CrossField(int index, int key);
    void OnFieldEdited(int index, const QString& text);
    // Ends the field and goes on to the next one; false when the field keeps the focus.
    bool MoveOn(int from);
    void KeepFieldState(int index);

    std::array<QLineEdit*, 4> fields_{};
    std::array<FieldState, 4> before_{}; // each field as an edit meets it
    std::function<void()> onChange_;
    LanguageId language_;
    Teller tell_;
    // The field the third digit of the one before moved on to, until the next key.
    int movedOnTo_ = -1;
};
