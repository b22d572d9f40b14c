/*
 * Checks the table of enumeration definitions and the converter classes built on it. The first
 * tests look at the form of the definitions themselves; the rows in kClassRows then state what
 * each class should be, and the tests of unmatched texts and nameless values take their
 * expectations from those rows. The last tests run the registered converters on raw bytes, with
 * guard bytes behind the field and different swap flags. EveryClassAsItsRowReads ties rows and
 * definitions together, so a change to a class has to be made in both places.
 */
#include "dll/enums/enum_tables.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstring>
#include <memory>
#include <optional>
#include <set>
#include <vector>

#include "dll/engine/byte_order.h"
#include "dll/engine/conv_registry.h"
#include "dll/enums/enum_classes.h"
#include "platform/names.h"
#include "tests/dll/record_test_support.h"

namespace {

// Compares the characters, not the pointers, and gives nullptr for an unknown name. Callers that
// use the result at once rely on the name being in the table.
const EnumDef* FindDef(std::string_view className)
{
    for (const EnumDef* def : AllEnumDefs())
        if (className == def->className)
            return def;
    return nullptr;
}

// Takes a plain function pointer, so a lambda passed here cannot capture anything. The result is a
// sorted set, which makes the comparison independent of the table's order.
std::set<std::string> ClassesWhere(bool (*predicate)(const EnumDef&))
{
    std::set<std::string> names;
    for (const EnumDef* def : AllEnumDefs())
        if (predicate(*def))
            names.insert(def->className);
    return names;
}

// The census of the classes (how many, their widths, older names and policies) is their
// rows below, each checked against its definition (EveryClassAsItsRowReads). What no row
// says: the fixed names that belong to no value of their class.
TEST(EnumTables, FixedNamesOfNoValue)
{
    using Names = std::set<std::string>;
    // Such a name is written but does not read back as a value: "ScanningLines" written for sort
    // type 8 is an unmatched text when it is read.
    EXPECT_EQ(ClassesWhere([](const EnumDef& d) {
                  int32_t v = 0;
                  // The policy is tested first because fixedName is null under the other policies
                  // and must not reach EnumValueOf. The value v is only there to receive the
                  // result.
                  return d.noName == EnumNoName::FixedName && !EnumValueOf(d, d.fixedName, v);
              }),
              (Names{"CDisplayTriggerEnum", "CFrameDetailSorttypeEnum", "CSortTypeEnum"}));
}

TEST(EnumTables, ValuesNeedNotBeContiguous)
{
    // Collected in table order and compared as vectors, so the order counts as well as the values.
    std::vector<int32_t> numType;
    for (const EnumMember& m : FindDef("CNumTypeEnum")->members)
        numType.push_back(m.value);
    std::vector<int32_t> expected;
    // Both ends belong to the ranges: 5 + 10 + 33 = 48 values, the count in the row of
    // CNumTypeEnum.
    for (const auto& [from, to] : {std::pair{0, 4}, std::pair{100, 109}, std::pair{200, 232}})
        for (int32_t v = from; v <= to; ++v)
            expected.push_back(v);
    EXPECT_EQ(numType, expected);
    // Two more irregular cases: the camera values jump from 3 to 5, and the colours start below
    // zero. Code that used a value as an index into the members would go wrong on both.
    EXPECT_EQ(EnumNameOf(*FindDef("CCameraEnum"), 4), nullptr);
    EXPECT_STREQ(EnumNameOf(*FindDef("CColorEnum"), -1), "Transparent");
}

// Holds whether char is signed or not: a byte from 0x80 up is negative and fails the first
// comparison, or is too large and fails the second. An empty name is refused because it could not
// be told from an empty value.
bool IsPlainName(std::string_view name)
{
    // Printable ASCII without blanks: names are compared untrimmed and written after the '='.
    return !name.empty() && std::all_of(name.begin(), name.end(), [](char c) { return c > ' ' && c < 0x7F; });
}

TEST(EnumTables, EveryDefinitionIsWellFormed)
{
    const auto defs = AllEnumDefs();
    // Starts at 1 to compare each definition with the one before it. Strictly ascending order also
    // rules out a class name that appears twice.
    for (size_t i = 1; i < defs.size(); ++i)
        EXPECT_LT(CompareNames(defs[i - 1]->className, defs[i]->className), 0) << defs[i]->className;
    for (const EnumDef* def : defs) {
        SCOPED_TRACE(def->className);
        const std::string className = def->className;
        EXPECT_TRUE(className.starts_with("C") && className.ends_with("Enum"));
        EXPECT_FALSE(def->members.empty());
        // Values have to be unique for a number to have one name. The set of names is shared by
        // members and older names, so a text leads to one value at most.
        std::set<int32_t> values;
        std::set<std::string> names;
        for (const EnumMember& m : def->members) {
            EXPECT_TRUE(values.insert(m.value).second) << m.value;
            EXPECT_TRUE(names.insert(m.name).second) << m.name;
            EXPECT_TRUE(IsPlainName(m.name)) << m.name;
            // The field is a single byte, so a value outside 0 to 255 could not be stored in it.
            if (def->width == EnumWidth::Byte) {
                EXPECT_GE(m.value, 0);
                EXPECT_LE(m.value, 255);
            }
        }
        for (const EnumMember& a : def->aliases) {
            EXPECT_TRUE(names.insert(a.name).second) << a.name; // differs from every name and alias
            // An older name must lead to a value that has a present name; otherwise a file read
            // with it could not be written again by name.
            EXPECT_TRUE(values.contains(a.value)) << a.name;
            EXPECT_TRUE(IsPlainName(a.name)) << a.name;
        }
        // The pointer and the policy have to agree in both directions: a fixed name without the
        // policy would never be written, and the policy without a name would have nothing to
        // write.
        EXPECT_EQ(def->fixedName != nullptr, def->noName == EnumNoName::FixedName);
        if (def->fixedName) {
            EXPECT_TRUE(IsPlainName(def->fixedName));
        }
        // Where the content is kept the fixed value has no effect, so it stays at 0 and cannot
        // suggest a rule that does not apply.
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

// What a definition is compared with. The count and the two end pairs catch a member added, lost
// or moved at the ends; names in between are covered only by the tests that run over the
// definitions.
struct ClassRow {
    const char* className;
    EnumWidth width;
    size_t count;
    EnumMember first;
    EnumMember last;
    std::vector<AliasRow> aliases;
    const char* noNameText;
    // Optional because 0 is a real stored value in many rows and must differ from keeping the
    // content.
    std::optional<int32_t> unmatched;
};

// Stands before the rows because they copy it when they are initialised.
const std::optional<int32_t> kKept;

// Rows read like this: CCameraEnum has five values from 0 to 5, so one number is left out; it has
// no older names, writes "CameraNotSelect" for a nameless value and keeps the content on an
// unmatched text. CDigitEnum is one byte wide with the values 0 to 7, and uses "Digit3" when
// writing and 3 when reading as its fallback. The fallback need not be the first member, and the
// two directions are set independently: CCameraCaptureEnum writes "Full" but keeps unmatched
// content.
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
    // A definition added without a row makes the sizes differ; the loop alone would only notice a
    // row without a definition.
    EXPECT_EQ(std::size(kClassRows), AllEnumDefs().size());
    for (const ClassRow& row : kClassRows) {
        SCOPED_TRACE(row.className);
        const EnumDef* def = FindDef(row.className);
        // Ends the test instead of going on, since the lines below read through the pointer.
        ASSERT_NE(def, nullptr);
        EXPECT_EQ(def->width, row.width);
        // Also an ASSERT: front and back need at least one member, which the equal counts ensure.
        ASSERT_EQ(def->members.size(), row.count);
        EXPECT_EQ(def->members.front().value, row.first.value);
        EXPECT_STREQ(def->members.front().name, row.first.name);
        EXPECT_EQ(def->members.back().value, row.last.value);
        EXPECT_STREQ(def->members.back().name, row.last.name);
        // The loop below indexes both lists by the row's size, so the sizes must agree first. The
        // older names are compared in table order.
        ASSERT_EQ(def->aliases.size(), row.aliases.size());
        for (size_t i = 0; i < row.aliases.size(); ++i) {
            EXPECT_STREQ(def->aliases[i].name, row.aliases[i].name);
            EXPECT_EQ(def->aliases[i].value, row.aliases[i].value);
        }
        // The null test comes first because the next branch reads the text's first character. A
        // first character of NUL means the empty text, so the three branches match the three
        // policies.
        if (!row.noNameText) {
            EXPECT_EQ(def->noName, EnumNoName::NoLine);
        } else if (*row.noNameText == '\0') {
            EXPECT_EQ(def->noName, EnumNoName::EmptyValue);
        } else {
            EXPECT_EQ(def->noName, EnumNoName::FixedName);
            EXPECT_STREQ(def->fixedName, row.noNameText);
        }
        // A row with 0 has a value and demands the fixed-value policy; only kKept demands the
        // other one.
        EXPECT_EQ(def->unmatched == EnumUnmatched::FixedValue, row.unmatched.has_value());
        if (row.unmatched) {
            EXPECT_EQ(def->fixedValue, *row.unmatched);
        }
    }
}

// A key with several parts and an index, used unchanged as the key in both directions.
const std::string kKey = "ObjtypeSetting.Module_3.Field_1";

std::string Written(const EnumDef& def, int32_t value)
{
    CStdioFile out;
    out.OpenMemoryWrite();
    EnumWriteText(def, kKey, value, &out);
    return out.MemoryText();
}

// Without a text the map stays empty, which is how a missing key is played through.
int32_t ReadBack(const EnumDef& def, const std::optional<std::string>& text, int32_t current)
{
    ParamKeyMap map;
    if (text)
        map.Set(kKey, *text);
    return EnumReadText(def, kKey, map, current);
}

// The present content of the field before a read: no value of any class, and one byte wide.
constexpr int32_t kPresent = 0x5A;

TEST(EnumTables, EveryValueAndOlderNameReadsBack)
{
    for (const EnumDef* def : AllEnumDefs()) {
        SCOPED_TRACE(def->className);
        for (const EnumMember& m : def->members) {
            // The content 0x5A belongs to no class, so a result equal to the member's value can
            // only come from the text and not from what was there before.
            EXPECT_EQ(Written(*def, m.value), kKey + "=" + m.name + "\n");
            EXPECT_EQ(ReadBack(*def, std::string(m.name), kPresent), m.value) << m.name;
        }
        // Older names work in one direction only. "Gray_CCD_Normal" reads as 0, but 0 is written
        // as "RDA410C6", so reading and writing a file brings its names up to date.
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
        // The test needs this: if 0x5A were a value of the class, keeping the content could not be
        // told from storing that value.
        ASSERT_FALSE(EnumNameOf(def, kPresent));
        // For CDigitEnum this is 3, for CCameraEnum the present 0x5A.
        const int32_t expected = row.unmatched.value_or(kPresent);
        // The nullopt stands for a missing key, the others for texts that are present. A blank and
        // a lone '=' would betray trimming or a second split of the line.
        std::vector<std::optional<std::string>> texts = {std::nullopt, "", "NoSuchName", " ", "="};
        for (const EnumMember& m : def.members) {
            std::string upper = m.name, lower = m.name;
            // The unsigned char matters: std::toupper and std::tolower are undefined for negative
            // values other than EOF.
            std::transform(upper.begin(), upper.end(), upper.begin(), [](unsigned char c) { return std::toupper(c); });
            std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
            for (const std::string& other : {upper, lower, " " + std::string(m.name), std::string(m.name) + " "}) {
                int32_t v = 0;
                // Some variants are still names of the class, for example "2400", which has no
                // letters to change. They match properly and are left out.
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
        // Looks for the largest value instead of trusting the order of the members. The next
        // number is then nameless: 9 for CColorEnum, 233 for CNumTypeEnum. Adding 1 cannot
        // overflow with values of this size.
        int32_t largest = INT32_MIN;
        for (const EnumMember& m : def.members)
            largest = std::max(largest, m.value);
        const std::string expected = row.noNameText ? kKey + "=" + row.noNameText + "\n" : "";
        // 255 is above the largest value of all classes and still fits into one byte, so it serves
        // both widths.
        std::vector<int32_t> values = {largest + 1, 255};
        // Left out for byte classes, where only the low byte counts: INT32_MIN would become 0,
        // which has a name. The list has -2 instead of -1 because -1 is "Transparent" in
        // CColorEnum.
        if (def.width == EnumWidth::Int32)
            values.insert(values.end(), {-2, INT32_MIN, INT32_MAX});
        for (const int32_t value : values) {
            EXPECT_EQ(EnumNameOf(def, value), nullptr) << value;
            EXPECT_EQ(Written(def, value), expected) << value;
        }
    }
}

// ---- The converter classes ------------------------------------------------------------

using Bytes = std::vector<uint8_t>;

// Goes both ways: each definition must have a converter under its class name, and each registered
// enumeration must be one of the definitions. Either check alone would miss a leftover on the
// other side.
TEST(EnumClasses, EveryClassIsARegisteredConverter)
{
    for (const EnumDef* def : AllEnumDefs()) {
        SCOPED_TRACE(def->className);
        const ConvRegistration* entry = record_test::RegisteredConverter(def->className);
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(entry->enumDef, def);
        // The registered size is the number of bytes the converter works on, and
        // EveryValueThroughItsClass builds its fields from it.
        EXPECT_EQ(entry->size, def->width == EnumWidth::Byte ? 1u : 4u);
        // An enumeration's entry carries its definition and leaves the table pointer null.
        EXPECT_EQ(entry->table, nullptr);
    }
    // And every enumeration registered is one of the classes defined.
    std::set<const EnumDef*> registered;
    // Other registered converters have no enumDef and are passed over. A failed insert means that
    // two entries share a definition, which the comparison of the sets below would hide.
    for (const ConvRegistration& entry : RegisteredConverters())
        if (entry.enumDef) {
            EXPECT_TRUE(registered.insert(entry.enumDef).second) << entry.name;
        }
    EXPECT_EQ(registered, std::set<const EnumDef*>(AllEnumDefs().begin(), AllEnumDefs().end()));
    // Addresses are compared, not contents: the class must refer to the shared definition and not
    // hold a copy that could drift from it.
    EXPECT_EQ(&CCameraEnum::kDef, &kCameraEnum);
    EXPECT_EQ(&CDigitEnum::kDef, &kDigitEnum);
}

// The field followed by guard bytes that no operation may touch.
constexpr uint8_t kGuard = 0xA5;

// Four bytes are enough to catch a byte class that reads or writes its field as 32 bits. The value
// 0xA5 also differs from the 0x5A used as old content.
Bytes WithGuard(const Bytes& field)
{
    Bytes b = field;
    b.insert(b.end(), 4, kGuard);
    return b;
}

// Passes the bytes as they lie and leaves any reordering to the converter, so the swap flag is the
// only thing that tells it their order.
std::string ClassText(CRecordConv& conv, const Bytes& field, uint8_t swap)
{
    CStdioFile out;
    out.OpenMemoryWrite();
    conv.ToText(field.data(), &out, swap, kKey, 17); // index is not used
    return out.MemoryText();
}

// Gives all classes the same function type, so a case table can hold a pointer for each case and
// build a fresh converter from it.
template <class Conv>
std::unique_ptr<CRecordConv> Make()
{
    return std::make_unique<Conv>();
}

// What each class writes for the field's bytes as they lie, by the swap flag: only 1 swaps,
// and the byte classes never do.
TEST(EnumClasses, ToTextByTheSwapFlag)
{
    // Multi-byte fields are written here in memory order. {0, 0, 0, 7} is 7 with swap 1 and gives
    // "230400"; without the swap it is 117,440,512, which has no name, and the fallback "115200"
    // appears. The field of four 0xFF bytes reads the same in both orders, so -1 is "Transparent"
    // with either flag.
    const struct {
        std::unique_ptr<CRecordConv> (*make)();
        Bytes field;
        uint8_t swap;
        const char* value; // nullptr: no line
    } cases[] = {
        {&Make<CAdjustModeEnum>, {0, 0, 0, 1}, 1, "AdjustModeTheta"},
        {&Make<CAdjustModeEnum>, {0, 0, 0, 1}, 0, ""}, // 16,777,216 has no name
        {&Make<CAdjustModeEnum>, {0, 0, 0, 1}, 2, ""},
        {&Make<CAdjustModeEnum>, {1, 0, 0, 0}, 2, "AdjustModeTheta"},
        {&Make<CColorEnum>, {0xFF, 0xFF, 0xFF, 0xFF}, 0, "Transparent"},
        {&Make<CColorEnum>, {0xFF, 0xFF, 0xFF, 0xFF}, 1, "Transparent"},
        {&Make<CColorEnum>, {9, 0, 0, 0}, 0, nullptr},
        {&Make<CColorEnum>, {0, 0, 0, 9}, 1, nullptr},
        {&Make<CColorEnum>, {0, 0, 0, 8}, 1, "White"},
        {&Make<CWindowLineSizeEnum>, {4, 0, 0, 0}, 0, nullptr},
        {&Make<CSortTypeEnum>, {8, 0, 0, 0}, 0, "ScanningLines"},
        {&Make<CDisplayTriggerEnum>, {0, 0, 0, 5}, 1, "Trigger_Max"},
        {&Make<CIOKindEnum>, {0, 0, 0, 7}, 1, "Max"},
        {&Make<CIOKindEnum>, {0, 0, 0, 7}, 0, "Max"}, // 117,440,512: outside 0 to 6 as well
        {&Make<CIOKindEnum>, {0, 0, 0, 6}, 1, "Counter"},
        {&Make<CSerialBaudrateEnum>, {6, 0, 0, 0}, 0, "115200"},
        {&Make<CSerialBaudrateEnum>, {0, 0, 0, 7}, 1, "230400"},
        {&Make<CSerialBaudrateEnum>, {0, 0, 0, 7}, 0, "115200"},
        {&Make<CDigitEnum>, {200}, 0, "Digit3"},
        {&Make<CDigitEnum>, {200}, 1, "Digit3"},
        {&Make<CDigitEnum>, {5}, 1, "Digit5"},
        {&Make<CBinarizeEnum>, {1}, 1, "AutoEnable"},
        {&Make<CDivisionEnum>, {1}, 1, "Light_Middle_Dark"},
        {&Make<CCameraKindEnum>, {0, 0, 0, 1}, 1, "RDA410C7"},
    };
    for (const auto& c : cases) {
        const auto conv = c.make();
        // A copy with the guards included is kept, so the last check covers the field and the
        // bytes behind it at once.
        const Bytes before = WithGuard(c.field);
        Bytes field = before;
        const std::string expected = c.value ? kKey + "=" + c.value + "\n" : "";
        EXPECT_EQ(ClassText(*conv, field, c.swap), expected)
            << testing::PrintToString(c.field) << " swap " << int(c.swap);
        EXPECT_EQ(field, before); // ToText never changes the field
    }
}

// What each class stores for a text (or a missing key) over the field's present bytes.
TEST(EnumClasses, FromTextByTheSwapFlag)
{
    const std::optional<std::string> missing;
    // FromText takes the present bytes in the PC's order and puts the result into the order the
    // flag asks for. So {1, 0, 0, 0} with an unmatched text and swap 1 keeps the value 1 but ends
    // as {0, 0, 0, 1}. A matched text or a fixed value does not depend on the earlier bytes at
    // all.
    const struct {
        std::unique_ptr<CRecordConv> (*make)();
        Bytes before;
        uint8_t swap;
        std::optional<std::string> text;
        Bytes after;
    } cases[] = {
        {&Make<CAdjustModeEnum>, {0, 0, 0, 0}, 1, "AdjustModeTheta", {0, 0, 0, 1}},
        {&Make<CAdjustModeEnum>, {0, 0, 0, 0}, 0, "AdjustModeTheta", {1, 0, 0, 0}},
        {&Make<CAdjustModeEnum>, {0, 0, 0, 0}, 2, "AdjustModeTheta", {1, 0, 0, 0}},
        // Kept content is reversed with the rest when swap is 1.
        {&Make<CEnableDisableEnum>, {1, 0, 0, 0}, 1, "enable", {0, 0, 0, 1}},
        {&Make<CEnableDisableEnum>, {1, 0, 0, 0}, 1, missing, {0, 0, 0, 1}},
        {&Make<CEnableDisableEnum>, {9, 8, 7, 6}, 0, "Enable ", {9, 8, 7, 6}},
        {&Make<CEnableDisableEnum>, {9, 8, 7, 6}, 2, "ENABLE", {9, 8, 7, 6}},
        {&Make<CColorEnum>, {0, 0, 0, 0}, 1, "Transparent", {0xFF, 0xFF, 0xFF, 0xFF}},
        {&Make<CColorEnum>, {3, 0, 0, 0}, 0, missing, {3, 0, 0, 0}},
        {&Make<CSortTypeEnum>, {5, 0, 0, 0}, 0, "ScanningLines", {5, 0, 0, 0}},
        {&Make<CSortTypeEnum>, {5, 0, 0, 0}, 1, "ScanningLines", {0, 0, 0, 5}},
        // Fixed values are stored for a missing key too, reversed when swap is 1.
        {&Make<CDisplayTriggerEnum>, {1, 0, 0, 0}, 0, "Trigger_Max", {2, 0, 0, 0}},
        {&Make<CDisplayTriggerEnum>, {1, 0, 0, 0}, 0, missing, {2, 0, 0, 0}},
        {&Make<CDisplayTriggerEnum>, {1, 0, 0, 0}, 1, missing, {0, 0, 0, 2}},
        {&Make<CDisplayTriggerEnum>, {1, 0, 0, 0}, 2, "", {2, 0, 0, 0}},
        {&Make<CDisplayTriggerEnum>, {1, 0, 0, 0}, 1, "Trigger_1", {0, 0, 0, 0}},
        {&Make<CCustomScreenModeEnum>, {0, 0, 0, 7}, 1, "Screen16", {0, 0, 0, 6}},
        {&Make<CCustomScreenModeEnum>, {0, 0, 0, 7}, 1, missing, {0, 0, 0, 0}},
        {&Make<CIOKindEnum>, {0, 0, 0, 0}, 1, "Max", {0, 0, 0, 7}},
        {&Make<CSerialBaudrateEnum>, {0, 0, 0, 0}, 0, "115200", {6, 0, 0, 0}},
        {&Make<CCameraKindEnum>, {5, 0, 0, 0}, 1, "Gray_CMOS_Normal", {0, 0, 0, 1}},
        {&Make<CMethodEnum>, {2, 0, 0, 0}, 1, "TRUE", {0, 0, 0, 1}},
        {&Make<CMethodEnum>, {2, 0, 0, 0}, 1, "Link ", {0, 0, 0, 0}},
        // The byte classes ignore swap.
        {&Make<CDigitEnum>, {5}, 1, "Digit9", {3}},
        {&Make<CDigitEnum>, {5}, 1, missing, {3}},
        {&Make<CDigitEnum>, {5}, 1, "Digit6", {6}},
        {&Make<CBinarizeEnum>, {0x77}, 1, "AutoEnabled", {0x77}},
        {&Make<CDivisionEnum>, {0}, 1, "Light_Middle_Dark", {1}},
    };
    for (const auto& c : cases) {
        const auto conv = c.make();
        // The key with "_0" behind it holds a valid name, so a converter that added an index to
        // the key would find it and fail the cases with a missing key.
        ParamKeyMap map{{kKey + "_0", "Enable"}};
        if (c.text)
            map.Set(kKey, *c.text);
        Bytes field = WithGuard(c.before);
        // The 17 is an index that must have no influence on the key or the result.
        conv->FromText(&map, field.data(), c.swap, kKey, 17);
        // The expected bytes get the same guards, so a write beyond the field makes the comparison
        // fail.
        EXPECT_EQ(field, WithGuard(c.after)) << "'" << c.text.value_or("<missing>") << "' swap " << int(c.swap);
    }
}

// Every value of every class comes back exactly through its own text, with each swap flag,
// and SwapBytes reverses a 32-bit field whatever its flag and leaves a byte alone.
TEST(EnumClasses, EveryValueThroughItsClass)
{
    for (const EnumDef* def : AllEnumDefs()) {
        SCOPED_TRACE(def->className);
        const ConvRegistration* entry = record_test::RegisteredConverter(def->className);
        ASSERT_NE(entry, nullptr);
        // Made through the registration this time and not by naming the class, so the factory of
        // each entry is tried as well.
        const auto conv = entry->make();
        for (const EnumMember& m : def->members) {
            // The 2 is there to show that a flag other than 0 and 1 behaves like 0.
            for (const uint8_t swap : {0, 1, 2}) {
                Bytes field(entry->size);
                // Builds by hand what the field should look like: value 5 lies as 00 00 00 05 in a
                // 32-bit field with swap 1, otherwise as 05 00 00 00.
                const uint32_t stored = def->width == EnumWidth::Int32 && swap == 1
                                            ? SwapLong(static_cast<uint32_t>(m.value))
                                            : static_cast<uint32_t>(m.value);
                // Copies only as many bytes as the field has. On the little-endian PC the first
                // byte is the lowest one, so a byte class gets its value without further steps.
                std::memcpy(field.data(), &stored, entry->size);
                const std::string text = ClassText(*conv, field, swap);
                EXPECT_EQ(text, kKey + "=" + m.name + "\n") << int(swap);
                // Filled with 0x5A before reading, so all bytes of the field have to be written by
                // FromText for the comparison with the built field to hold.
                Bytes read = WithGuard(Bytes(entry->size, 0x5A));
                const ParamKeyMap map{{kKey, m.name}};
                // The index is -1 here and 17 when writing; the result has to be the same for
                // both.
                conv->FromText(&map, read.data(), swap, kKey, -1);
                EXPECT_EQ(read, WithGuard(field)) << m.name << " swap " << int(swap);
            }
        }
        for (const int flag : {0, 1, 7}) {
            // Four different bytes, so a partial or missing reversal cannot look like a full one.
            const Bytes before = WithGuard(entry->size == 4 ? Bytes{0x01, 0x02, 0x03, 0x04} : Bytes{0x01});
            Bytes field = before;
            // Unlike in the text methods, the flag does not decide here: 0, 1 and 7 all reverse a
            // 32-bit field. The last argument changes along with it to show that it has no effect
            // either.
            conv->SwapBytes(field.data(), flag, flag == 1 ? 5 : -1);
            const Bytes once = def->width == EnumWidth::Int32 ? WithGuard({0x04, 0x03, 0x02, 0x01}) : before;
            EXPECT_EQ(field, once) << "flag " << flag;
            // Reversing twice gives the first order back, and a byte field is unchanged
            // throughout.
            conv->SwapBytes(field.data(), flag, -1);
            EXPECT_EQ(field, before) << "flag " << flag;
        }
    }
}

} // namespace
