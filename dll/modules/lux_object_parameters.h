#pragma once
// The parameter blocks of two small image tools: the lux tool (type 14, 172 bytes of the
// block: the illumination check of an area) and the object tool (type 25, 160 bytes: a
// figure drawn on the image).
#include "dll/enums/enum_tables.h"
#include "dll/engine/record_engine.h"
#include "dll/modules/block_presets.h"
#include "dll/tools/output_references.h"
#include "dll/tools/point_lux.h"
#include "dll/tools/shape_areas.h"
#include "dll/tools/sub_records.h"

namespace lux_object_presets {

// The check is off; once on, it measures the centre rectangle once against -255000 to 255000.
inline constexpr PresetAt kLuxIllumination[] = {
    preset::U8(0, 0),         // Reference
    preset::U8(1, 1),         // Times
    preset::I32(4, 0),        // Execute: Disable
    preset::I32(8, 1),        // Area.Shape: Rect
    preset::I16(12, 192),     preset::I16(14, 176), preset::I16(16, 319), preset::I16(18, 303),
    preset::I32(144, -255000), preset::I32(148, 255000), // Judgement
};

// A cross cursor at the centre of the image.
inline constexpr PresetAt kObjectDrawArea[] = {preset::I32(0, 9), preset::I16(4, 256), preset::I16(6, 240)};

} // namespace lux_object_presets

inline constexpr Field kLuxParameterFields[] = {
    row::Enum(0, "ModuleLuxCamera", kCameraEnum).PresetDefaultCamera(),
    row::I32(4, "ModuleLuxRefimageNum").Preset(-1),
    row::Rec(8, "ModuleLuxInitialAdjust", kPointXYTable).PresetInside(block_presets::kOriginPoint),
    row::I32(16, "ModuleLuxInitialAngle").Preset(0),
    row::Rec(20, "ModuleLuxIllumination", kModuleLuxIlluminationTable)
        .PresetInside(lux_object_presets::kLuxIllumination),
};
inline constexpr RecordTable kLuxParameterTable{"LuxParameter", 172, kLuxParameterFields, nullptr,
                                                ReadStart::Presets};
class CLuxParameterConv final : public CTableConv<kLuxParameterTable> {};

// The reference image is RefImageNum here, RefimageNum in the lux tool.
inline constexpr Field kObjectParamFields[] = {
    row::Enum(0, "ModuleObjectCamera", kCameraEnum).PresetDefaultCamera(),
    row::I32(4, "ModuleObjectRefImageNum").Preset(-1),
    row::Rec(8, "ModuleObjectDrawArea", kShapeAreaTable).PresetInside(lux_object_presets::kObjectDrawArea),
    row::Rec(144, "ModuleObjectInitialAdjust", kPointXYTable).PresetInside(block_presets::kOriginPoint),
    row::I32(152, "ModuleObjectInitialAngle").Preset(0),
    row::Rec(156, "ModuleObjectDetailes", kModuleObjectDetailesTable).PresetInside(block_presets::kAdjustedCoordinate),
};
inline constexpr RecordTable kObjectParamTable{"ObjectParam", 160, kObjectParamFields, nullptr, ReadStart::Presets};
class CObjectParamConv final : public CTableConv<kObjectParamTable> {};
