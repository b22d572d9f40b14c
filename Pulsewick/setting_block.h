#pragma once
// One engine for the settings records: each record is a table of its fields (key in the
// settings text file, value name in the settings store, kind, default) and a block (its
// opening and closing lines, its section in the store). Writing, reading and the store
// all walk the table.
#include <algorithm>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "Pulsewick/setting_text.h"
#include "platform/format.h"
#include "platform/name_chars.h"
#include "platform/names.h"
#include "platform/numbers.h"
#include "platform/user_settings.h"

enum class SettingKind {
    Text,   // taken as it is
    Number, // a 32-bit number (atol)
    Byte,   // a number kept in one byte (atoi); a value that does not fit is refused
};

template <typename Record>
struct SettingField {
    const char* fileKey;   // "Baudrate"
    const char* valueName; // "m_Baudrate"
    SettingKind kind;
    std::string Record::*text = nullptr;
    int Record::*number = nullptr;
    uint8_t Record::*byte = nullptr;
    int defaultNumber = 0;
    const char* defaultText = "";
    // Where a number's text is kept as it was read, for a message that quotes it.
    std::string Record::*asRead = nullptr;
};

template <typename Record>
struct SettingBlock {
    const char* startLine;
    const char* endLine;
    bool trimLines; // lines inside the block are trimmed and empty ones skipped
    const char* section;
    std::span<const SettingField<Record>> fields;
};

enum class BlockReadResult {
    Read,
    NoStartLine,     // the record is unchanged
    ValueOutOfRange, // a byte field's value does not fit; the record is unchanged
};

// What every settings record does through its table (Record::Block()).
template <typename Record>
struct SettingRecord {
    // Appends the record's block of the settings text file.
    void WriteBlock(std::string& text) const;
    // Reads the record's block; the record changes only when the result is Read.
    BlockReadResult ReadBlock(const std::vector<std::string>& lines);
    // Writes the values into a save of the settings store (CUserSettings::WriteTogether
    // gives it, so that a save is one rewrite); false at the first that fails.
    bool SaveToRegistry(const CUserSettings& save) const;
    // Reads the values from the settings store, each with its default.
    void LoadFromRegistry(const CUserSettings& store);
};

// Appends the block's lines, each ended by CR LF.
template <typename Record>
void WriteSettingBlock(const SettingBlock<Record>& block, const Record& record, std::string& text)
{
    text += std::string(block.startLine) + "\r\n";
    for (const auto& f : block.fields) {
        switch (f.kind) {
        case SettingKind::Text:
            text += Format("%s = %s", f.fileKey, (record.*f.text).c_str());
            break;
        case SettingKind::Number:
            text += Format("%s = %d", f.fileKey, record.*f.number);
            break;
        case SettingKind::Byte:
            text += Format("%s = %d", f.fileKey, static_cast<int>(record.*f.byte));
            break;
        }
        text += "\r\n";
    }
    text += std::string(block.endLine) + "\r\n";
}

// The "key = value" lines of one block as found in a file, not yet taken into a record.
template <typename Record>
struct BlockValues {
    bool found = false; // the block's opening line is there
    bool fits = true;   // every byte field's value fits in a byte
    std::vector<std::pair<const SettingField<Record>*, std::string>> values;

    BlockReadResult Result() const
    {
        return !found ? BlockReadResult::NoStartLine : fits ? BlockReadResult::Read : BlockReadResult::ValueOutOfRange;
    }
};

// Finds the block's opening line from the start of the file and takes its "key = value"
// lines up to its closing line or the end of the file. A line belongs to the first field
// whose key it begins with.
template <typename Record>
BlockValues<Record> ParseSettingBlock(const SettingBlock<Record>& block, const std::vector<std::string>& lines)
{
    BlockValues<Record> parsed;
    size_t i = 0;
    while (i < lines.size() && !EqualsNoCase(lines[i], block.startLine))
        ++i;
    if (i == lines.size())
        return parsed;
    parsed.found = true;
    for (++i; i < lines.size(); ++i) {
        const std::string_view line = block.trimLines ? TrimSettingLine(lines[i]) : std::string_view(lines[i]);
        if (block.trimLines && line.empty())
            continue;
        if (EqualsNoCase(line, block.endLine))
            break;
        for (const auto& f : block.fields) {
            if (!line.starts_with(f.fileKey))
                continue;
            // A line ends at its first zero byte, as the file and the store write a value. In a
            // trimmed block, a value that ends in white space, '=' or '"' could not come back
            // from the block's own text (its lines are trimmed, then its values): it ends before.
            const size_t zero = FindInName(line, std::string_view("\0", 1));
            std::string value = ExtractSettingValue(line.substr(0, std::min(zero, line.size())), f.fileKey);
            if (block.trimLines)
                value = std::string(TrimSettingValueEnd(value));
            if (f.kind == SettingKind::Byte) {
                const int32_t number = ParseLong32(value);
                parsed.fits = parsed.fits && number >= 0 && number <= UINT8_MAX;
            }
            parsed.values.emplace_back(&f, std::move(value));
            break;
        }
    }
    return parsed;
}

// Takes the values into the record in the order of their lines, so the last line of a
// key counts. Only for values that all fit.
template <typename Record>
void ApplySettingBlock(const BlockValues<Record>& parsed, Record& record)
{
    for (const auto& [f, value] : parsed.values) {
        switch (f->kind) {
        case SettingKind::Text:
            record.*f->text = value;
            break;
        case SettingKind::Number:
            record.*f->number = ParseLong32(value);
            if (f->asRead)
                record.*f->asRead = value;
            break;
        case SettingKind::Byte:
            record.*f->byte = static_cast<uint8_t>(ParseLong32(value));
            break;
        }
    }
}

// Writes the values in table order, stopping at the first failure.
template <typename Record>
bool SaveSettingBlock(const SettingBlock<Record>& block, const Record& record, const CUserSettings& store)
{
    for (const auto& f : block.fields) {
        bool written = false;
        switch (f.kind) {
        case SettingKind::Text:
            written = store.WriteString(block.section, f.valueName, record.*f.text);
            break;
        case SettingKind::Number:
            written = store.WriteInt(block.section, f.valueName, record.*f.number);
            break;
        case SettingKind::Byte:
            written = store.WriteInt(block.section, f.valueName, record.*f.byte);
            break;
        }
        if (!written)
            return false;
    }
    return true;
}

// Reads every value; a missing one, and a byte field's value that does not fit, take the
// field's default.
template <typename Record>
void LoadSettingBlock(const SettingBlock<Record>& block, Record& record, const CUserSettings& store)
{
    for (const auto& f : block.fields) {
        switch (f.kind) {
        case SettingKind::Text:
            record.*f.text = store.ReadString(block.section, f.valueName).value_or(f.defaultText);
            break;
        case SettingKind::Number:
            record.*f.number = store.ReadInt(block.section, f.valueName).value_or(f.defaultNumber);
            if (f.asRead)
                record.*f.asRead = std::to_string(record.*f.number);
            break;
        case SettingKind::Byte: {
            const int32_t number = store.ReadInt(block.section, f.valueName).value_or(f.defaultNumber);
            record.*f.byte = static_cast<uint8_t>(number >= 0 && number <= UINT8_MAX ? number : f.defaultNumber);
            break;
        }
        }
    }
}

template <typename Record>
void SettingRecord<Record>::WriteBlock(std::string& text) const
{
    WriteSettingBlock(Record::Block(), static_cast<const Record&>(*this), text);
}

template <typename Record>
BlockReadResult SettingRecord<Record>::ReadBlock(const std::vector<std::string>& lines)
{
    const BlockValues<Record> parsed = ParseSettingBlock(Record::Block(), lines);
    if (parsed.Result() == BlockReadResult::Read)
        ApplySettingBlock(parsed, static_cast<Record&>(*this));
    return parsed.Result();
}

template <typename Record>
bool SettingRecord<Record>::SaveToRegistry(const CUserSettings& save) const
{
    return SaveSettingBlock(Record::Block(), static_cast<const Record&>(*this), save);
}

template <typename Record>
void SettingRecord<Record>::LoadFromRegistry(const CUserSettings& store)
{
    LoadSettingBlock(Record::Block(), static_cast<Record&>(*this), store);
}
