#include "common/adaptive_rows.h"

#include <algorithm>

#include "common/vector_kernel.h"

namespace adaptive {

namespace {

struct Partner {
    int rows, columns;
};
// H2, V2, A1, A2, D1, D2: the pixel two to the right, two below, one below and to the
// left, two below and two to the left, one below and to the right, two below and right.
constexpr Partner kPartners[kGradients] = {{0, 2}, {2, 0}, {1, -1}, {2, -2}, {1, 1}, {2, 2}};

RDA_VECTOR_KERNEL void AbsoluteDifferences(const uint8_t* __restrict self, const uint8_t* __restrict other,
                                           uint8_t* __restrict out, int count)
{
    RDA_INDEPENDENT_ITERATIONS
    for (int j = 0; j < count; ++j)
        out[j] = static_cast<uint8_t>(std::max(self[j], other[j]) - std::min(self[j], other[j]));
}

} // namespace

void SplitRow::Resize(int width)
{
    for (auto& half : halves_)
        half.assign(static_cast<size_t>((width + 1) / 2 + 2 * kPad), 0);
}

void SplitRow::Assign(const uint8_t* row, int width)
{
    uint8_t* even = Half(0);
    uint8_t* odd = Half(1);
    for (int k = 0; k < width / 2; ++k) {
        even[k] = row[2 * k];
        odd[k] = row[2 * k + 1];
    }
    if (width & 1)
        even[width / 2] = row[width - 1];
}

Rings::Rings(const BayerPicture& raw) : raw_(raw)
{
    for (SplitRow& row : rawRows_)
        row.Resize(raw.width);
    for (auto& kinds : gradients_)
        for (SplitRow& row : kinds)
            row.Resize(raw.width);
}

void Rings::Prime(int r)
{
    RawSlot(r).Assign(raw_.Row(r), raw_.width);
    RawSlot(r + 1).Assign(raw_.Row(r + 1), raw_.width);
}

void Rings::Advance(int r)
{
    RawSlot(r + 2).Assign(raw_.Row(r + 2), raw_.width);
    for (int kind = 0; kind < kGradients; ++kind) {
        SplitRow& out = gradients_[static_cast<size_t>(r % kGradientRows)][kind];
        const Partner partner = kPartners[kind];
        // A partner beyond the picture's columns is read from the padding: such gradients
        // are never used by the direction sums.
        for (int q = 0; q < 2; ++q)
            AbsoluteDifferences(RawRow(r).Cols(q, 0), RawRow(r + partner.rows).Cols(q, partner.columns), out.Half(q),
                                (raw_.width - q + 1) / 2);
    }
}

} // namespace adaptive
