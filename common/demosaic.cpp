#include "common/demosaic.h"

bool Demosaic(DemosaicMethod method, const BayerPicture& raw, const BgrTarget& out, const PixelRegion& region)
{
    if (!raw.pixels || !out.firstRow || raw.width <= 0 || raw.height <= 0)
        return false;
    // The methods read neighbours of the region's pixels; they rely on it lying inside.
    if (region.x0 < 0 || region.y0 < 0 || region.x1 >= raw.width || region.y1 >= raw.height)
        return false;
    switch (method) {
    case DemosaicMethod::Nearest:
        DemosaicNearest(raw, out, region);
        return true;
    case DemosaicMethod::Bilinear:
        DemosaicBilinear(raw, out, region);
        return true;
    case DemosaicMethod::Adaptive:
        DemosaicAdaptive(raw, out, region);
        return true;
    }
    return false;
}
