// Groups and scroll boxes driven headless with a scripted pointer: children follow their group,
// bars appear only for a larger world and take their room from the box while it is drawn, knob
// sizes, scrolling by dragging the knob and by holding the arrows, selection in single and
// multiple mode, word pages, clipping, and empty boxes.
#include "interface/widgets/scrollbox.h"

#include "framework/media/images.h"
#include "platform/pixmap.h"

#include "tests/support/widget_fixture.h"

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace {

using widgettest::WidgetTest;

// A box that records its selections.
struct RecordingBox : mTGuiScrollBox {
    std::vector<std::pair<int, std::string>> Selected;
    int OnSelect(int index, const std::string& text) override {
        Selected.emplace_back(index, text);
        return 0;
    }
};

// A child that records where it was drawn.
struct Probe : mTGui {
    std::vector<std::pair<float, float>> Drawn;
    int Render() override {
        Drawn.emplace_back(x, y);
        return 0;
    }
};

class ScrollBoxTest : public WidgetTest {
protected:
    // A box at (20, 20) on page 0, Width x Height, filled with lines "line 0" .. "line n-1"
    // (each 20 high and 72 wide in the default font).
    std::shared_ptr<RecordingBox> MakeBox(int width, int height, int lines, byte selectable = 1) {
        auto box = New<RecordingBox>();
        box->x = 20;
        box->y = 20;
        box->Width = width;
        box->Height = height;
        box->SelectionBarVisible = selectable;
        box->Clear();
        for (int i = 0; i < lines; ++i) box->AddText("line " + std::to_string(i), nullptr);
        box->AddLast(playfield.get(), 0);
        return box;
    }
    static std::vector<int> SelectedLines(mTGuiScrollBox& box) {
        std::vector<int> selected;
        int i = 0;
        for (const auto& item : box.Guilist) {
            if (item->SelectionBarEnabled) selected.push_back(i);
            ++i;
        }
        return selected;
    }
};

}  // namespace

TEST_F(ScrollBoxTest, AGroupCarriesItsChildrenWhenItMoves) {
    auto group = New<mTGuiGroup>();
    auto child = New<Probe>();
    child->x = 5;
    child->y = 7;
    group->Guilist.AddLast(child);
    group->x = 100;
    group->y = 50;
    group->AddLast(playfield.get(), 0);
    Pass();  // added before the first follow step: relative to the group's origin
    group->x = 90;
    group->y = 80;
    Pass();
    child->Enabled = 0;
    Pass();  // a disabled child is not drawn
    EXPECT_EQ(child->Drawn, (std::vector<std::pair<float, float>>{{105, 57}, {95, 87}}));
}

TEST_F(ScrollBoxTest, BarsShowOnlyForALargerWorldAndTakeTheirRoomOnlyWhileDrawn) {
    auto box = MakeBox(100, 50, 4);
    EXPECT_EQ(box->WorldHeight, 80);
    EXPECT_EQ(box->WorldWidth, 72);
    Pass();
    // The vertical bar stands right of the reduced width (100 - 16 - 2), the box is whole again.
    EXPECT_EQ(box->VerticalSlider->x, 20 + 82 + 4);
    EXPECT_EQ(box->VerticalSlider->Height, 54);
    EXPECT_EQ(box->Width, 100);
    EXPECT_EQ(box->HorizontalSlider->x, 0);  // never placed: the world is not wider

    auto small = MakeBox(100, 100, 2);
    small->x = 150;
    Pass();
    EXPECT_EQ(small->VerticalSlider->x, 0);
}

TEST_F(ScrollBoxTest, KnobLengthFollowsTheShareOfTheWorldShown) {
    auto box = MakeBox(100, 96, 0);
    struct Case {
        int World, Track, Knob;
    };
    const Case cases[] = {
        {400, 100, 25},   // a quarter of the world shows
        {2000, 100, 16},  // never below 16
        {150, 100, 50},   // a knob as long as the track takes half of it
        {50, 100, 16},    // nothing to scroll
        {400, 0, 16},     // no track at all
    };
    for (const auto& c : cases) {
        box->WorldHeight = c.World;
        box->VerticalSlider->Height = c.Track;
        box->VerticalSlider->RenderStatic();
        EXPECT_EQ(box->VerticalSlider->GrabHeight, c.Knob) << c.World << " over " << c.Track;
        box->WorldWidth = c.World;
        box->HorizontalSlider->Width = c.Track;
        box->HorizontalSlider->RenderStatic();
        EXPECT_EQ(box->HorizontalSlider->GrabWidth, c.Knob) << c.World << " over " << c.Track;
    }
}

TEST_F(ScrollBoxTest, DraggingTheKnobMovesTheCameraByTheScrollRangeOverTheKnobsTravel) {
    // 21 lines: a world 420 high in a box 120 high, so the range is 300; buttons 10 long leave a
    // track of 100 with a knob of 25, at x 206 (200 - 18 + 4 from the box's left) and y 30.
    auto box = MakeBox(200, 120, 21);
    box->AddButtons(10);
    Pass();
    ASSERT_EQ(box->VerticalSlider->Height, 100);
    ASSERT_EQ(box->VerticalSlider->GrabHeight, 25);
    MoveMouse(210, 40);
    Press(true);
    Pass();  // grabbed
    EXPECT_EQ(box->VerticalSlider->FollowMouse, 1);
    Pass();  // the first drag step only remembers the pointer
    MoveMouse(210, 50);
    Pass();
    EXPECT_FLOAT_EQ(box->CameraY, 40);
    MoveMouse(210, 500);
    Pass();
    EXPECT_FLOAT_EQ(box->CameraY, 300);  // clamped to the range
    Press(false);
    MoveMouse(210, 20);
    Pass();  // the release frame still steps, then the drag ends
    EXPECT_EQ(box->VerticalSlider->FollowMouse, 0);
    EXPECT_FLOAT_EQ(box->CameraY, 0);
    MoveMouse(210, 200);
    Pass();
    EXPECT_FLOAT_EQ(box->CameraY, 0);
}

TEST_F(ScrollBoxTest, HoldingAnArrowScrollsOneUnitPerFrameWithinTheRange) {
    auto box = MakeBox(200, 120, 21);
    box->AddButtons(10);
    // A button image without its hover image: nothing is drawn while held, the button still works.
    box->Button2->ImagePointer = platform::CreateImage(platform::Pixmap(16, 10, platform::Argb(255, 0, 90, 0)), 0);
    MoveMouse(214, 137);  // the down arrow: (206, 132), 16 x 10
    Press(true);
    Pass(5);
    EXPECT_FLOAT_EQ(box->CameraY, 5);
    box->CameraY = 298;
    Pass(5);
    EXPECT_FLOAT_EQ(box->CameraY, 300);
    MoveMouse(214, 23);  // the up arrow: (206, 18)
    Pass(3);
    EXPECT_FLOAT_EQ(box->CameraY, 297);
    Press(false);
    Pass(3);
    EXPECT_FLOAT_EQ(box->CameraY, 297);
}

TEST_F(ScrollBoxTest, AWideWorldGetsAHorizontalBarAndItsArrowsScrollSideways) {
    auto box = New<mTGuiScrollBox>();
    box->x = 20;
    box->y = 20;
    box->Width = 100;
    box->Height = 100;
    box->Clear();
    box->AddText("a line far wider than the box", nullptr);  // 29 characters: 348 wide
    box->AddSquareButtons(12);
    box->AddLast(playfield.get(), 0);
    Pass();
    // The bar takes 12 + 2 of the height; the world (20 high) still fits the rest.
    EXPECT_EQ(box->HorizontalSlider->y, 20 + 86 + 4);
    EXPECT_EQ(box->HorizontalSlider->x, 20 + 12);
    EXPECT_EQ(box->VerticalSlider->x, 0);
    MoveMouse(20 + 100 - 12 + 2 + 6, 116);  // the right arrow
    Press(true);
    Pass(4);
    EXPECT_FLOAT_EQ(box->CameraX, 4);
    box->HorizontalSlider->ScrollX(1000);
    EXPECT_FLOAT_EQ(box->CameraX, 348 - 100);
    box->HorizontalSlider->ScrollX(-1000);
    EXPECT_FLOAT_EQ(box->CameraX, 0);
}

TEST_F(ScrollBoxTest, SingleSelectionKeepsOneLineAndMultipleSelectionToggles) {
    auto box = MakeBox(200, 120, 5);
    Pass();
    const auto clickLine = [&](int line) { ClickAt(40, 20 + 20 * line + 10); };
    clickLine(2);
    clickLine(3);
    EXPECT_EQ(SelectedLines(*box), (std::vector<int>{3}));
    clickLine(3);
    EXPECT_EQ(SelectedLines(*box), (std::vector<int>{3}));
    EXPECT_EQ(box->Selected, (std::vector<std::pair<int, std::string>>{{2, "line 2"}, {3, "line 3"}, {3, "line 3"}}));
    EXPECT_TRUE(Sounds.empty());  // lines make no sound

    box->AllowMultipleSelections = 1;
    clickLine(1);
    clickLine(4);
    EXPECT_EQ(SelectedLines(*box), (std::vector<int>{1, 3, 4}));
    clickLine(3);
    EXPECT_EQ(SelectedLines(*box), (std::vector<int>{1, 4}));
}

TEST_F(ScrollBoxTest, ALineWithoutASelectionBarIsNeverSelectedByAClickButCanBeFromCode) {
    auto box = MakeBox(200, 120, 3, 0);
    Pass();
    ClickAt(40, 50);
    EXPECT_TRUE(SelectedLines(*box).empty());
    EXPECT_EQ(box->Selected.size(), 1u);  // the hook still hears the click
    box->SelectOther(2);
    EXPECT_EQ(SelectedLines(*box), (std::vector<int>{2}));
    box->ClearSelections();
    EXPECT_TRUE(SelectedLines(*box).empty());
}

TEST_F(ScrollBoxTest, LinesReactOnlyWhileThePointerIsOverTheBoxAndFollowTheCamera) {
    auto box = MakeBox(200, 100, 10);  // the box covers y 20 .. 120
    Pass();
    ClickAt(40, 130);  // line 5 is drawn below the box, but the pointer is off the box
    EXPECT_TRUE(box->Selected.empty());
    box->CameraY = 40;
    ClickAt(40, 30);  // line 2 now sits at the top
    ASSERT_EQ(box->Selected.size(), 1u);
    EXPECT_EQ(box->Selected[0].first, 2);
    // Drawing at the camera's offset leaves every line where it was.
    EXPECT_EQ(box->Guilist.ValueAtIndex(2)->y, 60);
}

TEST_F(ScrollBoxTest, MovingTheBoxCarriesItsLinesAndClearStartsAtItsCorner) {
    auto box = MakeBox(200, 100, 2);
    Pass();
    box->x = 60;
    box->y = 30;
    Pass();
    EXPECT_EQ(box->Guilist.ValueAtIndex(1)->x, 60);
    EXPECT_EQ(box->Guilist.ValueAtIndex(1)->y, 50);
    box->CameraY = 5;
    box->Clear();
    EXPECT_EQ(box->Guilist.Count(), 0);
    EXPECT_EQ(box->CameraY, 0);
    EXPECT_EQ(box->WorldHeight, 0);
    box->AddText("again", nullptr);
    Pass();
    EXPECT_EQ(box->Guilist.First()->x, 60);
    EXPECT_EQ(box->Guilist.First()->y, 30);
}

TEST_F(ScrollBoxTest, APageWrapsItsWordsToTheBoxWidth) {
    auto box = MakeBox(30, 100, 0);  // one word ("a " is 24 wide) fits, two do not
    box->AddPage("a b c", nullptr);
    ASSERT_EQ(box->Guilist.Count(), 3);
    std::vector<std::pair<float, float>> at;
    for (const auto& word : box->Guilist) at.emplace_back(word->x, word->y);
    EXPECT_EQ(at, (std::vector<std::pair<float, float>>{{20, 20}, {20, 40}, {20, 60}}));
    EXPECT_EQ(box->WorldHeight, 60);
    EXPECT_EQ(std::static_pointer_cast<mTGuiScrollBoxWord>(box->Guilist.First())->Text, "a ");

    box->Width = 60;  // two words to a line; a word wider than the box opens no empty line
    box->AddPage("widerthanthebox a b", nullptr);
    at.clear();
    for (const auto& word : box->Guilist) at.emplace_back(word->x, word->y);
    EXPECT_EQ(at, (std::vector<std::pair<float, float>>{{20, 20}, {20, 40}, {44, 40}}));
    EXPECT_EQ(box->WorldHeight, 40);
    EXPECT_EQ(box->VerticalSlider->Height, 0 + 100 + 4);
}

TEST_F(ScrollBoxTest, AnEmptyBoxDrawsAndScrollsNothing) {
    auto box = MakeBox(100, 50, 0);
    box->FillEnabled = 1;
    box->AddButtons(10);
    box->VerticalSlider->ScrollY(25);
    box->HorizontalSlider->ScrollX(-3);
    MoveMouse(130, 25);  // where an up arrow would be
    Press(true);
    Pass(3);
    Press(false);
    EXPECT_EQ(box->CameraX, 0);
    EXPECT_EQ(box->CameraY, 0);
    box->AddPage("", nullptr);  // one blank word
    Pass();
    EXPECT_EQ(box->Guilist.Count(), 1);
    EXPECT_EQ(box->CameraY, 0);
    // A world exactly as large as the box has no range either.
    box->WorldHeight = 50;
    box->VerticalSlider->ScrollY(10);
    box->VerticalSlider->RenderStatic();
    EXPECT_EQ(box->CameraY, 0);
}

TEST_F(ScrollBoxTest, DrawsClippedToTheBoxWithDimLinesAndALitLineUnderThePointer) {
    auto box = MakeBox(160, 100, 12);
    box->FillEnabled = 1;
    box->AddButtons(12);
    box->SelectOther(4);
    box->CameraY = 10;                    // line 0 is cut at the top
    MoveMouse(40, 20 + 3 * 20 - 10 + 5);  // over line 3
    Pass();
    std::filesystem::create_directories("screenshots");
    ScreenshotPNG("screenshots/scrollbox.png");
    const platform::Pixmap screen = GrabScreen();
    // Nothing of the lines shows above or below the box (the fill reaches 2 beyond its edge,
    // the outline 3).
    const auto lineColoured = [&](int x, int y) {
        const std::uint32_t c = screen.Read(x, y);
        return platform::RedOf(c) > 40 && platform::RedOf(c) == platform::GreenOf(c);
    };
    int outside = 0;
    for (int x = 20; x < 150; ++x)  // left of the bar and its arrows
        for (int y : {0, 10, 15, 124, 130, 140}) outside += lineColoured(x, y) ? 1 : 0;
    EXPECT_EQ(outside, 0);
    // The brightest pixel of a line: full white under the pointer, half otherwise.
    const auto brightest = [&](int top) {
        int most = 0;
        for (int x = 20; x < 100; ++x)
            for (int y = top; y < top + 20; ++y) most = std::max(most, platform::RedOf(screen.Read(x, y)));
        return most;
    };
    EXPECT_EQ(brightest(20 + 3 * 20 - 10), 255);
    EXPECT_EQ(brightest(20 + 2 * 20 - 10), 127);
}

TEST_F(ScrollBoxTest, AGhostedBoxDrawsItsLinesGhostedAndReactsToNothing) {
    auto box = MakeBox(200, 100, 3);
    box->Ghost = 1;
    Pass();
    ClickAt(40, 50);
    EXPECT_TRUE(box->Selected.empty());
    EXPECT_TRUE(SelectedLines(*box).empty());
}
