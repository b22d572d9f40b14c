#include "dll/exports/reply_display.h"

#include <algorithm>
#include <string_view>

#include "dll/exports/csv_field.h"
#include "platform/names.h"
#include "platform/numbers.h"

namespace {

// Where the binary data of a reply stand: behind its third field (the byte count is the
// third field) or behind its second (the byte count is the second field).
enum class BinaryPart : uint8_t { None, AfterThirdField, AfterSecondField };

struct ReplyCommand {
    const char* word;
    BinaryPart part;
};

constexpr ReplyCommand kBinaryReplies[] = {
    {"I00", BinaryPart::AfterThirdField},  {"I10", BinaryPart::AfterThirdField},
    {"I33", BinaryPart::AfterThirdField},  {"P21", BinaryPart::AfterThirdField},
    {"I31", BinaryPart::AfterSecondField}, {"P00", BinaryPart::AfterSecondField},
    {"P11", BinaryPart::AfterSecondField}, {"P13", BinaryPart::AfterSecondField},
    {"P23", BinaryPart::AfterSecondField},
};

constexpr size_t kCommandOffset = 11; // ":", 8 length digits, 2 station digits
constexpr size_t kCommandLength = 3;
constexpr size_t kHeaderLength = 16;  // ... the command and 2 status characters
constexpr size_t kTrailerLength = 3;  // 2 checksum digits and CR

BinaryPart BinaryPartOf(std::string_view command)
{
    for (const ReplyCommand& row : kBinaryReplies) {
        if (EqualsNoCase(command, row.word))
            return row.part;
    }
    return BinaryPart::None;
}

} // namespace

std::string FormatHexBytes(const BYTE* data, int count)
{
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string hex;
    if (!data || count <= 0)
        return hex;
    hex.reserve(static_cast<size_t>(count) * 2);
    for (int i = 0; i < count; ++i) {
        hex.push_back(kDigits[data[i] >> 4]);
        hex.push_back(kDigits[data[i] & 0x0F]);
    }
    return hex;
}

std::string ReplyDisplayText(const BYTE* frame, int length)
{
    if (!frame || length <= 0)
        return {};
    const std::string_view bytes(reinterpret_cast<const char*>(frame), static_cast<size_t>(length));
    const std::string text(bytes.substr(0, bytes.find('\0'))); // the frame as text ends at a zero byte
    if (bytes.size() < kCommandOffset + kCommandLength)
        return text;
    const BinaryPart part = BinaryPartOf(bytes.substr(kCommandOffset, kCommandLength));
    if (part == BinaryPart::None)
        return text;

    const std::string header = SplitCsvField(text, 1, ",");
    const std::string second = SplitCsvField(text, 2, ",");
    const std::string third = part == BinaryPart::AfterThirdField ? SplitCsvField(text, 3, ",") : std::string();
    if (header.size() != kHeaderLength)
        return text;
    // The data follow the header, the fields and one "," after each of them.
    size_t start = kHeaderLength + 1 + second.size() + 1;
    if (part == BinaryPart::AfterThirdField)
        start += third.size() + 1;
    const int32_t count = ParseLong32(part == BinaryPart::AfterThirdField ? third : second);
    if (count < 0 || start > bytes.size() || static_cast<size_t>(count) > bytes.size() - start)
        return text;

    const size_t trailerStart = std::min(start + static_cast<size_t>(count) + 1, bytes.size());
    std::string_view trailer = bytes.substr(trailerStart, kTrailerLength);
    trailer = trailer.substr(0, trailer.find('\0'));

    std::string shown = header + "," + second + ",";
    if (part == BinaryPart::AfterThirdField)
        shown += third + ",";
    shown += FormatHexBytes(frame + start, count);
    shown += ",";
    shown += trailer;
    return shown;
}
