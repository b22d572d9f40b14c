#pragma once
// The capture tool's records of each of its four cameras: gamma curve, capture range,
// reference image and calibration.
#include "dll/enums/enum_tables.h"
#include "dll/engine/record_engine.h"
#include "dll/modules/figure_items.h"

// A point of the curve read without its lines is (0, 0), not the point it was.
inline constexpr Field kGammaBrightPointFields[] = {
    row::I32(0, "GammaBrightPointCamera").MissingStores(0),
    row::I32(4, "GammaBrightPointSystem").MissingStores(0),
};
inline constexpr RecordTable kGammaBrightPointTable{"GammaBrightPoint", 8, kGammaBrightPointFields};
class CGammaBrightPointConv final : public CTableConv<kGammaBrightPointTable> {};

inline constexpr Field kCaptureGammaFields[] = {
    row::Enum(0, "CaptureGammaMode", kGammaLineEnum),
    row::Rec(4, "CaptureGammaBrightPoint", kGammaBrightPointTable).Array(32),
};
inline constexpr RecordTable kCaptureGammaTable{"CaptureGamma", 260, kCaptureGammaFields};
class CCaptureGammaConv final : public CTableConv<kCaptureGammaTable> {};

// Mode: 0 manual, 1 system variable, 2 module variable; a text without it says manual.
// Texts of other data versions than 5000001 to 8999999 hold the rectangle's four values
// directly under the range's own key.
inline constexpr Field kCaptureRangeFields[] = {
    row::I8(0, "Mode").MissingStores(0),
    row::Bytes(1, 1),
    row::Rec(2, "Rect", kRectTable).OldKeyOutside(5000000, 9000000, OldKey::OwnerKey),
};
inline constexpr RecordTable kCaptureRangeTable{"CaptureRange", 10, kCaptureRangeFields};
class CCaptureRangeConv final : public CTableConv<kCaptureRangeTable> {};

// The name holds at most 31 characters and its NUL: a longer text is cut at a whole
// character, and a stored name without a NUL is written up to the 31st character.
inline constexpr Field kRefrenceImageFields[] = {
    row::I16(0, "RefImageNumber"),
    row::Text(2, "RefImageName", 32),
};
inline constexpr RecordTable kRefrenceImageTable{"RefrenceImage", 34, kRefrenceImageFields};
class CRefrenceImageConv final : public CTableConv<kRefrenceImageTable> {};

inline constexpr Field kCalibrationFields[] = {
    row::Enum(0, "Unit", kUnitEnum),
    row::I32(4, "CoefficientX"),
    row::I32(8, "CoefficientY"),
};
inline constexpr RecordTable kCalibrationTable{"Calibration", 12, kCalibrationFields};
class CCalibrationConv final : public CTableConv<kCalibrationTable> {};
