#pragma once
// The four-field IPv4 address control: four number fields of 0 to 255 between dots, each
// taking up to three digits; a typed number above 255 becomes 255 when the field is left.
// Typing the third digit, or a point after a field's number, moves on to the next field (a
// point right after the third digit moved on is the separator already passed); a dotted
// address pasted into a field fills it and the fields after it, and a whole address pasted
// into any field, over its number or beside it, replaces the address.
#include <array>
#include <cstdint>
#include <functional>

#include <QWidget>

class QLineEdit;

class CIpAddressCtrl : public QWidget {
public:
    explicit CIpAddressCtrl(QWidget* parent);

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

private:
    void ClampField(int index);
    void OnFieldEdited(int index, const QString& text);
    void MoveOn(int from);
    void KeepFieldState(int index);

    std::array<QLineEdit*, 4> fields_{};
    std::array<FieldState, 4> before_{}; // each field as an edit meets it
    std::function<void()> onChange_;
    // The field the third digit of the one before moved on to, until the next key.
    int movedOnTo_ = -1;
};
