/*
 * Escapes bytes one by one, so 0x07 becomes the four characters \x07 and a character of several
 * bytes gets one escape for each.
 */
#include "sim/sim_text.h"

#include "platform/format.h"

std::string Escaped(std::string_view bytes)
{
    std::string text;
    for (const char c : bytes) {
        // Unsigned, so that bytes from 0x80 up give two hex digits.
        const auto u = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\')
            text.append(1, '\\').append(1, c);
        else if (c == '\r')
            text += "\\r";
        else if (c == '\n')
            text += "\\n";
        else if (u < 0x20 || u > 0x7E)
            text += Format("\\x%02X", u);
        else
            text += c;
    }
    return text;
}
