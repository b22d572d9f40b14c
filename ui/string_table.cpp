/*
 * Language choices come from the platform's message language functions and are mapped to table
 * ids; texts are then found by a linear search over entries that the table views but doesn't own.
 */
#include "ui/string_table.h"

#include <algorithm>

namespace {

LanguageId IdOf(MessageLanguage language)
{
    return language == MessageLanguage::Japanese ? LanguageId::Japanese : LanguageId::English;
}

} // namespace

std::optional<LanguageId> ParseLanguage(std::string_view text)
{
    const std::optional<MessageLanguage> language = ParseMessageLanguage(text);
    return language ? std::optional<LanguageId>(IdOf(*language)) : std::nullopt;
}

LanguageId SystemLanguage()
{
    return IdOf(EnvironmentMessageLanguage());
}

LanguageId ChooseLanguage()
{
    return IdOf(ChosenMessageLanguage());
}

bool CStringTable::Load(uint32_t id, QString& text) const
{
    // With duplicate ids the first entry wins.
    const auto found = std::find_if(entries_.begin(), entries_.end(), [id](const StringEntry& e) { return e.id == id; });
    if (found == entries_.end())
        return false;
    // An entry without Japanese text falls back to its English one. On a missing id `text` stays
    // untouched, which is why Text returns an empty string.
    const char* chosen = language_ == LanguageId::Japanese && found->japanese ? found->japanese : found->english;
    text = QString::fromUtf8(chosen);
    return true;
}

QString CStringTable::Text(uint32_t id) const
{
    QString text;
    Load(id, text);
    return text;
}
