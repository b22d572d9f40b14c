#pragma once
// The variable record: a named value with its number of decimal places, held 32 times by the
// system setting and by every object type.
#include "dll/engine/record_engine.h"

inline constexpr Field kVariableFields[] = {
    row::TextFull(0, "VariableName", 16), // a name of 16 characters fills the field, no NUL
    row::U8(16, "VariableDecimalDigit"),
    row::Bytes(17, 3),
    row::I32(20, "VariableInitialValue"),
};
inline constexpr RecordTable kVariableTable{"Variable", 24, kVariableFields};
class CVariableConv final : public CTableConv<kVariableTable> {};
