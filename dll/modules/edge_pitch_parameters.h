#pragma once
// The parameter blocks of the two edge-measuring tools: the edge tool (type 4, 1,380 bytes
// of the block: two edge measurements with their thresholds and judgement) and the pitch
// tool (type 21, 1,280 bytes: the items measured, the measurement area, thresholds, details
// and judgement).
#include "dll/enums/enum_tables.h"
#include "dll/engine/record_engine.h"
#include "dll/modules/preprocess_preset.h"
#include "dll/modules/block_presets.h"
#include "dll/tools/edge_area.h"
#include "dll/tools/pitch.h"
#include "dll/tools/preprocess.h"
#include "dll/tools/shape_areas.h"
#include "dll/tools/sub_records.h"

namespace edge_pitch_presets {

// Difference 50, width 6, flat width 4.
inline constexpr PresetAt kEdgeThres[] = {preset::U8(0, 50), preset::U8(1, 6), preset::U8(2, 4)};

inline constexpr PresetAt kEdgejudgement[] = {
    preset::I32(0, 0),        preset::I32(4, 511999),  // EdgeJugementCoordinateX_0
    preset::I32(8, 0),        preset::I32(12, 511999), // EdgeJugementCoordinateX_1
    preset::I32(16, 0),       preset::I32(20, 479999), // EdgeJugementCoordinateY_0
    preset::I32(24, 0),       preset::I32(28, 479999), // EdgeJugementCoordinateY_1
    preset::I32(32, -511999), preset::I32(36, 511999), // EdgeJugementDeviateX_0
    preset::I32(40, -511999), preset::I32(44, 511999), // EdgeJugementDeviateX_1
    preset::I32(48, -479999), preset::I32(52, 479999), // EdgeJugementDeviateY_0
    preset::I32(56, -479999), preset::I32(60, 479999), // EdgeJugementDeviateY_1
    preset::I8(64, 1),        preset::I8(65, 1),       // EdgeJugementDetect_0
    preset::I8(66, 1),        preset::I8(67, 1),       // EdgeJugementDetect_1
    preset::I32(68, -179999), preset::I32(72, 180000), // EdgeJugementRelativeAngle
};

// Both measurements look for any change of edge; the first in a rectangle (of the size the
// block held), the second nowhere.
inline constexpr PresetAt kEdgeBlock[] = {
    preset::I32(428, 0), // EdgeMeasurement_0.EdgeMode: EdgeChange
    preset::I32(436, 1), // EdgeMeasurement_0.EdgeArea.Shape: Rect
    preset::I32(572, 0), // EdgeMeasurement_1.EdgeMode
    preset::I32(580, 0), // EdgeMeasurement_1.EdgeArea.Shape: None
};

// The number of pitches and the light widths measured (bits 0 and 1), the other widths,
// distances and the height not (bits 2 to 5); the bits above belong to nobody here.
inline constexpr PresetAt kPitchItems[] = {preset::Bits(0, 0x03, 0x3C)};

// A rectangle over the whole image, measured to the right.
inline constexpr PresetAt kPitchMeasurement[] = {
    preset::I32(0, 1),   // PitchAreaShape: Rect
    preset::I32(4, 0),   // PitchAreaDirection: PitchDirectionRight
    preset::I32(12, 1),  // PitchAreaArea.Shape: Rect
    preset::I16(16, 0),  preset::I16(18, 0), preset::I16(20, 511), preset::I16(22, 479),
};
// No OutputPitch: the details record stores 0 for a missing one itself.
inline constexpr PresetAt kPitchDetailes[] = {
    preset::I32(0, 0), preset::I32(4, 9999),  // LightRange
    preset::I32(8, 0), preset::I32(12, 9999), // DarkRange
    preset::I32(20, 1),                       // Coordinate: AdjustedCoordinate
};
// No pitch numbers (84 to 103): the judgement record stores 0 for each missing one itself.
inline constexpr PresetAt kPitchJudgement[] = {
    preset::I32(0, 0),                             // PitchJudgeDesignation: DesignationAll
    preset::I32(4, 0),        preset::I32(8, 255),      // PitchJudgeCount
    preset::I32(12, 0),       preset::I32(16, 99999999), // PitchJudgeLight
    preset::I32(20, -179999), preset::I32(24, 180000),   // PitchJudgeLightAngle
    preset::I32(28, 0),       preset::I32(32, 99999999), // PitchJudgeLightDistance
    preset::I32(36, -179999), preset::I32(40, 180000),   // PitchJudgeLightDistanceAngle
    preset::I32(44, 0),       preset::I32(48, 99999999), // PitchJudgeDark
    preset::I32(52, -179999), preset::I32(56, 180000),   // PitchJudgeDarkAngle
    preset::I32(60, 0),       preset::I32(64, 99999999), // PitchJudgeDarkDistance
    preset::I32(68, -179999), preset::I32(72, 180000),   // PitchJudgeDarkDistanceAngle
    preset::I32(76, 0),       preset::I32(80, 99999999), // PitchJudgeHeight
};

} // namespace edge_pitch_presets

// Element n of the pairs belongs to edge n. The directions have no preset; the two bytes
// behind the thresholds are not converted. "Jugement" and "Detailes" are the data's own
// spellings.
inline constexpr Field kEdgeParameterFields[] = {
    row::Enum(0, "EdgeCamera", kCameraEnum).PresetDefaultCamera(),
    row::I32(4, "EdgeRefimageNum").Preset(-1),
    row::Rec(8, "EdgePreprocess", kPreprocessTable).PresetInside(kPreprocessPresets),
    row::Rec(428, "EdgeMeasurement", kEdgeMeasurementTable).Array(2),
    row::Rec(716, "EdgeMask", kShapeAreaTable).Array(4).PresetInside(block_presets::kNoShape),
    row::Rec(1260, "EdgeThreshold", kEdgeThresTable).Array(2).PresetInside(edge_pitch_presets::kEdgeThres),
    row::Bytes(1266, 2),
    row::Rec(1268, "EdgeStandard", kPointXYTable).Array(2).PresetInside(block_presets::kUnsetPoint),
    row::Rec(1284, "EdgeInitialAdjust", kPointXYTable).PresetInside(block_presets::kOriginPoint),
    row::I32(1292, "EdgeInitialAngle").Preset(0),
    row::I32(1296, "EdgeStandardAngle").Preset(0),
    row::Rec(1300, "EdgeDetailes", kEdgeAdjustModeTable).PresetInside(block_presets::kAdjustedCoordinate),
    row::Rec(1304, "Edgejudgement", kEdgeJugementTable).PresetInside(edge_pitch_presets::kEdgejudgement),
};
inline constexpr RecordTable kEdgeParameterTable{"EdgeParameter", 1380, kEdgeParameterFields, nullptr,
                                                 ReadStart::Presets, edge_pitch_presets::kEdgeBlock};
class CEdgeParameterConv final : public CTableConv<kEdgeParameterTable> {};

// The item word is written as PitchItems; the target has no preset (a missing one is
// LightPart all the same).
inline constexpr Field kPitchParamFields[] = {
    row::Enum(0, "ModulePitchCamera", kCameraEnum).PresetDefaultCamera(),
    row::I32(4, "ModulePitchRefimageNum").Preset(-1),
    row::Rec(8, "ModulePitchPreprocess", kPreprocessTable).PresetInside(kPreprocessPresets),
    row::Enum(428, "ModulePitchTarget", kModulePitchTargetEnum),
    row::Rec(432, "ModulePitchItems", kPitchItemsTable).PresetInside(edge_pitch_presets::kPitchItems),
    row::Rec(436, "ModulePitchMeasurement", kPitchAreaTable).PresetInside(edge_pitch_presets::kPitchMeasurement),
    row::Rec(584, "ModulePitchMask", kShapeAreaTable).Array(4).PresetInside(block_presets::kNoShape),
    row::Rec(1128, "ModulePitchThreshold", kPitchThresholdTable).PresetInside(block_presets::kUndividedEdgeThresholds),
    row::Rec(1140, "ModulePitchInitialAdjust", kPointXYTable).PresetInside(block_presets::kOriginPoint),
    row::I32(1148, "ModulePitchInitialAngle").Preset(0),
    row::Rec(1152, "ModulePitchDetailes", kModulePitchDetailesTable).PresetInside(edge_pitch_presets::kPitchDetailes),
    row::Rec(1176, "ModulePitchJudgement", kPitchJudgeTable).PresetInside(edge_pitch_presets::kPitchJudgement),
};
inline constexpr RecordTable kPitchParamTable{"PitchParam", 1280, kPitchParamFields, nullptr, ReadStart::Presets};
class CPitchParamConv final : public CTableConv<kPitchParamTable> {};
