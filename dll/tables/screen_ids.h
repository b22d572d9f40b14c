#pragma once
// Screen identifier to name and back, through the screen tables: the shortcut menu's "UI"
// field is written by name in the text form of setting data.
#include <cstdint>
#include <string_view>

// The name of the identifier, or nullptr when it has none (248, and everything outside
// 0 to 362).
const char* ScreenIdName(int32_t id);

// True and the identifier when text is a screen name. The category is the part of text
// before its first "_" (trailing white space removed); the whole text must then equal a
// name of that category. Both compare exactly and case-sensitively.
bool ScreenIdOfName(std::string_view text, int32_t& id);
