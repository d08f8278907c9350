// Check boxes with partner boxes (radio behaviour) and the vertical slider, driven headless:
// clicks on the square only, partners that are gone, dragging, keys, names, a maximum of 0,
// the first-frame rule of OnChange, Sync, and the ghosted look.
#include "interface/widgets/checkbox.h"

#include "framework/gui/guipage.h"
#include "framework/media/images.h"

#include "tests/support/widget_fixture.h"

#include <algorithm>
#include <filesystem>
#include <tuple>
#include <vector>

namespace {

using widgettest::WidgetTest;

constexpr int kKeyUp = 38, kKeyDown = 40;

class CheckBoxTest : public WidgetTest {
protected:
    // A box at (20, y + 20) labelled in the default font: a square 18 x 18, the label from x 40.
    std::shared_ptr<mTGuiCheckBox> Box(float y, const std::string& label = "option") {
        auto box = New<mTGuiCheckBox>();
        box->x = 20;
        box->y = y + 20;
        box->Text = label;
        box->AddLast(playfield.get(), 0);
        return box;
    }
    static std::vector<int> States(const std::vector<std::shared_ptr<mTGuiCheckBox>>& boxes) {
        std::vector<int> states;
        for (const auto& b : boxes) states.push_back(b->Checked);
        return states;
    }
};

struct CountingSlider : mTGuiVerticalSlider {
    int Changes = 0, Statics = 0;
    int OnChange() override { return ++Changes, 0; }
    int OnStatic() override { return ++Statics, 0; }
};

}  // namespace

TEST_F(CheckBoxTest, PartnersAlwaysTakeTheOppositeValue) {
    const std::vector<std::shared_ptr<mTGuiCheckBox>> boxes = {Box(0), Box(30), Box(60)};
    const auto& [a, b, c] = std::tie(boxes[0], boxes[1], boxes[2]);
    a->Partnerlist = {b, c};
    b->Partnerlist = {a, c};
    c->Partnerlist = {a, b};
    c->Checked = 1;
    Pass();
    struct Step {
        int Clicked;
        std::vector<int> After;
    };
    const Step steps[] = {
        {0, {1, 0, 0}},  // a checked: both partners go off
        {0, {0, 1, 1}},  // a unchecked: both partners come on
        {2, {1, 1, 0}},  // c unchecked: a and b come on
        {1, {1, 0, 1}},  // b unchecked: a and c come on
        {1, {0, 1, 0}},  // b checked: a and c go off
    };
    for (const auto& step : steps) {
        ClickAt(25, 30 + 30 * float(step.Clicked));
        EXPECT_EQ(States(boxes), step.After) << "after clicking box " << step.Clicked;
    }
    // Each click played the click sound once, and a check box plays no hover sound.
    EXPECT_EQ(CountSounds("click"), 5);
    EXPECT_EQ(CountSounds("hover"), 0);
}

TEST_F(CheckBoxTest, OnlyTheSquareIsHitAndRenderAnswers0EvenWhenClicked) {
    auto box = Box(0, "");
    Pass();
    MoveMouse(38, 25);  // the square is 18 wide: its right edge is outside
    Press(true);
    EXPECT_EQ(box->Render(), 0);
    EXPECT_EQ(box->Checked, 0);
    Press(false);
    box->Render();
    MoveMouse(37, 25);
    Press(true);
    EXPECT_EQ(box->Render(), 0);
    EXPECT_EQ(box->Checked, 1);
    Press(false);

    auto labelled = Box(40, "label");
    Pass();
    ClickAt(60, 70);  // on the label, not the square
    EXPECT_EQ(labelled->Checked, 0);
    EXPECT_EQ(labelled->GetWidth(), 5 * 12 + 18);
    EXPECT_EQ(labelled->GetHeight(), 20);
}

TEST_F(CheckBoxTest, APartnerThatIsGoneIsSkippedAndAGhostedBoxIgnoresClicks) {
    auto a = Box(0);
    {
        auto gone = New<mTGuiCheckBox>();
        a->Partnerlist.push_back(gone);
    }
    Pass();
    ClickAt(25, 30);
    EXPECT_EQ(a->Checked, 1);
    a->Ghost = 1;
    ClickAt(25, 30);
    EXPECT_EQ(a->Checked, 1);
}

TEST_F(CheckBoxTest, AVerticalSliderFollowsTheDragAndSyncsItsUnroundedValue) {
    auto slider = New<CountingSlider>();
    slider->x = 100;
    slider->y = 20;
    slider->Width = 20;
    slider->Height = 110;
    slider->GrabSize = 10;
    slider->Position = 2.5f;  // the knob covers y 22.5 .. 32.5
    std::vector<float> synced;
    slider->Sync = [&](float value) { synced.push_back(value); };
    slider->AddLast(playfield.get(), 0);
    Pass();
    EXPECT_EQ(slider->Changes, 0);  // the first frame only learns the value
    MoveMouse(110, 27);
    Press(true);
    Pass();
    EXPECT_EQ(slider->FollowMouse, 1);
    const int statics = slider->Statics;
    Pass();
    MoveMouse(110, 37);  // 10 down: the track's free 100 pixels span the maximum of 100
    Pass();
    EXPECT_FLOAT_EQ(slider->Position, 12.5f);
    EXPECT_EQ(slider->Changes, 1);
    EXPECT_EQ(slider->Statics, statics);  // none while dragging
    Press(false);
    Pass(2);
    EXPECT_EQ(slider->FollowMouse, 0);
    EXPECT_EQ(synced, (std::vector<float>{2.5f, 2.5f, 2.5f, 12.5f, 12.5f, 12.5f}));
    EXPECT_EQ(CountSounds("click"), 2);  // the grab and the change
}

TEST_F(CheckBoxTest, AFocusedVerticalSliderStepsOnTheUpAndDownKeys) {
    auto slider = New<CountingSlider>();
    slider->Width = 20;
    slider->Height = 100;
    slider->Maximum = 3;
    slider->GuiKeyboardSupportEnabled = 1;
    slider->AddLast(playfield.get(), 0);
    playfield->GuiKeyboardSupportEnabled(0);
    playfield->CurrentGuiPage()->KeyboardCurrentItem = slider;
    platform::headless::SetKey(kKeyDown, true);
    Pass(10);  // one step on the press, then the key must be held longer
    EXPECT_EQ(slider->Position, 1);
    Pass(30);
    EXPECT_EQ(slider->Position, 3);  // repeating, up to the maximum
    platform::headless::SetKey(kKeyDown, false);
    platform::headless::SetKey(kKeyUp, true);
    Pass();
    EXPECT_EQ(slider->Position, 2);
    platform::headless::SetKey(kKeyUp, false);
    EXPECT_EQ(playfield->CurrentGuiPage()->KeyboardCurrentItem, slider);  // the keys did not move the focus
}

TEST_F(CheckBoxTest, VerticalSliderNamesAndAMaximumOf0DivideByNothing) {
    auto slider = New<CountingSlider>();
    slider->x = 100;
    slider->Width = 20;
    slider->Height = 100;
    slider->SetNames("low,mid,high,top", ",");
    EXPECT_EQ(slider->Maximum, 3);
    EXPECT_EQ(slider->GrabSize, 25);
    slider->SetNames("", ",");  // one empty name: a single position
    EXPECT_EQ(slider->Maximum, 0);
    EXPECT_EQ(slider->GrabSize, 100);
    slider->TextEnabled = 1;
    slider->AddLast(playfield.get(), 0);
    Pass();
    ClickAt(110, 50);
    MoveMouse(110, 90);
    Pass(2);
    slider->ScrollY(5);
    EXPECT_EQ(slider->Position, 0);
    EXPECT_EQ(slider->KnobOffset(), 0);
}

TEST_F(CheckBoxTest, AGhostedVerticalSliderShowsNoKnob) {
    const auto reddest = [](int left, int top) {
        const platform::Pixmap screen = GrabScreen();
        int most = 0;
        for (int x = left; x < left + 20; ++x)
            for (int y = top; y < top + 100; ++y) most = std::max(most, platform::RedOf(screen.Read(x, y)));
        return most;
    };
    auto live = New<mTGuiVerticalSlider>();
    auto ghost = New<mTGuiVerticalSlider>();
    for (const auto& s : {live, ghost}) {
        s->Width = 20;
        s->Height = 100;
        s->y = 20;
        s->Position = 50;
        s->AddLast(playfield.get(), 0);
    }
    live->x = 40;
    ghost->x = 100;
    ghost->Ghost = 1;
    auto box = Box(140, "check me");
    box->Checked = 1;
    Pass();
    std::filesystem::create_directories("screenshots");
    ScreenshotPNG("screenshots/checkbox.png");
    EXPECT_EQ(reddest(40, 20), 255);   // the knob
    EXPECT_LT(reddest(100, 20), 128);  // the ghosted track only
}
