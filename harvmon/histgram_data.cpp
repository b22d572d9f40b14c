/*
 * Counts how often each measured value occurs per station and type, and writes the counts as CSV
 * text. Items must be defined with AddItemDef first; AddRecord then walks a record along that list
 * and raises one bin per value, and WriteCsv and Histgrams read the result. Definitions and counts
 * lie in separate maps under the same StationTypeKey, so either can be cleared without the other.
 * The time span is shared by all keys, so a file's heading covers the records of every station and
 * type counted since ClearBins.
 */
#include "harvmon/histgram_data.h"

#include <cerrno>
#include <algorithm>
#include <cmath>

#include "harvmon/result_data.h"
#include "platform/files.h"
#include "platform/format.h"

namespace {

// The first two pieces of a heading line carry no comma: each becomes a blank.
std::string WithoutCommas(std::string text)
{
    std::replace(text.begin(), text.end(), ',', ' ');
    return text;
}

} // namespace

void CHistgramData::AddItemDef(int station, int type, const ResultItemDef& item)
{
    // operator[] makes an empty pointer for a new key, and the reference lets the list be put
    // straight into the map.
    std::unique_ptr<CResultItemList>& list = itemLists_[StationTypeKey(station, type)];
    if (!list)
        list = std::make_unique<CResultItemList>();
    ResultItemDef stamped = item;
    stamped.type = type;
    list->AddItem(stamped);
}

HistgramItem& CHistgramData::ItemHistgram(KeyHistgrams& key, size_t index, const ResultItemDef& item)
{
    // New slots are null, meaning not looked up yet. Index 4 in a vector of size 2 makes it 5
    // long.
    if (key.byIndex.size() <= index)
        key.byIndex.resize(index + 1, nullptr);
    // The kept pointer stays good while the vectors grow, because each histogram is its own heap
    // object owned by `items`.
    if (HistgramItem* known = key.byIndex[index])
        return *known;
    const std::string name = FieldText(item.name);
    const std::string model = FieldText(item.modelNo);
    // Two indices with the same module number, name and model share one histogram. This lookup
    // also finds the earlier counts again after ClearItems has emptied `byIndex`.
    std::unique_ptr<HistgramItem>& histgram = key.items[ItemKey(item.moduleNo, name, model)];
    if (!histgram) {
        histgram = std::make_unique<HistgramItem>();
        // Heading texts and format numbers come from the first item seen under the key; a later
        // item with the same key does not change them.
        histgram->module = item.moduleNo;
        histgram->moduleName = FieldText(item.moduleName);
        histgram->model = model;
        histgram->name = name;
        histgram->width = item.columnFrom;
        histgram->decimals = item.columnTo;
        key.order.push_back(histgram.get());
    }
    key.byIndex[index] = histgram.get();
    return *histgram;
}

void CHistgramData::CountTime(const SystemTime& arrival)
{
    const int64_t seconds = CalendarSeconds(arrival);
    // A zero date means that no record has been counted yet, so the first arrival is taken
    // whatever its value. Records may arrive out of order, which is why both ends are compared.
    if (IsZeroDate(firstTime_) || seconds < CalendarSeconds(firstTime_))
        firstTime_ = arrival;
    if (seconds > CalendarSeconds(lastTime_))
        lastTime_ = arrival;
}

int CHistgramData::AddRecord(int station, int type, const char* data, uint32_t length, const SystemTime& arrival)
{
    const std::string key = StationTypeKey(station, type);
    const auto list = itemLists_.find(key);
    if (list == itemLists_.end())
        return 1;
    // The entry is made before any value is seen. A key whose records held no countable value is
    // thus known to WriteCsv, which writes an empty file for it instead of answering
    // HISTGRAM_CSV_NO_HISTGRAM.
    KeyHistgrams& histgrams = histgrams_[key];
    const std::span<const char> bytes(data, data ? length : 0);
    WalkResultData(list->second->Items(), bytes, [&](size_t index, const ResultItemDef& item, double value) {
        // A NaN is neither less nor greater than any key, so the map would take it for equal to a
        // bin it meets and raise that bin's count. A new bin starts at 0 and becomes 1 here.
        if (!std::isnan(value))
            ++ItemHistgram(histgrams, index, item).bins[value];
        return true;
    });
    CountTime(arrival);
    return 0;
}

int CHistgramData::WriteCsv(const HistgramCsvRequest& request)
{
    const auto found = histgrams_.find(StationTypeKey(request.station, request.type));
    if (found == histgrams_.end())
        return HISTGRAM_CSV_NO_HISTGRAM;
    const std::vector<HistgramItem*>& items = found->second.order;
    const TextLanguage language = request.language;

    std::string text;
    if (!items.empty()) {
        const SystemTime& a = firstTime_;
        const SystemTime& b = lastTime_;
        text += Format("%s:%04d/%02d/%02d %02d:%02d:%02d - %04d/%02d/%02d %02d:%02d:%02d",
                       CsvText(IDS_CSV_SAMPLING_PERIOD, language).c_str(), a.year, a.month, a.day, a.hour, a.minute,
                       a.second, b.year, b.month, b.day, b.hour, b.minute, b.second);
        text += kCsvLineEnd;
    }
    if (request.progress)
        request.progress->StepOutput(static_cast<int>(items.size()));

    int result = HISTGRAM_CSV_WRITTEN;
    for (size_t index = 0; index < items.size() && result == HISTGRAM_CSV_WRITTEN; ++index) {
        const HistgramItem& item = *items[index];
        text += WithoutCommas(CsvModuleText(item.module, language));
        // A model of "-1" stands for none and is replaced by a fixed text in the chosen language.
        text += WithoutCommas(item.model == "-1" ? CsvText(IDS_CSV_MODEL_NO, language) : item.model + " ");
        text += item.moduleName + "-" + item.name;
        text += kCsvLineEnd;
        for (const auto& [value, count] : item.bins) {
            AppendValueText(text, value, item.width, item.decimals);
            text += Format(",%d", count);
            text += kCsvLineEnd;
            // The flag is tested after each value line, so a long item can be stopped midway, and
            // again after each item, which covers items without bins.
            if (CancelRequested(request.cancel)) {
                result = HISTGRAM_CSV_CANCELLED;
                break;
            }
        }
        if (result != HISTGRAM_CSV_WRITTEN)
            break;
        text += kCsvLineEnd;
        if (CancelRequested(request.cancel))
            result = HISTGRAM_CSV_CANCELLED;
        else if (request.progress)
            request.progress->Progress(static_cast<int>(index));
    }
    // A cancelled file is not written: the file there stays as it was (the whole file is
    // replaced at once, so none is left half written). One that cannot be written is
    // reported as such, never as written.
    if (result == HISTGRAM_CSV_CANCELLED)
        return result;
    if (!WriteWholeFile(request.path, text)) {
        // errno is saved at once, before another call can change it.
        const int error = errno;
        if (request.failure)
            *request.failure = WholeFileFailure(request.path, error);
        return HISTGRAM_CSV_NOT_WRITTEN;
    }
    return result;
}

void CHistgramData::ClearItems()
{
    itemLists_.clear();
    // Item indices mean other items from now on.
    for (auto& [key, histgrams] : histgrams_)
        histgrams.byIndex.clear();
}

void CHistgramData::ClearBins()
{
    histgrams_.clear();
    // The zeroed first time is what makes CountTime start a new span with the next record.
    firstTime_ = SystemTime{};
    lastTime_ = SystemTime{};
}

std::vector<const HistgramItem*> CHistgramData::Histgrams(int station, int type) const
{
    const auto found = histgrams_.find(StationTypeKey(station, type));
    if (found == histgrams_.end())
        return {};
    // The pointers still belong to this object and are dead after ClearBins.
    return {found->second.order.begin(), found->second.order.end()};
}
