#include "dll/frame/enum_tables.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <climits>
#include <map>
#include <optional>
#include <set>
#include <vector>

#include "platform/names.h"

namespace {

const EnumDef* FindDef(std::string_view className)
{
    for (const EnumDef* def : AllEnumDefs())
        if (className == def->className)
            return def;
    return nullptr;
}

std::set<std::string> ClassesWhere(bool (*predicate)(const EnumDef&))
{
    std::set<std::string> names;
    for (const EnumDef* def : AllEnumDefs())
        if (predicate(*def))
            names.insert(def->className);
    return names;
}

TEST(EnumTables, Census)
{
    const auto defs = AllEnumDefs();
    EXPECT_EQ(defs.size(), 113U);
    std::map<EnumNoName, int> noName;
    std::map<EnumUnmatched, int> unmatched;
    std::map<int32_t, int> fixedValues;
    for (const EnumDef* def : defs) {
        ++noName[def->noName];
        ++unmatched[def->unmatched];
        if (def->unmatched == EnumUnmatched::FixedValue)
            ++fixedValues[def->fixedValue];
    }
    EXPECT_EQ(noName[EnumNoName::EmptyValue], 24);
    EXPECT_EQ(noName[EnumNoName::NoLine], 2);
    EXPECT_EQ(noName[EnumNoName::FixedName], 87);
    EXPECT_EQ(unmatched[EnumUnmatched::Kept], 82);
    EXPECT_EQ(unmatched[EnumUnmatched::FixedValue], 31);
    EXPECT_EQ(fixedValues, (std::map<int32_t, int>{{0, 29}, {2, 1}, {3, 1}}));
    EXPECT_EQ(FindDef("CDigitEnum")->fixedValue, 3);
    EXPECT_EQ(FindDef("CDisplayTriggerEnum")->fixedValue, 2);

    using Names = std::set<std::string>;
    EXPECT_EQ(ClassesWhere([](const EnumDef& d) { return d.width == EnumWidth::Byte; }),
              (Names{"CBinarizeEnum", "CDigitEnum", "CDivisionEnum"}));
    EXPECT_EQ(ClassesWhere([](const EnumDef& d) { return !d.aliases.empty(); }),
              (Names{"CCameraKindEnum", "CDesignationEnum", "CMethodEnum", "COutputControlEnum", "CSortLabelEnum",
                     "CTextSizeEnum"}));
    EXPECT_EQ(ClassesWhere([](const EnumDef& d) { return d.noName == EnumNoName::NoLine; }),
              (Names{"CColorEnum", "CWindowLineSizeEnum"}));
    // Three fixed names belong to no value.
    EXPECT_EQ(ClassesWhere([](const EnumDef& d) {
                  int32_t v = 0;
                  return d.noName == EnumNoName::FixedName && !EnumValueOf(d, d.fixedName, v);
              }),
              (Names{"CDisplayTriggerEnum", "CFrameDetailSorttypeEnum", "CSortTypeEnum"}));
    EXPECT_STREQ(FindDef("CDisplayTriggerEnum")->fixedName, "Trigger_Max");
    EXPECT_STREQ(FindDef("CFrameDetailSorttypeEnum")->fixedName, "ScanningLines");
    EXPECT_STREQ(FindDef("CSortTypeEnum")->fixedName, "ScanningLines");
}

TEST(EnumTables, ValuesNeedNotBeContiguous)
{
    std::vector<int32_t> numType;
    for (const EnumMember& m : FindDef("CNumTypeEnum")->members)
        numType.push_back(m.value);
    std::vector<int32_t> expected;
    for (const auto& [from, to] : {std::pair{0, 4}, std::pair{100, 109}, std::pair{200, 232}})
        for (int32_t v = from; v <= to; ++v)
            expected.push_back(v);
    EXPECT_EQ(numType, expected);
    EXPECT_EQ(EnumNameOf(*FindDef("CCameraEnum"), 4), nullptr);
    EXPECT_STREQ(EnumNameOf(*FindDef("CColorEnum"), -1), "Transparent");
}

bool IsPlainName(std::string_view name)
{
    // Printable ASCII without blanks: names are compared untrimmed and written after the '='.
    return !name.empty() && std::all_of(name.begin(), name.end(), [](char c) { return c > ' ' && c < 0x7F; });
}

TEST(EnumTables, EveryDefinitionIsWellFormed)
{
    const auto defs = AllEnumDefs();
    for (size_t i = 1; i < defs.size(); ++i)
        EXPECT_LT(CompareNames(defs[i - 1]->className, defs[i]->className), 0) << defs[i]->className;
    for (const EnumDef* def : defs) {
        SCOPED_TRACE(def->className);
        const std::string className = def->className;
        EXPECT_TRUE(className.starts_with("C") && className.ends_with("Enum"));
        EXPECT_FALSE(def->members.empty());
        std::set<int32_t> values;
        std::set<std::string> names;
        for (const EnumMember& m : def->members) {
            EXPECT_TRUE(values.insert(m.value).second) << m.value;
            EXPECT_TRUE(names.insert(m.name).second) << m.name;
            EXPECT_TRUE(IsPlainName(m.name)) << m.name;
            if (def->width == EnumWidth::Byte) {
                EXPECT_GE(m.value, 0);
                EXPECT_LE(m.value, 255);
            }
        }
        for (const EnumMember& a : def->aliases) {
            EXPECT_TRUE(names.insert(a.name).second) << a.name; // differs from every name and alias
            EXPECT_TRUE(values.contains(a.value)) << a.name;
            EXPECT_TRUE(IsPlainName(a.name)) << a.name;
        }
        EXPECT_EQ(def->fixedName != nullptr, def->noName == EnumNoName::FixedName);
        if (def->fixedName) {
            EXPECT_TRUE(IsPlainName(def->fixedName));
        }
        if (def->unmatched == EnumUnmatched::Kept) {
            EXPECT_EQ(def->fixedValue, 0);
        }
    }
}

// Each class as its documentation states it, written down separately from the table
// source: width, number of values, first and last pair, older names, what is
// written for a value without a name (nullptr: no line, "": empty value) and what an
// unmatched text stores (kKept: the present content).
struct AliasRow {
    const char* name;
    int32_t value;
};

struct ClassRow {
    const char* className;
    EnumWidth width;
    size_t count;
    EnumMember first;
    EnumMember last;
    std::vector<AliasRow> aliases;
    const char* noNameText;
    std::optional<int32_t> unmatched;
};

const std::optional<int32_t> kKept;

const ClassRow kClassRows[] = {
    {"CAccuracySettingExtractionEnum", EnumWidth::Int32, 2, {0, "Standard"}, {1, "Fine"}, {}, "Standard", 0},
    {"CAccuracySettingFinalPatarnEnum", EnumWidth::Int32, 2, {0, "Auto"}, {1, "Manual"}, {}, "Auto", 0},
    {"CAdjustModeEnum", EnumWidth::Int32, 2, {0, "AdjustModeXY"}, {1, "AdjustModeTheta"}, {}, "", kKept},
    {"CAutoShapeEnum", EnumWidth::Int32, 3, {0, "Rect"}, {2, "rotRect"}, {}, "Rect", 0},
    {"CBinarizeEnum", EnumWidth::Byte, 2, {0, "AutoDisable"}, {1, "AutoEnable"}, {}, "", kKept},
    {"CBinaryReversModeEnum", EnumWidth::Int32, 3, {0, "NonRevers"}, {2, "MaxBinaryReversMode"}, {}, "", kKept},
    {"CBinBoarderEnum", EnumWidth::Int32, 2, {0, "BinBoarderNone"}, {1, "BinBoarderRemove"}, {}, "", kKept},
    {"CBinHoleFillEnum", EnumWidth::Int32, 2, {0, "BinHoleFillNone"}, {1, "BinHoleFill"}, {}, "", kKept},
    {"CBinOrderEnum", EnumWidth::Int32, 5, {0, "BinOrderScanningLine"}, {4, "BinOrderYAscendXAscend"}, {}, "", kKept},
    {"CCameraCaptureEnum", EnumWidth::Int32, 2, {0, "Full"}, {1, "Half"}, {}, "Full", kKept},
    {"CCameraEnum", EnumWidth::Int32, 5, {0, "Camera1"}, {5, "CameraNotSelect"}, {}, "CameraNotSelect", kKept},
    {"CCameraKindEnum", EnumWidth::Int32, 5, {0, "RDA410C6"}, {5, "Unknown"},
        {{"Gray_CCD_Normal", 0}, {"Gray_CMOS_Normal", 1}}, "RDA410C6", kKept},
    {"CCameraNumberEnum", EnumWidth::Int32, 2, {0, "One2Two"}, {1, "Three2Four"}, {}, "One2Two", kKept},
    {"CCellOperationEnum", EnumWidth::Int32, 3, {0, "And"}, {2, "Majority"}, {}, "And", 0},
    {"CCircleEnum", EnumWidth::Int32, 2, {0, "WhiteCircle"}, {1, "BlackCircle"}, {}, "WhiteCircle", kKept},
    {"CColorEnum", EnumWidth::Int32, 10, {-1, "Transparent"}, {8, "White"}, {}, nullptr, kKept},
    {"CCompressEnum", EnumWidth::Int32, 5, {0, "Compress0"}, {4, "Compress4"}, {}, "", kKept},
    {"CConditionKindEnum", EnumWidth::Int32, 3, {0, "Judgement"}, {2, "Setup"}, {}, "Judgement", kKept},
    {"CCoordinateEnum", EnumWidth::Int32, 3, {0, "NotAdjustedCoordinate"}, {2, "MaxCoordinate"}, {}, "", kKept},
    {"CCustomDisplayEnum", EnumWidth::Int32, 2, {0, "CustomDisplaySemiCustom"}, {1, "CustomDisplayFullCustom"},
        {}, "CustomDisplaySemiCustom", 0},
    {"CCustomDisplayRegionKindEnum", EnumWidth::Int32, 6, {0, "None"}, {5, "Memory"}, {}, "None", 0},
    {"CCustomMenuKindEnum", EnumWidth::Int32, 4, {0, "None"}, {3, "Max"}, {}, "None", 0},
    {"CCustomScreenModeEnum", EnumWidth::Int32, 8, {0, "Screen1"}, {7, "Free"}, {}, "Screen1", 0},
    {"CDefault_ImageEnum", EnumWidth::Int32, 5, {0, "SpecifiedModuleInput"}, {4, "Division"},
        {}, "SpecifiedModuleInput", kKept},
    {"CDefault_MenuEnum", EnumWidth::Int32, 10, {0, "Standard"}, {9, "Variable"}, {}, "Standard", kKept},
    {"CDefault_WindowEnum", EnumWidth::Int32, 3, {0, "None"}, {2, "All"}, {}, "None", kKept},
    {"CDefectDesignationEnum", EnumWidth::Int32, 2, {0, "DefectDesignationAll"}, {1, "DefectDesignationSpecify"},
        {}, "", kKept},
    {"CDesignationEnum", EnumWidth::Int32, 2, {0, "DesignationAll"}, {1, "DesignationSpecify"},
        {{"BlobDesignationAll", 0}, {"BlobDesignationSpecify", 1}}, "DesignationAll", 0},
    {"CDestinationEnum", EnumWidth::Int32, 6, {0, "Nothing"}, {5, "Parallel"}, {}, "Nothing", kKept},
    {"CDeviateSettingPositionEnum", EnumWidth::Int32, 2, {0, "GravityPosition"}, {1, "CenterPosition"},
        {}, "GravityPosition", 0},
    {"CDigitEnum", EnumWidth::Byte, 8, {0, "Digit0"}, {7, "Digit7"}, {}, "Digit3", 3},
    {"CDirectionEnum", EnumWidth::Int32, 8, {0, "DirectionRight"}, {7, "DirectionCCW"}, {}, "", kKept},
    {"CDisplayTriggerEnum", EnumWidth::Int32, 2, {0, "Trigger_1"}, {1, "Trigger_2"}, {}, "Trigger_Max", 2},
    {"CDivideThresholdEnum", EnumWidth::Int32, 2, {0, "DivideThresholdNonDivide"}, {1, "DivideThresholdActiveDivide"},
        {}, "DivideThresholdNonDivide", 0},
    {"CDivisionEnum", EnumWidth::Byte, 2, {0, "Light_Dark"}, {1, "Light_Middle_Dark"}, {}, "Light_Dark", kKept},
    {"CEdgeModeEnum", EnumWidth::Int32, 11, {0, "EdgeChange"}, {10, "EdgeShade2"}, {}, "", kKept},
    {"CEnableDisableEnum", EnumWidth::Int32, 2, {0, "Disable"}, {1, "Enable"}, {}, "", kKept},
    {"CErrorActionEnum", EnumWidth::Int32, 2, {0, "ManualOperation"}, {1, "AutomaticOperation"},
        {}, "ManualOperation", kKept},
    {"CExpressionEnum", EnumWidth::Int32, 7, {0, "CaptureImage"}, {6, "OldAllPreprocess"}, {}, "", kKept},
    {"CFigureShapeEnum", EnumWidth::Int32, 10, {0, "None"}, {9, "PaintedEllipse"}, {}, "None", kKept},
    {"CFilterSettingKindEnum", EnumWidth::Int32, 10, {0, "None"}, {9, "SmoothMinimum"}, {}, "", kKept},
    {"CFlashMethodEnum", EnumWidth::Int32, 2, {0, "Normal_Close"}, {1, "Normal_Open"}, {}, "Normal_Close", kKept},
    {"CFlashTimingEnum", EnumWidth::Int32, 2, {0, "Pre_Flash"}, {1, "Post_Flash"}, {}, "Pre_Flash", kKept},
    {"CFormEnum", EnumWidth::Int32, 2, {0, "Fixed"}, {1, "Variable"}, {}, "Fixed", 0},
    {"CFrameDetailSorttypeEnum", EnumWidth::Int32, 10, {0, "YXOrder"}, {9, "AngleDescend"}, {}, "ScanningLines", kKept},
    {"CGammaLineEnum", EnumWidth::Int32, 3, {0, "GammaLineDefault"}, {2, "GammaLineCurve"}, {}, "GammaLineDefault", 0},
    {"CGeometryMeasKindEnum", EnumWidth::Int32, 15, {0, "GeometryPointCenter"}, {14, "GeometryVertical"},
        {}, "", kKept},
    {"CGraySettingKindEnum", EnumWidth::Int32, 6, {0, "None"}, {5, "Center"}, {}, "", kKept},
    {"CHightSpeedStandardEnum", EnumWidth::Int32, 3, {0, "HightSpeed"}, {2, "Fine"}, {}, "HightSpeed", kKept},
    {"CImage_BrightnessEnum", EnumWidth::Int32, 4, {0, "100%"}, {3, "25%"}, {}, "100%", kKept},
    {"CInf_ResolutionEnum", EnumWidth::Int32, 2, {0, "512x480"}, {1, "1600x1200"}, {}, "512x480", kKept},
    {"CIOKindEnum", EnumWidth::Int32, 8, {0, "Measure"}, {7, "Max"}, {}, "Max", kKept},
    {"CJpeg2000ConditionModeEnum", EnumWidth::Int32, 2, {0, "LosslessCoding"}, {1, "LossyCoding"},
        {}, "LosslessCoding", 0},
    {"CJudgementMethodEnum", EnumWidth::Int32, 2, {0, "JudgementMethodPackage"}, {1, "JudgementMethodIndividual"},
        {}, "JudgementMethodPackage", 0},
    {"CJumpJudgEnum", EnumWidth::Int32, 2, {0, "JumpJudgOK"}, {1, "JumpJudgNG"}, {}, "", kKept},
    {"CJumpMethodEnum", EnumWidth::Int32, 2, {0, "JumpMethodAnd"}, {1, "JumpMethodOr"}, {}, "", kKept},
    {"CKeySpeedEnum", EnumWidth::Int32, 3, {0, "Low"}, {2, "High"}, {}, "Middle", kKept},
    {"CLadderCommandEnum", EnumWidth::Int32, 11, {0, "NOP"}, {10, "NOP_HMI"}, {}, "NOP", kKept},
    {"CLanguageEnum", EnumWidth::Int32, 2, {0, "Japanese"}, {1, "English"}, {}, "Japanese", kKept},
    {"CLogoEnum", EnumWidth::Int32, 3, {0, "None"}, {2, "Customize"}, {}, "Velmo", kKept},
    {"CLSearchObjectEnum", EnumWidth::Int32, 3, {0, "BorderLine"}, {2, "WhiteLine"}, {}, "BorderLine", kKept},
    {"CManufacturerEnum", EnumWidth::Int32, 4, {0, "Velmo"}, {3, "Yokogawa"}, {}, "Velmo", kKept},
    {"CMeasurementAreaMethodEnum", EnumWidth::Int32, 2, {0, "Manual"}, {1, "Auto"}, {}, "Manual", kKept},
    {"CMethodEnum", EnumWidth::Int32, 3, {0, "Disable"}, {2, "Link"}, {{"FALSE", 0}, {"TRUE", 1}}, "Disable", 0},
    {"CMitsubishiCommandEnum", EnumWidth::Int32, 2, {0, "WW"}, {1, "QW"}, {}, "WW", kKept},
    {"CMitsubishiProcessEnum", EnumWidth::Int32, 2, {0, "Type1"}, {1, "Type4"}, {}, "Type1", kKept},
    {"CModuleCodeEnum", EnumWidth::Int32, 26, {0, "None"}, {25, "Object"}, {}, "None", kKept},
    {"CModuleElementInfoOutputKindEnum", EnumWidth::Int32, 3, {0, "JudgementValue"}, {2, "SetupValue"}, {}, "", kKept},
    {"CModulePitchTargetEnum", EnumWidth::Int32, 2, {0, "LightPart"}, {1, "ShadePart"}, {}, "LightPart", 0},
    {"CNoiseModeEnum", EnumWidth::Int32, 2, {0, "LightNoise"}, {1, "HeavyNoise"}, {}, "LightNoise", 0},
    {"CNoiseRemoveEnum", EnumWidth::Int32, 3, {0, "NoiseRemoveNone"}, {2, "NoiseRemoveContract"}, {}, "", kKept},
    {"CNTSCLiminanceEnum", EnumWidth::Int32, 11, {0, "69%"}, {10, "100%"}, {}, "69%", kKept},
    {"CNumTypeEnum", EnumWidth::Int32, 48, {0, "NumTypeNone"}, {232, "NumTypeMinN"}, {}, "", kKept},
    {"COperationKindEnum", EnumWidth::Int32, 3, {0, "None"}, {2, "Absolute"}, {}, "", kKept},
    {"COutputControlEnum", EnumWidth::Int32, 3, {0, "Output_MPLC"}, {2, "Output_Numeric16"},
        {{"Output_Numeric", 1}, {"Output_Module", 2}}, "Output_MPLC", kKept},
    {"COutputSynchronousEnum", EnumWidth::Int32, 2, {0, "Synchronous_Non_Handshake"}, {1, "Synchronous_Handshake"},
        {}, "Synchronous_Non_Handshake", kKept},
    {"CPitchDirectionEnum", EnumWidth::Int32, 8, {0, "PitchDirectionRight"}, {7, "PitchDirectionOutToIn"},
        {}, "PitchDirectionRight", 0},
    {"CPointDetailModeEnum", EnumWidth::Int32, 2, {0, "Binary"}, {1, "Average"}, {}, "Binary", 0},
    {"CPrecisionEnum", EnumWidth::Int32, 3, {0, "HighlyPrecision"}, {2, "HigheSpeed"}, {}, "NormalPrecision", kKept},
    {"CProcessObjectEnum", EnumWidth::Int32, 5, {0, "CaptureImage"}, {4, "OldAllPreprocessImage"}, {}, "", kKept},
    {"CProtocolEnum", EnumWidth::Int32, 2, {0, "UDPIP"}, {1, "TCPIP"}, {}, "UDPIP", kKept},
    {"CRateChangeEnum", EnumWidth::Int32, 2, {0, "Value"}, {1, "Rate"}, {}, "Value", 0},
    {"CRegDispSizeEnum", EnumWidth::Int32, 7, {0, "512x480"}, {6, "512x360"}, {}, "512x480", 0},
    {"CRegionRecImageRecordEnum", EnumWidth::Int32, 5, {0, "Latest"}, {4, "Past4th"}, {}, "Latest", 0},
    {"CRenewal_ModeEnum", EnumWidth::Int32, 4, {0, "Live"}, {3, "StillOK"}, {}, "Live", kKept},
    {"CRunZoomModeEnum", EnumWidth::Int32, 2, {0, "RunZoomModeFix"}, {1, "RunZoomModeFree"},
        {}, "RunZoomModeFix", kKept},
    {"CSerialBaudrateEnum", EnumWidth::Int32, 8, {0, "2400"}, {7, "230400"}, {}, "115200", kKept},
    {"CSerialDataEnum", EnumWidth::Int32, 2, {0, "7"}, {1, "8"}, {}, "7", kKept},
    {"CSerialMethodEnum", EnumWidth::Int32, 2, {0, "2Wire"}, {1, "4Wire"}, {}, "2Wire", kKept},
    {"CSerialModeEnum", EnumWidth::Int32, 2, {0, "General"}, {1, "PLCLink"}, {}, "General", kKept},
    {"CSerialParityEnum", EnumWidth::Int32, 3, {0, "None"}, {2, "Even"}, {}, "None", kKept},
    {"CSerialStopEnum", EnumWidth::Int32, 2, {0, "1"}, {1, "2"}, {}, "1", kKept},
    {"CSettingMenuEnum", EnumWidth::Int32, 2, {0, "SettingMenuStandard"}, {1, "SettingMenuCustom"},
        {}, "SettingMenuStandard", 0},
    {"CShapeDesignationEnum", EnumWidth::Int32, 2, {0, "All"}, {1, "Specify"}, {}, "All", kKept},
    {"CShapeEnum", EnumWidth::Int32, 17, {0, "None"}, {16, "RectMove"}, {}, "None", kKept},
    {"CShiftAreaEdgeModeEnum", EnumWidth::Int32, 3, {0, "PointMode"}, {2, "DarkLength"}, {}, "PointMode", 0},
    {"CShiftDirectionEnum", EnumWidth::Int32, 6, {0, "ShiftDirectionRight"}, {5, "ShiftDirectionOutToIn"},
        {}, "ShiftDirectionRight", 0},
    {"CShiftWayEnum", EnumWidth::Int32, 3, {0, "ShiftWayRight"}, {2, "ShiftWayCcw"}, {}, "ShiftWayRight", 0},
    {"CSortLabelEnum", EnumWidth::Int32, 21, {0, "SortLabelScanningLine"}, {20, "SortLabelYAscendXAscend"},
        {{"BinOrderScanningLine", 0}, {"BinOrderAreaAscend", 1}, {"BinOrderAreaDescend", 2}}, "SortLabelScanningLine", 0},
    {"CSortTypeEnum", EnumWidth::Int32, 8, {0, "YXOrder"}, {7, "YDescend"}, {}, "ScanningLines", kKept},
    {"CStandardPositionEnum", EnumWidth::Int32, 6, {0, "AutoLeftUpper"}, {5, "Manual"}, {}, "", kKept},
    {"CStartupModeEnum", EnumWidth::Int32, 2, {0, "Setting"}, {1, "Run"}, {}, "Run", kKept},
    {"CStatisticEnum", EnumWidth::Int32, 3, {0, "StatisticTrigger"}, {2, "StatisticOK"}, {}, "StatisticTrigger", 0},
    {"CStatisticExecuteEnum", EnumWidth::Int32, 3, {0, "None"}, {2, "Memory"}, {}, "None", kKept},
    {"CStoreModeEnum", EnumWidth::Int32, 4, {0, "ModeNone"}, {3, "ModeNG"}, {}, "ModeNone", kKept},
    {"CTargetEnum", EnumWidth::Int32, 6, {0, "Light"}, {5, "LightAndDrak"}, {}, "Light", kKept},
    {"CTextSizeEnum", EnumWidth::Int32, 2, {0, "Normal"}, {1, "Enlarge"},
        {{"HalfNormal", 0}, {"HalfEnlarge", 1}, {"FullNormal", 0}, {"FullEnlarge", 1}}, "Normal", kKept},
    {"CTimingEnum", EnumWidth::Int32, 4, {0, "None"}, {3, "NG"}, {}, "None", kKept},
    {"CTriggerModeEnum", EnumWidth::Int32, 2, {0, "Single"}, {1, "Independent"}, {}, "Single", kKept},
    {"CTriggerSelectEnum", EnumWidth::Int32, 2, {0, "External"}, {1, "Internal"}, {}, "External", kKept},
    {"CUnitEnum", EnumWidth::Int32, 5, {0, "None"}, {4, "m"}, {}, "None", kKept},
    {"CWindowLineSizeEnum", EnumWidth::Int32, 4, {0, "Normal"}, {3, "Max"}, {}, nullptr, kKept},
    {"CWindowThemeEnum", EnumWidth::Int32, 2, {0, "Normal"}, {1, "SeeThrough"}, {}, "Normal", kKept},
};

TEST(EnumTables, EveryClassAsItsRowReads)
{
    EXPECT_EQ(std::size(kClassRows), AllEnumDefs().size());
    for (const ClassRow& row : kClassRows) {
        SCOPED_TRACE(row.className);
        const EnumDef* def = FindDef(row.className);
        ASSERT_NE(def, nullptr);
        EXPECT_EQ(def->width, row.width);
        ASSERT_EQ(def->members.size(), row.count);
        EXPECT_EQ(def->members.front().value, row.first.value);
        EXPECT_STREQ(def->members.front().name, row.first.name);
        EXPECT_EQ(def->members.back().value, row.last.value);
        EXPECT_STREQ(def->members.back().name, row.last.name);
        ASSERT_EQ(def->aliases.size(), row.aliases.size());
        for (size_t i = 0; i < row.aliases.size(); ++i) {
            EXPECT_STREQ(def->aliases[i].name, row.aliases[i].name);
            EXPECT_EQ(def->aliases[i].value, row.aliases[i].value);
        }
        if (!row.noNameText) {
            EXPECT_EQ(def->noName, EnumNoName::NoLine);
        } else if (*row.noNameText == '\0') {
            EXPECT_EQ(def->noName, EnumNoName::EmptyValue);
        } else {
            EXPECT_EQ(def->noName, EnumNoName::FixedName);
            EXPECT_STREQ(def->fixedName, row.noNameText);
        }
        EXPECT_EQ(def->unmatched == EnumUnmatched::FixedValue, row.unmatched.has_value());
        if (row.unmatched) {
            EXPECT_EQ(def->fixedValue, *row.unmatched);
        }
    }
}

const std::string kKey = "ObjtypeSetting.Module_3.Field_1";

std::string Written(const EnumDef& def, int32_t value)
{
    CStdioFile out;
    out.OpenMemoryWrite();
    EnumWriteText(def, kKey, value, &out);
    return out.MemoryText();
}

int32_t ReadBack(const EnumDef& def, const std::optional<std::string>& text, int32_t current)
{
    ParamKeyMap map;
    if (text)
        map[kKey] = *text;
    return EnumReadText(def, kKey, map, current);
}

// The present content of the field before a read: no value of any class, and one byte wide.
constexpr int32_t kPresent = 0x5A;

TEST(EnumTables, EveryValueAndOlderNameReadsBack)
{
    for (const EnumDef* def : AllEnumDefs()) {
        SCOPED_TRACE(def->className);
        for (const EnumMember& m : def->members) {
            EXPECT_EQ(Written(*def, m.value), kKey + "=" + m.name + "\n");
            EXPECT_EQ(ReadBack(*def, std::string(m.name), kPresent), m.value) << m.name;
        }
        for (const EnumMember& a : def->aliases) {
            EXPECT_EQ(ReadBack(*def, std::string(a.name), kPresent), a.value) << a.name;
            EXPECT_EQ(Written(*def, a.value), kKey + "=" + EnumNameOf(*def, a.value) + "\n") << a.name;
            EXPECT_STRNE(EnumNameOf(*def, a.value), a.name);
        }
    }
}

// Texts that match no name of the class: unknown names, names in another case, the empty
// text, a missing key. Each class stores its row's value, or keeps the present content.
TEST(EnumTables, UnmatchedTextFollowsEachClassRule)
{
    for (const ClassRow& row : kClassRows) {
        SCOPED_TRACE(row.className);
        const EnumDef& def = *FindDef(row.className);
        ASSERT_FALSE(EnumNameOf(def, kPresent));
        const int32_t expected = row.unmatched.value_or(kPresent);
        std::vector<std::optional<std::string>> texts = {std::nullopt, "", "NoSuchName", " ", "="};
        for (const EnumMember& m : def.members) {
            std::string upper = m.name, lower = m.name;
            std::transform(upper.begin(), upper.end(), upper.begin(), [](unsigned char c) { return std::toupper(c); });
            std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
            for (const std::string& other : {upper, lower, " " + std::string(m.name), std::string(m.name) + " "}) {
                int32_t v = 0;
                if (!EnumValueOf(def, other, v))
                    texts.push_back(other);
            }
        }
        for (const auto& text : texts)
            EXPECT_EQ(ReadBack(def, text, kPresent), expected) << "'" << text.value_or("<missing>") << "'";
    }
}

TEST(EnumTables, ValueWithoutNameFollowsEachClassRule)
{
    for (const ClassRow& row : kClassRows) {
        SCOPED_TRACE(row.className);
        const EnumDef& def = *FindDef(row.className);
        int32_t largest = INT32_MIN;
        for (const EnumMember& m : def.members)
            largest = std::max(largest, m.value);
        const std::string expected = row.noNameText ? kKey + "=" + row.noNameText + "\n" : "";
        std::vector<int32_t> values = {largest + 1, 255};
        if (def.width == EnumWidth::Int32)
            values.insert(values.end(), {-2, INT32_MIN, INT32_MAX});
        for (const int32_t value : values) {
            EXPECT_EQ(EnumNameOf(def, value), nullptr) << value;
            EXPECT_EQ(Written(def, value), expected) << value;
        }
    }
}

} // namespace
