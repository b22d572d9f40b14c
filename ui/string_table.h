#pragma once
// A program's string table in English (1033) and Japanese (1041). The language is the one the
// conversion library speaks as well (platform/language.h): forced by RDA410_LANGUAGE, else the
// environment's messages language; a program loads its texts by id.
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include <QString>

#include "platform/language.h"

enum class LanguageId : uint16_t {
    English = 1033,
    Japanese = 1041,
};

// The language a text names ("1033" or "en...", "1041" or "ja..."); nullopt for any other text.
std::optional<LanguageId> ParseLanguage(std::string_view text);
// The environment's messages language (EnvironmentMessageLanguage).
LanguageId SystemLanguage();
// The forced language when the variable names one, else the environment's (ChosenMessageLanguage).
LanguageId ChooseLanguage();

// One string of a table; the texts are UTF-8.
struct StringEntry {
    uint32_t id;
    const char* english;
    const char* japanese;
};

class CStringTable {
public:
    CStringTable(std::span<const StringEntry> entries, LanguageId language)
        : entries_(entries), language_(language)
    {
    }

    LanguageId Language() const { return language_; }
    std::span<const StringEntry> Entries() const { return entries_; }

    // False when the table has no string of that id.
    bool Load(uint32_t id, QString& text) const;
    // The string, or an empty text when the table has none of that id.
    QString Text(uint32_t id) const;

private:
    std::span<const StringEntry> entries_;
    LanguageId language_;
};
