/*
 * Reads typed values out of a record image that stays unchanged. The integer, real and text
 * getters first cut the field to the bytes the image holds, then pass it to a typed reader; Word32
 * does its own bounds check and byte assembly.
 */
#include "dll/document/doc_field.h"

#include <algorithm>

FieldRef DocRecord::Bounded(const DocField& field) const
{
    // The block must start below size_, or the subtraction further down would wrap to a huge
    // limit.
    if (!field.ref || !data_ || field.blockAt >= size_)
        return FieldRef{};
    FieldRef bounded = field.ref;
    // The end counts from the block's start: with 100 bytes and a block at 80, an end of 32
    // becomes 20.
    bounded.end = std::min<uint32_t>(bounded.end, size_ - field.blockAt);
    return bounded;
}

int64_t DocRecord::Int(const DocField& field) const
{
    const FieldRef bounded = Bounded(field);
    return bounded ? ReadInt(data_ + field.blockAt, bounded, swap_) : 0;
}

int64_t DocRecord::Word32(const DocField& field) const
{
    // Held in 64 bits so that adding 4 cannot wrap.
    const uint64_t at = field.Offset();
    if (!field.ref || !data_ || at + 4 > size_)
        return 0;
    const uint8_t* b = data_ + at;
    const uint32_t word = swap_ == 1 ? (uint32_t{b[0]} << 24 | uint32_t{b[1]} << 16 | uint32_t{b[2]} << 8 | b[3])
                                     : (uint32_t{b[3]} << 24 | uint32_t{b[2]} << 16 | uint32_t{b[1]} << 8 | b[0]);
    return static_cast<int32_t>(word);
}

double DocRecord::Real(const DocField& field) const
{
    const FieldRef bounded = Bounded(field);
    return bounded ? ReadReal(data_ + field.blockAt, bounded, swap_) : 0.0;
}

std::string DocRecord::Text(const DocField& field) const
{
    const FieldRef bounded = Bounded(field);
    return bounded ? ReadText(data_ + field.blockAt, bounded) : std::string();
}

DocRecord DocRecord::Part(uint32_t offset, uint32_t size) const
{
    if (!data_ || offset >= size_)
        return DocRecord(nullptr, 0, swap_);
    // Comparing with the remainder avoids an overflow in offset + size.
    return DocRecord(data_ + offset, std::min(size, size_ - offset), swap_);
}

int DocCaptionOf(std::span<const DocCaption> captions, int64_t value)
{
    for (const DocCaption& c : captions)
        if (c.value == value)
            return c.label;
    return kLabelNoCaption;
}
