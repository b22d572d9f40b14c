// Every converter class of the tool sub-records, from the shared small records to the shift
// records, is registered: a class left out of the registry would silently escape the table
// check, the property tests and the guard-byte walk. The module parameter blocks that hold
// these records are not in this list.
#include <gtest/gtest.h>

#include <string_view>

#include "tests/dll/record_test_support.h"

namespace {

// The names are compared as text with those the registry holds, so each spelling has to be the
// registered one, odd ones such as CCSearchMesurmentConv and CDefectDetailesConv included. Tidying
// a name here alone makes the lookup come back empty. The check runs from this list to the
// registry and not back: a new converter of these records is covered only once its name has been
// added here by hand.
constexpr std::string_view kToolSubRecordConverters[] = {
    "CASearchJudgeConv", "CASearchRunSettingConv", "CAccuracySettingConv", "CAreaJudgeAreaConv",
    "CAreaRunSettingConv", "CAuxRelayConv", "CBinarizeInvertConv", "CBinarizeSettingConv",
    "CBlobDetailConv", "CBlobItemConv", "CBlobJudgeConv", "CBlobNoiseRemoveConv",
    "CBlobRunSettingConv", "CCSearchDetailsConv", "CCSearchJudgeConv", "CCSearchMesurmentConv",
    "CCSearchRunSettingConv", "CCSearchThresholdConv", "CCalibrationConv", "CCaptureGammaConv",
    "CCaptureRangeConv", "CCaptureRunSettingConv", "CCharRangeConv", "CCircleConv", "CCounterConv",
    "CCrossCursorConv", "CCustomDisplayRegionConv", "CCustomJudgeConv", "CCustomNumericConv",
    "CCustomScreenConv", "CCustomStandardConv", "CCustomTextConv", "CDefectDetailesConv",
    "CDefectItemConv", "CDefectJudgeConv", "CDefectRunSettingConv", "CDeviateSettingConv",
    "CDoubleCircleConv", "CEdgeAdjustModeConv", "CEdgeCircleConv", "CEdgeEllipseConv",
    "CEdgeJugementConv", "CEdgeMeasurementConv", "CEdgeRunSettingConv", "CEdgeThresConv",
    "CEllipseConv", "CFigureAreaConv", "CFigureConv", "CFigureLinkConv", "CFilterDetailConv",
    "CFilterSettingConv", "CFrameAreaConv", "CFrameDetailConv", "CFrameJudgementConv",
    "CFrameRunSettingConv", "CFrameThresholdConv", "CGSearchDetailConv", "CGSearchJudgementConv",
    "CGSearchMeasurementConv", "CGSearchRunSettingConv", "CGammaBrightPointConv",
    "CGeometryConditionConv", "CGeometryJudgeConv", "CGeometryMeasConv", "CGeometryRunSettingConv",
    "CGraySettingConv", "CGridConv", "CGridSpaceConv", "CJPOutRunSettingConv", "CJudgeModuleConv",
    "CJumpObjectConv", "CJumpRunSettingConv", "CLSearchDetailsConv", "CLSearchJudgeConv",
    "CLSearchRunSettingConv", "CLadderConv", "CLadderInfoConv", "CLineConv", "CLinkConv",
    "CLowerUpperConv", "CLowerUpperTwinConv", "CLuxRunSettingConv", "CMagnificationConv",
    "CMeasureDataConv", "CMeasurementAreaAutoConv", "CMeasurementAreaConv",
    "CModuleElementInfoConv", "CModuleLuxIlluminationConv", "CModuleObjectDetailesConv",
    "CModulePitchDetailesConv", "CNoiseModeConv", "CNoiseRemoveConv", "CNumericFormulaConv",
    "CNumericInfoConv", "CNumericJudgementConv", "CNumericPermuteConv", "CNumericRunSettingConv",
    "CNumericSubstituteConv", "CObjectRunSettingConv", "COutNumConv", "COutputDataConv",
    "COutputImageConv", "COutputTotalConv", "CPInRunSettingConv", "CPOutRunSettingConv",
    "CPitchAreaConv", "CPitchItemsConv", "CPitchJudgeConv", "CPitchRunSettingConv",
    "CPitchThresholdConv", "CPointAreaConv", "CPointConv", "CPointDetailConv", "CPointJudgeConv",
    "CPointProcessConv", "CPointRunSettingConv", "CPointSizeConv", "CPointXYConv", "CPortNumConv",
    "CPositionAdjustConv", "CPositionRunSettingConv", "CPreprocessConv", "CPreprocessOperationConv",
    "CPreprocessStepConv", "CRectConv", "CRefrenceImageConv", "CRegDispConv", "CRegionImageConv",
    "CRegionLatestConv", "CRegionLiveConv", "CRegionRecImageConv", "CRunSettingConv",
    "CRunZoomConv", "CSelectMeasurementConv", "CShapeAreaConv", "CShapeAreaFigureConv",
    "CShapeDetailesConv", "CShapeItemsConv", "CShapeJudgementConv", "CShapeRunSettingConv",
    "CShiftAreaConv", "CShiftAreaShiftConv", "CShiftDetailsConv", "CShiftJudgeConv",
    "CShiftRunSettingConv", "CShiftThresholdConv", "CShortArcConv", "CSystemRelayConv",
    "CTargetConv", "CTimerConv", "CTriggerRunSettingConv", "CUCharRangeConv", "CULongRangeConv",
    "CWaitRunSettingConv", "CWindowSettingConv",
};

// No converter is created or run here. The test looks only at the registry entry of each name, so
// it says that a class can be found and has a record size, not that its fields are converted
// correctly.
TEST(ToolSubRecords, EveryConverterClassIsRegistered)
{
    for (std::string_view name : kToolSubRecordConverters) {
        // The lookup answers with a pointer to the registry entry, and a null pointer stands for a
        // name without one.
        const ConvRegistration* entry = record_test::RegisteredConverter(name);
        // This has to be the fatal form, because the next check reads through the pointer. It also
        // ends the test at the first unregistered name, so names further down the list are not
        // looked up in that run.
        ASSERT_NE(entry, nullptr) << name << " is not registered";
        // A zero size is reported without leaving the loop, so one run lists each registered entry
        // that has no record bytes. The name in the message is the only hint at which one failed.
        EXPECT_GT(entry->size, 0u) << name;
    }
}

} // namespace
