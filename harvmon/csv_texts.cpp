#include "harvmon/csv_texts.h"

#include <map>
#include <utility>

#include "platform/cp932.h"
#include "platform/format.h"

namespace {

constexpr CsvStringEntry kStrings[] = {
    {IDS_CSV_MODEL_NO, "Model No,", "モデルNo,"},
    {IDS_CSV_MODULE, "Modure%d,", "モジュール%d,"},
    {IDS_CSV_SAMPLING_PERIOD, "Sampling Period", "計測期間"},
    {IDS_CSV_RESULT_DATE, "Result Date", "計測日"},
    {IDS_CSV_RESULT_TIME, "Result Time", "計測時間"},
};

using Cp932Table = std::map<std::pair<uint32_t, TextLanguage>, std::string>;

Cp932Table ConvertTable()
{
    Cp932Table table;
    for (const CsvStringEntry& entry : kStrings) {
        table[{entry.id, TextLanguage::English}] = entry.english;
        // Every text of the table is in code page 932 (a test holds their bytes).
        table[{entry.id, TextLanguage::Japanese}] = Utf8ToCp932(entry.japanese).value_or(std::string());
    }
    return table;
}

} // namespace

std::span<const CsvStringEntry> HarvMonCsvStrings()
{
    return kStrings;
}

const std::string& CsvText(uint32_t id, TextLanguage language)
{
    static const Cp932Table table = ConvertTable();
    static const std::string none;
    const auto found = table.find({id, language});
    return found == table.end() ? none : found->second;
}

std::string CsvModuleText(int module, TextLanguage language)
{
    std::string text = CsvText(IDS_CSV_MODULE, language);
    // The number replaces the "%d" alone: the text is never used as a format.
    const size_t mark = text.find("%d");
    if (mark != std::string::npos)
        text.replace(mark, 2, Format("%d", module));
    return text;
}
