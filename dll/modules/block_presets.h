#pragma once
// Presets that several parameter blocks write into their nested records before they read.
#include <cstddef>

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
// A standard point not yet taught: -2000000000 on both axes, far outside any image.
inline constexpr PresetAt kUntaughtPoint[] = {preset::I32(0, -2000000000), preset::I32(4, -2000000000)};

// A record that starts with its coordinate mode: AdjustedCoordinate.
inline constexpr PresetAt kAdjustedCoordinate[] = {preset::I32(0, 1)};

// A measurement area (method at 0, the hand-drawn shape area from 4) drawn by hand as the
// centre rectangle 192, 176, 319, 303.
inline constexpr PresetAt kManualCentreRectMeasurement[] = {
    preset::I32(0, 0), // MeasurementAreaMethod: Manual
    preset::I32(4, 1), // Manual.Shape: Rect
    preset::I16(8, 192), preset::I16(10, 176), preset::I16(12, 319), preset::I16(14, 303),
};

// A binarize setting without automatic threshold, light and dark, not inverted, levels 128
// to 255.
inline constexpr PresetAt kBinarizeThreshold[] = {
    preset::U8(0, 0),   // Binarize: AutoDisable
    preset::U8(1, 0),   // Division: Light_Dark
    preset::I32(4, 0),  // Target
    preset::U8(8, 128), // Range.UCharLower
    preset::U8(9, 255), // Range.UCharUpper
};

// A noise-removal entry that removes nothing, once.
inline constexpr PresetAt kNoNoiseRemoval[] = {preset::I32(0, 0), preset::U8(4, 1)};

// The labelling tools' noise record: four such entries and an area filter that passes 0 to
// 245760 pixels (the whole image).
inline constexpr PresetAt kLabelNoise[] = {
    preset::I32(0, 0),  preset::U8(4, 1),  preset::I32(8, 0),  preset::U8(12, 1),
    preset::I32(16, 0), preset::U8(20, 1), preset::I32(24, 0), preset::U8(28, 1),
    preset::I32(32, 0), preset::I32(36, 245760),
};

// An edge threshold record (the division at 0, two edge thresholds of three bytes from 4):
// not divided, both thresholds difference 50, width 6, flat width 4.
inline constexpr PresetAt kUndividedEdgeThresholds[] = {
    preset::I32(0, 0), // DivideThresholdNonDivide
    preset::U8(4, 50), preset::U8(5, 6), preset::U8(6, 4), // threshold 0
    preset::U8(7, 50), preset::U8(8, 6), preset::U8(9, 4), // threshold 1
};

// The ranges of a labelling tool's judgement (designation at 0, label at 4, one range per
// item from 8): up to 255 labels, area and periphery up to the whole image, Feret diameters,
// centres of gravity and centres inside the image, angles of -90000 to 90000.
inline constexpr PresetAt kLabelJudgeRanges[] = {
    preset::I32(8, 0),       preset::I32(12, 255),    // Count
    preset::I32(16, 0),      preset::I32(20, 245760), // Area
    preset::I32(24, 0),      preset::I32(28, 245760), // Periphery
    preset::I32(32, 0),      preset::I32(36, 512000), // FeretX
    preset::I32(40, 0),      preset::I32(44, 480000), // FeretY
    preset::I32(48, 0),      preset::I32(52, 511999), // GravityX
    preset::I32(56, 0),      preset::I32(60, 479999), // GravityY
    preset::I32(64, 0),      preset::I32(68, 511999), // CenterX
    preset::I32(72, 0),      preset::I32(76, 479999), // CenterY
    preset::I32(80, -90000), preset::I32(84, 90000),  // Angle
};

// Several lists as one, for a record whose presets are partly shared; later lists are
// written after earlier ones.
//   inline constexpr auto kJudgement = block_presets::Join(kOwnStart, kLabelJudgeRanges);
//   row::Rec(1364, "DefectJudgement", kDefectJudgeTable).PresetInside(kJudgement.at)
template <size_t N>
struct PresetList {
    PresetAt at[N];
};

template <size_t... Ns>
consteval PresetList<(Ns + ...)> Join(const PresetAt (&... lists)[Ns])
{
    PresetList<(Ns + ...)> joined{};
    size_t n = 0;
    const auto append = [&](const auto& list) {
        for (const PresetAt& p : list)
            joined.at[n++] = p;
    };
    (append(lists), ...);
    return joined;
}

} // namespace block_presets
