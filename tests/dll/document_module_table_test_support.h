#pragma once
// A module table image for the tests of the writers that name other modules: modules put in
// their slots and fields put at their offsets in the blocks, in PC order; the sensor-order
// image is made by the module table converter itself.
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <memory>
#include <random>
#include <vector>

#include "dll/objtype/module_table.h"
#include "tests/dll/document_test_support.h"

namespace document_test {

inline constexpr size_t kModuleTableBytes = 226816;

inline size_t ModuleBlockAt(int slot)
{
    return kModuleBlocksAt + kModuleBlockBytes * static_cast<size_t>(slot);
}

class ModuleTableImage {
public:
    ModuleTableImage() : image_(kModuleTableBytes, 0) {}

    ModuleTableImage& Module(int slot, int32_t type)
    {
        PutModule(image_, slot, "M", type, false);
        return *this;
    }
    ModuleTableImage& I32(int slot, size_t at, int32_t value)
    {
        PutI32(image_, ModuleBlockAt(slot) + at, value, false);
        return *this;
    }
    ModuleTableImage& I16(int slot, size_t at, int16_t value)
    {
        image_.at(ModuleBlockAt(slot) + at) = static_cast<uint8_t>(value);
        image_.at(ModuleBlockAt(slot) + at + 1) = static_cast<uint8_t>(static_cast<uint16_t>(value) >> 8);
        return *this;
    }
    ModuleTableImage& I8(int slot, size_t at, int8_t value)
    {
        image_.at(ModuleBlockAt(slot) + at) = static_cast<uint8_t>(value);
        return *this;
    }
    ModuleTableImage& F64(int slot, size_t at, double value)
    {
        std::memcpy(&image_.at(ModuleBlockAt(slot) + at), &value, 8);
        return *this;
    }
    const std::vector<uint8_t>& Pc() const { return image_; }
    std::vector<uint8_t> Sensor() const
    {
        std::vector<uint8_t> sensor = image_;
        CSetModuleConv().SwapBytes(sensor.data(), 1, -1);
        return sensor;
    }
    // Module slot's block as the module list hands it to its writer.
    static std::vector<uint8_t> BlockOf(const std::vector<uint8_t>& table, int slot)
    {
        const auto at = static_cast<std::ptrdiff_t>(ModuleBlockAt(slot));
        return std::vector<uint8_t>(table.begin() + at, table.begin() + at + static_cast<std::ptrdiff_t>(kModuleBlockBytes));
    }

private:
    std::vector<uint8_t> image_;
};

// What writer prints for the module in slot, with the table handed over first, in PC order
// with swap 0; the sensor-order table with swap 1 must print the same.
inline std::string ModuleWriterText(CModuleTableDocWriter& writer, const ModuleTableImage& table, int slot, int level)
{
    const auto print = [&](const std::vector<uint8_t>& image, uint8_t swap) {
        writer.SetModuleTable(image.data(), static_cast<UINT>(image.size()));
        const std::string text = WriterText(writer, ModuleTableImage::BlockOf(image, slot), swap, level);
        writer.SetModuleTable(nullptr, 0);
        return text;
    };
    const std::string text = print(table.Pc(), 0);
    EXPECT_EQ(print(table.Sensor(), 1), text);
    return text;
}

// Random module tables (type codes from -1 to 26, the blocks' words often small) and random
// blocks whose words up to edgeBytes are often module numbers at the edges of the table,
// each in a heap buffer of exactly its size, printed with both swap flags: no read outside
// (the sanitizer build watches) and some text every time.
inline void ExpectRandomModuleBlocksStayInside(std::initializer_list<CModuleTableDocWriter*> writers, unsigned seed,
                                               size_t edgeBytes)
{
    std::mt19937 random(seed);
    const int32_t edges[] = {-1, 0, 3, 15, 127, 128, 2147483647, -2147483647 - 1};
    for (int round = 0; round < 100; ++round) {
        const bool sensorOrder = round % 2 == 1;
        std::vector<uint8_t> table(kModuleTableBytes, 0);
        for (size_t slot = 0; slot < 128; ++slot)
            PutI32(table, kModuleCodesAt + 4 * slot, static_cast<int32_t>(random() % 28) - 1, sensorOrder);
        for (size_t at = kModuleBlocksAt; at < kModuleTableBytes; at += 4)
            if (random() % 8 == 0)
                PutI32(table, at, static_cast<int32_t>(random() % 16) - 1, sensorOrder);
        std::vector<uint8_t> block(kModuleBlockBytes);
        for (uint8_t& b : block)
            b = static_cast<uint8_t>(random() % 4 == 0 ? random() : random() % 3);
        for (size_t at = 4; at + 4 <= edgeBytes; at += 4)
            if (random() % 2)
                PutI32(block, at, edges[random() % std::size(edges)], sensorOrder);
        auto exactTable = std::make_unique<uint8_t[]>(kModuleTableBytes);
        std::memcpy(exactTable.get(), table.data(), kModuleTableBytes);
        auto exactBlock = std::make_unique<uint8_t[]>(kModuleBlockBytes);
        std::memcpy(exactBlock.get(), block.data(), kModuleBlockBytes);
        for (CModuleTableDocWriter* writer : writers) {
            writer->SetModuleTable(exactTable.get(), kModuleTableBytes);
            CStdioFile file;
            file.OpenMemoryWrite();
            writer->Write(exactBlock.get(), kModuleBlockBytes, &file, static_cast<BYTE>(round % 2), 0);
            writer->SetModuleTable(nullptr, 0);
            ASSERT_FALSE(std::string(file.MemoryText()).empty());
        }
    }
}

} // namespace document_test
