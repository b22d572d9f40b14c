// String tables: the language chosen by the system or forced, texts by id.
#include <gtest/gtest.h>

#include "tests/common/scoped_environment.h"
#include "ui/string_table.h"

namespace {

// A small table drives the loading test, while the other tests check how a language name is parsed
// and how the environment variable overrides the system's choice. The ids leave a gap on purpose:
// 3 has no entry and serves as the failing lookup.
constexpr StringEntry kTable[] = {
    {1, "One", "一"},
    {2, "Two", nullptr}, // no Japanese text: the English one stands
    {7, "%s%s", "%s と %s"},
};

TEST(StringTable, ParsesTheLanguageNames)
{
    const struct {
        const char* text;
        // No value means the text names neither language, as for "1031", "de" and the empty text.
        std::optional<LanguageId> language;
    } cases[] = {
        {"1033", LanguageId::English}, {"en", LanguageId::English}, {"en_US.UTF-8", LanguageId::English},
        {"1041", LanguageId::Japanese}, {"ja", LanguageId::Japanese}, {"ja_JP.UTF-8", LanguageId::Japanese},
        {"", std::nullopt}, {"1031", std::nullopt}, {"de", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ParseLanguage(c.text), c.language) << c.text;
}

TEST(StringTable, TheVariableForcesTheLanguage)
{
    {
        ScopedVariable forced(kLanguageVariable, "1041");
        EXPECT_EQ(ChooseLanguage(), LanguageId::Japanese);
    }
    {
        ScopedVariable forced(kLanguageVariable, "en");
        EXPECT_EQ(ChooseLanguage(), LanguageId::English);
    }
    ScopedVariable unknown(kLanguageVariable, "xx");
    // "xx" names no language, so the choice falls back to the system's. That depends on the
    // machine, hence the comparison with SystemLanguage() rather than a fixed language.
    EXPECT_EQ(ChooseLanguage(), SystemLanguage());
}

TEST(StringTable, LoadsByIdInItsLanguage)
{
    const CStringTable english(kTable, LanguageId::English);
    const CStringTable japanese(kTable, LanguageId::Japanese);
    EXPECT_EQ(english.Text(1), QStringLiteral("One"));
    EXPECT_EQ(japanese.Text(1), QString::fromUtf8("一"));
    EXPECT_EQ(japanese.Text(2), QStringLiteral("Two"));
    EXPECT_EQ(japanese.Text(7), QString::fromUtf8("%s と %s"));

    // Filled beforehand so that a failed Load that cleared or overwrote its output would show.
    QString text = QStringLiteral("untouched");
    EXPECT_FALSE(english.Load(3, text));
    EXPECT_EQ(text, QStringLiteral("untouched"));
    EXPECT_TRUE(english.Text(3).isEmpty());
}

} // namespace
