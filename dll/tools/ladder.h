#pragma once
// The steps of the Micro PLC ladder: an instruction, the kind of its operand and the
// operand itself, whose layout the kind chooses (a measurement result, an input port, a
// relay, an output, a timer or a counter).
#include <cstdint>

#include "dll/engine/record_engine.h"
#include "dll/enums/enum_tables.h"

// The operand fields of one and two bytes are unsigned: a timer value of 40000 is written
// 40000. Bytes an operand does not use are never written, read or swapped.

// A measurement result of another module. Its element number is renumbered for old data
// as a judgement reference whether or not the step uses the module's judgement; the
// module number handed over is the whole number read, though only its low byte is stored.
inline constexpr int8_t kLadderMeasureReferenceKind = 1;
inline constexpr Field kMeasureDataFields[] = {
    row::U8(0, "ModuleNum"),
    row::Flag(1, "ModuleJudgement"),
    row::Bytes(2, 2),
    row::I32(4, "ElementNum").ElementOf(/*module row at*/ 0, kLadderMeasureReferenceKind),
};
inline constexpr RecordTable kMeasureDataTable{"MeasureData", 8, kMeasureDataFields};
class CMeasureDataConv final : public CTableConv<kMeasureDataTable> {};

inline constexpr Field kPortNumFields[] = {row::U8(0, "PortNum")};
inline constexpr RecordTable kPortNumTable{"PortNum", 1, kPortNumFields};
class CPortNumConv final : public CTableConv<kPortNumTable> {};

// An auxiliary and a system relay have the same layout and key.
inline constexpr Field kRelayFields[] = {row::U16(0, "RelayType")};
inline constexpr RecordTable kRelayTable{"Relay", 2, kRelayFields};
class CAuxRelayConv final : public CTableConv<kRelayTable> {};
class CSystemRelayConv final : public CTableConv<kRelayTable> {};

inline constexpr Field kOutNumFields[] = {row::U16(0, "OutNum")};
inline constexpr RecordTable kOutNumTable{"OutNum", 2, kOutNumFields};
class COutNumConv final : public CTableConv<kOutNumTable> {};

// A timer and a counter: the number of the timer or counter and its preset value.
inline constexpr Field kTimerCounterFields[] = {
    row::U8(0, "Number"),
    row::Bytes(1, 1),
    row::U16(2, "Value"),
};
inline constexpr RecordTable kTimerCounterTable{"TimerCounter", 4, kTimerCounterFields};
class CTimerConv final : public CTableConv<kTimerCounterTable> {};
class CCounterConv final : public CTableConv<kTimerCounterTable> {};

// Selector: the step's IOKind. The member keys of the measurement and auxiliary kinds are
// "MeasureData" and "Aux", not the kinds' names. Max (7) and every other value, negative
// ones included, choose no operand: the 8 bytes stay as they are.
inline constexpr UnionMember kLadderInfoMembers[] = {
    {0, row::Rec(0, "MeasureData", kMeasureDataTable)},
    {1, row::Rec(0, "Input", kPortNumTable)},
    {2, row::Rec(0, "Aux", kRelayTable)},
    {3, row::Rec(0, "Output", kOutNumTable)},
    {4, row::Rec(0, "System", kRelayTable)},
    {5, row::Rec(0, "Timer", kTimerCounterTable)},
    {6, row::Rec(0, "Counter", kTimerCounterTable)},
};
inline constexpr UnionTable kLadderInfoUnion{"LadderInfo", 8, kLadderInfoMembers};
class CLadderInfoConv final : public CUnionConv<kLadderInfoUnion> {};

// One step. The operand follows its kind as the kind word stands when the operand's turn
// comes: converted already in SwapBytes, so the union reads it by the flag's direction.
inline constexpr Field kLadderFields[] = {
    row::Enum(0, "Command", kLadderCommandEnum),
    row::Enum(4, "IOKind", kIOKindEnum),
    row::Union(8, "LadderInfo", kLadderInfoUnion, /*selector at*/ 4),
};
inline constexpr RecordTable kLadderTable{"Ladder", 16, kLadderFields};
class CLadderConv final : public CTableConv<kLadderTable> {};
