#include "dll/exports/version_warning.h"

#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "dll/tables/string_table.h"

namespace {

void WriteToStandardError(const std::string& text)
{
    std::fprintf(stderr, "%s\n", text.c_str());
    std::fflush(stderr);
}

WarningSink g_sink = &WriteToStandardError;

// 1 Japanese, 0 English, -1 neither.
int LanguageOf(std::string_view text)
{
    if (text == "1041" || text.starts_with("ja"))
        return 1;
    if (text == "1033" || text.starts_with("en"))
        return 0;
    return -1;
}

bool JapaneseChosen()
{
    if (const char* forced = std::getenv("RDA410_LANGUAGE"); forced && LanguageOf(forced) >= 0)
        return LanguageOf(forced) == 1;
    // The messages language as POSIX ranks the variables.
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"})
        if (const char* value = std::getenv(name); value && *value)
            return LanguageOf(value) == 1;
    return false;
}

} // namespace

WarningSink SetWarningSink(WarningSink sink)
{
    const WarningSink previous = g_sink;
    g_sink = sink ? sink : &WriteToStandardError;
    return previous;
}

void ShowWarning(const std::string& text)
{
    g_sink(text);
}

namespace {

void (*g_hostSink)(const char* text) = nullptr;

void ToHost(const std::string& text)
{
    if (g_hostSink)
        g_hostSink(text.c_str());
}

} // namespace

void SetHostWarningSink(void (*sink)(const char* text))
{
    g_hostSink = sink;
    SetWarningSink(sink ? &ToHost : nullptr);
}

std::string AngleDetectionWarningText()
{
    return GetStringResource(kStringAngleDetectionWarning, JapaneseChosen());
}
