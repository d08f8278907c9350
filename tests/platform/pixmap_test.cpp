// Pixmaps: clipped reads, writes, copies and pastes, and refused sizes.
#include "platform/pixmap.h"

#include <gtest/gtest.h>

namespace {

using platform::Pixmap;

// Gives pixel (x, y) the value y * 100 + x + 1, so every value shows its coordinates and none is
// 0, which lets a read of 0 mean outside.
Pixmap Numbered(int w, int h) {
    Pixmap p(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) p.Write(x, y, std::uint32_t(y * 100 + x + 1));
    return p;
}

TEST(Pixmap, ReadsOutsideGiveZeroAndWritesOutsideAreIgnored) {
    Pixmap p(3, 2, 7);
    for (auto [x, y] : {std::pair{-1, 0}, {0, -1}, {3, 0}, {0, 2}, {1 << 30, 1 << 30}}) {
        EXPECT_EQ(p.Read(x, y), 0u);
        p.Write(x, y, 9);
    }
    for (auto v : p.Pixels) EXPECT_EQ(v, 7u);
}

TEST(Pixmap, CopyIsClippedToThePixmap) {
    const Pixmap p = Numbered(4, 3);
    const Pixmap inner = p.Copy(1, 1, 2, 2);
    ASSERT_EQ(inner.Width, 2);
    ASSERT_EQ(inner.Height, 2);
    // The copy starts at source (1, 1), so its (0, 0) is 1 * 100 + 1 + 1 = 102, and its (1, 1) is
    // source (2, 2), 203.
    EXPECT_EQ(inner.Read(0, 0), 102u);
    EXPECT_EQ(inner.Read(1, 1), 203u);
    // Columns -2..7 clip to 0..3 and rows 2..11 to row 2 alone, giving 4 x 1 starting at 201.
    const Pixmap edge = p.Copy(-2, 2, 10, 10);
    EXPECT_EQ(edge.Width, 4);
    EXPECT_EQ(edge.Height, 1);
    EXPECT_EQ(edge.Read(0, 0), 201u);
    EXPECT_TRUE(p.Copy(5, 0, 2, 2).Empty());
    EXPECT_TRUE(p.Copy(0, 0, -3, 2).Empty());
    EXPECT_TRUE(p.Copy(0, 0, 1 << 30, 1 << 30).Width == 4);
}

TEST(Pixmap, PasteIsClipped) {
    Pixmap target(3, 3);
    target.Paste(Numbered(2, 2), 2, -1);  // only the bottom-left texel of the source lands
    // Source (0, 1) lands at target (2, 0) and holds 1 * 100 + 0 + 1 = 101.
    EXPECT_EQ(target.Read(2, 0), 101u);
    int set = 0;
    for (auto v : target.Pixels) set += v != 0;
    EXPECT_EQ(set, 1);
    // Sources wholly outside, and an empty source, must leave the one set pixel alone.
    target.Paste(Numbered(2, 2), 10, 10);
    target.Paste(Numbered(2, 2), -10, -10);
    target.Paste(Pixmap{}, 0, 0);
    set = 0;
    for (auto v : target.Pixels) set += v != 0;
    EXPECT_EQ(set, 1);
}

TEST(Pixmap, NonsenseSizesGiveAnEmptyPixmap) {
    EXPECT_TRUE(Pixmap(0, 5).Empty());
    EXPECT_TRUE(Pixmap(-1, 5).Empty());
    EXPECT_TRUE(Pixmap(100000, 100000).Empty());  // would be 40 GB
    EXPECT_TRUE(Pixmap(100000, 100000).Pixels.empty());
}

}  // namespace
