#pragma once
// The parameter blocks of the calculation modules. Numeric computes a formula of up to 32
// terms over other modules' values, constants and variables and judges the result;
// Geometry computes a point, line, distance or angle from up to three results of other
// modules and judges it. Each uses only the start of the module's parameter block; reading
// starts from the presets below.
#include <array>
#include <cstdint>
#include <limits>
#include <string_view>

#include "dll/engine/record_engine.h"
#include "dll/enums/enum_tables.h"
#include "dll/tools/geometry.h"
#include "dll/tools/numeric_calc.h"
#include "dll/tools/sub_records.h"

// ---- Numeric -----------------------------------------------------------------------------

// The widest 32-bit bounds scaled as the text scales them (s = 1 / 10^3), so they read back
// from their own text unchanged.
inline constexpr double kNumericTextScale = 1.0 / 1000.0;
inline constexpr PresetAt kNumericJudgementPresets[] = {
    preset::Double(0, -2147483647 * kNumericTextScale),
    preset::Double(8, 2147483647 * kNumericTextScale),
};
inline constexpr PresetAt kNumericPermutePresets[] = {preset::Flag(0, 0), preset::Double(8, 0.0)};

// No digit or substitution presets: the enumeration stores Digit3 for a missing digit, the
// substitution record 0 for a missing kind or variable. The substitution's three bytes are
// followed by five the block reserves, carried through like the seven behind the digit.
inline constexpr Field kNumericParameterFields[] = {
    row::Rec(0, "NumericFormula", kNumericFormulaTable).Array(32),
    row::Enum(768, "NumericDigit", kDigitEnum),
    row::Bytes(769, 7),
    row::Rec(776, "NumericJudgement", kNumericJudgementTable).PresetInside(kNumericJudgementPresets),
    row::Rec(792, "NumericPermute", kNumericPermuteTable).Array(2).PresetInside(kNumericPermutePresets),
    row::Rec(824, "NumericSubstitute", kNumericSubstituteTable),
    row::Bytes(827, 5),
};
inline constexpr RecordTable kNumericParameterTable{"NumericParameter", 832, kNumericParameterFields, nullptr,
                                                    ReadStart::Presets};
class CNumericParameterConv final : public CTableConv<kNumericParameterTable> {};

// ---- Geometry ----------------------------------------------------------------------------

// A distance is never negative: a lower bound read or kept below 0 is stored as 0.
inline constexpr Field kGeometryDistanceRangeFields[] = {
    row::I32(0, "Lower").OutOfRangeStores(0, std::numeric_limits<int32_t>::max(), 0),
    row::I32(4, "Upper"),
};
inline constexpr RecordTable kGeometryDistanceRangeTable{"GeometryDistanceRange", 8, kGeometryDistanceRangeFields};

// The geometry judgement as the block reads it: the judgement record with that distance.
constexpr std::array<Field, std::size(kGeometryJudgeFields)> GeometryBlockJudgeFields()
{
    std::array<Field, std::size(kGeometryJudgeFields)> rows{};
    for (size_t n = 0; n < rows.size(); ++n) {
        rows[n] = kGeometryJudgeFields[n];
        if (std::string_view(rows[n].key) == "GeometryJudgeDistance")
            rows[n] = row::Rec(rows[n].offset, rows[n].key, kGeometryDistanceRangeTable);
    }
    return rows;
}
inline constexpr std::array<Field, std::size(kGeometryJudgeFields)> kGeometryBlockJudgeFields =
    GeometryBlockJudgeFields();
inline constexpr RecordTable kGeometryBlockJudgeTable{"GeometryBlockJudge", kGeometryJudgeTable.size,
                                                      kGeometryBlockJudgeFields};

// What is measured: kind 0 (the centre of a point), no module referred to.
inline constexpr PresetAt kGeometryMeasurementPresets[] = {
    preset::I32(0, 0),  preset::I32(4, -1),  preset::I32(8, -1),  preset::I32(12, -1),
    preset::I32(16, -1), preset::I32(20, -1), preset::I32(24, -1),
};

// Lower and upper bound of each range, in the order of the judgement record. The angles
// run from -179999 to 180000.
inline constexpr PresetAt kGeometryJudgementPresets[] = {
    preset::I32(0, 0),          preset::I32(4, 511999),   // CoordinateX
    preset::I32(8, 0),          preset::I32(12, 479999),  // CoordinateY
    preset::I32(16, 0),         preset::I32(20, 99999999), // Distance
    preset::I32(24, -179999),   preset::I32(28, 180000),  // Angle
    preset::I32(32, -99999999), preset::I32(36, 511999),  // StartX
    preset::I32(40, -99999999), preset::I32(44, 479999),  // StartY
    preset::I32(48, -99999999), preset::I32(52, 511999),  // EndX
    preset::I32(56, -99999999), preset::I32(60, 479999),  // EndY
    preset::I32(64, -511999),   preset::I32(68, 511999),  // DeviateX_0
    preset::I32(72, -511999),   preset::I32(76, 511999),  // DeviateX_1
    preset::I32(80, -479999),   preset::I32(84, 479999),  // DeviateY_0
    preset::I32(88, -479999),   preset::I32(92, 479999),  // DeviateY_1
    preset::I32(96, -179999),   preset::I32(100, 180000), // RelativeAngle
};

inline constexpr PresetAt kGeometryStandardPresets[] = {preset::I32(0, -10000000), preset::I32(4, -10000000)};

// The judgement key is spelled with a lower-case j.
inline constexpr Field kGeometryParameterFields[] = {
    row::Enum(0, "MojuleGeometryCamera", kCameraEnum).PresetDefaultCamera(),
    row::Rec(4, "MojuleGeometryMeasurement", kGeometryMeasTable).PresetInside(kGeometryMeasurementPresets),
    row::Rec(32, "MojuleGeometryjudgement", kGeometryBlockJudgeTable).PresetInside(kGeometryJudgementPresets),
    row::Rec(136, "MojuleGeometryStandard", kPointXYTable).Array(2).PresetInside(kGeometryStandardPresets),
    row::I32(152, "MojuleGeometryStandardAngle").Preset(0),
    row::Enum(156, "MojuleGeometryCoordinate", kCoordinateEnum).Preset(1),
};
inline constexpr RecordTable kGeometryParameterTable{"GeometryParameter", 160, kGeometryParameterFields, nullptr,
                                                     ReadStart::Presets};
class CGeometryParameterConv final : public CTableConv<kGeometryParameterTable> {};
