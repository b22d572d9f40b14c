#pragma once
// Three blocks of an object type that concern the whole type rather than one module: the
// scale conversion of each of the four cameras, what the sensor outputs after an
// inspection (the modules of the total judgement, the result data and their destination,
// the images) and the statistics collection.
//
// Each block reads its lines over the block as the caller holds it. The presets are the
// object type's defaults, which the object-type file writes (ApplyPresets) into a file
// built from text before its blocks read.
#include <array>
#include <cstdint>
#include <string>

#include "dll/engine/record_engine.h"
#include "dll/enums/enum_tables.h"
#include "dll/tools/output_references.h"

inline constexpr uint32_t kSetCaribrationSize = 48;
inline constexpr uint32_t kSetOutputSize = 2108;
inline constexpr uint32_t kSetStatisticSize = 24;
inline constexpr uint16_t kScaleCameras = 4;

// Three arrays of four, one element per camera; scale conversion off, both coefficients
// 1,000,000 unless the text says otherwise.
inline constexpr Field kSetCaribrationFields[] = {
    row::Enum(0, "Invert", kEnableDisableEnum).Array(kScaleCameras),
    row::I32(16, "CoefficientX").Array(kScaleCameras).Preset(1000000),
    row::I32(32, "CoefficientY").Array(kScaleCameras).Preset(1000000),
};
inline constexpr RecordTable kSetCaribrationTable{"Set_Caribration", kSetCaribrationSize, kSetCaribrationFields};

// The table read and swapped as it stands; the lines written camera by camera (Invert_c,
// CoefficientX_c, CoefficientY_c for each c), not array by array.
class CSetCaribrationConv final : public CRecordConv {
public:
    static constexpr const RecordTable& kTable = kSetCaribrationTable;

    void ToText(const void* data, CStdioFile* out, uint8_t swap, const std::string& key, int index) override;
    void FromText(const ParamKeyMap* map, void* data, uint8_t swap, const std::string& key, int index) override
    {
        RecordFromText(kTable, map, data, swap, key, index, DefaultCamera());
    }
    int SwapBytes(void* data, int flag, int index) override { return RecordSwapBytes(kTable, data, flag, index); }
};

// The output defaults: no measured value selected (module and element -1 in each of the 256
// selections), and images sent never, to the Ethernet.
inline constexpr uint32_t kSetOutputDataAt = 16;
inline constexpr uint32_t kSetOutputImageAt = 2100;
inline constexpr uint16_t kMeasurementSelections = 256;
constexpr std::array<PresetAt, 2 * kMeasurementSelections + 2> SetOutputDefaults()
{
    constexpr uint32_t firstSelection = kSetOutputDataAt + 36;
    std::array<PresetAt, 2 * kMeasurementSelections + 2> presets{};
    for (uint32_t k = 0; k < kMeasurementSelections; ++k) {
        presets[2 * k] = preset::I32(firstSelection + 8 * k, -1);
        presets[2 * k + 1] = preset::I32(firstSelection + 8 * k + 4, -1);
    }
    presets[2 * kMeasurementSelections] = preset::I32(kSetOutputImageAt, 0);
    presets[2 * kMeasurementSelections + 1] = preset::I32(kSetOutputImageAt + 4, 3);
    return presets;
}
inline constexpr std::array<PresetAt, 2 * kMeasurementSelections + 2> kSetOutputDefaults = SetOutputDefaults();

inline constexpr Field kSetOutputFields[] = {
    row::Rec(0, "Total", kOutputTotalTable),
    row::Rec(kSetOutputDataAt, "Data", kOutputDataTable),
    row::Rec(kSetOutputImageAt, "Image", kOutputImageTable),
};
inline constexpr RecordTable kSetOutputTable{"Set_Output", kSetOutputSize, kSetOutputFields, nullptr,
                                             ReadStart::Kept, kSetOutputDefaults};
class CSetOutputConv final : public CTableConv<kSetOutputTable> {};

// A missing or unknown Target stores StatisticTrigger (0), an unknown Execute keeps its value.
inline constexpr Field kSetStatisticFields[] = {
    row::Enum(0, "Execute", kStatisticExecuteEnum),
    row::Enum(4, "Target", kStatisticEnum),
    row::I32(8, "SelectModule").Array(4),
};
inline constexpr RecordTable kSetStatisticTable{"Set_Statistic", kSetStatisticSize, kSetStatisticFields};
class CSetStatisticConv final : public CTableConv<kSetStatisticTable> {};
