// Micro PLC ladder steps: the seven operand records, the operand union chosen by IOKind and
// the step that holds both, with the element numbers of measurement operands.
#include "dll/tools/ladder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "dll/engine/byte_order.h"
#include "dll/engine/element_no_converter.h"
#include "dll/engine/text_version.h"
#include "platform/format.h"
#include "tests/dll/modules_test_support.h"

namespace {

using namespace modules_test;
using record_test::ScopedTextVersion;

// Each line of lines with prefix and "." before it.
std::string Prefixed(const std::string& prefix, const std::string& lines)
{
    std::string out;
    size_t start = 0;
    while (start < lines.size()) {
        const size_t end = lines.find('\n', start);
        out += prefix + "." + lines.substr(start, end - start + 1);
        start = end + 1;
    }
    return out;
}

// One operand of every kind, with values that tell signed from unsigned and one byte
// order from the other, and the step's command that goes with it.
struct Operand {
    int32_t kind;
    const char* kindName;
    int32_t command;
    const char* commandName;
    void (*place)(Placer&, uint32_t at);
    const char* lines; // under the union's key
};

const Operand kOperands[] = {
    {0, "Measure", 1, "STR",
     [](Placer& p, uint32_t at) {
         p.U8(at, 200);
         p.U8(at + 1, 1);
         p.I32(at + 4, 0x01020304);
     },
     "MeasureData.ModuleNum=200\nMeasureData.ModuleJudgement=TRUE\nMeasureData.ElementNum=16909060\n"},
    {1, "Input", 2, "STR_NOT", [](Placer& p, uint32_t at) { p.U8(at, 201); }, "Input.PortNum=201\n"},
    {2, "Auxiliary", 3, "AND", [](Placer& p, uint32_t at) { p.I16(at, 0x8102); }, "Aux.RelayType=33026\n"},
    {3, "Output", 7, "OUT", [](Placer& p, uint32_t at) { p.I16(at, 0x0102); }, "Output.OutNum=258\n"},
    {4, "System", 5, "OR_STR", [](Placer& p, uint32_t at) { p.I16(at, 0xFFFF); }, "System.RelayType=65535\n"},
    {5, "Timer", 8, "TMR",
     [](Placer& p, uint32_t at) {
         p.U8(at, 250);
         p.I16(at + 2, 40000);
     },
     "Timer.Number=250\nTimer.Value=40000\n"},
    {6, "Counter", 9, "CNT",
     [](Placer& p, uint32_t at) {
         p.U8(at, 255);
         p.I16(at + 2, 0x1234);
     },
     "Counter.Number=255\nCounter.Value=4660\n"},
};
constexpr size_t kOperandCount = std::size(kOperands);

template <size_t N>
void PlaceOperand(Placer& p)
{
    kOperands[N].place(p, 0);
}

template <size_t N>
void PlaceStep(Placer& p)
{
    p.I32(0, kOperands[N].command);
    p.I32(4, kOperands[N].kind);
    kOperands[N].place(p, 8);
}

std::string StepText(const std::string& key, const Operand& o)
{
    return Format("%s.Command=%s\n%s.IOKind=%s\n", key.c_str(), o.commandName, key.c_str(), o.kindName) +
           Prefixed(key + ".LadderInfo", o.lines);
}

// Element numbers read in these tests are of this library's data version unless a test
// says otherwise, so no renumbering takes part.
class LadderTest : public testing::Test {
    ScopedTextVersion version_{"5000717"};
};

using LadderOperands = LadderTest;
using LadderInfo = LadderTest;
using LadderStep = LadderTest;

TEST_F(LadderOperands, Golden)
{
    const Golden cases[] = {
        {"measure data", &MakeConv<CMeasureDataConv>, 8, "K",
         [](Placer& p) {
             p.U8(0, 127);
             p.U8(1, 0);
             p.I32(4, -2);
         },
         "K.ModuleNum=127\nK.ModuleJudgement=FALSE\nK.ElementNum=-2\n"},
        {"port", &MakeConv<CPortNumConv>, 1, "K", [](Placer& p) { p.U8(0, 255); }, "K.PortNum=255\n"},
        {"aux relay", &MakeConv<CAuxRelayConv>, 2, "K", [](Placer& p) { p.I16(0, 40000); }, "K.RelayType=40000\n"},
        {"output", &MakeConv<COutNumConv>, 2, "K", [](Placer& p) { p.I16(0, 0x8001); }, "K.OutNum=32769\n"},
        {"system relay", &MakeConv<CSystemRelayConv>, 2, "K", [](Placer& p) { p.I16(0, 0x0201); },
         "K.RelayType=513\n"},
        {"timer", &MakeConv<CTimerConv>, 4, "K",
         [](Placer& p) {
             p.U8(0, 3);
             p.I16(2, 500);
         },
         "K.Number=3\nK.Value=500\n"},
        {"counter", &MakeConv<CCounterConv>, 4, "K",
         [](Placer& p) {
             p.U8(0, 128);
             p.I16(2, 0xFFFE);
         },
         "K.Number=128\nK.Value=65534\n"},
    };
    for (const Golden& g : cases)
        ExpectGolden(g);
}

// Byte and 16-bit fields store the low bits of any number and are written unsigned.
TEST_F(LadderOperands, NumbersBeyondTheirFieldKeepTheLowBits)
{
    const struct {
        NarrowedValue value;
        const char* written;
    } cases[] = {
        {{&MakeConv<CTimerConv>, 4, "K.Value=70000", 2, 2, 4464}, "K.Number=0\nK.Value=4464\n"},
        {{&MakeConv<CTimerConv>, 4, "K.Value=-1", 2, 2, 0xFFFF}, "K.Number=0\nK.Value=65535\n"},
        {{&MakeConv<CCounterConv>, 4, "K.Number=-1", 0, 1, 0xFF}, "K.Number=255\nK.Value=0\n"},
        {{&MakeConv<CCounterConv>, 4, "K.Number=256", 0, 1, 0}, "K.Number=0\nK.Value=0\n"},
        {{&MakeConv<CPortNumConv>, 1, "K.PortNum=300", 0, 1, 44}, "K.PortNum=44\n"},
        {{&MakeConv<CAuxRelayConv>, 2, "K.RelayType=-32768", 0, 2, 0x8000}, "K.RelayType=32768\n"},
        {{&MakeConv<COutNumConv>, 2, "K.OutNum=65537", 0, 2, 1}, "K.OutNum=1\n"},
        {{&MakeConv<CMeasureDataConv>, 8, "K.ModuleNum=260", 0, 1, 4},
         "K.ModuleNum=4\nK.ModuleJudgement=FALSE\nK.ElementNum=0\n"},
    };
    for (const auto& c : cases) {
        ExpectNarrowed(c.value, "K");
        const auto conv = c.value.make();
        for (uint8_t swap : {0, 1}) {
            const Record r = Read(*conv, std::string(c.value.line) + "\n", Record(c.value.size, 0), swap, "K");
            EXPECT_EQ(TextOf(*conv, r, swap, "K"), c.written) << c.value.line << " swap " << int(swap);
        }
    }
}

// Without their keys the fields keep their values; with swap 1 each kept value, taken as a
// PC-order number, ends in the sensor's order, which is what SwapBytes from the PC's gives.
TEST_F(LadderOperands, MissingKeysKeepTheFields)
{
    const struct {
        ConvFactory make;
        uint32_t size;
    } cases[] = {
        {&MakeConv<CMeasureDataConv>, 8}, {&MakeConv<CPortNumConv>, 1},  {&MakeConv<CAuxRelayConv>, 2},
        {&MakeConv<COutNumConv>, 2},      {&MakeConv<CSystemRelayConv>, 2}, {&MakeConv<CTimerConv>, 4},
        {&MakeConv<CCounterConv>, 4},
    };
    const std::string unrelated = "K.Unknown=1\nOther.PortNum=2\nOther.Value=3\nOther.ElementNum=4\n";
    for (const auto& c : cases) {
        const auto conv = c.make();
        Record start(c.size);
        for (uint32_t i = 0; i < c.size; ++i)
            start[i] = static_cast<uint8_t>(0x81 + 0x11 * i);
        EXPECT_EQ(Read(*conv, unrelated, start, 0, "K"), start) << c.size;
        Record swapped = start;
        conv->SwapBytes(swapped.data(), 1, -1);
        EXPECT_EQ(Read(*conv, unrelated, start, 1, "K"), swapped) << c.size;
    }
}

// The union on its own, as the step hands it the kind word: every member under its key.
TEST_F(LadderInfo, GoldenForEveryMember)
{
    []<size_t... N>(std::index_sequence<N...>) {
        (ExpectGolden(Golden{kOperands[N].kindName, &MakeConv<CLadderInfoConv>, 8, "K.LadderInfo", &PlaceOperand<N>,
                             Prefixed("K.LadderInfo", kOperands[N].lines), kOperands[N].kind}),
         ...);
    }(std::make_index_sequence<kOperandCount>{});
}

// Max, the kinds beyond it and negative words: no line, nothing read, nothing converted.
TEST_F(LadderInfo, KindsWithoutAnOperandLeaveTheBytes)
{
    std::string everyMember;
    for (const Operand& o : kOperands)
        everyMember += Prefixed("K.LadderInfo", o.lines);
    CLadderInfoConv conv;
    Record pattern(8);
    for (uint32_t i = 0; i < 8; ++i)
        pattern[i] = static_cast<uint8_t>(0xA0 + i);
    for (const int32_t kind : {7, -1, 8, INT32_MIN, INT32_MAX}) {
        for (bool sensor : {false, true}) {
            SCOPED_TRACE(Format("kind %d sensor %d", kind, sensor ? 1 : 0));
            const uint8_t swap = sensor ? 1 : 0;
            const int index = sensor ? SensorIndex(kind) : kind;
            EXPECT_EQ(TextOf(conv, pattern, swap, "K.LadderInfo", index), "");
            EXPECT_EQ(Read(conv, everyMember, pattern, swap, "K.LadderInfo", index), pattern);
            Record r = pattern;
            conv.SwapBytes(r.data(), swap, index);
            EXPECT_EQ(r, pattern);
        }
    }
}

TEST_F(LadderStep, GoldenForEveryKind)
{
    []<size_t... N>(std::index_sequence<N...>) {
        (ExpectGolden(Golden{kOperands[N].kindName, &MakeConv<CLadderConv>, 16, "Set_MicroPLC.Ladder_8_63",
                             &PlaceStep<N>, StepText("Set_MicroPLC.Ladder_8_63", kOperands[N])}),
         ...);
    }(std::make_index_sequence<kOperandCount>{});
}

TEST_F(LadderStep, TimerExample)
{
    ExpectGolden(Golden{"OUT with timer 3", &MakeConv<CLadderConv>, 16, "K",
                        [](Placer& p) {
                            p.I32(0, 7);
                            p.I32(4, 5);
                            p.U8(8, 3);
                            p.I16(10, 500);
                        },
                        "K.Command=OUT\nK.IOKind=Timer\nK.LadderInfo.Timer.Number=3\nK.LadderInfo.Timer.Value=500\n"});
}

// A step whose kind names no operand writes its command and kind only; reading leaves the
// 8 operand bytes whatever member lines the text holds; SwapBytes converts only the two
// words, in either direction.
TEST_F(LadderStep, KindsWithoutAnOperandWriteTwoLines)
{
    std::string everyMember;
    for (const Operand& o : kOperands)
        everyMember += Prefixed("K.LadderInfo", o.lines);
    CLadderConv conv;
    for (const int32_t kind : {7, -1, 8, INT32_MIN}) {
        for (bool sensor : {false, true}) {
            SCOPED_TRACE(Format("kind %d sensor %d", kind, sensor ? 1 : 0));
            const uint8_t swap = sensor ? 1 : 0;
            Record r(16);
            for (uint32_t i = 8; i < 16; ++i)
                r[i] = static_cast<uint8_t>(0x5A + 3 * i);
            Placer p(r, sensor);
            p.I32(0, 9);
            p.I32(4, kind);
            EXPECT_EQ(TextOf(conv, r, swap, "K"), "K.Command=CNT\nK.IOKind=Max\n");

            // Without an IOKind line the kind is kept, as a PC-order number like every kept value.
            Record start = r;
            Placer(start, false).I32(4, kind);
            Record expected = r;
            Placer(expected, sensor).I32(0, 3);
            EXPECT_EQ(Read(conv, "K.Command=AND\n" + everyMember, start, swap, "K"), expected);

            Record swapped = r;
            conv.SwapBytes(swapped.data(), sensor ? 0 : 1, -1);
            Record other = r;
            Placer o(other, !sensor);
            o.I32(0, 9);
            o.I32(4, kind);
            EXPECT_EQ(swapped, other);
        }
    }
}

// What each operand stores, reads and swaps of the 8 bytes, through the step as the ladder
// block calls it; the bytes it does not use keep what they held.
TEST_F(LadderStep, OperandsTouchOnlyTheirOwnBytes)
{
    const struct {
        int32_t kind;
        std::vector<uint32_t> unused;                     // bytes of the union
        std::vector<std::pair<uint32_t, uint32_t>> words; // swapped: offset, width
    } cases[] = {
        {0, {2, 3}, {{4, 4}}},
        {1, {1, 2, 3, 4, 5, 6, 7}, {}},
        {2, {2, 3, 4, 5, 6, 7}, {{0, 2}}},
        {3, {2, 3, 4, 5, 6, 7}, {{0, 2}}},
        {4, {2, 3, 4, 5, 6, 7}, {{0, 2}}},
        {5, {1, 4, 5, 6, 7}, {{2, 2}}},
        {6, {1, 4, 5, 6, 7}, {{2, 2}}},
    };
    CLadderConv conv;
    for (const auto& c : cases) {
        for (bool sensor : {false, true}) {
            SCOPED_TRACE(Format("kind %d sensor %d", c.kind, sensor ? 1 : 0));
            const uint8_t swap = sensor ? 1 : 0;
            Record r(16);
            for (uint32_t i = 8; i < 16; ++i)
                r[i] = static_cast<uint8_t>(0xC1 + 5 * i);
            Placer(r, sensor).I32(4, c.kind);
            const std::string text = Prefixed("K.LadderInfo", kOperands[c.kind].lines);
            const Record read = Read(conv, text, r, swap, "K");
            for (uint32_t at : c.unused)
                EXPECT_EQ(read[8 + at], r[8 + at]) << "read, byte " << at;

            Record swapped = r;
            conv.SwapBytes(swapped.data(), sensor ? 0 : 1, -1);
            Record expected = r;
            std::reverse(expected.begin(), expected.begin() + 4);
            std::reverse(expected.begin() + 4, expected.begin() + 8);
            for (const auto& [at, width] : c.words)
                std::reverse(expected.begin() + 8 + at, expected.begin() + 8 + at + width);
            EXPECT_EQ(swapped, expected);
        }
    }
}

// Flag 0 on a step in the sensor's order, then flag 1, gives the starting bytes back, and
// each operand is converted by its own kind on the way.
TEST_F(LadderStep, SwapThereAndBackForEveryKind)
{
    CLadderConv conv;
    for (const int32_t kind : {0, 1, 2, 3, 4, 5, 6, 7, -1}) {
        Record sensor(16);
        for (uint32_t i = 0; i < 16; ++i)
            sensor[i] = static_cast<uint8_t>(0x13 * (i + 1));
        Placer(sensor, true).I32(4, kind);
        Record r = sensor;
        conv.SwapBytes(r.data(), 0, -1);
        EXPECT_EQ(LoadField<int32_t>(r.data() + 4), kind);
        const std::string pcText = TextOf(conv, r, 0, "K");
        EXPECT_EQ(TextOf(conv, sensor, 1, "K"), pcText) << kind;
        conv.SwapBytes(r.data(), 1, -1);
        EXPECT_EQ(r, sensor) << kind;
    }
}

// A text that changes the kind reads the new kind's operand into the union's first bytes.
TEST_F(LadderStep, TextChangesTheKind)
{
    CLadderConv conv;
    for (bool sensor : {false, true}) {
        Record old(16);
        for (uint32_t i = 8; i < 16; ++i)
            old[i] = static_cast<uint8_t>(0x90 + i);
        Placer op(old, sensor);
        op.I32(0, 1);
        op.I32(4, 1); // an input
        Record expected = old;
        Placer e(expected, sensor);
        e.I32(0, 9);
        e.I32(4, 6);
        e.U8(8, 12);
        e.I16(10, 999);
        const std::string text = "K.Command=CNT\nK.IOKind=Counter\nK.LadderInfo.Input.PortNum=7\n"
                                 "K.LadderInfo.Counter.Number=12\nK.LadderInfo.Counter.Value=999\n";
        EXPECT_EQ(Read(conv, text, old, sensor ? 1 : 0, "K"), expected) << "sensor " << sensor;
    }
}

// ---- Element numbers of measurement operands ---------------------------------------------

struct ElementCall {
    int version;
    int module;
    int element;
    int kind;
    uint8_t swap;
};

std::vector<ElementCall>& Calls()
{
    static std::vector<ElementCall> calls;
    return calls;
}

int RecordingRule(int version, int moduleIndex, int elementNo, const void*, int referenceKind, uint8_t swap)
{
    Calls().push_back({version, moduleIndex, elementNo, referenceKind, swap});
    return elementNo + 1000;
}

constexpr int32_t kRenumberedType = 6;

// Modules 2 and 4 are of a type whose renumbering records each call; the module table of
// the PC's order is the current one.
class LadderElement : public testing::Test {
protected:
    void SetUp() override
    {
        Calls().clear();
        previous_ = RegisterElementNoRule(kRenumberedType, &RecordingRule);
    }
    void TearDown() override { RegisterElementNoRule(kRenumberedType, previous_); }

    static std::vector<uint8_t> Table(bool sensor)
    {
        std::vector<uint8_t> table(kModuleTypeCodesOffset + 4 * kModuleCount, 0);
        for (int module : {2, 4})
            StoreField(table.data() + kModuleTypeCodesOffset + 4 * module,
                       sensor ? SwapLong(kRenumberedType) : uint32_t{kRenumberedType});
        return table;
    }

    std::vector<uint8_t> table_ = Table(false);
    std::vector<uint8_t> sensorTable_ = Table(true);
    ScopedCurrentModuleTable current_{table_.data()};
    ScopedTextVersion version_{"4000000"};

private:
    ElementNoRule previous_ = nullptr;
};

// A judgement reference whatever the judgement flag says, in either byte order.
TEST_F(LadderElement, FoundElementIsRenumberedAsAJudgementReference)
{
    CMeasureDataConv conv;
    for (const char* judgement : {"FALSE", "TRUE"}) {
        for (bool sensor : {false, true}) {
            SCOPED_TRACE(Format("%s sensor %d", judgement, sensor ? 1 : 0));
            Calls().clear();
            const ScopedCurrentModuleTable table(sensor ? sensorTable_.data() : table_.data());
            const std::string text = Format("K.ModuleNum=2\nK.ModuleJudgement=%s\nK.ElementNum=7\n", judgement);
            const Record r = Read(conv, text, Record(8, 0), sensor ? 1 : 0, "K");
            ASSERT_EQ(Calls().size(), 1u);
            EXPECT_EQ(Calls()[0].version, 4000000);
            EXPECT_EQ(Calls()[0].module, 2);
            EXPECT_EQ(Calls()[0].element, 7);
            EXPECT_EQ(Calls()[0].kind, 1);
            EXPECT_EQ(Calls()[0].swap, sensor ? 1 : 0);
            Record expected(8, 0);
            Placer p(expected, sensor);
            p.U8(0, 2);
            p.U8(1, std::string(judgement) == "TRUE" ? 1 : 0);
            p.I32(4, 1007);
            EXPECT_EQ(r, expected);
        }
    }
}

// Without the element line nothing is renumbered and the field keeps its value.
TEST_F(LadderElement, MissingElementIsNeitherConvertedNorChanged)
{
    CMeasureDataConv conv;
    Record start(8, 0);
    Placer(start, false).I32(4, 33);
    const Record r = Read(conv, "K.ModuleNum=2\nK.ModuleJudgement=TRUE\n", start, 0, "K");
    EXPECT_TRUE(Calls().empty());
    EXPECT_EQ(LoadField<int32_t>(r.data() + 4), 33);
}

// The module handed to the renumbering is the whole number read: 260 is no module (the
// element stays, though the byte stores 4, a renumbered module); a kept byte is its own.
TEST_F(LadderElement, ModuleNumberAsReadOrKept)
{
    CMeasureDataConv conv;
    Record r = Read(conv, "K.ModuleNum=260\nK.ElementNum=7\n", Record(8, 0), 0, "K");
    EXPECT_TRUE(Calls().empty());
    EXPECT_EQ(r[0], 4);
    EXPECT_EQ(LoadField<int32_t>(r.data() + 4), 7);

    r = Read(conv, "K.ModuleNum=4\nK.ElementNum=7\n", Record(8, 0), 0, "K");
    ASSERT_EQ(Calls().size(), 1u);
    EXPECT_EQ(Calls()[0].module, 4);
    EXPECT_EQ(LoadField<int32_t>(r.data() + 4), 1007);

    Calls().clear();
    Record kept(8, 0);
    kept[0] = 2;
    r = Read(conv, "K.ElementNum=8\n", kept, 0, "K");
    ASSERT_EQ(Calls().size(), 1u);
    EXPECT_EQ(Calls()[0].module, 2);
    EXPECT_EQ(LoadField<int32_t>(r.data() + 4), 1008);
}

// Renumbered below this library's data version only.
TEST_F(LadderElement, OnlyOlderDataIsRenumbered)
{
    CMeasureDataConv conv;
    const struct {
        const char* version;
        int32_t stored;
    } cases[] = {{"4000000", 1007}, {"5000000", 1007}, {"5000716", 1007}, {"5000717", 7}, {"9000000", 7}};
    for (const auto& c : cases) {
        const ScopedTextVersion version(c.version);
        const Record r = Read(conv, "K.ModuleNum=2\nK.ElementNum=7\n", Record(8, 0), 0, "K");
        EXPECT_EQ(LoadField<int32_t>(r.data() + 4), c.stored) << c.version;
    }
}

// Through the step: only a measurement operand's element is renumbered.
TEST_F(LadderElement, StepRenumbersOnlyAMeasurementOperand)
{
    CLadderConv conv;
    const std::string operand = "K.LadderInfo.MeasureData.ModuleNum=2\nK.LadderInfo.MeasureData.ElementNum=7\n";
    const ScopedCurrentModuleTable table(sensorTable_.data());
    Record r = Read(conv, "K.Command=STR\nK.IOKind=Measure\n" + operand, Record(16, 0), 1, "K");
    ASSERT_EQ(Calls().size(), 1u);
    EXPECT_EQ(Calls()[0].kind, 1);
    EXPECT_EQ(Calls()[0].swap, 1);
    EXPECT_EQ(SwapLong(LoadField<uint32_t>(r.data() + 12)), 1007u);

    Calls().clear();
    r = Read(conv, "K.Command=TMR\nK.IOKind=Timer\n" + operand, Record(16, 0), 1, "K");
    EXPECT_TRUE(Calls().empty());
    EXPECT_EQ(LoadField<uint32_t>(r.data() + 12), 0u);
}

// ---- Registration ------------------------------------------------------------------------

TEST(LadderRegistry, EveryConverterIsRegisteredWithItsRecord)
{
    const struct {
        const char* name;
        const RecordTable* table;
        uint32_t size;
    } cases[] = {
        {"CLadderConv", &kLadderTable, 16},       {"CMeasureDataConv", &kMeasureDataTable, 8},
        {"CPortNumConv", &kPortNumTable, 1},      {"CAuxRelayConv", &kRelayTable, 2},
        {"COutNumConv", &kOutNumTable, 2},        {"CSystemRelayConv", &kRelayTable, 2},
        {"CTimerConv", &kTimerCounterTable, 4},   {"CCounterConv", &kTimerCounterTable, 4},
    };
    for (const auto& c : cases) {
        const ConvRegistration* entry = record_test::RegisteredConverter(c.name);
        ASSERT_NE(entry, nullptr) << c.name;
        EXPECT_EQ(entry->table, c.table) << c.name;
        EXPECT_EQ(entry->size, c.size) << c.name;
    }
    const ConvRegistration* info = record_test::RegisteredConverter("CLadderInfoConv");
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->unionTable, &kLadderInfoUnion);
    EXPECT_EQ(info->size, 8u);
}

} // namespace
