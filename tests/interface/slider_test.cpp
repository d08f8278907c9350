// The horizontal slider driven through the engine's passes on the headless back-end: dragging by
// relative motion with clamping, key and stick stepping with the key repeat, named positions,
// change events and value receivers, degenerate ranges and missing images.
#include "interface/widgets/slider.h"

#include "framework/gui/guipage.h"
#include "framework/scene/engine.h"
#include "framework/scene/playfield.h"
#include "platform/graphics.h"
#include "platform/headless.h"
#include "platform/input.h"

#include "tests/support/framework_state.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

constexpr int kKeyEnter = 13, kKeyLeft = 37, kKeyRight = 39;

int clickSounds = 0, hoverSounds = 0;
void CountSound(GuiSound sound) {
    if (sound == GuiSound::Click) ++clickSounds;
    if (sound == GuiSound::Hover) ++hoverSounds;
}

struct Slider : mTGuiHorizontalSlider {
    int Changes = 0, Statics = 0, Overs = 0;
    std::vector<float> ChangedTo;
    int OnChange() override {
        ++Changes;
        ChangedTo.push_back(Position);
        return 0;
    }
    int OnStatic() override { return ++Statics, 0; }
    int OnMouseOver() override { return ++Overs, 0; }
};

class SliderTest : public ::testing::Test {
protected:
    void SetUp() override {
        testsupport::ResetFrameworkState();
        clickSounds = hoverSounds = 0;
        GuiSoundPlayer = CountSound;
        ASSERT_TRUE(platform::OpenGraphics(320, 240));
        engine = New<mTEngine>();
        playfield = New<mTPlayfield>();
        playfield->AddLast(nullptr);
        Mouse(300, 230);
        platform::MouseXSpeed();
        platform::MouseYSpeed();
    }
    void TearDown() override {
        GuiSoundPlayer = nullptr;
        JoystickCount = 0;
        playfield.reset();
        CurrentEngine.reset();
        platform::CloseGraphics();
    }
    // A 110-wide track with a 10-wide knob at (100, 50): one unit of 0..100 per pixel.
    std::shared_ptr<Slider> Add(int width = 110, int grab = 10, int maximum = 100) {
        auto s = New<Slider>();
        s->x = 100;
        s->y = 50;
        s->Width = width;
        s->GrabSize = grab;
        s->Maximum = maximum;
        s->GuiKeyboardSupportEnabled = 1;
        s->AddLast(playfield.get(), 0);
        return s;
    }
    void Focus(const std::shared_ptr<Slider>& s) {
        playfield->GuiKeyboardSupportEnabled(0);
        playfield->Guilist[0]->KeyboardCurrentItem = s;
        GuiMouseMode = 0;
    }
    static void Mouse(float mx, float my) { platform::headless::SetMousePosition(mx, my); }
    static void Button(bool down) { platform::headless::SetMouseButton(1, down); }
    void Pass(int count = 1) { testsupport::PassAndRender(count); }
    // Presses on the knob's middle (in screen pixels), drags by dx screen pixels and lets go.
    void Drag(const std::shared_ptr<Slider>& s, float dx) {
        const float sx = playfield->ScaleX;
        float mx = (s->x + s->KnobOffset() + float(s->GrabSize) / 2) * sx;
        const float my = (s->y + float(s->Height) / 2) * playfield->ScaleY;
        Mouse(mx, my);
        Pass();
        Button(true);
        Pass();
        ASSERT_EQ(s->FollowMouse, 1);
        mx += dx;
        Mouse(mx, my);
        Pass();
        Button(false);
        Pass();
        ASSERT_EQ(s->FollowMouse, 0);
    }
    std::shared_ptr<mTEngine> engine;
    std::shared_ptr<mTPlayfield> playfield;
};

}  // namespace

TEST_F(SliderTest, DraggingMovesTheKnobByThePointersMotionWithinTheRange) {
    struct Case {
        float scale;  // the playfield's ScaleX (and ScaleY)
        int width, grab, maximum;
        float start, dx;  // dx in screen pixels
        float expected;
    } cases[] = {
        {1, 110, 10, 100, 20, 30, 50},  // one unit per pixel
        {1, 110, 10, 100, 20, -15, 5},
        {2, 110, 10, 100, 20, 30, 35},   // a doubled playfield: 30 screen pixels are 15 units
        {1, 60, 10, 100, 20, 10, 40},    // two units per pixel
        {1, 210, 10, 10, 2, 40, 4},      // a twentieth of a unit per pixel
        {1, 110, 10, 100, 90, 60, 100},  // stops at the maximum
        {1, 110, 10, 100, 10, -80, 0},   // and at 0
        // Stops at the maximum, not at the knob's span in pixels, where the two differ:
        {1, 60, 10, 100, 80, 30, 100},  // span 50 below the maximum: 80 + 60 units
        {1, 210, 10, 10, 8, 50, 10},    // span 200 above the maximum: 8 + 2.5 units
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "scale " << c.scale << " width " << c.width << " start " << c.start << " dx "
                                        << c.dx);
        playfield->ScaleX = playfield->ScaleY = c.scale;
        auto s = Add(c.width, c.grab, c.maximum);
        s->Position = c.start;
        Drag(s, c.dx);
        EXPECT_NEAR(s->Position, c.expected, 1e-4);
        s->Remove();
    }
}

TEST_F(SliderTest, AClickOnTheKnobStartsADragWithoutMovingItOrActivatingIt) {
    auto s = Add();
    s->Position = 30;
    Pass();
    Mouse(100 + 30 + 9, 58);  // the knob's right edge, not its middle
    Pass();
    EXPECT_EQ(s->MouseOver(), 3);
    Button(true);
    EXPECT_EQ(s->MouseOver(), 0);  // a click starts the drag: 0, never 1
    EXPECT_EQ(s->FollowMouse, 1);
    EXPECT_EQ(s->Render(), 0);
    EXPECT_EQ(s->Position, 30);
    // The pointer leaves the knob and the track: the drag goes on while the button is held.
    Mouse(139 + 20, 200);
    Pass();
    EXPECT_EQ(s->Position, 50);
    EXPECT_EQ(s->FollowMouse, 1);
    Button(false);
    Pass();
    EXPECT_EQ(s->FollowMouse, 0);
}

// The knob of Position 50 on a 110-wide track at x 100 covers 150 to 160 exactly (a knob offset of
// 50.0); only a pointer strictly inside hovers it or grabs it.
TEST_F(SliderTest, ThePointerOnTheKnobsEdgeIsOutside) {
    struct Case {
        float mx, my;
        bool inside;
    } cases[] = {
        {160, 58, false},                      // the right edge
        {159.5f, 58, true}, {150, 58, false},  // the left edge
        {150.5f, 58, true}, {155, 50, false},  // the top edge
        {155, 66, false},                      // the bottom edge
        {155, 65.5f, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "pointer at " << c.mx << ", " << c.my);
        auto s = Add();
        s->Position = 50;
        ASSERT_EQ(s->KnobOffset(), 50);
        Mouse(c.mx, c.my);
        Pass();
        EXPECT_EQ(s->Overs, c.inside ? 1 : 0);
        Button(true);
        Pass();
        EXPECT_EQ(s->FollowMouse, c.inside ? 1 : 0);
        Button(false);
        Pass();
        EXPECT_EQ(s->Position, 50);
        s->Remove();
    }
}

TEST_F(SliderTest, AFocusedSliderStepsOnceOnTheKeyThenRepeatsAfterItIsHeldForMoreThan25Frames) {
    auto s = Add(110, 10, 5);
    Focus(s);
    Pass();
    platform::headless::SetKey(kKeyRight, true);
    std::vector<float> positions;
    for (int frame = 1; frame <= 30; ++frame) {
        Pass();
        positions.push_back(s->Position);
    }
    std::vector<float> expected(25, 1.0f);             // frames 1..25: the press only
    expected.insert(expected.end(), {2, 3, 4, 5, 5});  // then one step a frame, up to the maximum
    EXPECT_EQ(positions, expected);
    EXPECT_EQ(s->Changes, 5);
    platform::headless::SetKey(kKeyRight, false);
    platform::headless::SetKey(kKeyLeft, true);
    Pass();
    EXPECT_EQ(s->Position, 4);
    Pass(3);
    EXPECT_EQ(s->Position, 4);
    platform::headless::SetKey(kKeyLeft, false);
    // The confirm key does nothing to a slider; the focus stays where it is.
    platform::headless::SetKey(kKeyEnter, true);
    Pass(2);
    EXPECT_EQ(s->Position, 4);
    EXPECT_EQ(playfield->Guilist[0]->KeyboardCurrentItem, s);
}

TEST_F(SliderTest, TheStickStepsAFocusedSlider) {
    const int port = platform::headless::AddJoystick();
    InitGuiJoysticks();
    auto s = Add(110, 10, 10);
    s->Position = 5;
    Focus(s);
    playfield->GuiSetJoyPort(port);
    Pass();
    platform::headless::SetJoyAxes(port, 1, 0);
    Pass();
    EXPECT_EQ(s->Position, 6);
    platform::headless::SetJoyAxes(port, 0, 0);
    Pass();
    platform::headless::SetJoyAxes(port, -1, 0);
    Pass();
    EXPECT_EQ(s->Position, 5);
}

TEST_F(SliderTest, NamedPositionsSnapAfterTheDragAndConvertCaseBlind) {
    auto s = Add(100, 10, 100);
    s->SetNames("OFF,ON", ",");
    EXPECT_EQ(s->Maximum, 1);
    EXPECT_EQ(s->GrabSize, 50);
    EXPECT_EQ(s->PositionToName(1), "on");
    EXPECT_EQ(s->PositionToName(2), "");
    EXPECT_EQ(s->PositionToName(-1), "");
    EXPECT_EQ(s->NameToPosition("oN"), 1);
    EXPECT_EQ(s->NameToPosition("maybe"), 0);
    Pass();
    // 30 pixels of a 50-pixel span: 0.6 while held, ON once let go.
    const float my = 58;
    Mouse(125, my);
    Pass();
    Button(true);
    Pass();
    Mouse(155, my);
    Pass();
    EXPECT_NEAR(s->Position, 0.6f, 1e-5);
    Button(false);
    Pass();
    Pass();
    EXPECT_EQ(s->Position, 1);
    // 20 pixels back: 0.6 of the way is still ON.
    Drag(s, -20);
    Pass();
    EXPECT_EQ(s->Position, 1);
    Drag(s, -30);
    Pass();
    EXPECT_EQ(s->Position, 0);
    // A knob image keeps its own size.
    auto withImage = Add(100, 12, 100);
    withImage->SliderImagePointer = platform::CreateImage(platform::Pixmap(12, 16, platform::Argb(255, 0, 255, 0)));
    withImage->SetNames("A,B,C", ",");
    EXPECT_EQ(withImage->Maximum, 2);
    EXPECT_EQ(withImage->GrabSize, 12);
}

TEST_F(SliderTest, ChangesFireFromTheSecondRenderAndEveryFrameFeedsTheReceivers) {
    auto s = Add(110, 10, 300);
    s->Position = 40;
    float asFloat = -1;
    int asInt = -1;
    int byteWrites = 0;
    byte asByte = 0;
    s->SyncFloat = [&](float v) { asFloat = v; };
    s->SyncFloatDivider = 100;
    s->SyncInt = [&](int v) { asInt = v; };
    s->SyncByte = [&](byte v) { asByte = v, ++byteWrites; };
    Pass();
    EXPECT_EQ(s->Changes, 0);  // the first render only learns the position
    EXPECT_EQ(clickSounds, 0);
    EXPECT_EQ(s->Statics, 1);
    EXPECT_FLOAT_EQ(asFloat, 0.4f);
    EXPECT_EQ(asInt, 40);
    s->Position = 40.4f;  // the same whole position: no change
    Pass();
    EXPECT_EQ(s->Changes, 0);
    EXPECT_FLOAT_EQ(asFloat, 0.404f);  // unrounded
    s->Position = 299.5f;              // set from code between frames
    Pass();
    EXPECT_EQ(s->Changes, 1);
    EXPECT_EQ(clickSounds, 1);
    EXPECT_EQ(asInt, 300);
    EXPECT_EQ(asByte, 300 & 255);
    EXPECT_EQ(byteWrites, 3);
    // The receivers follow the drag frame by frame.
    s->Position = 50;
    Pass();
    Mouse(100 + s->KnobOffset() + 5, 58);
    Pass();
    Button(true);
    Pass();
    EXPECT_FLOAT_EQ(asFloat, 0.5f);
    Mouse(100 + s->KnobOffset() + 5 + 10, 58);  // 10 pixels are 30 units
    Pass();
    EXPECT_FLOAT_EQ(asFloat, 0.8f);
    Button(false);
    Pass();
    // A divider of 0 hands the position on undivided rather than as infinity.
    s->SyncFloatDivider = 0;
    Pass();
    EXPECT_FLOAT_EQ(asFloat, s->Position);
    // A ghosted slider draws only: no hooks, no receivers.
    const int changes = s->Changes, statics = s->Statics, writes = byteWrites;
    s->Ghost = 1;
    s->Position = 10;
    Pass(2);
    EXPECT_EQ(s->Changes, changes);
    EXPECT_EQ(s->Statics, statics);
    EXPECT_EQ(byteWrites, writes);
}

TEST_F(SliderTest, NoReactionDuringAPageFadeAndTheHoverStateResets) {
    auto s = Add();
    Mouse(105, 58);  // on the knob at 0
    Pass();
    EXPECT_EQ(hoverSounds, 1);
    EXPECT_EQ(s->Overs, 1);
    playfield->GuiAlphaFade = 0.5f;
    Button(true);
    Pass();
    EXPECT_EQ(s->FollowMouse, 0);
    EXPECT_EQ(s->Overs, 1);
    EXPECT_EQ(s->MouseOverCache, 0);
    Button(false);
    playfield->GuiAlphaFade = 1;
    Pass();
    EXPECT_EQ(hoverSounds, 2);  // the pointer counts as arriving again
}

TEST_F(SliderTest, ARangeOrTrackWithNoRoomNeverDividesByZero) {
    struct Case {
        const char* what;
        int width, grab, maximum;
        const char* names;  // null: none
    } cases[] = {
        {"maximum 0", 110, 10, 0, nullptr},
        {"a single name", 110, 10, 100, "ONLY"},
        {"an empty name list", 110, 10, 100, ""},
        {"track as wide as the knob", 10, 10, 100, nullptr},
        {"track narrower than the knob", 6, 10, 100, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto s = Add(c.width, c.grab, c.maximum);
        if (c.names) s->SetNames(c.names, ",");
        s->TextEnabled = 1;
        s->Position = 0;
        Pass();
        EXPECT_EQ(s->KnobOffset(), 0);
        Mouse(103, 58);
        Pass();
        Button(true);
        Pass();
        Mouse(160, 58);
        Pass();
        Button(false);
        Pass();
        EXPECT_TRUE(std::isfinite(s->Position));
        EXPECT_LE(s->Position, float(std::max(s->Maximum, 0)));
        EXPECT_GE(s->Position, 0);
        s->Remove();
    }
}

TEST_F(SliderTest, TheValueTextShowsTheNameAndNothingForAPositionPastTheNames) {
    auto s = Add(100, 10, 100);
    s->DefaultRender = 0;
    s->SetNames("A,B", ",");
    s->TextEnabled = 1;
    auto lit = [] {
        const auto track = platform::GrabPixmap(100, 50, 100, 16);
        int count = 0;
        for (int py = 0; py < track.Height; ++py)
            for (int px = 0; px < track.Width; ++px) count += platform::RedOf(track.Read(px, py)) > 0;
        return count;
    };
    s->Position = 1;
    Pass();
    EXPECT_GT(lit(), 0);  // "B"
    s->Position = 7;      // set from code beyond the list
    Pass();
    EXPECT_EQ(s->Position, 7);
    EXPECT_EQ(lit(), 0);
}

TEST_F(SliderTest, AKnobImageWithoutItsHoverImageStillShowsUnderThePointer) {
    auto s = Add(110, 10, 100);
    s->DefaultRender = 0;
    s->SliderImagePointer = platform::CreateImage(platform::Pixmap(10, 16, platform::Argb(255, 0, 255, 0)));
    s->SurfaceImagePointer = nullptr;  // a track image that failed to load draws nothing
    s->Position = 50;
    auto knobPixel = [] { return platform::GrabPixmap(150 + 5, 50 + 8, 1, 1).Read(0, 0); };
    Pass();
    EXPECT_EQ(platform::GreenOf(knobPixel()), 255);
    Mouse(155, 58);
    Pass();
    ASSERT_EQ(s->Overs, 1);
    EXPECT_EQ(platform::GreenOf(knobPixel()), 255);
    EXPECT_EQ(platform::GreenOf(platform::GrabPixmap(120, 58, 1, 1).Read(0, 0)), 0);  // no track
}
