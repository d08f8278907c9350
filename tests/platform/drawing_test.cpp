// Drawing on the headless back-end's software canvas, checked by reading pixels back.
#include "platform/font.h"
#include "platform/graphics.h"
#include "platform/headless.h"
#include "platform/image.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <limits>
#include <thread>

namespace {

using namespace platform;

constexpr std::uint32_t Opaque(int r, int g, int b) { return Argb(255, r, g, b); }

class Drawing : public ::testing::Test {
protected:
    void SetUp() override {
        headless::Reset();
        ASSERT_TRUE(OpenGraphics(64, 64));
        SetClsColor(0, 0, 0);
        Cls();
    }
    void TearDown() override { CloseGraphics(); }

    static std::uint32_t Pixel(int x, int y) { return GrabPixmap(x, y, 1, 1).Read(0, 0); }

    // Each channel within tol of the expected colour.
    static void ExpectPixel(int x, int y, std::uint32_t expected, int tol = 2) {
        const std::uint32_t got = Pixel(x, y);
        const bool close = std::abs(RedOf(got) - RedOf(expected)) <= tol &&
                           std::abs(GreenOf(got) - GreenOf(expected)) <= tol &&
                           std::abs(BlueOf(got) - BlueOf(expected)) <= tol;
        EXPECT_TRUE(close) << "at " << x << "," << y << std::hex << " got 0x" << got << " expected 0x" << expected;
    }

    static ImagePtr SolidImage(int w, int h, std::uint32_t argb, int flags = 0) {
        return CreateImage(Pixmap(w, h, argb), flags);
    }
};

TEST_F(Drawing, RectCoversExactlyItsPixels) {
    SetColor(255, 0, 0);
    DrawRect(10, 20, 5, 3);
    ExpectPixel(10, 20, Opaque(255, 0, 0));
    ExpectPixel(14, 22, Opaque(255, 0, 0));
    ExpectPixel(15, 22, Opaque(0, 0, 0));
    ExpectPixel(14, 23, Opaque(0, 0, 0));
    ExpectPixel(9, 20, Opaque(0, 0, 0));
    ExpectPixel(10, 19, Opaque(0, 0, 0));
}

TEST_F(Drawing, ImageFrameDrawsItsTexels) {
    Pixmap pix(4, 4, Opaque(0, 0, 255));
    pix.Write(0, 0, Opaque(0, 255, 0));
    pix.Write(3, 3, Opaque(255, 255, 0));
    auto image = CreateImage(pix, 0);
    SetBlend(SolidBlend);
    DrawImage(image, 8, 8);
    ExpectPixel(8, 8, Opaque(0, 255, 0));
    ExpectPixel(9, 9, Opaque(0, 0, 255));
    ExpectPixel(11, 11, Opaque(255, 255, 0));
    ExpectPixel(12, 12, Opaque(0, 0, 0));
    ExpectPixel(7, 7, Opaque(0, 0, 0));
}

TEST_F(Drawing, SubRectanglesAndStretchedFrames) {
    Pixmap pix(4, 4, Opaque(255, 0, 0));
    for (int y = 0; y < 2; ++y)
        for (int x = 2; x < 4; ++x) pix.Write(x, y, Opaque(0, 255, 0));  // top-right quarter green
    auto image = CreateImage(pix, 0);
    SetBlend(SolidBlend);
    DrawSubImageRect(image, 10, 10, 2, 2, 2, 0, 2, 2);
    ExpectPixel(10, 10, Opaque(0, 255, 0));
    ExpectPixel(11, 11, Opaque(0, 255, 0));
    ExpectPixel(12, 11, Opaque(0, 0, 0));
    DrawImageRect(image, 20, 20, 8, 8);  // twice the size: the green quarter covers 24..27, 20..23
    ExpectPixel(25, 21, Opaque(0, 255, 0));
    ExpectPixel(21, 25, Opaque(255, 0, 0));
    ExpectPixel(28, 21, Opaque(0, 0, 0));
}

// The five blends over a known background: grey 100, drawing colour (200, 40, 0).
TEST_F(Drawing, BlendModesCombineAsDocumented) {
    struct Case {
        int Blend;
        float Alpha;
        std::uint32_t Expected;
    };
    const Case cases[] = {
        {MaskBlend, 0.4f, Opaque(100, 100, 100)},   // below one half: nothing
        {MaskBlend, 0.6f, Opaque(200, 40, 0)},      // above: opaque
        {SolidBlend, 0.3f, Opaque(200, 40, 0)},     // replaces whatever the alpha
        {AlphaBlend, 0.5f, Opaque(150, 70, 50)},    // src*a + dst*(1-a)
        {LightBlend, 0.5f, Opaque(200, 120, 100)},  // src*a + dst
        {ShadeBlend, 1.0f, Opaque(78, 16, 0)},      // src*dst
        {AlphaBlend, 3.0f, Opaque(200, 40, 0)},     // alpha above 1 is clamped
    };
    auto image = SolidImage(4, 4, Opaque(255, 255, 255));
    for (const auto& c : cases) {
        for (bool textured : {false, true}) {
            SetBlend(SolidBlend);
            SetAlpha(1);
            SetColor(100, 100, 100);
            DrawRect(0, 0, 64, 64);
            SetBlend(c.Blend);
            SetAlpha(c.Alpha);
            SetColor(200, 40, 0);
            if (textured)
                DrawImage(image, 10, 10);
            else
                DrawRect(10, 10, 4, 4);
            SCOPED_TRACE(testing::Message()
                         << "blend " << c.Blend << " alpha " << c.Alpha << (textured ? " image" : " rect"));
            ExpectPixel(11, 11, c.Expected, 3);
            ExpectPixel(20, 20, Opaque(100, 100, 100));
        }
    }
}

// Draws that cannot change a pixel are left out; these are the nearest ones that still do.
TEST_F(Drawing, FaintDrawsStillShow) {
    struct Case {
        int Blend;
        float Alpha;
        int R, G, B;
        std::uint32_t Expected;
    };
    const Case cases[] = {
        {LightBlend, 0.02f, 255, 255, 255, Opaque(5, 5, 5)},  // alpha 5/255 of white added
        {LightBlend, 1.0f, 0, 0, 1, Opaque(0, 0, 1)},         // one step of blue added
        {AlphaBlend, 0.02f, 255, 255, 255, Opaque(5, 5, 5)},
    };
    auto image = SolidImage(4, 4, Opaque(255, 255, 255));
    for (const auto& c : cases) {
        for (bool textured : {false, true}) {
            Cls();
            SetBlend(c.Blend);
            SetAlpha(c.Alpha);
            SetColor(c.R, c.G, c.B);
            if (textured)
                DrawImage(image, 10, 10);
            else
                DrawRect(10, 10, 4, 4);
            SCOPED_TRACE(testing::Message()
                         << "blend " << c.Blend << " alpha " << c.Alpha << (textured ? " image" : " rect"));
            ExpectPixel(11, 11, c.Expected, 0);
        }
    }
}

// Shapes wholly outside the viewport are left out; one that reaches in by a pixel is drawn there.
TEST_F(Drawing, ShapesReachingIntoTheViewportByOnePixelAreDrawn) {
    auto image = SolidImage(10, 1, Opaque(255, 255, 255));
    SetBlend(SolidBlend);
    SetColor(255, 255, 255);
    SetViewport(10, 10, 20, 20);
    DrawRect(0, 12, 11, 1);   // ends on x 10, the viewport's first column
    DrawRect(29, 14, 10, 1);  // starts on its last column
    DrawRect(0, 16, 10, 1);   // ends just before it: nothing
    DrawImage(image, 1, 18);  // its last texel on x 10
    DrawImage(image, 0, 20);  // just before
    SetRotation(90);
    DrawImage(image, 20, 1);  // pointing down from above: its last texel on y 10
    SetRotation(0);
    SetViewport(0, 0, 64, 64);
    ExpectPixel(10, 12, Opaque(255, 255, 255), 0);
    ExpectPixel(9, 12, Opaque(0, 0, 0), 0);
    ExpectPixel(29, 14, Opaque(255, 255, 255), 0);
    ExpectPixel(30, 14, Opaque(0, 0, 0), 0);
    ExpectPixel(9, 16, Opaque(0, 0, 0), 0);
    ExpectPixel(10, 18, Opaque(255, 255, 255), 0);
    ExpectPixel(10, 20, Opaque(0, 0, 0), 0);
    ExpectPixel(19, 10, Opaque(255, 255, 255), 0);
    ExpectPixel(19, 9, Opaque(0, 0, 0), 0);
}

TEST_F(Drawing, MaskBlendThresholdsTexelAlphaAndShadeSparesTransparentTexels) {
    Pixmap pix(2, 1);
    pix.Write(0, 0, Argb(100, 255, 255, 255));  // below one half: left out
    pix.Write(1, 0, Argb(160, 255, 255, 255));  // above: drawn opaque
    auto image = CreateImage(pix, 0);
    SetColor(100, 100, 100);
    SetBlend(SolidBlend);
    DrawRect(0, 0, 64, 64);
    SetColor(255, 255, 255);
    SetBlend(MaskBlend);
    DrawImage(image, 5, 5);
    ExpectPixel(5, 5, Opaque(100, 100, 100));
    ExpectPixel(6, 5, Opaque(255, 255, 255));

    Pixmap shade(2, 1);
    shade.Write(0, 0, 0);  // transparent
    shade.Write(1, 0, Opaque(128, 128, 128));
    SetBlend(ShadeBlend);
    DrawImage(CreateImage(shade, 0), 20, 5);
    ExpectPixel(20, 5, Opaque(100, 100, 100));
    ExpectPixel(21, 5, Opaque(50, 50, 50));
}

TEST_F(Drawing, MaskColourMakesMatchingTexelsTransparent) {
    Pixmap pix(2, 1, Opaque(255, 0, 255));
    pix.Write(1, 0, Opaque(10, 20, 30));
    SetMaskColor(255, 0, 255);
    auto image = CreateImage(pix, MaskedImage);
    EXPECT_EQ(AlphaOf(ImagePixels(image, 0)->Read(0, 0)), 0);
    EXPECT_EQ(ImagePixels(image, 0)->Read(1, 0), Opaque(10, 20, 30));
    auto unmasked = CreateImage(pix, 0);
    EXPECT_EQ(ImagePixels(unmasked, 0)->Read(0, 0), Opaque(255, 0, 255));
    SetBlend(AlphaBlend);
    DrawImage(image, 0, 0);
    ExpectPixel(0, 0, Opaque(0, 0, 0));
    ExpectPixel(1, 0, Opaque(10, 20, 30));
}

TEST_F(Drawing, RotationIsClockwiseAboutTheHandleAndScaleStretches) {
    auto image = SolidImage(10, 2, Opaque(255, 255, 255));
    SetImageHandle(image, 0, 1);
    SetBlend(SolidBlend);
    SetRotation(90);  // clockwise on screen: the bar now points down from (32, 32)
    DrawImage(image, 32, 32);
    ExpectPixel(32, 38, Opaque(255, 255, 255));
    ExpectPixel(38, 32, Opaque(0, 0, 0));
    ExpectPixel(32, 26, Opaque(0, 0, 0));

    Cls();
    SetRotation(0);
    MidHandleImage(image);
    SetScale(2, 3);  // 20 x 6 about its middle
    DrawImage(image, 32, 32);
    ExpectPixel(23, 32, Opaque(255, 255, 255));
    ExpectPixel(41, 29, Opaque(255, 255, 255));
    ExpectPixel(21, 32, Opaque(0, 0, 0));
    ExpectPixel(32, 36, Opaque(0, 0, 0));
}

TEST_F(Drawing, PrimitiveHandleAndOriginMoveShapes) {
    SetBlend(SolidBlend);
    SetColor(0, 255, 0);
    SetOrigin(10, 5);
    SetHandle(2, 2);
    DrawRect(20, 20, 4, 4);  // covers 28..31, 23..26
    ExpectPixel(28, 23, Opaque(0, 255, 0));
    ExpectPixel(31, 26, Opaque(0, 255, 0));
    ExpectPixel(27, 23, Opaque(0, 0, 0));
    ExpectPixel(32, 26, Opaque(0, 0, 0));
}

TEST_F(Drawing, ViewportClipsDrawingAndClsAndIgnoresTheOrigin) {
    SetBlend(SolidBlend);
    SetClsColor(0, 0, 200);
    SetOrigin(30, 30);  // must not move the viewport
    SetViewport(10, 10, 20, 20);
    Cls();
    ExpectPixel(10, 10, Opaque(0, 0, 200));
    ExpectPixel(29, 29, Opaque(0, 0, 200));
    ExpectPixel(9, 10, Opaque(0, 0, 0));
    ExpectPixel(30, 29, Opaque(0, 0, 0));
    SetOrigin(0, 0);
    SetColor(255, 255, 255);
    DrawRect(0, 0, 64, 64);
    ExpectPixel(15, 15, Opaque(255, 255, 255));
    ExpectPixel(5, 5, Opaque(0, 0, 0));
    ExpectPixel(40, 40, Opaque(0, 0, 0));
    int x, y, w, h;
    GetViewport(x, y, w, h);
    EXPECT_EQ(x + y + w + h, 60);
    SetViewport(0, 0, 0, 0);  // empty: nothing drawn
    SetColor(255, 0, 0);
    DrawRect(0, 0, 64, 64);
    ExpectPixel(15, 15, Opaque(255, 255, 255));
}

TEST_F(Drawing, VirtualResolutionStretchesDrawing) {
    CloseGraphics();
    ASSERT_TRUE(OpenGraphics(128, 64));
    SetVirtualResolution(64, 32);  // the window is twice the virtual size
    SetBlend(SolidBlend);
    SetColor(255, 0, 0);
    DrawRect(10, 5, 3, 2);  // window 20..25, 10..13
    ExpectPixel(20, 10, Opaque(255, 0, 0));
    ExpectPixel(25, 13, Opaque(255, 0, 0));
    ExpectPixel(26, 13, Opaque(0, 0, 0));
    ExpectPixel(19, 10, Opaque(0, 0, 0));
    SetViewport(0, 0, 8, 8);  // virtual: window 0..15
    SetColor(0, 255, 0);
    DrawRect(0, 0, 64, 32);
    ExpectPixel(15, 15, Opaque(0, 255, 0));
    ExpectPixel(16, 15, Opaque(0, 0, 0));
}

TEST_F(Drawing, LinesOvalsPolygonsAndText) {
    SetBlend(SolidBlend);
    SetColor(255, 255, 255);
    DrawLine(5, 5, 15, 5);
    ExpectPixel(5, 5, Opaque(255, 255, 255));
    ExpectPixel(15, 5, Opaque(255, 255, 255));
    ExpectPixel(10, 4, Opaque(0, 0, 0));
    ExpectPixel(10, 6, Opaque(0, 0, 0));
    SetLineWidth(3);
    DrawLine(5, 20, 15, 20);
    ExpectPixel(10, 19, Opaque(255, 255, 255));
    ExpectPixel(10, 21, Opaque(255, 255, 255));
    ExpectPixel(10, 22, Opaque(0, 0, 0));

    Cls();
    DrawOval(20, 20, 20, 10);
    ExpectPixel(30, 25, Opaque(255, 255, 255));
    ExpectPixel(21, 21, Opaque(0, 0, 0));  // outside the ellipse, inside its box
    DrawPoly({0, 40, 10, 40, 0, 50});
    ExpectPixel(2, 42, Opaque(255, 255, 255));
    ExpectPixel(8, 48, Opaque(0, 0, 0));

    Cls();
    EXPECT_GT(TextWidth("Hi"), 0);
    EXPECT_EQ(TextWidth(""), 0);
    EXPECT_GT(TextHeight("Hi"), 0);
    EXPECT_EQ(TextWidth("AB"), 2 * TextWidth("A"));
    DrawText("H", 0, 0);
    const Pixmap drawn = GrabPixmap(0, 0, TextWidth("H"), TextHeight("H"));
    int lit = 0;
    for (auto p : drawn.Pixels) lit += RedOf(p) > 128;
    EXPECT_GT(lit, 10);
    EXPECT_EQ(GetImageFont(), nullptr);  // the default font is used, not set
}

TEST_F(Drawing, BadImagesAndFramesDrawNothing) {
    auto image = SolidImage(4, 4, Opaque(255, 255, 255));
    SetBlend(SolidBlend);
    DrawImage(nullptr, 0, 0);
    DrawImage(image, 0, 0, 1);
    DrawImage(image, 0, 0, -1);
    DrawImageRect(image, 0, 0, 10, 10, 99);
    DrawSubImageRect(image, 0, 0, 4, 4, 0, 0, 0, 0);
    ExpectPixel(1, 1, Opaque(0, 0, 0));
    EXPECT_EQ(ImageWidth(nullptr), 0);
    EXPECT_EQ(ImageFrames(nullptr), 0);
    EXPECT_EQ(ImagePixels(image, 1), nullptr);
    EXPECT_EQ(ImagePixels(nullptr, 0), nullptr);
    EXPECT_EQ(CreateImage(0, 4), nullptr);
    EXPECT_EQ(CreateImage(Pixmap{}), nullptr);
    UpdateImage(nullptr, 0, Pixmap(4, 4));
    UpdateImage(image, 3, Pixmap(4, 4));
    UpdateImage(image, 0, Pixmap(5, 4));  // wrong size: ignored
    EXPECT_EQ(ImagePixels(image, 0)->Read(0, 0), Opaque(255, 255, 255));
}

TEST_F(Drawing, NonsenseNumbersDrawNothingAndDoNotCrash) {
    auto image = SolidImage(4, 4, Opaque(255, 255, 255));
    SetBlend(SolidBlend);
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    SetRotation(nan);
    DrawImage(image, 5, 5);
    DrawRect(5, 5, 10, 10);
    SetRotation(0);
    SetScale(inf, 1);
    DrawImage(image, 5, 5);
    DrawOval(5, 5, 10, 10);
    SetScale(1, 1);
    DrawRect(1e20f, -1e20f, 5, 5);
    DrawLine(0, 0, 1e30f, 1e30f);
    DrawPoly({nan, 0, 10, 10, 0, 10});
    SetAlpha(nan);
    SetBlend(AlphaBlend);
    DrawRect(0, 0, 64, 64);
    ExpectPixel(6, 6, Opaque(0, 0, 0));
    ExpectPixel(1, 1, Opaque(0, 0, 0));
}

TEST_F(Drawing, ShapesStretchedFarPastTheCanvasDrawWhatShows) {
    // Two texels, red and blue, stretched 20000 times: the red one ends at x 32 on the canvas.
    Pixmap pix(2, 1, Opaque(255, 0, 0));
    pix.Write(1, 0, Opaque(0, 0, 255));
    auto image = CreateImage(pix, 0);
    SetScale(20000, 20000);
    DrawImage(image, 32 - 20000, -10000);
    ExpectPixel(0, 0, Opaque(255, 0, 0));
    ExpectPixel(31, 63, Opaque(255, 0, 0));
    ExpectPixel(32, 0, Opaque(0, 0, 255));
    ExpectPixel(63, 63, Opaque(0, 0, 255));
    // Turned half round it lies the other way: blue up to x 32, red after.
    Cls();
    SetRotation(180);
    DrawImage(image, 32 + 20000, 10000);
    ExpectPixel(0, 0, Opaque(0, 0, 255));
    ExpectPixel(31, 63, Opaque(0, 0, 255));
    ExpectPixel(33, 0, Opaque(255, 0, 0));
    ExpectPixel(63, 63, Opaque(255, 0, 0));
    // A checkerboard of 64 x 64 texels stretched 100 times: texel (30, 10) starts at (20, 40).
    Cls();
    SetRotation(0);
    SetScale(100, 100);
    Pixmap board(64, 64, Opaque(255, 0, 0));
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
            if ((x + y) % 2) board.Write(x, y, Opaque(0, 0, 255));
    DrawImage(CreateImage(board, 0), 20 - 3000, 40 - 1000);
    ExpectPixel(19, 39, Opaque(255, 0, 0));
    ExpectPixel(20, 39, Opaque(0, 0, 255));
    ExpectPixel(19, 40, Opaque(0, 0, 255));
    ExpectPixel(20, 40, Opaque(255, 0, 0));
    ExpectPixel(0, 0, Opaque(255, 0, 0));
    ExpectPixel(63, 63, Opaque(255, 0, 0));
    // A rectangle two million pixels wide fills the canvas.
    SetScale(1, 1);
    SetColor(0, 255, 0);
    DrawRect(-1e6f, -1e6f, 2e6f, 2e6f);
    ExpectPixel(0, 0, Opaque(0, 255, 0));
    ExpectPixel(63, 63, Opaque(0, 255, 0));
}

TEST_F(Drawing, UpdateImageRefreshesTheTextureEvenMidBatch) {
    auto image = SolidImage(2, 2, Opaque(255, 0, 0), DynamicImage);
    SetBlend(SolidBlend);
    DrawImage(image, 0, 0);
    UpdateImage(image, 0, Pixmap(2, 2, Opaque(0, 0, 255)));
    DrawImage(image, 10, 0);
    ExpectPixel(0, 0, Opaque(255, 0, 0));
    ExpectPixel(10, 0, Opaque(0, 0, 255));
}

// Big frames drawn scaled or turned in frame after frame are drawn once into a texture of their own
// and copied from there: the copies must look as the direct draws did.
class PreparedDrawing : public Drawing {
protected:
    // A frame with soft alpha and a colour ramp, so scaling, filtering and blending all show; with a
    // margin, that many texels around it are wholly transparent.
    static ImagePtr RampImage(int flags, int margin = 0) {
        Pixmap pix(32, 24);
        for (int y = 0; y < pix.Height; ++y)
            for (int x = 0; x < pix.Width; ++x) {
                const bool inside = x >= margin && y >= margin && x < pix.Width - margin && y < pix.Height - margin;
                pix.Write(x, y, inside ? Argb(std::min(255, 40 + 9 * (x + y)), 8 * x, 255 - 10 * y, 4 * (x + y)) : 0u);
            }
        return CreateImage(pix, flags);
    }
    static void Backdrop() {
        SetBlend(SolidBlend);
        SetAlpha(1);
        SetRotation(0);
        SetScale(1, 1);
        for (int y = 0; y < 64; y += 8) {
            SetColor(30 + 3 * y, 60, 120 - y);
            DrawRect(0, float(y), 64, 8);
        }
    }
    static int Difference(std::uint32_t a, std::uint32_t b) {
        return std::max(
            {std::abs(RedOf(a) - RedOf(b)), std::abs(GreenOf(a) - GreenOf(b)), std::abs(BlueOf(a) - BlueOf(b))});
    }
    // The largest difference of any channel between two grabs of the canvas; with slack 1, each pixel
    // of a is compared with the closest of b's pixels at most one pixel away.
    static int Difference(const Pixmap& a, const Pixmap& b, int slack = 0) {
        int most = 0;
        for (int y = 0; y < a.Height; ++y)
            for (int x = 0; x < a.Width; ++x) {
                int closest = 255;
                for (int dy = -slack; dy <= slack; ++dy)
                    for (int dx = -slack; dx <= slack; ++dx)
                        if (x + dx >= 0 && x + dx < b.Width && y + dy >= 0 && y + dy < b.Height)
                            closest = std::min(closest, Difference(a.Read(x, y), b.Read(x + dx, y + dy)));
                most = std::max(most, closest);
            }
        return most;
    }
};

TEST_F(PreparedDrawing, ScaledAndTurnedFramesLookAsDrawnDirectly) {
    // Upright frames come out as drawn directly, to rounding; turned ones to within a pixel of place
    // (the renderer places a turned frame partly off the canvas a pixel apart, and then a texel of
    // the ramp apart: up to 10 in a channel).
    struct Case {
        const char* What;
        int Flags, Blend;
        float Alpha, ScaleX, ScaleY, Rotation, X, Y;
        int Tolerance, Slack;
        int Margin = 0;
    };
    const Case cases[] = {
        {"filtered, light, over the right edge", FilteredImage, LightBlend, 0.7f, 2.5f, 3.0f, 0, 20.3f, 3.6f, 0, 0},
        {"unfiltered, alpha, over the top edge", 0, AlphaBlend, 0.5f, 2.0f, 3.0f, 0, 1.5f, -7.2f, 1, 0},
        {"filtered, mask, shrunk", FilteredImage, MaskBlend, 1.0f, 0.75f, 8.0f, 0, 3.0f, -40.0f, 0, 0},
        {"turned, light", FilteredImage, LightBlend, 0.8f, 2.0f, 2.0f, 30, 30.4f, 8.7f, 2, 1},
        {"turned, shade, over the left edge", 0, ShadeBlend, 1.0f, 1.5f, 2.5f, -75, -6.0f, 20.0f, 12, 1},
        {"transparent margin, light", FilteredImage, LightBlend, 1.0f, 2.0f, 3.0f, 0, 2.0f, 3.0f, 0, 0, 6},
        {"transparent margin, solid", FilteredImage, SolidBlend, 1.0f, 2.0f, 3.0f, 0, 2.0f, 3.0f, 0, 0, 6},
        {"transparent margin, turned", FilteredImage, AlphaBlend, 1.0f, 2.0f, 2.5f, 20, 30.0f, 5.0f, 2, 1, 6},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.What);
        headless::Reset();
        ASSERT_TRUE(OpenGraphics(64, 64));
        auto image = RampImage(c.Flags, c.Margin);
        std::vector<Pixmap> grabs;
        for (int frame = 0; frame < 3; ++frame) {  // direct, then made ready, then reused
            Backdrop();
            SetBlend(c.Blend);
            SetAlpha(c.Alpha);
            SetColor(255, 200, 150);
            SetScale(c.ScaleX, c.ScaleY);
            SetRotation(c.Rotation);
            DrawImage(image, c.X, c.Y);
            grabs.push_back(GrabPixmap(0, 0, 64, 64));
            Flip(0);
        }
        EXPECT_EQ(headless::PreparedFrames(), 1u);
        EXPECT_LE(Difference(grabs[0], grabs[1], c.Slack), c.Tolerance);
        EXPECT_LE(Difference(grabs[1], grabs[0], c.Slack), c.Tolerance);
        EXPECT_EQ(Difference(grabs[1], grabs[2]), 0);
        EXPECT_GT(Difference(grabs[0],
                             [] {
                                 Backdrop();
                                 return GrabPixmap(0, 0, 64, 64);
                             }()),
                  20)
            << "the frame was not drawn at all";
        CloseGraphics();
    }
}

TEST_F(PreparedDrawing, ChangedPixelsShowAndUnusedOrPassingScalesAreNotKept) {
    auto image = CreateImage(Pixmap(32, 32, Opaque(255, 0, 0)), DynamicImage);
    SetBlend(SolidBlend);
    SetScale(2, 2);
    for (int frame = 0; frame < 2; ++frame) {
        DrawImage(image, 0, 0);
        Flip(0);
    }
    ASSERT_EQ(headless::PreparedFrames(), 1u);
    UpdateImage(image, 0, Pixmap(32, 32, Opaque(0, 0, 255)));
    EXPECT_EQ(headless::PreparedFrames(), 0u);
    DrawImage(image, 0, 0);
    ExpectPixel(40, 40, Opaque(0, 0, 255), 0);

    for (int frame = 0; frame < 2; ++frame) {
        DrawImage(image, 0, 0);
        Flip(0);
    }
    ASSERT_EQ(headless::PreparedFrames(), 1u);
    for (int frame = 0; frame < 100; ++frame) Flip(0);
    EXPECT_EQ(headless::PreparedFrames(), 0u) << "kept though not drawn for 100 frames";

    for (int frame = 0; frame < 30; ++frame) {  // growing, as a particle does
        SetScale(2 + 0.1f * float(frame), 2);
        DrawImage(image, 0, 0);
        Flip(0);
    }
    EXPECT_EQ(headless::PreparedFrames(), 0u);
    image.reset();
}

// The alpha and light blends of upright frames copied one to one (as drawn, or as prepared from a
// scaled or turned frame) are blended by the drawing code itself: to the renderer's own numbers,
// cut to the viewport and the canvas, in order with what the renderer draws.
TEST_F(PreparedDrawing, FramesBlendedWithoutTheRendererLookAsTheRendererDrawsThem) {
    struct Case {
        const char* What;
        int Blend;
        float Alpha, ScaleX, ScaleY, Rotation, X, Y;
        bool Viewport;
    };
    const Case cases[] = {
        {"light, as drawn, between pixels", LightBlend, 0.8f, 1, 1, 0, 10.5f, 20.25f, false},
        {"alpha, as drawn, over the left and top edges", AlphaBlend, 0.6f, 1, 1, 0, -9.5f, -5.2f, false},
        {"alpha, as drawn, cut by the viewport", AlphaBlend, 1.0f, 1, 1, 0, 30.0f, 30.0f, true},
        {"light, scaled, over the right edge", LightBlend, 0.7f, 2.5f, 3.0f, 0, 20.3f, 3.6f, false},
        {"alpha, turned, cut by the viewport", AlphaBlend, 0.9f, 2.0f, 2.0f, 30, 20.0f, 10.0f, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.What);
        std::vector<Pixmap> grabs[2];
        std::size_t blended[2] = {0, 0};
        for (int renderer = 0; renderer < 2; ++renderer) {
            headless::Reset();
            headless::BlendWithTheRenderer(renderer == 1);
            ASSERT_TRUE(OpenGraphics(64, 64));
            auto image = RampImage(FilteredImage);
            for (int frame = 0; frame < 3; ++frame) {  // drawn, then prepared, then reused
                Backdrop();
                SetViewport(c.Viewport ? 8 : 0, c.Viewport ? 12 : 0, c.Viewport ? 40 : 64, c.Viewport ? 30 : 64);
                SetBlend(c.Blend);
                SetAlpha(c.Alpha);
                SetColor(255, 200, 150);
                SetScale(c.ScaleX, c.ScaleY);
                SetRotation(c.Rotation);
                DrawImage(image, c.X, c.Y);
                // The renderer's next draw lands over it.
                SetBlend(SolidBlend);
                SetScale(1, 1);
                SetRotation(0);
                SetColor(0, 0, 255);
                DrawRect(c.X + 4, c.Y + 4, 3, 3);
                SetViewport(0, 0, 64, 64);
                grabs[renderer].push_back(GrabPixmap(0, 0, 64, 64));
                Flip(0);
            }
            blended[renderer] = headless::BlendedDirectly();
            CloseGraphics();
        }
        EXPECT_GE(blended[0], 2u) << "blended without the renderer";
        EXPECT_EQ(blended[1], 0u);
        for (int frame = 0; frame < 3; ++frame) EXPECT_EQ(Difference(grabs[0][frame], grabs[1][frame]), 0) << frame;
        EXPECT_GT(Difference(grabs[0][2],
                             [] {
                                 Backdrop();
                                 return GrabPixmap(0, 0, 64, 64);
                             }()),
                  20)
            << "the frame was not drawn at all";
    }
}

// A frame kept at a new angle takes the place of its former angle, no longer drawn (and of its
// memory: it must show its own texels, none of the former ones); a frame drawn at two angles in
// every frame keeps both.
TEST_F(PreparedDrawing, AFrameKeptAtANewAngleReplacesItsFormerOne) {
    auto image = RampImage(FilteredImage);
    auto draw = [&](float rotation, float x) {
        SetBlend(AlphaBlend);
        SetAlpha(1);
        SetColor(255, 255, 255);
        SetScale(3, 3);
        SetRotation(rotation);
        DrawImage(image, x, 30);
    };
    for (int frame = 0; frame < 3; ++frame) {
        Backdrop();
        draw(30, 32);
        Flip(0);
    }
    ASSERT_EQ(headless::PreparedFrames(), 1u);
    std::vector<Pixmap> grabs;
    for (int frame = 0; frame < 3; ++frame) {  // direct, then made ready, then reused
        Backdrop();
        draw(25, 32);
        grabs.push_back(GrabPixmap(0, 0, 64, 64));
        Flip(0);
    }
    EXPECT_EQ(headless::PreparedFrames(), 1u);
    EXPECT_LE(Difference(grabs[0], grabs[2], 1), 2);
    EXPECT_LE(Difference(grabs[2], grabs[0], 1), 2);

    for (int frame = 0; frame < 3; ++frame) {
        Backdrop();
        draw(25, 16);
        draw(40, 48);
        Flip(0);
    }
    EXPECT_EQ(headless::PreparedFrames(), 2u);
}

// A scene whose big frames all appear at once is prepared over several frames, not in one long one.
TEST_F(PreparedDrawing, BigFramesAppearingTogetherArePreparedOverSeveralFrames) {
    auto first = CreateImage(Pixmap(32, 32, Opaque(255, 0, 0)), 0);
    auto second = CreateImage(Pixmap(32, 32, Opaque(0, 0, 255)), 0);
    SetBlend(AlphaBlend);
    SetScale(36, 36);  // 1152 x 1152 each: more than half of a frame's share
    std::vector<std::size_t> kept;
    for (int frame = 0; frame < 4; ++frame) {
        DrawImage(first, 0, 0);
        DrawImage(second, -1000, -1000);
        kept.push_back(headless::PreparedFrames());
        Flip(0);
    }
    EXPECT_EQ(kept, (std::vector<std::size_t>{0, 1, 2, 2}));
    ExpectPixel(10, 10, Opaque(0, 0, 255), 0);
}

// Frames share texture pages; every frame of a long sequence must still draw its own pixels, and a
// stretched, filtered frame must not pick up colour from its neighbours on the page.
TEST_F(Drawing, LongSequencesDrawEveryFrameWithoutBleeding) {
    std::vector<Pixmap> frames;
    for (int f = 0; f < 300; ++f)
        frames.push_back(Pixmap(40, 40, Opaque(f % 2 ? 255 : 0, f / 2 % 256, f % 2 ? 0 : 255)));
    auto image = CreateImage(std::move(frames), FilteredImage);
    ASSERT_EQ(ImageFrames(image), 300);
    SetBlend(AlphaBlend);
    for (int f : {0, 1, 150, 298, 299}) {
        SCOPED_TRACE(f);
        Cls();
        SetScale(1.5f, 1.5f);
        SetRotation(f == 150 ? 10.0f : 0.0f);
        DrawImage(image, 2, 2, f);
        SetScale(1, 1);
        SetRotation(0);
        const std::uint32_t want = Opaque(f % 2 ? 255 : 0, f / 2 % 256, f % 2 ? 0 : 255);
        ExpectPixel(30, 30, want);
        if (f != 150) {
            ExpectPixel(2, 2, want, 4);  // the corners too: nothing of the next cell
            ExpectPixel(61, 61, want, 4);
            ExpectPixel(61, 2, want, 4);
        }
    }
}

TEST_F(Drawing, UpdateImageRefreshesTheMaskBlendTextureToo) {
    auto image = SolidImage(2, 2, Opaque(255, 0, 0), DynamicImage);
    SetBlend(MaskBlend);
    DrawImage(image, 0, 0);
    UpdateImage(image, 0, Pixmap(2, 2, Opaque(0, 255, 0)));
    DrawImage(image, 4, 0);
    ExpectPixel(0, 0, Opaque(255, 0, 0));
    ExpectPixel(4, 0, Opaque(0, 255, 0));
}

TEST_F(Drawing, ImagesSurviveReopeningTheGraphics) {
    auto image = SolidImage(2, 2, Opaque(0, 255, 0));
    SetBlend(SolidBlend);
    DrawImage(image, 0, 0);
    CloseGraphics();
    ASSERT_TRUE(OpenGraphics(32, 32));
    DrawImage(image, 4, 4);
    ExpectPixel(4, 4, Opaque(0, 255, 0));
}

TEST_F(Drawing, DrawingWithoutGraphicsIsIgnored) {
    CloseGraphics();
    DrawRect(0, 0, 10, 10);
    DrawImage(SolidImage(2, 2, Opaque(1, 2, 3)), 0, 0);
    DrawText("x", 0, 0);
    Cls();
    Flip(0);
    EXPECT_TRUE(GrabPixmap(0, 0, 4, 4).Empty());
}

TEST_F(Drawing, RenderStateGettersAndResets) {
    SetColor(1, 2, 3);
    SetBlend(LightBlend);
    SetBlend(9);  // unknown: ignored
    SetScale(2, 3);
    SetRotation(45);
    int r, g, b;
    GetColor(r, g, b);
    EXPECT_EQ(r + g + b, 6);
    EXPECT_EQ(GetBlend(), LightBlend);
    float sx, sy;
    GetScale(sx, sy);
    EXPECT_EQ(sx * sy, 6.0f);
    EXPECT_EQ(GetRotation(), 45.0f);
    headless::Reset();
    EXPECT_EQ(GetBlend(), MaskBlend);
    GetColor(r, g, b);
    EXPECT_EQ(r + g + b, 765);
    EXPECT_EQ(VirtualResolutionWidth(), 64.0f);
}

TEST_F(Drawing, GrabPixmapClipsToTheCanvas) {
    EXPECT_EQ(GrabPixmap(60, 60, 10, 10).Width, 4);
    EXPECT_TRUE(GrabPixmap(100, 0, 10, 10).Empty());
    EXPECT_TRUE(GrabPixmap(0, 0, -5, 10).Empty());
}

// Textures made between frames: images get theirs at the flips after they are made, before they
// are drawn (an image of many pages over several flips when the time is short, one texture at
// least each time); images made on another thread only once handed over; everything again for a
// new renderer; nothing while the time is 0; a gone image leaves the wait at once.
TEST_F(Drawing, TexturesAreMadeBetweenFramesBeforeTheFirstDraw) {
    struct Restore {
        ~Restore() { SetTextureTimePerFrame(0); }
    } restore;
    // Images that earlier tests left alive (the built-in font's glyphs) wait for this renderer too.
    SetTextureTimePerFrame(1000);
    Flip(0);
    SetTextureTimePerFrame(0);
    ASSERT_EQ(ImagesWaitingForTextures(), 0u);
    const auto made = [] { return headless::TexturesMade(); };

    auto small = SolidImage(4, 4, Opaque(0, 200, 0));
    // 20 frames of 300 x 300: nine to a page of 1024, three pages.
    auto big = CreateImage(std::vector<Pixmap>(20, Pixmap(300, 300, Opaque(200, 0, 0))), 0);
    ASSERT_GE(ImagesWaitingForTextures(), 2u);
    std::size_t before = made();
    Flip(0);
    EXPECT_EQ(made(), before) << "nothing while the time is 0";

    SetTextureTimePerFrame(1e-6);  // one texture a flip
    Flip(0);
    EXPECT_EQ(made(), before + 1);
    for (int i = 0; i < 6; ++i) Flip(0);
    EXPECT_EQ(made(), before + 4) << "the small image's page and the big one's three";
    EXPECT_EQ(ImagesWaitingForTextures(), 0u);
    before = made();
    SetBlend(SolidBlend);
    DrawImage(small, 0, 0);
    DrawImage(big, 10, 10, 19);
    ExpectPixel(0, 0, Opaque(0, 200, 0));
    ExpectPixel(20, 20, Opaque(200, 0, 0));
    EXPECT_EQ(made(), before) << "drawn from the textures made between frames";

    // Made on another thread: taken up only when handed over.
    ImagePtr other;
    std::thread([&] { other = CreateImage({Pixmap(8, 8, Opaque(1, 2, 3))}, 0, 0, 0, 0); }).join();
    Flip(0);
    EXPECT_EQ(made(), before);
    std::thread([&] { MakeTexturesSoon(other); }).join();
    Flip(0);
    EXPECT_EQ(made(), before + 1);

    // A gone image leaves the wait; a new renderer takes every image up again.
    auto gone = SolidImage(4, 4, Opaque(9, 9, 9));
    EXPECT_EQ(ImagesWaitingForTextures(), 1u);
    gone.reset();
    EXPECT_EQ(ImagesWaitingForTextures(), 0u);
    CloseGraphics();
    ASSERT_TRUE(OpenGraphics(64, 64));
    SetTextureTimePerFrame(1e9);  // no limit, however busy the machine
    before = made();
    Flip(0);
    EXPECT_GE(made(), before + 5) << "small, big's three pages and other";
    EXPECT_EQ(ImagesWaitingForTextures(), 0u);
}

}  // namespace
