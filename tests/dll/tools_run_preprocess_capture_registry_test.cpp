// The converters of the run settings, the preprocessing and the capture records are in the
// converter registry (so the table check and the text and byte-order properties walk
// them), each with its record size.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "dll/engine/byte_order.h"
#include "dll/engine/conv_registry.h"
#include "tests/dll/record_test_support.h"

namespace {

using Record = std::vector<uint8_t>;

TEST(RunPreprocessCaptureRegistry, EveryConverterIsRegisteredWithItsSize)
{
    const struct {
        const char* name;
        uint32_t size;
    } converters[] = {
        {"CCaptureRunSettingConv", 4},  {"CGSearchRunSettingConv", 4}, {"CEdgeRunSettingConv", 4},
        {"CAreaRunSettingConv", 4},     {"CBlobRunSettingConv", 4},    {"CPositionRunSettingConv", 4},
        {"CPInRunSettingConv", 4},      {"CPOutRunSettingConv", 4},    {"CNumericRunSettingConv", 4},
        {"CGeometryRunSettingConv", 4}, {"CJumpRunSettingConv", 4},    {"CLuxRunSettingConv", 4},
        {"CASearchRunSettingConv", 4},  {"CCSearchRunSettingConv", 4}, {"CDefectRunSettingConv", 4},
        {"CJPOutRunSettingConv", 4},    {"CLSearchRunSettingConv", 4}, {"CShapeRunSettingConv", 4},
        {"CPitchRunSettingConv", 4},    {"CPointRunSettingConv", 4},   {"CShiftRunSettingConv", 4},
        {"CFrameRunSettingConv", 4},    {"CObjectRunSettingConv", 4},  {"CRunSettingConv", 4},
        {"CWindowSettingConv", 20},     {"CRunZoomConv", 12},
        {"CPreprocessConv", 420},       {"CPreprocessStepConv", 204},  {"CPreprocessOperationConv", 12},
        {"CGraySettingConv", 8},        {"CMagnificationConv", 4},     {"CFilterSettingConv", 24},
        {"CFilterDetailConv", 16},      {"CBinarizeInvertConv", 12},   {"CNoiseRemoveConv", 8},
        {"CGammaBrightPointConv", 8},   {"CCaptureGammaConv", 260},    {"CCaptureRangeConv", 10},
        {"CRefrenceImageConv", 34},     {"CCalibrationConv", 12},
    };
    for (const auto& c : converters) {
        const ConvRegistration* entry = record_test::RegisteredConverter(c.name);
        ASSERT_NE(entry, nullptr) << c.name;
        EXPECT_EQ(entry->size, c.size) << c.name;
        EXPECT_TRUE(entry->table || entry->unionTable) << c.name << " has nothing the property tests can draw";
    }
}

// The converters of these records that keep every field when the text lacks its key. The
// others have rules of their own, tested with their record: gamma points clear, a gamma
// curve's mode without a name stores its default, a capture range without Mode is manual,
// and the frame word of an older text takes five of its flags from the stored word.
const char* const kKeepingConverters[] = {
    "CCaptureRunSettingConv", "CGSearchRunSettingConv", "CEdgeRunSettingConv",   "CAreaRunSettingConv",
    "CBlobRunSettingConv",    "CPositionRunSettingConv", "CPInRunSettingConv",   "CPOutRunSettingConv",
    "CNumericRunSettingConv", "CGeometryRunSettingConv", "CJumpRunSettingConv",  "CLuxRunSettingConv",
    "CASearchRunSettingConv", "CCSearchRunSettingConv", "CDefectRunSettingConv", "CJPOutRunSettingConv",
    "CLSearchRunSettingConv", "CShapeRunSettingConv",   "CPitchRunSettingConv",  "CPointRunSettingConv",
    "CShiftRunSettingConv",   "CFrameRunSettingConv",   "CObjectRunSettingConv", "CWindowSettingConv",
    "CRunZoomConv",           "CPreprocessConv",        "CPreprocessStepConv",   "CPreprocessOperationConv",
    "CGraySettingConv",       "CMagnificationConv",     "CFilterSettingConv",    "CFilterDetailConv",
    "CBinarizeInvertConv",    "CNoiseRemoveConv",       "CRefrenceImageConv",    "CCalibrationConv",
};

// A record of patterned bytes read from a text without its keys: with swap 0 every byte
// stays; with swap 1 each kept value, taken as a PC-order number, ends in the sensor's
// order, which is what SwapBytes from the PC's order gives (bit-field words mirrored,
// integers and enumerations reversed, bytes and texts as they are).
TEST(RunPreprocessCaptureRegistry, TextWithoutTheKeysKeepsEveryField)
{
    const record_test::ScopedTextVersion version("5000717");
    const ParamKeyMap unrelated = record_test::MapOf("Other.Kind=None\nK.Unknown=2\nK=3\n");
    for (const char* name : kKeepingConverters) {
        const ConvRegistration* entry = record_test::RegisteredConverter(name);
        ASSERT_NE(entry, nullptr) << name;
        const auto conv = entry->make();
        for (uint8_t seed : {0x01, 0x5A, 0xF3}) {
            Record before(entry->size);
            for (size_t i = 0; i < before.size(); ++i)
                before[i] = static_cast<uint8_t>(seed * (i + 1) + i / 3);
            Record inSensorOrder = before;
            conv->SwapBytes(inSensorOrder.data(), 1, -1);
            for (uint8_t swap : {0, 1}) {
                Record after = before;
                conv->FromText(&unrelated, after.data(), swap, "K", -1);
                EXPECT_EQ(after, swap == 1 ? inSensorOrder : before) << name << " swap " << int(swap);
            }
        }
    }
}

// The indices a converter is tried with: -1 for a record of fixed layout; for a union each
// member's selector and one that no member has.
std::vector<int> IndicesOf(const ConvRegistration& entry)
{
    if (!entry.unionTable)
        return {-1};
    std::vector<int> indices;
    int highest = 0;
    for (const UnionMember& m : entry.unionTable->members) {
        indices.push_back(m.selector);
        highest = std::max(highest, m.selector);
    }
    indices.push_back(highest + 1);
    return indices;
}

// Each record lies in a larger buffer, as in its owner's block: writing leaves it as it was,
// and writing, reading back every key it wrote and converting the byte order touch none of
// the bytes around it.
TEST(RunPreprocessCaptureRegistry, NothingOutsideTheRecord)
{
    constexpr size_t kGuard = 16;
    const record_test::ScopedTextVersion version("4000000"); // the frame word's older order too
    std::vector<const char*> names(std::begin(kKeepingConverters), std::end(kKeepingConverters));
    names.insert(names.end(), {"CRunSettingConv", "CGammaBrightPointConv", "CCaptureGammaConv", "CCaptureRangeConv"});
    for (const char* name : names) {
        const ConvRegistration* found = record_test::RegisteredConverter(name);
        ASSERT_NE(found, nullptr) << name;
        const ConvRegistration& entry = *found;
        const auto conv = entry.make();
        for (int index : IndicesOf(entry)) {
            for (uint8_t swap : {0, 1}) {
                const int passed = swap == 1 && index != -1 ? static_cast<int32_t>(SwapLong(static_cast<uint32_t>(index)))
                                                            : index;
                Record buffer(kGuard + entry.size + kGuard);
                for (size_t i = 0; i < buffer.size(); ++i)
                    buffer[i] = static_cast<uint8_t>(0xC3 ^ (7 * i));
                const Record original = buffer;
                uint8_t* record = buffer.data() + kGuard;
                const std::string text = record_test::TextOf(*conv, record, swap, "K", passed);
                EXPECT_EQ(buffer, original) << entry.name << " index " << index << ": ToText changed the record";
                const ParamKeyMap map = record_test::MapOf(text + "K.Left=9\nK.Mode=1\n");
                conv->FromText(&map, record, swap, "K", passed);
                conv->SwapBytes(record, swap, passed);
                EXPECT_EQ(Record(buffer.begin(), buffer.begin() + kGuard),
                          Record(original.begin(), original.begin() + kGuard))
                    << entry.name << " index " << index;
                EXPECT_EQ(Record(buffer.end() - kGuard, buffer.end()), Record(original.end() - kGuard, original.end()))
                    << entry.name << " index " << index;
            }
        }
    }
}

} // namespace
