// Method 0: every missing colour is copied from one neighbour.
#include "common/demosaic.h"

namespace {

// Bytes go out in blue, green, red order, as 24-bit bitmaps store them.
inline void Put(uint8_t* out, int r, int g, int b)
{
    out[0] = static_cast<uint8_t>(b);
    out[1] = static_cast<uint8_t>(g);
    out[2] = static_cast<uint8_t>(r);
}

} // namespace

void DemosaicNearest(const BayerPicture& raw, const BgrTarget& out, const PixelRegion& region)
{
    // Even and odd are judged on picture coordinates, so a region starting at an odd row or column
    // gets the same colours as a full pass.
    for (int y = region.y0; y <= region.y1; ++y) {
        const uint8_t* row = raw.Row(y);
        // When the last row is even, its blue comes from this row below the picture, so the raw
        // buffer must extend past it.
        const uint8_t* below = raw.Row(y + 1);
        uint8_t* o = out.Pixel(y, region.x0);
        if ((y & 1) == 0) {
            for (int x = region.x0; x <= region.x1; ++x, o += 3) {
                if ((x & 1) == 0) // R
                    Put(o, row[x], row[x + 1], below[x + 1]);
                else // G
                    Put(o, row[x - 1], row[x], below[x]);
            }
        } else {
            // An odd y is at least 1, so this row exists.
            const uint8_t* above = raw.Row(y - 1);
            for (int x = region.x0; x <= region.x1; ++x, o += 3) {
                if ((x & 1) == 0) // G
                    Put(o, above[x], row[x], row[x + 1]);
                else // B
                    Put(o, above[x - 1], row[x - 1], row[x]);
            }
        }
    }
}
