// The display-only widgets drawn on a headless page: where each one lands on the screen under the
// playfield's scale, the level bar's fill, the ghost looks, and measuring and centring.
#include "interface/widgets/simple.h"

#include "tests/support/widget_fixture.h"

#include <gtest/gtest.h>

namespace {

using platform::RedOf;

class SimpleWidgetTest : public widgettest::WidgetTest {};

// The cases give the bar's width as value over maximum, scaled to the widget width and held
// between 0 and the width: 50 of 100 over 200 gives 100, and 150 of 100 stops at 200. A maximum of
// zero or below fills the whole width rather than dividing by it.
TEST_F(SimpleWidgetTest, LevelBarFillsToItsValueWithoutDividingByZero) {
    struct Case {
        int value, maximum, width, bar;
    } cases[] = {
        {50, 100, 200, 100}, {150, 100, 200, 200}, {100, 100, 200, 200},
        {0, 100, 200, 0},    {-5, 100, 200, 0},    {1, 3, 2, 0},  // 1 / 1.5 truncates
        {50, 0, 200, 200},                                        // no maximum: any value fills it
        {50, 100, 0, 0},                                          // no width: nothing to fill
        {50, -10, 200, 200},
    };
    for (const auto& c : cases) {
        // A fresh bar for each case, so no value carries over from the case before.
        mTGuiVU bar;
        bar.Value = c.value;
        bar.Maximum = c.maximum;
        bar.Width = c.width;
        EXPECT_EQ(bar.BarWidth(), c.bar) << c.value << " of " << c.maximum << " over " << c.width;
    }
}

// Value 50 over width 200 should fill half, so full red runs over x 10 to 109 and the background
// over 110 to 209.
TEST_F(SimpleWidgetTest, LevelBarDrawsItsBarOverTheBackgroundAndAGhostShowsNoBar) {
    auto bar = Add<mTGuiVU>(10, 10);
    bar->Value = 50;
    bar->Width = 200;
    Pass();
    auto screen = Screen();
    EXPECT_EQ(RedOf(screen.Read(10, 11)), 255);
    EXPECT_EQ(RedOf(screen.Read(109, 13)), 255);
    EXPECT_EQ(RedOf(screen.Read(110, 11)), 128);  // the background goes on
    EXPECT_EQ(RedOf(screen.Read(209, 13)), 128);
    auto box = LitBox(screen);
    // The bar is 4 pixels high, and the lit area is exactly the widget's 200 x 4 at its position.
    EXPECT_EQ(std::vector<int>({box.Left, box.Top, box.Width(), box.Height()}), std::vector<int>({10, 10, 200, 4}));

    bar->Ghost = 1;
    Pass();
    screen = Screen();
    EXPECT_EQ(RedOf(screen.Read(10, 11)), 16);  // the ghost's red 64 at its alpha 0.25, where the bar was
    EXPECT_EQ(RedOf(screen.Read(150, 11)), 16);

    bar->Ghost = 0;
    // The widget is left on the page; only its width goes to zero, so the frame is drawn and must
    // come out dark.
    bar->Width = 0;  // divides by nothing and draws nothing
    Pass();
    EXPECT_EQ(LitBox(Screen()).Count, 0);
}

// Only x is scaled by 2: the rectangle at x 10, 20 wide, lands at x 20 and 40 wide, while y and
// height stay as given. A count of 400 (40 x 10) shows it is filled solid.
TEST_F(SimpleWidgetTest, RectangleAndPictureFollowThePlayfieldScale) {
    playfield->ScaleX = 2;
    auto rect = Add<mTGuiRectangle>(10, 10);
    rect->Width = 20;
    rect->Height = 10;
    Pass();
    auto box = LitBox(Screen());
    EXPECT_EQ(std::vector<int>({box.Left, box.Top, box.Width(), box.Height()}), std::vector<int>({20, 10, 40, 10}));
    EXPECT_EQ(box.Count, 400);

    rect->Remove();
    // The default 1 x 1 picture at (50, 60) becomes 2 wide from the playfield scale and 3 high
    // from its own ScaleY.
    auto picture = Add<mTGuiPicture>(50, 60);
    picture->ScaleY = 3;
    Pass();
    box = LitBox(Screen());
    EXPECT_EQ(std::vector<int>({box.Left, box.Top, box.Width(), box.Height()}), std::vector<int>({100, 60, 2, 3}));
}

TEST_F(SimpleWidgetTest, APictureStartsAsTheDefaultPixelAndWithoutAnImageDrawsNothing) {
    auto picture = Add<mTGuiPicture>(5, 5);
    ASSERT_NE(picture->ImagePointer, nullptr);
    EXPECT_EQ(picture->ImagePointer, DefaultSpriteImage->ImagePointer);
    EXPECT_EQ(std::vector<int>({picture->GetWidth(), picture->GetHeight()}), std::vector<int>({1, 1}));
    // Without an image the size falls to zero and nothing is drawn.
    picture->ImagePointer = nullptr;
    EXPECT_EQ(picture->GetWidth(), 0);
    Pass();
    EXPECT_EQ(LitBox(Screen()).Count, 0);
}

TEST_F(SimpleWidgetTest, SeparatorIsAHorizontalLineWithItsLastPixel) {
    auto separator = Add<mTGuiSeparator>(30, 40);
    separator->Width = 100;
    // The height is the line width cut to a whole number, so 2.9 gives 2.
    EXPECT_EQ(separator->GetHeight(), 1);
    separator->LineWidth = 2.9f;
    EXPECT_EQ(separator->GetHeight(), 2);
    separator->LineWidth = 1;
    Pass();
    const auto box = LitBox(Screen());
    // A width of 100 lights x 30 through 130, one pixel more than the width.
    EXPECT_EQ(std::vector<int>({box.Left, box.Top, box.Right, box.Bottom}), std::vector<int>({30, 40, 130, 40}));
}

TEST_F(SimpleWidgetTest, LineRunsToItsAbsoluteEndPointAndThickensWithTheScale) {
    auto line = Add<mTGuiLine>(10, 100);
    // x1 and y1 are screen coordinates, not offsets from x and y, so this draws a vertical line
    // from y 100 to 150.
    line->x1 = 10;
    line->y1 = 150;
    Pass();
    auto box = LitBox(Screen());
    EXPECT_EQ(std::vector<int>({box.Left, box.Top, box.Right, box.Bottom}), std::vector<int>({10, 100, 10, 150}));

    playfield->ScaleX = 2;
    line->LineWidth = 2;
    Pass();
    box = LitBox(Screen());
    EXPECT_GE(box.Width(), 4);  // 2 units x 2 playfield pixels
    EXPECT_LE(box.Width(), 5);
    // The line at x 10 should land centred on x 20 under the 2 x scale; rasterising may add one
    // pixel of width.
    EXPECT_NEAR((box.Left + box.Right) / 2.0, 20, 1);
}

TEST_F(SimpleWidgetTest, TextIsMeasuredInItsOwnFontAndCentredOnThePlayfield) {
    // On a 1280 x 480 playfield, centring at 50% puts the 60-wide text at 640 - 30 = 610. At 25%
    // the 20-high text goes to 120 - 10 = 110.
    playfield->Resize(1280, 480);
    auto text = Add<mTGuiText>(0, 0);
    text->Text = "ABCDE";  // the default font: 12 wide a character, 20 high
    EXPECT_EQ(std::vector<int>({text->GetWidth(), text->GetHeight()}), std::vector<int>({60, 20}));
    text->MidPosx(50);
    text->MidPosy(25);
    EXPECT_EQ(std::vector<float>({text->x, text->y}), std::vector<float>({610, 110}));
    text->ScaleX = 2;
    // ScaleX 2 doubles the measured width to 120, so the left edge moves to 640 - 60 = 580.
    text->MidPosx(50);
    EXPECT_EQ(text->x, 580);

    // Measuring in a font of its own leaves the current font alone.
    auto other = platform::DefaultFont();
    // The current font is set to null first, so any font left behind by GetWidth would show up.
    platform::SetImageFont(nullptr);
    text->Font = other;
    text->GetWidth();
    EXPECT_EQ(platform::GetImageFont(), nullptr);
}

TEST_F(SimpleWidgetTest, TextDrawsAtItsPositionInItsLookAndGhostLook) {
    // At scale 2, "HI" (two 12-wide characters, 20 high) must stay within 48 x 40 from (20, 40).
    playfield->ScaleX = 2;
    playfield->ScaleY = 2;
    auto text = Add<mTGuiText>(10, 20);
    text->Text = "HI";
    Pass();
    auto box = LitBox(Screen());
    ASSERT_GT(box.Count, 0);
    EXPECT_GE(box.Left, 20);
    EXPECT_LE(box.Right, 20 + 2 * 24);
    EXPECT_GE(box.Top, 40);
    EXPECT_LE(box.Bottom, 40 + 2 * 20);
    int brightest = 0;
    const auto screen = Screen();
    for (int y = box.Top; y <= box.Bottom; ++y)
        for (int x = box.Left; x <= box.Right; ++x) brightest = std::max(brightest, RedOf(screen.Read(x, y)));
    EXPECT_EQ(brightest, 255);

    text->Ghost = 1;
    // With the ghost alpha at 1, the brightest text pixel is the ghost colour at full strength,
    // 128.
    text->GhostAlpha = 1;
    Pass();
    const auto ghost = Screen();
    brightest = 0;
    for (int y = box.Top; y <= box.Bottom; ++y)
        for (int x = box.Left; x <= box.Right; ++x) brightest = std::max(brightest, RedOf(ghost.Read(x, y)));
    EXPECT_EQ(brightest, 128);
}

}  // namespace
