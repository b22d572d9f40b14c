#pragma once
// Byte order of the setting data: the sensor keeps its records big-endian, the PC works
// little-endian. Every conversion here is a pure rearrangement of bytes or bits: nothing is
// tested, rounded or normalised, so every bit pattern (NaNs and infinities included) passes.
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

static_assert(std::endian::native == std::endian::little, "the PC side of the data is little-endian");

// The value with its two bytes exchanged.
uint16_t SwapShort(uint16_t value);
// The value with its four bytes in reverse order (12 34 56 78 becomes 78 56 34 12).
uint32_t SwapLong(uint32_t value);
// The word with the bit order reversed inside each of its four bytes, the bytes in place:
// the conversion of a bit-field word between the two orders (1 becomes 128).
uint32_t ReverseBitsPerByte(uint32_t word);
// first and second: the first and the last four bytes of a big-endian double, each read as
// a PC-order word. Returns the double whose eight bytes are those bytes reversed.
double BigEndianToDouble(uint32_t first, uint32_t second);
// word: the four bytes of a big-endian float read as a PC-order word; returns the float
// whose four bytes are those bytes reversed.
float BigEndianToFloat(uint32_t word);

// Reverses the order of size bytes in place.
void ReverseBytes(void* data, size_t size);

// Unaligned access to the fields of a record, in the PC's byte order; records are byte
// buffers and their fields need not be aligned.
template <class T>
T LoadField(const void* at)
{
    T value;
    std::memcpy(&value, at, sizeof value);
    return value;
}

template <class T>
void StoreField(void* at, T value)
{
    std::memcpy(at, &value, sizeof value);
}
