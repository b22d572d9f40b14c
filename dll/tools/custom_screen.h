#pragma once
// A custom screen's layout: how the run display is divided, and for each of its 16 regions
// where the image comes from (a union chosen by the region's kind) and how it is shown.
#include "dll/engine/record_engine.h"
#include "dll/enums/enum_tables.h"
#include "dll/tools/sub_records.h"

// Every plain integer of the layout reads a missing key as 0; the enumerations follow their
// own rules, and the points of the display window keep what they held.

inline constexpr Field kRegionLiveFields[] = {
    row::Enum(0, "RegionLiveCamera", kCameraEnum),
    row::I32(4, "RegionLiveModuleNO").MissingStores(0),
};
inline constexpr RecordTable kRegionLiveTable{"RegionLive", 8, kRegionLiveFields};
class CRegionLiveConv final : public CTableConv<kRegionLiveTable> {};

// Module and camera stand the other way round from the live image's record.
inline constexpr Field kRegionLatestFields[] = {
    row::I32(0, "RegionLatestModuleNO").MissingStores(0),
    row::Enum(4, "RegionLatestCamera", kCameraEnum),
};
inline constexpr RecordTable kRegionLatestTable{"RegionLatest", 8, kRegionLatestFields};
class CRegionLatestConv final : public CTableConv<kRegionLatestTable> {};

inline constexpr Field kRegionRecImageFields[] = {
    row::I32(0, "RegionRecImageModuleNo").MissingStores(0),
    row::Enum(4, "RegionRecImageCamera", kCameraEnum),
    row::Enum(8, "RegionRecImageRecord", kRegionRecImageRecordEnum),
};
inline constexpr RecordTable kRegionRecImageTable{"RegionRecImage", 12, kRegionRecImageFields};
class CRegionRecImageConv final : public CTableConv<kRegionRecImageTable> {};

// The image source by region kind. None and unknown kinds have no source: the 12 bytes are
// left as they are, and bytes a member does not use are never touched.
inline constexpr UnionMember kRegionImageMembers[] = {
    {1, row::Rec(0, "RegionImageLive", kRegionLiveTable)},
    {2, row::Rec(0, "RegionImageLatest", kRegionLatestTable)},
    {3, row::I32(0, "RegionImageModuleNo").MissingStores(0)},
    {4, row::I32(0, "RegionImageRefImageNo").MissingStores(0)},
    {5, row::Rec(0, "RegionImageRecImage", kRegionRecImageTable)},
};
inline constexpr UnionTable kRegionImageUnion{"RegionImage", 12, kRegionImageMembers};
class CRegionImageConv final : public CUnionConv<kRegionImageUnion> {};

inline constexpr Field kRegDispFields[] = {
    row::Rec(0, "RegDispStart", kPointXYTable),
    row::I32(8, "RegDispMagnification").MissingStores(0),
    row::Rec(12, "RegDispScroll", kPointXYTable),
    row::Enum(20, "RegDispSize", kRegDispSizeEnum),
};
inline constexpr RecordTable kRegDispTable{"RegDisp", 24, kRegDispFields};
class CRegDispConv final : public CTableConv<kRegDispTable> {};

// The kind word chooses the image source as it lies in the record (or in the copy being
// read), so the member is the one the kind names in either byte order.
inline constexpr Field kCustomDisplayRegionFields[] = {
    row::Enum(0, "CustomDisplayRegionKind", kCustomDisplayRegionKindEnum),
    row::Union(4, "CustomDisplayRegionImage", kRegionImageUnion, /*selector at*/ 0),
    row::Rec(16, "CustomDisplayRegionDisplay", kRegDispTable),
};
inline constexpr RecordTable kCustomDisplayRegionTable{"CustomDisplayRegion", 40, kCustomDisplayRegionFields};
class CCustomDisplayRegionConv final : public CTableConv<kCustomDisplayRegionTable> {};

inline constexpr Field kCustomScreenFields[] = {
    row::Enum(0, "CustomScreenMode", kCustomScreenModeEnum),
    row::Rec(4, "CustomScreenRegion", kCustomDisplayRegionTable).Array(16),
};
inline constexpr RecordTable kCustomScreenTable{"CustomScreen", 644, kCustomScreenFields};
class CCustomScreenConv final : public CTableConv<kCustomScreenTable> {};
