/*
 * Rearranges the bytes or bits of one value at a time; the floating-point conversions reorder
 * integer words with SwapLong and only then reinterpret the bits.
 */
#include "dll/engine/byte_order.h"

#include <utility>

uint16_t SwapShort(uint16_t value)
{
    return static_cast<uint16_t>((value >> 8) | (value << 8));
}

uint32_t SwapLong(uint32_t value)
{
    return (value >> 24) | ((value >> 8) & 0x0000FF00u) | ((value << 8) & 0x00FF0000u) | (value << 24);
}

uint32_t ReverseBitsPerByte(uint32_t word)
{
    // Exchange nibbles, then bit pairs, then neighbouring bits, inside every byte at once.
    word = ((word >> 4) & 0x0F0F0F0Fu) | ((word & 0x0F0F0F0Fu) << 4);
    word = ((word >> 2) & 0x33333333u) | ((word & 0x33333333u) << 2);
    word = ((word >> 1) & 0x55555555u) | ((word & 0x55555555u) << 1);
    return word;
}

double BigEndianToDouble(uint32_t first, uint32_t second)
{
    // The first word holds sign and exponent, so it becomes the high half: 0x0000F03F and 0 give
    // 0x3FF0000000000000, which is 1.0.
    const uint64_t bits = (static_cast<uint64_t>(SwapLong(first)) << 32) | SwapLong(second);
    return std::bit_cast<double>(bits);
}

float BigEndianToFloat(uint32_t word)
{
    return std::bit_cast<float>(SwapLong(word));
}

void ReverseBytes(void* data, size_t size)
{
    auto* bytes = static_cast<unsigned char*>(data);
    // j stays one past the byte to swap, so size 0 needs no subtraction that could wrap; an odd
    // middle byte stays.
    for (size_t i = 0, j = size; i + 1 < j; ++i, --j)
        std::swap(bytes[i], bytes[j - 1]);
}
