#pragma once
// Presets that several parameter blocks write into their nested records before they read.
#include "dll/engine/record_table.h"

namespace block_presets {

// A shape area (shape code at 0, figure from 4): a rectangle of 128 x 128 pixels about the
// centre of the image, 192, 176, 319, 303.
inline constexpr PresetAt kCentreRectArea[] = {
    preset::I32(0, 1), preset::I16(4, 192), preset::I16(6, 176), preset::I16(8, 319), preset::I16(10, 303),
};

// A shape area without a shape.
inline constexpr PresetAt kNoShape[] = {preset::I32(0, 0)};

// A point of two 32-bit coordinates: at the origin, or not set (-1, -1).
inline constexpr PresetAt kOriginPoint[] = {preset::I32(0, 0), preset::I32(4, 0)};
inline constexpr PresetAt kUnsetPoint[] = {preset::I32(0, -1), preset::I32(4, -1)};

// A record that starts with its coordinate mode: AdjustedCoordinate.
inline constexpr PresetAt kAdjustedCoordinate[] = {preset::I32(0, 1)};

} // namespace block_presets
