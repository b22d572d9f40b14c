#pragma once
// The three-level binarize setting of the image tools, and the union of its Target word,
// whose meaning its Division byte chooses.
#include "dll/enums/enum_tables.h"
#include "dll/engine/record_engine.h"
#include "dll/modules/range_items.h"

// Division 0 (Light_Dark) holds an inversion, 1 (Light_Middle_Dark) the target levels; any
// other value leaves the word alone.
inline constexpr UnionMember kTargetMembers[] = {
    {0, row::Enum(0, "Invert", kBinaryReversModeEnum)},
    {1, row::Enum(0, "Target", kTargetEnum)},
};
inline constexpr UnionTable kTargetUnion{"Target", 4, kTargetMembers};
class CTargetConv final : public CUnionConv<kTargetUnion> {};

// Division is a byte: the union's selector is it widened, so both byte orders find the same
// member.
inline constexpr Field kBinarizeSettingFields[] = {
    row::Enum(0, "Binarize", kBinarizeEnum),
    row::Enum(1, "Division", kDivisionEnum),
    row::Bytes(2, 2),
    row::Union(4, "Target", kTargetUnion, /*selector at*/ 1, /*selector bytes*/ 1),
    row::Rec(8, "Range", kUCharRangeTable),
    row::Bytes(10, 2),
};
inline constexpr RecordTable kBinarizeSettingTable{"BinarizeSetting", 12, kBinarizeSettingFields};
class CBinarizeSettingConv final : public CTableConv<kBinarizeSettingTable> {};
