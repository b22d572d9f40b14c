#pragma once
// The steps of the adaptive method for one colour's pixels of a row (the pixels 2j + p,
// j from j0 to j1): the four direction sums, the direction, then the three colours.
#include <array>
#include <cstdint>
#include <vector>

#include "common/adaptive_rows.h"

namespace adaptive {

// What the steps hand on, entry j for pixel 2j + p.
struct RowScratch {
    explicit RowScratch(int width);

    std::array<std::vector<int16_t>, 4> sums;   // S0 to S3
    std::vector<uint8_t> direction;              // EdgeDirection
    std::array<std::vector<int16_t>, 3> colour; // G, row colour, column colour
};

// The sums by the formula of the pixels' colour.
void NonGreenSums(const Reads& reads, int j0, int j1, RowScratch& scratch);
void GreenSums(const Reads& reads, int j0, int j1, RowScratch& scratch);
// The direction of each pixel from its sums.
void Directions(int j0, int j1, RowScratch& scratch);
// The colours of each pixel along its direction.
void NonGreenColours(const Reads& reads, int j0, int j1, RowScratch& scratch);
void GreenColours(const Reads& reads, int j0, int j1, RowScratch& scratch);

} // namespace adaptive
