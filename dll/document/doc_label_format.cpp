/*
 * Fills label texts that serve as formats, with one scanner deciding what counts as a conversion.
 * FormatDocText copies the text between conversions, has ConversionAt measure each '%', and gives
 * a match to AppendConversion together with the next argument of the same kind.
 * DocFormatConversions walks a format with the same scanner, so its list of kinds agrees with what
 * the formatter would fill. printf is reached only with a single conversion already checked here,
 * never with a whole label.
 */
#include "dll/document/doc_label_format.h"

#include <charconv>
#include <cstdio>
#include <vector>

#include "dll/tables/label_table.h"

namespace {

constexpr std::string_view kFlags = "-+ #0";
constexpr size_t kMaxDigits = 3; // a wider width or precision is no conversion of ours

// A length of 0 is the sign for "no conversion here"; the other members then mean nothing.
struct Conversion {
    size_t length = 0; // from the '%' to the conversion letter, both included
    char kind = 0;     // 'd' or 's'
    bool plain = false; // no flags, width or precision
};

size_t CountDigits(std::string_view text, size_t at)
{
    size_t n = 0;
    while (at + n < text.size() && text[at + n] >= '0' && text[at + n] <= '9')
        ++n;
    return n;
}

// The conversion that starts at text[at] == '%'; length 0 when there is none.
Conversion ConversionAt(std::string_view text, size_t at)
{
    size_t i = at + 1;
    // Flags go first, so a leading '0' is taken as a flag and not as part of the width.
    while (i < text.size() && kFlags.find(text[i]) != std::string_view::npos)
        ++i;
    const size_t width = CountDigits(text, i);
    if (width > kMaxDigits)
        return {};
    i += width;
    // A '.' without digits is accepted too, as printf does.
    if (i < text.size() && text[i] == '.') {
        const size_t precision = CountDigits(text, i + 1);
        if (precision > kMaxDigits)
            return {};
        i += 1 + precision;
    }
    if (i >= text.size())
        return {};
    const char letter = text[i];
    // Length modifiers are not recognised, so "%ld" stays in the text as written.
    if (letter != 'd' && letter != 'i' && letter != 's')
        return {};
    // In "M%03d(" with at = 1 the letter sits at index 4, which gives length 4, kind 'd' and not
    // plain. An 'i' is folded into 'd' here.
    return {i + 1 - at, letter == 's' ? 's' : 'd', i == at + 1};
}

// "%0Nd" (the zero-padded numbers of steps, modules and rows): the flag "0" and a width only.
bool IsZeroPadOnly(std::string_view spec)
{
    // The three characters taken off are '%', '0' and the letter; digits must fill all the rest,
    // so "%03d" passes and "%0.3d" does not.
    return spec.size() >= 4 && spec[1] == '0' && CountDigits(spec, 2) == spec.size() - 3;
}

size_t ParseWidth(std::string_view digits)
{
    // Cannot overflow, because ConversionAt has already refused more than three digits.
    size_t width = 0;
    for (const char c : digits)
        width = width * 10 + static_cast<size_t>(c - '0');
    return width;
}

// As printf's "%0*lld": the sign, then zeros up to the width, then the digits.
void AppendZeroPadded(std::string& out, int64_t number, size_t width)
{
    char digits[24];
    const char* const end = std::to_chars(digits, digits + sizeof digits, number).ptr;
    const char* first = digits;
    // The sign goes out before the zeros but still counts in length: -5 at width 3 has length 2,
    // gets one zero and becomes "-05".
    if (*first == '-')
        out.push_back(*first++);
    const size_t length = static_cast<size_t>(end - digits);
    if (width > length)
        out.append(width - length, '0');
    out.append(first, end);
}

void AppendConversion(std::string& out, std::string_view spec, const Conversion& c, const DocFormatArg& arg)
{
    if (c.kind == 's') {
        if (c.plain) {
            out.append(arg.Text());
            return;
        }
        // snprintf needs terminated strings and a view promises no terminator, hence the two
        // copies.
        const std::string format(spec);
        const std::string text(arg.Text());
        // The first call only measures; the buffer is then sized to fit, with one byte for the
        // terminator.
        const int n = std::snprintf(nullptr, 0, format.c_str(), text.c_str());
        if (n <= 0)
            return;
        std::vector<char> buffer(static_cast<size_t>(n) + 1);
        std::snprintf(buffer.data(), buffer.size(), format.c_str(), text.c_str());
        out.append(buffer.data(), static_cast<size_t>(n));
        return;
    }
    if (c.plain) {
        char digits[24];
        const auto result = std::to_chars(digits, digits + sizeof digits, arg.Number());
        out.append(digits, result.ptr);
        return;
    }
    char buffer[64]; // width and precision have at most three digits each
    if (IsZeroPadOnly(spec)) {
        // Below the buffer's size, so that the text is whole here as it is there.
        const size_t width = ParseWidth(spec.substr(2, spec.size() - 3));
        if (width < sizeof buffer) {
            AppendZeroPadded(out, arg.Number(), width);
            return;
        }
    }
    // The letter is replaced by "lld" to match the 64-bit argument, so "%5d" and "%5i" both become
    // "%5lld".
    std::string format(spec.substr(0, spec.size() - 1));
    format += "lld";
    const int n = std::snprintf(buffer, sizeof buffer, format.c_str(), static_cast<long long>(arg.Number()));
    // snprintf returns the length the full text would need, so the count is capped at the 63
    // characters the buffer can hold.
    if (n > 0)
        out.append(buffer, static_cast<size_t>(n) < sizeof buffer ? static_cast<size_t>(n) : sizeof buffer - 1);
}

} // namespace

std::string FormatDocText(std::string_view format, std::span<const DocFormatArg> args)
{
    std::string out;
    out.reserve(format.size() + 16);
    size_t next = 0;
    size_t i = 0;
    while (i < format.size()) {
        const size_t percent = format.find('%', i);
        if (percent == std::string_view::npos) {
            out.append(format.substr(i));
            break;
        }
        out.append(format.substr(i, percent - i));
        // Tested before ConversionAt, which would reject the second '%' and let both through as
        // text.
        if (percent + 1 < format.size() && format[percent + 1] == '%') {
            out.push_back('%');
            i = percent + 2;
            continue;
        }
        const Conversion c = ConversionAt(format, percent);
        if (c.length == 0) {
            // Only the '%' is consumed; the characters after it are scanned again as ordinary
            // text.
            out.push_back('%');
            i = percent + 1;
            continue;
        }
        const std::string_view spec = format.substr(percent, c.length);
        // A mismatch leaves next where it is, so the argument waits for a later conversion: "%s
        // %d" with the single argument 5 gives "%s 5".
        if (next < args.size() && args[next].IsText() == (c.kind == 's'))
            AppendConversion(out, spec, c, args[next++]);
        else
            out.append(spec);
        i = percent + c.length;
    }
    return out;
}

std::string FormatDocText(std::string_view format, std::initializer_list<DocFormatArg> args)
{
    return FormatDocText(format, std::span<const DocFormatArg>(args.begin(), args.size()));
}

std::string FormatDocLabel(int id, std::initializer_list<DocFormatArg> args)
{
    return FormatDocText(GetLabelText(id), args);
}

std::string DocFormatConversions(std::string_view format)
{
    std::string kinds;
    for (size_t i = 0; i < format.size(); ++i) {
        if (format[i] != '%')
            continue;
        if (i + 1 < format.size() && format[i + 1] == '%') {
            ++i;
            continue;
        }
        const Conversion c = ConversionAt(format, i);
        if (c.length != 0) {
            kinds.push_back(c.kind);
            // One less than the length, since the loop's own ++i supplies the last step.
            i += c.length - 1;
        }
    }
    return kinds;
}
