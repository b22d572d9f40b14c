#pragma once
// What the sensor takes from the PC's request data: plain fields, the text fields of a frame
// that carries a file's bytes with the bytes behind them, and a file that comes in blocks, joined block by block. Nothing here
// touches the disk.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// A decimal number of at most `digits` digits and nothing else (no sign, no blank).
std::optional<long> SimDecimal(std::string_view text, size_t digits);

// The fields of a request's data: none for no data; nullopt when the data is not fields each
// behind a comma with a comma after the last.
std::optional<std::vector<std::string>> SimSplitFields(std::string_view data);

struct SimFileData {
    std::vector<std::string_view> fields; // the text fields in order
    std::string_view bytes;               // the file bytes behind them
    size_t fieldsLength = 0;              // how much of the data the fields take, the comma behind the last included
};

// Splits request data ",F1,...,Fn,BYTES," into n text fields and the bytes (which may hold
// commas). The last field counts the bytes: nullopt when it is no decimal number, when the
// bytes behind it are not that many, or when the data does not end in the one comma behind them.
std::optional<SimFileData> SplitFileData(std::string_view data, size_t fields);

// One file coming in blocks on one connection, as the PC sends it: block 0 first, then each
// index in order, every block but the last one full (kSimBlockSize bytes), the last holding
// the rest (an empty file is one block of no bytes), the count the same in every block.
class SimBlockJoin {
public:
    enum class Take { refused, more, complete };

    // Adds one block of the file `key` (what names it: the command and the name). A block 0
    // starts the file afresh, whatever came before; a block that breaks the rules is refused
    // and drops the file it belongs to.
    Take Add(const std::string& key, std::string_view countField, std::string_view indexField, std::string_view bytes);
    // The joined bytes, once Add said complete.
    std::string TakeFile();
    void Drop();

private:
    std::string key_;
    long count_ = 0;
    long next_ = 0; // 0: no file under way
    std::string bytes_;
};
