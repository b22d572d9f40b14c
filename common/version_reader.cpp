/*
 * Pulls the product version text out of the version record stored in a section of an ELF file. The
 * path functions fetch the section's bytes and hand them to ProductVersionFromRecord, which checks
 * the header, parses all string blocks, and only then tries the translations in their stored
 * order. A failure at any step gives an empty string, so a caller cannot tell an absent record
 * from a malformed one.
 */
#include "common/version_reader.h"

#include <optional>
#include <vector>

#include "common/elf_section.h"
#include "common/little_endian.h"
#include "platform/format.h"
#include "platform/names.h"
#include "platform/program_folder.h"
#include "platform/version_record.h"

namespace {

using namespace version_record;

// Both views point into the record's bytes and own nothing, so an entry must not outlive them.
struct Entry {
    std::string_view key;
    std::string_view value;
};

struct StringBlock {
    std::string_view name; // "%04x%04x" of language and code page
    std::vector<Entry> entries;
};

// Walks the string blocks; nullopt as soon as anything would lie outside the record.
std::optional<std::vector<StringBlock>> ReadBlocks(const ByteView& record, uint64_t at, uint16_t blockCount)
{
    std::vector<StringBlock> blocks;
    for (uint16_t b = 0; b < blockCount; ++b) {
        StringBlock block;
        uint16_t entryCount = 0;
        block.name = record.Bytes(at, kBlockNameSize);
        if (block.name.empty() || !record.U16(at + kBlockNameSize, entryCount))
            return std::nullopt;
        at += kBlockNameSize + 2;
        for (uint16_t e = 0; e < entryCount; ++e) {
            uint16_t keyLength = 0, valueLength = 0;
            if (!record.U16(at, keyLength) || !record.U16(at + 2, valueLength) ||
                !record.Has(at + 4, keyLength + valueLength))
                return std::nullopt;
            // Entries are packed without padding: a key of 14 bytes and a value of 5 take 4 + 14 +
            // 5 = 23 bytes.
            block.entries.push_back({record.Bytes(at + 4, keyLength), record.Bytes(at + 4 + keyLength, valueLength)});
            at += 4u + keyLength + valueLength;
        }
        blocks.push_back(std::move(block));
    }
    return blocks;
}

const Entry* FindEntry(const std::vector<StringBlock>& blocks, std::string_view blockName, std::string_view key)
{
    // A block of the right name that lacks the key does not end the search; a later block of that
    // name may still supply it.
    for (const StringBlock& block : blocks) {
        if (!EqualsNoCase(block.name, blockName))
            continue;
        for (const Entry& entry : block.entries)
            if (EqualsNoCase(entry.key, key))
                return &entry;
    }
    return nullptr;
}

} // namespace

std::string ProductVersionFromRecord(std::string_view bytes)
{
    const ByteView section(bytes);
    uint32_t size = 0;
    uint16_t translations = 0, blockCount = 0;
    if (section.Bytes(0, kMagic.size()) != kMagic || !section.U32(8, size) || size < kHeaderSize ||
        size > section.size() || !section.U16(12, translations) || !section.U16(14, blockCount))
        return {};
    const ByteView record(bytes.substr(0, size));
    const uint64_t blocksAt = kHeaderSize + static_cast<uint64_t>(translations) * kTranslationSize;
    // This proves the translation table is present, which is why the loop below ignores the
    // results of its reads.
    if (!record.Has(0, blocksAt))
        return {};
    const auto blocks = ReadBlocks(record, blocksAt, blockCount);
    if (!blocks)
        return {};
    for (uint16_t t = 0; t < translations; ++t) {
        uint16_t language = 0, codePage = 0;
        record.U16(kHeaderSize + t * kTranslationSize, language);
        record.U16(kHeaderSize + t * kTranslationSize + 2, codePage);
        // Language 0x0409 with code page 0x04b0 looks for block "040904b0". An entry with an empty
        // value still ends the search.
        if (const Entry* entry = FindEntry(*blocks, Format("%04x%04x", language, codePage), kProductVersionKey))
            return std::string(entry->value);
    }
    return {};
}

std::string GetProductVersion(const std::string& path)
{
    std::string record;
    if (path.empty() || !ReadElfSection(path, kSectionName, record))
        return {};
    return ProductVersionFromRecord(record);
}

std::string GetOwnProductVersion()
{
    return GetProductVersion(ExecutablePath());
}
