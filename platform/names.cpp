#include "platform/names.h"

#include "platform/cp932.h"

namespace {

unsigned char Fold(unsigned char c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<unsigned char>(c - 'A' + 'a') : c;
}

} // namespace

int CompareNamesNoCase(std::string_view a, std::string_view b)
{
    size_t i = 0;
    bool trailA = false; // the next byte of a is the second byte of a two-byte character
    while (i < a.size() && i < b.size()) {
        const auto ca = static_cast<unsigned char>(a[i]);
        const auto cb = static_cast<unsigned char>(b[i]);
        const unsigned char fa = trailA ? ca : Fold(ca);
        const unsigned char fb = trailA ? cb : Fold(cb);
        if (fa != fb)
            return fa < fb ? -1 : 1;
        trailA = !trailA && IsCp932LeadByte(ca);
        ++i;
    }
    if (a.size() == b.size())
        return 0;
    return a.size() < b.size() ? -1 : 1;
}

bool EqualsNoCase(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && CompareNamesNoCase(a, b) == 0;
}

int CompareNames(std::string_view a, std::string_view b)
{
    if (const int c = CompareNamesNoCase(a, b); c != 0)
        return c;
    const int c = a.compare(b);
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}
