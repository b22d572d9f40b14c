/*
 * Moves single values between a record image and typed variables. The Load and Store functions
 * work on a bare address and leave bounds to their caller. The Read and Write functions take a
 * FieldRef, check its type, let BytesOf check that the bytes lie inside the block and SensorOrder
 * settle the byte order, and then call them. A field that does not qualify is no error: reads give
 * 0 or empty text, and writes change nothing.
 */
#include "dll/engine/field_access.h"

#include <bit>
#include <cstring>

#include "dll/engine/byte_order.h"

namespace field_access_detail {

void KeyPathNotInTable() {}

} // namespace field_access_detail

// ---- Typed values -------------------------------------------------------------------------

int64_t LoadInt(FieldType type, const void* at, bool sensorOrder)
{
    const auto* bytes = static_cast<const uint8_t*>(at);
    switch (type) {
    case FieldType::I8:
        // The cast to int8_t carries the sign: byte 0xFF loads as -1 here and as 255 for U8 and
        // Flag.
        return static_cast<int8_t>(bytes[0]);
    case FieldType::U8:
    case FieldType::Flag:
        return bytes[0];
    case FieldType::I16:
    case FieldType::U16: {
        uint16_t value = LoadField<uint16_t>(at);
        if (sensorOrder)
            value = SwapShort(value);
        // Both arms promote to int, so the sign survives: 0xFFFE gives -2 as I16 and 65534 as U16.
        return type == FieldType::I16 ? static_cast<int16_t>(value) : value;
    }
    case FieldType::I32:
    case FieldType::U32:
    case FieldType::Bits32: {
        uint32_t value = LoadField<uint32_t>(at);
        if (sensorOrder)
            value = type == FieldType::Bits32 ? ReverseBitsPerByte(value) : SwapLong(value);
        // U32 must widen from the unsigned value: 0xFFFFFFFF is 4294967295 as U32 but -1 as I32 or
        // Bits32.
        return type == FieldType::U32 ? static_cast<int64_t>(value) : static_cast<int32_t>(value);
    }
    default:
        return 0;
    }
}

void StoreInt(FieldType type, void* at, int64_t value, bool sensorOrder)
{
    switch (type) {
    case FieldType::I8:
    case FieldType::U8:
    case FieldType::Flag:
        // Higher bits are dropped without a range check, so 300 is stored as 44, and -1 and 255
        // give the same byte.
        static_cast<uint8_t*>(at)[0] = static_cast<uint8_t>(value);
        break;
    case FieldType::I16:
    case FieldType::U16: {
        const auto word = static_cast<uint16_t>(value);
        StoreField(at, sensorOrder ? SwapShort(word) : word);
        break;
    }
    case FieldType::I32:
    case FieldType::U32:
    case FieldType::Bits32: {
        auto word = static_cast<uint32_t>(value);
        // Each of these rearrangements undoes itself, so storing applies the same one as LoadInt
        // and a value survives the round trip.
        if (sensorOrder)
            word = type == FieldType::Bits32 ? ReverseBitsPerByte(word) : SwapLong(word);
        StoreField(at, word);
        break;
    }
    default:
        break;
    }
}

float LoadFloat(const void* at, bool sensorOrder)
{
    const uint32_t bits = LoadField<uint32_t>(at);
    return std::bit_cast<float>(sensorOrder ? SwapLong(bits) : bits);
}

double LoadDouble(const void* at, bool sensorOrder)
{
    // The bytes are reversed in a local copy, which leaves the record untouched and forms the
    // double only once they are in PC order.
    uint8_t bytes[8];
    std::memcpy(bytes, at, sizeof bytes);
    if (sensorOrder)
        ReverseBytes(bytes, sizeof bytes);
    return LoadField<double>(bytes);
}

void StoreFloat(void* at, float value, bool sensorOrder)
{
    const uint32_t bits = std::bit_cast<uint32_t>(value);
    StoreField(at, sensorOrder ? SwapLong(bits) : bits);
}

void StoreDouble(void* at, double value, bool sensorOrder)
{
    StoreField(at, value);
    if (sensorOrder)
        ReverseBytes(at, sizeof value);
}

void SwapValue(FieldType type, void* at)
{
    switch (type) {
    case FieldType::I16:
    case FieldType::U16:
    case FieldType::I32:
    case FieldType::U32:
    case FieldType::Bits32:
        // Reading in sensor order and storing in PC order reverses the bytes once, so the same
        // call converts in either direction, and a second call restores the field.
        StoreInt(type, at, LoadInt(type, at, true), false);
        break;
    case FieldType::Float:
    case FieldType::Double:
        // Reversed as raw bytes, because loading a reversed pattern as a floating-point value
        // could alter a signalling NaN.
        ReverseBytes(at, FixedTypeSize(type));
        break;
    default:
        break;
    }
}

// ---- Typed reader and writer --------------------------------------------------------------

namespace {

bool HoldsInteger(FieldType type)
{
    return IsIntegerType(type) || type == FieldType::Flag;
}

bool SensorOrder(const Field& row, uint8_t swap)
{
    // Both conditions are needed: a row marked as not swapped stays in PC order even in a
    // sensor-order record.
    return swap == 1 && row.swapped;
}

// The element's bytes when width of them lie inside the block that holds the row.
const uint8_t* BytesOf(const void* record, const FieldRef& field, uint32_t width)
{
    if (!field || !record || width == 0)
        return nullptr;
    // Held in 64 bits so that adding the width cannot wrap. With end at 100, a 4-byte value at 96
    // passes and one at 97 gives nullptr.
    const uint64_t offset = field.Offset();
    if (offset + width > field.end)
        return nullptr;
    return static_cast<const uint8_t*>(record) + offset;
}

uint8_t* BytesOf(void* record, const FieldRef& field, uint32_t width)
{
    // Casting const away is valid here because the caller passed a writable record; this way both
    // overloads share one bounds check.
    return const_cast<uint8_t*>(BytesOf(static_cast<const void*>(record), field, width));
}

} // namespace

int64_t ReadInt(const void* record, const FieldRef& field, uint8_t swap)
{
    // An empty FieldRef has no row to ask, so Bytes stands in for its type; BytesOf would also
    // return nullptr for it, and the row is never followed.
    const FieldType type = field ? ValueTypeOf(*field.row) : FieldType::Bytes;
    const uint8_t* at = HoldsInteger(type) ? BytesOf(record, field, FixedTypeSize(type)) : nullptr;
    return at ? LoadInt(type, at, SensorOrder(*field.row, swap)) : 0;
}

double ReadReal(const void* record, const FieldRef& field, uint8_t swap)
{
    const FieldType type = field ? field.row->type : FieldType::Bytes;
    if (type != FieldType::Float && type != FieldType::Double)
        return 0.0;
    const uint8_t* at = BytesOf(record, field, FixedTypeSize(type));
    if (!at)
        return 0.0;
    const bool sensorOrder = SensorOrder(*field.row, swap);
    return type == FieldType::Float ? LoadFloat(at, sensorOrder) : LoadDouble(at, sensorOrder);
}

std::string ReadText(const void* record, const FieldRef& field)
{
    if (!field || field.row->type != FieldType::Text)
        return {};
    const auto* at = reinterpret_cast<const char*>(BytesOf(record, field, field.row->size));
    // strnlen stops at the field's size, so a text that fills its field without a NUL comes back
    // whole and nothing behind it is read.
    return at ? std::string(at, strnlen(at, field.row->size)) : std::string();
}

void WriteInt(void* record, const FieldRef& field, int64_t value, uint8_t swap)
{
    const FieldType type = field ? ValueTypeOf(*field.row) : FieldType::Bytes;
    // The row is followed for its byte order only once BytesOf has returned an address, which
    // implies that the row exists.
    if (uint8_t* at = HoldsInteger(type) ? BytesOf(record, field, FixedTypeSize(type)) : nullptr)
        StoreInt(type, at, value, SensorOrder(*field.row, swap));
}

void WriteReal(void* record, const FieldRef& field, double value, uint8_t swap)
{
    const FieldType type = field ? field.row->type : FieldType::Bytes;
    if (type != FieldType::Float && type != FieldType::Double)
        return;
    uint8_t* at = BytesOf(record, field, FixedTypeSize(type));
    if (!at)
        return;
    if (type == FieldType::Float)
        StoreFloat(at, static_cast<float>(value), SensorOrder(*field.row, swap));
    else
        StoreDouble(at, value, SensorOrder(*field.row, swap));
}

// ---- Union selectors ----------------------------------------------------------------------

int32_t ReadSelector(const SelectorRef& selector, const void* record, uint32_t place, int index, int swapOrFlag)
{
    const bool sensorOrder = selector.order == SelectorOrder::Sensor ||
                             (selector.order == SelectorOrder::AsRecord && swapOrFlag == 1);
    // An index in sensor order is reversed as a full 32-bit word: 16777216 (0x01000000) becomes 1.
    if (selector.IsIndex())
        return sensorOrder ? static_cast<int32_t>(SwapLong(static_cast<uint32_t>(index))) : index;
    // Widths 1 and 2 are zero-extended, while 4 is read as signed. Any other width would also be
    // read as four bytes, so the row must have passed FieldFits, which admits only 1, 2 and 4.
    const FieldType type = selector.width == 1   ? FieldType::U8
                           : selector.width == 2 ? FieldType::U16
                                                 : FieldType::I32;
    return static_cast<int32_t>(
        LoadInt(type, static_cast<const uint8_t*>(record) + selector.OffsetOf(place), sensorOrder));
}
