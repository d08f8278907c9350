// Collision layers: golden placements, layer masks, ids and bad input.
#include "platform/collision.h"

#include "platform/graphics.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

using namespace platform;

namespace {

constexpr std::uint32_t Opaque = Argb(255, 200, 40, 40);
constexpr std::uint32_t Clear = Argb(0, 255, 255, 255);  // coloured, but fully transparent

// A w x h image filled with opaque texels, with its handle at the given point.
ImagePtr Box(int w, int h, float hx, float hy) {
    auto image = CreateImage(Pixmap(w, h, Opaque), 0);
    SetImageHandle(image, hx, hy);
    return image;
}

ImagePtr MidBox(int w, int h) { return Box(w, h, w / 2.0f, h / 2.0f); }

// An 8 x 8 frame whose 4 x 4 middle is transparent (a ring two texels thick).
ImagePtr Ring() {
    Pixmap p(8, 8, Opaque);
    for (int y = 2; y < 6; ++y)
        for (int x = 2; x < 6; ++x) p.Write(x, y, Clear);
    auto image = CreateImage(p, 0);
    SetImageHandle(image, 0, 0);
    return image;
}

struct Placement {
    ImagePtr Image;
    float X, Y;
    float Rotation = 0, ScaleX = 1, ScaleY = 1;
    int Frame = 0;
};

class CollisionLayers : public ::testing::Test {
protected:
    void SetUp() override {
        ResetCollisions(-1);
        SetRotation(0);
        SetScale(1, 1);
    }
    void TearDown() override {
        ResetCollisions(-1);
        SetRotation(0);
        SetScale(1, 1);
    }

    // Stores a in layer 0 under its own id, then asks for b: true when b hits a. Also checks that
    // the direct test agrees.
    bool Hits(const Placement& a, const Placement& b) {
        ResetCollisions(-1);
        auto id = std::make_shared<int>(1);
        SetRotation(a.Rotation);
        SetScale(a.ScaleX, a.ScaleY);
        CollideImage(a.Image, a.X, a.Y, a.Frame, 0, 1, id);
        SetRotation(b.Rotation);
        SetScale(b.ScaleX, b.ScaleY);
        auto hits = CollideImage(b.Image, b.X, b.Y, b.Frame, 1, 0);
        bool layered = hits.size() == 1 && hits[0].get() == id.get();
        EXPECT_TRUE(hits.empty() || layered);
        bool direct = ImagesCollide2(a.Image, a.X, a.Y, a.Frame, a.Rotation, a.ScaleX, a.ScaleY, b.Image, b.X, b.Y,
                                     b.Frame, b.Rotation, b.ScaleX, b.ScaleY);
        EXPECT_EQ(layered, direct) << "layers and direct test disagree";
        return layered;
    }
};

}  // namespace

TEST_F(CollisionLayers, GoldenPlacements) {
    auto square = Box(8, 8, 0, 0);
    auto mid = MidBox(8, 8);
    auto dot = Box(1, 1, 0, 0);
    auto ring = Ring();
    auto bar = Box(16, 2, 0, 0);  // 16 wide, 2 high, handle at its top-left corner
    auto big = MidBox(16, 16);
    auto small = Box(4, 4, 0, 0);
    struct Case {
        const char* Name;
        Placement A, B;
        bool Hit;
    } cases[] = {
        {"adjacent squares side by side miss", {square, 0, 0}, {square, 8, 0}, false},
        {"adjacent squares one above the other miss", {square, 0, 0}, {square, 0, 8}, false},
        {"adjacent squares corner to corner miss", {square, 0, 0}, {square, 8, 8}, false},
        {"one-pixel overlap hits", {square, 0, 0}, {square, 7, 0}, true},
        {"one-pixel corner overlap hits", {square, 0, 0}, {square, 7, 7}, true},
        {"mid handles: adjacent miss", {mid, 100, 50}, {mid, 108, 50}, false},
        {"mid handles: one pixel hits", {mid, 100, 50}, {mid, 107, 50}, true},
        {"dot in the ring's hole misses", {ring, 0, 0}, {dot, 3, 4}, false},
        {"dot on the ring hits", {ring, 0, 0}, {dot, 1, 4}, true},
        {"square filling the ring's hole misses", {ring, 0, 0}, {Box(4, 4, 0, 0), 2, 2}, false},
        {"bar turned 90 degrees covers downwards", {bar, 10, 10, 90}, {dot, 9, 24}, true},
        {"bar turned 90 degrees leaves its old place", {bar, 10, 10, 90}, {dot, 20, 10}, false},
        {"bar turned 90 degrees, just beside it", {bar, 10, 10, 90}, {dot, 10, 24}, false},
        {"bar turned -90 degrees covers upwards", {bar, 10, 10, -90}, {dot, 10, -5}, true},
        {"2x scale reaches the eighth pixel", {small, 0, 0, 0, 2, 2}, {dot, 7, 7}, true},
        {"2x scale stops before the ninth", {small, 0, 0, 0, 2, 2}, {dot, 8, 0}, false},
        {"mirrored scale extends to the left", {small, 0, 0, 0, -2, 1}, {dot, -8, 0}, true},
        {"mirrored scale leaves the right", {small, 0, 0, 0, -2, 1}, {dot, 0, 0}, false},
        {"unturned square does not reach", {big, 0, 0}, {mid, 14, 0}, false},
        {"corner of a square at -45 degrees reaches", {big, 0, 0, -45}, {mid, 14, 0}, true},
        {"corner of a square at -30 degrees reaches", {big, 0, 0, -30}, {mid, 13, 3}, true},
        {"corner of a square at -45 degrees still short", {big, 0, 0, -45}, {mid, 16, 0}, false},
        {"turned querying shape hits as well", {mid, 14, 0}, {big, 0, 0, -45}, true},
    };
    for (const auto& c : cases) EXPECT_EQ(Hits(c.A, c.B), c.Hit) << c.Name;
}

TEST_F(CollisionLayers, LayersAreSelectedByMasksAndResetSeparately) {
    auto square = Box(8, 8, 0, 0);
    auto a = std::make_shared<int>(1), b = std::make_shared<int>(2);
    EXPECT_TRUE(CollideImage(square, 0, 0, 0, 0, 1 << 3, a).empty());
    CollideImage(square, 2, 0, 0, 0, 1 << 30, b);
    EXPECT_TRUE(CollideImage(square, 4, 0, 0, 1 << 4, 0).empty()) << "layer 4 is empty";
    auto hits = CollideImage(square, 4, 0, 0, (1 << 3) | (1 << 30), 0);
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_EQ(hits[0].get(), a.get()) << "layer 3 is read before layer 30";
    EXPECT_EQ(hits[1].get(), b.get());

    ResetCollisions(1 << 3);
    EXPECT_EQ(CollisionLayerSize(3), 0);
    EXPECT_EQ(CollisionLayerSize(30), 1);
    hits = CollideImage(square, 4, 0, 0, -1, 0);
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0].get(), b.get());
    ResetCollisions(-1);
    EXPECT_EQ(CollisionLayerSize(30), 0);
}

TEST_F(CollisionLayers, EachIdIsReportedOnceAndGoneOwnersNever) {
    auto square = Box(8, 8, 0, 0);
    auto a = std::make_shared<int>(1);
    auto gone = std::make_shared<int>(2);
    CollideImage(square, 0, 0, 0, 0, 0b11, a);  // two layers
    CollideImage(square, 1, 0, 0, 0, 0b01, a);  // and again in the first
    CollideImage(square, 2, 0, 0, 0, 0b01, gone);
    CollideImage(square, 3, 0, 0, 0, 0b01);  // no id at all
    gone.reset();
    auto hits = CollideImage(square, 0, 0, 0, 0b11, 0);
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0].get(), a.get());
}

TEST_F(CollisionLayers, AShapeNeverSeesItselfAndIsStoredAfterTheQuery) {
    auto square = Box(8, 8, 0, 0);
    auto a = std::make_shared<int>(1), b = std::make_shared<int>(2);
    EXPECT_TRUE(CollideImage(square, 0, 0, 0, 1, 1, a).empty());
    EXPECT_EQ(CollisionLayerSize(0), 1);
    EXPECT_EQ(CollideImage(square, 0, 0, 0, 1, 0).size(), 1u) << "a query without an id sees it";
    CollideImage(square, 1, 1, 0, 0, 1, b);
    auto hits = CollideImage(square, 0, 0, 0, 1, 0, a);
    ASSERT_EQ(hits.size(), 1u) << "a query under a's id sees only b";
    EXPECT_EQ(hits[0].get(), b.get());
}

TEST_F(CollisionLayers, BadShapesCoverNothingAndAreNotStored) {
    auto square = Box(8, 8, 0, 0);
    auto a = std::make_shared<int>(1);
    CollideImage(square, 0, 0, 0, 0, 1, a);
    ASSERT_EQ(CollisionLayerSize(0), 1);
    const float nan = std::nanf("");
    const float inf = INFINITY;

    EXPECT_TRUE(CollideImage(nullptr, 0, 0, 0, 1, 1, a).empty());
    EXPECT_TRUE(CollideImage(square, 0, 0, 1, 1, 1, a).empty()) << "frame out of range";
    EXPECT_TRUE(CollideImage(square, 0, 0, -1, 1, 1, a).empty());
    EXPECT_TRUE(CollideImage(square, nan, 0, 0, 1, 1, a).empty());
    EXPECT_TRUE(CollideImage(square, 0, inf, 0, 1, 1, a).empty());
    SetScale(0, 1);
    EXPECT_TRUE(CollideImage(square, 0, 0, 0, 1, 1, a).empty()) << "zero scale";
    SetScale(1, 1);
    SetRotation(nan);
    EXPECT_TRUE(CollideImage(square, 0, 0, 0, 1, 1, a).empty());
    SetRotation(0);
    EXPECT_EQ(CollisionLayerSize(0), 1) << "none of them was stored";
    EXPECT_EQ(CollisionLayerSize(-1), 0);
    EXPECT_EQ(CollisionLayerSize(32), 0);

    EXPECT_FALSE(ImagesCollide2(square, 0, 0, 0, 0, 1, 1, square, 0, 0, 5, 0, 1, 1));
    EXPECT_FALSE(ImagesCollide2(square, 0, 0, 0, 0, 0, 1, square, 0, 0, 0, 0, 1, 1));
    EXPECT_FALSE(ImagesCollide2(nullptr, 0, 0, 0, 0, 1, 1, square, 0, 0, 0, 0, 1, 1));
}

TEST_F(CollisionLayers, HugeScalesEndAndStillFindTheOverlap) {
    auto square = Box(8, 8, 0, 0);
    // Two frames blown up to cover far more than the exact test's budget.
    EXPECT_TRUE(ImagesCollide2(square, 0, 0, 0, 0, 1e6f, 1e6f, square, 10, 10, 0, 0, 1e6f, 1e6f));
    auto ring = Ring();
    EXPECT_TRUE(ImagesCollide2(ring, 0, 0, 0, 0, 1e7f, 1e7f, square, 0, 0, 0, 0, 1e7f, 1e7f));
    // Nothing to find: the whole sampled grid is walked, and the walk is bounded.
    EXPECT_FALSE(ImagesCollide2(ring, 0, 0, 0, 0, 1e6f, 1e6f, Box(4, 4, 0, 0), 2e6f, 2e6f, 0, 0, 1e6f, 1e6f));
}

TEST_F(CollisionLayers, AHalfPixelHandleEndsTheShapeAtItsLastColumn) {
    // A centred handle on an odd size ends in .5: the box covers the pixel centres 6.5 to 12.5, and
    // the centre 13.5 maps exactly onto the frame's right edge, which lies outside the frame.
    auto box = Box(7, 7, 3.5f, 3.5f);
    auto dot = Box(1, 1, 0, 0);
    EXPECT_FALSE(Hits({box, 10, 10}, {dot, 13, 10}));
    EXPECT_TRUE(Hits({box, 10, 10}, {dot, 12, 10}));
    // The same on the last row and below it.
    EXPECT_FALSE(Hits({box, 10, 10}, {dot, 13, 12}));
    EXPECT_FALSE(Hits({box, 10, 10}, {dot, 12, 13}));
    EXPECT_TRUE(Hits({box, 10, 10}, {dot, 12, 12}));
}

TEST_F(CollisionLayers, AnOverlapOfAnyShapeIsTestedInABoundedNumberOfSteps) {
    // Shapes as large as boxes go (their sides clamped at +-2^30) or a few pixels thin and very
    // long: each test ends within its bound of steps, and a thin overlap is looked at across its
    // whole width.
    constexpr float Huge = 1e12f, Tall = 1073741824.0f;  // Tall: 2^30
    // Two texels side by side, the left or the right one opaque, with the handle between them.
    auto half = [](bool left) {
        Pixmap p(2, 1, Clear);
        p.Write(left ? 0 : 1, 0, Opaque);
        auto image = CreateImage(p, 0);
        SetImageHandle(image, 1, 0.5f);
        return image;
    };
    auto left = half(true), right = half(false);
    auto ring = Ring();
    auto mid = MidBox(8, 8);
    struct Case {
        const char* Name;
        Placement A, B;
        bool Hit;
    } cases[] = {
        // Boxes from -2^30 to 2^30: a side of 2^31 pixels.
        {"two whole-range squares", {mid, 0, 0, 0, Huge, Huge}, {mid, 0, 0, 0, Huge, Huge}, true},
        {"a whole-range square in a whole-range ring's hole",
         {ring, -4 * Huge, -4 * Huge, 0, Huge, Huge},
         {mid, 0, 0, 0, Huge / 2, Huge / 2},
         false},
        {"a whole-range row, one half in each shape", {left, 0, 0, 0, Huge, 1}, {right, 0, 0, 0, Huge, 1}, false},
        {"a whole-range row, the same half", {left, 0, 0, 0, Huge, 1}, {left, 0, 0, 0, Huge, 1}, true},
        {"a whole-range column, one half in each shape", {left, 0, 0, 90, Huge, 1}, {right, 0, 0, 90, Huge, 1}, false},
        // Two pixels wide and 2^30 long, one pixel of the width in each half.
        {"a thin column, one half in each shape", {left, 0, 0, 0, 1, Tall}, {right, 0, 0, 0, 1, Tall}, false},
        {"a thin column, the same half", {right, 0, 0, 0, 1, Tall}, {right, 0, 0, 0, 1, Tall}, true},
        {"a thin row, one half in each shape", {left, 0, 0, 90, 1, Tall}, {right, 0, 0, 90, 1, Tall}, false},
        {"a thin row, the same half", {right, 0, 0, 90, 1, Tall}, {right, 0, 0, 90, 1, Tall}, true},
    };
    for (const auto& c : cases) {
        const std::int64_t before = CollisionTestSteps();
        EXPECT_EQ(ImagesCollide2(c.A.Image, c.A.X, c.A.Y, 0, c.A.Rotation, c.A.ScaleX, c.A.ScaleY, c.B.Image, c.B.X,
                                 c.B.Y, 0, c.B.Rotation, c.B.ScaleX, c.B.ScaleY),
                  c.Hit)
            << c.Name;
        EXPECT_LT(CollisionTestSteps() - before, std::int64_t(16) << 20) << c.Name;
    }
}

TEST_F(CollisionLayers, FramesOfAStripCollideWithTheirOwnPixels) {
    Pixmap empty(4, 4, Clear), full(4, 4, Opaque);
    auto strip = CreateImage(std::vector<Pixmap>{empty, full}, 0);
    SetImageHandle(strip, 0, 0);
    auto dot = Box(1, 1, 0, 0);
    EXPECT_FALSE(ImagesCollide2(strip, 0, 0, 0, 0, 1, 1, dot, 1, 1, 0, 0, 1, 1));
    EXPECT_TRUE(ImagesCollide2(strip, 0, 0, 1, 0, 1, 1, dot, 1, 1, 0, 0, 1, 1));
}
