#include "ui/ip_address_ctrl.h"

#include <algorithm>

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>

namespace {

constexpr int kMaxByte = 255;

} // namespace

CIpAddressCtrl::CIpAddressCtrl(QWidget* parent) : QWidget(parent)
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    for (int index = 0; index < 4; ++index) {
        if (index > 0)
            layout->addWidget(new QLabel(QStringLiteral("."), this));
        auto* field = new QLineEdit(this);
        field->setAlignment(Qt::AlignCenter);
        field->setMaxLength(3);
        field->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,3}")), field));
        field->setObjectName(QStringLiteral("field%1").arg(index));
        layout->addWidget(field, 1);
        fields_[static_cast<size_t>(index)] = field;
        connect(field, &QLineEdit::textEdited, this, [this, index](const QString& text) {
            // The third digit finishes a field, as a point typed after it would.
            if (text.size() == 3 && index < 3) {
                ClampField(index);
                fields_[static_cast<size_t>(index) + 1]->setFocus();
                fields_[static_cast<size_t>(index) + 1]->selectAll();
            }
            if (onChange_)
                onChange_();
        });
        connect(field, &QLineEdit::editingFinished, this, [this, index] { ClampField(index); });
    }
}

void CIpAddressCtrl::ClampField(int index)
{
    QLineEdit* field = fields_[static_cast<size_t>(index)];
    if (!field->text().isEmpty() && field->text().toInt() > kMaxByte) {
        field->setText(QString::number(kMaxByte));
        if (onChange_)
            onChange_();
    }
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
    for (const QLineEdit* field : fields_)
        if (!field->text().isEmpty())
            return false;
    return true;
}
