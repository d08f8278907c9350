// Pixel-mask collision layers (see collision.h for the coverage rule).
//
// A placed shape keeps the inverse of its drawing transform, so a world pixel centre maps back to
// a texel with two multiply-adds per axis. The world transform of a frame is
//     world = position + R(rotation) * S(scale) * (texel - handle)
// with y pointing down (a positive angle turns clockwise on screen). Right angles use exact sines
// and cosines, so shapes turned by 90 degrees land on the same pixels on every run.
#include "platform/collision.h"

#include "platform/graphics.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

namespace platform {
namespace {

struct Placed {
    ImagePtr Image;  // keeps the pixels alive while the shape is stored
    int Frame = 0;
    double X = 0, Y = 0;                 // position
    double Hx = 0, Hy = 0;               // handle
    double A = 1, B = 0, C = 0, D = 1;   // inverse of R * S: u = A dx + B dy + Hx, v = C dx + D dy + Hy
    int X0 = 0, Y0 = 0, X1 = 0, Y1 = 0;  // world pixel box, half-open
    CollisionId Id;
};

// A layer keeps the boxes apart from the shapes, so the scan that rejects by boxes reads only
// 16 bytes per shape.
struct Box {
    int X0, Y0, X1, Y1;
};
struct Layer {
    std::vector<Box> Boxes;
    std::vector<Placed> Shapes;
    void Clear() {
        Boxes.clear();
        Shapes.clear();
    }
};

// Never destroyed: stored shapes hold images, which must not outlive the renderer at exit.
using LayerArray = std::array<Layer, kCollisionLayerCount>;
LayerArray& Layers = *new LayerArray;

constexpr double kBoxLimit = 1073741824.0;  // 2^30: keeps every box coordinate an int
constexpr std::int64_t kExactAreaLimit = 4 * 1024 * 1024;

bool Finite(double v) { return std::isfinite(v); }

// Sine and cosine of an angle in degrees, exact at multiples of 90.
void SinCos(double degrees, double& s, double& c) {
    double turns = degrees / 90.0;
    if (turns == std::floor(turns) && std::fabs(turns) < 1e15) {
        static constexpr double kSines[4] = {0, 1, 0, -1};
        static constexpr double kCosines[4] = {1, 0, -1, 0};
        auto quarter = static_cast<std::int64_t>(turns) % 4;
        if (quarter < 0) quarter += 4;
        s = kSines[quarter];
        c = kCosines[quarter];
        return;
    }
    double r = degrees * (3.14159265358979323846 / 180.0);
    s = std::sin(r);
    c = std::cos(r);
}

int ClampToInt(double v) { return static_cast<int>(std::clamp(v, -kBoxLimit, kBoxLimit)); }

// Fills `out` for a frame placed with the given transform; false when the shape covers nothing.
bool Place(const ImagePtr& image, float x, float y, int frame, float rotation, float scaleX, float scaleY,
           Placed& out) {
    const Pixmap* pixels = ImagePixels(image, frame);
    if (!pixels || pixels->Empty()) return false;
    double hx = ImageHandleX(image), hy = ImageHandleY(image);
    if (!Finite(x) || !Finite(y) || !Finite(rotation) || !Finite(scaleX) || !Finite(scaleY) || !Finite(hx) ||
        !Finite(hy))
        return false;
    if (scaleX == 0 || scaleY == 0) return false;

    double s, c;
    SinCos(rotation, s, c);
    // Forward matrix M = R * S and its inverse S^-1 * R^T.
    double m00 = c * scaleX, m01 = -s * scaleY, m10 = s * scaleX, m11 = c * scaleY;
    out.A = c / scaleX;
    out.B = s / scaleX;
    out.C = -s / scaleY;
    out.D = c / scaleY;
    if (!Finite(out.A) || !Finite(out.B) || !Finite(out.C) || !Finite(out.D)) return false;

    double minX = 0, maxX = 0, minY = 0, maxY = 0;
    const double cornersX[4] = {0, double(pixels->Width), 0, double(pixels->Width)};
    const double cornersY[4] = {0, 0, double(pixels->Height), double(pixels->Height)};
    for (int i = 0; i < 4; ++i) {
        double lx = cornersX[i] - hx, ly = cornersY[i] - hy;
        double wx = x + m00 * lx + m01 * ly, wy = y + m10 * lx + m11 * ly;
        if (i == 0 || wx < minX) minX = wx;
        if (i == 0 || wx > maxX) maxX = wx;
        if (i == 0 || wy < minY) minY = wy;
        if (i == 0 || wy > maxY) maxY = wy;
    }
    if (!Finite(minX) || !Finite(maxX) || !Finite(minY) || !Finite(maxY)) return false;

    out.Image = image;
    out.Frame = frame;
    out.X = x;
    out.Y = y;
    out.Hx = hx;
    out.Hy = hy;
    // Every pixel whose centre can fall inside the placed frame.
    out.X0 = ClampToInt(std::floor(minX));
    out.X1 = ClampToInt(std::ceil(maxX));
    out.Y0 = ClampToInt(std::floor(minY));
    out.Y1 = ClampToInt(std::ceil(maxY));
    return out.X0 < out.X1 && out.Y0 < out.Y1;
}

bool BoxesOverlap(const Placed& p, const Placed& q) { return p.X0 < q.X1 && q.X0 < p.X1 && p.Y0 < q.Y1 && q.Y0 < p.Y1; }

bool BoxesOverlap(const Placed& p, const Box& q) { return p.X0 < q.X1 && q.X0 < p.X1 && p.Y0 < q.Y1 && q.Y0 < p.Y1; }

// Whether the shape covers the world pixel whose centre is (wx, wy).
inline bool Covers(const Placed& p, const Pixmap& pixels, double wx, double wy) {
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
bool RowSpan(const Placed& p, const Pixmap& pixels, double wy, double& lo, double& hi) {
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

// Steps of the pair tests (see CollisionTestSteps).
std::int64_t TestSteps = 0;

// Whether the two shapes cover a common pixel somewhere in the box [x0, x1) x [y0, y1), a box
// larger than kExactAreaLimit, looking at every stepX-th pixel of every stepY-th row only. While
// both sides are at least one step of the square grid long, that grid looks at fewer than
// 4 * kExactAreaLimit pixels. A side shorter than that step (an overlap a few pixels wide and very
// long) is looked at in full instead, and the long side's step grows until the pixels looked at
// are at most kExactAreaLimit and one row more.
bool CoarseOverlap(const Placed& p, const Pixmap& pp, const Placed& q, const Pixmap& qp, std::int64_t x0,
                   std::int64_t x1, std::int64_t y0, std::int64_t y1) {
    const std::int64_t width = x1 - x0, height = y1 - y0, area = width * height;
    const std::int64_t step = std::int64_t(std::ceil(std::sqrt(double(area) / double(kExactAreaLimit))));
    const std::int64_t longStep = std::max(step, (area + kExactAreaLimit - 1) / kExactAreaLimit);
    std::int64_t stepX = step, stepY = step;
    if (width < step) {
        stepX = 1;
        stepY = longStep;
    } else if (height < step) {
        stepX = longStep;
        stepY = 1;
    }
    for (std::int64_t py = y0; py < y1; py += stepY) {
        const double wy = double(py) + 0.5;
        for (std::int64_t px = x0; px < x1; px += stepX) {
            ++TestSteps;
            const double wx = double(px) + 0.5;
            if (Covers(p, pp, wx, wy) && Covers(q, qp, wx, wy)) return true;
        }
    }
    return false;
}

bool PixelsOverlap(const Placed& p, const Placed& q) {
    if (!BoxesOverlap(p, q)) return false;
    const Pixmap* pp = ImagePixels(p.Image, p.Frame);
    const Pixmap* qp = ImagePixels(q.Image, q.Frame);
    if (!pp || !qp || pp->Empty() || qp->Empty()) return false;
    const int x0 = std::max(p.X0, q.X0), x1 = std::min(p.X1, q.X1);
    const int y0 = std::max(p.Y0, q.Y0), y1 = std::min(p.Y1, q.Y1);
    // Boxes reach from -2^30 to 2^30: a side can be 2^31 long, one more than an int holds.
    // Only huge scales reach the limit; a coarser grid keeps such a test bounded.
    const std::int64_t area = (std::int64_t(x1) - x0) * (std::int64_t(y1) - y0);
    if (area > kExactAreaLimit) return CoarseOverlap(p, *pp, q, *qp, x0, x1, y0, y1);
    for (int py = y0; py < y1; ++py) {
        ++TestSteps;
        const double wy = double(py) + 0.5;
        // Only where both frames can lie on this row: turned shapes leave the corners of their
        // boxes empty.
        double lo = double(x0) + 0.5, hi = double(x1) + 0.5;
        if (!RowSpan(p, *pp, wy, lo, hi) || !RowSpan(q, *qp, wy, lo, hi)) continue;
        const int first = std::max(x0, int(std::floor(lo - 0.5)));
        const int last = std::min(x1, int(std::ceil(hi - 0.5)) + 1);
        for (int px = first; px < last; ++px) {
            ++TestSteps;
            const double wx = double(px) + 0.5;
            if (Covers(p, *pp, wx, wy) && Covers(q, *qp, wx, wy)) return true;
        }
    }
    return false;
}

bool SameId(const CollisionId& a, const CollisionId& b) { return !a.owner_before(b) && !b.owner_before(a); }

}  // namespace

void ResetCollisions(int mask) {
    auto bits = static_cast<std::uint32_t>(mask);
    for (int i = 0; i < kCollisionLayerCount; ++i)
        if (bits & (1u << i)) Layers[std::size_t(i)].Clear();
}

std::vector<std::shared_ptr<void>> CollideImage(const ImagePtr& image, float x, float y, int frame, int readMask,
                                                int writeMask, const CollisionId& id) {
    std::vector<std::shared_ptr<void>> hits;
    float sx = 1, sy = 1;
    GetScale(sx, sy);
    Placed shape;
    if (!Place(image, x, y, frame, GetRotation(), sx, sy, shape)) return hits;

    auto readBits = static_cast<std::uint32_t>(readMask);
    if (readBits != 0) {
        // A shape never reports its own owner, so the own id counts as found from the start.
        std::vector<CollisionId> found;
        if (!id.expired()) found.push_back(id);
        for (int layer = 0; layer < kCollisionLayerCount; ++layer) {
            if (!(readBits & (1u << layer))) continue;
            const Layer& l = Layers[std::size_t(layer)];
            for (std::size_t i = 0; i < l.Boxes.size(); ++i) {
                if (!BoxesOverlap(shape, l.Boxes[i])) continue;
                const Placed& stored = l.Shapes[i];
                if (stored.Id.expired()) continue;
                bool known = false;
                for (const auto& f : found)
                    if (SameId(f, stored.Id)) {
                        known = true;
                        break;
                    }
                if (known || !PixelsOverlap(shape, stored)) continue;
                if (auto owner = stored.Id.lock()) {
                    found.push_back(stored.Id);
                    hits.push_back(std::move(owner));
                }
            }
        }
    }

    auto writeBits = static_cast<std::uint32_t>(writeMask);
    if (writeBits != 0) {
        shape.Id = id;
        for (int layer = 0; layer < kCollisionLayerCount; ++layer)
            if (writeBits & (1u << layer)) {
                Layer& l = Layers[std::size_t(layer)];
                l.Boxes.push_back({shape.X0, shape.Y0, shape.X1, shape.Y1});
                l.Shapes.push_back(shape);
            }
    }
    return hits;
}

bool ImagesCollide2(const ImagePtr& image1, float x1, float y1, int frame1, float rotation1, float scaleX1,
                    float scaleY1, const ImagePtr& image2, float x2, float y2, int frame2, float rotation2,
                    float scaleX2, float scaleY2) {
    Placed p, q;
    if (!Place(image1, x1, y1, frame1, rotation1, scaleX1, scaleY1, p)) return false;
    if (!Place(image2, x2, y2, frame2, rotation2, scaleX2, scaleY2, q)) return false;
    return PixelsOverlap(p, q);
}

std::int64_t CollisionTestSteps() { return TestSteps; }

int CollisionLayerSize(int layer) {
    if (layer < 0 || layer >= kCollisionLayerCount) return 0;
    return int(Layers[std::size_t(layer)].Shapes.size());
}

}  // namespace platform
