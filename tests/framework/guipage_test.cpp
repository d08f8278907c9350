// Widget pages and navigation driven step by step through the engine on the headless back-end:
// the navigation table, a held stick's repeat, the mouse taking the focus back, page operations
// and page numbers that name no page.
#include "framework/gui/guipage.h"

#include "framework/gui/gui.h"
#include "framework/scene/engine.h"
#include "framework/scene/playfield.h"
#include "framework/settings.h"
#include "framework/system/input.h"
#include "platform/graphics.h"
#include "platform/headless.h"
#include "platform/input.h"

#include "tests/support/framework_state.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Key codes handed to the headless back-end's SetKey, one per arrow.
constexpr int KeyUp = 38, KeyDown = 40, KeyLeft = 37, KeyRight = 39;

// A bare widget with no overrides, so navigation sees only the base class's position and flags.
struct Widget : mTGui {};

class GuiPageTest : public ::testing::Test {
protected:
    // Same start as the widget tests but without a sound hook; the engine and one playfield exist
    // before any widget is added.
    void SetUp() override {
        testsupport::ResetFrameworkState();
        ASSERT_TRUE(platform::OpenGraphics(320, 240));
        engine = New<mTEngine>();
        playfield = New<mTPlayfield>();
        playfield->AddLast(nullptr);
        platform::MouseXSpeed();  // the pointer starts still
        platform::MouseYSpeed();
    }
    // The fixture's widget list is emptied first, then the playfield, the engine and any raised
    // joystick count.
    void TearDown() override {
        widgets.clear();
        playfield.reset();
        CurrentEngine.reset();
        JoystickCount = 0;
        platform::CloseGraphics();
    }

    // Each widget is also recorded in widgets in list order, which is what FocusIndex counts
    // against.
    std::shared_ptr<Widget> Add(float x, float y, int page = 0) {
        auto w = New<Widget>();
        w->x = x;
        w->y = y;
        w->GuiKeyboardSupportEnabled = 1;
        w->AddLast(playfield.get(), page);
        widgets.push_back(w);
        return w;
    }
    // One step with the key down, then one with it up.
    void Press(int key) {
        // Only update runs here: navigation happens in the update step and needs no render.
        platform::headless::SetKey(key, true);
        EngineUpdate();
        platform::headless::SetKey(key, false);
        EngineUpdate();
    }
    // Reads page 0's focus only; a null focus or a widget not made by Add gives -1.
    int FocusIndex() {
        const auto focus = playfield->Guilist[0]->KeyboardCurrentItem;
        for (std::size_t i = 0; i < widgets.size(); ++i)
            if (widgets[i] == focus) return int(i);
        return -1;
    }

    std::shared_ptr<mTEngine> engine;
    std::shared_ptr<mTPlayfield> playfield;
    std::vector<std::shared_ptr<Widget>> widgets;
};

}  // namespace

// Layout (widgets in list order, with flags), focus at the start (-1: none), keys pressed one by
// one -> the widget focused at the end (-1: none).
TEST_F(GuiPageTest, NavigationTable) {
    // One widget of a layout: its position and at most one flag.
    struct W {
        float x, y;
        char flag = ' ';  // g ghosted, d disabled, i invisible, n no keyboard support
    };
    struct Case {
        const char* what;
        std::vector<W> layout;
        int start;
        std::vector<int> keys;
        int focus;
    };
    const std::vector<W> row = {{100, 50}, {200, 50}, {300, 50}};
    // In the grid walk the first Down only selects widget 0, Right goes to 1 at 100,0, Down meets
    // 2 and 3 both at y 50 and takes 2, first in the list, Left from 2 at x 0 finds nothing
    // further left, and Up meets 0 and 1 at y 0 and takes 0. In the equal-y case both others sit
    // at 50.5, so Right from y 50 finds no row mate.
    const std::vector<Case> cases = {
        {"the first key only selects the first widget", row, -1, {KeyRight}, 0},
        {"the second key moves on", row, -1, {KeyRight, KeyRight}, 1},
        {"first selection skips ghosted and disabled widgets", {{1, 1, 'g'}, {2, 2, 'd'}, {3, 3}}, -1, {KeyUp}, 2},
        {"no eligible widget: no focus", {{1, 1, 'g'}, {2, 2, 'n'}}, -1, {KeyDown}, -1},
        {"left in a row", row, 1, {KeyLeft}, 0},
        {"right in a row", row, 1, {KeyRight}, 2},
        {"right at the end of a row: no wrap", row, 2, {KeyRight}, 2},
        {"left at the start of a row: no wrap", row, 0, {KeyLeft}, 0},
        {"left and right stay in a row of exactly equal y", {{100, 50}, {200, 50.5f}, {0, 50.5f}}, 0, {KeyRight}, 0},
        {"left skips ghosted, invisible and keyless widgets",
         {{100, 50, 'g'}, {150, 50, 'i'}, {175, 50, 'n'}, {200, 50}},
         3,
         {KeyLeft},
         3},
        {"left takes the nearest on the left", {{100, 50}, {150, 50}, {200, 50}}, 2, {KeyLeft, KeyLeft}, 0},
        {"left with a tie of x: the first in the list", {{100, 50}, {50, 50}, {50, 50}}, 0, {KeyLeft}, 1},
        {"down to the nearest row, any x", {{0, 0}, {500, 80}, {10, 100}}, 0, {KeyDown}, 1},
        {"down with two at the same y: the first in the list", {{0, 0}, {300, 40}, {100, 40}}, 0, {KeyDown}, 1},
        {"up to the nearest row above", {{0, 10}, {0, 30}, {0, 60}}, 2, {KeyUp}, 1},
        {"up at the top: stays", {{0, 10}, {0, 30}}, 0, {KeyUp}, 0},
        {"down skips a ghosted row", {{0, 0}, {0, 20, 'g'}, {0, 40}}, 0, {KeyDown}, 2},
        {"a walk round a grid",
         {{0, 0}, {100, 0}, {0, 50}, {100, 50}},
         -1,
         {KeyDown, KeyRight, KeyDown, KeyLeft, KeyUp},
         0},
    };
    // Each case starts from an empty page 0. ClearGui with 1 also switches the page's keyboard
    // support off, as PageOperations shows, so it is switched back on after every clear.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        playfield->ClearGui(1, 0);
        playfield->GuiKeyboardSupportEnabled(0);
        widgets.clear();
        for (const W& w : c.layout) {
            auto widget = Add(w.x, w.y);
            if (w.flag == 'g') widget->Ghost = 1;
            if (w.flag == 'd') widget->Enabled = 0;
            if (w.flag == 'i') widget->Visible = 0;
            if (w.flag == 'n') widget->GuiKeyboardSupportEnabled = 0;
        }
        // The start focus is set directly; -1 leaves the page with none.
        playfield->Guilist[0]->KeyboardCurrentItem = c.start >= 0 ? widgets[std::size_t(c.start)] : nullptr;
        for (int key : c.keys) Press(key);
        EXPECT_EQ(FocusIndex(), c.focus);
    }
}

TEST_F(GuiPageTest, TheFirstKeyHidesThePointerAndMovingTheMouseTakesTheFocusBack) {
    playfield->GuiKeyboardSupportEnabled(0);
    Add(10, 10);
    Add(10, 40);
    // The first press only selects and hands control to the keys, GuiMouseMode 0.
    Press(KeyDown);
    EXPECT_EQ(FocusIndex(), 0);
    EXPECT_EQ(GuiMouseMode, 0);
    // A horizontal move of 5 hands control back to the mouse and clears the focus.
    platform::headless::SetMousePosition(5, 0);
    EngineUpdate();
    EXPECT_EQ(FocusIndex(), -1);
    EXPECT_EQ(GuiMouseMode, 1);
    // The keys take over again from the start: the next press selects the first widget.
    Press(KeyDown);
    EXPECT_EQ(FocusIndex(), 0);
    platform::headless::SetMousePosition(5, 7);  // a vertical movement alone
    EngineUpdate();
    EXPECT_EQ(FocusIndex(), -1);
}

// Keyboard support stays off on page 0 here, so the press selects nothing and the mouse keeps
// control.
TEST_F(GuiPageTest, NoNavigationOnAPageWithoutKeyboardSupport) {
    Add(10, 10);
    Press(KeyDown);
    EXPECT_EQ(FocusIndex(), -1);
    EXPECT_EQ(GuiMouseMode, 1);
}

TEST_F(GuiPageTest, AHeldStickRepeatsOnTheFirstTwoQueriesThenEverySeventeenth) {
    platform::headless::AddJoystick();
    InitGuiJoysticks();
    ASSERT_EQ(JoystickCount, 1);
    // Port 0 with x fully right and y centred.
    platform::headless::SetJoyAxes(0, 1, 0);
    std::vector<int> ones;
    // Calls are counted from 1; after the first two, the expected ones come 17 calls apart.
    for (int call = 1; call <= 60; ++call)
        if (GuiJoyXRepeat(0) == 1) ones.push_back(call);
    EXPECT_EQ(ones, (std::vector<int>{1, 2, 19, 36, 53}));
    platform::headless::SetJoyAxes(0, 0.99f, 0);  // not a full deflection
    EXPECT_EQ(GuiJoyXRepeat(0), 0);
    platform::headless::SetJoyAxes(0, -1, 0);  // a new direction counts at once
    EXPECT_EQ(GuiJoyXRepeat(0), -1);
    EXPECT_EQ(GuiJoyXRepeat(7), 0);  // no joystick there
}

TEST_F(GuiPageTest, AHeldStickMovesTheFocusAtOnceThenEverySeventeenSteps) {
    platform::headless::AddJoystick();
    InitGuiJoysticks();
    playfield->GuiKeyboardSupportEnabled(0);
    playfield->GuiSetJoyPort(0);
    ASSERT_EQ(playfield->GuiJoySupportEnabled, 1);
    // Six widgets in one row at x 0, 10 … 50, so each repeat moves the focus one step right.
    for (int i = 0; i < 6; ++i) Add(float(i * 10), 0);
    playfield->Guilist[0]->KeyboardCurrentItem = widgets[0];
    platform::headless::SetJoyAxes(0, 1, 0);
    std::vector<int> moves;
    int focus = 0;
    for (int step = 1; step <= 60; ++step) {
        EngineUpdate();
        if (FocusIndex() != focus) {
            focus = FocusIndex();
            moves.push_back(step);
        }
    }
    // Four moves take the focus from widget 0 to widget 4; centring the stick then leaves it
    // there.
    EXPECT_EQ(moves, (std::vector<int>{1, 18, 35, 52}));
    platform::headless::SetJoyAxes(0, 0, 0);
    EngineUpdate();
    EngineUpdate();
    EXPECT_EQ(FocusIndex(), 4);
}

TEST_F(GuiPageTest, JoystickNavigationStaysOffWhenTheStickAlreadyLeans) {
    platform::headless::AddJoystick();
    InitGuiJoysticks();
    // y fully up before the port is bound.
    platform::headless::SetJoyAxes(0, 0, -1);
    playfield->GuiSetJoyPort(0);
    EXPECT_EQ(playfield->GuiJoySupportEnabled, 0);
    // The port is still recorded though navigation stays off, and the y reading is 0.
    EXPECT_EQ(playfield->GuiJoyPort, 0);
    EXPECT_EQ(playfield->GuiJoyY(), 0);
}

TEST_F(GuiPageTest, JoystickButtonsAreReportedOncePerPress) {
    const int port = platform::headless::AddJoystick();
    InitGuiJoysticks();
    EXPECT_EQ(JoyButtonCount(port), 11);  // a twelve-button pad
    EXPECT_EQ(JoyButtonCount(port + 1), 0);
    platform::headless::SetJoyButton(port, 5, true);
    // The button is already held, but with navigation off it is not reported.
    EXPECT_EQ(playfield->GuiJoyHits(), 0);  // joystick navigation off
    playfield->GuiSetJoyPort(port);
    // Binding the port lets the button held from before count as one press; reads while it stays
    // held give 0 until a release and a new press.
    EXPECT_EQ(playfield->GuiJoyHits(), 1);
    EXPECT_EQ(playfield->GuiJoyHits(), 0);  // still held
    platform::headless::SetJoyButton(port, 5, false);
    EXPECT_EQ(playfield->GuiJoyHits(), 0);
    platform::headless::SetJoyButton(port, 5, true);
    EXPECT_EQ(playfield->GuiJoyHits(), 1);
}

// The program polls the joysticks it found at start; one plugged in later is not seen, even when
// the count is raised by hand, and nothing reads past the repeat state.
TEST_F(GuiPageTest, AJoystickPluggedInAfterStartIsIgnored) {
    platform::headless::AddJoystick();
    InitGuiJoysticks();
    playfield->GuiSetJoyPort(0);
    EXPECT_EQ(playfield->GuiJoyX(), 0);  // opens the joysticks plugged in so far
    // The late pad gets full axes and a held button, so any read of it would show.
    const int late = platform::headless::AddJoystick();
    platform::headless::SetJoyAxes(late, 1, 1);
    platform::headless::SetJoyButton(late, 0, true);
    // A second InitGuiJoysticks still counts only the first pad.
    InitGuiJoysticks();
    EXPECT_EQ(JoystickCount, 1);
    // Raising the count by hand does not make the late pad visible: every read stays 0.
    JoystickCount = 8;
    EXPECT_EQ(playfield->GuiJoyX(), 0);
    EXPECT_EQ(playfield->GuiJoyY(), 0);
    EXPECT_EQ(playfield->GuiJoyHits(), 0);
}

TEST_F(GuiPageTest, SetGuiPageGivesTheNewPageADefinedFocus) {
    playfield->SetGuiPages(3);
    playfield->GuiKeyboardSupportEnabled(0);
    // Page 2's keyboard support is switched on through its field; page 1's stays off.
    playfield->Guilist[2]->KeyboardSupportEnabled = 1;
    auto here = Add(0, 0, 0);
    auto there = Add(0, 0, 2);
    auto stale = Add(5, 5, 2);

    // The mouse in charge (no focus here): page 2's focus is cleared.
    playfield->Guilist[2]->KeyboardCurrentItem = stale;
    playfield->SetGuiPage(2, there);
    EXPECT_EQ(playfield->GuiPagePointer, 2);
    EXPECT_EQ(playfield->Guilist[2]->KeyboardCurrentItem, nullptr);

    // Keys in charge: the given widget takes the focus on the new page.
    playfield->SetGuiPage(0, nullptr);
    playfield->Guilist[0]->KeyboardCurrentItem = here;
    playfield->SetGuiPage(2, there);
    EXPECT_EQ(playfield->Guilist[2]->KeyboardCurrentItem, there);

    // Keys in charge but the new page has no keyboard support: its focus stays as it was.
    playfield->Guilist[1]->KeyboardCurrentItem = stale;
    playfield->SetGuiPage(1, there);
    EXPECT_EQ(playfield->Guilist[1]->KeyboardCurrentItem, stale);
}

TEST_F(GuiPageTest, PageOperations) {
    auto first = Add(0, 0);
    // Growing from one page to four keeps page 0 and its widget.
    playfield->SetGuiPages(4);
    EXPECT_EQ(playfield->Guilist.size(), 4u);
    EXPECT_TRUE(playfield->Guilist[0]->Contains(first));  // existing pages stay
    auto kept = Add(1, 1, 3);
    // Page 3 gets one tattooed and one plain widget for the two kinds of clear below.
    kept->Tattoo = 1;
    auto plain = Add(2, 2, 3);

    playfield->SetGuiPage(3, nullptr);
    playfield->SetGuiPageName("options", 0);  // 0: the current page
    // 0 again means the current page, so keyboard support goes on for page 3.
    playfield->GuiKeyboardSupportEnabled(0);
    EXPECT_EQ(playfield->Guilist[3]->Name, "options");
    playfield->SetGuiPageName("title", 1);
    EXPECT_EQ(playfield->Guilist[1]->Name, "title");

    // Clearing with 0 on page -1, the current page 3, removes the plain widget and keeps the
    // tattooed one, the name and the keyboard support.
    playfield->ClearGui(0, -1);
    EXPECT_EQ(playfield->Guilist[3]->Count(), 1);
    EXPECT_TRUE(playfield->Guilist[3]->Contains(kept));
    EXPECT_EQ(playfield->Guilist[3]->Name, "options");
    EXPECT_EQ(playfield->Guilist[3]->KeyboardSupportEnabled, 1);

    // Merging page 0 into the current page puts "first" on both lists while its own page number
    // stays 0.
    playfield->GuiMergePages(0, -1);
    EXPECT_TRUE(playfield->Guilist[3]->Contains(first));
    EXPECT_TRUE(playfield->Guilist[0]->Contains(first));
    EXPECT_EQ(first->GuiPagePointer, 0);

    // Clearing with 1 also removes tattooed widgets and resets the page's name and keyboard
    // support.
    playfield->ClearGui(1, -1);
    EXPECT_TRUE(playfield->Guilist[3]->IsEmpty());
    EXPECT_EQ(playfield->Guilist[3]->Name, "");
    EXPECT_EQ(playfield->Guilist[3]->KeyboardSupportEnabled, 0);

    // Shrinking to two pages drops pages 2 and 3 and keeps page 1's name.
    playfield->SetGuiPages(2);
    EXPECT_EQ(playfield->Guilist.size(), 2u);
    EXPECT_TRUE(playfield->Guilist[0]->Contains(first));
    EXPECT_EQ(playfield->Guilist[1]->Name, "title");
    (void)plain;
}

TEST_F(GuiPageTest, PageNumbersThatNameNoPageChangeNothing) {
    auto widget = Add(0, 0);
    playfield->SetGuiPages(2);
    // Past the end, far past it, and negatives other than -1, which some calls take as the current
    // page.
    for (int page : {2, 99, -2, -1000}) {
        SCOPED_TRACE(page);
        playfield->SetGuiPage(page, widget);
        EXPECT_EQ(playfield->GuiPagePointer, 0);
        playfield->SetGuiPageName("x", page);
        playfield->ClearGui(1, page);
        playfield->GuiMergePages(page, -1);
        playfield->GuiMergePages(0, page);
        playfield->GuiKeyboardSupportEnabled(page);
        EXPECT_EQ(FirstKeyboardGuiItem(playfield.get(), page), nullptr);
        auto stray = New<Widget>();
        // AddLast to a page that does not exist leaves the widget's page number at 0 and puts it
        // on no list, since page 0 still holds one widget afterwards.
        stray->AddLast(playfield.get(), page);
        EXPECT_EQ(stray->GuiPagePointer, 0);
    }
    // Nothing from the loop reached page 0: one widget, no name, no keyboard support.
    EXPECT_EQ(playfield->Guilist[0]->Count(), 1);
    EXPECT_EQ(playfield->Guilist[0]->Name, "");
    EXPECT_EQ(playfield->Guilist[0]->KeyboardSupportEnabled, 0);

    playfield->SetGuiPages(-5);  // no pages at all: the playfield still runs
    EXPECT_TRUE(playfield->Guilist.empty());
    playfield->SetGuiPages(1 << 30);  // capped, not a huge allocation
    EXPECT_EQ(int(playfield->Guilist.size()), kMaxGuiPages);
    // With zero pages a key press and a render still run.
    playfield->SetGuiPages(0);
    Press(KeyDown);
    EngineRender();
    playfield->SetGuiPages(1);
    // A null playfield gives no widget either.
    EXPECT_EQ(FirstKeyboardGuiItem(nullptr, 0), nullptr);
}
