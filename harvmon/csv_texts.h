#pragma once
// The texts of gleanor's string table that go into its histogram and trend CSV files, in
// English and Japanese. They are kept as UTF-8 and written as code page 932 bytes, converted
// once on first use.
#include <cstdint>
#include <span>
#include <string>

// The language of the string tables (the window layer's numbers).
enum class TextLanguage : uint16_t {
    English = 1033,
    Japanese = 1041,
};

enum HarvMonCsvString : uint32_t {
    IDS_CSV_MODEL_NO = 2066,        // "Model No,": an item without model text
    IDS_CSV_MODULE = 2068,          // "Modure%d,": the module number
    IDS_CSV_SAMPLING_PERIOD = 2069, // "Sampling Period"
    IDS_CSV_RESULT_DATE = 2075,     // "Result Date"
    IDS_CSV_RESULT_TIME = 2076,     // "Result Time"
};

// One entry of the table; the texts are UTF-8.
struct CsvStringEntry {
    uint32_t id;
    const char* english;
    const char* japanese;
};
std::span<const CsvStringEntry> HarvMonCsvStrings();

// The text in code page 932; empty for an id the table lacks.
const std::string& CsvText(uint32_t id, TextLanguage language);
// String 2068 with the module number in place of its "%d".
std::string CsvModuleText(int module, TextLanguage language);
