#include "ui/string_table.h"

#include <algorithm>
#include <cstdlib>

#include <QLocale>

std::optional<LanguageId> ParseLanguage(std::string_view text)
{
    if (text == "1033" || text.starts_with("en"))
        return LanguageId::English;
    if (text == "1041" || text.starts_with("ja"))
        return LanguageId::Japanese;
    return std::nullopt;
}

LanguageId SystemLanguage()
{
    return QLocale::system().language() == QLocale::Japanese ? LanguageId::Japanese : LanguageId::English;
}

LanguageId ChooseLanguage()
{
    if (const char* forced = std::getenv(kLanguageVariable); forced && *forced)
        if (const auto language = ParseLanguage(forced))
            return *language;
    return SystemLanguage();
}

bool CStringTable::Load(uint32_t id, QString& text) const
{
    const auto found = std::find_if(entries_.begin(), entries_.end(), [id](const StringEntry& e) { return e.id == id; });
    if (found == entries_.end())
        return false;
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
