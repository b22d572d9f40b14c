// Method 2: every pixel of the inner region picks the direction along which the picture
// changes least and interpolates along it; the border strips use method 1. The work runs
// row by row on the pixels of one colour at a time (adaptive_rows.h, adaptive_kernels.h).
#include <algorithm>
#include <array>

#include "common/adaptive_kernels.h"
#include "common/adaptive_rows.h"
#include "common/demosaic.h"

namespace {

// Writes one row of the inner region as B, G, R from the colours of its even and its odd
// pixels, a pair of pixels at a time. Even rows have R as their row colour, odd rows B.
void PutRow(const std::array<adaptive::RowScratch, 2>& scratch, const BgrTarget& out, int y, int x0, int x1)
{
    const size_t red = (y & 1) == 0 ? 1 : 2, blue = 3 - red;
    const int16_t *blue0 = scratch[0].colour[blue].data(), *green0 = scratch[0].colour[0].data(),
                  *red0 = scratch[0].colour[red].data();
    const int16_t *blue1 = scratch[1].colour[blue].data(), *green1 = scratch[1].colour[0].data(),
                  *red1 = scratch[1].colour[red].data();
    const auto put = [](uint8_t* o, int16_t b, int16_t g, int16_t r) {
        o[0] = static_cast<uint8_t>(b);
        o[1] = static_cast<uint8_t>(g);
        o[2] = static_cast<uint8_t>(r);
    };
    int x = x0;
    uint8_t* o = out.Pixel(y, x);
    if (x & 1) {
        put(o, blue1[x >> 1], green1[x >> 1], red1[x >> 1]);
        o += 3;
        ++x;
    }
    for (; x < x1; x += 2, o += 6) {
        const int j = x >> 1;
        put(o, blue0[j], green0[j], red0[j]);
        put(o + 3, blue1[j], green1[j], red1[j]);
    }
    if (x == x1)
        put(o, blue0[x >> 1], green0[x >> 1], red0[x >> 1]);
}

} // namespace

void DemosaicAdaptive(const BayerPicture& raw, const BgrTarget& out, const PixelRegion& region)
{
    const PixelRegion inner{std::max(region.x0, 2), std::max(region.y0, 2), std::min(raw.width - 3, region.x1),
                            std::min(raw.height - 3, region.y1)};
    if (inner.IsEmpty()) {
        DemosaicBilinear(raw, out, region);
        return;
    }
    // The strips of the region outside the inner one: left, right, top, bottom.
    DemosaicBilinear(raw, out, {region.x0, region.y0, inner.x0 - 1, region.y1});
    DemosaicBilinear(raw, out, {inner.x1 + 1, region.y0, region.x1, region.y1});
    DemosaicBilinear(raw, out, {inner.x0, region.y0, inner.x1, inner.y0 - 1});
    DemosaicBilinear(raw, out, {inner.x0, inner.y1 + 1, inner.x1, region.y1});

    adaptive::Rings rings(raw);
    std::array<adaptive::RowScratch, 2> scratch{adaptive::RowScratch(raw.width), adaptive::RowScratch(raw.width)};
    rings.Prime(inner.y0 - 2);
    for (int r = inner.y0 - 2; r < inner.y0 + 2; ++r)
        rings.Advance(r);
    for (int y = inner.y0; y <= inner.y1; ++y) {
        rings.Advance(y + 2);
        for (int p = 0; p < 2; ++p) {
            // The pixels 2j + p of the inner region; they are green when p and y differ.
            const int j0 = (inner.x0 - p + 1) >> 1, j1 = (inner.x1 - p) >> 1;
            if (j0 > j1)
                continue;
            const adaptive::Reads reads(rings, y, p);
            adaptive::RowScratch& s = scratch[static_cast<size_t>(p)];
            if (((p ^ y) & 1) != 0) {
                adaptive::GreenSums(reads, j0, j1, s);
                adaptive::Directions(j0, j1, s);
                adaptive::GreenColours(reads, j0, j1, s);
            } else {
                adaptive::NonGreenSums(reads, j0, j1, s);
                adaptive::Directions(j0, j1, s);
                adaptive::NonGreenColours(reads, j0, j1, s);
            }
        }
        PutRow(scratch, out, y, inner.x0, inner.x1);
    }
}
