// Method 1: every missing colour is the integer mean of the neighbours of that colour that
// exist; inside the picture all of them exist and the means are plain shifts.
#include <algorithm>

#include "common/demosaic.h"

namespace {

inline void Put(uint8_t* out, int r, int g, int b)
{
    out[0] = static_cast<uint8_t>(b);
    out[1] = static_cast<uint8_t>(g);
    out[2] = static_cast<uint8_t>(r);
}

// The mean of the neighbours taken: 4 is a shift by 2, 2 a shift by 1, 3 a division.
class Mean {
public:
    void Add(int value, bool taken = true)
    {
        if (taken) {
            sum_ += value;
            ++count_;
        }
    }
    int Value() const
    {
        switch (count_) {
        case 4: return sum_ >> 2;
        case 3: return sum_ / 3;
        case 2: return sum_ >> 1;
        default: return sum_;
        }
    }

private:
    int sum_ = 0;
    int count_ = 0;
};

// One pixel with the edge conditions: the rows below the picture come from the copied rows.
void EdgePixel(const BayerPicture& raw, uint8_t* o, int y, int x)
{
    const int w = raw.width, h = raw.height;
    const uint8_t* row = raw.Row(y);
    const uint8_t* below = raw.Row(y + 1);
    const auto up = [&](int dx) { return raw.Row(y - 1)[x + dx]; };
    if ((y & 1) == 0) {
        if ((x & 1) == 0) { // R
            Mean g, b;
            g.Add(y > 0 ? up(0) : 0, y > 0);
            g.Add(below[x]);
            g.Add(x > 0 ? row[x - 1] : 0, x > 0);
            g.Add(row[x + 1]);
            b.Add(x > 0 && y > 0 ? up(-1) : 0, x > 0 && y > 0);
            b.Add(y > 0 ? up(1) : 0, y > 0);
            b.Add(x > 0 ? below[x - 1] : 0, x > 0);
            b.Add(below[x + 1]);
            Put(o, row[x], g.Value(), b.Value());
        } else { // G
            Mean r, b;
            r.Add(row[x - 1]);
            r.Add(x < w - 1 ? row[x + 1] : 0, x < w - 1);
            b.Add(y > 0 ? up(0) : 0, y > 0);
            b.Add(below[x]);
            Put(o, r.Value(), row[x], b.Value());
        }
    } else {
        if ((x & 1) == 0) { // G
            Mean r, b;
            r.Add(up(0));
            r.Add(below[x], y < h - 1);
            b.Add(x > 0 ? row[x - 1] : 0, x > 0);
            b.Add(row[x + 1]);
            Put(o, r.Value(), row[x], b.Value());
        } else { // B
            Mean r, g;
            r.Add(up(-1));
            r.Add(x < w - 1 ? up(1) : 0, x < w - 1);
            r.Add(below[x - 1], y < h - 1);
            r.Add(x < w - 1 ? below[x + 1] : 0, x < w - 1 && y < h - 1);
            g.Add(up(0));
            g.Add(below[x], y < h - 1);
            g.Add(row[x - 1]);
            g.Add(x < w - 1 ? row[x + 1] : 0, x < w - 1);
            Put(o, r.Value(), g.Value(), row[x]);
        }
    }
}

// Pixels with every neighbour inside the picture: 0 < x < w - 1 and 0 < y < h - 1.
void InnerRow(const BayerPicture& raw, uint8_t* o, int y, int xFrom, int xTo)
{
    const uint8_t* up = raw.Row(y - 1);
    const uint8_t* row = raw.Row(y);
    const uint8_t* down = raw.Row(y + 1);
    if ((y & 1) == 0) {
        for (int x = xFrom; x <= xTo; ++x, o += 3) {
            if ((x & 1) == 0) // R
                Put(o, row[x], (up[x] + down[x] + row[x - 1] + row[x + 1]) >> 2,
                    (up[x - 1] + up[x + 1] + down[x - 1] + down[x + 1]) >> 2);
            else // G
                Put(o, (row[x - 1] + row[x + 1]) >> 1, row[x], (up[x] + down[x]) >> 1);
        }
    } else {
        for (int x = xFrom; x <= xTo; ++x, o += 3) {
            if ((x & 1) == 0) // G
                Put(o, (up[x] + down[x]) >> 1, row[x], (row[x - 1] + row[x + 1]) >> 1);
            else // B
                Put(o, (up[x - 1] + up[x + 1] + down[x - 1] + down[x + 1]) >> 2,
                    (up[x] + down[x] + row[x - 1] + row[x + 1]) >> 2, row[x]);
        }
    }
}

} // namespace

void DemosaicBilinear(const BayerPicture& raw, const BgrTarget& out, const PixelRegion& region)
{
    const int innerFrom = std::max(region.x0, 1);
    const int innerTo = std::min(region.x1, raw.width - 2);
    for (int y = region.y0; y <= region.y1; ++y) {
        if (y == 0 || y == raw.height - 1 || innerFrom > innerTo) {
            for (int x = region.x0; x <= region.x1; ++x)
                EdgePixel(raw, out.Pixel(y, x), y, x);
            continue;
        }
        for (int x = region.x0; x < innerFrom; ++x)
            EdgePixel(raw, out.Pixel(y, x), y, x);
        InnerRow(raw, out.Pixel(y, innerFrom), y, innerFrom, innerTo);
        for (int x = innerTo + 1; x <= region.x1; ++x)
            EdgePixel(raw, out.Pixel(y, x), y, x);
    }
}
