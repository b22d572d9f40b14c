#include "platform/language.h"

#include <cstdlib>

namespace {

// The value of a variable; empty when it is not set.
std::string_view Variable(const char* name)
{
    const char* value = std::getenv(name);
    return value ? std::string_view(value) : std::string_view();
}

// The C locale under any of its names ("C", "C.UTF-8", "POSIX"), or none at all: texts of no
// language, whatever LANGUAGE lists.
bool IsCLocale(std::string_view locale)
{
    return locale.empty() || locale == "C" || locale.starts_with("C.") || locale == "POSIX";
}

MessageLanguage JapaneseOrEnglish(std::string_view text)
{
    return text.starts_with("ja") ? MessageLanguage::Japanese : MessageLanguage::English;
}

} // namespace

std::optional<MessageLanguage> ParseMessageLanguage(std::string_view text)
{
    if (text == "1033" || text.starts_with("en"))
        return MessageLanguage::English;
    if (text == "1041" || text.starts_with("ja"))
        return MessageLanguage::Japanese;
    return std::nullopt;
}

MessageLanguage EnvironmentMessageLanguage()
{
    std::string_view locale;
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"})
        if (locale = Variable(name); !locale.empty())
            break;
    if (IsCLocale(locale))
        return MessageLanguage::English;
    // LANGUAGE is a list of languages by preference ("ja:en"): its first entry decides.
    std::string_view languages = Variable("LANGUAGE");
    while (!languages.empty()) {
        const size_t colon = languages.find(':');
        if (const std::string_view entry = languages.substr(0, colon); !entry.empty())
            return JapaneseOrEnglish(entry);
        languages = colon == std::string_view::npos ? std::string_view() : languages.substr(colon + 1);
    }
    return JapaneseOrEnglish(locale);
}

MessageLanguage ChosenMessageLanguage()
{
    if (const auto forced = ParseMessageLanguage(Variable(kLanguageVariable)))
        return *forced;
    return EnvironmentMessageLanguage();
}
