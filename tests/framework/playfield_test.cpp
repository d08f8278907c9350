// The playfield driven through the engine on the headless back-end: defaults, the fade channels
// and their end actions, screen positions under camera, parallax, zoom and scale, the render
// order, sizes and split screens, and bad sizes and page numbers.
#include "framework/scene/playfield.h"

#include "framework/gui/gui.h"
#include "framework/gui/guipage.h"
#include "framework/media/spriteimage.h"
#include "framework/scene/engine.h"
#include "framework/scene/layer.h"
#include "framework/scene/layersprite.h"
#include "framework/scene/stack2d.h"
#include "framework/settings.h"
#include "framework/system/input.h"
#include "platform/graphics.h"
#include "platform/headless.h"

#include "tests/support/framework_state.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

// Replaces three playfield hooks with recorders. It counts fade-out completions and logs the page
// current when each one happens, keeps the platform origin in effect each time a layer is drawn,
// and logs the alpha and X scale in effect when the overlay runs. With a null Log it still counts
// and keeps origins but writes no text.
struct LoggingPlayfield : mTPlayfield {
    std::vector<std::string>* Log = nullptr;
    int FadeOutsDone = 0;
    std::function<void()> OnDone;
    std::vector<std::pair<float, float>> LayerOrigins;  // origin at each layer drawn
    // Counts each completion, then runs OnDone from inside the hook so a test can act at that
    // moment, for example by starting the next fade.
    int OnFadeOutDone() override {
        ++FadeOutsDone;
        if (Log) Log->push_back("fade out done on page " + std::to_string(GuiPagePointer));
        if (OnDone) OnDone();
        return 0;
    }
    // Draws nothing: it only reads the origin the engine set up for this layer, which is how the
    // tests see camera, view position and scale applied per layer.
    int RenderLayer(mTLayer&) override {
        float ox, oy;
        platform::GetOrigin(ox, oy);
        LayerOrigins.emplace_back(ox, oy);
        if (Log) Log->push_back("layer");
        return 0;
    }
    // Reads the render state the engine set before the overlay. The render-order test uses it to
    // see OverlayAlphaFade 0.5 and ScaleX 2 arrive as platform alpha and scale.
    int Overlay() override {
        if (Log) {
            float sx, sy;
            platform::GetScale(sx, sy);
            Log->push_back("overlay alpha " + std::to_string(platform::GetAlpha()) + " scale " + std::to_string(sx));
        }
        return 0;
    }
};

// Logs "widget <Tag>" on each render, so the log shows both the drawing order and whether the
// widget's page was drawn at all.
struct LoggingWidget : mTGui {
    std::vector<std::string>* Log = nullptr;
    std::string Tag;
    int Render() override {
        if (Log) Log->push_back("widget " + Tag);
        return 0;
    }
};

// The comma expression counts the call and returns 0. Used to check that a layer shared by two
// playfields is updated only once per engine step.
struct CountingSprite : mTLayerSprite {
    int Updates = 0;
    int Update() override { return ++Updates, 0; }
};

// Every test starts from reset framework state and a 320x240 headless screen; the new playfield's
// default 320x240 size comes from this screen. It has one engine and a logging playfield that
// draws into the shared log.
class PlayfieldTest : public ::testing::Test {
protected:
    void SetUp() override {
        testsupport::ResetFrameworkState();
        ASSERT_TRUE(platform::OpenGraphics(320, 240));
        engine = New<mTEngine>();
        playfield = New<LoggingPlayfield>();
        playfield->Log = &log;
        // AddLast(nullptr) puts the playfield into the engine's Playfieldlist, which New alone
        // does not do. Without it, EngineUpdate and EngineRender would not reach it.
        playfield->AddLast(nullptr);
    }
    // Releases the playfield, then the engine held by CurrentEngine, and closes the graphics last.
    void TearDown() override {
        playfield.reset();
        CurrentEngine.reset();
        platform::CloseGraphics();
    }
    // One EngineUpdate advances every running fade by one step of its rate, so Step(n) is n fade
    // steps.
    void Step(int count = 1) {
        for (int i = 0; i < count; ++i) EngineUpdate();
    }
    // A nonzero tattoo marks the widget to survive the GUI clears and the playfield removal
    // checked below; an untattooed one is taken out by them.
    std::shared_ptr<LoggingWidget> AddWidget(int page, const std::string& tag, byte tattoo = 0) {
        auto widget = New<LoggingWidget>();
        widget->Log = &log;
        widget->Tag = tag;
        widget->Tattoo = tattoo;
        widget->AddLast(playfield.get(), page);
        return widget;
    }

    std::vector<std::string> log;
    std::shared_ptr<mTEngine> engine;
    std::shared_ptr<LoggingPlayfield> playfield;
};

}  // namespace

// A new playfield becomes the engine's current PlayfieldPointer but is not put in Playfieldlist.
// It takes the screen's size and starts with one GUI page.
TEST_F(PlayfieldTest, NewPlayfieldTakesTheDefaultsAndBecomesCurrentButJoinsNoEngine) {
    auto fresh = New<mTPlayfield>();
    EXPECT_EQ(engine->PlayfieldPointer, fresh);
    EXPECT_FALSE(engine->Playfieldlist.Contains(fresh));
    EXPECT_EQ(fresh->Width, 320);
    EXPECT_EQ(fresh->Height, 240);
    EXPECT_EQ(fresh->Guilist.size(), 1u);
    EXPECT_EQ(fresh->ClearScreenEnabled, 1);
    EXPECT_EQ(fresh->Blend, 3);
    EXPECT_EQ(fresh->GuiKeyConfirm, 13);
    // The four navigation key codes are compared as one vector, so a mismatch prints all four at
    // once.
    EXPECT_EQ(std::vector<int>({fresh->GuiKeyUp, fresh->GuiKeyDown, fresh->GuiKeyLeft, fresh->GuiKeyRight}),
              std::vector<int>({38, 40, 37, 39}));
    EXPECT_EQ(fresh->AlphaFade, 1.0f);
    EXPECT_EQ(fresh->OverlayColorFade, 1.0f);
    EXPECT_EQ(fresh->ZoomX, 1.0f);
    EXPECT_EQ(fresh->OverlayEnabled, 0);

    // With AutoSetEnabled at 0, creating a playfield leaves the engine's current playfield
    // unchanged.
    AutoSetEnabled = 0;
    auto quiet = New<mTPlayfield>();
    EXPECT_EQ(engine->PlayfieldPointer, fresh);
}

// Each channel fades out from 1 at -0.25: four visible steps, then in the fifth the end actions.
TEST_F(PlayfieldTest, FadeOutTableWithPageSwitchAndOnFadeOutDone) {
    // Member pointers let one loop drive each fade channel together with its own rate field.
    struct Case {
        const char* channel;
        float mTPlayfield::*value;
        float mTPlayfield::*rate;
        // The four scene and GUI channels switch to GuiPageAfterFadeOutDone and call OnFadeOutDone
        // when they end; the overlay channels do neither. Only the GUI channels also clear
        // untattooed widgets from the new page.
        bool switchesPage;
        bool clearsNewPage;
    };
    const Case cases[] = {
        {"AlphaFade", &mTPlayfield::AlphaFade, &mTPlayfield::OffsetAlphaFade, true, false},
        {"ColorFade", &mTPlayfield::ColorFade, &mTPlayfield::OffsetColorFade, true, false},
        {"GuiAlphaFade", &mTPlayfield::GuiAlphaFade, &mTPlayfield::OffsetGuiAlphaFade, true, true},
        {"GuiColorFade", &mTPlayfield::GuiColorFade, &mTPlayfield::OffsetGuiColorFade, true, true},
        {"OverlayAlphaFade", &mTPlayfield::OverlayAlphaFade, &mTPlayfield::OffsetOverlayAlphaFade, false, false},
        {"OverlayColorFade", &mTPlayfield::OverlayColorFade, &mTPlayfield::OffsetOverlayColorFade, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.channel);
        // Each case starts on page 0 of three, with a fresh plain widget and a fresh tattooed
        // widget on page 2, the target page. It also sets a zero completion count, so the checks
        // see only this channel.
        playfield->SetGuiPages(3);
        playfield->SetGuiPage(0, nullptr);
        playfield->ClearGui(1, 2);
        auto plain = AddWidget(2, "plain");
        auto kept = AddWidget(2, "kept", 1);
        playfield->GuiPageAfterFadeOutDone = 2;
        playfield->FadeOutsDone = 0;
        (*playfield).*c.value = 1;
        (*playfield).*c.rate = -0.25f;
        std::vector<float> values;
        // From 1 at -0.25 the value reaches exactly 0 after the fourth step. Reaching 0 is not yet
        // the end: no page switch and no hook happen until the next step.
        for (int i = 0; i < 4; ++i) {
            Step();
            values.push_back((*playfield).*c.value);
        }
        EXPECT_EQ(values, (std::vector<float>{0.75f, 0.5f, 0.25f, 0.0f}));
        EXPECT_EQ(playfield->GuiPagePointer, 0);
        EXPECT_EQ(playfield->FadeOutsDone, 0);
        // On the fifth step the value stays at 0, the rate is set to 0 and the end actions run.
        Step();
        EXPECT_EQ((*playfield).*c.value, 0.0f);
        EXPECT_EQ((*playfield).*c.rate, 0.0f);
        EXPECT_EQ(playfield->GuiPagePointer, c.switchesPage ? 2 : 0);
        EXPECT_EQ(playfield->FadeOutsDone, c.switchesPage ? 1 : 0);
        // The plain widget survives the page switch except on the GUI channels; the tattooed
        // widget survives every channel.
        EXPECT_EQ(playfield->Guilist[2]->Contains(plain), !c.clearsNewPage);
        EXPECT_TRUE(playfield->Guilist[2]->Contains(kept));
        // With its rate at 0 the channel triggers nothing more, so each fade runs its end actions
        // once.
        Step(3);  // the channel rests
        EXPECT_EQ(playfield->FadeOutsDone, c.switchesPage ? 1 : 0);
        (*playfield).*c.value = 1;
    }
}

TEST_F(PlayfieldTest, FadeInTable) {
    struct Case {
        float from, rate;
        std::vector<float> shown;  // after each step
    };
    const Case cases[] = {
        {0.0f, 0.25f, {0.25f, 0.5f, 0.75f, 1.0f, 1.0f}},
        {0.95f, 0.1f, {1.05f, 1.0f, 1.0f}},
    };
    for (const Case& c : cases) {
        playfield->GuiAlphaFade = c.from;
        playfield->OffsetGuiAlphaFade = c.rate;
        std::vector<float> shown;
        for (std::size_t i = 0; i < c.shown.size(); ++i) {
            Step();
            shown.push_back(playfield->GuiAlphaFade);
        }
        ASSERT_EQ(shown.size(), c.shown.size());
        // FLOAT_EQ because 0.95 + 0.1 is not exact in float.
        for (std::size_t i = 0; i < shown.size(); ++i) EXPECT_FLOAT_EQ(shown[i], c.shown[i]) << "step " << i + 1;
        EXPECT_EQ(playfield->OffsetGuiAlphaFade, 0.0f);  // the fade ended
    }
}

// Both channels go from 0.5 to 0 in step 1 and end together in step 2. Each ending channel calls
// the hook separately, so it runs twice.
TEST_F(PlayfieldTest, TwoChannelsEndingTogetherCallOnFadeOutDoneTwice) {
    playfield->AlphaFade = playfield->GuiAlphaFade = 0.5f;
    playfield->OffsetAlphaFade = playfield->OffsetGuiAlphaFade = -0.5f;
    Step(2);
    EXPECT_EQ(playfield->FadeOutsDone, 2);
}

// The hook may start the next fade (build the next page, fade it in): that fade is not cancelled.
TEST_F(PlayfieldTest, AFadeStartedInOnFadeOutDoneGoesOn) {
    playfield->SetGuiPages(2);
    playfield->GuiPageAfterFadeOutDone = 1;
    // The hook sets a positive rate while the fade is ending. The test requires that the engine
    // does not zero the rate after the hook returns, so the fade goes on: 0, then 0.5, then 1.0
    // over the two later steps.
    playfield->OnDone = [&] { playfield->OffsetGuiAlphaFade = 0.5f; };
    playfield->GuiAlphaFade = 0;
    playfield->OffsetGuiAlphaFade = -0.5f;
    Step();
    EXPECT_EQ(playfield->FadeOutsDone, 1);
    EXPECT_EQ(playfield->GuiPagePointer, 1);
    Step(2);
    EXPECT_EQ(playfield->GuiAlphaFade, 1.0f);
}

// Page 7 lies outside the single page. The switch is skipped, but the hook still runs and the rate
// is still reset.
TEST_F(PlayfieldTest, AFadeOutToAPageThatDoesNotExistStillEnds) {
    auto widget = AddWidget(0, "w");
    playfield->GuiPageAfterFadeOutDone = 7;
    playfield->GuiAlphaFade = 0;
    playfield->OffsetGuiAlphaFade = -1;
    Step();
    EXPECT_EQ(playfield->GuiPagePointer, 0);  // nothing to switch to
    EXPECT_EQ(playfield->FadeOutsDone, 1);
    EXPECT_EQ(playfield->OffsetGuiAlphaFade, 0.0f);
}

// Where a point of a layer lands on the virtual screen.
TEST_F(PlayfieldTest, ScreenPositionsWithParallaxCameraZoomAndScale) {
    // The expected values follow screen = scale × (view x + zoom point + zoom × (layer x −
    // parallax × camera − zoom point)). In the last case: 150 − 0.5×20 − 100 = 40, zoomed to 80,
    // plus 10 + 100 gives 190, scaled by 2 to 380.
    struct Case {
        const char* what;
        float mulu, cameraX, zoomX, zoomPointX, scaleX, playfieldX, layerX;
        double screenX;
    };
    const Case cases[] = {
        {"still camera", 1, 0, 1, 0, 1, 0, 100, 100},
        {"camera 100 right, parallax 1", 1, 100, 1, 0, 1, 0, 0, -100},
        {"camera 100 right, parallax 0.5", 0.5f, 100, 1, 0, 1, 0, 0, -50},
        {"camera 100 right, parallax 0", 0, 100, 1, 0, 1, 0, 0, 0},
        {"zoom 2 about 100: the zoom point stays", 1, 0, 2, 100, 1, 0, 100, 100},
        {"zoom 2 about 100: 50 beyond it doubles", 1, 0, 2, 100, 1, 0, 150, 200},
        {"scale 2", 1, 0, 1, 0, 2, 0, 30, 60},
        {"scale 2 with the view at 10", 1, 0, 1, 0, 2, 10, 30, 80},
        {"scale 2, zoom 2 about 100, camera 20, parallax 0.5", 0.5f, 20, 2, 100, 2, 10, 150,
         2 * (10 + 100 + 2 * (150 - 0.5 * 20 - 100))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        playfield->CameraX = c.cameraX;
        playfield->ZoomX = c.zoomX;
        playfield->ZoomPointX = c.zoomPointX;
        playfield->ScaleX = c.scaleX;
        playfield->SetX(c.playfieldX);
        EXPECT_DOUBLE_EQ(playfield->ScreenX(c.layerX, c.mulu), c.screenX);
    }
}

// The vertical axis uses the same formula: 60 − 0.25×40 − 50 = 0, so the result is 1.5 × (4 + 50)
// = 81.
TEST_F(PlayfieldTest, VerticalPositionsFollowTheSameRule) {
    playfield->CameraY = 40;
    playfield->ZoomY = 2;
    playfield->ZoomPointY = 50;
    playfield->ScaleY = 1.5f;
    playfield->SetY(4);
    EXPECT_DOUBLE_EQ(playfield->ScreenY(60, 0.25), 1.5 * (4 + 50 + 2 * (60 - 0.25 * 40 - 50)));
}

// The first Step saves 100 and 40 as the previous values. With TimingActive set, TweenX gives 100
// + 0.25 × (200 − 100) = 125 and TweenCameraX gives 40 + 0.25 × (80 − 40) = 50. Without it, TweenX
// is the current x of 200.
TEST_F(PlayfieldTest, DrawnPositionsAreTweenedWhileFixedStepTimingIsActive) {
    playfield->SetPosition(100, 0);
    playfield->CameraX = 40;
    Step();  // Previous saves x 100, camera 40
    playfield->x = 200;
    playfield->CameraX = 80;
    engine->Tween = 0.25;
    // TimingActive is a global, so the test sets it back to 0 at the end.
    TimingActive = 0;
    EXPECT_EQ(playfield->TweenX(), 200);
    TimingActive = 1;
    EXPECT_FLOAT_EQ(playfield->TweenX(), 125);
    EXPECT_FLOAT_EQ(playfield->TweenCameraX(), 50);
    TimingActive = 0;
}

// The disabled layer is skipped, so two layers log, then the widgets in the order they were added,
// then the overlay. The overlay sees the alpha fade and scale applied. The first layer's origin is
// scale × (view x − camera) = 2 × (10 − 5) = 10.
TEST_F(PlayfieldTest, RenderOrderIsLayersThenWidgetsThenOverlayAndTheLayerOriginFollowsTheCamera) {
    auto back = New<mTLayer>();
    auto front = New<mTLayer>();
    auto off = New<mTLayer>();
    off->Enabled = 0;
    playfield->Layerlist.AddLast(back);
    playfield->Layerlist.AddLast(off);
    playfield->Layerlist.AddLast(front);
    AddWidget(0, "a");
    AddWidget(0, "b");
    playfield->OverlayEnabled = 1;
    playfield->OverlayAlphaFade = 0.5f;
    playfield->ScaleX = 2;
    playfield->SetPosition(10, 0);
    playfield->CameraX = 5;
    EngineRender();
    EXPECT_EQ(log, (std::vector<std::string>{"layer", "layer", "widget a", "widget b",
                                             "overlay alpha 0.500000 scale 2.000000"}));
    ASSERT_EQ(playfield->LayerOrigins.size(), 2u);
    EXPECT_FLOAT_EQ(playfield->LayerOrigins[0].first, 2 * (10 - 5));
}

// The layer is in the engine's Layerlist, which gives one update per step, and in both playfields'
// lists, which gives one draw each. The second playfield's camera at 100 moves its origin to −100,
// while the first stays at 0.
TEST_F(PlayfieldTest, ALayerOnTwoPlayfieldsIsUpdatedOnceAndDrawnOnEach) {
    auto second = New<LoggingPlayfield>();
    second->AddLast(nullptr);
    second->CameraX = 100;
    auto layer = New<mTLayer>();
    engine->Layerlist.AddLast(layer);
    playfield->Layerlist.AddLast(layer);
    second->Layerlist.AddLast(layer);
    auto sprite = New<CountingSprite>();
    layer->Spritelist.AddLast(sprite);
    Step();
    EngineRender();
    EXPECT_EQ(sprite->Updates, 1);
    ASSERT_EQ(playfield->LayerOrigins.size(), 1u);
    ASSERT_EQ(second->LayerOrigins.size(), 1u);
    EXPECT_EQ(playfield->LayerOrigins[0].first, 0);
    EXPECT_EQ(second->LayerOrigins[0].first, -100);  // each with its own camera
}

// The clear covers the 40x30 view at 100,50, that is x 100..139 and y 50..79, so x 140 and x 99
// stay black. Render(true) restores the colour and viewport that were set before it.
TEST_F(PlayfieldTest, ClearAndFillStayInsideTheViewAndTheRenderStateIsKeptWhenAsked) {
    playfield->Red = 200;
    playfield->SetPosition(100, 50);
    playfield->Resize(40, 30);
    platform::SetColor(1, 2, 3);
    platform::SetViewport(0, 0, 320, 240);
    playfield->Render(true);
    int r, g, b, vx, vy, vw, vh;
    platform::GetColor(r, g, b);
    EXPECT_EQ(std::vector<int>({r, g, b}), std::vector<int>({1, 2, 3}));
    platform::GetViewport(vx, vy, vw, vh);
    EXPECT_EQ(std::vector<int>({vx, vy, vw, vh}), std::vector<int>({0, 0, 320, 240}));
    const platform::Pixmap frame = platform::GrabPixmap(0, 0, 320, 240);
    EXPECT_EQ(platform::RedOf(frame.Read(100, 50)), 200);
    EXPECT_EQ(platform::RedOf(frame.Read(139, 79)), 200);
    EXPECT_EQ(platform::RedOf(frame.Read(140, 50)), 0);
    EXPECT_EQ(platform::RedOf(frame.Read(99, 50)), 0);

    // A view partly off the left of the screen is cut at the edge, not shifted.
    playfield->Red = 0;
    playfield->Green = 90;
    // At −20 the 40-wide view covers only screen x 0..19. A view shifted onto the screen would
    // colour up to x 39, which x 20 rules out.
    playfield->SetPosition(-20, 0);
    playfield->Render(true);
    const platform::Pixmap second = platform::GrabPixmap(0, 0, 320, 240);
    EXPECT_EQ(platform::GreenOf(second.Read(0, 0)), 90);
    EXPECT_EQ(platform::GreenOf(second.Read(19, 0)), 90);
    EXPECT_EQ(platform::GreenOf(second.Read(20, 0)), 0);

    // The fill: the view's size at the view's place, in the playfield's colour and alpha.
    playfield->ClearScreenEnabled = 0;
    // With clearing off, the fill draws blue 250 at alpha 0.5 over black, giving about 125 (±2 for
    // rounding) inside the 10x10 square at 200,100, that is x 200..209.
    playfield->FillEnabled = 1;
    playfield->Green = 0;
    playfield->Blue = 250;
    playfield->Alpha = 0.5f;
    playfield->SetPosition(200, 100);
    playfield->Resize(10, 10);
    playfield->Render(true);
    const platform::Pixmap third = platform::GrabPixmap(0, 0, 320, 240);
    EXPECT_NEAR(platform::BlueOf(third.Read(205, 105)), 125, 2);
    EXPECT_EQ(platform::BlueOf(third.Read(210, 105)), 0);
    EXPECT_EQ(platform::BlueOf(third.Read(199, 105)), 0);
}

// A zero size means the screen's size. Scale works against the 320x240 screen, not the width of
// 100 set just before: 320/160 = 2 and 240/60 = 4.
TEST_F(PlayfieldTest, SizesScalesAndSplitScreens) {
    playfield->Resize(0, 0);
    EXPECT_EQ(std::vector<int>({playfield->Width, playfield->Height}), std::vector<int>({320, 240}));
    playfield->Resize(100, 0);
    EXPECT_EQ(std::vector<int>({playfield->Width, playfield->Height}), std::vector<int>({100, 240}));
    playfield->Scale(160, 60);
    EXPECT_EQ(playfield->ScaleX, 2.0f);
    EXPECT_EQ(playfield->ScaleY, 4.0f);
    EXPECT_EQ(std::vector<int>({playfield->GetWidth(), playfield->GetHeight()}), std::vector<int>({160, 60}));

    struct Case {
        const char* what;
        float scale;
        int (mTPlayfield::*split)();
        float pos;  // x or y after the split
        int size;   // width or height after the split
        bool horizontal;
    };
    // The results leave a two-unit gap between halves: at scale 1, 320 splits into x 0 with width
    // 159 and x 161 with width 159. At scale 2 the view is 160 wide, so the halves are 0 with 79
    // and 81 with 79.
    const Case cases[] = {
        {"left at scale 1", 1, &mTPlayfield::SplitScreenLeft, 0, 159, true},
        {"right at scale 1", 1, &mTPlayfield::SplitScreenRight, 161, 159, true},
        {"top at scale 1", 1, &mTPlayfield::SplitScreenTop, 0, 119, false},
        {"bottom at scale 1", 1, &mTPlayfield::SplitScreenBottom, 121, 119, false},
        {"left at scale 2", 2, &mTPlayfield::SplitScreenLeft, 0, 79, true},
        {"right at scale 2", 2, &mTPlayfield::SplitScreenRight, 81, 79, true},
        {"bottom at scale 2", 2, &mTPlayfield::SplitScreenBottom, 61, 59, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto view = New<mTPlayfield>();
        view->ScaleX = view->ScaleY = c.scale;
        // At scale 2 the view is resized to the screen size divided by the scale before splitting;
        // at scale 1 it keeps its default 320x240.
        if (c.scale != 1) view->Resize(160, 120);
        (view.get()->*c.split)();
        EXPECT_EQ(c.horizontal ? view->x : view->y, c.pos);
        EXPECT_EQ(c.horizontal ? view->Width : view->Height, c.size);
    }
}

// With 50 the 100x40 view is centred: (320 − 100)/2 = 110 and (240 − 40)/2 = 100. PosX and PosY
// leave the previous values alone, so the drawn position slides there over one step. SetPosition
// also sets the previous values, so the view jumps.
TEST_F(PlayfieldTest, PositionSetsSlideOrJump) {
    playfield->Resize(100, 40);
    playfield->PosX(50);
    playfield->PosY(50);
    EXPECT_EQ(playfield->x, 110);
    EXPECT_EQ(playfield->y, 100);
    EXPECT_EQ(playfield->PreviousX, 0);  // slides there within one step
    playfield->SetPosition(7, 8);
    EXPECT_EQ(std::vector<float>({playfield->PreviousX, playfield->PreviousY}), std::vector<float>({7, 8}));
}

TEST_F(PlayfieldTest, ZeroAndNegativeSizesAndAZeroScaleDoNotCrash) {
    // Sizes of 0 or −5 would give a zero or negative divisor. The test expects both scales to stay
    // 1 and the width to stay 320.
    playfield->Scale(0, 240);
    playfield->Scale(320, -5);
    EXPECT_EQ(playfield->ScaleX, 1.0f);
    EXPECT_EQ(playfield->ScaleY, 1.0f);
    EXPECT_EQ(playfield->Width, 320);

    // A scale of 0 draws nothing visible, but everything still runs.
    AddWidget(0, "w");
    // With scale and zoom at 0, a full update and render still run, the overlay is still called
    // (with scale 0), and both splits still return.
    playfield->ScaleX = playfield->ScaleY = 0;
    playfield->ZoomX = 0;
    playfield->FillEnabled = 1;
    playfield->OverlayEnabled = 1;
    playfield->SetViewport_(10, 10, 50, 50);
    EngineUpdate();
    EngineRender();
    EXPECT_EQ(log.back(), "overlay alpha 1.000000 scale 0.000000");
    playfield->SplitScreenLeft();
    playfield->SplitScreenBottom();
}

// The playfield's scale times its zoom multiplies each drawing call. SetScale_ gives 1×2×1.5 = 3
// and 2×1×1 = 2. SetAlpha_ gives 0.8 × 0.5 = 0.4. SetColor_ gives each channel times 0.5, rounded
// down: 127, 50, 1.
TEST_F(PlayfieldTest, DrawingHelpersFollowScaleZoomAndOverlayFades) {
    playfield->ScaleX = 2;
    playfield->ZoomX = 1.5f;
    playfield->ScaleY = 1;
    playfield->ZoomY = 1;
    playfield->OverlayAlphaFade = 0.5f;
    playfield->OverlayColorFade = 0.5f;
    playfield->SetScale_(1, 2);
    float sx, sy;
    platform::GetScale(sx, sy);
    EXPECT_EQ(sx, 3.0f);
    EXPECT_EQ(sy, 2.0f);
    playfield->SetAlpha_(0.8f);
    EXPECT_FLOAT_EQ(platform::GetAlpha(), 0.4f);
    playfield->SetColor_(255, 100, 3);
    int r, g, b;
    platform::GetColor(r, g, b);
    EXPECT_EQ(std::vector<int>({r, g, b}), std::vector<int>({127, 50, 1}));
    // The viewport follows scale and zoom about the zoom point, cut at the screen's edge.
    playfield->ZoomPointX = 100;
    // The left edge is 2 × (100 + 1.5 × (10 − 100)) = −70 and the unclipped width is 2 × 1.5 × 40
    // = 120. Cutting at 0 leaves width 120 − 70 = 50. Y keeps 20 and 30 because its scale and zoom
    // are 1.
    playfield->SetViewport_(10, 20, 40, 30);
    int vx, vy, vw, vh;
    platform::GetViewport(vx, vy, vw, vh);
    EXPECT_EQ(std::vector<int>({vx, vy, vw, vh}), std::vector<int>({0, 20, 120 - 70, 30}));
}

// Removing a tattooed playfield only disables it: it stays in the engine with its widgets and
// layers.
TEST_F(PlayfieldTest, RemoveDisablesATattooedPlayfieldAndTakesAnotherOutWithItsWidgets) {
    auto widget = AddWidget(0, "w");
    auto kept = AddWidget(0, "k", 1);
    auto layer = New<mTLayer>();
    layer->Spritelist.AddLast(New<CountingSprite>());
    engine->Layerlist.AddLast(layer);
    playfield->Layerlist.AddLast(layer);
    playfield->Tattoo = 1;
    playfield->Remove(nullptr);
    EXPECT_EQ(playfield->Enabled, 0);
    EXPECT_TRUE(engine->Playfieldlist.Contains(playfield));
    EXPECT_TRUE(playfield->Guilist[0]->Contains(widget));
    EXPECT_TRUE(engine->Layerlist.Contains(layer));

    playfield->Tattoo = 0;
    // Without the tattoo, the playfield leaves the engine and its untattooed widgets go. Its
    // layers leave both its list and the engine's, and their sprites are cleared.
    playfield->Remove(nullptr);
    EXPECT_FALSE(engine->Playfieldlist.Contains(playfield));
    EXPECT_FALSE(playfield->Guilist[0]->Contains(widget));
    EXPECT_TRUE(playfield->Guilist[0]->Contains(kept));
    // Its layers go with it, out of the engine and emptied.
    EXPECT_TRUE(playfield->Layerlist.IsEmpty());
    EXPECT_FALSE(engine->Layerlist.Contains(layer));
    EXPECT_TRUE(layer->Spritelist.IsEmpty());
}

// The view is never in the engine's list. Once the scope ends and the current pointer is reset,
// the layer it showed has its sprites emptied, even though the test still holds the layer.
TEST_F(PlayfieldTest, APlayfieldThatGoesEmptiesTheLayersItStillShows) {
    auto layer = New<mTLayer>();
    layer->Spritelist.AddLast(New<CountingSprite>());
    {
        auto view = New<mTPlayfield>();
        view->Layerlist.AddLast(layer);
        engine->PlayfieldPointer.reset();
    }
    EXPECT_TRUE(layer->Spritelist.IsEmpty());
}

TEST_F(PlayfieldTest, AnUnknownCurrentPageDrawsAndNavigatesNothing) {
    AddWidget(0, "w");
    // Page numbers 9 and −3 lie outside the single page. Neither rendering nor keyboard navigation
    // (key 40 held, keyboard support on) reaches widget w, and neither crashes.
    playfield->GuiPagePointer = 9;
    playfield->Guilist[0]->KeyboardSupportEnabled = 1;
    platform::headless::SetKey(40, true);
    EngineUpdate();
    EngineRender();
    playfield->GuiPagePointer = -3;
    EngineUpdate();
    EngineRender();
    EXPECT_TRUE(std::find(log.begin(), log.end(), "widget w") == log.end());
}

// Real layers and sprites: a sprite of a half-parallax layer under a camera moved 100 pixels
// right is drawn 50 pixels left of its layer position; a layer with parallax 0 stays put.
TEST_F(PlayfieldTest, SpritesOfParallaxLayersAreDrawnWhereTheCameraPutsThem) {
    // A playfield without the logging overrides, so layers are really drawn; the fixture's
    // playfield is disabled so only this view draws. Setting camera and previous camera both to
    // 100 keeps the tween from moving anything.
    struct Plain : mTPlayfield {};
    auto view = New<Plain>();
    view->AddLast(nullptr);
    playfield->Enabled = 0;
    view->CameraX = view->PreviousCameraX = 100;
    platform::Pixmap white(4, 4);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) white.Write(x, y, platform::Argb(255, 255, 255, 255));
    auto image = std::make_shared<mTSpriteImage>();
    image->ImagePointer = platform::CreateImage(white, 0);
    image->TotalFrames = 1;
    // Both sprites sit at x 200. The pixel checks look one pixel inside each 4x4 white square.
    const std::pair<float, float> layers[] = {{0.5f, 10}, {0.0f, 40}};  // parallax, sprite y
    for (const auto& [mulu, y] : layers) {
        auto layer = New<mTLayer>();
        layer->Mulu = mulu;
        layer->AddLast(view.get());
        auto sprite = New<mTLayerSprite>();
        sprite->SpriteImage = image;
        // x and PreviousX are equal, so the tweened drawing position is exactly 200.
        sprite->x = sprite->PreviousX = 200;
        sprite->y = sprite->PreviousY = y;
        sprite->AddLast(layer.get());
    }
    EngineRender();
    const platform::Pixmap frame = platform::GrabPixmap(0, 0, 320, 240);
    EXPECT_EQ(platform::RedOf(frame.Read(151, 11)), 255);  // 200 - 0.5 x 100
    EXPECT_EQ(platform::RedOf(frame.Read(201, 11)), 0);
    EXPECT_EQ(platform::RedOf(frame.Read(201, 41)), 255);  // parallax 0: where it is
    EXPECT_EQ(platform::RedOf(frame.Read(101, 41)), 0);
}
