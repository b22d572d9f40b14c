#pragma once
// The language of the texts that the programs and the conversion library show: one choice
// for both, so that a box of the library never speaks another language than the window it
// stands in. RDA410_LANGUAGE decides when it names a language; else the messages language of
// the environment, ranked as the C library and Qt rank it: the first entry of LANGUAGE where
// the locale is not the C locale, then LC_ALL, LC_MESSAGES and LANG (the first one set and not
// empty). Japanese when that names Japanese, else English.
#include <optional>
#include <string_view>

enum class MessageLanguage { English, Japanese };

// "1033" or "en...", "1041" or "ja..." force the language of every text.
inline constexpr const char* kLanguageVariable = "RDA410_LANGUAGE";

// The language a text names ("1033", "en", "en_US.UTF-8", "1041", "ja", "ja_JP.UTF-8");
// nullopt for any other text.
std::optional<MessageLanguage> ParseMessageLanguage(std::string_view text);
// The messages language of the environment, RDA410_LANGUAGE aside.
MessageLanguage EnvironmentMessageLanguage();
// The forced language when RDA410_LANGUAGE names one, else the environment's.
MessageLanguage ChosenMessageLanguage();
