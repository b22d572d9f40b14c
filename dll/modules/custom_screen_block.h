#pragma once
// One custom display screen (page) of an object type: whether it is shown, its layout of
// regions, the display menus that may be chosen, the ten standard items, 32 free texts,
// judgement displays, measured-value displays and figures each, and the background grid.
#include "dll/engine/record_engine.h"
#include "dll/tools/custom_display_items.h"
#include "dll/tools/custom_screen.h"

// Bytes 1 to 3 behind the page flag, and the two behind the grid, are carried through.
inline constexpr Field kSetCustomFields[] = {
    row::Flag(0, "Visible"),
    row::Bytes(1, 3),
    row::Rec(4, "Screen", kCustomScreenTable),
    row::I32(648, "Select_Menu"),
    row::Rec(652, "Standard", kCustomStandardTable).Array(10),
    row::Rec(852, "Text", kCustomTextTable).Array(32),
    row::Rec(2644, "Judge", kCustomJudgeTable).Array(32),
    row::Rec(4052, "Numeric", kCustomNumericTable).Array(32),
    row::Rec(5460, "Figure", kFigureTable).Array(32),
    row::Rec(6740, "Grid", kGridTable),
    row::Bytes(6754, 2),
};
inline constexpr RecordTable kSetCustomTable{"Set_Custom", 6756, kSetCustomFields};
class CSetCustomConv final : public CTableConv<kSetCustomTable> {};
