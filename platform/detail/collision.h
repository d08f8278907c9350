// The pixel test of two placed shapes, which the collision layers (platform/collision.cpp) run
// without counting and the headless back-end's controls run counting its steps for tests
// (CollisionTestSteps in platform/collision.h), so the programs never count.
#pragma once
#include "platform/collision.h"
#include "platform/image.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>

namespace platform::detail {

// A frame placed in the world (platform/collision.cpp places it).
struct PlacedShape {
    ImagePtr Image;  // keeps the pixels alive while the shape is stored
    int Frame = 0;
    double X = 0, Y = 0;                 // position
    double Hx = 0, Hy = 0;               // handle
    double A = 1, B = 0, C = 0, D = 1;   // inverse of R * S: u = A dx + B dy + Hx, v = C dx + D dy + Hy
    int X0 = 0, Y0 = 0, X1 = 0, Y1 = 0;  // world pixel box, half-open
    CollisionId Id;
};

// Overlaps of more pixels than this are tested on a coarser grid.
inline constexpr std::int64_t kExactAreaLimit = 4 * 1024 * 1024;

inline bool BoxesOverlap(const PlacedShape& p, const PlacedShape& q) {
    return p.X0 < q.X1 && q.X0 < p.X1 && p.Y0 < q.Y1 && q.Y0 < p.Y1;
}

// Whether the shape covers the world pixel whose centre is (wx, wy).
inline bool Covers(const PlacedShape& p, const Pixmap& pixels, double wx, double wy) {
    double dx = wx - p.X, dy = wy - p.Y;
    double u = p.A * dx + p.B * dy + p.Hx;
    if (!(u >= 0 && u < pixels.Width)) return false;
    double v = p.C * dx + p.D * dy + p.Hy;
    if (!(v >= 0 && v < pixels.Height)) return false;
    auto texel = pixels.Pixels[std::size_t(int(v)) * std::size_t(pixels.Width) + std::size_t(int(u))];
    return (texel >> 24) != 0;
}

// Narrows [lo, hi) to the world x (pixel centres) of one row where the shape's frame can lie:
// along a row both texel coordinates change linearly, so each gives an interval. A pixel on
// either side is kept, so rounding can only widen the span; Covers decides each pixel.
inline bool RowSpan(const PlacedShape& p, const Pixmap& pixels, double wy, double& lo, double& hi) {
    const double dy = wy - p.Y;
    auto narrow = [&](double slope, double at0, double size) {
        // texel = at0 + slope * (wx - p.X) must lie in [0, size)
        if (slope == 0) {
            if (!(at0 >= 0 && at0 < size)) hi = lo;
            return;
        }
        double a = p.X + (0 - at0) / slope, b = p.X + (size - at0) / slope;
        if (a > b) std::swap(a, b);
        lo = std::max(lo, a - 1);
        hi = std::min(hi, b + 1);
    };
    narrow(p.A, p.B * dy + p.Hx, pixels.Width);
    narrow(p.C, p.D * dy + p.Hy, pixels.Height);
    return lo < hi;
}

// Whether the two shapes cover a common pixel somewhere in the box [x0, x1) x [y0, y1), a box
// larger than kExactAreaLimit, looking at every stepX-th pixel of every stepY-th row only. While
// both sides are at least one step of the square grid long, that grid looks at fewer than
// 4 * kExactAreaLimit pixels. A side shorter than that step (an overlap a few pixels wide and very
// long) is looked at in full instead, and the long side's step grows until the pixels looked at
// are at most kExactAreaLimit and one row more. Calls step() for every pixel looked at.
template <class Step>
bool CoarseOverlap(const PlacedShape& p, const Pixmap& pp, const PlacedShape& q, const Pixmap& qp, std::int64_t x0,
                   std::int64_t x1, std::int64_t y0, std::int64_t y1, Step step) {
    const std::int64_t width = x1 - x0, height = y1 - y0, area = width * height;
    const std::int64_t gridStep = std::int64_t(std::ceil(std::sqrt(double(area) / double(kExactAreaLimit))));
    const std::int64_t longStep = std::max(gridStep, (area + kExactAreaLimit - 1) / kExactAreaLimit);
    std::int64_t stepX = gridStep, stepY = gridStep;
    if (width < gridStep) {
        stepX = 1;
        stepY = longStep;
    } else if (height < gridStep) {
        stepX = longStep;
        stepY = 1;
    }
    for (std::int64_t py = y0; py < y1; py += stepY) {
        const double wy = double(py) + 0.5;
        for (std::int64_t px = x0; px < x1; px += stepX) {
            step();
            const double wx = double(px) + 0.5;
            if (Covers(p, pp, wx, wy) && Covers(q, qp, wx, wy)) return true;
        }
    }
    return false;
}

// Whether the two placed shapes cover a common pixel. Calls step() for every step it takes (a
// pixel centre looked at, or a row the exact test passes over): fewer than 16 million per test.
template <class Step>
bool PixelsOverlap(const PlacedShape& p, const PlacedShape& q, Step step) {
    if (!BoxesOverlap(p, q)) return false;
    const Pixmap* pp = ImagePixels(p.Image, p.Frame);
    const Pixmap* qp = ImagePixels(q.Image, q.Frame);
    if (!pp || !qp || pp->Empty() || qp->Empty()) return false;
    const int x0 = std::max(p.X0, q.X0), x1 = std::min(p.X1, q.X1);
    const int y0 = std::max(p.Y0, q.Y0), y1 = std::min(p.Y1, q.Y1);
    // Boxes reach from -2^30 to 2^30: a side can be 2^31 long, one more than an int holds.
    // Only huge scales reach the limit; a coarser grid keeps such a test bounded.
    const std::int64_t area = (std::int64_t(x1) - x0) * (std::int64_t(y1) - y0);
    if (area > kExactAreaLimit) return CoarseOverlap(p, *pp, q, *qp, x0, x1, y0, y1, step);
    for (int py = y0; py < y1; ++py) {
        step();
        const double wy = double(py) + 0.5;
        // Only where both frames can lie on this row: turned shapes leave the corners of their
        // boxes empty.
        double lo = double(x0) + 0.5, hi = double(x1) + 0.5;
        if (!RowSpan(p, *pp, wy, lo, hi) || !RowSpan(q, *qp, wy, lo, hi)) continue;
        const int first = std::max(x0, int(std::floor(lo - 0.5)));
        const int last = std::min(x1, int(std::ceil(hi - 0.5)) + 1);
        for (int px = first; px < last; ++px) {
            step();
            const double wx = double(px) + 0.5;
            if (Covers(p, *pp, wx, wy) && Covers(q, *qp, wx, wy)) return true;
        }
    }
    return false;
}

// Set by the headless back-end's controls once a test reads the steps: the layers' pair tests then
// go through it. The programs leave it null.
extern bool (*countedPixelsOverlap)(const PlacedShape& p, const PlacedShape& q);

}  // namespace platform::detail
