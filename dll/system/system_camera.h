#pragma once
// The camera block of the system setting: the camera-number setting, the model and capture
// mode of each of four cameras, and per camera its distortion correction (capture values,
// a binarisation setting and a mark set). Presets are the values a system record built
// from text starts from; a field without one starts at 0.
#include "dll/enums/enum_tables.h"
#include "dll/engine/record_engine.h"
#include "dll/modules/figure_items.h"
#include "dll/modules/range_items.h"

// The converter neither reads nor writes the two bytes behind the offset.
inline constexpr Field kCameraDistortionCaptureFields[] = {
    row::U16(0, "DistortionCaptureShutter").Preset(200),
    row::I16(2, "DistortionCaptureGain"),
    row::I16(4, "DistortionCaptureOffset"),
    row::Bytes(6, 2),
};
inline constexpr RecordTable kCameraDistortionCaptureTable{"CameraDistortionCapture", 8,
                                                           kCameraDistortionCaptureFields};
class CDistortionCaptureConv final : public CTableConv<kCameraDistortionCaptureTable> {};

inline constexpr PresetAt kDistortionBinaryFilterPresets[] = {preset::I32(4, 245760)}; // ULongUpper
inline constexpr Field kCameraDistortionBinaryFields[] = {
    row::Rec(0, "DistortionBinaryRect", kRectTable),
    row::Rec(8, "DistortionBinaryThreshold", kUCharRangeTable),
    row::Bytes(10, 2),
    row::Rec(12, "DistortionBinaryFilter", kULongRangeTable).PresetInside(kDistortionBinaryFilterPresets),
};
inline constexpr RecordTable kCameraDistortionBinaryTable{"CameraDistortionBinary", 20, kCameraDistortionBinaryFields};
class CDistortionBinaryConv final : public CTableConv<kCameraDistortionBinaryTable> {};

inline constexpr Field kCameraDistortionMarkFields[] = {
    row::U8(0, "DistortionMarkHorizontal").Preset(1),
    row::U8(1, "DistortionMarkVertical").Preset(1),
    row::Rec(2, "DistortionMarkCenter", kPointTable),
    row::Rec(6, "DistortionMark", kPointTable).Array(1600),
};
inline constexpr RecordTable kCameraDistortionMarkTable{"CameraDistortionMark", 6406, kCameraDistortionMarkFields};
class CDistortionMarkConv final : public CTableConv<kCameraDistortionMarkTable> {};

// "Correctiom" is the key as the sensors' data spell it.
inline constexpr Field kCameraDistortionFields[] = {
    row::Enum(0, "CameraDistortionCorrectiom", kEnableDisableEnum),
    row::Rec(4, "CameraDistortionCapture", kCameraDistortionCaptureTable),
    row::Rec(12, "CameraDistortionBinary", kCameraDistortionBinaryTable),
    row::Rec(32, "CameraDistortionMark", kCameraDistortionMarkTable),
    row::Bytes(6438, 2),
};
inline constexpr RecordTable kCameraDistortionTable{"CameraDistortion", 6440, kCameraDistortionFields};
class CCameraDistortionConv final : public CTableConv<kCameraDistortionTable> {};

// Data of version 3000000 and before (or 9000000 and after) held one camera model and one
// capture mode for all four cameras, under the key without index.
inline constexpr Field kStCameraFields[] = {
    row::Enum(0, "CameraNumber", kCameraNumberEnum),
    row::Enum(4, "CameraKind", kCameraKindEnum).Array(4).OldKeyOutside(3000000, 9000000, OldKey::NoIndex),
    row::Enum(20, "CameraCapture", kCameraCaptureEnum).Array(4).OldKeyOutside(3000000, 9000000, OldKey::NoIndex),
    row::Rec(36, "CameraDistortion", kCameraDistortionTable).Array(4),
};
inline constexpr RecordTable kStCameraTable{"StCamera", 25796, kStCameraFields};
class CStCameraConv final : public CTableConv<kStCameraTable> {};
