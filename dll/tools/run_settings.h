/*
 * Declares 4-byte records, each built from a field array, a table over it and a converter class
 * bound to that table. CRunSettingConv takes a module's type as selector and hands the word to the
 * matching record, which converts it under its own text key. The frame word alone adds code: its
 * FromText reorders flags of older texts, and the union reaches it through MakeConv so that this
 * override runs. The Trigger and Wait records used by the union come from an included header.
 */
#pragma once
// The run-setting words: per module, the flags that say which of its items may be changed
// while the sensor runs, one word record per module type; and the union that picks the
// word of a module by the module's type.
#include <cstdint>
#include <string>

#include "dll/engine/record_engine.h"
#include "dll/modules/run_setting_words.h"

// Every word is written whole as one signed decimal; in the sensor's order the bits of each
// byte are mirrored, the bytes stay in place.
inline constexpr Field kCaptureRunSettingFields[] = {row::Bits(0, "CaptureRunSetting")};
// The 4 is the record's size in bytes and equals the size kRunSettingUnion declares; a larger
// record would no longer fit the union.
inline constexpr RecordTable kCaptureRunSettingTable{"CaptureRunSetting", 4, kCaptureRunSettingFields};
// The table is inline, hence one object in the whole program, so every source file that includes
// this header names the same CTableConv instantiation.
class CCaptureRunSettingConv final : public CTableConv<kCaptureRunSettingTable> {};

// Example: a word of 5 (bits 0 and 2) is 160 (bits 7 and 5) in the sensor's order, while its text
// still reads 5.
inline constexpr Field kGSearchRunSettingFields[] = {row::Bits(0, "GSearchRunSetting")};
inline constexpr RecordTable kGSearchRunSettingTable{"GSearchRunSetting", 4, kGSearchRunSettingFields};
class CGSearchRunSettingConv final : public CTableConv<kGSearchRunSettingTable> {};

inline constexpr Field kEdgeRunSettingFields[] = {row::Bits(0, "EdgeRunSetting")};
inline constexpr RecordTable kEdgeRunSettingTable{"EdgeRunSetting", 4, kEdgeRunSettingFields};
class CEdgeRunSettingConv final : public CTableConv<kEdgeRunSettingTable> {};

// Bit 31 is the sign in the text: a word with all 32 flags set is written as -1.
inline constexpr Field kAreaRunSettingFields[] = {row::Bits(0, "AreaRunSetting")};
inline constexpr RecordTable kAreaRunSettingTable{"AreaRunSetting", 4, kAreaRunSettingFields};
class CAreaRunSettingConv final : public CTableConv<kAreaRunSettingTable> {};

inline constexpr Field kBlobRunSettingFields[] = {row::Bits(0, "BlobRunSetting")};
inline constexpr RecordTable kBlobRunSettingTable{"BlobRunSetting", 4, kBlobRunSettingFields};
class CBlobRunSettingConv final : public CTableConv<kBlobRunSettingTable> {};

// The key must stay as spelt: without a matching line the stored word is kept, so renaming it
// would make existing texts lose their setting.
inline constexpr Field kPositionRunSettingFields[] = {row::Bits(0, "PositionRunSetting")};
inline constexpr RecordTable kPositionRunSettingTable{"PositionRunSetting", 4, kPositionRunSettingFields};
class CPositionRunSettingConv final : public CTableConv<kPositionRunSettingTable> {};

inline constexpr Field kPInRunSettingFields[] = {row::Bits(0, "PInRunSetting")};
inline constexpr RecordTable kPInRunSettingTable{"PInRunSetting", 4, kPInRunSettingFields};
class CPInRunSettingConv final : public CTableConv<kPInRunSettingTable> {};

inline constexpr Field kPOutRunSettingFields[] = {row::Bits(0, "POutRunSetting")};
inline constexpr RecordTable kPOutRunSettingTable{"POutRunSetting", 4, kPOutRunSettingFields};
class CPOutRunSettingConv final : public CTableConv<kPOutRunSettingTable> {};

inline constexpr Field kNumericRunSettingFields[] = {row::Bits(0, "NumericRunSetting")};
inline constexpr RecordTable kNumericRunSettingTable{"NumericRunSetting", 4, kNumericRunSettingFields};
class CNumericRunSettingConv final : public CTableConv<kNumericRunSettingTable> {};

inline constexpr Field kGeometryRunSettingFields[] = {row::Bits(0, "GeometryRunSetting")};
inline constexpr RecordTable kGeometryRunSettingTable{"GeometryRunSetting", 4, kGeometryRunSettingFields};
class CGeometryRunSettingConv final : public CTableConv<kGeometryRunSettingTable> {};

inline constexpr Field kJumpRunSettingFields[] = {row::Bits(0, "JumpRunSetting")};
inline constexpr RecordTable kJumpRunSettingTable{"JumpRunSetting", 4, kJumpRunSettingFields};
class CJumpRunSettingConv final : public CTableConv<kJumpRunSettingTable> {};

// Selected by type 14, not 13, which belongs to Wait; the selector comes from kRunSettingMembers
// and not from the order of declarations here.
inline constexpr Field kLuxRunSettingFields[] = {row::Bits(0, "LuxRunSetting")};
inline constexpr RecordTable kLuxRunSettingTable{"LuxRunSetting", 4, kLuxRunSettingFields};
class CLuxRunSettingConv final : public CTableConv<kLuxRunSettingTable> {};

inline constexpr Field kASearchRunSettingFields[] = {row::Bits(0, "ASearchRunSetting")};
inline constexpr RecordTable kASearchRunSettingTable{"ASearchRunSetting", 4, kASearchRunSettingFields};
class CASearchRunSettingConv final : public CTableConv<kASearchRunSettingTable> {};

// GSearch, ASearch, CSearch and LSearch have the same layout but separate selectors (3, 15, 16 and
// 19) and keys, so a line written for one is not found when reading another.
inline constexpr Field kCSearchRunSettingFields[] = {row::Bits(0, "CSearchRunSetting")};
inline constexpr RecordTable kCSearchRunSettingTable{"CSearchRunSetting", 4, kCSearchRunSettingFields};
class CCSearchRunSettingConv final : public CTableConv<kCSearchRunSettingTable> {};

inline constexpr Field kDefectRunSettingFields[] = {row::Bits(0, "DefectRunSetting")};
inline constexpr RecordTable kDefectRunSettingTable{"DefectRunSetting", 4, kDefectRunSettingFields};
class CDefectRunSettingConv final : public CTableConv<kDefectRunSettingTable> {};

// Not interchangeable with POutRunSetting: this word is selected by 18 and that one by 9, each
// with its own key.
inline constexpr Field kJPOutRunSettingFields[] = {row::Bits(0, "JPOutRunSetting")};
inline constexpr RecordTable kJPOutRunSettingTable{"JPOutRunSetting", 4, kJPOutRunSettingFields};
class CJPOutRunSettingConv final : public CTableConv<kJPOutRunSettingTable> {};

inline constexpr Field kLSearchRunSettingFields[] = {row::Bits(0, "LSearchRunSetting")};
inline constexpr RecordTable kLSearchRunSettingTable{"LSearchRunSetting", 4, kLSearchRunSettingFields};
class CLSearchRunSettingConv final : public CTableConv<kLSearchRunSettingTable> {};

// The field covers the whole word and names no single flag, so bits without a known meaning also
// survive a trip through text.
inline constexpr Field kShapeRunSettingFields[] = {row::Bits(0, "ShapeRunSetting")};
inline constexpr RecordTable kShapeRunSettingTable{"ShapeRunSetting", 4, kShapeRunSettingFields};
class CShapeRunSettingConv final : public CTableConv<kShapeRunSettingTable> {};

inline constexpr Field kPitchRunSettingFields[] = {row::Bits(0, "PitchRunSetting")};
inline constexpr RecordTable kPitchRunSettingTable{"PitchRunSetting", 4, kPitchRunSettingFields};
class CPitchRunSettingConv final : public CTableConv<kPitchRunSettingTable> {};

inline constexpr Field kPointRunSettingFields[] = {row::Bits(0, "PointRunSetting")};
inline constexpr RecordTable kPointRunSettingTable{"PointRunSetting", 4, kPointRunSettingFields};
class CPointRunSettingConv final : public CTableConv<kPointRunSettingTable> {};

inline constexpr Field kShiftRunSettingFields[] = {row::Bits(0, "ShiftRunSetting")};
inline constexpr RecordTable kShiftRunSettingTable{"ShiftRunSetting", 4, kShiftRunSettingFields};
class CShiftRunSettingConv final : public CTableConv<kShiftRunSettingTable> {};

// A further module type needs a record like this one, a row in kRunSettingMembers and a
// registration in run_settings.cpp.
inline constexpr Field kObjectRunSettingFields[] = {row::Bits(0, "ObjectRunSetting")};
inline constexpr RecordTable kObjectRunSettingTable{"ObjectRunSetting", 4, kObjectRunSettingFields};
class CObjectRunSettingConv final : public CTableConv<kObjectRunSettingTable> {};
// The frame tool's word. Texts of data versions below 5000000 hold its flags 8 to 12 in
// another order: reading one takes only those five flags from the text, moved to their
// present places, and keeps every other bit of the stored word.
inline constexpr int32_t kFrameFlagOrderVersion = 5000000;
// Declared like the other words, so texts of version 5000000 and later need nothing beyond the
// base conversion.
inline constexpr Field kFrameRunSettingFields[] = {row::Bits(0, "FrameRunSetting")};
inline constexpr RecordTable kFrameRunSettingTable{"FrameRunSetting", 4, kFrameRunSettingFields};
// Only reading text differs; the other conversions are inherited, so text is written with the
// flags in their present order. A union row built with row::Rec would name just the table and
// bypass this class.
class CFrameRunSettingConv final : public CTableConv<kFrameRunSettingTable> {
public:
    // For an older text the base reads into a scratch word with swap 0, because the flag positions
    // count unmirrored bits; the mirroring follows the merge. Bits 10 and 11 change places, and 8
    // moves to 9, 9 to 12 and 12 to 8, so no flag is lost. Example: stored 1 and text 4096 (bit
    // 12) give 257 (bits 0 and 8), stored as 32896 when swap is 1. Null data returns at once.
    void FromText(const ParamKeyMap* map, void* data, uint8_t swap, const std::string& key, int index) override;
};

// Selector: the module's type (ModuleType code). An empty slot (0) and any other code
// leave the word as it is.
inline constexpr UnionMember kRunSettingMembers[] = {
    {1, row::Rec(0, "Capture", kCaptureRunSettingTable)},
    {2, row::Rec(0, "Trigger", kTriggerRunSettingTable)},
    {3, row::Rec(0, "GSearch", kGSearchRunSettingTable)},
    {4, row::Rec(0, "Edge", kEdgeRunSettingTable)},
    {5, row::Rec(0, "Area", kAreaRunSettingTable)},
    {6, row::Rec(0, "Blob", kBlobRunSettingTable)},
    {7, row::Rec(0, "Position", kPositionRunSettingTable)},
    {8, row::Rec(0, "PIn", kPInRunSettingTable)},
    {9, row::Rec(0, "POut", kPOutRunSettingTable)},
    {10, row::Rec(0, "Numeric", kNumericRunSettingTable)},
    {11, row::Rec(0, "Geometry", kGeometryRunSettingTable)},
    {12, row::Rec(0, "Jump", kJumpRunSettingTable)},
    {13, row::Rec(0, "Wait", kWaitRunSettingTable)},
    {14, row::Rec(0, "Lux", kLuxRunSettingTable)},
    {15, row::Rec(0, "ASearch", kASearchRunSettingTable)},
    {16, row::Rec(0, "CSearch", kCSearchRunSettingTable)},
    {17, row::Rec(0, "Defect", kDefectRunSettingTable)},
    {18, row::Rec(0, "JPOut", kJPOutRunSettingTable)},
    {19, row::Rec(0, "LSearch", kLSearchRunSettingTable)},
    {20, row::Rec(0, "Shape", kShapeRunSettingTable)},
    {21, row::Rec(0, "Pitch", kPitchRunSettingTable)},
    {22, row::Rec(0, "Point", kPointRunSettingTable)},
    {23, row::Rec(0, "Shift", kShiftRunSettingTable)},
    {24, row::Conv(0, "Frame", 4, &MakeConv<CFrameRunSettingConv>)},
    {25, row::Rec(0, "Object", kObjectRunSettingTable)},
};
// No fallback field is passed, unlike in kNumericInfoUnion, so an unlisted code such as 26 has no
// record to convert the word with.
inline constexpr UnionTable kRunSettingUnion{"Run_Setting", 4, kRunSettingMembers};
// The word does not say whose it is, so the caller must supply the right type: with 4 instead of
// 3, a GSearch word would be handled under Edge's keys.
class CRunSettingConv final : public CUnionConv<kRunSettingUnion> {};
