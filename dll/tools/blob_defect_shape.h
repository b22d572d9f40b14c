/*
 * Describes the binary layout of the blob, defect and shape records as constant field tables, from
 * which the converter classes are made. A row gives a field's byte offset and its text key, and a
 * record table adds the record's name and total size. Small records are built first and then
 * nested in larger ones, so their order in the file matters. Offsets and sizes are written by hand
 * and must agree with the data, because they decide which bytes a key stands for.
 */
#pragma once
// The records of the labelling tools (blob, defect and shape): the measurement-item words,
// the noise removal they share, the detail records (label order, hole filling, border
// removal, numbering) and the judgement records (the label judged and one range per item).
#include "dll/enums/enum_tables.h"
#include "dll/engine/record_engine.h"
#include "dll/modules/range_items.h"
#include "dll/tools/preprocess.h"
#include "dll/tools/sub_records.h"

// Bit n switches measurement item n on; bits the tools give no meaning travel unchanged.
inline constexpr Field kBlobItemFields[] = {
    row::Bits(0, "BlobItem"),
};
// The whole record is one 4-byte word; with items 0 and 3 switched on it holds 1 + 8 = 9.
inline constexpr RecordTable kBlobItemTable{"BlobItem", 4, kBlobItemFields};
// The class adds nothing of its own: its behaviour comes from the base and its layout from the
// table, so a change of layout is made in the table alone.
class CBlobItemConv final : public CTableConv<kBlobItemTable> {};

inline constexpr Field kDefectItemFields[] = {
    row::Bits(0, "DefectItem"),
};
// Same layout as the blob's word but a different key, so the two are not interchangeable in the
// text form.
inline constexpr RecordTable kDefectItemTable{"DefectItem", 4, kDefectItemFields};
class CDefectItemConv final : public CTableConv<kDefectItemTable> {};

inline constexpr Field kShapeItemsFields[] = {
    row::Bits(0, "ShapeItems"),
};
// Being inline, the table is one object with one address in every source file that includes this
// header.
inline constexpr RecordTable kShapeItemsTable{"ShapeItems", 4, kShapeItemsFields};
class CShapeItemsConv final : public CTableConv<kShapeItemsTable> {};

// Four noise steps and the area filter; the same record serves all three tools.
inline constexpr Field kBlobNoiseRemoveFields[] = {
    row::Rec(0, "BlobNoiseRemove", kNoiseRemoveTable).Array(4),
    row::Rec(32, "BlobNoiseRemoveAreaFilter", kULongRangeTable),
};
// The four noise steps take 8 bytes each and fill 0 to 31, so the area filter starts at 32 and its
// 8 bytes end the record at 40.
inline constexpr RecordTable kBlobNoiseRemoveTable{"BlobNoiseRemove", 40, kBlobNoiseRemoveFields};
class CBlobNoiseRemoveConv final : public CTableConv<kBlobNoiseRemoveTable> {};

// The label the deviation is measured from; a missing label clears it.
inline constexpr Field kDeviateSettingFields[] = {
    row::I16(0, "DeviateSettingLabel").MissingStores(0),
    row::Bytes(2, 2),
    row::Enum(4, "DeviateSettingPosition", kDeviateSettingPositionEnum),
};
// The label takes 2 bytes and the two raw bytes after it bring the position to offset 4, which
// makes 2 + 2 + 4 = 8.
inline constexpr RecordTable kDeviateSettingTable{"DeviateSetting", 8, kDeviateSettingFields};
class CDeviateSettingConv final : public CTableConv<kDeviateSettingTable> {};

// "Boarder" and "Coodinate" are the data's own spellings.
inline constexpr Field kBlobDetailFields[] = {
    row::Enum(0, "BlobDetailOrder", kSortLabelEnum),
    row::Enum(4, "BlobDetailFill", kBinHoleFillEnum),
    row::Enum(8, "BlobDetailBoarder", kBinBoarderEnum),
    row::Enum(12, "BlobDetailCoodinate", kCoordinateEnum),
    row::I16(16, "BlobDetailLabelNum"),
    row::Bytes(18, 2),
    row::Rec(20, "BlobDetailDeviate", kDeviateSettingTable),
};
// The deviation record is nested at 20 and is 8 bytes long, hence 28. If that record grows, this
// size must grow with it.
inline constexpr RecordTable kBlobDetailTable{"BlobDetail", 28, kBlobDetailFields};
class CBlobDetailConv final : public CTableConv<kBlobDetailTable> {};

// Unlike the blob's label number, a missing LabelNum clears it.
inline constexpr Field kDefectDetailesFields[] = {
    row::Enum(0, "Order", kBinOrderEnum),
    row::Enum(4, "Fill", kBinHoleFillEnum),
    row::Enum(8, "Boarder", kBinBoarderEnum),
    row::Enum(12, "Coordinate", kCoordinateEnum),
    row::I16(16, "LabelNum").MissingStores(0),
    row::Bytes(18, 2),
};
// The first 18 bytes are laid out as in the blob's detail record, but the keys have no prefix and
// no deviation record follows, so the size is 18 + 2 = 20.
inline constexpr RecordTable kDefectDetailesTable{"DefectDetailes", 20, kDefectDetailesFields};
class CDefectDetailesConv final : public CTableConv<kDefectDetailesTable> {};

inline constexpr Field kShapeDetailesFields[] = {
    row::Enum(0, "Order", kBinOrderEnum),
    row::Enum(4, "Fill", kBinHoleFillEnum),
    row::Enum(8, "Boarder", kBinBoarderEnum),
    row::Enum(12, "Coordinate", kCoordinateEnum),
    row::I16(16, "LabelNum"),
    row::I16(18, "OffsetX"),
    row::I16(20, "OffsetY"),
    row::Bytes(22, 2),
};
// The offsets use the bytes from 18 to 21, where the defect record has its two raw bytes; the raw
// bytes move to 22 and the size becomes 24.
inline constexpr RecordTable kShapeDetailesTable{"ShapeDetailes", 24, kShapeDetailesFields};
class CShapeDetailesConv final : public CTableConv<kShapeDetailesTable> {};

// The judgements: the designation, the label judged, then one range per measured item.
inline constexpr Field kBlobJudgeFields[] = {
    row::Enum(0, "BlobJudgeDesignation", kDesignationEnum),
    row::I32(4, "BlobJudgeLabel"),
    row::Rec(8, "BlobJudgeCount", kLowerUpperTable),
    row::Rec(16, "BlobJudgeArea", kLowerUpperTable),
    row::Rec(24, "BlobJudgePeriphery", kLowerUpperTable),
    row::Rec(32, "BlobJudgeFeretX", kLowerUpperTable),
    row::Rec(40, "BlobJudgeFeretY", kLowerUpperTable),
    row::Rec(48, "BlobJudgeGravityX", kLowerUpperTable),
    row::Rec(56, "BlobJudgeGravityY", kLowerUpperTable),
    row::Rec(64, "BlobJudgeCenterX", kLowerUpperTable),
    row::Rec(72, "BlobJudgeCenterY", kLowerUpperTable),
    row::Rec(80, "BlobJudgeAngle", kLowerUpperTable),
    row::Rec(88, "BlobJudgeDeviateX", kLowerUpperTable),
    row::Rec(96, "BlobJudgeDeviateY", kLowerUpperTable),
    row::Rec(104, "BlobJudgeTotalArea", kLowerUpperTable),
};
// Range n, counted from 0, lies at 8 + 8 * n: the angle is range 9, at 80. Thirteen ranges after
// the 8 leading bytes give 8 + 104 = 112.
inline constexpr RecordTable kBlobJudgeTable{"BlobJudge", 112, kBlobJudgeFields};
class CBlobJudgeConv final : public CTableConv<kBlobJudgeTable> {};

inline constexpr Field kDefectJudgeFields[] = {
    row::Enum(0, "DefectJudgeDesignation", kDefectDesignationEnum),
    row::I32(4, "DefectJudgeLabel"),
    row::Rec(8, "DefectJudgeCount", kLowerUpperTable),
    row::Rec(16, "DefectJudgeArea", kLowerUpperTable),
    row::Rec(24, "DefectJudgePeriphery", kLowerUpperTable),
    row::Rec(32, "DefectJudgeFeretX", kLowerUpperTable),
    row::Rec(40, "DefectJudgeFeretY", kLowerUpperTable),
    row::Rec(48, "DefectJudgeGravityX", kLowerUpperTable),
    row::Rec(56, "DefectJudgeGravityY", kLowerUpperTable),
    row::Rec(64, "DefectJudgeCenterX", kLowerUpperTable),
    row::Rec(72, "DefectJudgeCenterY", kLowerUpperTable),
    row::Rec(80, "DefectJudgeAngle", kLowerUpperTable),
};
// The ten ranges lie at the same offsets as the blob's first ten, and the record ends after the
// angle: 8 + 80 = 88.
inline constexpr RecordTable kDefectJudgeTable{"DefectJudge", 88, kDefectJudgeFields};
class CDefectJudgeConv final : public CTableConv<kDefectJudgeTable> {};

// The shape judgement's keys carry no prefix.
inline constexpr Field kShapeJudgementFields[] = {
    row::Enum(0, "Designation", kShapeDesignationEnum),
    row::I32(4, "Label"),
    row::Rec(8, "Count", kLowerUpperTable),
    row::Rec(16, "Area", kLowerUpperTable),
    row::Rec(24, "Periphery", kLowerUpperTable),
    row::Rec(32, "FeretX", kLowerUpperTable),
    row::Rec(40, "FeretY", kLowerUpperTable),
    row::Rec(48, "GravityX", kLowerUpperTable),
    row::Rec(56, "GravityY", kLowerUpperTable),
    row::Rec(64, "CenterX", kLowerUpperTable),
    row::Rec(72, "CenterY", kLowerUpperTable),
    row::Rec(80, "Angle", kLowerUpperTable),
    row::Rec(88, "WidthMin", kLowerUpperTable),
    row::Rec(96, "WidthMax", kLowerUpperTable),
    row::Rec(104, "HeightMin", kLowerUpperTable),
    row::Rec(112, "HeightMax", kLowerUpperTable),
};
// Up to the angle the offsets equal the blob's, but from 88 on the meaning differs: WidthMin
// stands here where the blob has DeviateX. Fourteen ranges give 8 + 112 = 120.
inline constexpr RecordTable kShapeJudgementTable{"ShapeJudgement", 120, kShapeJudgementFields};
class CShapeJudgementConv final : public CTableConv<kShapeJudgementTable> {};
