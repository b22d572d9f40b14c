// The store of texts for the text-copy function of the system setting.
#include "dll/system/system_text_copy.h"

#include <gtest/gtest.h>

#include "platform/format.h"
#include "tests/dll/system_test_support.h"

namespace {

using namespace system_test;

constexpr char kFull[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZ012345"; // 32 characters

// Builds the text of a whole record: all 32 copy lines, then all 20 kanji lines, with an empty
// value where no text is given. The indexes aren't checked, so they must stay below 32 and 20.
std::string TextCopyText(const std::string& key, const std::vector<std::pair<int, std::string>>& copies,
                         const std::vector<std::pair<int, std::string>>& kanji)
{
    std::vector<std::string> slot(32), entry(20);
    for (const auto& [i, t] : copies)
        slot[i] = t;
    for (const auto& [i, t] : kanji)
        entry[i] = t;
    std::string text;
    for (int i = 0; i < 32; ++i)
        text += Format("%s.TextCopy_%d=%s\n", key.c_str(), i, slot[i].c_str());
    for (int i = 0; i < 20; ++i)
        text += Format("%s.TextKanji_%d=%s\n", key.c_str(), i, entry[i].c_str());
    return text;
}

TEST(SystemTextCopy, Golden)
{
    // 1064 bytes are 32 slots of 32 bytes, then from 1024 on 20 entries of 2 bytes.
    const Golden g{"TextCopy", &MakeConv<CTextCopyConv>, 1064, "System.TextCopy",
                   [](Placer& p) {
                       p.Chars(0, "Hello");
                       p.Chars(5 * 32, "\x88\x9F-\x88\xA0");
                       // The slot ends at 1024, right where the first kanji entry begins, so
                       // writing the text must stop after 32 bytes and not wait for a NUL.
                       p.Chars(31 * 32, kFull); // fills the slot, no NUL
                       p.Chars(1024, "\x88\x9F");
                       p.Chars(1024 + 2 * 7, "A");
                       p.Chars(1024 + 2 * 19, "\x82\xA0");
                   },
                   TextCopyText("System.TextCopy", {{0, "Hello"}, {5, "\x88\x9F-\x88\xA0"}, {31, kFull}},
                                {{0, "\x88\x9F"}, {7, "A"}, {19, "\x82\xA0"}})};
    ExpectGolden(g);
    ExpectMissingKeysKeep(g);
}

TEST(SystemTextCopy, LongTextsAreCutToTheirFields)
{
    CTextCopyConv conv;
    const std::string forty = std::string(kFull) + "67890abc";
    // The 0xCC fill tells bytes that were written, zeros included, from bytes left alone.
    const Record r = Read(conv, "T.TextCopy_3=" + forty + "\nT.TextKanji_2=xyz\nT.TextKanji_4=q\nT.TextKanji_5=\n",
                          Record(1064, 0xCC), 0, "T");
    EXPECT_EQ(Record(r.begin() + 96, r.begin() + 128), Record(kFull, kFull + 32));
    EXPECT_EQ(r[128], 0xCC) << "the next slot is not touched";
    EXPECT_EQ(Record(r.begin() + 1028, r.begin() + 1030), (Record{'x', 'y'}));
    EXPECT_EQ(Record(r.begin() + 1032, r.begin() + 1034), (Record{'q', 0}));
    // A key with an empty value clears its entry, whereas entry 6 at 1036 has no key and keeps its
    // fill.
    EXPECT_EQ(Record(r.begin() + 1034, r.begin() + 1036), (Record{0, 0}));
    EXPECT_EQ(r[1036], 0xCC);
    // Slot 3 now has no NUL and 0xCC follows it, so running past the slot would put more
    // characters before the line end.
    const std::string text = TextOf(conv, r, 0, "T");
    EXPECT_NE(text.find("T.TextCopy_3=" + std::string(kFull) + "\n"), std::string::npos);
    EXPECT_NE(text.find("T.TextKanji_2=xy\n"), std::string::npos);
}

TEST(SystemTextCopy, SwapChangesNothing)
{
    CTextCopyConv conv;
    Record r(1064);
    // Steps of 7 make neighbouring bytes differ, so any swap within a text would show.
    for (size_t i = 0; i < r.size(); ++i)
        r[i] = static_cast<uint8_t>(i * 7);
    const Record before = r;
    conv.SwapBytes(r.data(), 1, -1);
    EXPECT_EQ(r, before);
}

} // namespace
