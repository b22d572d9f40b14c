// The field splitter and the image information lines, called as the programs call them:
// through the exports of the loaded library.
#include <span>
#include <string>

#include <gtest/gtest.h>

#include "tests/dll/service_exports.h"

namespace {

struct FieldCase {
    const char* label;
    std::string source;
    int index;
    std::string separator;
    std::string expected;
};

class FieldSplitter : public BoundServices<> {
protected:
    void ExpectFields(std::span<const FieldCase> cases)
    {
        for (const FieldCase& c : cases) {
            SCOPED_TRACE(c.label);
            EXPECT_EQ(exports_.getStringForCSV(c.source, c.index, c.separator), c.expected);
        }
    }
};

TEST_F(FieldSplitter, TakesTheNumberedField)
{
    const FieldCase cases[] = {
        {"middle field", "a,b,c", 2, ",", "b"},
        {"first field", "a,b,c", 1, ",", "a"},
        {"last field without a separator behind it", "a,b,c", 3, ",", "c"},
        {"beyond the last field", "a,b,c", 4, ",", ""},
        {"index 0", "a,b,c", 0, ",", ""},
        {"negative index", "a,b,c", -1, ",", ""},
        {"empty field behind a trailing separator", "a,b,", 3, ",", ""},
        {"field before a trailing separator", "a,b,", 2, ",", "b"},
        {"empty first field", ",b", 1, ",", ""},
        {"text without separator, field 1", "abc", 1, ",", "abc"},
        {"text without separator, field 2", "abc", 2, ",", ""},
        {"empty text", "", 1, ",", ""},
        {"trailing blank removed", "x ,y", 1, ",", "x"},
        {"leading blanks kept", "  x,y", 1, ",", "  x"},
        {"trailing tab and CR removed", "x\t\r,y", 1, ",", "x"},
        {"trailing blanks of the last field removed", "x,y \r", 2, ",", "y"},
        {"several-character separator, value up to its first blank", "day = 2008 08 20", 2, " = ", "2008"},
        {"several-character separator, key", "day = 2008 08 20", 1, " = ", "day"},
        {"several-character separator: text between a separator character and the whole "
         "separator is dropped",
         "a=b = c", 1, " = ", "a"},
        {"several-character separator, field behind", "a=b = c", 2, " = ", "c"},
        {"separator characters without the whole separator end the text", "a=b", 2, " = ", ""},
        {"colon range, first part", "-3:5", 1, ":", "-3"},
        {"colon range, second part", "-3:5", 2, ":", "5"},
    };
    ExpectFields(cases);
}

// Texts are code page 932: the trail byte of a double-byte character is never a separator,
// and a lone lead byte does not swallow the byte behind it.
TEST_F(FieldSplitter, KeepsDoubleByteCharactersWhole)
{
    const std::string hyou = "\x95\x5C";  // a character whose trail byte is '\'
    const std::string da = "\x83\x5F";    // a character whose trail byte is '_'
    const FieldCase cases[] = {
        {"backslash trail byte, field 1", hyou + "\\b", 1, "\\", hyou},
        {"backslash trail byte, field 2", hyou + "\\b", 2, "\\", "b"},
        {"underscore trail byte", da + "_Top", 1, "_", da},
        {"lone lead byte before a comma", "\x81,b", 2, ",", "b"},
        {"lone lead byte at the end", "a,\x81", 2, ",", "\x81"},
    };
    ExpectFields(cases);
}

// An empty separator never advances through the text: with an index below 1 there is no
// field to stop at, so the answer is the empty text at once; from 1 on every field is the
// whole text.
TEST_F(FieldSplitter, EmptySeparatorEndsAtOnce)
{
    const FieldCase cases[] = {
        {"index 0", "a,b ", 0, "", ""},
        {"negative index", "a,b ", -5, "", ""},
        {"index 1: the whole text, trailing blanks removed", "a,b ", 1, "", "a,b"},
        {"large index: still the whole text", "a,b ", 1000000, "", "a,b"},
        {"empty text", "", 1, "", ""},
    };
    ExpectFields(cases);
}

TEST_F(FieldSplitter, LongTextsSplitInOneWalk)
{
    // 200,000 fields: copying the rest of the text at every field would take minutes;
    // walking it takes milliseconds.
    std::string line;
    for (int i = 0; i < 200000; ++i)
        line += "f" + std::to_string(i) + ",";
    EXPECT_EQ(exports_.getStringForCSV(line, 199999, ","), "f199998");
    EXPECT_EQ(exports_.getStringForCSV(line, 200001, ","), "");
    EXPECT_EQ(exports_.getStringForCSV(line, 2147483647, ","), "");
}

using ImageInfLines = BoundServices<>;

struct ImageInfCase {
    const char* line;
    std::string ImageInfData::*member; // nullptr: nothing changes
    std::string expected;
};

TEST_F(ImageInfLines, EachPrefixFillsItsMember)
{
    const ImageInfCase cases[] = {
        {"capture = 2", &ImageInfData::capture, "2"},
        {"objtype = 0001", &ImageInfData::objtype, "0001"},
        {"judgement = NG", &ImageInfData::judgement, "NG"},
        {"day = 2008 08 20", &ImageInfData::day, "2008"},
        {"time = 12:30:05", &ImageInfData::time, "12:30:05"},
        {"comment = two words", &ImageInfData::comment, "two"},
        {"image = 0001_000.bmp", &ImageInfData::image, "0001_000.bmp"},
        {"objtype = ", &ImageInfData::objtype, ""},
        {"image = a=b", &ImageInfData::image, "a"},
        {"Comment = two words", nullptr, ""},
        {" day = 2008", nullptr, ""},
        {"day=2008", nullptr, ""},
        {"images = x", nullptr, ""},
        {"", nullptr, ""},
    };
    const std::string before = "unchanged";
    for (const ImageInfCase& c : cases) {
        SCOPED_TRACE(c.line);
        ImageInfData info{before, before, before, before, before, before, before};
        ImageInfData expected = info;
        if (c.member)
            expected.*c.member = c.expected;
        exports_.getImageInfData(&info, c.line);
        EXPECT_EQ(info.capture, expected.capture);
        EXPECT_EQ(info.objtype, expected.objtype);
        EXPECT_EQ(info.judgement, expected.judgement);
        EXPECT_EQ(info.day, expected.day);
        EXPECT_EQ(info.time, expected.time);
        EXPECT_EQ(info.comment, expected.comment);
        EXPECT_EQ(info.image, expected.image);
    }
}

} // namespace
