#pragma once
// Presets of a shape area (shape code at 0, figure from 4) that several parameter blocks
// write before they read.
#include "dll/engine/record_table.h"

namespace shape_area_presets {

// A rectangle of 128 x 128 pixels about the centre of the image: 192, 176, 319, 303.
inline constexpr PresetAt kCentreRect[] = {
    preset::I32(0, 1), preset::I16(4, 192), preset::I16(6, 176), preset::I16(8, 319), preset::I16(10, 303),
};

// No shape.
inline constexpr PresetAt kNone[] = {preset::I32(0, 0)};

} // namespace shape_area_presets
