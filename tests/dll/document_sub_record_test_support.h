#pragma once
// What the tests of the sub-record and area writers share: record images built field by
// field at the records' offsets in either byte order, and the rows a writer prints for both.
#include <cstring>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "tests/dll/document_test_support.h"

namespace document_test {

// A record image in PC or sensor byte order.
class Image {
public:
    Image(size_t size, bool sensorOrder) : bytes_(size, 0), sensor_(sensorOrder) {}

    Image& I32(size_t at, int32_t value)
    {
        PutI32(bytes_, at, value, sensor_);
        return *this;
    }
    Image& I16(size_t at, int16_t value)
    {
        const auto v = static_cast<uint16_t>(value);
        bytes_.at(at + (sensor_ ? 1 : 0)) = static_cast<uint8_t>(v);
        bytes_.at(at + (sensor_ ? 0 : 1)) = static_cast<uint8_t>(v >> 8);
        return *this;
    }
    Image& U8(size_t at, uint8_t value)
    {
        bytes_.at(at) = value;
        return *this;
    }
    Image& F64(size_t at, double value)
    {
        uint8_t raw[8];
        std::memcpy(raw, &value, 8);
        for (size_t k = 0; k < 8; ++k)
            bytes_.at(at + k) = sensor_ ? raw[7 - k] : raw[k];
        return *this;
    }
    const std::vector<uint8_t>& Bytes() const { return bytes_; }

private:
    std::vector<uint8_t> bytes_;
    bool sensor_;
};

using Build = std::function<Image(bool sensorOrder)>;

// The rows that the image prints in PC order with swap 0; the sensor-order image with swap 1
// must print the same text and stay unchanged.
inline std::vector<Cells> RowsOfBoth(CDocWriter& writer, const Build& build, int level)
{
    const std::vector<uint8_t> pc = build(false).Bytes();
    const std::vector<uint8_t> sensor = build(true).Bytes();
    const std::vector<uint8_t> sensorBefore = sensor;
    const std::string fromPc = WriterText(writer, pc, 0, level);
    EXPECT_EQ(WriterText(writer, sensor, 1, level), fromPc);
    EXPECT_TRUE(sensor == sensorBefore) << "the writer changed the caller's image";
    return ReadCsv(fromPc);
}

inline std::string Bracket(int label)
{
    return "[" + std::string(GetLabelText(label)) + "]";
}

// ---- Byte order and bad input over random records -----------------------------------------

// A writer with the size of its record, printing at level 1, and its converter's conversion
// to the sensor's order.
struct AnyWriter {
    const char* name;
    size_t size;
    std::function<std::string(const uint8_t*, size_t, uint8_t)> print;
    std::function<void(std::vector<uint8_t>&)> swapBytes;
    // Draws the selectors of a PC-order record (shape codes) from the values that have
    // captions, so that random records reach every branch; none leaves the bytes random.
    std::function<void(std::mt19937&, std::vector<uint8_t>&)> drawSelectors = nullptr;
};

template <class Writer, class Conv>
AnyWriter Entry(const char* name)
{
    return AnyWriter{name, Conv::kTable.size,
                     [](const uint8_t* data, size_t size, uint8_t swap) {
                         Writer writer;
                         CStdioFile file;
                         file.OpenMemoryWrite();
                         writer.Write(data, static_cast<UINT>(size), &file, swap, 1);
                         return std::string(file.MemoryText());
                     },
                     [](std::vector<uint8_t>& image) { Conv().SwapBytes(image.data(), 1, -1); }};
}

// Small values make the enumerations and the binarize division hit their captions often.
inline std::vector<uint8_t> RandomRecord(std::mt19937& random, size_t size)
{
    std::vector<uint8_t> image(size);
    for (uint8_t& b : image)
        b = static_cast<uint8_t>(random() % 4 == 0 ? random() : random() % 3);
    return image;
}

// The converter's own conversion to the sensor's order, printed with swap 1, gives the text
// of the PC-order record with swap 0: every field is turned round once, none twice.
inline void ExpectSensorOrderPrintsTheSame(const std::vector<AnyWriter>& writers, unsigned seed)
{
    std::mt19937 random(seed);
    for (const AnyWriter& w : writers) {
        SCOPED_TRACE(w.name);
        for (int round = 0; round < 200; ++round) {
            std::vector<uint8_t> pc = RandomRecord(random, w.size);
            if (w.drawSelectors)
                w.drawSelectors(random, pc);
            std::vector<uint8_t> sensor = pc;
            w.swapBytes(sensor);
            const std::vector<uint8_t> sensorBefore = sensor;
            ASSERT_EQ(w.print(sensor.data(), sensor.size(), 1), w.print(pc.data(), pc.size(), 0)) << round;
            ASSERT_TRUE(sensor == sensorBefore);
        }
    }
}

// Random records in heap buffers of exactly their size and shorter, every swap flag: no
// read outside (the sanitizer build watches), every text ends its line, and no image at
// all prints as a record of zeros.
inline void ExpectRandomRecordsStayInside(const std::vector<AnyWriter>& writers, unsigned seed)
{
    std::mt19937 random(seed);
    for (const AnyWriter& w : writers) {
        SCOPED_TRACE(w.name);
        const std::string zeros = w.print(std::vector<uint8_t>(w.size, 0).data(), w.size, 0);
        for (int round = 0; round < 100; ++round) {
            for (uint8_t swap : {uint8_t{0}, uint8_t{1}, uint8_t{2}}) {
                std::vector<uint8_t> record = RandomRecord(random, w.size);
                if (w.drawSelectors)
                    w.drawSelectors(random, record);
                auto exact = std::make_unique<uint8_t[]>(w.size);
                std::memcpy(exact.get(), record.data(), w.size);
                const std::string text = w.print(exact.get(), w.size, swap);
                ASSERT_FALSE(text.empty());
                ASSERT_EQ(text.back(), '\n');
                const size_t cut = random() % w.size;
                auto shorter = std::make_unique<uint8_t[]>(cut == 0 ? 1 : cut);
                std::memcpy(shorter.get(), record.data(), cut);
                ASSERT_FALSE(w.print(shorter.get(), cut, swap).empty());
            }
        }
        EXPECT_EQ(w.print(nullptr, 0, 0), zeros) << "no image reads as zeros";
    }
}

} // namespace document_test
