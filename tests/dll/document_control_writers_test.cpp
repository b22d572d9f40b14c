// The PIn, POut, Trigger and Wait writers: blocks placed at their fields' offsets in both byte
// orders and the exact rows they print; the byte order against the converters; random blocks.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dll/document/control_doc_writers.h"
#include "dll/modules/control_parameters.h"
#include "tests/dll/document_sub_record_test_support.h"

namespace {

using namespace document_test;

constexpr int kEmpty = 1772;
constexpr size_t kBlockBytes = 1736;

// Codes 0, 1, 2 and one without a caption, spread over the sixteen points.
int PortCaption(uint8_t code)
{
    return code == 0 ? 1 : code == 1 ? 2 : code == 2 ? 248 : kEmpty;
}

std::vector<Row> PortRows(int heading, int firstLow, int firstHigh, const uint8_t (&codes)[16])
{
    std::vector<Row> rows = {{3, {Bracket(heading)}}};
    for (int i = 0; i < 16; ++i)
        rows.push_back({4, {i < 8 ? firstLow + i : firstHigh + i - 8, PortCaption(codes[i])}});
    return rows;
}

TEST(DocumentControlWriters, PInAndPOutSkipTheLabelBetweenTheHalves)
{
    const uint8_t codes[16] = {0, 1, 2, 5, 2, 2, 2, 255, 1, 0, 2, 2, 3, 2, 2, 2};
    const Build ports = [&](bool s) {
        Image image(kBlockBytes, s);
        for (size_t i = 0; i < 16; ++i)
            image.U8(i, codes[i]);
        image.U8(16, 1).I16(32, 500); // POut's end bytes and time are not printed
        return image;
    };
    ExpectRows(RowsOfBoth(gPInDocWriter, ports, 3), PortRows(420, 1580, 1589, codes));
    ExpectRows(RowsOfBoth(gPOutDocWriter, ports, 3), PortRows(424, 1562, 1571, codes));
}

TEST(DocumentControlWriters, TriggerSourcesAndPeriod)
{
    struct Case {
        int32_t select;
        int selectLabel;
        uint32_t external;
        uint16_t internal;
    };
    const Case cases[] = {
        {0, 1082, 5, 65535},           // terminal and RS-232C/422; the period is unsigned
        {1, 1083, 0xFFFFFFF0u, 1},     // other bits do not reach the four sources
        {2, kEmpty, 0xA, 0},
        {-1, kEmpty, 0xF, 1000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "select " << c.select << " external " << c.external);
        // The word's bits are numbered in the PC's order; the converter puts them in the
        // sensor's, so the sensor-order block is made by it.
        std::vector<uint8_t> pc(kBlockBytes, 0);
        PutI32(pc, 0, c.select, false);
        PutI32(pc, 4, static_cast<int32_t>(c.external), false);
        pc[8] = static_cast<uint8_t>(c.internal);
        pc[9] = static_cast<uint8_t>(c.internal >> 8);
        std::vector<uint8_t> sensor = pc;
        CTriggerParameterConv().SwapBytes(sensor.data(), 1, -1);
        const std::string text = WriterText(gTriggerDocWriter, pc, 0, 2);
        EXPECT_EQ(WriterText(gTriggerDocWriter, sensor, 1, 2), text);
        std::vector<Row> expected = {{2, {842, c.selectLabel}}, {2, {Bracket(1043)}}};
        for (int bit = 0; bit < 4; ++bit)
            expected.push_back({3, {845 + bit, (c.external >> bit) & 1 ? 2 : 1}});
        expected.push_back({2, {Bracket(1044)}});
        expected.push_back({3, {849, std::to_string(c.internal)}});
        ExpectRows(ReadCsv(text), expected);
    }
}

TEST(DocumentControlWriters, WaitTime)
{
    const std::vector<uint8_t> sensor = {0x00, 0x00, 0x01, 0xF4};
    ExpectRows(ReadCsv(WriterText(gWaitDocWriter, sensor, 1, 0)), {{0, {Bracket(428)}}, {1, {1085, "500"}}});
    ExpectRows(RowsOfBoth(gWaitDocWriter, [](bool s) { return std::move(Image(kBlockBytes, s).I32(0, -7)); }, 1),
               {{1, {Bracket(428)}}, {2, {1085, "-7"}}});
}

std::vector<AnyWriter> ControlWriters()
{
    return {
        Entry<CPInDocWriter, CPInParameterConv>("PIn"),
        Entry<CPOutDocWriter, CPOutParameterConv>("POut"),
        Entry<CTriggerDocWriter, CTriggerParameterConv>("Trigger"),
        Entry<CWaitDocWriter, CWaitParameterConv>("Wait"),
    };
}

TEST(DocumentControlWriters, SensorOrderPrintsTheSame)
{
    ExpectSensorOrderPrintsTheSame(ControlWriters(), 143);
}

TEST(DocumentControlWriters, RandomBlocksStayInside)
{
    ExpectRandomRecordsStayInside(ControlWriters(), 1430);
}

} // namespace
