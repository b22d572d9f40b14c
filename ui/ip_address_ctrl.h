#pragma once
// The four-field IPv4 address control: four number fields of 0 to 255 between dots, each
// taking up to three digits; a typed number above 255 becomes 255 when the field is left,
// and typing the third digit or a point moves on to the next field.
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

    // Called whenever the user changes a field.
    void SetChangeHandler(std::function<void()> handler) { onChange_ = std::move(handler); }

    QLineEdit* Field(int index) const { return fields_[static_cast<size_t>(index)]; }

private:
    void ClampField(int index);

    std::array<QLineEdit*, 4> fields_{};
    std::function<void()> onChange_;
};
