// Unions: a block whose layout a selector chooses, the selector in either byte order.
#include <gtest/gtest.h>

#include <vector>

#include "tests/dll/record_test_support.h"

namespace {

using namespace record_test;
using Record = std::vector<uint8_t>;

// A figure union under a member selector, with all its bytes counting up.
Record Block(size_t size)
{
    Record r(size);
    for (size_t i = 0; i < size; ++i)
        r[i] = static_cast<uint8_t>(0x10 + i);
    return r;
}

// The selector as the owner hands it over: in the record's byte order.
int Selector(int32_t value, bool sensorOrder)
{
    return static_cast<int32_t>(sensorOrder ? SwapLong(static_cast<uint32_t>(value)) : static_cast<uint32_t>(value));
}

TEST(RecordUnion, SelectorInEitherByteOrderChoosesTheMember)
{
    CTestFigureConv conv;
    const Record before = Block(8);
    // Selector 3 (Dot: two 16-bit values at 0 and 2).
    const Record dotSwapped = {0x11, 0x10, 0x13, 0x12, 0x14, 0x15, 0x16, 0x17};
    const struct {
        int index;
        int flag;
        Record after;
    } cases[] = {
        {3, 0, dotSwapped},
        {Selector(3, true), 1, dotSwapped}, // 00 00 00 03 read on the PC: 50,331,648
        {Selector(3, true), 0, before},     // that value taken as it is names no member
        {3, 1, before},                     // ... and 3 reversed is 50,331,648 as well
        {0, 0, before},
        {99, 1, before},
        {4, 0, {0x13, 0x12, 0x11, 0x10, 0x14, 0x15, 0x16, 0x17}}, // Fill: one 32-bit enumeration
        {1, 0, {0x11, 0x10, 0x13, 0x12, 0x15, 0x14, 0x17, 0x16}}, // Rect
        {2, 0, {0x11, 0x10, 0x13, 0x12, 0x15, 0x14, 0x17, 0x16}}, // Square: the Rect member too
    };
    for (const auto& c : cases) {
        Record r = before;
        conv.SwapBytes(r.data(), c.flag, c.index);
        EXPECT_EQ(r, c.after) << c.index << " flag " << c.flag;
    }
}

TEST(RecordUnion, MemberLinesUnderTheUnionsKey)
{
    CTestFigureConv conv;
    Record r(8, 0);
    StoreField(r.data(), int16_t{-3});
    StoreField(r.data() + 2, int16_t{4});
    EXPECT_EQ(TextOf(conv, r.data(), 0, "K.Figure", 3), "K.Figure.Dot.X=-3\nK.Figure.Dot.Y=4\n");
    EXPECT_EQ(TextOf(conv, r.data(), 0, "K.Figure", 2), "K.Figure.Rect.Left=-3\nK.Figure.Rect.Top=4\n"
                                                        "K.Figure.Rect.Right=0\nK.Figure.Rect.Bottom=0\n");
    EXPECT_EQ(TextOf(conv, r.data(), 0, "K.Figure", 5), ""); // Outline: no member
    EXPECT_EQ(TextOf(conv, r.data(), 0, "K.Figure", 0), "");

    // With swap 1 both the selector and the member are in the sensor's order.
    Record be = r;
    conv.SwapBytes(be.data(), 0, 3);
    EXPECT_EQ(TextOf(conv, be.data(), 1, "K.Figure", Selector(3, true)), "K.Figure.Dot.X=-3\nK.Figure.Dot.Y=4\n");
}

TEST(RecordUnion, SelectorOutsideTheTableReadsNothing)
{
    CTestFigureConv conv;
    const ParamKeyMap map = MapOf("K.Figure.Dot.X=1\nK.Figure.Rect.Left=2\nK.Figure.Fill=Red\n");
    for (int index : {0, 5, -1, 1000}) {
        Record r = Block(8);
        conv.FromText(&map, r.data(), 0, "K.Figure", index);
        EXPECT_EQ(r, Block(8)) << index;
    }
}

// A shape area like owner: a 32-bit shape code, then the figure it selects.
TEST(RecordUnion, OwnerConvertsTheSelectorFirst)
{
    CTestSampleConv sample;
    Record pc(kSampleTable.size, 0);
    StoreField(pc.data() + 88, int32_t{3});        // Shape Dot
    StoreField(pc.data() + 92, int16_t{0x0102});   // Dot.X
    StoreField(pc.data() + 94, int16_t{0x0304});   // Dot.Y
    pc[96] = 0x77;                                 // behind the member: never converted

    Record r = pc;
    sample.SwapBytes(r.data(), 1, -1); // PC to sensor
    EXPECT_EQ(Record(r.begin() + 88, r.begin() + 98), (Record{0, 0, 0, 3, 0x01, 0x02, 0x03, 0x04, 0x77, 0}));
    sample.SwapBytes(r.data(), 0, -1); // and back
    EXPECT_EQ(r, pc);

    // Flag 1 on a record that is in the sensor's order already (the wrong direction): the
    // shape word turns to the PC's order, the union reverses it again and finds no member,
    // so only the selector is converted. Flag 0 then restores the record.
    Record sensor = pc;
    sample.SwapBytes(sensor.data(), 1, -1);
    const Record sensorBefore = sensor;
    sample.SwapBytes(sensor.data(), 1, -1);
    EXPECT_EQ(Record(sensor.begin() + 88, sensor.begin() + 92), (Record{3, 0, 0, 0}));
    EXPECT_EQ(Record(sensor.begin() + 92, sensor.begin() + 100), Record(sensorBefore.begin() + 92, sensorBefore.begin() + 100));
    sample.SwapBytes(sensor.data(), 0, -1);
    EXPECT_EQ(sensor, sensorBefore);
}

TEST(RecordUnion, TextThatChangesTheSelectorReadsTheNewMember)
{
    CTestSampleConv sample;
    Record r(kSampleTable.size, 0);
    StoreField(r.data() + 88, int32_t{1}); // Rect
    for (int i = 0; i < 8; ++i)
        r[92 + i] = static_cast<uint8_t>(0xA0 + i);
    const ParamKeyMap map = MapOf("K.Shape=Dot\nK.Figure.Dot.X=5\nK.Figure.Dot.Y=6\nK.Figure.Rect.Left=9\n");
    sample.FromText(&map, r.data(), 0, "K", -1);
    EXPECT_EQ(LoadField<int32_t>(r.data() + 88), 3);
    // The dot's two values over the first four bytes; the bytes behind it keep what they held.
    EXPECT_EQ(Record(r.begin() + 92, r.begin() + 100), (Record{5, 0, 6, 0, 0xA4, 0xA5, 0xA6, 0xA7}));

    // In the sensor's order the read selector is reversed before the union sees it.
    Record be(kSampleTable.size, 0);
    sample.FromText(&map, be.data(), 1, "K", -1);
    EXPECT_EQ(Record(be.begin() + 88, be.begin() + 96), (Record{0, 0, 0, 3, 0, 5, 0, 6}));
}

// A union chosen by a byte of its owner: the owner widens the byte and reverses it when the
// flag is 1, the union reverses it back, so either direction finds the member.
TEST(RecordUnion, ByteSelector)
{
    CTestBinarizeConv conv;
    Record pc(12, 0);
    pc[0] = 1;    // Binarize Manual
    pc[1] = 1;    // Division Three: the member Target
    StoreField(pc.data() + 4, int32_t{5}); // Outline
    pc[8] = 10;
    pc[9] = 200;
    const std::string text = "B.Binarize=Manual\nB.Division=Three\nB.Target.Target=Outline\n"
                             "B.Range.Lower=10\nB.Range.Upper=200\n";
    EXPECT_EQ(TextOf(conv, pc.data(), 0, "B"), text);

    for (int flag : {0, 1}) {
        Record r = pc;
        conv.SwapBytes(r.data(), flag, -1);
        EXPECT_EQ(Record(r.begin() + 4, r.begin() + 8), (Record{0, 0, 0, 5})) << flag;
        EXPECT_EQ(r[0], 1);
        EXPECT_EQ(r[1], 1);
        EXPECT_EQ(TextOf(conv, r.data(), 1, "B"), text) << flag;
        conv.SwapBytes(r.data(), 1 - flag, -1);
        EXPECT_EQ(r, pc) << flag;
    }

    // Division 0 reads the member Invert; a division of 2 writes nothing for the union.
    Record two = pc;
    const ParamKeyMap map = MapOf("B.Division=Two\nB.Target.Invert=Red\nB.Target.Target=Dot\n");
    conv.FromText(&map, two.data(), 1, "B", -1);
    EXPECT_EQ(Record(two.begin() + 4, two.begin() + 8), (Record{0, 0, 0, 1}));
    Record other = pc;
    other[1] = 2;
    EXPECT_EQ(TextOf(conv, other.data(), 0, "B"), "B.Binarize=Manual\nB.Division=Two\nB.Range.Lower=10\nB.Range.Upper=200\n");
}

// A record that follows its owner's mode: the mode comes as the index argument, in the
// record's byte order.
TEST(RecordUnion, ModeFromTheIndex)
{
    CTestJudgeConv conv;
    Record r(12, 0);
    StoreField(r.data(), int32_t{7}); // Method White
    for (int i = 0; i < 8; ++i)
        r[4 + i] = static_cast<uint8_t>(i + 1);
    EXPECT_EQ(TextOf(conv, r.data(), 0, "J", 0), "J.Method=White\nJ.Point_0=1\nJ.Point_1=2\nJ.Point_2=3\n"
                                                 "J.Point_3=4\nJ.Point_4=5\nJ.Point_5=6\nJ.Point_6=7\nJ.Point_7=8\n");
    EXPECT_EQ(TextOf(conv, r.data(), 0, "J", 1), "J.Method=White\nJ.Point_0.Lower=1\nJ.Point_0.Upper=2\n"
                                                 "J.Point_1.Lower=3\nJ.Point_1.Upper=4\nJ.Point_2.Lower=5\n"
                                                 "J.Point_2.Upper=6\nJ.Point_3.Lower=7\nJ.Point_3.Upper=8\n");
    EXPECT_EQ(TextOf(conv, r.data(), 0, "J", 2), "J.Method=White\n");

    Record be = r;
    conv.SwapBytes(be.data(), 1, Selector(1, true)); // the bytes of the union do not move
    EXPECT_EQ(Record(be.begin() + 4, be.end()), Record(r.begin() + 4, r.end()));
    EXPECT_EQ(TextOf(conv, be.data(), 1, "J", Selector(1, true)), TextOf(conv, r.data(), 0, "J", 1));

    const ParamKeyMap map = MapOf("J.Point_2.Upper=99\nJ.Point_7=42\n");
    Record read = r;
    conv.FromText(&map, read.data(), 0, "J", 1);
    EXPECT_EQ(read[9], 99);
    EXPECT_EQ(read[11], 8);
    conv.FromText(&map, read.data(), 0, "J", 0);
    EXPECT_EQ(read[11], 42);
}

} // namespace
