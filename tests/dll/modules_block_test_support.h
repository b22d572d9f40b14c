#pragma once
// What the tests of the image-tool parameter blocks share: the empty-text check over a
// module's whole parameter block of guard bytes, goldens of a few fields placed over the
// presets, the preprocessing preset as the bytes it gives, and module tables for the
// renumberings of old element numbers.
#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "dll/engine/byte_order.h"
#include "dll/engine/element_no_converter.h"
#include "dll/engine/text_version.h"
#include "tests/dll/modules_test_support.h"

namespace block_test {

using modules_test::Placer;
using modules_test::Record;

inline constexpr uint32_t kParameterBlockSize = 1736;

// One run of the empty-text check: the guard byte of the whole block, the byte order and the
// default camera.
struct EmptyCase {
    uint8_t guard;
    bool sensor;
    int32_t camera;

    // The guard as a 32-bit word, every byte the guard byte.
    uint32_t GuardWord() const { return guard * 0x01010101u; }
};

// The block an empty text gives: the guard everywhere, then place puts the presets (and
// what missing keys store) in the case's byte order.
using PlacePresets = void (*)(Placer&, const EmptyCase&);

// Reads a key map without a key of the block into a 1,736-byte block of guard bytes, for
// guards 00, A5 and FF, both byte orders and default cameras 0 and 1 (a converter without a
// camera ignores it), and compares the whole block: the presets where place puts them, the
// guard everywhere else, the bytes behind the used part included.
inline void ExpectEmptyTextGives(ConvFactory make, const std::string& key, PlacePresets place)
{
    for (const uint8_t guard : {uint8_t{0x00}, uint8_t{0xA5}, uint8_t{0xFF}}) {
        for (const bool sensor : {false, true}) {
            for (const int32_t camera : {0, 1}) {
                const EmptyCase c{guard, sensor, camera};
                SCOPED_TRACE(testing::Message() << "guard " << int(guard) << " sensor " << sensor << " camera " << camera);
                const auto conv = make();
                conv->SetDefaultCamera(camera);
                Record r(kParameterBlockSize, guard);
                const ParamKeyMap none;
                conv->FromText(&none, r.data(), sensor ? 1 : 0, key, -1);
                Record expected(kParameterBlockSize, guard);
                Placer p(expected, sensor);
                place(p, c);
                EXPECT_EQ(r, expected);
            }
        }
    }
}

// The block an empty text gives from zero bytes, in either byte order.
inline Record PresetBlock(ConvFactory make, uint32_t size, const std::string& key, bool sensor)
{
    const auto conv = make();
    Record r(size, 0);
    const ParamKeyMap none;
    conv->FromText(&none, r.data(), sensor ? 1 : 0, key, -1);
    return r;
}

// A few fields placed over the presets, and lines the text must hold for them (below the
// block key, without it).
struct FieldGolden {
    const char* name;
    void (*place)(Placer&);
    std::vector<std::string> lines;
};

// The placed block gives the same text from either byte order, with every line of the
// golden; that text read back from zero bytes gives the block again in either order, and
// SwapBytes takes each order to the other.
inline void ExpectFieldGolden(ConvFactory make, uint32_t size, const std::string& key, const FieldGolden& g)
{
    SCOPED_TRACE(g.name);
    const auto conv = make();
    Record pc = PresetBlock(make, size, key, false);
    Record sensor = PresetBlock(make, size, key, true);
    Placer pcPlacer(pc, false);
    Placer sensorPlacer(sensor, true);
    g.place(pcPlacer);
    g.place(sensorPlacer);

    const std::string text = modules_test::TextOf(*conv, pc, 0, key);
    EXPECT_EQ(modules_test::TextOf(*conv, sensor, 1, key), text);
    for (const std::string& line : g.lines)
        EXPECT_NE(("\n" + text).find("\n" + key + "." + line + "\n"), std::string::npos) << line;
    EXPECT_EQ(modules_test::Read(*conv, text, Record(size, 0), 0, key), pc);
    EXPECT_EQ(modules_test::Read(*conv, text, Record(size, 0), 1, key), sensor);

    Record r = pc;
    conv->SwapBytes(r.data(), 1, -1);
    EXPECT_EQ(r, sensor) << "PC to sensor";
    conv->SwapBytes(r.data(), 0, -1);
    EXPECT_EQ(r, pc) << "sensor to PC";
}

// The preprocessing preset at at: both chains from the captured image without gray
// conversion, magnification 1000, eight empty filters with the binarize range 128 to 255;
// no operation, expressions PreprocessA and PreprocessB.
inline void PlacePreprocessPreset(Placer& p, uint32_t at)
{
    for (uint32_t chain = 0; chain < 2; ++chain) {
        const uint32_t c = at + chain * 204;
        p.I32(c, 0);
        p.I32(c + 4, 0);
        p.I32(c + 8, 1000);
        for (uint32_t f = 0; f < 8; ++f) {
            const uint32_t filter = c + 12 + 24 * f;
            p.I32(filter, 0);
            p.Raw(filter + 4, {0, 0});
            p.I32(filter + 8, 0);
            p.Raw(filter + 12, {128, 255});
            p.Raw(filter + 16, {0, 0});
            p.U8(filter + 20, 0);
        }
    }
    p.I32(at + 408, 0);
    p.I32(at + 412, 2);
    p.I32(at + 416, 3);
}

// The start of an image tool's block: the default camera, no reference image (-1) and the
// preprocessing preset.
inline void PlaceImageToolStart(Placer& p, const EmptyCase& c)
{
    p.I32(0, c.camera);
    p.I32(4, -1);
    PlacePreprocessPreset(p, 8);
}

// A shape area's shape and, for a rectangle, its four sides.
inline void PlaceRect(Placer& p, uint32_t shapeArea, int left, int top, int right, int bottom)
{
    p.I32(shapeArea, 1);
    p.I16(shapeArea + 4, left);
    p.I16(shapeArea + 6, top);
    p.I16(shapeArea + 8, right);
    p.I16(shapeArea + 10, bottom);
}

// Lower and upper of a 32-bit range.
inline void PlaceRange(Placer& p, uint32_t at, int32_t lower, int32_t upper)
{
    p.I32(at, lower);
    p.I32(at + 4, upper);
}

// A measurement area drawn by hand as a rectangle; the automatic area's shape, cell
// operation and rate change are 0 for a missing key, its other fields keep what they held.
inline void PlaceManualMeasurement(Placer& p, uint32_t at, int left, int top, int right, int bottom)
{
    p.I32(at, 0);
    PlaceRect(p, at + 4, left, top, right, bottom);
    p.I32(at + 140, 0);
    p.I32(at + 144, 0);
    p.I32(at + 148, 0);
}

// Four shape areas without a shape.
inline void PlaceNoShapes(Placer& p, uint32_t at)
{
    for (uint32_t m = 0; m < 4; ++m)
        p.I32(at + 136 * m, 0);
}

// A binarize setting without automatic threshold, light and dark, target 0, levels 128 to
// 255; its padding keeps what it held.
inline void PlaceBinarizeThreshold(Placer& p, uint32_t at)
{
    p.Raw(at, {0, 0});
    p.I32(at + 4, 0);
    p.Raw(at + 8, {128, 255});
}

// Four noise-removal entries that remove nothing, once.
inline void PlaceNoNoiseRemoval(Placer& p, uint32_t at)
{
    for (uint32_t n = 0; n < 4; ++n) {
        p.I32(at + 8 * n, 0);
        p.U8(at + 8 * n + 4, 1);
    }
}

// The labelling tools' noise record: four such entries and the area filter 0 to 245760.
inline void PlaceLabelNoise(Placer& p, uint32_t at)
{
    PlaceNoNoiseRemoval(p, at);
    PlaceRange(p, at + 32, 0, 245760);
}

// The ranges of a labelling tool's judgement from the number of labels to the angle.
inline void PlaceLabelJudgeRanges(Placer& p, uint32_t at)
{
    const int32_t upper[] = {255, 245760, 245760, 512000, 480000, 511999, 479999, 511999, 479999};
    for (uint32_t n = 0; n < 9; ++n)
        PlaceRange(p, at + 8 * n, 0, upper[n]);
    PlaceRange(p, at + 72, -90000, 90000);
}

// An item word that keeps the bits its preset does not name: a text without its line, read
// over the PC-order word entry in either byte order, gives kept (in the sensor's order
// mirrored per byte); the line key=value replaces the whole word.
inline void ExpectItemWordKeepsOtherBits(ConvFactory make, uint32_t size, const std::string& key, uint32_t at,
                                         uint32_t entry, uint32_t kept, const std::string& line, int32_t value)
{
    const auto conv = make();
    for (const bool sensor : {false, true}) {
        Record r(size, 0);
        Placer(r, false).Word(at, entry);
        conv->FromText(nullptr, r.data(), sensor ? 1 : 0, key, -1);
        Record expected(4, 0);
        Placer(expected, sensor).Word(0, kept);
        EXPECT_EQ(Record(r.begin() + at, r.begin() + at + 4), expected) << "sensor " << sensor;
    }
    Record r(size, 0xFF);
    const ParamKeyMap map = record_test::MapOf(key + "." + line + "=" + std::to_string(value) + "\n");
    conv->FromText(&map, r.data(), 0, key, -1);
    EXPECT_EQ(LoadField<int32_t>(r.data() + at), value);
}

// A module table (226,816 bytes) in either byte order, for the renumberings.
class ModuleTable {
public:
    explicit ModuleTable(bool sensor) : sensor_(sensor) {}

    void Code(int module, int32_t code)
    {
        Placer(bytes_, sensor_).I32(kModuleTypeCodesOffset + 4 * module, code);
    }
    // A placer over the table: offsets inside module's parameter block go through At().
    Placer Values() { return Placer(bytes_, sensor_); }
    static uint32_t At(int module, uint32_t blockOffset)
    {
        return kModuleParametersOffset + static_cast<uint32_t>(module) * kModuleParameterSize + blockOffset;
    }
    const void* Data() const { return bytes_.data(); }
    uint8_t Swap() const { return sensor_ ? 1 : 0; }

private:
    bool sensor_;
    Record bytes_ = Record(kModuleParametersOffset + kModuleCount * kModuleParameterSize, 0);
};

// A module table in either byte order whose module is a gray search with both search models
// enabled, and the element number a block read from text stores at elementAt, at each data
// version of versions (with the number expected there).
struct StoredElement {
    const char* version;
    int32_t stored;
};

inline void ExpectGraySearchElement(ConvFactory make, uint32_t size, int module, const std::string& text,
                                    uint32_t elementAt, std::initializer_list<StoredElement> versions)
{
    const auto conv = make();
    for (const bool sensor : {false, true}) {
        ModuleTable modules(sensor);
        modules.Code(module, 3);
        modules.Values().I32(ModuleTable::At(module, 428), 1);
        modules.Values().I32(ModuleTable::At(module, 712), 1);
        const ScopedCurrentModuleTable table(modules.Data());
        for (const StoredElement& v : versions) {
            const record_test::ScopedTextVersion version(v.version);
            const Record r = modules_test::Read(*conv, text, Record(size, 0), modules.Swap(), "P");
            Record expected(4, 0);
            Placer(expected, sensor).I32(0, v.stored);
            EXPECT_EQ(Record(r.begin() + elementAt, r.begin() + elementAt + 4), expected)
                << v.version << " sensor " << sensor;
        }
    }
}

} // namespace block_test
