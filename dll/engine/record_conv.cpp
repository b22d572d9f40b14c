/*
 * Converts the fixed 16-bit and 32-bit fields at the start of a record in place. The public bodies
 * differ mainly in the offset and count they hand to two file-local loops, which load, swap and
 * store one value at a time. The bit-field body works on its single word directly.
 */
#include "dll/engine/record_conv.h"

#include "dll/engine/byte_order.h"

namespace {

// Swaps count 16-bit values from byte first on, two bytes apart; returns the last one.
int SwapShorts(void* data, size_t first, size_t count)
{
    auto* bytes = static_cast<unsigned char*>(data);
    uint16_t value = 0;
    for (size_t i = 0; i < count; ++i) {
        value = SwapShort(LoadField<uint16_t>(bytes + first + 2 * i));
        StoreField(bytes + first + 2 * i, value);
    }
    // The cast sign-extends: a last value of 0xFF80 returns as -128.
    return static_cast<int16_t>(value);
}

// Swaps count adjacent 32-bit values from the start of data, which must hold 4 * count bytes;
// count 4 covers bytes 0 to 15.
int SwapLongs(void* data, size_t count)
{
    auto* bytes = static_cast<unsigned char*>(data);
    uint32_t value = 0;
    for (size_t i = 0; i < count; ++i) {
        value = SwapLong(LoadField<uint32_t>(bytes + 4 * i));
        StoreField(bytes + 4 * i, value);
    }
    return static_cast<int32_t>(value);
}

} // namespace

// Never touches data, so EnumFieldSwapBytes can use it for byte-wide codes.
int CRecordConv::SwapNothing(void*, int, int)
{
    return 0;
}

int CRecordConv::SwapOneShort(void* data, int, int)
{
    return SwapShorts(data, 0, 1);
}

int CRecordConv::SwapSecondShort(void* data, int, int)
{
    return SwapShorts(data, 2, 1);
}

int CRecordConv::SwapTwoShorts(void* data, int, int)
{
    return SwapShorts(data, 0, 2);
}

int CRecordConv::SwapThreeShorts(void* data, int, int)
{
    return SwapShorts(data, 0, 3);
}

int CRecordConv::SwapFourShorts(void* data, int, int)
{
    return SwapShorts(data, 0, 4);
}

int CRecordConv::SwapFiveShorts(void* data, int, int)
{
    return SwapShorts(data, 0, 5);
}

int CRecordConv::SwapSixShorts(void* data, int, int)
{
    return SwapShorts(data, 0, 6);
}

int CRecordConv::SwapOneLong(void* data, int, int)
{
    return SwapLongs(data, 1);
}

int CRecordConv::SwapTwoLongs(void* data, int, int)
{
    return SwapLongs(data, 2);
}

int CRecordConv::SwapFourLongs(void* data, int, int)
{
    return SwapLongs(data, 4);
}

int CRecordConv::SwapBitFieldWord(void* data, int, int)
{
    // Bit fields take ReverseBitsPerByte here, not the SwapLong used for whole numbers.
    const uint32_t word = ReverseBitsPerByte(LoadField<uint32_t>(data));
    StoreField(data, word);
    return static_cast<int32_t>(word);
}
