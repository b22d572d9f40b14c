// Lines of the text form longer than the line writer builds in one piece (a long text, a long
// key): each comes out byte for byte as the key=value line a short one is, with CR LF on disk,
// and reads back to the same record, on the way the folder conversions write and read texts.
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "dll/engine/byte_order.h"
#include "dll/exports/setting_texts.h"
#include "platform/files.h"
#include "tests/dll/record_test_support.h"
#include "tests/support/temp_folder.h"

namespace {

using Record = std::vector<uint8_t>;

constexpr uint32_t kNoteSize = 700;
inline constexpr Field kNoteFields[] = {row::TextFull(0, "Note", kNoteSize).Array(3), row::I32(3 * kNoteSize, "After")};
inline constexpr RecordTable kNoteTable{"TestNote", 3 * kNoteSize + 4, kNoteFields};
class CNoteConv final : public CTableConv<kNoteTable> {};

// A text of length bytes: a double-byte character of code page 932, then letters.
std::string NoteText(size_t length, int element)
{
    std::string text = "\x88\x9F";
    for (size_t k = text.size(); k < length; ++k)
        text += static_cast<char>('a' + (k + static_cast<size_t>(element)) % 26);
    text.resize(length);
    return text;
}

TEST(TextLongLines, ComeOutWholeWithCrLfAndReadBackToTheSameBytes)
{
    CNoteConv conv;
    TempFolder dir;
    const std::string path = dir.Path() + "0001_typ.txt";
    // Lines on either side of a few hundred bytes, up to a text that fills its field; with a
    // short key and with keys longer than any such bound.
    const size_t textLengths[] = {0, 2, 400, 480, 490, 495, 500, 505, 510, 515, 520, 600, kNoteSize - 1, kNoteSize};
    for (const size_t prefixLength : {size_t{1}, size_t{40}, size_t{505}, size_t{600}}) {
        for (const size_t length : textLengths) {
            const std::string prefix(prefixLength, 'K');
            SCOPED_TRACE("key prefix of " + std::to_string(prefixLength) + " bytes, text of " + std::to_string(length));
            Record record(kNoteTable.size, 0);
            std::string expected;
            for (int element = 0; element < 3; ++element) {
                const std::string text = NoteText(length, element);
                std::copy(text.begin(), text.end(), record.begin() + element * kNoteSize);
                expected += prefix + ".Note_" + std::to_string(element) + "=" + text + "\r\n";
            }
            StoreField(record.data() + 3 * kNoteSize, int32_t{-7});
            expected += prefix + ".After=-7\r\n";

            // Written as BinToText writes a text: converted in memory, then to the disk.
            CStdioFile out;
            out.OpenMemoryWrite();
            conv.ToText(record.data(), &out, 0, prefix, -1);
            ASSERT_TRUE(WriteSettingText(path, out.TakeMemoryText(), false));
            std::string written;
            ASSERT_TRUE(ReadWholeFile(path, written));
            EXPECT_TRUE(written == expected) << "the text differs at byte "
                                             << std::mismatch(written.begin(), written.end(), expected.begin(),
                                                              expected.end()).first - written.begin();

            // Read as TextToBin reads it, into a record of other bytes.
            ParamKeyMap map;
            ASSERT_TRUE(ReadSettingText(path, map));
            Record back(kNoteTable.size, 0x5A);
            conv.FromText(&map, back.data(), 0, prefix, -1);
            // A text shorter than its field is stored with its NUL and zeros behind it.
            EXPECT_TRUE(back == record);
        }
    }
}

} // namespace
