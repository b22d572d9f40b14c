/*
 * Shows a time-out held to its range and reads it back from the edit's text.
 */
#include "Pulsewick/timeout_edit.h"

#include <algorithm>

#include <QLineEdit>

#include "ui/screen_text.h"

void ShowTimeout(QLineEdit* edit, int64_t value, int32_t upper)
{
    // Clamped while still 64 bits wide: with upper 9999, 5000000000 shows as 9999 and -1 as 0.
    edit->setText(QString::number(std::clamp<int64_t>(value, 0, upper)));
}

int32_t ReadTimeout(QLineEdit* edit)
{
    if (edit->text().isEmpty())
        edit->setText(QStringLiteral("0"));
    return ParseScreenLong32(edit->text());
}
