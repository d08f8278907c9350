// Pixel-mask collision layers (see collision.h for the coverage rule).
//
// A placed shape keeps the inverse of its drawing transform, so a world pixel centre maps back to
// a texel with two multiply-adds per axis. The world transform of a frame is
//     world = position + R(rotation) * S(scale) * (texel - handle)
// with y pointing down (a positive angle turns clockwise on screen). Right angles use exact sines
// and cosines, so shapes turned by 90 degrees land on the same pixels on every run.
#include "platform/collision.h"

#include "platform/detail/collision.h"
#include "platform/graphics.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

namespace platform {

namespace detail {
bool (*countedPixelsOverlap)(const PlacedShape& p, const PlacedShape& q) = nullptr;
}  // namespace detail

namespace {

using Placed = detail::PlacedShape;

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

bool BoxesOverlap(const Placed& p, const Box& q) { return p.X0 < q.X1 && q.X0 < p.X1 && p.Y0 < q.Y1 && q.Y0 < p.Y1; }

// The pixel test of a pair; its steps are counted only once a test reads them.
bool PairOverlaps(const Placed& p, const Placed& q) {
    if (detail::countedPixelsOverlap) return detail::countedPixelsOverlap(p, q);
    return detail::PixelsOverlap(p, q, [] {});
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
                if (known || !PairOverlaps(shape, stored)) continue;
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
    return PairOverlaps(p, q);
}

int CollisionLayerSize(int layer) {
    if (layer < 0 || layer >= kCollisionLayerCount) return 0;
    return int(Layers[std::size_t(layer)].Shapes.size());
}

}  // namespace platform
