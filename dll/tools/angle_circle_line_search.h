#pragma once
// The records of the angle, circle and line search tools: the angle search's noise mode and
// judgement, the circle search's measurement (circle colour and two areas), thresholds,
// details and judgement, and the line search's details and judgement.
#include "dll/enums/enum_tables.h"
#include "dll/engine/record_engine.h"
#include "dll/tools/preprocess.h"
#include "dll/tools/shape_areas.h"
#include "dll/tools/sub_records.h"

inline constexpr Field kNoiseModeFields[] = {
    row::Enum(0, "NoiseMode", kNoiseModeEnum),
};
inline constexpr RecordTable kNoiseModeTable{"NoiseMode", 4, kNoiseModeFields};
class CNoiseModeConv final : public CTableConv<kNoiseModeTable> {};

inline constexpr Field kASearchJudgeFields[] = {
    row::Rec(0, "Angle", kLowerUpperTable),
    row::Rec(8, "RelativeAngle", kLowerUpperTable),
};
inline constexpr RecordTable kASearchJudgeTable{"ASearchJudge", 16, kASearchJudgeFields};
class CASearchJudgeConv final : public CTableConv<kASearchJudgeTable> {};

// "Mesurment" and "DoubleSircle" are the data's own spellings.
inline constexpr Field kCSearchMesurmentFields[] = {
    row::Enum(0, "Circle", kCircleEnum),
    row::Rec(4, "SearchArea", kShapeAreaTable),
    row::Rec(140, "DoubleSircle", kShapeAreaTable),
};
inline constexpr RecordTable kCSearchMesurmentTable{"CSearchMesurment", 276, kCSearchMesurmentFields};
class CCSearchMesurmentConv final : public CTableConv<kCSearchMesurmentTable> {};

inline constexpr Field kCSearchThresholdFields[] = {
    row::Rec(0, "CompressImage", kBinarizeInvertTable),
    row::Rec(12, "OriginalImage", kBinarizeInvertTable),
};
inline constexpr RecordTable kCSearchThresholdTable{"CSearchThreshold", 24, kCSearchThresholdFields};
class CCSearchThresholdConv final : public CTableConv<kCSearchThresholdTable> {};

inline constexpr Field kCSearchDetailsFields[] = {
    row::Enum(0, "Precision", kPrecisionEnum),
    row::Enum(4, "Coordinate", kCoordinateEnum),
};
inline constexpr RecordTable kCSearchDetailsTable{"CSearchDetails", 8, kCSearchDetailsFields};
class CCSearchDetailsConv final : public CTableConv<kCSearchDetailsTable> {};

// The two bytes behind the detect range are never converted.
inline constexpr Field kCSearchJudgeFields[] = {
    row::Rec(0, "CenterX", kLowerUpperTable),
    row::Rec(8, "CenterY", kLowerUpperTable),
    row::Rec(16, "Radius", kLowerUpperTable),
    row::Rec(24, "DeviateX", kLowerUpperTable),
    row::Rec(32, "DeviateY", kLowerUpperTable),
    row::Rec(40, "Detect", kCharRangeTable),
    row::Bytes(42, 2),
};
inline constexpr RecordTable kCSearchJudgeTable{"CSearchJudge", 44, kCSearchJudgeFields};
class CCSearchJudgeConv final : public CTableConv<kCSearchJudgeTable> {};

// The same noise enumeration as the angle search's, under the key Mode here.
inline constexpr Field kLSearchDetailsFields[] = {
    row::I32(0, "DetectMinmum"),
    row::I32(4, "MarginOfBreak"),
    row::Enum(8, "Mode", kNoiseModeEnum),
    row::Enum(12, "Coordinate", kCoordinateEnum),
};
inline constexpr RecordTable kLSearchDetailsTable{"LSearchDetails", 16, kLSearchDetailsFields};
class CLSearchDetailsConv final : public CTableConv<kLSearchDetailsTable> {};

// EdgeCount belongs to the twin range converter, whose behaviour is the plain range's.
inline constexpr Field kLSearchJudgeFields[] = {
    row::Rec(0, "StartX", kLowerUpperTable),
    row::Rec(8, "StartY", kLowerUpperTable),
    row::Rec(16, "EndX", kLowerUpperTable),
    row::Rec(24, "EndY", kLowerUpperTable),
    row::Rec(32, "EdgeCount", kLowerUpperTable),
    row::Rec(40, "Detect", kCharRangeTable),
    row::Bytes(42, 2),
};
inline constexpr RecordTable kLSearchJudgeTable{"LSearchJudge", 44, kLSearchJudgeFields};
class CLSearchJudgeConv final : public CTableConv<kLSearchJudgeTable> {};
