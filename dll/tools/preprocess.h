#pragma once
// The image preprocessing shared by the image tools (two chains of a source image, a gray
// conversion and eight filters, and an operation on two images), the two-level binarize
// setting of the search tools and one noise-removal step.
#include "dll/enums/enum_tables.h"
#include "dll/engine/record_engine.h"
#include "dll/modules/binarize_setting.h"
#include "dll/modules/range_items.h"

inline constexpr Field kMagnificationFields[] = {
    row::I32(0, "Magnification"),
};
inline constexpr RecordTable kMagnificationTable{"Magnification", 4, kMagnificationFields};
class CMagnificationConv final : public CTableConv<kMagnificationTable> {};

inline constexpr Field kGraySettingFields[] = {
    row::Enum(0, "Kind", kGraySettingKindEnum),
    row::Rec(4, "Detail", kMagnificationTable),
};
inline constexpr RecordTable kGraySettingTable{"GraySetting", 8, kGraySettingFields};
class CGraySettingConv final : public CTableConv<kGraySettingTable> {};

inline constexpr Field kFilterDetailFields[] = {
    row::Rec(0, "Threshold", kBinarizeSettingTable),
    row::Flag(12, "HoleFill"),
    row::Flag(13, "Boarder"),
    row::Bytes(14, 2),
};
inline constexpr RecordTable kFilterDetailTable{"FilterDetail", 16, kFilterDetailFields};
class CFilterDetailConv final : public CTableConv<kFilterDetailTable> {};

// The detail matters to a binarize filter and the count to the other kinds; both are
// converted whatever the kind.
inline constexpr Field kFilterSettingFields[] = {
    row::Enum(0, "Kind", kFilterSettingKindEnum),
    row::Rec(4, "Detail", kFilterDetailTable),
    row::U8(20, "Times"),
    row::Bytes(21, 3),
};
inline constexpr RecordTable kFilterSettingTable{"FilterSetting", 24, kFilterSettingFields};
class CFilterSettingConv final : public CTableConv<kFilterSettingTable> {};

inline constexpr Field kPreprocessStepFields[] = {
    row::Enum(0, "ProcessObject", kProcessObjectEnum),
    row::Rec(4, "GraySetting", kGraySettingTable),
    row::Rec(12, "FilterSetting", kFilterSettingTable).Array(8),
};
inline constexpr RecordTable kPreprocessStepTable{"PreprocessStep", 204, kPreprocessStepFields};
class CPreprocessStepConv final : public CTableConv<kPreprocessStepTable> {};

inline constexpr Field kPreprocessOperationFields[] = {
    row::Enum(0, "Kind", kOperationKindEnum),
    row::Enum(4, "Expression", kExpressionEnum).Array(2),
};
inline constexpr RecordTable kPreprocessOperationTable{"PreprocessOperation", 12, kPreprocessOperationFields};
class CPreprocessOperationConv final : public CTableConv<kPreprocessOperationTable> {};

// "Preproces" is the key the sensors' data spell so.
inline constexpr Field kPreprocessFields[] = {
    row::Rec(0, "Preproces", kPreprocessStepTable).Array(2),
    row::Rec(408, "Operation", kPreprocessOperationTable),
};
inline constexpr RecordTable kPreprocessTable{"Preprocess", 420, kPreprocessFields};
class CPreprocessConv final : public CTableConv<kPreprocessTable> {};

inline constexpr Field kBinarizeInvertFields[] = {
    row::Enum(0, "Binarize", kBinarizeEnum),
    row::Bytes(1, 3),
    row::Enum(4, "Invert", kBinaryReversModeEnum),
    row::Rec(8, "Range", kUCharRangeTable),
    row::Bytes(10, 2),
};
inline constexpr RecordTable kBinarizeInvertTable{"BinarizeInvert", 12, kBinarizeInvertFields};
class CBinarizeInvertConv final : public CTableConv<kBinarizeInvertTable> {};

inline constexpr Field kNoiseRemoveFields[] = {
    row::Enum(0, "NoiseRemoveKind", kNoiseRemoveEnum),
    row::U8(4, "NoiseRemoveTimes"),
    row::Bytes(5, 3),
};
inline constexpr RecordTable kNoiseRemoveTable{"NoiseRemove", 8, kNoiseRemoveFields};
class CNoiseRemoveConv final : public CTableConv<kNoiseRemoveTable> {};
