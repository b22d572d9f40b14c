// The capture, lux and object writers: blocks placed at their offsets in both byte orders and
// the exact rows they print; which cameras a capture block prints, its gamma points and its
// capture range by mode; the lux line order; the object's drawn area by shape.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <utility>
#include <vector>

#include "dll/document/capture_lux_object_doc_writers.h"
#include "tests/dll/document_sub_record_test_support.h"

namespace {

using namespace document_test;

constexpr int kEmpty = 1772;
constexpr size_t kBlockBytes = 1736;

std::string Numbered(int label, int number)
{
    return "[" + std::string(GetLabelText(label)) + std::to_string(number) + "]";
}

// ---- Capture --------------------------------------------------------------------------------

constexpr size_t kGammaAt = 40;
constexpr size_t kGammaBytes = 260;
constexpr size_t kRangeAt = 1080;
constexpr size_t kRangeBytes = 10;

struct Camera {
    int32_t execute = 0;
    uint16_t shutter = 200;
    int16_t gain = 0;
    int16_t offset = 0;
    int32_t gammaMode = 0;
    std::vector<std::pair<int32_t, int32_t>> points; // from point 0; the rest -1/-1
    int8_t rangeMode = 0;
    int16_t top = 0;
    int16_t bottom = 479;
    uint8_t density = 64;
};

Image CaptureBlock(bool s, const std::array<Camera, 4>& cameras)
{
    Image image(kBlockBytes, s);
    for (size_t i = 0; i < 4; ++i) {
        const Camera& c = cameras[i];
        image.I32(4 * i, c.execute)
            .I16(16 + 2 * i, static_cast<int16_t>(c.shutter))
            .I16(24 + 2 * i, c.gain)
            .I16(32 + 2 * i, c.offset);
        const size_t gamma = kGammaAt + kGammaBytes * i;
        image.I32(gamma, c.gammaMode);
        for (size_t k = 0; k < 32; ++k) {
            const auto point = k < c.points.size() ? c.points[k] : std::pair{-1, -1};
            image.I32(gamma + 4 + 8 * k, point.first).I32(gamma + 8 + 8 * k, point.second);
        }
        const size_t range = kRangeAt + kRangeBytes * i;
        image.U8(range, static_cast<uint8_t>(c.rangeMode))
            .I16(range + 2, 7)
            .I16(range + 4, c.top)
            .I16(range + 6, 9)
            .I16(range + 8, c.bottom);
        image.U8(1120 + i, c.density);
        image.I16(1124 + 34 * i, 3); // the reference image and calibration are not printed
        image.I32(1260 + 12 * i, 2);
    }
    return image;
}

// The rows of one camera whose gamma is off and whose range is manual.
std::vector<Row> ManualCameraRows(int level, int number, const Camera& c)
{
    return {{level, {Numbered(150, number)}},
            {level + 1, {850, 5}},
            {level + 1, {851, std::to_string(c.shutter)}},
            {level + 1, {853, std::to_string(c.gain)}},
            {level + 1, {854, std::to_string(c.offset)}},
            {level + 1, {Bracket(1019)}},
            {level + 2, {993, 6}},
            {level + 1, {Bracket(1048)}},
            {level + 2, {993, 1199}},
            {level + 2, {885, std::to_string(c.top)}},
            {level + 2, {886, std::to_string(c.bottom)}},
            {level + 1, {856, std::to_string(c.density)}}};
}

// Only an Execute word of exactly 1 prints its camera, numbered from 1; the values are
// unsigned (shutter, density) and signed (gain, offset) as stored.
TEST(DocumentCaptureWriter, CamerasWhoseExecuteIsOne)
{
    std::array<Camera, 4> cameras;
    const int32_t executes[4] = {1, 0, 2, 1};
    for (size_t i = 0; i < 4; ++i) {
        cameras[i].execute = executes[i];
        cameras[i].shutter = static_cast<uint16_t>(65535 - i);
        cameras[i].gain = static_cast<int16_t>(-1 - static_cast<int>(i));
        cameras[i].offset = static_cast<int16_t>(-32768 + static_cast<int>(i));
        cameras[i].top = static_cast<int16_t>(10 + i);
        cameras[i].bottom = static_cast<int16_t>(-470 - static_cast<int>(i));
        cameras[i].density = static_cast<uint8_t>(255 - i);
    }
    std::vector<Row> expected = ManualCameraRows(2, 1, cameras[0]);
    for (const Row& r : ManualCameraRows(2, 4, cameras[3]))
        expected.push_back(r);
    ExpectRows(RowsOfBoth(gCaptureDocWriter, [&](bool s) { return CaptureBlock(s, cameras); }, 2), expected);

    for (const int32_t execute : {0, 2, -1, 0x100, 0x1000000}) {
        SCOPED_TRACE(execute);
        std::array<Camera, 4> off;
        for (Camera& c : off)
            c.execute = execute;
        ExpectRows(RowsOfBoth(gCaptureDocWriter, [&](bool s) { return CaptureBlock(s, off); }, 2), {});
    }
}

// The curve's mode, and its points unless it is off; a point is left out only when both its
// words are negative, and keeps its number among the 32.
TEST(DocumentCaptureWriter, GammaModeAndPoints)
{
    using Points = std::vector<std::pair<int32_t, int32_t>>;
    const struct {
        int32_t mode;
        Points points;
        int caption;
        std::vector<std::pair<int, Points>> printed; // number, {input, output}
    } cases[] = {
        {1, {{0, 0}, {1023, 255}}, 1020, {{1, {{0, 0}}}, {2, {{1023, 255}}}}},
        {2, {{-1, 0}, {-1, -1}, {5, -7}}, 1021, {{1, {{-1, 0}}}, {3, {{5, -7}}}}},
        {0, {{0, 0}, {1023, 255}}, 6, {}},
        {3, {{100, 200}}, kEmpty, {{1, {{100, 200}}}}},
        {-1, {}, kEmpty, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        std::array<Camera, 4> cameras;
        cameras[1].execute = 1;
        cameras[1].gammaMode = c.mode;
        cameras[1].points = c.points;
        std::vector<Row> rows = ManualCameraRows(1, 2, cameras[1]);
        std::vector<Row> gamma = {{3, {993, c.caption}}};
        for (const auto& [number, values] : c.printed) {
            gamma.push_back({3, {Numbered(1019, number)}});
            gamma.push_back({4, {490, std::to_string(values[0].first)}});
            gamma.push_back({4, {491, std::to_string(values[0].second)}});
        }
        rows.erase(rows.begin() + 6); // the mode line of an uncorrected camera
        rows.insert(rows.begin() + 6, gamma.begin(), gamma.end());
        ExpectRows(RowsOfBoth(gCaptureDocWriter, [&](bool s) { return CaptureBlock(s, cameras); }, 1), rows);
    }
}

// All 32 points print when none is unused.
TEST(DocumentCaptureWriter, EveryGammaPoint)
{
    std::array<Camera, 4> cameras;
    cameras[0].execute = 1;
    cameras[0].gammaMode = 2;
    for (int32_t k = 0; k < 32; ++k)
        cameras[0].points.emplace_back(k * 33, -k);
    const std::vector<Cells> rows =
        RowsOfBoth(gCaptureDocWriter, [&](bool s) { return CaptureBlock(s, cameras); }, 1);
    ASSERT_EQ(rows.size(), 12u + 3 * 32);
    EXPECT_EQ(rows[7], CellsOf(Row{3, {Numbered(1019, 1)}}));
    EXPECT_EQ(rows[7 + 3 * 31], CellsOf(Row{3, {Numbered(1019, 32)}}));
    EXPECT_EQ(rows[9 + 3 * 31], CellsOf(Row{4, {491, "-31"}}));
}

// Manual: the rectangle's top and bottom as limit lines; from variables: the variable's
// prefix and its number in at least two digits; any other mode: its empty caption alone.
TEST(DocumentCaptureWriter, CaptureRangeByMode)
{
    const std::string upper = GetLabelText(1914);
    const std::string lower = GetLabelText(1915);
    const struct {
        int8_t mode;
        int16_t top;
        int16_t bottom;
        std::vector<Row> range;
    } cases[] = {
        {0, 3, 12, {{3, {993, 1199}}, {3, {885, "3"}}, {3, {886, "12"}}}},
        {1, 3, 12, {{3, {993, 1755}}, {3, {upper, "SV03"}}, {3, {lower, "SV12"}}}},
        {2, 0, 127, {{3, {993, 1756}}, {3, {upper, "MV00"}}, {3, {lower, "MV127"}}}},
        {1, -5, 32767, {{3, {993, 1755}}, {3, {upper, "SV-5"}}, {3, {lower, "SV32767"}}}},
        {3, 3, 12, {{3, {993, kEmpty}}}},
        {-1, 3, 12, {{3, {993, kEmpty}}}},
        {-128, 3, 12, {{3, {993, kEmpty}}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        std::array<Camera, 4> cameras;
        cameras[2].execute = 1;
        cameras[2].rangeMode = c.mode;
        cameras[2].top = c.top;
        cameras[2].bottom = c.bottom;
        std::vector<Row> rows = ManualCameraRows(1, 3, cameras[2]);
        rows.erase(rows.begin() + 8, rows.begin() + 11);
        rows.insert(rows.begin() + 8, c.range.begin(), c.range.end());
        ExpectRows(RowsOfBoth(gCaptureDocWriter, [&](bool s) { return CaptureBlock(s, cameras); }, 1), rows);
    }
}

// ---- Lux ------------------------------------------------------------------------------------

constexpr size_t kIlluminationAt = 20;

Image LuxBlock(bool s, int32_t execute, int32_t camera, int32_t refImage, int32_t shape)
{
    Image image(kBlockBytes, s);
    image.I32(0, camera).I32(4, refImage).I32(8, 11).I32(12, 12).I32(16, 13); // adjust and angle not printed
    image.U8(kIlluminationAt, 9).U8(kIlluminationAt + 1, 255).I32(kIlluminationAt + 4, execute);
    image.I32(kIlluminationAt + 8, shape)
        .I16(kIlluminationAt + 12, 192)
        .I16(kIlluminationAt + 14, 176)
        .I16(kIlluminationAt + 16, 319)
        .I16(kIlluminationAt + 18, -303);
    return std::move(image.I32(kIlluminationAt + 144, -255000).I32(kIlluminationAt + 148, 255000));
}

// The on/off line first, then the camera and reference image; the area without its shape
// line, its figure one level deeper; the times as an unsigned byte; the range upper first.
TEST(DocumentLuxWriter, LinesInOrder)
{
    const struct {
        int32_t execute;
        int caption;
    } executes[] = {{1, 3}, {0, 4}, {2, kEmpty}, {-1, kEmpty}};
    for (const auto& e : executes) {
        SCOPED_TRACE(e.execute);
        ExpectRows(RowsOfBoth(gLuxDocWriter, [&](bool s) { return LuxBlock(s, e.execute, 1, -1, 1); }, 2),
                   {{2, {349, e.caption}},
                    {2, {860, 275}},
                    {2, {1060, 6}},
                    {2, {Bracket(888)}},
                    {3, {472, "192"}},
                    {3, {473, "176"}},
                    {3, {474, "319"}},
                    {3, {475, "-303"}},
                    {2, {889, "255"}},
                    {2, {Bracket(1042)}},
                    {3, {287, "255000"}},
                    {3, {288, "-255000"}}});
    }
}

// An area without a figure keeps its one shape line.
TEST(DocumentLuxWriter, AreaWithoutShape)
{
    const std::vector<Cells> rows = RowsOfBoth(gLuxDocWriter, [](bool s) { return LuxBlock(s, 1, 3, 7, 0); }, 1);
    ASSERT_EQ(rows.size(), 9u);
    EXPECT_EQ(rows[1], CellsOf(Row{1, {860, 277}}));
    EXPECT_EQ(rows[2], CellsOf(Row{1, {1060, "7"}}));
    EXPECT_EQ(rows[4], CellsOf(Row{1, {824, 6}}));
    EXPECT_EQ(rows[5], CellsOf(Row{1, {889, "255"}}));
}

// ---- Object ---------------------------------------------------------------------------------

constexpr size_t kDrawAreaAt = 8;

Image ObjectBlock(bool s, int32_t shape, int32_t coordinate)
{
    Image image(kBlockBytes, s);
    image.I32(0, 0).I32(4, 12).I32(kDrawAreaAt, shape);
    image.I16(kDrawAreaAt + 4, 256).I16(kDrawAreaAt + 6, 240).I16(kDrawAreaAt + 8, 30).I16(kDrawAreaAt + 10, -40);
    image.I32(144, 5).I32(148, 6).I32(152, 7); // adjust and angle not printed
    return std::move(image.I32(156, coordinate));
}

// The shape's caption (only line, circle and point have one here), then, unless there is no
// shape, the area heading and the figure's lines one level deeper; the output coordinates.
TEST(DocumentObjectWriter, DrawnAreaByShape)
{
    const std::vector<Row> rect = {{4, {472, "256"}}, {4, {473, "240"}}, {4, {474, "30"}}, {4, {475, "-40"}}};
    const struct {
        int32_t shape;
        int caption;
        std::vector<Row> figure; // empty: no area heading
    } cases[] = {
        {9, 1830, {{4, {444, "256"}}, {4, {445, "240"}}}},
        {3, 34, rect},
        {4, 37, {{4, {359, "30"}}, {4, {444, "256"}}, {4, {445, "240"}}}},
        {1, kEmpty, rect},
        {0, 6, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shape);
        std::vector<Row> expected = {{2, {860, 274}}, {2, {1060, "12"}}, {2, {Bracket(1059)}}, {3, {824, c.caption}}};
        if (!c.figure.empty()) {
            expected.push_back({3, {Bracket(974)}});
            expected.insert(expected.end(), c.figure.begin(), c.figure.end());
        }
        expected.push_back({2, {Bracket(1047)}});
        expected.push_back({3, {1093, 1095}});
        ExpectRows(RowsOfBoth(gObjectDocWriter, [&](bool s) { return ObjectBlock(s, c.shape, 1); }, 2), expected);
    }
}

// A shape the area writer has no figure for prints the area writer's own shape line too.
TEST(DocumentObjectWriter, ShapeWithoutFigure)
{
    ExpectRows(RowsOfBoth(gObjectDocWriter, [](bool s) { return ObjectBlock(s, 17, 0); }, 1),
               {{1, {860, 274}},
                {1, {1060, "12"}},
                {1, {Bracket(1059)}},
                {2, {824, kEmpty}},
                {2, {Bracket(974)}},
                {2, {824, kEmpty}},
                {1, {Bracket(1047)}},
                {2, {1093, 1094}}});
}

TEST(DocumentObjectWriter, OutputCoordinates)
{
    const struct {
        int32_t coordinate;
        int caption;
    } cases[] = {{0, 1094}, {1, 1095}, {2, kEmpty}, {-1, kEmpty}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.coordinate);
        const std::vector<Cells> rows =
            RowsOfBoth(gObjectDocWriter, [&](bool s) { return ObjectBlock(s, 0, c.coordinate); }, 1);
        ASSERT_FALSE(rows.empty());
        EXPECT_EQ(rows.back(), CellsOf(Row{2, {1093, c.caption}}));
    }
}

} // namespace
