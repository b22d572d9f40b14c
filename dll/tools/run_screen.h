#pragma once
// The run screen's window setting (which modules' windows show when all windows are
// displayed, and the mask window) and the zoom of one camera's view.
#include "dll/engine/record_engine.h"
#include "dll/tools/sub_records.h"

// SelectModule is the set of the 128 modules: module m when bit m mod 32 of word m / 32 is
// set. The words are plain integers, byte-swapped, never bit-mirrored.
inline constexpr Field kWindowSettingFields[] = {
    row::I32(0, "SelectModule").Array(4),
    row::Flag(16, "Mask"),
    row::Bytes(17, 3),
};
inline constexpr RecordTable kWindowSettingTable{"Window_Setting", 20, kWindowSettingFields};
class CWindowSettingConv final : public CTableConv<kWindowSettingTable> {};

inline constexpr Field kRunZoomFields[] = {
    row::I32(0, "RunZoomRate"),
    row::Rec(4, "RunZoomStart", kPointXYTable),
};
inline constexpr RecordTable kRunZoomTable{"RunZoom", 12, kRunZoomFields};
class CRunZoomConv final : public CTableConv<kRunZoomTable> {};
