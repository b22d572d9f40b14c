#pragma once
// A program's string table in English (1033) and Japanese (1041). The language follows the
// system's unless the environment variable forces one; a program loads its texts by id.
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include <QString>

enum class LanguageId : uint16_t {
    English = 1033,
    Japanese = 1041,
};

// "1033" or "en...", "1041" or "ja..." force the language of every string table.
inline constexpr const char* kLanguageVariable = "RDA410_LANGUAGE";

// The language a text names; nullopt for any other text.
std::optional<LanguageId> ParseLanguage(std::string_view text);
// Japanese when the system's language is Japanese, else English.
LanguageId SystemLanguage();
// The forced language when the variable names one, else the system's.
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
