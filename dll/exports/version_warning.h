#pragma once
// The one message the library gives: the warning that data of system version 4 or older
// lose the gray-search angle detection when migrated. The library has no windows, so the
// warning goes to a sink that the host may replace (standard error until then); nothing waits.
#include <string>

using WarningSink = void (*)(const std::string& text);

// Replaces the sink (nullptr restores standard error) and returns the previous one.
WarningSink SetWarningSink(WarningSink sink);
void ShowWarning(const std::string& text);

// The host's sink (the export SetVersionWarningSink): the warning's text goes to it as it
// stands; nullptr puts standard error back.
void SetHostWarningSink(void (*sink)(const char* text));

// The warning's text (string 1000) in code page 932, as every text of the library is, in the
// language the programs' windows speak (ChosenMessageLanguage, platform/language.h).
std::string AngleDetectionWarningText();
