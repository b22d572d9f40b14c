#pragma once
// The records of the numeric calculation tool: a formula term with its operand union (a
// constant, a reference to another module's element, a variable or a camera), the
// reference itself, the judgement range, the permutation and the substitution.
#include "dll/enums/enum_tables.h"
#include "dll/engine/record_engine.h"

// The element is renumbered for old data as a judgement (output kind JudgementValue) or a
// measured value (MeasurmentValue) of the module, decided by the kind as read; other kinds
// keep it as written.
inline constexpr KindOf kModuleElementInfoKinds[] = {{0, 1}, {1, 0}};
inline constexpr Field kModuleElementInfoFields[] = {
    row::I32(0, "ModuleElementInfoModule"),
    row::I32(4, "ModuleElementInfoElement").ElementOfByRow(0, 8, kModuleElementInfoKinds),
    row::Enum(8, "ModuleElementInfoOutputKind", kModuleElementInfoOutputKindEnum),
};
inline constexpr RecordTable kModuleElementInfoTable{"ModuleElementInfo", 12, kModuleElementInfoFields};
class CModuleElementInfoConv final : public CTableConv<kModuleElementInfoTable> {};

// The operand by the term's kind (CNumTypeEnum codes): operators, brackets and functions
// carry an element reference too. A scale term's camera is written as an integer; texts
// outside 5000001 to 8999999 hold it as the constant's double. An unknown kind writes and
// reads nothing, but SwapBytes still converts the first 12 bytes as a reference.
inline constexpr Field kNumericInfoConstant = row::Double(0, "NumericInfoConstant");
inline constexpr Field kNumericInfoElementInfo = row::Rec(0, "NumericInfoElementInfo", kModuleElementInfoTable);
inline constexpr Field kNumericInfoVariable = row::I32(0, "NumericInfoVariable").MissingStores(0);
inline constexpr UnionMember kNumericInfoMembers[] = {
    {0, kNumericInfoConstant},
    {1, kNumericInfoElementInfo},
    {2, kNumericInfoConstant},
    {3, kNumericInfoVariable},
    {4, kNumericInfoVariable},
    UnionRange(100, 109, kNumericInfoElementInfo),
    UnionRange(200, 211, kNumericInfoElementInfo),
    UnionRange(212, 215,
               row::I32(0, "NumericInfoCamera")
                   .OldKeyOutside(5000000, 9000000, OldKey::RenamedMilli, "NumericInfoConstant")),
    UnionRange(216, 232, kNumericInfoElementInfo),
};
inline constexpr UnionTable kNumericInfoUnion{"NumericInfo", 16, kNumericInfoMembers, &kNumericInfoElementInfo};
class CNumericInfoConv final : public CUnionConv<kNumericInfoUnion> {};

inline constexpr Field kNumericFormulaFields[] = {
    row::Enum(0, "NumericFormulaType", kNumTypeEnum),
    row::Bytes(4, 4),
    row::Union(8, "NumericFormulaInfo", kNumericInfoUnion, 0),
};
inline constexpr RecordTable kNumericFormulaTable{"NumericFormula", 24, kNumericFormulaFields};
class CNumericFormulaConv final : public CTableConv<kNumericFormulaTable> {};

inline constexpr Field kNumericJudgementFields[] = {
    row::Double(0, "Lower"),
    row::Double(8, "Upper"),
};
inline constexpr RecordTable kNumericJudgementTable{"NumericJudgement", 16, kNumericJudgementFields};
class CNumericJudgementConv final : public CTableConv<kNumericJudgementTable> {};

inline constexpr Field kNumericPermuteFields[] = {
    row::Flag(0, "Permute"),
    row::Bytes(1, 7),
    row::Double(8, "Value"),
};
inline constexpr RecordTable kNumericPermuteTable{"NumericPermute", 16, kNumericPermuteFields};
class CNumericPermuteConv final : public CTableConv<kNumericPermuteTable> {};

// Three bytes; a text without Kind or VariableNumber clears it.
inline constexpr Field kNumericSubstituteFields[] = {
    row::Flag(0, "Enable"),
    row::U8(1, "Kind").MissingStores(0),
    row::U8(2, "VariableNumber").MissingStores(0),
};
inline constexpr RecordTable kNumericSubstituteTable{"NumericSubstitute", 3, kNumericSubstituteFields};
class CNumericSubstituteConv final : public CTableConv<kNumericSubstituteTable> {};
