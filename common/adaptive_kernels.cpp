/*
 * Finds, for the pixels of one colour in a row, the direction along which the raw picture changes
 * least, and interpolates all three colours along it. The steps must run in order for a row and
 * parity: sums, direction, colours. Each reads what the step before left in the same RowScratch,
 * over the same j0 to j1. The sums and the colours each have a green and a non-green form, and the
 * caller picks both by the pixels' kind. The pointers from Reads lead into rolling rows, so the
 * rings must already have advanced to row y + 2.
 */
#include "common/adaptive_kernels.h"

#include <algorithm>

#include "common/vector_kernel.h"

namespace adaptive {

RowScratch::RowScratch(int width)
{
    // Entry j stands for pixel 2j + p, so half the width serves either parity. A width of 9 gives
    // 6 entries, while the last inner column, 6, needs only j = 3.
    const size_t n = static_cast<size_t>(width / 2 + 2);
    for (auto& s : sums)
        s.assign(n, 0);
    direction.assign(n, 0);
    for (auto& c : colour)
        c.assign(n, 0);
}

namespace {

// The raw values around one colour's pixels of a row: each member's entry j lies at the
// offset its name gives from pixel j.
struct Around {
    const uint8_t *p, *up, *down, *left, *right;           // P and the four at distance 1
    const uint8_t *upLeft, *upRight, *downLeft, *downRight; // the diagonals
    const uint8_t *up2, *down2, *left2, *right2;            // the four at distance 2
    const uint8_t *upLeft2, *upRight2, *downLeft2, *downRight2; // the corners at distance 2
    // (-2,+1) (-1,+2) (+1,-2) (+2,-1), and their mirror images (-2,-1) (-1,-2) (+1,+2) (+2,+1)
    const uint8_t *farA0, *farA1, *farA2, *farA3, *farB0, *farB1, *farB2, *farB3;

    // Each pointer is resolved once per row, including the choice between the even and the odd
    // half, so the loops merely index by j. The pointers hold only until the rings advance far
    // enough to reuse these rows.
    explicit Around(const Reads& r)
        : p(r.P(0, 0)), up(r.P(-1, 0)), down(r.P(1, 0)), left(r.P(0, -1)), right(r.P(0, 1)), upLeft(r.P(-1, -1)),
          upRight(r.P(-1, 1)), downLeft(r.P(1, -1)), downRight(r.P(1, 1)), up2(r.P(-2, 0)), down2(r.P(2, 0)),
          left2(r.P(0, -2)), right2(r.P(0, 2)), upLeft2(r.P(-2, -2)), upRight2(r.P(-2, 2)), downLeft2(r.P(2, -2)),
          downRight2(r.P(2, 2)), farA0(r.P(-2, 1)), farA1(r.P(-1, 2)), farA2(r.P(1, -2)), farA3(r.P(2, -1)),
          farB0(r.P(-2, -1)), farB1(r.P(-1, -2)), farB2(r.P(1, 2)), farB3(r.P(2, 1))
    {
    }
};

// The colour formulas run on 16-bit values: every intermediate lies within +-8,160.
using Value = int16_t;

// Arithmetic on 16-bit values is done in int; this brings the result back to 16 bits. A new
// formula must stay within that range, since excess bits are dropped silently.
inline Value V(int value)
{
    return static_cast<Value>(value);
}

// Needed wherever a formula has negative weights: PutRow narrows to a byte without a check, so 260
// would come out as 4 and -1 as 255.
inline Value Clamp8(Value value)
{
    return std::min<Value>(std::max<Value>(value, 0), 255);
}

// One mask per direction (all ones for the pixel's direction, else zero), so the choice
// among the candidates is arithmetic rather than a jump.
struct DirectionMasks {
    Value m0, m1, m2, m3, m4;
    // A comparison gives 0 or 1, and negating it gives 0 or -1, which has all bits set. Directions
    // stores only 0 to 4, so exactly one mask is set.
    explicit DirectionMasks(uint8_t d)
        : m0(V(-(d == 0))), m1(V(-(d == 1))), m2(V(-(d == 2))), m3(V(-(d == 3))), m4(V(-(d == 4)))
    {
    }
    // The candidates come in the order of S0 to S3, then the one for no direction. The masked-out
    // ones become zero, so the OR leaves the chosen value unchanged, its sign included.
    Value Choose(Value v0, Value v1, Value v2, Value v3, Value v4) const
    {
        return V((v0 & m0) | (v1 & m1) | (v2 & m2) | (v3 & m3) | (v4 & m4));
    }
};

// The sums of raw values that the colour formulas share, for pixel j.
struct Shared {
    // vert2 to main2 each add two pixels (at most 510); diag4, far1 and far3 add four (at most
    // 1,020).
    Value p, vert2, horiz2, anti2, main2, diag4, far1, far3;
};

// The result is filled by position, so the order of the expressions must follow the fields of
// Shared.
inline Shared SharedAt(const Around& a, int j)
{
    const Value anti2 = V(a.upRight[j] + a.downLeft[j]), main2 = V(a.upLeft[j] + a.downRight[j]);
    return {a.p[j],
            V(a.up[j] + a.down[j]),
            V(a.left[j] + a.right[j]),
            anti2,
            main2,
            V(anti2 + main2),
            V(a.farA1[j] + a.farA2[j] + a.farB1[j] + a.farB2[j]),  // rows +-1, columns +-2
            V(a.farA0[j] + a.farA3[j] + a.farB0[j] + a.farB3[j])}; // rows +-2, columns +-1
}

// The row colour is red on even rows and blue on odd ones, and the column colour is the other;
// PutRow sorts them out by the row's parity.
struct Colours {
    Value g, rowColour, columnColour;
};

// Runs a colour formula over the pixels: every direction's candidates are formed and one
// is chosen. The results are 16 bits wide: byte stores could be taken for writes to the
// row pointers and force their reload for every pixel.
template <typename Formula>
[[gnu::always_inline]] inline void ColourRow(const Reads& reads, int j0, int j1, RowScratch& scratch, Formula formula)
{
    const Around a(reads);
    const uint8_t* direction = scratch.direction.data();
    // PutRow relies on this order: green at 0, row colour at 1, column colour at 2.
    Value *g = scratch.colour[0].data(), *cr = scratch.colour[1].data(), *cc = scratch.colour[2].data();
    RDA_INDEPENDENT_ITERATIONS
    for (int j = j0; j <= j1; ++j) {
        const Colours c = formula(a, SharedAt(a, j), DirectionMasks(direction[j]), j);
        g[j] = c.g;
        cr[j] = c.rowColour;
        cc[j] = c.columnColour;
    }
}

} // namespace

// A1 and D1 step one pixel diagonally, which compares like with like only between two green
// pixels. Their offsets here therefore have an odd a + b, the green neighbours of a non-green
// pixel. Each gradient used joins two pixels of the 5 x 5 block around the pixel.
RDA_VECTOR_KERNEL void NonGreenSums(const Reads& r, int j0, int j1, RowScratch& scratch)
{
    int16_t *s0 = scratch.sums[0].data(), *s1 = scratch.sums[1].data(), *s2 = scratch.sums[2].data(),
            *s3 = scratch.sums[3].data();
    {
        // S0, rising diagonal. The weights add up to 12, so the sum is at most 3,060 and fits 16
        // bits. With all gradients at 10 it is 90 + 20 + 10 = 120.
        const uint8_t *a1a = r.G(kA1, -2, 1), *a1b = r.G(kA1, -1, 0), *a1c = r.G(kA1, 0, -1), *a1d = r.G(kA1, -1, 2),
                      *a1e = r.G(kA1, 0, 1), *a1f = r.G(kA1, 1, 0);
        const uint8_t *a2a = r.G(kA2, -2, 2), *a2b = r.G(kA2, 0, 0), *a2c = r.G(kA2, -2, 0), *a2d = r.G(kA2, 0, 2),
                      *a2e = r.G(kA2, -1, 1);
        RDA_INDEPENDENT_ITERATIONS
        for (int j = j0; j <= j1; ++j)
            s0[j] = static_cast<int16_t>(((3 * (a1a[j] + a1b[j] + a1c[j] + a1d[j] + a1e[j] + a1f[j])) >> 1) +
                                          ((a2a[j] + a2b[j] + a2c[j] + a2d[j]) >> 1) + a2e[j]);
    }
    {
        // S1, horizontal: nine gradients of weight 1, centred on the 3 x 3 block around the pixel,
        // as each spans two columns to the right. With all gradients at 10 it is 90.
        const uint8_t *h0 = r.G(kH2, -1, -2), *h1 = r.G(kH2, -1, -1), *h2 = r.G(kH2, -1, 0), *h3 = r.G(kH2, 0, -2),
                      *h4 = r.G(kH2, 0, -1), *h5 = r.G(kH2, 0, 0), *h6 = r.G(kH2, 1, -2), *h7 = r.G(kH2, 1, -1),
                      *h8 = r.G(kH2, 1, 0);
        RDA_INDEPENDENT_ITERATIONS
        for (int j = j0; j <= j1; ++j)
            s1[j] = static_cast<int16_t>(h0[j] + h1[j] + h2[j] + h3[j] + h4[j] + h5[j] + h6[j] + h7[j] + h8[j]);
    }
    {
        // S2 is S0 mirrored left to right, with D1 and D2 in place of A1 and A2.
        const uint8_t *d1a = r.G(kD1, -2, -1), *d1b = r.G(kD1, -1, 0), *d1c = r.G(kD1, 0, 1), *d1d = r.G(kD1, -1, -2),
                      *d1e = r.G(kD1, 0, -1), *d1f = r.G(kD1, 1, 0);
        const uint8_t *d2a = r.G(kD2, -2, -2), *d2b = r.G(kD2, 0, 0), *d2c = r.G(kD2, -2, 0), *d2d = r.G(kD2, 0, -2),
                      *d2e = r.G(kD2, -1, -1);
        RDA_INDEPENDENT_ITERATIONS
        for (int j = j0; j <= j1; ++j)
            s2[j] = static_cast<int16_t>(((3 * (d1a[j] + d1b[j] + d1c[j] + d1d[j] + d1e[j] + d1f[j])) >> 1) +
                                          ((d2a[j] + d2b[j] + d2c[j] + d2d[j]) >> 1) + d2e[j]);
    }
    {
        // S3 is S1 with rows and columns exchanged; a change to one of them belongs in the other
        // too.
        const uint8_t *v0 = r.G(kV2, -2, -1), *v1 = r.G(kV2, -2, 0), *v2 = r.G(kV2, -2, 1), *v3 = r.G(kV2, -1, -1),
                      *v4 = r.G(kV2, -1, 0), *v5 = r.G(kV2, -1, 1), *v6 = r.G(kV2, 0, -1), *v7 = r.G(kV2, 0, 0),
                      *v8 = r.G(kV2, 0, 1);
        RDA_INDEPENDENT_ITERATIONS
        for (int j = j0; j <= j1; ++j)
            s3[j] = static_cast<int16_t>(v0[j] + v1[j] + v2[j] + v3[j] + v4[j] + v5[j] + v6[j] + v7[j] + v8[j]);
    }
}

// Around a green pixel the green ones lie at an even a + b, so A1 and D1 are read at other offsets
// than in NonGreenSums. H2 is read down to row y + 2, the last gradient row the rings hold.
RDA_VECTOR_KERNEL void GreenSums(const Reads& r, int j0, int j1, RowScratch& scratch)
{
    int16_t *s0 = scratch.sums[0].data(), *s1 = scratch.sums[1].data(), *s2 = scratch.sums[2].data(),
            *s3 = scratch.sums[3].data();
    {
        // With all gradients at 10, S0 is 40 + (240 >> 2) = 100, a total weight of 10.
        const uint8_t *a2a = r.G(kA2, -1, 0), *a2b = r.G(kA2, -1, 2), *a2c = r.G(kA2, -2, 1), *a2d = r.G(kA2, 0, 1);
        const uint8_t *a1a = r.G(kA1, -2, 2), *a1b = r.G(kA1, -1, 1), *a1c = r.G(kA1, 0, 0), *a1d = r.G(kA1, 1, -1),
                      *a1e = r.G(kA1, -2, 0), *a1f = r.G(kA1, -1, -1), *a1g = r.G(kA1, 0, 2), *a1h = r.G(kA1, 1, 1);
        RDA_INDEPENDENT_ITERATIONS
        for (int j = j0; j <= j1; ++j)
            s0[j] = static_cast<int16_t>(
                a2a[j] + a2b[j] + a2c[j] + a2d[j] +
                ((3 * (a1a[j] + a1b[j] + a1c[j] + a1d[j] + a1e[j] + a1f[j] + a1g[j] + a1h[j])) >> 2));
    }
    {
        // The weight falls with the distance from the pixel's row: the centre row counts 1 each,
        // the rows at distance 1 count 1/2 and those at distance 2 count 1/2 or 1/4. With all
        // gradients at 10 the sum is 80.
        const uint8_t *c0 = r.G(kH2, 0, 0), *c1 = r.G(kH2, 0, -2), *c2 = r.G(kH2, 0, -1);
        const uint8_t *p0 = r.G(kH2, -1, -1), *p1 = r.G(kH2, 1, -1);
        const uint8_t *q0 = r.G(kH2, -2, -2), *q1 = r.G(kH2, -2, 0), *q2 = r.G(kH2, 2, -2), *q3 = r.G(kH2, 2, 0);
        const uint8_t *t0 = r.G(kH2, -2, -1), *t1 = r.G(kH2, 2, -1);
        const uint8_t *u0 = r.G(kH2, -1, -2), *u1 = r.G(kH2, -1, 0), *u2 = r.G(kH2, 1, -2), *u3 = r.G(kH2, 1, 0);
        RDA_INDEPENDENT_ITERATIONS
        for (int j = j0; j <= j1; ++j)
            s1[j] = static_cast<int16_t>(c0[j] + c1[j] + c2[j] + ((p0[j] + p1[j]) >> 1) +
                                          ((q0[j] + q1[j] + q2[j] + q3[j]) >> 2) + ((t0[j] + t1[j]) >> 1) +
                                          ((u0[j] + u1[j] + u2[j] + u3[j]) >> 1));
    }
    {
        // S0 mirrored left to right.
        const uint8_t *d2a = r.G(kD2, -1, 0), *d2b = r.G(kD2, -1, -2), *d2c = r.G(kD2, -2, -1), *d2d = r.G(kD2, 0, -1);
        const uint8_t *d1a = r.G(kD1, -2, -2), *d1b = r.G(kD1, -1, -1), *d1c = r.G(kD1, 0, 0), *d1d = r.G(kD1, 1, 1),
                      *d1e = r.G(kD1, -2, 0), *d1f = r.G(kD1, -1, 1), *d1g = r.G(kD1, 0, -2), *d1h = r.G(kD1, 1, -1);
        RDA_INDEPENDENT_ITERATIONS
        for (int j = j0; j <= j1; ++j)
            s2[j] = static_cast<int16_t>(
                d2a[j] + d2b[j] + d2c[j] + d2d[j] +
                ((3 * (d1a[j] + d1b[j] + d1c[j] + d1d[j] + d1e[j] + d1f[j] + d1g[j] + d1h[j])) >> 2));
    }
    {
        // S1 with rows and columns exchanged.
        const uint8_t *c0 = r.G(kV2, 0, 0), *c1 = r.G(kV2, -2, 0), *c2 = r.G(kV2, -1, 0);
        const uint8_t *p0 = r.G(kV2, -1, -1), *p1 = r.G(kV2, -1, 1);
        const uint8_t *q0 = r.G(kV2, -2, -2), *q1 = r.G(kV2, 0, -2), *q2 = r.G(kV2, -2, 2), *q3 = r.G(kV2, 0, 2);
        const uint8_t *t0 = r.G(kV2, -1, -2), *t1 = r.G(kV2, -1, 2);
        const uint8_t *u0 = r.G(kV2, -2, -1), *u1 = r.G(kV2, 0, -1), *u2 = r.G(kV2, -2, 1), *u3 = r.G(kV2, 0, 1);
        RDA_INDEPENDENT_ITERATIONS
        for (int j = j0; j <= j1; ++j)
            s3[j] = static_cast<int16_t>(c0[j] + c1[j] + c2[j] + ((p0[j] + p1[j]) >> 1) +
                                          ((q0[j] + q1[j] + q2[j] + q3[j]) >> 2) + ((t0[j] + t1[j]) >> 1) +
                                          ((u0[j] + u1[j] + u2[j] + u3[j]) >> 1));
    }
}

// Each sum is halved and capped at 255; m is the smallest (the lower index on equal sums).
// A flat area (T < 96 and Q < 20) or one busy in every direction (m > 240 and Q < 600)
// has no direction (4). Q = (4 x (S0² + S1² + S2² + S3²) - T²) / 16 rounds down a value
// that equals the sum of the six squared differences of the sums; only Q < 20 and Q < 600
// matter, that is a value below 320 or 9,600, so each difference is capped at 98 (98² is
// above 9,600) and the whole test runs in 16 bits.
RDA_VECTOR_KERNEL void Directions(int j0, int j1, RowScratch& scratch)
{
    const int16_t *n0 = scratch.sums[0].data(), *n1 = scratch.sums[1].data(), *n2 = scratch.sums[2].data(),
                  *n3 = scratch.sums[3].data();
    uint8_t* direction = scratch.direction.data();
    // The larger of a - b and b - a is the absolute difference.
    const auto squared = [](int16_t a, int16_t b) {
        const int16_t d =
            std::min<int16_t>(std::max<int16_t>(static_cast<int16_t>(a - b), static_cast<int16_t>(b - a)), 98);
        return static_cast<uint16_t>(d * d);
    };
    RDA_INDEPENDENT_ITERATIONS
    for (int j = j0; j <= j1; ++j) {
        // A sum can reach 3,060, or 1,530 when halved; the cap keeps every difference within 255
        // and the total within 1,020.
        const int16_t s0 = static_cast<int16_t>(std::min(n0[j] >> 1, 255));
        const int16_t s1 = static_cast<int16_t>(std::min(n1[j] >> 1, 255));
        const int16_t s2 = static_cast<int16_t>(std::min(n2[j] >> 1, 255));
        const int16_t s3 = static_cast<int16_t>(std::min(n3[j] >> 1, 255));
        int16_t m = s0, index = 0;
        // The index must be settled before m takes the new value, or the comparison could never
        // hold. For 60, 45, 45, 70 it becomes 1 and stays there, as 45 is not below 45.
        index = s1 < m ? 1 : index;
        m = std::min(m, s1);
        index = s2 < m ? 2 : index;
        m = std::min(m, s2);
        index = s3 < m ? 3 : index;
        m = std::min(m, s3);
        const int16_t total = static_cast<int16_t>(s0 + s1 + s2 + s3);
        // Six squares of at most 9,604 make 57,624, which fits 16 unsigned bits; a cap of 105
        // would already overflow. A single capped difference puts the spread above both limits, so
        // capping never alters the outcome.
        const uint16_t spread = static_cast<uint16_t>(squared(s0, s1) + squared(s0, s2) + squared(s0, s3) +
                                                      squared(s1, s2) + squared(s1, s3) + squared(s2, s3));
        // Halved sums of 10, 12, 10, 14 have a total of 46 and a spread of 44: flat, so no
        // direction.
        const bool none = (total < 96 && spread < 320) | (m > 240 && spread < 9600);
        direction[j] = static_cast<uint8_t>(none ? 4 : index);
    }
}

RDA_VECTOR_KERNEL void NonGreenColours(const Reads& reads, int j0, int j1, RowScratch& scratch)
{
    ColourRow(reads, j0, j1, scratch, [](const Around& a, const Shared& s, const DirectionMasks& d, int j) {
        const Value p2 = V(2 * s.p);
        const Value farA = V(a.farA0[j] + a.farA1[j] + a.farA2[j] + a.farA3[j]);
        const Value farB = V(a.farB0[j] + a.farB1[j] + a.farB2[j] + a.farB3[j]);
        // K0 and K2 share all but their diagonal and far terms; K1 and K3 are written with
        // the shared sums.
        const Value axis4 = V(a.up2[j] + a.down2[j] + a.left2[j] + a.right2[j]);
        // The green weights of K0 and K2 add up to 16, hence the shift by 4; those of the pixel's
        // own and the opposite colour cancel and only correct for local change. With greens at
        // 100, the pixel at 120, its distance-2 neighbours at 112 and equal diagonals, K0 is 1,200
        // + 480 - 448 + 400 = 1,632, giving 102.
        const Value common = V(3 * (s.vert2 + s.horiz2) + 4 * s.p - axis4);
        const Value twist = V(2 * (s.anti2 - s.main2));
        const Value k0 = V(common + twist + farA);
        const Value k2 = V(common - twist + farB);
        // The diagonal pixels carry the column colour with weight 8, and the green terms of K1 and
        // K3 cancel out to a correction.
        const Value k1 = V(2 * s.diag4 - 2 * s.vert2 + 4 * s.horiz2 - s.far1);
        const Value k3 = V(2 * s.diag4 + 4 * s.vert2 - 2 * s.horiz2 - s.far3);
        // Green neighbours lie directly on the horizontal and vertical lines and are averaged; the
        // diagonals through the pixel hold none, so these directions need K0 and K2.
        const Value g = d.Choose(Clamp8(V(k0 >> 4)), V(s.horiz2 >> 1), Clamp8(V(k2 >> 4)), V(s.vert2 >> 1),
                                 V((s.vert2 + s.horiz2) >> 2));
        // The pixel already has its row colour, which is smoothed along the direction: 112, 120,
        // 112 give 116. Without a direction the raw value is kept.
        const Value row = d.Choose(V((a.upRight2[j] + p2 + a.downLeft2[j]) >> 2),
                                   V((a.left2[j] + p2 + a.right2[j]) >> 2),
                                   V((a.upLeft2[j] + p2 + a.downRight2[j]) >> 2),
                                   V((a.up2[j] + p2 + a.down2[j]) >> 2), s.p);
        const Value column =
            d.Choose(V(s.anti2 >> 1), Clamp8(V(k1 >> 3)), V(s.main2 >> 1), Clamp8(V(k3 >> 3)), V(s.diag4 >> 2));
        return Colours{g, row, column};
    });
}

RDA_VECTOR_KERNEL void GreenColours(const Reads& reads, int j0, int j1, RowScratch& scratch)
{
    ColourRow(reads, j0, j1, scratch, [](const Around& a, const Shared& s, const DirectionMasks& d, int j) {
        const Value p2 = V(2 * s.p);
        // Column colour for the horizontal direction: neighbours in the rows above and below,
        // corrected by the pixel's green against its diagonals. With those neighbours at 80, the
        // pixel at 108 and the diagonals at 100, it is 320 + 320 - 800 + 864 = 704, giving 88. L3
        // does the same for the row colour with rows and columns exchanged.
        const Value l1 = V(s.far1 + 2 * s.vert2 - 2 * s.diag4 + 8 * s.p);
        const Value l3 = V(s.far3 + 2 * s.horiz2 - 2 * s.diag4 + 8 * s.p);
        const Value rowWide = V(2 * (s.horiz2 + s.p)), columnWide = V(2 * (s.vert2 + s.p));
        // Green is smoothed too, even without a direction; the pixel's raw value always keeps half
        // the weight.
        const Value g = d.Choose(V((s.anti2 + p2) >> 2), V((a.left2[j] + p2 + a.right2[j]) >> 2),
                                 V((s.main2 + p2) >> 2), V((a.up2[j] + p2 + a.down2[j]) >> 2),
                                 V((s.diag4 + 4 * s.p) >> 3));
        // For a diagonal direction the correction subtracts the diagonal that crosses it: main2
        // for direction 0, anti2 for direction 2. Left and right at 80, the pixel at 108 and main2
        // at 200 give (536 - 200) >> 2 = 84.
        const Value row = d.Choose(Clamp8(V((rowWide - s.main2) >> 2)), V(s.horiz2 >> 1),
                                   Clamp8(V((rowWide - s.anti2) >> 2)), Clamp8(V(l3 >> 3)), V(s.horiz2 >> 1));
        const Value column = d.Choose(Clamp8(V((columnWide - s.main2) >> 2)), Clamp8(V(l1 >> 3)),
                                      Clamp8(V((columnWide - s.anti2) >> 2)), V(s.vert2 >> 1), V(s.vert2 >> 1));
        return Colours{g, row, column};
    });
}

} // namespace adaptive
