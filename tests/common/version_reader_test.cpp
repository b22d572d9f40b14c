// The version reader on hand-built files: an ELF file's section table and the version
// record's fields placed at the offsets their layouts give.
#include <gtest/gtest.h>

#include "common/little_endian.h"
#include "common/version_reader.h"
#include "platform/files.h"
#include "platform/version_record.h"
#include "tests/support/temp_folder.h"

namespace {

void Append16(std::string& out, uint16_t value)
{
    unsigned char bytes[2];
    PutLe16(bytes, value);
    out.append(reinterpret_cast<const char*>(bytes), 2);
}

void Append32(std::string& out, uint32_t value)
{
    unsigned char bytes[4];
    PutLe32(bytes, value);
    out.append(reinterpret_cast<const char*>(bytes), 4);
}

void Put64(std::string& out, size_t at, uint64_t value)
{
    PutLe32(reinterpret_cast<unsigned char*>(out.data() + at), static_cast<uint32_t>(value));
    PutLe32(reinterpret_cast<unsigned char*>(out.data() + at + 4), static_cast<uint32_t>(value >> 32));
}

void Put32(std::string& out, size_t at, uint32_t value)
{
    PutLe32(reinterpret_cast<unsigned char*>(out.data() + at), value);
}

void Put16(std::string& out, size_t at, uint16_t value)
{
    PutLe16(reinterpret_cast<unsigned char*>(out.data() + at), value);
}

struct Block {
    std::string name; // eight characters
    std::vector<std::pair<std::string, std::string>> entries;
};

// A version record: magic, size, counts, translations, blocks.
std::string Record(const std::vector<std::pair<uint16_t, uint16_t>>& translations, const std::vector<Block>& blocks)
{
    std::string body;
    for (const auto& [language, codePage] : translations) {
        Append16(body, language);
        Append16(body, codePage);
    }
    for (const Block& b : blocks) {
        body += b.name;
        Append16(body, static_cast<uint16_t>(b.entries.size()));
        for (const auto& [key, value] : b.entries) {
            Append16(body, static_cast<uint16_t>(key.size()));
            Append16(body, static_cast<uint16_t>(value.size()));
            body += key + value;
        }
    }
    std::string record = "RDAVREC1";
    Append32(record, static_cast<uint32_t>(16 + body.size()));
    Append16(record, static_cast<uint16_t>(translations.size()));
    Append16(record, static_cast<uint16_t>(blocks.size()));
    return record + body;
}

// A 64-bit little-endian ELF file with the named sections and a section name table.
struct ElfFile {
    std::string bytes;
    size_t tableOffset = 0;
    // Offset of field `at` in section header `index`.
    size_t SectionField(size_t index, size_t at) const { return tableOffset + index * 64 + at; }
};

ElfFile BuildElf(const std::vector<std::pair<std::string, std::string>>& sections)
{
    ElfFile elf;
    std::string& out = elf.bytes;
    out.assign(64, '\0');
    out.replace(0, 7, "\x7f" "ELF\x02\x01\x01");
    Put16(out, 16, 1);  // relocatable
    Put16(out, 18, 62); // x86-64
    Put32(out, 20, 1);
    Put16(out, 0x34, 64);
    std::string names(1, '\0');
    std::vector<std::pair<size_t, size_t>> places; // offset and size of each section
    std::vector<uint32_t> nameOffsets;
    for (const auto& [name, data] : sections) {
        nameOffsets.push_back(static_cast<uint32_t>(names.size()));
        names += name + '\0';
        places.emplace_back(out.size(), data.size());
        out += data;
    }
    nameOffsets.push_back(static_cast<uint32_t>(names.size()));
    names += std::string(".shstrtab") + '\0';
    places.emplace_back(out.size(), names.size());
    out += names;
    while (out.size() % 8)
        out += '\0';
    elf.tableOffset = out.size();
    const size_t count = sections.size() + 2; // the null section, ours, the name table
    out.append(count * 64, '\0');
    for (size_t i = 1; i < count; ++i) {
        Put32(out, elf.SectionField(i, 0), nameOffsets[i - 1]);
        Put32(out, elf.SectionField(i, 4), i + 1 == count ? 3 : 1); // string table or program bits
        Put64(out, elf.SectionField(i, 24), places[i - 1].first);
        Put64(out, elf.SectionField(i, 32), places[i - 1].second);
    }
    Put64(out, 0x28, elf.tableOffset);
    Put16(out, 0x3A, 64);
    Put16(out, 0x3C, static_cast<uint16_t>(count));
    Put16(out, 0x3E, static_cast<uint16_t>(count - 1));
    return elf;
}

const std::string kSection(version_record::kSectionName);

class VersionReader : public ::testing::Test {
protected:
    std::string VersionOf(const std::string& bytes)
    {
        const std::string path = folder_.Path() + "program";
        EXPECT_TRUE(WriteWholeFile(path, bytes));
        return GetProductVersion(path);
    }
    TempFolder folder_;
};

TEST_F(VersionReader, FirstTranslationThatHasAProductVersion)
{
    const Block japanese{"041103a4", {{"FileVersion", "9.9"}}};
    const Block english{"040904e4", {{"CompanyName", "x"}, {"ProductVersion", "2.1.0"}}};
    const Block german{"040704e4", {{"ProductVersion", "3.0"}}};
    const struct {
        std::string record;
        std::string version;
    } cases[] = {
        {Record({{0x0411, 932}, {0x0409, 1252}}, {japanese, english}), "2.1.0"},
        {Record({{0x0409, 1252}, {0x0407, 1252}}, {german, english}), "2.1.0"}, // translation order counts
        {Record({{0x0407, 1252}, {0x0409, 1252}}, {german, english}), "3.0"},
        {Record({{0x0412, 949}, {0x0409, 1252}}, {english}), "2.1.0"}, // a translation without a block
        {Record({{0x0409, 0x04E4}}, {{"040904E4", {{"productversion", "1.5"}}}}), "1.5"}, // names without case
        {Record({}, {english}), ""},
        {Record({{0x0411, 932}}, {japanese}), ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ProductVersionFromRecord(c.record), c.version);
        EXPECT_EQ(VersionOf(BuildElf({{".text", "code"}, {kSection, c.record}}).bytes), c.version);
    }
}

TEST_F(VersionReader, MalformedRecordsGiveNoVersion)
{
    const std::string good = Record({{0x0409, 1252}}, {{"040904e4", {{"ProductVersion", "1.0"}}}});
    ASSERT_EQ(ProductVersionFromRecord(good), "1.0");
    auto with = [&](size_t at, uint16_t value) {
        std::string r = good;
        Put16(r, at, value);
        return r;
    };
    const size_t entryAt = 16 + 4 + 8 + 2; // header, one translation, block name, entry count
    const std::string cases[] = {
        "",
        good.substr(0, 15),
        "RDAVREC2" + good.substr(8),
        with(8, static_cast<uint16_t>(good.size() + 1)), // size beyond the section
        with(8, 15),                                     // size below the header
        with(12, 2000),                                  // translations beyond the record
        with(14, 2),                                     // a second block that is not there
        with(16 + 4 + 8, 2),                             // a second entry that is not there
        with(entryAt, 200),                              // key longer than the record
        with(entryAt + 2, 200),                          // value longer than the record
        good.substr(0, good.size() - 1),                 // cut by one byte
    };
    for (const std::string& record : cases)
        EXPECT_EQ(ProductVersionFromRecord(record), "") << ::testing::PrintToString(record);
}

TEST_F(VersionReader, StampedRecordReadsBack)
{
    constexpr auto stamp = version_record::BuildStamp("4.5.6");
    const std::string bytes(reinterpret_cast<const char*>(stamp.data()), stamp.size());
    EXPECT_EQ(ProductVersionFromRecord(bytes), "4.5.6");
    EXPECT_EQ(bytes.substr(0, 8), "RDAVREC1");
    EXPECT_EQ(Le16(stamp.data() + 16), 0x0411); // Japanese first
    EXPECT_EQ(Le16(stamp.data() + 18), 932);
    EXPECT_EQ(bytes.substr(24, 8), "041103a4");
}

TEST_F(VersionReader, FilesWithoutARecord)
{
    const std::string record = Record({{0x0409, 1252}}, {{"040904e4", {{"ProductVersion", "1.0"}}}});
    EXPECT_EQ(GetProductVersion(folder_.Path() + "missing"), "");
    EXPECT_EQ(GetProductVersion(""), "");
    EXPECT_EQ(GetProductVersion(folder_.Path()), ""); // a folder
    EXPECT_EQ(VersionOf("just text, " + record), "");  // no ELF file, record or not
    EXPECT_EQ(VersionOf(BuildElf({{".text", "code"}}).bytes), "");
    EXPECT_EQ(VersionOf(BuildElf({{".rda410_versions", record}}).bytes), ""); // the name must match whole
}

TEST_F(VersionReader, DamagedElfFilesAreReadWithinBounds)
{
    const std::string record = Record({{0x0409, 1252}}, {{"040904e4", {{"ProductVersion", "1.0"}}}});
    const ElfFile elf = BuildElf({{kSection, record}});
    ASSERT_EQ(VersionOf(elf.bytes), "1.0");
    auto patched = [&](size_t at, uint64_t value, int width) {
        std::string bytes = elf.bytes;
        if (width == 2)
            Put16(bytes, at, static_cast<uint16_t>(value));
        else if (width == 4)
            Put32(bytes, at, static_cast<uint32_t>(value));
        else
            Put64(bytes, at, value);
        return bytes;
    };
    // Each case breaks one thing the reader relies on.
    const std::string cases[] = {
        elf.bytes.substr(0, 40),                        // header cut short
        elf.bytes.substr(0, elf.bytes.size() - 1),      // section table cut short
        std::string(elf.bytes).replace(4, 1, "\x01"),   // 32-bit class
        std::string(elf.bytes).replace(5, 1, "\x02"),   // big-endian
        patched(0x28, elf.bytes.size(), 8),             // table beyond the file
        patched(0x28, UINT64_MAX - 10, 8),              // table offset that wraps
        patched(0x3A, 40, 2),                           // entries too small
        patched(0x3C, 0, 2),                            // no sections
        patched(0x3E, 9, 2),                            // name table index beyond the count
        patched(elf.SectionField(1, 24), 1u << 30, 8),  // our section beyond the file
        patched(elf.SectionField(1, 32), UINT64_MAX, 8), // our section's size wraps
        patched(elf.SectionField(1, 0), 5000, 4),       // its name beyond the name table
        patched(elf.SectionField(1, 4), 8, 4),          // no bytes in the file (NOBITS)
        patched(elf.SectionField(2, 32), 3, 4),         // name table cut inside our name
    };
    for (const std::string& bytes : cases)
        EXPECT_EQ(VersionOf(bytes), "");
}

TEST_F(VersionReader, BuiltBinariesCarryTheProjectVersion)
{
    EXPECT_EQ(GetProductVersion(RDA410SP_LIBRARY_PATH), PROJECT_VERSION_TEXT);
    EXPECT_EQ(GetOwnProductVersion(), PROJECT_VERSION_TEXT);
    EXPECT_EQ(GetProductVersion(COMMON_TEST_PROGRAM_PATH), ""); // built without a record
}

} // namespace
