/*
 * Converts text between code page 932 and UTF-8 through one iconv loop; a failed conversion gives
 * nullopt, not the part already converted.
 */
#include "platform/cp932.h"

#include <cerrno>
#include <iconv.h>

namespace {

std::optional<std::string> Convert(const char* to, const char* from, std::string_view in)
{
    iconv_t cd = iconv_open(to, from);
    if (cd == reinterpret_cast<iconv_t>(-1))
        return std::nullopt;
    std::string out;
    // Only a first guess: 20 half-width katakana bytes get 56 bytes here but need 60 in UTF-8.
    out.resize(in.size() * 2 + 16);
    char* src = const_cast<char*>(in.data());
    size_t srcLeft = in.size();
    size_t done = 0;
    bool ok = true;
    while (srcLeft > 0) {
        char* dst = out.data() + done;
        size_t dstLeft = out.size() - done;
        const size_t r = iconv(cd, &src, &srcLeft, &dst, &dstLeft);
        done = out.size() - dstLeft;
        if (r != static_cast<size_t>(-1))
            break;
        if (errno == E2BIG) {
            // src and done already stand past the converted part, so the retry resumes there, with
            // dst recomputed since growing may move the buffer.
            out.resize(out.size() * 2);
            continue;
        }
        ok = false; // EILSEQ or EINVAL: undefined or truncated sequence
        break;
    }
    iconv_close(cd);
    if (!ok)
        return std::nullopt;
    out.resize(done);
    return out;
}

} // namespace

std::optional<std::string> Cp932ToUtf8(std::string_view cp932)
{
    return Convert("UTF-8", "CP932", cp932);
}

std::optional<std::string> Utf8ToCp932(std::string_view utf8)
{
    return Convert("CP932", "UTF-8", utf8);
}
