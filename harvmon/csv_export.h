#pragma once
// The histogram and trend CSV export of the shown key in replay, without windows: the items of
// the shown type registered with a data object, every replay file read into the replay store,
// the key's stored records fed to the object, and the object's CSV written. It runs on a
// thread of its own; what it has to say to windows goes out through the given callbacks, which
// must only queue.
#include <cstdint>
#include <functional>
#include <span>
#include <string>

#include "dll/exports/exports.h"
#include "harvmon/csv_output.h"
#include "harvmon/csv_texts.h"
#include "harvmon/writer_failure.h"

class CResultStore;
class CSetupDllBinder;
class CTrendData;
struct ReplayPageRead;
struct ReplayState;

// The progress messages of the export (the numbers the output notice knows them by).
enum CsvExportMessage : int {
    CSV_EXPORT_STEP_SETUP = 0x0400 + 2002,   // (first item index of the type, items in the list)
    CSV_EXPORT_STEP_OUTPUT = 0x0400 + 2003,  // (0, range end), from the CSV writers
    CSV_EXPORT_STEP_ACQUIRE = 0x0400 + 2004, // (0, pages to read)
    CSV_EXPORT_STEP_TOTAL = 0x0400 + 2005,   // (0, records + records / 10)
    CSV_EXPORT_PROGRESS = 0x0400 + 2006,     // (position, 0)
};

// 0 saved; CSV_EXPORT_HISTOGRAM_CANCELLED or CSV_EXPORT_TREND_CANCELLED; any other value
// failed (the data object's own result: no histogram, no items, the file not written, ...).
using CsvExportResult = int;
inline constexpr CsvExportResult CSV_EXPORT_SAVED = 0;
inline constexpr CsvExportResult CSV_EXPORT_HISTOGRAM_CANCELLED = 2;
inline constexpr CsvExportResult CSV_EXPORT_TREND_CANCELLED = 7;

struct CsvExportRequest {
    // The item list of the display and the index of the shown type's first item in it (-1
    // when the type has none); the items from there on up to the first of another type count.
    std::span<const ResultItemDef> items;
    int firstItem = -1;
    int station = 0;
    int type = 0;
    // The replay, read on to its end by the export; the page shown stays the one shown.
    ReplayState* replay = nullptr;
    int pageSize = 1000;
    const CSetupDllBinder* binder = nullptr;
    CResultStore* store = nullptr;
    const CsvCancelFlag* cancel = nullptr;
    // Each progress message as it happens (may be empty).
    std::function<void(int message, intptr_t wParam, intptr_t lParam)> post;
    // The shown page read again after the replay was read to its end, to be shown (may be empty).
    std::function<void(const ReplayPageRead& page)> showPage;
    TextLanguage language = TextLanguage::English;
    std::string path;
    // Where given, why the file could not be written, when it could not; it must live until
    // the export returns.
    WriterFailure* failure = nullptr;
};

// The histogram of the key, on a data object of its own.
CsvExportResult ExportHistogramCsv(const CsvExportRequest& request);
// The trend of the key on the given trend data, whose item lists are emptied first.
CsvExportResult ExportTrendCsv(const CsvExportRequest& request, CTrendData& trend);
