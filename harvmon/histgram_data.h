#pragma once
// Per station and type and per measurement item, how often each distinct value occurred, in
// bins kept sorted by value, with the time span of the counted records; written as the
// histogram CSV file. Used from one thread at a time.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "dll/exports/exports.h"
#include "harvmon/csv_output.h"
#include "harvmon/csv_texts.h"
#include "harvmon/writer_failure.h"
#include "harvmon/result_item_list.h"
#include "platform/system_time.h"

// The histogram of one item (key "%03d_%s_%s": module number, item name, model text).
struct HistgramItem {
    std::map<double, int32_t> bins; // value to count, ascending
    int32_t module = 0;
    std::string moduleName;
    std::string model;
    std::string name;
    int32_t width = 0;    // the item's format numbers
    int32_t decimals = 0;
};

struct HistgramCsvRequest {
    int station = 0;
    int type = 0;
    std::string path;
    const CsvCancelFlag* cancel = nullptr; // may be none
    CsvProgress* progress = nullptr;       // may be none
    TextLanguage language = TextLanguage::English;
    WriterFailure* failure = nullptr;      // where given, why the file could not be written
};

enum HistgramCsvResult : int {
    HISTGRAM_CSV_WRITTEN = 0,
    HISTGRAM_CSV_NO_HISTGRAM = 1, // no record was counted for the key
    HISTGRAM_CSV_CANCELLED = 2,
    HISTGRAM_CSV_NOT_WRITTEN = 3, // the file could not be written
};

class CHistgramData {
public:
    CHistgramData() = default;
    CHistgramData(const CHistgramData&) = delete;
    CHistgramData& operator=(const CHistgramData&) = delete;

    // Appends the item to the key's item list (made on first use), stamped with the type.
    void AddItemDef(int station, int type, const ResultItemDef& item);
    // Counts the values of one record's data: 1 and nothing done when the key has no item
    // list, else 0. A NaN is not counted (it has no place among ordered bins); infinities are.
    int AddRecord(int station, int type, const char* data, uint32_t length, const SystemTime& arrival);
    // Writes the key's histograms anew (HistgramCsvResult); a cancelled write leaves the
    // file as it was.
    int WriteCsv(const HistgramCsvRequest& request);

    void ClearItems();
    // Frees every histogram and zeroes both times.
    void ClearBins();

    const SystemTime& FirstTime() const { return firstTime_; }
    const SystemTime& LastTime() const { return lastTime_; }
    // The key's histograms in the order their items were first counted; empty without any.
    std::vector<const HistgramItem*> Histgrams(int station, int type) const;

private:
    struct KeyHistgrams {
        std::map<std::string, std::unique_ptr<HistgramItem>> items;
        std::vector<HistgramItem*> order; // first-seen order
        // The histogram of each item index, found once: values never format their key.
        std::vector<HistgramItem*> byIndex;
    };

    HistgramItem& ItemHistgram(KeyHistgrams& key, size_t index, const ResultItemDef& item);
    void CountTime(const SystemTime& arrival);

    std::map<std::string, std::unique_ptr<CResultItemList>> itemLists_;
    std::map<std::string, KeyHistgrams> histgrams_;
    SystemTime firstTime_;
    SystemTime lastTime_;
};
