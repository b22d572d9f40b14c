#pragma once
// Rebuilding 24-bit colour from the raw Bayer data of the colour camera. Even rows read
// R G R G ..., odd rows G B G B ...; a pixel is non-green when its row and column have the
// same parity. Divisions by powers of two round towards minus infinity (shifts).
#include <cstddef>
#include <cstdint>

enum class DemosaicMethod : int {
    Nearest = 0,  // fast
    Bilinear = 1, // standard
    Adaptive = 2, // high quality
};

// Edge direction of the adaptive method.
enum class EdgeDirection : int {
    RisingDiagonal = 0, // upper right to lower left
    Horizontal = 1,
    FallingDiagonal = 2, // upper left to lower right
    Vertical = 3,
    None = 4,
};

// The raw picture: rows of width bytes, top row first, followed by two copies of the last
// row, so reads of up to two rows below the picture see its last row.
struct BayerPicture {
    const uint8_t* pixels = nullptr;
    int width = 0;
    int height = 0;

    const uint8_t* Row(int y) const { return pixels + static_cast<ptrdiff_t>(y) * width; }
};

// The 24-bit output: three bytes per pixel in the order B, G, R; row y begins at
// firstRow + y * stride, so a negative stride writes the bottom row first.
struct BgrTarget {
    uint8_t* firstRow = nullptr;
    ptrdiff_t stride = 0;

    uint8_t* Pixel(int y, int x) const { return firstRow + y * stride + static_cast<ptrdiff_t>(x) * 3; }
};

// A rectangle of pixels, both corners included.
struct PixelRegion {
    int x0 = 0, y0 = 0, x1 = -1, y1 = -1;

    bool IsEmpty() const { return x0 > x1 || y0 > y1; }
};

void DemosaicNearest(const BayerPicture& raw, const BgrTarget& out, const PixelRegion& region);
void DemosaicBilinear(const BayerPicture& raw, const BgrTarget& out, const PixelRegion& region);
void DemosaicAdaptive(const BayerPicture& raw, const BgrTarget& out, const PixelRegion& region);

// Fills the region by the method. False for a method outside 0 to 2 or a region that is
// not inside the picture.
bool Demosaic(DemosaicMethod method, const BayerPicture& raw, const BgrTarget& out, const PixelRegion& region);
