#pragma once
// Little-endian numbers at byte offsets of a buffer, as the file formats store them. The
// caller checks the bounds; these only assemble bytes (no alignment needed).
#include <cstdint>
#include <string_view>

inline uint16_t Le16(const unsigned char* p)
{
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}

inline uint32_t Le32(const unsigned char* p)
{
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
           (static_cast<uint32_t>(p[3]) << 24);
}

inline uint64_t Le64(const unsigned char* p)
{
    return static_cast<uint64_t>(Le32(p)) | (static_cast<uint64_t>(Le32(p + 4)) << 32);
}

inline void PutLe16(unsigned char* p, uint16_t value)
{
    p[0] = static_cast<unsigned char>(value);
    p[1] = static_cast<unsigned char>(value >> 8);
}

inline void PutLe32(unsigned char* p, uint32_t value)
{
    PutLe16(p, static_cast<uint16_t>(value));
    PutLe16(p + 2, static_cast<uint16_t>(value >> 16));
}

// A read-only byte range with checked reads: every accessor answers false (or an empty
// view) instead of reading past the end.
class ByteView {
public:
    ByteView() = default;
    explicit ByteView(std::string_view bytes) : bytes_(bytes) {}

    size_t size() const { return bytes_.size(); }
    bool Has(uint64_t offset, uint64_t length) const
    {
        return offset <= bytes_.size() && length <= bytes_.size() - offset;
    }
    bool U16(uint64_t offset, uint16_t& value) const { return Has(offset, 2) && (value = Le16(At(offset)), true); }
    bool U32(uint64_t offset, uint32_t& value) const { return Has(offset, 4) && (value = Le32(At(offset)), true); }
    bool U64(uint64_t offset, uint64_t& value) const { return Has(offset, 8) && (value = Le64(At(offset)), true); }
    // The bytes at offset, or an empty view when they are not all there.
    std::string_view Bytes(uint64_t offset, uint64_t length) const
    {
        return Has(offset, length) ? bytes_.substr(offset, length) : std::string_view();
    }

private:
    const unsigned char* At(uint64_t offset) const
    {
        return reinterpret_cast<const unsigned char*>(bytes_.data()) + offset;
    }
    std::string_view bytes_;
};
