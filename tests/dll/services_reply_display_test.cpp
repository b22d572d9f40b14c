// The display text of sensor replies, through the ChangeHexToString export of the loaded
// library. Every frame lies in a heap block of exactly its length, so the sanitizer build
// catches any read past it.
#include <algorithm>
#include <climits>
#include <memory>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "dll/exports/reply_display.h"
#include "tests/dll/service_exports.h"

namespace {

using Bytes = std::basic_string<BYTE>;

Bytes B(std::string_view text)
{
    return Bytes(text.begin(), text.end());
}

// The 16-character reply header: ":", 8 length digits, station "01", the command, status "00".
Bytes Header(std::string_view command)
{
    return B(":00000020" "01") + B(command) + B("00");
}

class ReplyDisplay : public BoundServices<> {
protected:
    // Shows the first length bytes of frame, given in a block of exactly that many bytes.
    std::string Show(const Bytes& frame, int length)
    {
        const size_t size = length > 0 ? static_cast<size_t>(length) : 0;
        auto block = std::make_unique<BYTE[]>(size > 0 ? size : 1);
        std::copy_n(frame.begin(), std::min(size, frame.size()), block.get());
        return exports_.changeHexToString(block.get(), length);
    }
    std::string Show(const Bytes& frame) { return Show(frame, static_cast<int>(frame.size())); }
};

struct ReplyCase {
    const char* label;
    Bytes frame;
    std::string expected;
};

TEST_F(ReplyDisplay, BinaryDataShownAsHexadecimal)
{
    const ReplyCase cases[] = {
        {"count in the second field", Header("P00") + B(",3,") + Bytes{0x01, 0x80, 0xFF} + B(",A5\r"),
         ":0000002001P0000,3,0180FF,A5\r"},
        {"command in lower case", Header("p00") + B(",3,") + Bytes{0x01, 0x80, 0xFF} + B(",A5\r"),
         ":0000002001p0000,3,0180FF,A5\r"},
        {"count in the third field, data beginning with a zero byte",
         Header("I00") + B(",7,2,") + Bytes{0x00, 0x10} + B(",3C\r"), ":0000002001I0000,7,2,0010,3C\r"},
        {"data holding the separator and zero bytes", Header("P21") + B(",1,4,") + Bytes{',', 0x00, ',', 0x0D} + B(",00\r"),
         ":0000002001P2100,1,4,2C002C0D,00\r"},
        {"no data", Header("P11") + B(",0,") + B(",FF\r"), ":0000002001P1100,0,,FF\r"},
        {"trailer cut by the frame's end", Header("P13") + B(",1,") + Bytes{0xAB} + B(",7"),
         ":0000002001P1300,1,AB,7"},
        {"data up to the frame's end", Header("P23") + B(",2,") + Bytes{0x12, 0x34}, ":0000002001P2300,2,1234,"},
        {"I10", Header("I10") + B(",a,1,") + Bytes{0x5A} + B(",00\r"), ":0000002001I1000,a,1,5A,00\r"},
        {"I33", Header("I33") + B(",,1,") + Bytes{0xC3} + B(",00\r"), ":0000002001I3300,,1,C3,00\r"},
        {"I31", Header("I31") + B(",1,") + Bytes{0x7F} + B(",00\r"), ":0000002001I3100,1,7F,00\r"},
    };
    for (const ReplyCase& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(Show(c.frame), c.expected);
    }
}

TEST_F(ReplyDisplay, OtherRepliesShownAsText)
{
    const ReplyCase cases[] = {
        {"command outside the table", Header("R00") + B(",OK,12\r"), ":0000002001R0000,OK,12\r"},
        {"text ends at a zero byte", Header("S01") + B(",AB") + Bytes{0x00} + B("CD"), ":0000002001S0100,AB"},
        {"command word that only begins like one", Header("P0x") + B(",3,abc,00\r"), ":0000002001P0x00,3,abc,00\r"},
    };
    for (const ReplyCase& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(Show(c.frame), c.expected);
    }
}

// A frame that does not follow its command's layout is shown as its text, and nothing
// outside the given bytes is read.
TEST_F(ReplyDisplay, MalformedFramesShownAsText)
{
    const Bytes p00 = Header("P00") + B(",3,") + Bytes{0x01, 0x80, 0xFF} + B(",A5\r");
    const ReplyCase cases[] = {
        {"negative count", Header("P00") + B(",-3,") + Bytes{0x01, 0x80, 0xFF} + B(",A5\r"),
         ":0000002001P0000,-3,\x01\x80\xFF,A5\r"},
        {"count past the end", Header("P00") + B(",100,") + Bytes{0x01} + B(",A5\r"), ":0000002001P0000,100,\x01,A5\r"},
        {"count beyond 32 bits", Header("I00") + B(",1,99999999999,") + Bytes{0x01}, ":0000002001I0000,1,99999999999,\x01"},
        {"third field missing", Header("I00") + B(",5"), ":0000002001I0000,5"},
        {"header field longer than 16", Header("P00") + B("X,1,") + Bytes{0x41} + B(",00\r"),
         ":0000002001P0000X,1,A,00\r"},
        {"header field shorter than 16", B(":0000002001P00,1,") + Bytes{0x41} + B(",00\r"), ":0000002001P00,1,A,00\r"},
        {"zero byte inside the header", B(":0000002001P00") + Bytes{0x00} + B("0,0,"), ":0000002001P00"},
    };
    for (const ReplyCase& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(Show(c.frame), c.expected);
    }

    // Every frame shorter than its command word's end, and every length that cuts the
    // data, shows the bytes given as text.
    for (int length = 1; length < static_cast<int>(p00.size()); ++length) {
        SCOPED_TRACE(length);
        const std::string given(p00.begin(), p00.begin() + length);
        const std::string shown = Show(p00, length);
        if (length < 22) // up to the last data byte
            EXPECT_EQ(shown, given.substr(0, given.find('\0')));
        else
            EXPECT_EQ(shown, ":0000002001P0000,3,0180FF," + given.substr(std::min(length, 23)));
    }
}

TEST_F(ReplyDisplay, NoFrameShowsNothing)
{
    const Bytes p00 = Header("P00") + B(",3,") + Bytes{0x01, 0x80, 0xFF} + B(",A5\r");
    EXPECT_EQ(Show(p00, 0), "");
    EXPECT_EQ(Show(p00, -1), "");
    EXPECT_EQ(Show(p00, INT_MIN), "");
    EXPECT_EQ(exports_.changeHexToString(nullptr, 10), "");
}

TEST(HexBytes, TwoUpperCaseDigitsPerByte)
{
    const BYTE bytes[] = {0x00, 0x0A, 0x7F, 0x80, 0xFF};
    EXPECT_EQ(FormatHexBytes(bytes, 5), "000A7F80FF");
    EXPECT_EQ(FormatHexBytes(bytes, 1), "00");
    EXPECT_EQ(FormatHexBytes(bytes, 0), "");
    EXPECT_EQ(FormatHexBytes(bytes, -1), "");
    EXPECT_EQ(FormatHexBytes(nullptr, 3), "");
}

} // namespace
