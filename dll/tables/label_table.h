#pragma once
// The captions, value texts and units of the setting document, in Japanese and English
// (code page 932), by label id.

inline constexpr int kLabelCount = 1917;
// One past the last row: the document writers' "no unit".
inline constexpr int kNoLabel = 1917;

struct LabelRow {
    const char* text[2]; // column 0 Japanese, column 1 English
};

extern const LabelRow LabelTable[kLabelCount];

// The column GetLabelText reads: Japanese, fixed.
extern const int LabelLanguage;

// The text of the label in column LabelLanguage; the empty text for an id outside the table.
const char* GetLabelText(int id);

// For the tests: while set, sees every id GetLabelText is asked for (nullptr: none).
using LabelLookupObserver = void (*)(int id);
void SetLabelLookupObserver(LabelLookupObserver observer);
