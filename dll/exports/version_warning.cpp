/*
 * Sends warning text through one replaceable function pointer, which starts out at standard error.
 * A host's plain C callback is kept in a second pointer and reached through an adapter that hands
 * over the string's characters.
 */
#include "dll/exports/version_warning.h"

#include <cstdio>

#include "dll/tables/string_table.h"
#include "platform/language.h"

namespace {

void WriteToStandardError(const std::string& text)
{
    std::fprintf(stderr, "%s\n", text.c_str());
    std::fflush(stderr);
}

WarningSink g_sink = &WriteToStandardError;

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
    // A null sink is passed on as nullptr, which brings standard error back; leaving ToHost
    // installed would drop each warning silently.
    SetWarningSink(sink ? &ToHost : nullptr);
}

std::string AngleDetectionWarningText()
{
    return GetStringResource(kStringAngleDetectionWarning, ChosenMessageLanguage() == MessageLanguage::Japanese);
}
