// Graphics utilities on the headless back-end: aspect ratios, clipped viewports, the render-state
// save, progress bars and word wrapping (tables), box images with transparent corners, rectangle
// copies, gradients, image savers, the window icon, and plain sprites.
#include "framework/media/fonts.h"
#include "framework/media/images.h"
#include "framework/media/spriteimage.h"
#include "framework/scene/drawing.h"
#include "framework/scene/render_state.h"
#include "framework/scene/sprite.h"
#include "framework/system/display.h"
#include "platform/backend.h"
#include "platform/codecs/png.h"
#include "platform/graphics.h"
#include "platform/headless.h"
#include "platform/image_loaders.h"
#include "tests/support/pictures.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

namespace {

using platform::Argb;

// The headless back-end keeps its render state between tests, so each test reopens a 320x200
// screen and resets viewport, transform, alpha, blend and clear colour before it draws.
class GraphicsTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::SelectBackend(platform::Backend::Headless);
        ASSERT_TRUE(platform::OpenGraphics(320, 200));
        platform::SetViewport(0, 0, 320, 200);
        platform::SetOrigin(0, 0);
        platform::SetRotation(0);
        platform::SetScale(1, 1);
        platform::SetAlpha(1);
        platform::SetBlend(platform::SolidBlend);
        platform::SetClsColor(0, 0, 0);
        platform::Cls();
    }
    void TearDown() override { platform::CloseGraphics(); }
    // Forces the alpha byte to 0xFF so comparisons depend only on the colour channels of the
    // grabbed pixel.
    std::uint32_t Pixel(int x, int y) { return platform::GrabPixmap(x, y, 1, 1).Read(0, 0) | 0xFF000000u; }
};

// A font whose every character is 10 pixels wide (space too), so widths are easy to reason about.
class TenPixelFont : public platform::Font {
public:
    int Height() const override { return 12; }
    const platform::Glyph* GetGlyph(std::uint8_t) override { return &glyph_; }

private:
    // The last field is the advance the tests rely on; with no bitmap, the glyph draws nothing.
    platform::Glyph glyph_{nullptr, 0, 0, 10};
};

TEST(AspectRatio, NamesByIntegerDivisionInOrder) {
    const struct {
        int W, H;
        const char* Name;
    } cases[] = {{1024, 768, "4:3"},   {1280, 1024, "5:4"}, {1366, 768, "16:9"}, {1920, 1200, "16:10"},
                 {1280, 800, "16:10"}, {1000, 1000, ""},    {800, 600, "4:3"},   {1920, 1080, "16:9"}};
    // 1366x768 is not exactly 16:9 yet is named so, while a square size gets an empty name.
    for (const auto& c : cases) EXPECT_EQ(AspectRatioName(c.W, c.H), c.Name) << c.W << "x" << c.H;
}

TEST(ScreenModes, QueriesFollowTheDesktopAndTheModeList) {
    platform::SelectBackend(platform::Backend::Headless);
    // Sets what the headless desktop reports; ReadDesktopMode then copies it into the Desktop
    // globals.
    platform::headless::SetDesktop(1920, 1080, 32, 75);
    ReadDesktopMode();
    EXPECT_EQ(std::vector<int>({DesktopWidth, DesktopHeight, DesktopDepth, DesktopHertz}),
              std::vector<int>({1920, 1080, 32, 75}));
    EXPECT_EQ(DesktopAspectRatioName(), "16:9");
    EXPECT_EQ(HertzAvailable(75), 1);
    EXPECT_EQ(HertzAvailable(100), 0);
    EXPECT_EQ(ModesReportHertz(), 1);
    EXPECT_EQ(GraphicsModeAvailable(1024, 768, 32, 75), 1);
    EXPECT_EQ(GraphicsModeAvailable(1024, 768, 32, 100), 0);
    EXPECT_EQ(GraphicsModeAvailable(1000, 700, 32, 75), 0);
    testing::internal::CaptureStdout();
    LogGraphicsModes();
    const std::string log = testing::internal::GetCapturedStdout();
    // The mode list contains 640x480 at 32 bits and 75 Hz, logged in this exact format.
    EXPECT_NE(log.find(" Width: 640 Height: 480 Depth: 32 Hertz: 75\n"), std::string::npos) << log;

    EXPECT_EQ(OpenGraphics(320, 200, 0, 0, 0), 0);
    EXPECT_EQ(platform::GraphicsHertz(), 60);  // a rate of 0 opens at 60
    platform::CloseGraphics();
    // Restores the desktop to 60 Hz for later tests.
    platform::headless::SetDesktop(1920, 1080, 32, 60);
    ReadDesktopMode();
}

TEST(ProgressBar, FillWidths) {
    const struct {
        int Value, Max, Width, Fill;
    } cases[] = {{500, 1000, 208, 104},  {0, 1000, 208, 0},      {-5, 1000, 208, 0},
                 {1000, 1000, 208, 208}, {2000, 1000, 208, 208}, {1, 3, 100, 33},
                 {999, 1000, 208, 207},  {5, 0, 50, 50},         {2000000000, 2100000000, 1000, 952}};
    // The fill is value * width / max, truncated and clamped to 0..width: 1/3 of 100 is 33, and
    // 999/1000 of 208 is 207.79, so 207. A max of 0 fills the whole width. The last case expects
    // 2000000000 * 1000 / 2100000000 = 952, a product far beyond the int range.
    for (const auto& c : cases)
        EXPECT_EQ(ProgressBarFill(c.Value, c.Max, c.Width), c.Fill) << c.Value << "/" << c.Max << " of " << c.Width;
}

TEST(WordWrap, LinesFollowTheWrapRules) {
    const platform::FontPtr font = std::make_shared<TenPixelFont>();
    const struct {
        const char* Text;
        int Width;
        std::vector<std::string> Lines;
    } cases[] = {
        {"", 100, {" "}},
        {"aa bb cc", 100, {"aa bb cc "}},
        {"aa bb cc", 60, {"aa bb ", "cc "}},      // "aa bb" is 50 < 60; "aa bb cc" is 80
        {"aa bb cc", 50, {"aa ", "bb ", "cc "}},  // exactly the width does not fit
        {"toolongword x", 50, {"", "toolongword ", "x "}},
        {"a  b", 100, {"a  b "}},  // two spaces: an empty word in between
    };
    // Every line ends in a space. A word wider than the width lands on its own line after an empty
    // one, and "" gives a single " ".
    for (const auto& c : cases) EXPECT_EQ(WordWrap(c.Text, c.Width, font), c.Lines) << c.Text << " in " << c.Width;
}

TEST_F(GraphicsTest, TextWidthBeforeMeasuresUpToTheStopInTheGivenFont) {
    const platform::FontPtr font = std::make_shared<TenPixelFont>();
    const platform::FontPtr current = platform::GetImageFont();
    // "SCORE" is five 10-pixel characters, so 50. Without the stop character the whole
    // seven-character string is measured, 70.
    EXPECT_EQ(TextWidthBefore("SCORE: 100", ':', font), 50);
    EXPECT_EQ(TextWidthBefore("no stop", ':', font), 70);
    // The font is passed in, and the current image font is left untouched.
    EXPECT_EQ(platform::GetImageFont(), current);
}

TEST_F(GraphicsTest, ClippedViewports) {
    const struct {
        int X, Y, W, H, WantX, WantY, WantW, WantH;
    } cases[] = {{-10, 0, 100, 50, 0, 0, 90, 50},
                 {-150, 0, 100, 50, 0, 0, 0, 50},
                 {5, -20, 100, 50, 5, 0, 100, 30},
                 {-100, -50, 100, 50, 0, 0, 0, 0},
                 {3, 4, 5, 6, 3, 4, 5, 6}};
    for (const auto& c : cases) {
        SetViewportClipped(c.X, c.Y, c.W, c.H);
        int x, y, w, h;
        platform::GetViewport(x, y, w, h);
        // Parts left of or above the screen are cut from the width and height: x -10 with width
        // 100 gives x 0 with width 90. A rectangle wholly off-screen keeps size 0, never a
        // negative size.
        EXPECT_EQ(std::vector<int>({x, y, w, h}), std::vector<int>({c.WantX, c.WantY, c.WantW, c.WantH}));
    }
}

TEST_F(GraphicsTest, PushAndPopRestoreTheWholeRenderState) {
    const platform::FontPtr font = std::make_shared<TenPixelFont>();
    platform::SetColor(1, 2, 3);
    platform::SetViewport(10, 20, 30, 40);
    platform::SetAlpha(0.5f);
    platform::SetBlend(platform::LightBlend);
    platform::SetRotation(30);
    platform::SetScale(2, 3);
    platform::SetOrigin(7, 8);
    platform::SetLineWidth(4);
    platform::SetImageFont(font);
    // Everything set above must come back after the overwrites that follow.
    PushRenderState();
    platform::SetColor(200, 200, 200);
    platform::SetViewport(0, 0, 5, 5);
    platform::SetAlpha(1);
    platform::SetBlend(platform::SolidBlend);
    platform::SetRotation(0);
    platform::SetScale(1, 1);
    platform::SetOrigin(0, 0);
    platform::SetLineWidth(1);
    platform::SetImageFont(nullptr);
    PopRenderState();
    int r, g, b, x, y, w, h;
    platform::GetColor(r, g, b);
    platform::GetViewport(x, y, w, h);
    float sx, sy, ox, oy;
    platform::GetScale(sx, sy);
    platform::GetOrigin(ox, oy);
    EXPECT_EQ(std::vector<int>({r, g, b, x, y, w, h}), std::vector<int>({1, 2, 3, 10, 20, 30, 40}));
    EXPECT_EQ(platform::GetAlpha(), 0.5f);
    EXPECT_EQ(platform::GetBlend(), platform::LightBlend);
    EXPECT_EQ(platform::GetRotation(), 30);
    EXPECT_EQ(std::vector<float>({sx, sy, ox, oy}), std::vector<float>({2, 3, 7, 8}));
    EXPECT_EQ(platform::GetLineWidth(), 4);
    EXPECT_EQ(platform::GetImageFont(), font);
}

TEST_F(GraphicsTest, ClsColorClearsEverythingAndKeepsTheState) {
    platform::SetViewport(0, 0, 10, 10);
    platform::SetOrigin(50, 50);
    ClsColor(10, 20, 30);
    // Pixel (300, 190) lies outside the 10x10 viewport, yet it is cleared. The viewport and the
    // clear colour stay as they were.
    EXPECT_EQ(Pixel(300, 190), Argb(255, 10, 20, 30));
    int x, y, w, h;
    platform::GetViewport(x, y, w, h);
    EXPECT_EQ(w, 10);
    int r, g, b;
    platform::GetClsColor(r, g, b);
    EXPECT_EQ(r, 0);
}

TEST_F(GraphicsTest, ProgressBarDrawsHalfColourBackgroundAndFullColourFill) {
    // Value 500 of 1000 over 208 pixels fills 104, so x 10..113 get the full colour. Then x
    // 114..217 get the half colour: 200, 100, 51 halved and truncated to 100, 50, 25. x 218 is
    // past the bar.
    DrawProgressBar(10, 10, 208, 4, 500, 1000, 200, 100, 51);
    EXPECT_EQ(Pixel(10, 11), Argb(255, 200, 100, 51));
    EXPECT_EQ(Pixel(113, 11), Argb(255, 200, 100, 51));
    EXPECT_EQ(Pixel(114, 11), Argb(255, 100, 50, 25));
    EXPECT_EQ(Pixel(217, 11), Argb(255, 100, 50, 25));
    EXPECT_EQ(Pixel(218, 11), Argb(255, 0, 0, 0));
    DrawProgressBar(10, 30, 208, 4, 0, 1000, 200, 100, 51);
    // With a value of 0, only the half-colour background is drawn.
    EXPECT_EQ(Pixel(10, 31), Argb(255, 100, 50, 25));
}

TEST(BoxImage, CornersAreTransparentAndTheBoxIsFilled) {
    const platform::Pixmap box = MakeBoxPixmap(100, 60, 20, 30, 60, 90);
    ASSERT_EQ(box.Width, 100);
    ASSERT_EQ(box.Height, 60);
    const std::uint32_t fill = Argb(255, 30, 60, 90);
    // With corners of radius 20, the four corner pixels and their diagonal neighbours stay
    // transparent. Edge midpoints and the inner area are filled.
    for (auto [x, y] : {std::pair{0, 0}, {99, 0}, {0, 59}, {99, 59}, {1, 1}, {98, 58}})
        EXPECT_EQ(platform::AlphaOf(box.Read(x, y)), 0) << x << "," << y;
    for (auto [x, y] : {std::pair{50, 0}, {0, 30}, {99, 30}, {50, 59}, {50, 30}, {5, 5}, {94, 54}})
        EXPECT_EQ(box.Read(x, y), fill) << x << "," << y;
    // Smaller than its corners: a plain box.
    const platform::Pixmap small = MakeBoxPixmap(8, 8, 20, 1, 2, 3);
    EXPECT_EQ(small.Read(0, 0), Argb(255, 1, 2, 3));
    EXPECT_TRUE(MakeBoxPixmap(0, 10, 4, 1, 1, 1).Empty());
}

TEST_F(GraphicsTest, BoxImagesAreMaskedAndFiltered) {
    const platform::ImagePtr box = MakeBoxImage(40, 30, 10, 255, 0, 0);
    ASSERT_TRUE(box);
    // The box image is created masked and filtered, and its corner pixel keeps alpha 0.
    EXPECT_EQ(platform::ImageFlagsOf(box), platform::MaskedImage | platform::FilteredImage);
    EXPECT_EQ(platform::AlphaOf(platform::ImagePixels(box, 0)->Read(0, 0)), 0);
}

TEST_F(GraphicsTest, CopyImageRectCutsToTheSource) {
    const platform::ImagePtr source =
        platform::CreateImage(testsupport::PixmapOf(10, 8, [](int x, int y) { return Argb(255, x, y, 1); }), 0);
    // Pixel (0,0) of the copy is source (2,3), so its colour is 2, 3.
    const platform::ImagePtr inside = CopyImageRect(source, 2, 3, 4, 2);
    ASSERT_TRUE(inside);
    EXPECT_EQ(platform::ImagePixels(inside, 0)->Read(0, 0), Argb(255, 2, 3, 1));
    EXPECT_EQ(platform::ImagePixels(inside, 0)->Read(3, 1), Argb(255, 5, 4, 1));
    // A rectangle running past the source keeps its asked size of 4. Pixels inside the source are
    // copied, so (1,1) is source (9,7), and the rest stay transparent zero.
    const platform::ImagePtr edge = CopyImageRect(source, 8, 6, 4, 4);
    EXPECT_EQ(platform::ImageWidth(edge), 4);
    EXPECT_EQ(platform::ImagePixels(edge, 0)->Read(1, 1), Argb(255, 9, 7, 1));
    EXPECT_EQ(platform::ImagePixels(edge, 0)->Read(2, 2), 0u);
    const platform::ImagePtr outside = CopyImageRect(source, -1, 0, 3, 3);
    ASSERT_TRUE(outside);
    EXPECT_EQ(platform::ImagePixels(outside, 0)->Read(1, 1), 0u);
    // A null source or a zero width gives null.
    EXPECT_FALSE(CopyImageRect(nullptr, 0, 0, 3, 3));
    EXPECT_FALSE(CopyImageRect(source, 0, 0, 0, 3));
}

TEST_F(GraphicsTest, WhiteMaskAndGreyscaleChangeOneFrame) {
    std::vector<platform::Pixmap> frames(
        2, testsupport::PixmapOf(2, 1, [](int x, int) { return x ? Argb(9, 30, 60, 91) : 0u; }));
    const platform::ImagePtr image = platform::CreateImage(frames, 0);
    ImageWhiteMask(image, 1);
    // Frame 1 becomes white and frame 0 grey. The grey is (30 + 60 + 91) / 3 = 60, truncated, and
    // alpha 9 is kept in both.
    ImageGreyscale(image, 0);
    EXPECT_EQ(platform::ImagePixels(image, 1)->Read(1, 0), Argb(9, 255, 255, 255));
    EXPECT_EQ(platform::ImagePixels(image, 0)->Read(1, 0), Argb(9, 60, 60, 60));
    // A transparent zero pixel stays zero.
    EXPECT_EQ(platform::ImagePixels(image, 0)->Read(0, 0), 0u);
    ImageWhiteMask(image, 7);  // out of range: nothing
}

TEST_F(GraphicsTest, GradientsStepEachChannelPerRow) {
    platform::SetLineWidth(3);
    platform::SetColor(7, 8, 9);
    // From red 0 to 100 over 10 rows: 10 per row, rows 0..10 inclusive.
    DrawGradient(0, 0, 20, 10, 0, 0, 0, 100, 50, 0, 1, 1, 1);
    EXPECT_EQ(Pixel(5, 0), Argb(255, 0, 0, 0));
    EXPECT_EQ(Pixel(5, 4), Argb(255, 40, 20, 0));
    EXPECT_EQ(Pixel(5, 10), Argb(255, 100, 50, 0));
    // Downward and with alpha applied to the colour.
    DrawGradient(100, 0, 20, 10, 100, 0, 0, 0, 0, 0, 1, 1, 0.5f);
    EXPECT_EQ(Pixel(105, 0), Argb(255, 50, 0, 0));
    EXPECT_EQ(Pixel(105, 10), Argb(255, 0, 0, 0));
    // A height of 0 draws one line instead of dividing by zero.
    DrawGradient(200, 50, 20, 0, 30, 30, 30, 90, 90, 90, 1, 1, 1);
    EXPECT_EQ(Pixel(205, 50), Argb(255, 30, 30, 30));
    int r, g, b;
    platform::GetColor(r, g, b);
    // The gradient sets the colour and line width row by row but restores the 7, 8, 9 colour and
    // the line width of 3 afterwards.
    EXPECT_EQ(std::vector<int>({r, g, b}), std::vector<int>({7, 8, 9}));
    EXPECT_EQ(platform::GetLineWidth(), 3);
}

TEST_F(GraphicsTest, GradientBoxesDrawTheLowerHalfUpAndTheUpperHalfDown) {
    // Lower half (rows 10..20): start 0 to end 100; upper half (rows 0..10): end + offset back to
    // start + offset; the lower half is drawn first, so the upper half's last row wins at row 10.
    DrawGradientBox(0, 0, 20, 20, 0, 0, 0, 100, 0, 0, 1, 1, 1, 20, 0, 0);
    EXPECT_EQ(Pixel(5, 20), Argb(255, 100, 0, 0));
    EXPECT_EQ(Pixel(5, 15), Argb(255, 50, 0, 0));
    // Row 0 is end red 100 plus the offset 20, giving 120; row 10 is start 0 plus 20, giving 20.
    EXPECT_EQ(Pixel(5, 0), Argb(255, 120, 0, 0));
    EXPECT_EQ(Pixel(5, 10), Argb(255, 20, 0, 0));
}

TEST_F(GraphicsTest, SaversWriteFrameZeroAndScreenshotsTheBackBuffer) {
    testsupport::TempDir dir;
    const auto pixels = testsupport::PixmapOf(6, 5, [](int x, int y) { return Argb(255, x * 40, y * 50, 9); });
    const platform::ImagePtr image = platform::CreateImage(pixels, 0);
    SaveImagePNG(image, dir / "a.png");
    const auto back = platform::LoadPixmap(testsupport::ReadBytes(dir / "a.png"));
    ASSERT_TRUE(back);
    // A PNG round trip gives exactly the same pixels. JPEG is lossy, so for it the test only
    // checks that the file loads.
    EXPECT_EQ(back->Pixels, pixels.Pixels);
    SaveImageJPG(image, dir / "a.jpg", 90);
    EXPECT_TRUE(platform::LoadPixmap(testsupport::ReadBytes(dir / "a.jpg")));

    ClsColor(40, 80, 120);
    // The screenshot captures the whole 320x200 back buffer just cleared to 40, 80, 120.
    ScreenshotPNG(dir / "shot.png");
    const auto shot = platform::LoadPixmap(testsupport::ReadBytes(dir / "shot.png"));
    ASSERT_TRUE(shot);
    EXPECT_EQ(shot->Width, 320);
    EXPECT_EQ(shot->Height, 200);
    EXPECT_EQ(shot->Read(100, 100), Argb(255, 40, 80, 120));
}

TEST_F(GraphicsTest, TheWindowIconComesFromAnIconFileOrStaysTheDefault) {
    testsupport::TempDir dir;
    std::vector<std::uint8_t> png;
    ASSERT_TRUE(platform::EncodePng(testsupport::PixmapOf(16, 16, [](int, int) { return 0xFF336699u; }), png));
    // Icon bytes written by hand: a header, then one directory entry that the loop below
    // completes, then the PNG image.
    std::vector<std::uint8_t> ico = {0, 0, 1, 0, 1, 0, 16, 16, 0, 0, 1, 0, 32, 0};
    // Appends each value as four bytes, lowest first: the PNG length, then 22.
    for (std::uint32_t v : {std::uint32_t(png.size()), 22u})
        for (int i = 0; i < 4; ++i) ico.push_back(std::uint8_t(v >> (8 * i)));
    ico.insert(ico.end(), png.begin(), png.end());
    testsupport::WriteText(dir / "quellar.ico", std::string(ico.begin(), ico.end()));
    EXPECT_EQ(SetWindowIcon(dir / "quellar.ico"), 1);
    testsupport::WriteText(dir / "fake.ico", "this is not an icon file at all");
    // Text that is not an icon file, and a missing file, both return 0 and leave the default icon.
    EXPECT_EQ(SetWindowIcon(dir / "fake.ico"), 0);
    EXPECT_EQ(SetWindowIcon(dir / "missing.ico"), 0);
}

TEST_F(GraphicsTest, PlainSpritesDrawTheirFrameWithTheirLook) {
    mTSprite sprite;
    // Rendering with no image must simply return.
    sprite.Render();  // no image: nothing, no crash
    std::vector<platform::Pixmap> frames = {testsupport::PixmapOf(4, 4, [](int, int) { return 0xFFFFFFFFu; }),
                                            testsupport::PixmapOf(4, 4, [](int, int) { return 0xFF808080u; })};
    sprite.ImagePointer = platform::CreateImage(frames, 0);
    sprite.FramePointer = 1;
    // Tinting the 0x80 grey frame with red 255.9, green 0 and blue 0 gives 128, 0, 0. The 4x4
    // frame drawn at (30, 40) covers (31, 41) and misses (29, 41).
    sprite.Red = 255.9f;
    sprite.Green = 0;
    sprite.Blue = 0;
    sprite.Blend = platform::SolidBlend;
    sprite.x = 30;
    sprite.y = 40;
    sprite.Render();
    EXPECT_EQ(Pixel(31, 41), Argb(255, 128, 0, 0));
    EXPECT_EQ(Pixel(29, 41), Argb(255, 0, 0, 0));
    // Rendering leaves the blend mode as the sprite's own solid blend.
    EXPECT_EQ(platform::GetBlend(), platform::SolidBlend);
}

TEST_F(GraphicsTest, BitmapTextAdvancesByEachImageWidth) {
    testsupport::TempDir dir;
    testsupport::WritePng(dir / "65.png", testsupport::PixmapOf(4, 3, [](int, int) { return 0xFFFF0000u; }));
    const mTBitmapFontPtr font = LoadBitmapFont(dir.Path().string(), 0, "png");
    // The rotation set here is not applied to the text: "A" is drawn upright over x 11..14 and y
    // 5..7. The rotation still reads 45 afterwards.
    platform::SetRotation(45);
    // "B" is the 1 x 1 default image: "A" then starts 1 pixel further.
    DrawBitmapText(font, "BA", 10, 5, 1, 1);
    EXPECT_EQ(platform::GetRotation(), 45);
    EXPECT_EQ(Pixel(11, 5), Argb(255, 255, 0, 0));
    EXPECT_EQ(Pixel(14, 7), Argb(255, 255, 0, 0));
    EXPECT_EQ(Pixel(15, 5), Argb(255, 0, 0, 0));
}

}  // namespace
