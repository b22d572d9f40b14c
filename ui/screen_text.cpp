#include "ui/screen_text.h"

#include <QByteArray>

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

namespace {

// The stand-in of a byte that begins no UTF-8 character: U+DC00 plus the byte.
constexpr char16_t kByteStandIn = 0xDC00;

// The length of the UTF-8 character at the position and its code point; 0 when the bytes
// there are none (a stray continuation byte, a sequence cut short, an overlong form, a
// surrogate or a point beyond U+10FFFF).
size_t Utf8CharAt(std::string_view text, size_t pos, char32_t& point)
{
    const auto byte = [&](size_t at) { return static_cast<unsigned char>(text[at]); };
    const unsigned char lead = byte(pos);
    size_t length = 0;
    char32_t lowest = 0;
    if (lead < 0x80) {
        point = lead;
        return 1;
    }
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2, lowest = 0x80, point = lead & 0x1Fu;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3, lowest = 0x800, point = lead & 0x0Fu;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4, lowest = 0x10000, point = lead & 0x07u;
    } else {
        return 0;
    }
    if (pos + length > text.size())
        return 0;
    for (size_t i = 1; i < length; ++i) {
        if ((byte(pos + i) & 0xC0u) != 0x80u)
            return 0;
        point = (point << 6) | (byte(pos + i) & 0x3Fu);
    }
    if (point < lowest || point > 0x10FFFF || (point >= 0xD800 && point <= 0xDFFF))
        return 0;
    return length;
}

} // namespace

QString FileNameToScreen(std::string_view name)
{
    QString text;
    text.reserve(static_cast<qsizetype>(name.size()));
    for (size_t pos = 0; pos < name.size();) {
        char32_t point = 0;
        const size_t length = Utf8CharAt(name, pos, point);
        if (length == 0) {
            text += QChar(static_cast<char16_t>(kByteStandIn + static_cast<unsigned char>(name[pos])));
            ++pos;
            continue;
        }
        text += QString::fromUcs4(&point, 1);
        pos += length;
    }
    return text;
}

std::string ScreenToFileName(const QString& text)
{
    std::string name;
    QString run; // characters that are themselves, written as UTF-8 together
    const auto flush = [&] {
        name += run.toStdString();
        run.clear();
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t unit = text[i].unicode();
        const bool pairedLow = i > 0 && QChar::isHighSurrogate(text[i - 1].unicode());
        if (unit >= kByteStandIn + 0x80 && unit <= kByteStandIn + 0xFF && !pairedLow) {
            flush();
            name += static_cast<char>(unit - kByteStandIn);
            continue;
        }
        run += text[i];
    }
    flush();
    return name;
}

QUrl FileNameToUrl(std::string_view name)
{
    const QByteArray bytes(name.data(), static_cast<qsizetype>(name.size()));
    return QUrl::fromEncoded(QByteArrayLiteral("file://") + bytes.toPercentEncoding("/"), QUrl::StrictMode);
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
