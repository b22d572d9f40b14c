#include "Pulsewick/timeout_edit.h"

#include <algorithm>

#include <QLineEdit>
#include <QValidator>

#include "platform/numbers.h"

namespace {

class DigitsUpTo : public QValidator {
public:
    DigitsUpTo(int32_t upper, QObject* parent) : QValidator(parent), upper_(upper) {}

    State validate(QString& text, int&) const override
    {
        if (text.isEmpty())
            return Intermediate;
        return ParseDigitsUpTo(text.toStdString(), upper_) ? Acceptable : Invalid;
    }

private:
    int32_t upper_;
};

} // namespace

void LimitTimeoutEdit(QLineEdit* edit, int32_t upper)
{
    const QValidator* before = edit->validator();
    edit->setValidator(new DigitsUpTo(upper, edit));
    delete before;
}

void ShowTimeout(QLineEdit* edit, int64_t value, int32_t upper)
{
    edit->setText(QString::number(std::clamp<int64_t>(value, 0, upper)));
}

int32_t ReadTimeout(QLineEdit* edit)
{
    if (edit->text().isEmpty())
        edit->setText(QStringLiteral("0"));
    return ParseLong32(edit->text().toStdString());
}
