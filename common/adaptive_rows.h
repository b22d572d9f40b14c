#pragma once
// What the adaptive method reads, row by row: raw rows split into their even and their odd
// columns, so that the pixels of one colour lie side by side, and the six gradients of
// each raw pixel. Raw rows are kept for y - 2 to y + 4 and gradients for y - 2 to y + 2,
// in rolling buffers sized by the picture's width.
#include <array>
#include <cstdint>
#include <vector>

#include "common/demosaic.h"

namespace adaptive {

// One row split by column parity: column 2k + q is entry kPad + k of half q.
class SplitRow {
public:
    static constexpr int kPad = 2; // entries before and after each half, for reads past its ends

    void Resize(int width);
    void Assign(const uint8_t* row, int width);
    uint8_t* Half(int q) { return halves_[q].data() + kPad; }
    // Entry j of the result is column 2j + p + b (p the parity of the pixels, b from -2 to 3).
    const uint8_t* Cols(int p, int b) const
    {
        const int s = p + b;
        return halves_[s & 1].data() + kPad + (s >> 1);
    }

private:
    std::array<std::vector<uint8_t>, 2> halves_;
};

// The gradients of a raw pixel (r, c): the absolute difference to a partner pixel.
enum Gradient { kH2, kV2, kA1, kA2, kD1, kD2, kGradients };

class Rings {
public:
    explicit Rings(const BayerPicture& raw);

    // Starts at row r: takes in raw rows r and r + 1.
    void Prime(int r);
    // Takes in raw row r + 2 and forms the gradients of row r (which read rows r to r + 2).
    void Advance(int r);

    const SplitRow& RawRow(int r) const { return rawRows_[static_cast<size_t>(r % kRawRows)]; }
    const SplitRow& GradientRow(Gradient kind, int r) const
    {
        return gradients_[static_cast<size_t>(r % kGradientRows)][kind];
    }

private:
    static constexpr int kRawRows = 8;      // rows y - 2 to y + 4
    static constexpr int kGradientRows = 5; // rows y - 2 to y + 2

    SplitRow& RawSlot(int r) { return rawRows_[static_cast<size_t>(r % kRawRows)]; }

    const BayerPicture& raw_;
    std::array<SplitRow, kRawRows> rawRows_;
    std::array<std::array<SplitRow, kGradients>, kGradientRows> gradients_;
};

// The reads of one colour's pixels of row y, the pixels 2j + p: G(kind, a, b)[j] is the
// gradient at (y + a, 2j + p + b), P(a, b)[j] the raw value there.
class Reads {
public:
    Reads(const Rings& rings, int y, int p) : rings_(rings), y_(y), p_(p) {}
    const uint8_t* G(Gradient kind, int a, int b) const { return rings_.GradientRow(kind, y_ + a).Cols(p_, b); }
    const uint8_t* P(int a, int b) const { return rings_.RawRow(y_ + a).Cols(p_, b); }

private:
    const Rings& rings_;
    int y_, p_;
};

} // namespace adaptive
