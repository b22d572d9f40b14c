#pragma once
// The parameter block of an image capture module (type 1), 1,308 of the 1,736 bytes: for
// each of the four cameras whether it captures, shutter, gain and offset, gamma curve,
// capture range, density, reference image and calibration. It has no camera field of its
// own and takes no default camera.
#include <cstdint>

#include "dll/enums/enum_tables.h"
#include "dll/engine/record_engine.h"
#include "dll/tools/capture.h"

namespace capture_presets {

// The range: manual, top 0 and bottom 479 of the rectangle at 2 (left and right as they were).
inline constexpr PresetAt kRange[] = {preset::I8(0, 0), preset::I16(4, 0), preset::I16(8, 479)};
// The reference image: none; only the name's first byte is cleared.
inline constexpr PresetAt kRefrenceImage[] = {preset::I16(0, -1), preset::U8(2, 0)};
inline constexpr PresetAt kCalibration[] = {preset::I32(0, 0), preset::I32(4, 0), preset::I32(8, 0)};
inline constexpr int64_t kExecute[] = {1, 0, 0, 0}; // camera 1 captures

} // namespace capture_presets

// Element i of every array belongs to camera i. Texts of data versions outside 5000001 to
// 8999999 hold each range as Rect_i, with the rectangle's values directly under it.
inline constexpr Field kCaptureParameterFields[] = {
    row::Enum(0, "Execute", kEnableDisableEnum).Array(4).PresetEach(capture_presets::kExecute),
    row::U16(16, "Shutter").Array(4).Preset(200),
    row::I16(24, "Gain").Array(4).Preset(0),
    row::I16(32, "Offset").Array(4).Preset(0),
    // No gamma preset: the curve record stores GammaLineDefault and 0 for every point it lacks.
    row::Rec(40, "Gamma", kCaptureGammaTable).Array(4),
    row::Rec(1080, "Range", kCaptureRangeTable)
        .Array(4)
        .PresetInside(capture_presets::kRange)
        .OldKeyOutside(5000000, 9000000, OldKey::Renamed, "Rect"),
    row::U8(1120, "Density").Array(4).Preset(64),
    row::Rec(1124, "RefrenceImage", kRefrenceImageTable).Array(4).PresetInside(capture_presets::kRefrenceImage),
    row::Rec(1260, "Calibration", kCalibrationTable).Array(4).PresetInside(capture_presets::kCalibration),
};
inline constexpr RecordTable kCaptureParameterTable{"CaptureParameter", 1308, kCaptureParameterFields, nullptr,
                                                    ReadStart::Presets};
class CCaptureParameterConv final : public CTableConv<kCaptureParameterTable> {};
