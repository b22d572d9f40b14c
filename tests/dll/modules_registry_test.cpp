// Every shared small record is in the converter registry under its class name and with its
// record size (so the table check, the text and byte-order properties and the tests of
// texts without keys and of hostile texts walk it), and what SwapBytes does to each.
#include <gtest/gtest.h>

#include <random>

#include "dll/engine/conv_registry.h"
#include "tests/dll/modules_test_support.h"

namespace {

using namespace modules_test;

TEST(SmallRecords, EveryConverterIsRegisteredWithItsSize)
{
    const record_test::ExpectedRegistration smallRecords[] = {
        {"CEllipseConv", 8},         {"CLineConv", 8},           {"CPointConv", 4},
        {"CPolygonConv", 130},       {"CRectConv", 8},           {"CShortRotateRectConv", 10},
        {"CEdgeEllipseConv", 12},    {"CShortRangeConv", 4},     {"CUCharRangeConv", 2},
        {"CULongRangeConv", 8},      {"CLinkConv", 16},          {"CBinarizeSettingConv", 12},
        {"CTriggerExternalConv", 4}, {"CTriggerInternalConv", 2}, {"CTriggerRunSettingConv", 4},
        {"CWaitRunSettingConv", 4},  {"CVariableConv", 24},      {"CTargetConv", 4},
    };
    record_test::ExpectRegistered(smallRecords);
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
