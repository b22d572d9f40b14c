#pragma once
// Two blocks of the object-type file made of many equal entries: one entry of the shortcut
// menu (a group heading or a menu item that opens a screen of the sensor, optionally for one
// module), and the Micro PLC ladder, 64 rows of 9 instruction steps.
#include "dll/engine/record_engine.h"
#include "dll/enums/enum_tables.h"
#include "dll/tables/ui_enum.h"
#include "dll/tools/ladder.h"

// The caption fills its 32 bytes without a NUL when it is 32 characters long; a shorter
// caption read from text clears the rest of the field, so no tail of an older caption
// survives behind it. A missing Module or IndexNum line stores 0, not "no module" (-1).
inline constexpr Field kSetCustomMenuFields[] = {
    row::Enum(0, "Kind", kCustomMenuKindEnum),
    row::Flag(4, "Visible"),
    row::TextFull(5, "Name", 32),
    row::Bytes(37, 3),
    row::Conv(40, "UI", 4, &MakeConv<CUIEnum>),
    row::I32(44, "Module").MissingStores(0),
    row::I32(48, "IndexNum").MissingStores(0),
};
inline constexpr RecordTable kSetCustomMenuTable{"Set_CustomMenu", 52, kSetCustomMenuFields};
class CSetCustomMenuConv final : public CTableConv<kSetCustomMenuTable> {};

// Step (r, s) lies at 16 (9 r + s), row after row; its key carries the step first and the
// row second: Ladder_s_r. An empty step is NOP with no operand (IOKind Max), which the
// object type's defaults write into every step of a ladder built from text.
inline constexpr uint16_t kLadderRows = 64;
inline constexpr uint16_t kLadderStepsPerRow = 9;
inline constexpr PresetAt kEmptyLadderStep[] = {preset::I32(0, 0), preset::I32(4, 7)};
inline constexpr Field kSetMicroPLCFields[] = {
    row::Rec(0, "Ladder", kLadderTable)
        .Array(kLadderRows, kLadderStepsPerRow)
        .KeyIndicesReversed()
        .PresetInside(kEmptyLadderStep),
};
inline constexpr RecordTable kSetMicroPLCTable{"Set_MicroPLC", 16 * kLadderRows * kLadderStepsPerRow,
                                               kSetMicroPLCFields};
class CSetMicroPLCConv final : public CTableConv<kSetMicroPLCTable> {};
