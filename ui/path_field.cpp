#include "ui/path_field.h"

#include <QByteArray>
#include <QLineEdit>
#include <QVariant>

#include "ui/screen_text.h"

namespace {

// The name's bytes and the text shown for them, as properties of the field.
constexpr const char* kPathBytes = "rdaPathBytes";
constexpr const char* kPathShown = "rdaPathShown";

} // namespace

void SetPathText(QLineEdit* field, std::string_view name)
{
    const QString shown = FileNameToScreen(name);
    field->setProperty(kPathBytes, QByteArray(name.data(), static_cast<qsizetype>(name.size())));
    field->setProperty(kPathShown, shown);
    field->setText(shown);
}

void SetFieldText(QLineEdit* field, const QString& text)
{
    field->setProperty(kPathBytes, QVariant());
    field->setProperty(kPathShown, QVariant());
    field->setText(text);
}

std::string PathText(const QLineEdit* field)
{
    const QString text = field->text();
    const QVariant bytes = field->property(kPathBytes);
    const QString shown = field->property(kPathShown).toString();
    if (bytes.isValid() && text.startsWith(shown)) {
        const QByteArray kept = bytes.toByteArray();
        return std::string(kept.constData(), static_cast<size_t>(kept.size())) + TypedFileName(text.mid(shown.size()));
    }
    return TypedFileName(text);
}
