// The converters of the run settings, the preprocessing and the capture records are in the
// converter registry (so the table check, the text and byte-order properties and the tests
// of texts without keys and of hostile texts walk them), each with its record size.
#include <gtest/gtest.h>

#include "dll/engine/conv_registry.h"
#include "tests/dll/record_test_support.h"

namespace {

TEST(RunPreprocessCaptureRegistry, EveryConverterIsRegisteredWithItsSize)
{
    const record_test::ExpectedRegistration converters[] = {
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
    record_test::ExpectRegistered(converters);
}

} // namespace
