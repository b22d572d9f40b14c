#pragma once
// The text form of setting data: one "key=value" line per leaf field, the key builder,
// the line writers and readers, and the key map that holds one text file for reading.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/stdio_file.h"

// Key to value of one text file; keys compare exactly, and a later equal key replaces the
// value of the earlier one. The map can hold the text it is read from (Hold) and then keeps
// its keys and values as views into that text: a record's read looks up a key for every
// field, and a file holds thousands of lines, so neither the map's fill nor a lookup
// allocates per entry. Keys and values from anywhere else are copied into the map's own
// store. A record is read in the order it was written, so a lookup first tries the entry
// after the one found last, and hashes the key only when that is another key.
class ParamKeyMap {
public:
    using Entry = std::pair<std::string_view, std::string_view>;

    ParamKeyMap() = default;
    ParamKeyMap(std::initializer_list<Entry> entries);
    ParamKeyMap(const ParamKeyMap& other);
    ParamKeyMap& operator=(const ParamKeyMap& other);
    ParamKeyMap(ParamKeyMap&& other) noexcept;
    ParamKeyMap& operator=(ParamKeyMap&& other) noexcept;
    ~ParamKeyMap();

    // Empties the map, and takes text, which Set may then point into; returns the text as held.
    std::string_view Hold(std::string text);
    void clear();

    // Stores value under key (replacing the value of an equal key); copies what does not lie
    // inside the held text.
    void Set(std::string_view key, std::string_view value);
    // The value under key, or nullptr.
    const std::string_view* Find(std::string_view key) const;
    // The value under the key AssignParamKey makes of prefix, name and indices, or nullptr. The
    // key is built only when the entry after the one found last is not it.
    const std::string_view* FindKey(std::string_view prefix, std::string_view name, int i = -1, int j = -1) const;
    bool Contains(std::string_view key) const { return Find(key) != nullptr; }

    bool empty() const { return entries_.empty(); }
    size_t size() const { return entries_.size(); }
    // The entries, each key once, in the order the keys first came.
    std::vector<Entry>::const_iterator begin() const { return entries_.begin(); }
    std::vector<Entry>::const_iterator end() const { return entries_.end(); }

    // The same keys with the same values, in whatever order.
    friend bool operator==(const ParamKeyMap& a, const ParamKeyMap& b);

private:
    bool Held(std::string_view part) const;
    std::string_view Own(std::string_view part);
    void SizeSlots(size_t entries); // room for at least entries, every entry placed anew
    const std::string_view* FindHashed(std::string_view key) const;

    std::unique_ptr<std::string> text_;        // the held text (on the heap: views survive a move)
    std::vector<Entry> entries_;               // each key once
    std::vector<uint64_t> slots_;              // open addressing: the key's hash in the high half, the
                                               // entry's number + 1 in the low half; 0 for a free slot
    std::vector<std::unique_ptr<char[]>> own_; // copies of keys and values from outside the text
    char* ownAt_ = nullptr;                    // the free end of the last block of own_
    size_t ownLeft_ = 0;                       // and its length
    mutable std::atomic<uint32_t> next_{0};    // the entry after the one found last (only a guess)
};

// Reader results.
enum ParamReadResult : int {
    kParamFound = 0,
    kParamNotFound = 1,   // target unchanged
    kParamBadArgs = 2,    // empty key part or missing target/map: nothing looked up
};

// prefix "." name ["_" i] ["_" j]; without the "." when prefix is empty.
std::string MakeParamKey(const std::string& prefix, const std::string& name, int i = -1, int j = -1);
// The same key written over out (whose buffer is reused: lookups build a key per field).
void AssignParamKey(std::string& out, std::string_view prefix, std::string_view name, int i = -1, int j = -1);

// Writers: 1 when the line was written, 0 (nothing written) on an empty prefix or name
// or a missing value or file. "_" index is added only for index >= 0.
int WriteParamString(const std::string& prefix, const std::string& name, const char* value, CStdioFile* out,
                     int index = -1);
int WriteParamInt(const std::string& prefix, const std::string& name, int value, CStdioFile* out, int index = -1);
int WriteParamBool(const std::string& prefix, const std::string& name, uint8_t value, CStdioFile* out,
                   int index = -1);
int WriteParamDouble(const std::string& prefix, const std::string& name, double value, CStdioFile* out,
                     int index = -1);
int WriteParamFloat(const std::string& prefix, const std::string& name, float value, CStdioFile* out,
                    int index = -1);
int WriteParamLine(const std::string& key, const char* value, CStdioFile* out);
// The line of the key AssignParamKey makes of prefix, name and indices, written as one piece
// without a key string of its own (a record writes a line for every field); 0 (nothing
// written) when that key is empty or out is missing.
int WriteParamKeyLine(std::string_view prefix, std::string_view name, int i, int j, std::string_view value,
                      CStdioFile* out);

// Readers: assign the target only when the key is found (ParamReadResult).
int ReadParamString(const std::string& prefix, const std::string& name, std::string* target, const ParamKeyMap* map,
                    int index = -1);
int ReadParamInt(const std::string& prefix, const std::string& name, int* target, const ParamKeyMap* map,
                 int index = -1);
int ReadParamBool(const std::string& prefix, const std::string& name, uint8_t* target, const ParamKeyMap* map,
                  int index = -1);
int ReadParamDouble(const std::string& prefix, const std::string& name, double* target, const ParamKeyMap* map,
                    int index = -1);
int ReadParamFloat(const std::string& prefix, const std::string& name, float* target, const ParamKeyMap* map,
                   int index = -1);
int ReadParamLine(const std::string& key, std::string* target, const ParamKeyMap* map);

// Value encodings shared by the writers and readers above and by the record engine.
std::string FormatParamBool(uint8_t value);    // "TRUE" / "FALSE"
uint8_t ParseParamBool(std::string_view text); // 0 for exactly "FALSE", else 1
std::string FormatParamDouble(double value);   // "%f" of value x 1000.0
double ParseParamDouble(std::string_view text); // atof(text) / 1000, written again as the same text

// Empties the map, then stores every line of the file (ParseParamKeyText: of the text): key before the first "=" (leading
// "=" skipped), value after it; a later equal key wins; nothing is trimmed; a line
// without "=" carries no key and is skipped.
void ReadParamKeyMap(CStdioFile* in, ParamKeyMap* map);
void ParseParamKeyLine(std::string_view line, ParamKeyMap* map);
// The same over a whole text held in memory (the map emptied first, then holding the text),
// its lines cut as CStdioFile::ReadString cuts them.
void ParseParamKeyText(std::string text, ParamKeyMap* map);
// A line's key and value as the key map stores them; false for a line that carries no key.
bool SplitParamKeyLine(std::string_view line, std::string_view& key, std::string_view& value);


// Calls visit with each line of text: cut at each "\n", a "\r" before it dropped, no empty
// line after a final "\n" (as CStdioFile::ReadString reads a text in memory).
template <typename Visit>
void ForEachTextLine(std::string_view text, Visit visit)
{
    size_t pos = 0;
    while (pos < text.size()) {
        const size_t nl = text.find('\n', pos);
        std::string_view line = text.substr(pos, (nl == std::string_view::npos ? text.size() : nl) - pos);
        if (nl != std::string_view::npos && !line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        visit(line);
        pos = nl == std::string_view::npos ? text.size() : nl + 1;
    }
}
