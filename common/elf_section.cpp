/*
 * Looks up one named section in an ELF file and hands back its bytes. The file header gives the
 * place of the section table, one entry of that table gives the place of the name strings, and the
 * entries are then walked until a name matches. Each read depends on numbers from the one before,
 * so the order is fixed. FileReader bounds the reads by the file size, and ByteView bounds the
 * fields taken from what was read.
 */
#include "common/elf_section.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "common/little_endian.h"
#include "platform/files.h"

namespace {

// ELF64 layout: the offsets of the fields read here.
constexpr size_t kElfHeaderSize = 64;
constexpr size_t kShoff = 0x28, kShentsize = 0x3A, kShnum = 0x3C, kShstrndx = 0x3E;
constexpr size_t kSectionHeaderSize = 64;
constexpr size_t kShName = 0, kShType = 4, kShOffset = 24, kShSize = 32;
constexpr uint32_t kSectionNoBits = 8; // SHT_NOBITS: no bytes in the file
// Anything the reader takes into memory is bounded: section tables and string tables of
// real binaries are far below this.
constexpr uint64_t kMaxRead = 64u << 20;

// Owns the descriptor. size_ stays 0 unless the file opened and is a regular one, so a read of one
// byte or more then fails.
class FileReader {
public:
    explicit FileReader(const std::string& path) : fd_(OpenRegularFile(path, O_RDONLY).Release())
    {
        struct stat st {};
        if (fd_ >= 0 && ::fstat(fd_, &st) == 0 && S_ISREG(st.st_mode))
            size_ = static_cast<uint64_t>(st.st_size);
    }
    ~FileReader()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    // A copy would close the same descriptor a second time.
    FileReader(const FileReader&) = delete;
    FileReader& operator=(const FileReader&) = delete;

    bool Read(uint64_t offset, uint64_t length, std::string& out) const
    {
        // Written as a subtraction because offset + length could wrap around. With size 100 and
        // offset 90, a length of 20 fails against the 10 bytes left.
        if (fd_ < 0 || offset > size_ || length > size_ - offset || length > kMaxRead)
            return false;
        out.assign(length, '\0');
        size_t done = 0;
        // pread may deliver less than asked, so the loop goes on from what is done. A result of 0
        // means the file has ended early; out then holds a partly filled buffer.
        while (done < length) {
            const ssize_t n = ::pread(fd_, out.data() + done, length - done, static_cast<off_t>(offset + done));
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                return false;
            done += static_cast<size_t>(n);
        }
        return true;
    }

private:
    int fd_;
    uint64_t size_ = 0;
};

struct Section {
    uint32_t name = 0;
    uint32_t type = 0;
    uint64_t offset = 0;
    uint64_t size = 0;
};

bool SectionAt(const ByteView& table, size_t index, size_t entrySize, Section& section)
{
    // Entries are stepped by the file's own entry size, which may be larger than the 64 bytes
    // known here. With 64, entry 2 starts at 128 and its offset field at 152.
    const uint64_t base = static_cast<uint64_t>(index) * entrySize;
    return table.U32(base + kShName, section.name) && table.U32(base + kShType, section.type) &&
           table.U64(base + kShOffset, section.offset) && table.U64(base + kShSize, section.size);
}

// The NUL-terminated name at offset in the string table; empty when it runs off the table.
std::string_view NameAt(std::string_view strings, uint32_t offset)
{
    if (offset >= strings.size())
        return {};
    const size_t end = strings.find('\0', offset);
    return end == std::string_view::npos ? std::string_view() : strings.substr(offset, end - offset);
}

} // namespace

bool ReadElfSection(const std::string& path, std::string_view name, std::string& contents)
{
    contents.clear();
    // An empty name would match nameless entries and those whose name cannot be read, since NameAt
    // answers empty for both.
    if (name.empty())
        return false;
    const FileReader file(path);
    std::string header;
    if (!file.Read(0, kElfHeaderSize, header))
        return false;
    // The literal is split because the E of ELF would otherwise be read as a further hex digit of
    // the escape.
    if (header.compare(0, 4, "\x7f" "ELF") != 0 || header[4] != 2 /* 64-bit */ || header[5] != 1 /* little-endian */)
        return false;
    const ByteView elf(header);
    uint64_t tableOffset = 0;
    uint16_t entrySize = 0, count = 0, namesIndex = 0;
    if (!elf.U64(kShoff, tableOffset) || !elf.U16(kShentsize, entrySize) || !elf.U16(kShnum, count) ||
        !elf.U16(kShstrndx, namesIndex))
        return false;
    if (entrySize < kSectionHeaderSize || count == 0 || namesIndex >= count)
        return false;

    std::string tableBytes;
    // Both factors are 16-bit numbers, so the 64-bit product cannot overflow; Read refuses a table
    // above kMaxRead.
    if (!file.Read(tableOffset, static_cast<uint64_t>(count) * entrySize, tableBytes))
        return false;
    const ByteView table(tableBytes);
    Section names;
    std::string strings;
    if (!SectionAt(table, namesIndex, entrySize, names) || names.type == kSectionNoBits ||
        !file.Read(names.offset, names.size, strings))
        return false;

    for (size_t i = 0; i < count; ++i) {
        Section section;
        if (!SectionAt(table, i, entrySize, section) || NameAt(strings, section.name) != name)
            continue;
        // The first entry with the name decides, and later ones of the same name are not tried. A
        // section of size 0 can succeed with empty contents.
        if (section.type != kSectionNoBits && file.Read(section.offset, section.size, contents))
            return true;
        // A failed read may have left bytes behind.
        contents.clear();
        return false;
    }
    return false;
}
