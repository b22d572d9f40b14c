/*
 * Runs the swap bodies shared by the record converters over a known byte pattern, then checks how
 * a converter's default camera value is handed on. The swap test is table-driven: each row names a
 * body, the bytes it must leave and its return value, and one loop runs them all with several
 * flags. Every body is called twice on the same buffer, so the second call has to undo the first.
 * The camera test needs a concrete converter, so a minimal subclass stands in for one.
 */
#include "dll/engine/record_conv.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using SwapBody = int (*)(void*, int, int);

// Neighbouring bytes differ, so a misplaced byte shows up. Values wrap to 0 after 240 bytes; the
// 18 used here run from 0x10 to 0x21.
std::vector<uint8_t> Counting(size_t n)
{
    std::vector<uint8_t> bytes(n);
    for (size_t i = 0; i < n; ++i)
        bytes[i] = static_cast<uint8_t>(0x10 + i);
    return bytes;
}

// Each shared body on the 18 bytes 10 11 12 ...: which bytes it moves (none past 16), and
// what it returns, whatever flag and index.
TEST(SharedSwapBodies, ConvertTheirFieldsOnly)
{
    const struct {
        const char* name;
        // A plain function pointer is enough because the bodies are static members, called without
        // a converter object.
        SwapBody body;
        std::vector<uint8_t> after; // the first 14 bytes afterwards; the rest never move
        // The last field converted, read after the swap: SwapTwoShorts turns 12 13 into 13 12,
        // which a little-endian load reads as 0x1213. SwapNothing gives 0.
        int result;
    } cases[] = {
        {"SwapNothing", &CRecordConv::SwapNothing, {0x10, 0x11, 0x12, 0x13, 0x14, 0x15, 0x16, 0x17, 0x18, 0x19, 0x1A, 0x1B, 0x1C, 0x1D}, 0},
        {"SwapOneShort", &CRecordConv::SwapOneShort, {0x11, 0x10, 0x12, 0x13, 0x14, 0x15, 0x16, 0x17, 0x18, 0x19, 0x1A, 0x1B, 0x1C, 0x1D}, 0x1011},
        {"SwapSecondShort", &CRecordConv::SwapSecondShort, {0x10, 0x11, 0x13, 0x12, 0x14, 0x15, 0x16, 0x17, 0x18, 0x19, 0x1A, 0x1B, 0x1C, 0x1D}, 0x1213},
        {"SwapTwoShorts", &CRecordConv::SwapTwoShorts, {0x11, 0x10, 0x13, 0x12, 0x14, 0x15, 0x16, 0x17, 0x18, 0x19, 0x1A, 0x1B, 0x1C, 0x1D}, 0x1213},
        {"SwapThreeShorts", &CRecordConv::SwapThreeShorts, {0x11, 0x10, 0x13, 0x12, 0x15, 0x14, 0x16, 0x17, 0x18, 0x19, 0x1A, 0x1B, 0x1C, 0x1D}, 0x1415},
        {"SwapFourShorts", &CRecordConv::SwapFourShorts, {0x11, 0x10, 0x13, 0x12, 0x15, 0x14, 0x17, 0x16, 0x18, 0x19, 0x1A, 0x1B, 0x1C, 0x1D}, 0x1617},
        {"SwapFiveShorts", &CRecordConv::SwapFiveShorts, {0x11, 0x10, 0x13, 0x12, 0x15, 0x14, 0x17, 0x16, 0x19, 0x18, 0x1A, 0x1B, 0x1C, 0x1D}, 0x1819},
        {"SwapSixShorts", &CRecordConv::SwapSixShorts, {0x11, 0x10, 0x13, 0x12, 0x15, 0x14, 0x17, 0x16, 0x19, 0x18, 0x1B, 0x1A, 0x1C, 0x1D}, 0x1A1B},
        {"SwapOneLong", &CRecordConv::SwapOneLong, {0x13, 0x12, 0x11, 0x10, 0x14, 0x15, 0x16, 0x17, 0x18, 0x19, 0x1A, 0x1B, 0x1C, 0x1D}, 0x10111213},
        {"SwapTwoLongs", &CRecordConv::SwapTwoLongs, {0x13, 0x12, 0x11, 0x10, 0x17, 0x16, 0x15, 0x14, 0x18, 0x19, 0x1A, 0x1B, 0x1C, 0x1D}, 0x14151617},
        {"SwapFourLongs", &CRecordConv::SwapFourLongs, {0x13, 0x12, 0x11, 0x10, 0x17, 0x16, 0x15, 0x14, 0x1B, 0x1A, 0x19, 0x18, 0x1F, 0x1E}, 0x1C1D1E1F},
        // Bits mirrored inside each byte: 10 -> 08, 11 -> 88, 12 -> 48, 13 -> C8.
        {"SwapBitFieldWord", &CRecordConv::SwapBitFieldWord, {0x08, 0x88, 0x48, 0xC8, 0x14, 0x15, 0x16, 0x17, 0x18, 0x19, 0x1A, 0x1B, 0x1C, 0x1D}, static_cast<int>(0xC8488808u)},
    };
    for (const auto& c : cases) {
        const std::vector<uint8_t> before = Counting(18);
        // The index passed along is -1, 0 or 6; neither argument may change the outcome.
        for (int flag : {0, 1, 7}) {
            std::vector<uint8_t> bytes = before;
            EXPECT_EQ(c.body(bytes.data(), flag, flag - 1), c.result) << c.name;
            EXPECT_EQ(std::vector<uint8_t>(bytes.begin(), bytes.begin() + 14), c.after) << c.name;
            // Bytes 16 and 17 act as a guard behind the largest field set, four longs.
            EXPECT_EQ(std::vector<uint8_t>(bytes.begin() + 16, bytes.end()),
                      std::vector<uint8_t>(before.begin() + 16, before.end()))
                << c.name;
            c.body(bytes.data(), flag, -1);
            EXPECT_EQ(bytes, before) << c.name << ": twice restores";
        }
    }
}

// A converter doing nothing, to reach the base's camera word.
class CNothingConv final : public CRecordConv {
public:
    void ToText(const void*, CStdioFile*, uint8_t, const std::string&, int) override {}
    void FromText(const ParamKeyMap*, void*, uint8_t, const std::string&, int) override {}
    int SwapBytes(void* data, int flag, int index) override { return SwapNothing(data, flag, index); }
};

TEST(RecordConvBase, DefaultCameraTravelsFromParentToChild)
{
    CNothingConv parent;
    CNothingConv child;
    parent.SetDefaultCamera(1);
    child.CopyDefaultCamera(parent.DefaultCameraWord());
    EXPECT_EQ(child.DefaultCamera(), 1);
    child.CopyDefaultCamera(nullptr); // nothing to copy: the word stays
    EXPECT_EQ(child.DefaultCamera(), 1);
    // Changing the parent after the copy shows that the child holds its own value, not a pointer
    // to the parent's word.
    parent.SetDefaultCamera(-1);
    EXPECT_EQ(child.DefaultCamera(), 1);
}

} // namespace
