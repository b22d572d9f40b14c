#pragma once
// The store of texts for the text-copy function of the system setting: 32 texts of up to
// 32 characters and 20 double-byte characters.
#include "dll/engine/record_engine.h"

// A text that fills its 32 bytes has no NUL; each TextKanji entry holds the two bytes of one
// double-byte character in text order.
inline constexpr Field kTextCopyFields[] = {
    row::TextFull(0, "TextCopy", 32).Array(32),
    row::TextFull(1024, "TextKanji", 2).Array(20),
};
inline constexpr RecordTable kTextCopyTable{"TextCopy", 1064, kTextCopyFields};
class CTextCopyConv final : public CTableConv<kTextCopyTable> {};
