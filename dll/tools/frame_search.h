/*
 * Describes the frame search records as constant tables that drive their conversion. Each row
 * gives a field's byte offset, text key and type, and each record table joins its rows to a name
 * and a total size. The converter classes add no code of their own: CTableConv receives the table
 * as its template argument, so a layout is changed in the rows. Offsets and sizes are written by
 * hand, so resizing a field or nested record means moving every later offset and the total with
 * it.
 */
#pragma once
// The records of the frame search tool: pattern and search areas, the threshold, the search
// details, the accuracy setting and the judgement. Every key begins with its record's name.
#include "dll/enums/enum_tables.h"
#include "dll/engine/record_engine.h"
#include "dll/modules/figure_items.h"
#include "dll/modules/range_items.h"
#include "dll/tools/shape_areas.h"
#include "dll/tools/sub_records.h"

// A shape area takes 136 bytes, so the search area starts where the pattern area ends and the
// record is 2 * 136 = 272 bytes.
inline constexpr Field kFrameAreaFields[] = {
    row::Rec(0, "FrameAreaPattern", kShapeAreaTable),
    row::Rec(136, "FrameAreaSearch", kShapeAreaTable),
};
inline constexpr RecordTable kFrameAreaTable{"FrameArea", 272, kFrameAreaFields};
class CFrameAreaConv final : public CTableConv<kFrameAreaTable> {};

// The range's two one-byte bounds fill bytes 0 and 1; the Bytes row accounts for 2 and 3, so the
// four-byte enumeration starts at 4.
inline constexpr Field kFrameThresholdFields[] = {
    row::Rec(0, "FrameThresholdRange", kUCharRangeTable),
    row::Bytes(2, 2),
    row::Enum(4, "FrameThresholdType", kEnableDisableEnum),
};
inline constexpr RecordTable kFrameThresholdTable{"FrameThreshold", 8, kFrameThresholdFields};
class CFrameThresholdConv final : public CTableConv<kFrameThresholdTable> {};

// The three 16-bit values at 8, 10 and 12 end at byte 14; two filler bytes then bring the sort
// type to 16.
inline constexpr Field kFrameDetailFields[] = {
    row::Enum(0, "FrameDetailCoordinate", kCoordinateEnum),
    row::Rec(4, "FrameDetailAngleRange", kShortRangeTable),
    row::I16(8, "FrameDetailDeviationLabel"),
    row::I16(10, "FrameDetailLowerMatch"),
    row::I16(12, "FrameDetailNumber"),
    row::Bytes(14, 2),
    row::Enum(16, "FrameDetailSorttype", kFrameDetailSorttypeEnum),
    row::Enum(20, "FrameDetailStandardPosition", kStandardPositionEnum),
    row::Rec(24, "FrameDetailStandardOffset", kPointTable),
    row::Enum(28, "FrameDetailOverlap", kEnableDisableEnum),
};
inline constexpr RecordTable kFrameDetailTable{"FrameDetail", 32, kFrameDetailFields};
class CFrameDetailConv final : public CTableConv<kFrameDetailTable> {};

// A text without the two units clears them.
inline constexpr Field kAccuracySettingFields[] = {
    row::Enum(0, "AccuracySettingExtraction", kAccuracySettingExtractionEnum),
    row::Enum(4, "AccuracySettingRoughRotateType", kHightSpeedStandardEnum),
    row::Enum(8, "AccuracySettingFinalSearch", kHightSpeedStandardEnum),
    row::Enum(12, "AccuracySettingFinalPatarn", kAccuracySettingFinalPatarnEnum),
    row::Rec(16, "AccuracySettingFinalArea", kShapeAreaTable),
    row::I32(152, "AccuracySettingUnitDistance").MissingStores(0),
    row::I32(156, "AccuracySettingUnitAngle").MissingStores(0),
};
// The final area runs from 16 to 152, and the two four-byte units after it bring the size to 160.
inline constexpr RecordTable kAccuracySettingTable{"AccuracySetting", 160, kAccuracySettingFields};
class CAccuracySettingConv final : public CTableConv<kAccuracySettingTable> {};

// Texts outside 5000001 to 8999999 hold the detect number as a range of two signed bytes
// under FrameJudgementDetect; a bound such a text lacks keeps its whole 32-bit value.
inline constexpr Field kFrameJudgementFields[] = {
    row::Rec(0, "FrameJudgementDetectNumber", kLowerUpperTable)
        .OldRecordOutside(5000000, 9000000, "FrameJudgementDetect", kCharRangeTable),
    row::Rec(8, "FrameJudgementCoordinateX", kLowerUpperTable),
    row::Rec(16, "FrameJudgementCoordinateY", kLowerUpperTable),
    row::Rec(24, "FrameJudgementAngle", kLowerUpperTable),
    row::Rec(32, "FrameJudgementMatch", kLowerUpperTable),
    row::Rec(40, "FrameJudgementDeviateX", kLowerUpperTable),
    row::Rec(48, "FrameJudgementDeviateY", kLowerUpperTable),
    row::Rec(56, "FrameJudgementDeviateAngle", kLowerUpperTable),
    row::Enum(64, "FrameJudgementDesignation", kDesignationEnum),
    row::I32(68, "FrameJudgementLabel"),
};
// Eight ranges of 8 bytes fill the first 64 bytes, then the designation and label bring the size
// to 72. The offsets are the same whichever form of the detect number the text holds.
inline constexpr RecordTable kFrameJudgementTable{"FrameJudgement", 72, kFrameJudgementFields};
class CFrameJudgementConv final : public CTableConv<kFrameJudgementTable> {};
