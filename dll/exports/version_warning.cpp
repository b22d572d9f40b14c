#include "dll/exports/version_warning.h"

#include "dll/exports/exports.h"

#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace {

void WriteToStandardError(const std::string& text)
{
    std::fprintf(stderr, "%s\n", text.c_str());
    std::fflush(stderr);
}

WarningSink g_sink = &WriteToStandardError;

constexpr char kWarningEnglish[] =
    "The angle detecting function of the Graysearch module is invalid in system Ver4 of RD-A410K/A430K. \n"
    "When the angle detecting function is used by the Graysearch module, it is necessary to replace it with the "
    "Framesearch module etc.";
constexpr char kWarningJapanese[] =
    "RD-A410K/A430KのシステムVer.4ではグレーサーチモジュールの角度検出機能が無効になっています。\n"
    "グレーサーチモジュールで角度検出機能を使用されている場合は、フレームサーチモジュール等に置き換える必要があります。";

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

void SetVersionWarningSink(void (*sink)(const char* text))
{
    g_hostSink = sink;
    SetWarningSink(sink ? &ToHost : nullptr);
}

std::string AngleDetectionWarningText()
{
    return JapaneseChosen() ? kWarningJapanese : kWarningEnglish;
}
