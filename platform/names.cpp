#include "platform/names.h"

#include "platform/name_chars.h"

namespace {

// The bytes of a name as the comparison sees them, walked by characters as its source says
// (WalksAsUtf8): by UTF-8 characters, or by code page 932 characters (a lead byte with its
// trail byte; a byte left over stands alone). A character of one byte is folded to lower case
// when it is an ASCII capital; the bytes of a longer character are never folded.
class FoldedBytes {
public:
    FoldedBytes(std::string_view name, NameSource source) : name_(name), utf8_(WalksAsUtf8(name, source)) {}

    bool AtEnd() const { return pos_ == name_.size(); }

    unsigned char Next()
    {
        if (charLeft_ == 0) {
            charLength_ = NameCharLength(name_, pos_, utf8_);
            charLeft_ = charLength_;
        }
        --charLeft_;
        const auto c = static_cast<unsigned char>(name_[pos_++]);
        return charLength_ == 1 && c >= 'A' && c <= 'Z' ? static_cast<unsigned char>(c - 'A' + 'a') : c;
    }

private:
    std::string_view name_;
    bool utf8_;
    size_t pos_ = 0;
    size_t charLength_ = 0; // bytes of the current character
    size_t charLeft_ = 0;   // of them not yet taken
};

} // namespace

int CompareNamesNoCase(std::string_view a, std::string_view b, NameSource source)
{
    FoldedBytes fa(a, source);
    FoldedBytes fb(b, source);
    while (!fa.AtEnd() && !fb.AtEnd()) {
        const unsigned char ca = fa.Next();
        const unsigned char cb = fb.Next();
        if (ca != cb)
            return ca < cb ? -1 : 1;
    }
    if (a.size() == b.size())
        return 0;
    return a.size() < b.size() ? -1 : 1;
}

bool EqualsNoCase(std::string_view a, std::string_view b, NameSource source)
{
    return a.size() == b.size() && CompareNamesNoCase(a, b, source) == 0;
}

bool StartsWithNoCase(std::string_view name, std::string_view prefix)
{
    // The beginning must end between two characters of the name: "RE" and the first byte of a
    // character are no "REC".
    const std::string_view start = NamePrefix(name, prefix.size());
    return start.size() == prefix.size() && CompareNamesNoCase(start, prefix) == 0;
}

int CompareNames(std::string_view a, std::string_view b)
{
    if (const int c = CompareNamesNoCase(a, b); c != 0)
        return c;
    const int c = a.compare(b);
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}
