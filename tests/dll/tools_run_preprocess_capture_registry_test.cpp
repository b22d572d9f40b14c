// The converters of the run settings, the preprocessing and the capture records are in the
// converter registry (so the table check and the text and byte-order properties walk
// them), each with its record size.
#include <gtest/gtest.h>

#include <string>

#include "dll/frame/conv_registry.h"

namespace {

const ConvRegistration* Registered(const std::string& name)
{
    for (const ConvRegistration& entry : RegisteredConverters())
        if (name == entry.name)
            return &entry;
    return nullptr;
}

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
        const ConvRegistration* entry = Registered(c.name);
        ASSERT_NE(entry, nullptr) << c.name;
        EXPECT_EQ(entry->size, c.size) << c.name;
        EXPECT_TRUE(entry->table || entry->unionTable) << c.name << " has nothing the property tests can draw";
    }
}

} // namespace
