#pragma once
// The library's string resources in Japanese and English (code page 932), by string id.

// String 1000: the warning that data of system version 4 or older lose the gray-search angle
// detection when migrated.
inline constexpr int kStringAngleDetectionWarning = 1000;

// The text of the string in Japanese or English; the empty text for an id the table lacks.
const char* GetStringResource(int id, bool japanese);
