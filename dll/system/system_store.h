#pragma once
// The image store mode and the coding of stored reference images (JPEG 2000, lossless or
// lossy at a rate) of the system setting. Presets are the values a system record built from
// text starts from; a field without one starts at 0.
#include "dll/enums/enum_tables.h"
#include "dll/engine/record_engine.h"

inline constexpr Field kStStoreFields[] = {
    row::Enum(0, "Mode", kStoreModeEnum).Preset(1),
};
inline constexpr RecordTable kStStoreTable{"StStore", 4, kStStoreFields};
class CStStoreConv final : public CTableConv<kStStoreTable> {};

// A missing condition reads as lossless (its enumeration stores 0 for any text without a
// name), a missing rate as 0.0; a rate text that is no number keeps the rate.
inline constexpr Field kSystemRefimageJpeg2000Fields[] = {
    row::Enum(0, "Jpeg2000ConditionMode", kJpeg2000ConditionModeEnum).Preset(1),
    row::Float(4, "Jpeg2000Rate").PresetReal(0.1).MissingStores(0),
};
inline constexpr RecordTable kSystemRefimageJpeg2000Table{"SystemRefimageJpeg2000", 8, kSystemRefimageJpeg2000Fields};
class CJpeg2000Conv final : public CTableConv<kSystemRefimageJpeg2000Table> {};

inline constexpr Field kRefImageFields[] = {
    row::Rec(0, "SystemRefimageJpeg2000", kSystemRefimageJpeg2000Table),
};
inline constexpr RecordTable kRefImageTable{"RefImage", 8, kRefImageFields};
class CRefImageConv final : public CTableConv<kRefImageTable> {};
