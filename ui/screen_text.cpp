#include "ui/screen_text.h"

#include <QByteArray>
#include <QFile>

#include "platform/cp932.h"
#include "platform/cp932_chars.h"

QString Cp932ToScreen(std::string_view cp932)
{
    if (const auto whole = Cp932ToUtf8(cp932))
        return QString::fromStdString(*whole);
    QString text;
    for (size_t pos = 0; pos < cp932.size();) {
        const size_t length = Cp932CharLength(cp932, pos);
        const auto one = Cp932ToUtf8(cp932.substr(pos, length));
        text += one ? QString::fromStdString(*one) : QString(QChar::ReplacementCharacter);
        pos += length;
    }
    return text;
}

std::optional<std::string> ScreenToCp932(const QString& text)
{
    return Utf8ToCp932(text.toStdString());
}

QString FileNameToScreen(std::string_view name)
{
    return QFile::decodeName(QByteArray(name.data(), static_cast<qsizetype>(name.size())));
}

std::string ScreenToFileName(const QString& text)
{
    return QFile::encodeName(text).toStdString();
}

namespace {

// A CR that ends no line (a sensor reply ends with one) breaks no line in a multi-line edit
// either; the screen shows it as this arrow so the text reads back exactly as it was set.
// Code page 932 has no such character, and the common desktop fonts draw it (the control
// picture U+240D is in none of them and showed as an empty box).
constexpr char16_t kLoneCr = u'\u21B5';

} // namespace

QString CrLfToScreenLines(const QString& text)
{
    QString lines = text;
    lines.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    lines.replace(QChar(u'\r'), QChar(kLoneCr));
    return lines;
}

QString ScreenLinesToCrLf(const QString& text)
{
    QString lines = text;
    lines.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
    lines.replace(QChar(kLoneCr), QChar(u'\r'));
    return lines;
}
