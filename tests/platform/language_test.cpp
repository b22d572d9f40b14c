// The language of the texts, chosen from the environment one way for the programs and the
// library: RDA410_LANGUAGE when it names one, else LANGUAGE's first entry unless the locale is
// the C locale, then LC_ALL, LC_MESSAGES and LANG.
#include "platform/language.h"

#include <optional>

#include <gtest/gtest.h>

#include "tests/common/scoped_environment.h"

namespace {

// Table-driven checks of two steps: turning a text into a language or nothing, and choosing a
// language from five environment variables. The second test puts each row's variables into the
// process environment, then asks for the choice. It uses the parser from the first test to tell
// whether the row forces a language; where it does not, the environment's own choice must give the
// same answer.
TEST(Language, ParsesTheLanguageNames)
{
    const struct {
        const char* text;
        // Empty means the text names neither language, as with "de" or "1031". Parsing has no
        // default; the fall back to English belongs to the choice tested below.
        std::optional<MessageLanguage> language;
    } cases[] = {
        {"1033", MessageLanguage::English},  {"en", MessageLanguage::English},
        {"en_US.UTF-8", MessageLanguage::English}, {"1041", MessageLanguage::Japanese},
        {"ja", MessageLanguage::Japanese},   {"ja_JP.UTF-8", MessageLanguage::Japanese},
        {"", std::nullopt},                  {"1031", std::nullopt},
        {"de", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ParseMessageLanguage(c.text), c.language) << c.text;
}

// Every variable of a case is set as given, or removed where null.
struct Environment {
    // Counts only if it parses: "xx" or an empty text leaves the choice to the variables below.
    const char* forced; // RDA410_LANGUAGE
    // A colon-separated list whose first non-empty entry decides: "::ja_JP" gives Japanese, but
    // "de:ja" gives English, without trying "ja" or LANG.
    const char* language;
    // The first non-empty value of this and the next two is the locale. An empty text is passed
    // over just like null.
    const char* all;
    const char* messages;
    const char* lang;
};

TEST(Language, TheEnvironmentChoosesOneLanguage)
{
    constexpr MessageLanguage en = MessageLanguage::English;
    constexpr MessageLanguage ja = MessageLanguage::Japanese;
    // Rows set variables against each other so that a wrong order shows. With LANGUAGE "ja",
    // LC_ALL "C.UTF-8" and LANG "ja_JP.UTF-8", LC_ALL is the locale and a C one, so LANGUAGE is
    // ignored and the result is English.
    const struct {
        const char* what;
        Environment environment;
        MessageLanguage language;
    } cases[] = {
        {"nothing set", {nullptr, nullptr, nullptr, nullptr, nullptr}, en},
        {"LANG Japanese", {nullptr, nullptr, nullptr, nullptr, "ja_JP.UTF-8"}, ja},
        {"LANG English", {nullptr, nullptr, nullptr, nullptr, "en_US.UTF-8"}, en},
        {"LANG of another language", {nullptr, nullptr, nullptr, nullptr, "de_DE.UTF-8"}, en},
        {"LC_MESSAGES over LANG", {nullptr, nullptr, nullptr, "ja_JP.UTF-8", "en_US.UTF-8"}, ja},
        {"LC_ALL over LC_MESSAGES", {nullptr, nullptr, "en_US.UTF-8", "ja_JP.UTF-8", "ja_JP.UTF-8"}, en},
        {"LC_ALL Japanese", {nullptr, nullptr, "ja_JP.UTF-8", nullptr, "en_US.UTF-8"}, ja},
        {"an empty LC_ALL passed over", {nullptr, nullptr, "", "", "ja_JP.UTF-8"}, ja},
        {"LANGUAGE over LANG", {nullptr, "ja", nullptr, nullptr, "en_US.UTF-8"}, ja},
        {"LANGUAGE over LC_ALL", {nullptr, "ja:en", "en_US.UTF-8", nullptr, nullptr}, ja},
        {"LANGUAGE's first entry decides", {nullptr, "en:ja", nullptr, nullptr, "ja_JP.UTF-8"}, en},
        {"LANGUAGE of another language first", {nullptr, "de:ja", nullptr, nullptr, "ja_JP.UTF-8"}, en},
        {"LANGUAGE's empty entries passed over", {nullptr, "::ja_JP", nullptr, nullptr, "en_US.UTF-8"}, ja},
        {"an empty LANGUAGE passed over", {nullptr, "", nullptr, nullptr, "ja_JP.UTF-8"}, ja},
        {"LANGUAGE without a locale", {nullptr, "ja", nullptr, nullptr, nullptr}, en},
        {"LANGUAGE under the C locale", {nullptr, "ja", nullptr, nullptr, "C"}, en},
        {"LANGUAGE under C.UTF-8", {nullptr, "ja", "C.UTF-8", nullptr, "ja_JP.UTF-8"}, en},
        {"LANGUAGE under POSIX", {nullptr, "ja", nullptr, "POSIX", "ja_JP.UTF-8"}, en},
        {"forced Japanese over everything", {"1041", "en", "en_US.UTF-8", nullptr, "en_US.UTF-8"}, ja},
        {"forced English over everything", {"en", "ja", "ja_JP.UTF-8", nullptr, "ja_JP.UTF-8"}, en},
        {"forced by a name", {"ja_JP", nullptr, nullptr, nullptr, "C"}, ja},
        {"a forcing that names no language passed over", {"xx", "ja", nullptr, nullptr, "en_US.UTF-8"}, ja},
        {"an empty forcing passed over", {"", nullptr, nullptr, nullptr, "ja_JP.UTF-8"}, ja},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const Environment& e = c.environment;
        // These are named locals so that all five last to the end of the loop body, covering both
        // expectations. Each row covers every variable, so the settings of the machine running the
        // test cannot decide a result.
        const ScopedVariable forced(kLanguageVariable, e.forced);
        const ScopedVariable language("LANGUAGE", e.language);
        const ScopedVariable all("LC_ALL", e.all);
        const ScopedVariable messages("LC_MESSAGES", e.messages);
        const ScopedVariable lang("LANG", e.lang);
        EXPECT_EQ(ChosenMessageLanguage(), c.language);
        // Where nothing is forced, that is the environment's own language.
        if (!ParseMessageLanguage(e.forced ? e.forced : ""))
            EXPECT_EQ(EnvironmentMessageLanguage(), c.language);
    }
}

} // namespace
