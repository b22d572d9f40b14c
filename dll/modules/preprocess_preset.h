#pragma once
// The preset of the preprocessing record that every image tool block carrying one writes
// before it reads its text: both chains from the captured image without gray conversion
// (magnification 1000) and with eight empty filters (binarize range 128 to 255), and no
// operation on the two results A and B.
//
//   row::Rec(8, "Preprocess", kPreprocessTable).PresetInside(kPreprocessPresets),
#include <cstdint>

#include "dll/engine/record_table.h"

namespace preprocess_preset {

// Offsets in the preprocessing record (420 bytes): two chains of 204 bytes, then the
// operation at 408. In a chain: the source image, the gray setting's kind and
// magnification, and from 12 eight filters of 24 bytes: kind, the binarize setting (bytes
// Binarize and Division, the Target word, the range bytes), hole fill, border, times.
inline constexpr uint32_t kChainSize = 204;
inline constexpr uint32_t kFilterAt = 12;
inline constexpr uint32_t kFilterSize = 24;
inline constexpr uint32_t kFilterCount = 8;
inline constexpr uint32_t kOperationAt = 408;

inline constexpr uint32_t kChainPresetCount = 3;
inline constexpr uint32_t kFilterPresetCount = 9;
inline constexpr uint32_t kCount = 2 * (kChainPresetCount + kFilterCount * kFilterPresetCount) + 3;

struct List {
    PresetAt at[kCount];
};

// Not constexpr: reaching it while compiling stops the compilation.
void CountDiffers();

consteval List Make()
{
    List list{};
    uint32_t n = 0;
    for (uint32_t chain = 0; chain < 2; ++chain) {
        const uint32_t c = chain * kChainSize;
        list.at[n++] = preset::I32(c + 0, 0);    // ProcessObject: CaptureImage
        list.at[n++] = preset::I32(c + 4, 0);    // GraySetting.Kind: None
        list.at[n++] = preset::I32(c + 8, 1000); // GraySetting.Detail.Magnification
        for (uint32_t filter = 0; filter < kFilterCount; ++filter) {
            const uint32_t f = c + kFilterAt + filter * kFilterSize;
            list.at[n++] = preset::I32(f + 0, 0);    // Kind: None
            list.at[n++] = preset::U8(f + 4, 0);     // Detail.Threshold.Binarize: AutoDisable
            list.at[n++] = preset::U8(f + 5, 0);     // Detail.Threshold.Division: Light_Dark
            list.at[n++] = preset::I32(f + 8, 0);    // Detail.Threshold.Target
            list.at[n++] = preset::U8(f + 12, 128);  // Detail.Threshold.Range.UCharLower
            list.at[n++] = preset::U8(f + 13, 255);  // Detail.Threshold.Range.UCharUpper
            list.at[n++] = preset::Flag(f + 16, 0);  // Detail.HoleFill
            list.at[n++] = preset::Flag(f + 17, 0);  // Detail.Boarder
            list.at[n++] = preset::U8(f + 20, 0);    // Times
        }
    }
    list.at[n++] = preset::I32(kOperationAt + 0, 0); // Operation.Kind: None
    list.at[n++] = preset::I32(kOperationAt + 4, 2); // Operation.Expression_0: PreprocessA
    list.at[n++] = preset::I32(kOperationAt + 8, 3); // Operation.Expression_1: PreprocessB
    if (n != kCount)
        CountDiffers();
    return list;
}

inline constexpr List kList = Make();

} // namespace preprocess_preset

inline constexpr const auto& kPreprocessPresets = preprocess_preset::kList.at;
