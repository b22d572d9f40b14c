// Every shared small record is in the converter registry (so the table check and the text
// and byte-order properties walk it), and what an empty text does to each.
#include <gtest/gtest.h>

#include <random>

#include "dll/engine/conv_registry.h"
#include "tests/dll/modules_test_support.h"

namespace {

using namespace modules_test;

// Each converter with its record size, and whether a key missing from the text keeps its
// field (true) or clears it (false).
const struct {
    const char* name;
    uint32_t size;
    bool keeps;
} kSmallRecords[] = {
    {"CEllipseConv", 8, true},
    {"CLineConv", 8, true},
    {"CPointConv", 4, true},
    {"CPolygonConv", 130, true},
    {"CRectConv", 8, true},
    {"CShortRotateRectConv", 10, false},
    {"CEdgeEllipseConv", 12, true},
    {"CShortRangeConv", 4, true},
    {"CUCharRangeConv", 2, true},
    {"CULongRangeConv", 8, true},
    {"CLinkConv", 16, false},
    {"CBinarizeSettingConv", 12, true},
    {"CTriggerExternalConv", 4, true},
    {"CTriggerInternalConv", 2, true},
    {"CTriggerRunSettingConv", 4, true},
    {"CWaitRunSettingConv", 4, true},
    {"CVariableConv", 24, true},
};

TEST(SmallRecords, EveryConverterIsRegisteredWithItsTable)
{
    for (const auto& r : kSmallRecords) {
        const ConvRegistration* entry = record_test::RegisteredConverter(r.name);
        ASSERT_NE(entry, nullptr) << r.name;
        EXPECT_EQ(entry->size, r.size) << r.name;
        EXPECT_NE(entry->table, nullptr) << r.name;
    }
    const ConvRegistration* target = record_test::RegisteredConverter("CTargetConv");
    ASSERT_NE(target, nullptr);
    EXPECT_EQ(target->size, 4u);
    EXPECT_NE(target->unionTable, nullptr);
}

// An empty text keeps every field of a keeping record: as it was with swap 0, and with
// swap 1 each kept value taken as a PC-order number and stored in the sensor's order, as a
// read one would be (which is what SwapBytes gives). A clearing record becomes zero bytes.
TEST(SmallRecords, EmptyTextKeepsOrClears)
{
    std::mt19937 rng(410u);
    const ParamKeyMap empty;
    for (const auto& r : kSmallRecords) {
        const ConvRegistration* entry = record_test::RegisteredConverter(r.name);
        ASSERT_NE(entry, nullptr) << r.name;
        const auto conv = entry->make();
        for (int n = 0; n < 20; ++n) {
            Record old(r.size);
            for (auto& b : old)
                b = static_cast<uint8_t>(rng());
            Record kept = old;
            conv->FromText(&empty, kept.data(), 0, "K", -1);
            Record swapped = old;
            conv->FromText(&empty, swapped.data(), 1, "K", -1);
            if (r.keeps) {
                EXPECT_EQ(kept, old) << r.name;
                Record expected = old;
                conv->SwapBytes(expected.data(), 0, -1);
                EXPECT_EQ(swapped, expected) << r.name;
            } else {
                EXPECT_EQ(kept, Record(r.size, 0)) << r.name;
                EXPECT_EQ(swapped, Record(r.size, 0)) << r.name;
            }
        }
    }
}

// The polygon's own body: each of its 32 points as a point, then PointNum.
int SwapPolygon(void* data, int flag, int)
{
    auto* bytes = static_cast<uint8_t*>(data);
    for (int i = 0; i < 32; ++i)
        CRecordConv::SwapTwoShorts(bytes + 4 * i, flag, -1);
    return CRecordConv::SwapOneShort(bytes + 128, flag, -1);
}

// The variable's own body: only its initial value at 20.
int SwapVariable(void* data, int flag, int)
{
    return CRecordConv::SwapOneLong(static_cast<uint8_t*>(data) + 20, flag, -1);
}

// Each table-run SwapBytes does exactly what the shared body named for its record does, with
// either flag, so no row converts a field it must leave alone or misses one.
TEST(SmallRecords, SwapBytesIsTheNamedBody)
{
    using Body = int (*)(void*, int, int);
    const struct {
        const char* name;
        Body body;
    } cases[] = {
        {"CEllipseConv", &CRecordConv::SwapFourShorts},
        {"CLineConv", &CRecordConv::SwapFourShorts},
        {"CPointConv", &CRecordConv::SwapTwoShorts},
        {"CPolygonConv", &SwapPolygon},
        {"CRectConv", &CRecordConv::SwapFourShorts},
        {"CShortRotateRectConv", &CRecordConv::SwapFiveShorts},
        {"CEdgeEllipseConv", &CRecordConv::SwapSixShorts},
        {"CShortRangeConv", &CRecordConv::SwapTwoShorts},
        {"CUCharRangeConv", &CRecordConv::SwapNothing},
        {"CULongRangeConv", &CRecordConv::SwapTwoLongs},
        {"CLinkConv", &CRecordConv::SwapOneLong},
        {"CTriggerExternalConv", &CRecordConv::SwapBitFieldWord},
        {"CTriggerInternalConv", &CRecordConv::SwapOneShort},
        {"CTriggerRunSettingConv", &CRecordConv::SwapBitFieldWord},
        {"CWaitRunSettingConv", &CRecordConv::SwapBitFieldWord},
        {"CVariableConv", &SwapVariable},
    };
    std::mt19937 rng(4121u);
    for (const auto& c : cases) {
        const ConvRegistration* entry = record_test::RegisteredConverter(c.name);
        ASSERT_NE(entry, nullptr) << c.name;
        const auto conv = entry->make();
        for (int flag : {0, 1}) {
            for (int n = 0; n < 10; ++n) {
                Record r(entry->size);
                for (auto& b : r)
                    b = static_cast<uint8_t>(rng());
                Record expected = r;
                c.body(expected.data(), flag, -1);
                conv->SwapBytes(r.data(), flag, -1);
                EXPECT_EQ(r, expected) << c.name << " flag " << flag;
            }
        }
    }
}

} // namespace
