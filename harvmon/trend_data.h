#pragma once
// The result records of each station and type kept for the trend CSV file, in two lists that
// form a double buffer: a writer holds one list's mutex while it writes that list, so records
// added meanwhile go to the other. The lists' mutexes are the process's named mutexes
// "DataList0" and "DataList1", shared with the received-text logger.
#include <array>
#include <atomic>
#include <cstdint>
#include <list>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "dll/exports/exports.h"
#include "harvmon/csv_output.h"
#include "harvmon/csv_texts.h"
#include "harvmon/writer_failure.h"
#include "harvmon/result_item_list.h"
#include "link/received_text_logger.h"
#include "platform/named_sync.h"
#include "platform/system_time.h"

// Set by a CSV writer started as a thread once it has copied what it needs of its request.
inline constexpr const char* kSetupCopyEventName = "SetupCopy";

struct TrendEntry {
    SystemTime arrivalTime;
    std::vector<char> data;
};

struct TrendCsvRequest {
    int station = 0;
    int type = 0;
    std::string path;
    // As a thread the writer appends to an existing file; inline it writes the file anew.
    bool asThread = false;
    // Both may be none; a thread uses them until it ends, so they must live that long.
    const CsvCancelFlag* cancel = nullptr;
    CsvProgress* progress = nullptr;
    TextLanguage language = TextLanguage::English;
    // Where given (and the request is not a thread's), why the file could not be written.
    WriterFailure* failure = nullptr;
};

enum TrendCsvResult : int {
    TREND_CSV_DONE = 0,         // written, or the thread started
    TREND_CSV_RUNNING = 2,      // a CSV thread of this object runs
    TREND_CSV_NO_THREAD = 3,    // the thread could not be started
    TREND_CSV_NOT_WRITTEN = 4,  // the file could not be opened or written
    TREND_CSV_NO_ITEMS = 6,     // no item list for the key
    TREND_CSV_CANCELLED = 7,
};

class CTrendData {
public:
    CTrendData();
    // Asks a running CSV thread to stop and waits for it.
    ~CTrendData();
    CTrendData(const CTrendData&) = delete;
    CTrendData& operator=(const CTrendData&) = delete;

    // Appends the item to the key's item list (made on first use), stamped with the type.
    void AddItemDef(int station, int type, const ResultItemDef& item);
    void ClearItems();

    // Keeps a copy of the record's data: in list 0 when its mutex is free at once, else in
    // list 1 after waiting for that one.
    void AddRecord(int station, int type, const char* data, uint32_t length, const SystemTime& arrival);

    // Writes the key's trend CSV (TrendCsvResult), inline or as a thread: a thread has copied
    // the key's item list when this returns. Writing consumes the key's kept records, a
    // cancelled write too, which leaves the file as it was.
    int WriteCsv(const TrendCsvRequest& request);

    // A CSV thread of this object runs.
    bool IsWriting() const { return running_.load(); }
    // Waits until a CSV thread started by this object has ended; call it from the thread
    // that starts them.
    void JoinCsvThread();

    SystemTime EarliestTime() const;
    // Records of the key kept in list 0 or 1.
    size_t EntryCount(int list, int station, int type) const;

private:
    struct EntryList {
        std::shared_ptr<NamedMutex> mutex;
        std::map<std::string, std::list<TrendEntry>> entries;
    };

    // The writer: run inline or on the CSV thread; `copied` is set once the item list is
    // copied.
    int WriteTrendCsv(const TrendCsvRequest& request, bool append, NamedEvent* copied);
    bool Cancelled(const CsvCancelFlag* cancel) const { return CancelRequested(cancel) || stop_.load(); }

    std::array<EntryList, 2> lists_;
    std::shared_ptr<NamedEvent> setupCopy_;

    mutable std::mutex stateMutex_; // the item lists and the earliest time
    std::map<std::string, std::unique_ptr<CResultItemList>> itemLists_;
    SystemTime earliestTime_;

    std::atomic<bool> running_{false};
    std::atomic<bool> stop_{false};
    std::thread thread_;
};
