// The conversion library's texts and the windows' string tables speak one language in every
// environment: the library's version warning shows in the loader's box, beside its texts.
#include <string>

#include <gtest/gtest.h>

#include "dll/exports/version_warning.h"
#include "dll/tables/string_table.h"
#include "tests/common/scoped_environment.h"
#include "ui/string_table.h"

namespace {

// Puts the process into one environment after another and checks that ChooseLanguage and
// AngleDetectionWarningText settle on the same language. The two reference texts are fetched first
// through an explicit flag, so they don't depend on the environment under test.
TEST(LanguageAgreement, TheLibrarysWarningSpeaksTheLanguageOfTheWindows)
{
    const std::string japanese = GetStringResource(kStringAngleDetectionWarning, true);
    const std::string english = GetStringResource(kStringAngleDetectionWarning, false);
    // Were the two texts equal, the text check in the loop would pass whichever language was
    // picked.
    ASSERT_NE(japanese, english);
    // The rows pin the precedence: "1041" in kLanguageVariable beats LANGUAGE "en", LANGUAGE beats
    // LANG, and so does LC_ALL. With LANG "C", LANGUAGE "ja" counts for nothing and English is
    // expected.
    const struct {
        const char* forced; // RDA410_LANGUAGE
        const char* language;
        const char* all;
        const char* lang;
        LanguageId chosen;
    } cases[] = {
        {nullptr, "ja", nullptr, "en_US.UTF-8", LanguageId::Japanese},
        {nullptr, "en", nullptr, "ja_JP.UTF-8", LanguageId::English},
        {nullptr, nullptr, "ja_JP.UTF-8", "en_US.UTF-8", LanguageId::Japanese},
        {nullptr, nullptr, nullptr, "en_US.UTF-8", LanguageId::English},
        {nullptr, "ja", nullptr, "C", LanguageId::English},
        {"1041", "en", nullptr, "en_US.UTF-8", LanguageId::Japanese},
        {"en", "ja", nullptr, "ja_JP.UTF-8", LanguageId::English},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("RDA410_LANGUAGE=") + (c.forced ? c.forced : "(none)") +
                     " LANGUAGE=" + (c.language ? c.language : "(none)") + " LC_ALL=" + (c.all ? c.all : "(none)") +
                     " LANG=" + (c.lang ? c.lang : "(none)"));
        const ScopedVariable forced(kLanguageVariable, c.forced);
        const ScopedVariable language("LANGUAGE", c.language);
        const ScopedVariable all("LC_ALL", c.all);
        // No row sets this one, but it ranks above LANG, so a value from the machine running the
        // test could decide the rows that give only LANG.
        const ScopedVariable messages("LC_MESSAGES", nullptr);
        const ScopedVariable lang("LANG", c.lang);
        EXPECT_EQ(ChooseLanguage(), c.chosen);
        EXPECT_EQ(AngleDetectionWarningText(), c.chosen == LanguageId::Japanese ? japanese : english);
    }
}

} // namespace
