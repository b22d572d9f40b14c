#pragma once
// An object-type image for the tests of the object-type sections: modules and fields put at
// their offsets in PC order, empty ladder steps and measurement entries as the object type's
// defaults make them; the sensor-order image is made by the object-type converter itself.
#include <cstdint>
#include <string>
#include <vector>

#include "dll/objtype/objtype_setting.h"
#include "tests/dll/document_module_table_test_support.h"

namespace document_test {

class ObjtypeImage {
public:
    static constexpr size_t kLadderAt = 228972;
    static constexpr size_t kMeasurementsAt = 226916;

    ObjtypeImage() : image_(kTypBytes, 0)
    {
        for (int step = 0; step < 64 * 9; ++step)
            PutI32(image_, kLadderAt + 16 * static_cast<size_t>(step) + 4, 7, false);
        for (int k = 0; k < 256; ++k)
            PutI32(image_, kMeasurementsAt + 8 * static_cast<size_t>(k), -1, false);
    }
    ObjtypeImage& Module(int slot, const std::string& name, int32_t type)
    {
        PutModule(image_, slot, name, type, false);
        return *this;
    }
    ObjtypeImage& I32(size_t at, int32_t value)
    {
        PutI32(image_, at, value, false);
        return *this;
    }
    ObjtypeImage& U8(size_t at, uint8_t value)
    {
        image_.at(at) = value;
        return *this;
    }
    ObjtypeImage& U16(size_t at, uint16_t value)
    {
        image_.at(at) = static_cast<uint8_t>(value);
        image_.at(at + 1) = static_cast<uint8_t>(value >> 8);
        return *this;
    }
    const std::vector<uint8_t>& Pc() const { return image_; }

    // The text with swap 0, after checking that the sensor-order image prints the same.
    std::string Print(CDocWriter& writer, int level) const
    {
        std::vector<uint8_t> sensor = image_;
        CObjtypeSettingConv().SwapBytes(sensor.data(), 1, -1);
        const std::string text = WriterText(writer, image_, 0, level);
        EXPECT_EQ(WriterText(writer, sensor, 1, level), text);
        return text;
    }

private:
    std::vector<uint8_t> image_;
};

} // namespace document_test
