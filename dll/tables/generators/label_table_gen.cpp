// Build step: turns a UTF-8 table of texts in Japanese and English (the label table, the
// string table) into code page 932 C string literals for the library, and fails the build on
// any text that code page 932 cannot hold.
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "platform/cp932.h"
#include "platform/files.h"
#include "platform/format.h"
#include "platform/numbers.h"

namespace {

bool Fail(const std::string& message)
{
    std::fprintf(stderr, "label_table_gen: %s\n", message.c_str());
    return false;
}

// Reads one quoted text at pos ("..." with \" and \\, and \n for a line break), leaving pos
// behind it.
bool ReadQuoted(const std::string& line, size_t& pos, std::string& text)
{
    if (pos >= line.size() || line[pos] != '"')
        return false;
    text.clear();
    for (++pos; pos < line.size(); ++pos) {
        const char c = line[pos];
        if (c == '"') {
            ++pos;
            return true;
        }
        if (c == '\\') {
            if (++pos >= line.size() || (line[pos] != '"' && line[pos] != '\\' && line[pos] != 'n'))
                return false;
            text += line[pos] == 'n' ? '\n' : line[pos];
            continue;
        }
        text += c;
    }
    return false;
}

// Every byte that is not plain printable ASCII as a three-digit octal escape, which
// never runs on into the next character.
std::string Literal(const std::string& bytes)
{
    std::string out = "\"";
    for (const unsigned char c : bytes) {
        if (c == '"' || c == '\\')
            out += Format("\\%c", c);
        else if (c >= 0x20 && c < 0x7F && c != '?')
            out += static_cast<char>(c);
        else
            out += Format("\\%03o", c);
    }
    return out + "\"";
}

// The rows' ids run on from firstId without a gap.
bool Generate(const std::string& source, const std::string& target, int firstId)
{
    std::string text;
    std::string error;
    if (!ReadWholeFile(source, text, &error))
        return Fail(error);
    std::string out = "// Generated from " + std::string(FileNameOf(source)) +
                      ": code page 932 texts, Japanese then English.\n";
    int expectedId = firstId;
    size_t start = 0;
    for (int lineNo = 1; start < text.size(); ++lineNo) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        const std::string line = text.substr(start, end - start);
        start = end + 1;
        if (line.empty() || line[0] == '#')
            continue;
        const size_t tab = line.find('\t');
        if (tab == std::string::npos || line.substr(0, tab) != std::to_string(expectedId))
            return Fail(Format("line %d: expected label %d", lineNo, expectedId));
        size_t pos = tab + 1;
        std::string columns[2];
        for (int c = 0; c < 2; ++c) {
            if (c == 1 && (pos >= line.size() || line[pos++] != '\t'))
                return Fail(Format("line %d: two tab-separated texts expected", lineNo));
            if (!ReadQuoted(line, pos, columns[c]))
                return Fail(Format("line %d: malformed quoted text", lineNo));
        }
        if (pos != line.size())
            return Fail(Format("line %d: text after the English column", lineNo));
        out += "{{";
        for (int c = 0; c < 2; ++c) {
            // iconv maps some characters that code page 932 lacks onto look-alikes (the yen sign
            // onto the backslash, the wave dash onto the full-width tilde): only an exact round trip counts.
            const auto bytes = Utf8ToCp932(columns[c]);
            if (!bytes || Cp932ToUtf8(*bytes) != columns[c])
                return Fail(Format("label %d: %s text has a character that code page 932 cannot hold", expectedId,
                                   c == 0 ? "Japanese" : "English"));
            out += Literal(*bytes) + (c == 0 ? ", " : "");
        }
        out += "}},\n";
        ++expectedId;
    }
    if (!WriteWholeFile(target, out, &error))
        return Fail(error);
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    const std::optional<int64_t> firstId = argc == 4 ? ParseDigitsUpTo(argv[3], 999999) : std::optional<int64_t>(0);
    if ((argc != 3 && argc != 4) || !firstId) {
        std::fprintf(stderr, "usage: label_table_gen <table.tsv> <output.inc> [first id]\n");
        return 2;
    }
    return Generate(argv[1], argv[2], static_cast<int>(*firstId)) ? 0 : 1;
}
