// The widget base driven through the engine's passes on the headless back-end: widgets react
// while they are drawn (mouse and confirm key), the click sound's order, widget fades, hooks that
// switch or clear the page during the render walk, the drawing helpers, Remove and ownership.
#include "framework/gui/gui.h"

#include "framework/gui/guipage.h"
#include "framework/media/sound.h"
#include "framework/scene/engine.h"
#include "framework/scene/playfield.h"
#include "framework/settings.h"
#include "framework/system/input.h"
#include "platform/audio.h"
#include "platform/graphics.h"
#include "platform/headless.h"
#include "platform/input.h"

#include "tests/support/framework_state.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

// Key codes handed to the headless back-end's SetKey: the confirm key and the down arrow, the only
// two these tests press.
constexpr int KeyEnter = 13, KeyDown = 40;

// Points at the running test's log between SetUp and TearDown and is null otherwise, so
// RecordSound drops click and other sounds that arrive when no test is listening.
std::vector<std::string>* soundLog = nullptr;
// Hover sounds are only counted, never logged, so a pointer arriving over a button cannot disturb
// the ordered log comparisons.
int hoverSounds = 0;
// Installed as GuiSoundPlayer in SetUp; a click becomes the "click sound" entry in the same log
// the buttons write to, so tests can check whether the sound comes before or after a widget's hit
// and render entries.
void RecordSound(GuiSound sound) {
    if (sound == GuiSound::Hover)
        ++hoverSounds;
    else if (soundLog)
        soundLog->push_back(sound == GuiSound::Click ? "click sound" : "other sound");
}

// A 40 x 20 button that reacts as every widget class does.
struct Button : mTGui {
    // Shared with the fixture's log; left null, the button records nothing.
    std::vector<std::string>* Log = nullptr;
    std::string Tag;
    // LastResult holds what Render returned last time and stays -1 until the first render; Hits
    // and Overs count calls of the two hooks.
    int Hits = 0, Overs = 0, LastResult = -1;
    // Run from OnMouseHit1 after the hit is counted and logged, that is from inside the render
    // walk, so tests use it to switch pages or remove widgets mid-walk.
    std::function<void()> OnHit;
    // GuiReact gets the same 40 x 20 size the getters report, and GuiHover wraps its result. The
    // "render" entry is pushed after the reaction, so a hit reported through OnMouseHit1 always
    // appears before this button's own render entry.
    int Render() override {
        LastResult = GuiHover(GuiReact(40, 20));
        if (Log) Log->push_back("render " + Tag);
        return LastResult;
    }
    // Ghost and static drawing only log, so tests can tell which of the three drawing paths the
    // walk chose for each widget.
    int RenderGhost() override {
        if (Log) Log->push_back("ghost " + Tag);
        return 0;
    }
    int RenderStatic() override {
        if (Log) Log->push_back("static " + Tag);
        return 0;
    }
    int OnMouseHit1() override {
        ++Hits;
        if (Log) Log->push_back("hit " + Tag);
        if (OnHit) OnHit();
        return 0;
    }
    // The comma expression counts the call and returns 0.
    int OnMouseOver() override { return ++Overs, 0; }
    int GetWidth() override { return 40; }
    int GetHeight() override { return 20; }
};

class GuiTest : public ::testing::Test {
protected:
    // Resets shared framework state, routes GUI sounds to RecordSound, opens a 320 x 240 screen,
    // then makes an engine and one playfield. The pointer is parked at 300,230, away from every
    // button the tests place, and the two speed reads discard that move so the pointer starts
    // still.
    void SetUp() override {
        testsupport::ResetFrameworkState();
        soundLog = &log;
        hoverSounds = 0;
        GuiSoundPlayer = RecordSound;
        ASSERT_TRUE(platform::OpenGraphics(320, 240));
        engine = New<mTEngine>();
        playfield = New<mTPlayfield>();
        playfield->AddLast(nullptr);
        platform::headless::SetMousePosition(300, 230);
        platform::MouseXSpeed();
        platform::MouseYSpeed();
    }
    // The recorder is unhooked before soundLog goes null, and JoystickCount is zeroed because the
    // joystick test raises it; the playfield is dropped before the engine.
    void TearDown() override {
        GuiSoundPlayer = nullptr;
        soundLog = nullptr;
        JoystickCount = 0;
        playfield.reset();
        CurrentEngine.reset();
        platform::CloseGraphics();
    }
    // Every button gets keyboard support and the fixture's log; the returned pointer keeps the
    // button alive for the test even after it leaves its page.
    std::shared_ptr<Button> Add(const std::string& tag, float x, float y, int page = 0) {
        auto b = New<Button>();
        b->Log = &log;
        b->Tag = tag;
        b->x = x;
        b->y = y;
        b->GuiKeyboardSupportEnabled = 1;
        b->AddLast(playfield.get(), page);
        return b;
    }
    // Widgets react while they are drawn, so hits and hovers happen in the render half of each
    // pass.
    void Pass() {
        EngineUpdate();
        EngineRender();
    }
    std::vector<std::string> log;
    std::shared_ptr<mTEngine> engine;
    std::shared_ptr<mTPlayfield> playfield;
};

}  // namespace

// A fresh widget takes the current page number, 3, but sits on no page until AddLast or AddFirst
// places it.
TEST_F(GuiTest, NewWidgetTakesTheDefaultsAndTheCurrentPlayfieldAndPage) {
    playfield->SetGuiPages(6);
    playfield->SetGuiPage(3, nullptr);
    auto widget = New<mTGui>();
    EXPECT_EQ(widget->GetPlayfield(), playfield);
    EXPECT_EQ(widget->GuiPagePointer, 3);
    EXPECT_EQ(widget->Enabled, 1);
    EXPECT_EQ(widget->Red, 128);
    EXPECT_EQ(widget->MouseOverRed, 255);
    EXPECT_EQ(widget->GhostAlpha, 0.25f);
    EXPECT_EQ(widget->SelectionBarRed, 128);
    EXPECT_EQ(widget->Visible, 1);
    EXPECT_FALSE(playfield->Guilist[3]->Contains(widget));  // on no page yet
    // AddLast with page -1 uses the page current at insertion time, 5, not the 3 the widget was
    // created under.
    playfield->SetGuiPage(5, nullptr);
    widget->AddLast(nullptr, -1);
    EXPECT_EQ(widget->GuiPagePointer, 5);
    EXPECT_TRUE(playfield->Guilist[5]->Contains(widget));
    // AddFirst with -1 puts the widget at the head of the current page, ahead of the one added
    // above.
    auto front = New<mTGui>();
    front->AddFirst(nullptr, -1);
    EXPECT_EQ(playfield->Guilist[5]->First(), front);
}

TEST_F(GuiTest, TheConfirmKeyFiresOnMouseHit1OncePerPressAfterTheClickSound) {
    // The argument picks a page and 0 selects the current one, page 0 here, switching on its
    // keyboard navigation.
    playfield->GuiKeyboardSupportEnabled(0);
    auto button = Add("a", 10, 10);
    Add("b", 10, 50);
    platform::headless::SetKey(KeyDown, true);  // the first key selects the first button
    Pass();
    platform::headless::SetKey(KeyDown, false);
    ASSERT_EQ(playfield->Guilist[0]->KeyboardCurrentItem, button);
    EXPECT_EQ(button->LastResult, 3);  // focused
    log.clear();
    platform::headless::SetKey(KeyEnter, true);
    for (int i = 0; i < 4; ++i) Pass();  // held: one activation
    EXPECT_EQ(button->Hits, 1);
    // On the keyboard path the click sound comes before OnMouseHit1, and only the first of the
    // four held passes reacts; each pass still renders both buttons.
    EXPECT_EQ(log, (std::vector<std::string>{"click sound", "hit a", "render a", "render b", "render a", "render b",
                                             "render a", "render b", "render a", "render b"}));
    // Releasing for one pass and pressing again counts as a new press: a second hit, after which
    // Render returns 1 rather than 3.
    platform::headless::SetKey(KeyEnter, false);
    Pass();
    platform::headless::SetKey(KeyEnter, true);
    Pass();
    EXPECT_EQ(button->Hits, 2);
    EXPECT_EQ(button->LastResult, 1);
}

TEST_F(GuiTest, AJoystickButtonConfirmsTooWhenJoystickNavigationIsOn) {
    // AddJoystick returns the new pad's port, and InitGuiJoysticks runs after it so the pad is
    // among those polled.
    const int port = platform::headless::AddJoystick();
    InitGuiJoysticks();
    playfield->GuiKeyboardSupportEnabled(0);
    // Binding a port while the stick is centred switches joystick navigation on.
    playfield->GuiSetJoyPort(port);
    auto button = Add("a", 10, 10);
    // The focus is set by hand, skipping the first press that would only select a widget.
    playfield->Guilist[0]->KeyboardCurrentItem = button;
    // Button 2 stays held for two passes and the widget fires once.
    platform::headless::SetJoyButton(port, 2, true);
    Pass();
    Pass();
    EXPECT_EQ(button->Hits, 1);
}

TEST_F(GuiTest, AClickInsideTheBoxFiresOnMouseHit1ThenTheSound) {
    // Only the x axis is doubled: 100 * 2 = 200 and 40 * 2 = 80 give x 200..280, while y stays
    // 100..120.
    auto button = Add("a", 100, 100);
    playfield->ScaleX = 2;                           // box on screen: x 200..280, y 100..120
    platform::headless::SetMousePosition(150, 110);  // left of it
    platform::headless::SetMouseButton(1, true);
    Pass();
    // Holding the button outside the box gives 0 and no hit.
    EXPECT_EQ(button->LastResult, 0);
    platform::headless::SetMouseButton(1, false);
    // The box's edges are outside; a point strictly inside counts.
    const std::pair<float, float> edges[] = {{200, 110}, {280, 110}, {240, 100}, {240, 120}};
    // Each edge point gives 0, so a point must lie strictly between 200 and 280 and strictly
    // between 100 and 120.
    for (const auto& [mx, my] : edges) {
        platform::headless::SetMousePosition(mx, my);
        Pass();
        EXPECT_EQ(button->LastResult, 0) << mx << "," << my;
    }
    log.clear();
    // The far corner just inside gives 3 and one OnMouseOver call.
    platform::headless::SetMousePosition(279, 119);
    Pass();
    EXPECT_EQ(button->LastResult, 3);
    EXPECT_EQ(button->Overs, 1);
    // Moving within the box calls OnMouseOver again on the next pass.
    platform::headless::SetMousePosition(201, 101);
    Pass();
    EXPECT_EQ(button->Overs, 2);
    // The hover sound played once, when the pointer arrived.
    EXPECT_EQ(hoverSounds, 1);
    log.clear();
    // On the mouse path the hit comes before the click sound, the reverse of the confirm-key
    // order.
    platform::headless::SetMouseButton(1, true);
    Pass();
    Pass();  // held: once
    EXPECT_EQ(button->Hits, 1);
    // Only the first two entries are compared; the render entries of both passes follow.
    EXPECT_EQ(std::vector<std::string>(log.begin(), log.begin() + 2),
              (std::vector<std::string>{"hit a", "click sound"}));
}

TEST_F(GuiTest, WidgetsDoNotReactDuringAWidgetFade) {
    auto button = Add("a", 0, 0);
    platform::headless::SetMousePosition(5, 5);
    platform::headless::SetMouseButton(1, true);
    // A widget fade below 1 blocks hover and reaction even with the pointer inside and the button
    // down.
    playfield->GuiAlphaFade = 0.5f;
    Pass();
    EXPECT_EQ(button->LastResult, 0);
    EXPECT_EQ(button->Overs, 0);
    playfield->GuiAlphaFade = 1;
    // A colour fade not yet at 1 blocks the click too.
    playfield->GuiColorFade = 0.99f;
    Pass();
    EXPECT_EQ(button->Hits, 0);
    playfield->GuiColorFade = 1;
    // Once both fades are at 1, a release and a fresh press give exactly one hit.
    platform::headless::SetMouseButton(1, false);
    Pass();
    platform::headless::SetMouseButton(1, true);
    Pass();
    EXPECT_EQ(button->Hits, 1);
}

TEST_F(GuiTest, AHookThatSwitchesThePageDuringTheRenderWalkFinishesThatWalkSafely) {
    playfield->SetGuiPages(2);
    auto menu = Add("menu", 0, 0);
    auto after = Add("after", 0, 100);
    auto next = Add("next", 0, 0, 1);
    menu->OnHit = [&] {
        // A menu entry: switch page, build it afresh, drop the old pages' widgets.
        playfield->SetGuiPage(1, nullptr);
        // With 1 as its first argument ClearGui also takes tattooed widgets; page 0, the one being
        // walked, is emptied, so "after" is gone before the walk reaches it.
        playfield->ClearGui(1, 0);
        // Asking for the count the playfield already has keeps both pages.
        playfield->SetGuiPages(2);
    };
    platform::headless::SetMousePosition(5, 5);
    platform::headless::SetMouseButton(1, true);
    log.clear();
    Pass();
    EXPECT_EQ(menu->Hits, 1);
    // "menu" still logs its render because it was in the middle of rendering when its hook ran.
    EXPECT_EQ(log, (std::vector<std::string>{"hit menu", "click sound", "render menu"}));  // "after" left the page
    log.clear();
    Pass();
    EXPECT_EQ(log, (std::vector<std::string>{"render next"}));
}

TEST_F(GuiTest, AHookThatSwitchesPagesKeepsDrawingTheRestOfTheWalkedPageOnce) {
    playfield->SetGuiPages(2);
    auto menu = Add("menu", 0, 0);
    Add("after", 0, 100);
    Add("next", 0, 0, 1);
    // The hook only switches page, so the page being walked keeps its widgets.
    menu->OnHit = [&] { playfield->SetGuiPage(1, nullptr); };
    platform::headless::SetMousePosition(5, 5);
    platform::headless::SetMouseButton(1, true);
    log.clear();
    Pass();
    // "after" is still drawn once in this walk even though page 1 is now current.
    EXPECT_EQ(log, (std::vector<std::string>{"hit menu", "click sound", "render menu", "render after"}));
    log.clear();
    Pass();
    EXPECT_EQ(log, (std::vector<std::string>{"render next"}));
}

TEST_F(GuiTest, AWidgetThatRemovesItselfOrTheNextOneDuringTheWalk) {
    auto a = Add("a", 0, 0);
    auto b = Add("b", 0, 100);
    auto c = Add("c", 0, 200);
    // The running widget removes itself and its successor from inside the hook; the walk goes on
    // to "c".
    a->OnHit = [&] {
        a->Remove();
        b->Remove();
    };
    platform::headless::SetMousePosition(5, 5);
    platform::headless::SetMouseButton(1, true);
    log.clear();
    Pass();
    EXPECT_EQ(log, (std::vector<std::string>{"hit a", "click sound", "render a", "render c"}));
    EXPECT_EQ(playfield->Guilist[0]->Count(), 1);
}

TEST_F(GuiTest, GhostsStaticsAndTheLastObject) {
    auto a = Add("a", 0, 0);
    auto ghost = Add("g", 0, 30);
    ghost->Ghost = 1;
    auto list = Add("list", 0, 60);
    auto delayed = Add("d", 0, 90);
    // This Enabled value gets no entry from any of the three drawing paths.
    delayed->Enabled = 3;
    // Rendering alone, with no update, is enough to see which drawing path each widget takes.
    EngineRender();
    EXPECT_EQ(log, (std::vector<std::string>{"render a", "ghost g", "render list"}));
    log.clear();
    // With a last object set, the other non-ghost widgets switch to RenderStatic while the last
    // object keeps its normal Render; the ghost stays a ghost.
    playfield->GuiLastObject = list;
    EngineRender();
    EXPECT_EQ(log, (std::vector<std::string>{"static a", "ghost g", "render list"}));
    log.clear();
    // A ghosted last object is drawn as a ghost as well.
    list->Ghost = 1;
    EngineRender();
    EXPECT_EQ(log, (std::vector<std::string>{"static a", "ghost g", "ghost list"}));
    (void)a;
}

TEST_F(GuiTest, DrawRectLinesGrowsOutOnTheLeftAndTop) {
    auto widget = New<mTGui>();
    platform::SetClsColor(0, 0, 0);
    platform::Cls();
    platform::SetColor(255, 255, 255);
    platform::SetBlend(2);
    platform::SetScale(3, 3);
    platform::SetLineWidth(1);
    // Outline of a 20 x 20 box at 10,10 with a thickness of 2.
    widget->DrawRectLines_(10, 10, 20, 20, 2);
    float sx, sy;
    platform::GetScale(sx, sy);
    EXPECT_EQ(sx, 3.0f);  // the render scale is put back
    const platform::Pixmap frame = platform::GrabPixmap(0, 0, 40, 40);
    // The sentinels lie outside the 40 x 40 grab, so any lit pixel replaces them; the screen was
    // cleared to black and the lines drawn white.
    int minX = 99, minY = 99, maxX = -1, maxY = -1;
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 40; ++x)
            if (platform::RedOf(frame.Read(x, y)) > 128) {
                minX = std::min(minX, x), maxX = std::max(maxX, x);
                minY = std::min(minY, y), maxY = std::max(maxY, y);
            }
    // The extents are unscaled despite the render scale of 3: left and top grow outward by the
    // thickness, 10 - 2 = 8, while right and bottom end at 10 + 20 - 1 = 29.
    EXPECT_EQ(std::vector<int>({minX, minY, maxX, maxY}), std::vector<int>({8, 8, 29, 29}));
    EXPECT_EQ(platform::RedOf(frame.Read(20, 20)), 0);  // an outline, not a fill
}

TEST_F(GuiTest, DrawingHelpersFollowThePlayfieldsScaleZoomAndWidgetFades) {
    auto widget = New<mTGui>();
    widget->x = 10;
    widget->y = 4;
    playfield->ScaleX = 2;
    playfield->ZoomX = 1.5f;
    playfield->ScaleY = 0.5f;
    playfield->GuiAlphaFade = 0.5f;
    playfield->GuiColorFade = 0.25f;
    // x_ multiplies by ScaleX and ZoomX, 10 * 2 * 1.5 = 30; y_ gives 4 * 0.5 = 2.
    EXPECT_EQ(widget->x_(), 30);
    EXPECT_EQ(widget->y_(), 2);
    // The given scale is multiplied the same way: 2 * 2 * 1.5 = 6 and 2 * 0.5 = 1.
    widget->SetScale_(2, 2);
    float sx, sy;
    platform::GetScale(sx, sy);
    EXPECT_EQ(std::vector<float>({sx, sy}), std::vector<float>({6, 1}));
    // Alpha is multiplied by the alpha fade: 1 * 0.5.
    widget->SetAlpha_(1);
    EXPECT_EQ(platform::GetAlpha(), 0.5f);
    // Each channel is multiplied by the colour fade 0.25 and truncated: 255 gives 63.75, kept as
    // 63; 40 gives 10; 9 gives 2.25, kept as 2.
    widget->SetColor_(255, 40, 9);
    int r, g, b;
    platform::GetColor(r, g, b);
    EXPECT_EQ(std::vector<int>({r, g, b}), std::vector<int>({63, 10, 2}));
    playfield->Resize(200, 100);
    // After resizing to 200 x 100, PosX(25) and PosY(50) both land on 50, which equal 25 percent
    // of 200 and 50 percent of 100.
    widget->PosX(25);
    widget->PosY(50);
    EXPECT_EQ(std::vector<float>({widget->x, widget->y}), std::vector<float>({50, 50}));
    // x and width scale by 3: -30 is clipped to 0 and the width loses those 30, 120 - 30 = 90; y
    // and height scale by 0.5 to 10 and 20.
    widget->SetViewport_(-10, 20, 40, 40);
    int vx, vy, vw, vh;
    platform::GetViewport(vx, vy, vw, vh);
    EXPECT_EQ(std::vector<int>({vx, vy, vw, vh}), std::vector<int>({0, 10, 120 - 30, 20}));
}

TEST_F(GuiTest, RemoveLeavesATattooedWidgetDisabledOnItsPage) {
    auto kept = Add("k", 0, 0);
    // Remove on a tattooed widget only disables it and leaves it on its page.
    kept->Tattoo = 1;
    kept->Remove();
    EXPECT_EQ(kept->Enabled, 0);
    EXPECT_TRUE(playfield->Guilist[0]->Contains(kept));
    auto plain = Add("p", 0, 0);
    plain->Remove();
    // A second Remove on a widget already off its page changes nothing; the tattooed one is the
    // only widget left.
    plain->Remove();
    EXPECT_FALSE(playfield->Guilist[0]->Contains(plain));
    EXPECT_EQ(playfield->Guilist[0]->Count(), 1);
}

TEST_F(GuiTest, AWidgetOutlivingItsPlayfieldIsHarmless) {
    auto button = Add("a", 0, 0);
    // The playfield is taken out of the engine and both the engine's and the test's references are
    // released, leaving the button with no playfield.
    playfield->Remove(nullptr);
    engine->PlayfieldPointer.reset();
    playfield.reset();
    EXPECT_EQ(button->GetPlayfield(), nullptr);
    // With no playfield each call returns 0 or does nothing, and x_ has no scale to apply.
    EXPECT_EQ(button->KeyBoardSupport(), 0);
    EXPECT_EQ(button->Render(), 0);
    button->Keyboard();
    button->Remove();
    button->SetAlpha_(0.5f);
    EXPECT_EQ(button->x_(), 0);
}

TEST_F(GuiTest, WithoutARecorderTheClickGoesToTheSoundModulesWidgetChannel) {
    // With no recorder installed, the click is played through GuiClickSound.
    GuiSoundPlayer = nullptr;
    // A 2000-byte bank of zeros gives a silent sample to load.
    auto bank = std::make_shared<platform::Bank>(2000, std::uint8_t(0));
    GuiClickSound = platform::LoadSound(
        platform::CreateStaticAudioSample(bank, 0, 1000, platform::kMixRate, platform::AudioMono16LE));
    ASSERT_NE(GuiClickSound, nullptr);
    // Clearing the channel first means a channel present after the pass was made by this click.
    GuiSoundChannel.reset();
    playfield->GuiKeyboardSupportEnabled(0);
    auto button = Add("a", 10, 10);
    playfield->Guilist[0]->KeyboardCurrentItem = button;
    platform::headless::SetKey(KeyEnter, true);
    Pass();
    EXPECT_EQ(button->Hits, 1);
    EXPECT_NE(GuiSoundChannel, nullptr);
    // Both are released so later tests start with no click sound or channel.
    GuiClickSound.reset();
    GuiSoundChannel.reset();
}
