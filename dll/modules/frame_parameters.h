#pragma once
// The parameter block of a frame module (type 24), 1,544 bytes of the module's 1,736: a
// search for a binary pattern inside a search area, with camera, reference image,
// preprocessing, the two areas, four masks with what each applies to, threshold, standard
// point and angle, adjustment, details, search accuracy and judgement; and the renumbering
// of references to its result elements in data older than 5000000.
#include <cstdint>

#include "dll/enums/enum_tables.h"
#include "dll/engine/record_engine.h"
#include "dll/modules/block_presets.h"
#include "dll/modules/preprocess_preset.h"
#include "dll/tools/frame_search.h"
#include "dll/tools/preprocess.h"
#include "dll/tools/shape_areas.h"
#include "dll/tools/sub_records.h"

namespace frame_presets {

// The pattern is the centre rectangle, searched for in 64, 60, 447, 419.
inline constexpr PresetAt kMeasurement[] = {
    preset::I32(0, 1),   preset::I16(4, 192),  preset::I16(6, 176),   preset::I16(8, 319),  preset::I16(10, 303),
    preset::I32(136, 1), preset::I16(140, 64), preset::I16(142, 60), preset::I16(144, 447), preset::I16(146, 419),
};

// Levels 40 to 100, the threshold type on.
inline constexpr PresetAt kThreshold[] = {preset::U8(0, 40), preset::U8(1, 100), preset::I32(4, 1)};

// The standard offset is half the sides of the preset pattern rectangle, 127 / 2 each; the
// deviation label has no preset.
inline constexpr PresetAt kDetail[] = {
    preset::I32(0, 1),     // FrameDetailCoordinate: AdjustedCoordinate
    preset::I16(4, -180),  // FrameDetailAngleRange.ShortRange_Lower
    preset::I16(6, 180),   // FrameDetailAngleRange.ShortRange_Upper
    preset::I16(10, 6000), // FrameDetailLowerMatch
    preset::I16(12, 1),    // FrameDetailNumber
    preset::I32(16, 0),    // FrameDetailSorttype: YXOrder
    preset::I32(20, 4),    // FrameDetailStandardPosition: AutoCenter
    preset::I16(24, 63),   // FrameDetailStandardOffset.Point_X
    preset::I16(26, 63),   // FrameDetailStandardOffset.Point_Y
    preset::I32(28, 0),    // FrameDetailOverlap: Disable
};

// The final search runs in the preset pattern rectangle.
// No units of distance and angle: the accuracy record stores 0 for a missing one itself.
inline constexpr PresetAt kAccuracy[] = {
    preset::I32(0, 0),   // AccuracySettingExtraction: Standard
    preset::I32(4, 1),   // AccuracySettingRoughRotateType: Standard
    preset::I32(8, 2),   // AccuracySettingFinalSearch: Fine
    preset::I32(12, 0),  // AccuracySettingFinalPatarn: Auto
    preset::I32(16, 1),  // AccuracySettingFinalArea.Shape: Rect
    preset::I16(20, 192), preset::I16(22, 176), preset::I16(24, 319), preset::I16(26, 303),
};

inline constexpr PresetAt kJudgement[] = {
    preset::I32(0, 0),        preset::I32(4, 128),     // FrameJudgementDetectNumber
    preset::I32(8, 0),        preset::I32(12, 511999), // FrameJudgementCoordinateX
    preset::I32(16, 0),       preset::I32(20, 479999), // FrameJudgementCoordinateY
    preset::I32(24, -179999), preset::I32(28, 180000), // FrameJudgementAngle
    preset::I32(32, 0),       preset::I32(36, 10000),  // FrameJudgementMatch
    preset::I32(40, -511999), preset::I32(44, 511999), // FrameJudgementDeviateX
    preset::I32(48, -479999), preset::I32(52, 479999), // FrameJudgementDeviateY
    preset::I32(56, -179999), preset::I32(60, 180000), // FrameJudgementDeviateAngle
    preset::I32(64, 0),                                // FrameJudgementDesignation: DesignationAll
    preset::I32(68, 0),                                // FrameJudgementLabel
};

// Unlike the other image tools, chain 0 smooths once by averaging before anything else.
inline constexpr PresetAt kBlock[] = {
    preset::I32(8 + preprocess_preset::kFilterAt, 1),     // FramePreprocess.Preproces_0.FilterSetting_0.Kind
    preset::U8(8 + preprocess_preset::kFilterAt + 20, 1), // FramePreprocess.Preproces_0.FilterSetting_0.Times
};

} // namespace frame_presets

// FrameMaskTarget n: 1 when mask n applies to the pattern, 0 when to the search area; only
// the text FALSE clears it, and a missing key sets it.
inline constexpr Field kFrameParamFields[] = {
    row::Enum(0, "FrameCamera", kCameraEnum).PresetDefaultCamera(),
    row::I32(4, "FrameRefimageNum").Preset(-1),
    row::Rec(8, "FramePreprocess", kPreprocessTable).PresetInside(kPreprocessPresets),
    row::Rec(428, "FrameMeasurement", kFrameAreaTable).PresetInside(frame_presets::kMeasurement),
    row::Rec(700, "FrameMask", kShapeAreaTable).Array(4).PresetInside(block_presets::kNoShape),
    row::Flag(1244, "FrameMaskTarget").Array(4).Preset(1).MissingStores(1),
    row::Rec(1248, "FrameThreshold", kFrameThresholdTable).PresetInside(frame_presets::kThreshold),
    row::Rec(1256, "FrameStandard", kPointXYTable).PresetInside(block_presets::kUntaughtPoint),
    row::I32(1264, "FrameStandardAngle").Preset(-2000000000),
    row::Rec(1268, "FrameInitAdjust", kPointXYTable).PresetInside(block_presets::kOriginPoint),
    row::I32(1276, "FrameInitAngle").Preset(0),
    row::Rec(1280, "FrameDetail", kFrameDetailTable).PresetInside(frame_presets::kDetail),
    row::Rec(1312, "FrameAccuracy", kAccuracySettingTable).PresetInside(frame_presets::kAccuracy),
    row::Rec(1472, "FrameJudgement", kFrameJudgementTable).PresetInside(frame_presets::kJudgement),
};
inline constexpr RecordTable kFrameParamTable{"FrameParam", 1544, kFrameParamFields, nullptr, ReadStart::Presets,
                                              frame_presets::kBlock};

class CFrameParamConv final : public CTableConv<kFrameParamTable> {
public:
    // The element number to store for a reference of kind referenceKind (0 value, 1
    // judgement, 2 to 4 the X, Y and angle of a position adjustment; other kinds keep the
    // number) to element elementNo of a frame module, read from data of version; data of
    // 5000000 or newer keeps it. The numbering is fixed: module and table are not read.
    static int ConvertOldElementNo(int version, int moduleIndex, int elementNo, const void* moduleTable,
                                   int referenceKind, uint8_t swap);
    // Old elements 0 to 6 in their new places; every other number stays.
    static int ConvertOldValueElementNo(int elementNo);
    static int ConvertOldJudgeElementNo(int elementNo);
};
