#include "ui/screen_text.h"


#include <QByteArray>

#include "platform/cp932.h"
#include "platform/cp932_chars.h"
#include "platform/name_chars.h"
#include "platform/numbers.h"
#include "platform/utf8_chars.h"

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

std::string ScreenToCp932Replacing(const QString& text)
{
    if (auto whole = ScreenToCp932(text))
        return std::move(*whole);
    std::string cp932;
    for (const char32_t point : text.toUcs4()) {
        const auto one = ScreenToCp932(QString::fromUcs4(&point, 1));
        cp932 += one ? *one : std::string("?");
    }
    return cp932;
}

int32_t ParseScreenLong32(const QString& text)
{
    return ParseLong32(text.toStdString());
}

std::optional<int64_t> ParseScreenDigitsUpTo(const QString& text, int64_t upper)
{
    return ParseDigitsUpTo(text.toStdString(), upper);
}

namespace {

// The stand-in of a byte that begins no character: U+DC00 plus the byte.
constexpr char16_t kByteStandIn = 0xDC00;

void AppendStandIns(QString& text, std::string_view bytes)
{
    for (const char byte : bytes)
        text += QChar(static_cast<char16_t>(kByteStandIn + static_cast<unsigned char>(byte)));
}

void AppendCp932Part(QString& text, std::string_view part)
{
    if (const auto whole = Cp932ToUtf8(part)) {
        text += QString::fromStdString(*whole);
        return;
    }
    for (size_t pos = 0; pos < part.size();) {
        const size_t length = Cp932CharLength(part, pos);
        const std::string_view character = part.substr(pos, length);
        if (length == 1 && static_cast<unsigned char>(character[0]) < 0x80) {
            text += QLatin1Char(character[0]);
        } else if (const auto one = Cp932ToUtf8(character); one && !one->empty()) {
            text += QString::fromStdString(*one);
        } else {
            AppendStandIns(text, character);
        }
        pos += length;
    }
}

// One part of a path, between its '/': UTF-8 throughout as its characters, else by the
// characters of code page 932, each byte that begins none as a stand-in, so that no byte of a
// character shows as a character of its own.
void AppendNamePart(QString& text, std::string_view part)
{
    if (IsUtf8(part)) {
        text += QString::fromUtf8(part.data(), static_cast<qsizetype>(part.size()));
        return;
    }
    AppendCp932Part(text, part);
}

bool IsStandIn(const QString& text, qsizetype i)
{
    const char16_t unit = text[i].unicode();
    const bool pairedLow = i > 0 && QChar::isHighSurrogate(text[i - 1].unicode());
    return unit >= kByteStandIn && unit <= kByteStandIn + 0xFF && !pairedLow;
}

} // namespace

QString FileNameToScreen(std::string_view name)
{
    QString text;
    text.reserve(static_cast<qsizetype>(name.size()));
    // A path may join parts of both encodings; each part is walked on its own.
    for (size_t start = 0;;) {
        const size_t slash = FindInName(name, "/", start);
        AppendNamePart(text, name.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start));
        if (slash == std::string_view::npos)
            return text;
        text += QLatin1Char('/');
        start = slash + 1;
    }
}

std::string TypedFileName(const QString& text)
{
    std::string name;
    QString run; // characters that are themselves, written as UTF-8 together
    const auto flush = [&] {
        name += run.toStdString();
        run.clear();
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (IsStandIn(text, i)) {
            flush();
            name += static_cast<char>(text[i].unicode() - kByteStandIn);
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

std::string ScreenToConsole(const QString& text)
{
    return text.toStdString();
}
