// The three demosaicing methods, with pixel values worked out by hand from the raw values.
#include <functional>

#include <gtest/gtest.h>

#include "common/image_decoder.h"
#include "tests/common/bitmap_files.h"

namespace {

struct Rgb {
    int r, g, b;
    bool operator==(const Rgb&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Rgb& c)
{
    return out << "(" << c.r << ", " << c.g << ", " << c.b << ")";
}

// A decoded raw picture, read by picture coordinates (top row 0).
class Decoded {
public:
    Decoded(int width, int height, const std::vector<uint8_t>& topFirst, DemosaicMethod method)
        : width_(width), height_(height)
    {
        const std::vector<uint8_t> file = BayerFile(width, height, topFirst);
        ok_ = CImageDecoder::DecodeBayer(file.data(), file.size(), method, image_);
    }
    bool Ok() const { return ok_; }
    Rgb At(int x, int y) const
    {
        const uint8_t* p = &image_.pixels[(static_cast<size_t>(height_ - 1 - y) * width_ + x) * 3];
        return {p[2], p[1], p[0]};
    }
    const DecodedImage& Image() const { return image_; }

private:
    int width_, height_;
    DecodedImage image_;
    bool ok_ = false;
};

// A Bayer picture of a scene in two flat colours split by a line: each pixel takes the
// component of its filter from the colour of its side.
std::vector<uint8_t> TwoColourScene(int width, int height, Rgb first, Rgb second,
                                    const std::function<bool(int x, int y)>& onFirstSide)
{
    std::vector<uint8_t> raw;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const Rgb c = onFirstSide(x, y) ? first : second;
            raw.push_back(static_cast<uint8_t>(y % 2 == 0 ? (x % 2 == 0 ? c.r : c.g) : (x % 2 == 0 ? c.g : c.b)));
        }
    return raw;
}

// A 4 x 2 picture by the first two methods, every pixel worked out by hand.
TEST(Demosaic, FourByTwoByNearestAndBilinear)
{
    const std::vector<uint8_t> raw = {
        10, 20, 30, 40, // R G R G
        50, 60, 70, 80, // G B G B
    };
    const struct {
        DemosaicMethod method;
        Rgb expected[2][4];
    } cases[] = {
        // Nearest: R G B of the R pixel (0,0) are P, P(0,+1), P(+1,+1).
        {DemosaicMethod::Nearest,
         {{{10, 20, 60}, {10, 20, 60}, {30, 40, 80}, {30, 40, 80}},
          {{10, 50, 60}, {10, 50, 60}, {30, 70, 80}, {30, 70, 80}}}},
        // Bilinear: (0,0) G = (right 20 + down 50) / 2, B = down-right 60 alone;
        // (2,0) G = (down 70 + left 20 + right 40) / 3 = 43, B = (60 + 80) / 2;
        // (1,1) G = (up 20 + left 50 + right 70) / 3 = 46: the last row has nothing below.
        {DemosaicMethod::Bilinear,
         {{{10, 35, 60}, {20, 20, 60}, {30, 43, 70}, {30, 40, 80}},
          {{10, 50, 60}, {20, 46, 60}, {30, 70, 70}, {30, 55, 80}}}},
    };
    for (const auto& c : cases) {
        Decoded d(4, 2, raw, c.method);
        ASSERT_TRUE(d.Ok());
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 4; ++x)
                EXPECT_EQ(d.At(x, y), c.expected[y][x])
                    << "method " << static_cast<int>(c.method) << " at " << x << "," << y;
    }
}

TEST(Demosaic, BilinearInsideThePicture)
{
    const std::vector<uint8_t> raw = {
        1,  2,  3,  4,  //
        5,  6,  7,  8,  //
        9,  10, 11, 12, //
        13, 14, 15, 16, //
    };
    Decoded d(4, 4, raw, DemosaicMethod::Bilinear);
    ASSERT_TRUE(d.Ok());
    EXPECT_EQ(d.At(1, 1), (Rgb{(1 + 3 + 9 + 11) / 4, (2 + 10 + 5 + 7) / 4, 6}));  // B pixel
    EXPECT_EQ(d.At(2, 1), (Rgb{(3 + 11) / 2, 7, (6 + 8) / 2}));                  // G on an odd row
    EXPECT_EQ(d.At(1, 2), (Rgb{(9 + 11) / 2, 10, (6 + 14) / 2}));                // G on an even row
    EXPECT_EQ(d.At(2, 2), (Rgb{11, (7 + 15 + 10 + 12) / 4, (6 + 8 + 14 + 16) / 4})); // R pixel
    // The bottom-right B pixel: only the neighbours above and to the left exist.
    EXPECT_EQ(d.At(3, 3), (Rgb{11, (12 + 15) / 2, 16}));
    // The right column: a B pixel has two R and three G neighbours, a G pixel one R.
    EXPECT_EQ(d.At(3, 1), (Rgb{(3 + 11) / 2, (4 + 12 + 7) / 3, 8}));
    EXPECT_EQ(d.At(3, 2), (Rgb{11, 12, (8 + 16) / 2}));
    // The left column: nothing to the left of a G or an R pixel.
    EXPECT_EQ(d.At(0, 1), (Rgb{(1 + 9) / 2, 5, 6}));
    EXPECT_EQ(d.At(0, 2), (Rgb{9, (5 + 13 + 10) / 3, (6 + 14) / 2}));
}

TEST(Demosaic, FlatColourSceneComesBackExactly)
{
    const Rgb colour{200, 100, 50};
    const auto raw = TwoColourScene(12, 10, colour, colour, [](int, int) { return true; });
    for (const DemosaicMethod method : {DemosaicMethod::Nearest, DemosaicMethod::Bilinear, DemosaicMethod::Adaptive}) {
        Decoded d(12, 10, raw, method);
        ASSERT_TRUE(d.Ok());
        for (int y = 0; y < 10; ++y)
            for (int x = 0; x < 12; ++x)
                ASSERT_EQ(d.At(x, y), colour) << "method " << static_cast<int>(method) << " at " << x << "," << y;
    }
}

TEST(Demosaic, AdaptiveOnOneValueGivesThatValue)
{
    Decoded d(8, 8, std::vector<uint8_t>(64, 77), DemosaicMethod::Adaptive);
    ASSERT_TRUE(d.Ok());
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            ASSERT_EQ(d.At(x, y), (Rgb{77, 77, 77}));
}

TEST(Demosaic, AdaptiveWithoutInnerRegionEqualsBilinear)
{
    std::vector<uint8_t> raw(16);
    for (size_t i = 0; i < raw.size(); ++i)
        raw[i] = static_cast<uint8_t>(i * 37 % 251);
    Decoded adaptive(4, 4, raw, DemosaicMethod::Adaptive), bilinear(4, 4, raw, DemosaicMethod::Bilinear);
    ASSERT_TRUE(adaptive.Ok() && bilinear.Ok());
    EXPECT_EQ(adaptive.Image().pixels, bilinear.Image().pixels);
}

// Scenes of two colours split along each direction; a pixel on the split follows it.
struct EdgeCase {
    const char* scene;
    int x, y;
    Rgb expected;
};

const Rgb kWarm{200, 120, 40}, kCold{40, 80, 160};

const std::function<bool(int, int)> kSplit[] = {
    [](int x, int y) { return x + y < 10; }, // rising diagonal
    [](int, int y) { return y < 5; },        // horizontal
    [](int x, int y) { return x < y; },      // falling diagonal
    [](int x, int) { return x < 5; },        // vertical
};

TEST(Demosaic, AdaptiveFollowsTheEdge)
{
    const struct {
        int split;
        int x, y;
        Rgb expected;
    } cases[] = {
        // Rising diagonal, R pixel (6,2): direction 0, G = K0 / 16 = 2000 / 16 = 125,
        // R = (200 + 2 x 200 + 200) / 4, B = (40 + 40) / 2.
        {0, 6, 2, {200, 125, 40}},
        {0, 7, 2, {130, 120, 110}}, // G pixel on the split: direction 0
        {0, 7, 3, {40, 95, 160}},   // B pixel just past it
        {0, 2, 2, {200, 120, 40}},  // flat area: direction 4
        {1, 2, 4, {200, 120, 120}}, // horizontal split: direction 1, B = clamp(K1 / 8)
        {1, 3, 4, {200, 120, 120}},
        {1, 2, 5, {100, 80, 160}}, // G pixel: R = clamp(L1 / 8)
        {1, 3, 3, {200, 120, 40}},
        {2, 2, 3, {130, 120, 110}}, // falling diagonal: direction 2
        {2, 2, 2, {40, 95, 160}},
        // B pixel (3,5) on the warm side: direction 2, B = (40 + 2 x 40 + 40) / 4,
        // R = (200 + 200) / 2, G = K2 / 16 = 2000 / 16 = 125.
        {2, 3, 5, {200, 125, 40}},
        {2, 3, 6, {200, 120, 40}}, // G pixel next to the split: direction 2
        {2, 2, 6, {200, 120, 40}}, // R pixel whose sums favour direction 1
        {3, 4, 2, {200, 120, 120}}, // vertical split: direction 3, B = clamp(K3 / 8)
        {3, 5, 3, {100, 80, 160}},
        {3, 4, 3, {200, 120, 120}}, // G pixel on an odd row: B = clamp(L3 / 8)
        {3, 6, 2, {40, 80, 160}},
    };
    for (const auto& c : cases) {
        Decoded d(10, 10, TwoColourScene(10, 10, kWarm, kCold, kSplit[c.split]), DemosaicMethod::Adaptive);
        ASSERT_TRUE(d.Ok());
        EXPECT_EQ(d.At(c.x, c.y), c.expected) << "split " << c.split << " at " << c.x << "," << c.y;
    }
}

TEST(Demosaic, AdaptiveClampsAndBusyAreas)
{
    // A bright rising line on a dark ground: G at the R pixel (4,2) comes out of K0 / 16 =
    // -50 and is limited to 0.
    std::vector<uint8_t> line;
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 10; ++x)
            line.push_back(x + y == 8 || x + y == 9 ? 250 : 10);
    Decoded lined(10, 10, line, DemosaicMethod::Adaptive);
    ASSERT_TRUE(lined.Ok());
    EXPECT_EQ(lined.At(4, 2), (Rgb{10, 0, 10}));
    EXPECT_EQ(lined.At(5, 2), (Rgb{70, 10, 70}));

    // The same line dark on a bright ground: the sums and the direction stay, and the
    // results run over the top. At (4,2) K0 = 4,880, so G = 305 is limited to 255; at the G
    // pixel (7,4) R = B = (2 x (245 + 245 + 245) - 5 - 245) / 4 = 305, limited to 255.
    std::vector<uint8_t> dark;
    for (const uint8_t v : line)
        dark.push_back(v == 250 ? 5 : 245);
    Decoded darkLined(10, 10, dark, DemosaicMethod::Adaptive);
    ASSERT_TRUE(darkLined.Ok());
    EXPECT_EQ(darkLined.At(4, 2), (Rgb{245, 255, 245}));
    EXPECT_EQ(darkLined.At(7, 4), (Rgb{255, 245, 255}));

    // Blocks of 3 x 3: every direction is busy (all sums 255), so none is chosen. At the
    // R pixel (2,2) G = (0 + 0 + 255 + 255) / 4 and B = (0 + 255 + 255 + 0) / 4.
    std::vector<uint8_t> blocks;
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 10; ++x)
            blocks.push_back((x / 3 + y / 3) % 2 ? 255 : 0);
    Decoded busy(10, 10, blocks, DemosaicMethod::Adaptive);
    ASSERT_TRUE(busy.Ok());
    EXPECT_EQ(busy.At(2, 2), (Rgb{0, 127, 127}));
    EXPECT_EQ(busy.At(3, 2), (Rgb{127, 191, 127}));
}

// The adaptive method looks two pixels around; a picture wider than any fixed row buffer
// decodes its far right exactly as the same pixels cut out of it.
TEST(Demosaic, WidePictureDecodesLikeItsCutOut)
{
    const int width = 2048, height = 8, cutX = 1996, cutWidth = 16;
    std::vector<uint8_t> raw(static_cast<size_t>(width) * height);
    for (size_t i = 0; i < raw.size(); ++i)
        raw[i] = static_cast<uint8_t>((i * 7919 + i / width * 31) % 256);
    std::vector<uint8_t> cut;
    for (int y = 0; y < height; ++y)
        cut.insert(cut.end(), raw.begin() + y * width + cutX, raw.begin() + y * width + cutX + cutWidth);
    Decoded whole(width, height, raw, DemosaicMethod::Adaptive), part(cutWidth, height, cut, DemosaicMethod::Adaptive);
    ASSERT_TRUE(whole.Ok() && part.Ok());
    for (int y = 2; y <= height - 3; ++y)
        for (int x = 2; x <= cutWidth - 3; ++x)
            ASSERT_EQ(whole.At(cutX + x, y), part.At(x, y)) << x << "," << y;
}

// A pixel comes out the same whether the whole picture or any rectangle holding it is
// demosaiced: regions may start and end on either column parity.
TEST(Demosaic, RegionsGiveThePixelsOfTheWholePicture)
{
    const int width = 12, height = 10;
    std::vector<uint8_t> raw(static_cast<size_t>(width) * (height + 2));
    for (size_t i = 0; i < static_cast<size_t>(width) * height; ++i)
        raw[i] = static_cast<uint8_t>((i * 7919 + i / width * 131) % 256);
    for (int copy = 0; copy < 2; ++copy) // two copies of the last row below the picture
        std::copy_n(raw.begin() + (height - 1) * width, width, raw.begin() + (height + copy) * width);
    const BayerPicture picture{raw.data(), width, height};
    const PixelRegion regions[] = {{3, 1, 8, 7}, {0, 0, 4, 9}, {5, 3, 5, 3}, {2, 2, 11, 6}, {7, 0, 11, 9}};
    for (const DemosaicMethod method : {DemosaicMethod::Nearest, DemosaicMethod::Bilinear, DemosaicMethod::Adaptive}) {
        std::vector<uint8_t> whole(static_cast<size_t>(width) * height * 3);
        ASSERT_TRUE(Demosaic(method, picture, {whole.data(), width * 3}, {0, 0, width - 1, height - 1}));
        for (const PixelRegion& region : regions) {
            std::vector<uint8_t> part(whole.size(), 0);
            ASSERT_TRUE(Demosaic(method, picture, {part.data(), width * 3}, region));
            for (int y = 0; y < height; ++y)
                for (int x = 0; x < width; ++x) {
                    const size_t at = (static_cast<size_t>(y) * width + x) * 3;
                    const bool inside = x >= region.x0 && x <= region.x1 && y >= region.y0 && y <= region.y1;
                    for (int c = 0; c < 3; ++c)
                        ASSERT_EQ(part[at + c], inside ? whole[at + c] : 0)
                            << "method " << static_cast<int>(method) << " at " << x << "," << y;
                }
        }
    }
}

TEST(Demosaic, RefusesUnknownMethodAndRegionsOutside)
{
    const uint8_t raw[4 * 4] = {};
    uint8_t out[4 * 2 * 3] = {};
    const BayerPicture picture{raw, 4, 2};
    const BgrTarget target{out, 12};
    EXPECT_TRUE(Demosaic(DemosaicMethod::Bilinear, picture, target, {0, 0, 3, 1}));
    EXPECT_FALSE(Demosaic(static_cast<DemosaicMethod>(3), picture, target, {0, 0, 3, 1}));
    EXPECT_FALSE(Demosaic(DemosaicMethod::Nearest, picture, target, {0, 0, 4, 1}));
    EXPECT_FALSE(Demosaic(DemosaicMethod::Nearest, picture, target, {-1, 0, 3, 1}));
    EXPECT_FALSE(Demosaic(DemosaicMethod::Nearest, picture, target, {0, 0, 3, 2}));
}

} // namespace
