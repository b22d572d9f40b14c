#pragma once
// The document writers' field reader: a field named by its key in the table of the
// record's converter, resolved once while compiling (a wrong key fails the build), read as
// a PC-order value from a record image in either byte order. Nothing is converted in place:
// the caller's image never changes and every value is turned round exactly once, as read.
//
//   constexpr DocField kInvert = DocFieldAt(kSetCaribrationTable, "Invert", kSetCaribrationAt);
//   const DocRecord typ(data, size, swap);
//   const int64_t invert = typ.Int(kInvert.Element(camera));
//
// A field whose bytes reach past the image's size (or past its block) reads 0, or "" for a
// text; a text stops at its NUL and never runs past its field.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "dll/engine/field_access.h"

// Label 1772: the empty value of an enumeration whose stored value has no caption.
inline constexpr int kLabelNoCaption = 1772;

// A field of a block that starts at blockAt in the image the writer receives (the module
// table at 0 of the object-type file, the scale block at 226,816, ...).
struct DocField {
    FieldRef ref;
    uint32_t blockAt = 0;

    // One element of a whole array by the indices its key carries; outside the array a
    // field that reads 0.
    constexpr DocField Element(int i, int j = -1) const { return DocField{ref.Element(i, j), blockAt}; }
    constexpr uint32_t Offset() const { return blockAt + ref.Offset(); }
    // The same field of a block that lies bytes further on (element n of an array of records).
    constexpr DocField Shifted(uint32_t bytes) const { return DocField{ref, blockAt + bytes}; }
};

consteval DocField DocFieldAt(const RecordTable& table, std::string_view path, uint32_t blockAt = 0)
{
    return DocField{FieldAt(table, path), blockAt};
}

// The field at path of the block that the owner's row blockPath holds (a block read by a
// converter of its own, whose table the owner's path does not reach into).
consteval DocField DocFieldAt(const RecordTable& owner, std::string_view blockPath, const RecordTable& table,
                              std::string_view path)
{
    return DocField{FieldAt(table, path), FieldAt(owner, blockPath).Offset()};
}

// A record image as a writer receives it: the bytes, how many there are, and the byte-order
// flag (exactly 1: the sensor's order).
class DocRecord {
public:
    DocRecord(const void* data, uint32_t size, uint8_t swap)
        : data_(static_cast<const uint8_t*>(data)), size_(data ? size : 0), swap_(swap)
    {
    }

    const uint8_t* Data() const { return data_; }
    uint32_t Size() const { return size_; }
    uint8_t Swap() const { return swap_; }

    // An integer, flag, bit-field word or enumeration code, sign- or zero-extended as its
    // table type says.
    int64_t Int(const DocField& field) const;
    // A float or double field.
    double Real(const DocField& field) const;
    // The first four bytes of a field as a signed 32-bit word in the image's byte order:
    // for a row read by a converter of its own that stores a 32-bit code (a screen
    // identifier); 0 when the four bytes pass the image.
    int64_t Word32(const DocField& field) const;
    // A text field's characters up to its NUL, at most its size.
    std::string Text(const DocField& field) const;

    // The size bytes at offset as a record of their own (a module's parameter block), in the
    // same byte order; what lies past this image is left out.
    DocRecord Part(uint32_t offset, uint32_t size) const;

private:
    // The field with the bytes it may read limited to this image.
    FieldRef Bounded(const DocField& field) const;

    const uint8_t* data_;
    uint32_t size_;
    uint8_t swap_;
};

// Caption tables: a stored value and the label that names it; a value without a row
// prints label 1772. Shared tables are defined once, beside the writers that use them.
struct DocCaption {
    int64_t value;
    int label;
};

int DocCaptionOf(std::span<const DocCaption> captions, int64_t value);
