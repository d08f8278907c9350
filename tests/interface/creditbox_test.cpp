// The credit box on a headless page: the layout of wrapped paragraphs, the camera and the clip,
// items that react outside the clip, disabled and delayed items, pages of its own, and items
// whose action empties the box while it is being drawn.
#include "interface/widgets/creditbox.h"

#include "interface/widgets/links.h"
#include "interface/widgets/look.h"
#include "interface/widgets/simple.h"
#include "tests/support/widget_fixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

namespace headless = platform::headless;

struct ActionLink : mTGuiTyperLink {
    std::function<void()> Action;
    int Hits = 0;
    int OnMouseHit1() override {
        ++Hits;
        if (Action) Action();
        return 0;
    }
};

class CreditBoxTest : public widgettest::WidgetTest {
protected:
    void SetUp() override {
        WidgetTest::SetUp();
        box = Add<mTGuiCreditBox>(100, 100);
        box->Width = 200;
        box->Height = 100;
    }
    std::vector<float> LineYs(int page = 0) {
        std::vector<float> ys;
        for (const auto& item : *box->Guilist[std::size_t(page)]) ys.push_back(item->y);
        return ys;
    }
    std::shared_ptr<mTGuiRectangle> AddSquare(float x, float y, int page = 0) {
        auto square = New<mTGuiRectangle>();
        square->x = x;
        square->y = y;
        square->Width = square->Height = 10;
        box->AddItem(square, page);
        return square;
    }
    std::shared_ptr<mTGuiCreditBox> box;
};

TEST_F(CreditBoxTest, ParagraphsStackBelowEachOtherAndWrapAtTheWidth) {
    box->AddText("FIRST", nullptr, 3, 1, 255, 255, 255, 0);
    box->AddText("SECOND", nullptr, 3, 1, 255, 255, 255, 0);
    box->AddText("THIRD", nullptr, 3, 1, 255, 255, 255, 0);
    EXPECT_EQ(LineYs(), (std::vector<float>{0, 20, 40}));  // the default font is 20 high
    EXPECT_EQ(box->CursorY, 60);

    box->ClearAll();
    EXPECT_EQ(box->CursorY, 0);
    box->Width = 120;  // ten characters; no word is longer
    box->AddText("THE FRAMEWORK TEAM AND THE ART TEAM", nullptr, 2, 0.5f, 10, 20, 30, 0);
    const auto& page = *box->Guilist[0];
    ASSERT_GT(page.Count(), 2);
    std::string joined;
    for (const auto& item : page) {
        const auto line = std::dynamic_pointer_cast<mTGuiText>(item);
        ASSERT_NE(line, nullptr);
        EXPECT_LT(TextWidthIn(nullptr, line->Text.substr(0, line->Text.size() - 1)), 120) << line->Text;
        EXPECT_EQ(std::vector<float>({line->x, line->Red, line->Blue, line->Alpha}),
                  std::vector<float>({0, 10, 30, 0.5f}));
        EXPECT_EQ(line->Blend, 2);
        joined += line->Text;
    }
    EXPECT_EQ(joined, "THE FRAMEWORK TEAM AND THE ART TEAM ");
}

TEST_F(CreditBoxTest, TheCameraShiftsThePageAndTheBoxClipsIt) {
    box->CameraY = 100;
    auto shown = AddSquare(20, 150);  // 50 below the box's top edge
    AddSquare(20, 0);                 // above the camera: outside the box
    AddSquare(195, 160);              // half out on the right
    Pass();
    const auto screen = Screen();
    auto lit = LitBox(screen);
    EXPECT_EQ(std::vector<int>({lit.Left, lit.Top, lit.Right, lit.Bottom}), std::vector<int>({120, 150, 299, 169}));
    EXPECT_EQ(lit.Count, 100 + 50);
    // Drawn at an offset: the items' own positions never move.
    box->CameraX = 0.1f;
    box->CameraY = 100.3f;
    Pass();
    EXPECT_EQ(std::vector<float>({shown->x, shown->y}), std::vector<float>({20, 150}));
    // The render state is left as it was found.
    float ox, oy;
    platform::GetOrigin(ox, oy);
    int vx, vy, vw, vh;
    platform::GetViewport(vx, vy, vw, vh);
    box->Render();
    float ox2, oy2;
    platform::GetOrigin(ox2, oy2);
    int vx2, vy2, vw2, vh2;
    platform::GetViewport(vx2, vy2, vw2, vh2);
    EXPECT_EQ(std::vector<float>({ox, oy, float(vx), float(vy), float(vw), float(vh)}),
              std::vector<float>({ox2, oy2, float(vx2), float(vy2), float(vw2), float(vh2)}));
}

TEST_F(CreditBoxTest, ItemsScrolledOutOfTheBoxStillReactWhereTheyAre) {
    auto link = New<ActionLink>();
    link->Text = "BACK";
    box->AddItem(link, 0);
    box->CameraY = 100;  // the link sits at screen y 0..20, above the box
    MoveMouse(110, 10);
    headless::SetMouseButton(1, true);
    Pass();
    EXPECT_EQ(link->Hits, 1);
    EXPECT_EQ(link->MouseOverCache, 1);
}

TEST_F(CreditBoxTest, DisabledItemsAreSkippedAndDelayedOnesDrawn) {
    auto off = AddSquare(0, 0);
    off->Enabled = 0;
    auto delayed = AddSquare(50, 0);
    delayed->Enabled = 5;
    Pass();
    const auto lit = LitBox(Screen());
    EXPECT_EQ(std::vector<int>({lit.Left, lit.Top, lit.Count}), std::vector<int>({150, 100, 100}));
}

TEST_F(CreditBoxTest, PagesOfItsOwn) {
    auto first = AddSquare(0, 0);
    box->SetGuiPages(3);
    ASSERT_EQ(box->Guilist.size(), 3u);
    EXPECT_TRUE(box->Guilist[0]->Contains(first));
    AddSquare(50, 0, 2);
    box->AddText("PAGE ONE", nullptr, 3, 1, 255, 255, 255, 1);
    EXPECT_EQ(box->Guilist[1]->Count(), 1);
    EXPECT_EQ(box->AddItem(New<mTGuiRectangle>(), 3), -1);
    EXPECT_EQ(box->AddText("NOWHERE", nullptr, 3, 1, 255, 255, 255, -1), -1);
    EXPECT_EQ(box->AddItem(nullptr, 0), -1);

    box->BoxPagePointer = 2;
    Pass();
    EXPECT_EQ(LitBox(Screen()).Left, 150);
    box->Clear(0);  // the drawn page only
    EXPECT_EQ(std::vector<int>({box->Guilist[0]->Count(), box->Guilist[2]->Count()}), std::vector<int>({1, 0}));
    box->BoxPagePointer = 7;  // no such page: nothing drawn
    Pass();
    box->SetGuiPages(0);
    Pass();
    EXPECT_EQ(LitBox(Screen()).Count, 0);
}

TEST_F(CreditBoxTest, AnItemWhoseActionEmptiesAndRefillsTheBoxWhileItIsDrawn) {
    auto link = New<ActionLink>();
    link->Text = "CLEAR";
    box->AddItem(link, 0);
    auto after = AddSquare(150, 50);
    link->Action = [&] {
        box->ClearAll();
        box->AddText("NEW", nullptr, 3, 1, 255, 255, 255, 0);
    };
    MoveMouse(110, 110);
    headless::SetMouseButton(1, true);
    Pass();
    EXPECT_EQ(link->Hits, 1);
    ASSERT_EQ(box->Guilist[0]->Count(), 1);
    const auto screen = Screen();
    EXPECT_EQ(platform::RedOf(screen.Read(255, 155)), 0);  // the square left the box before its turn
    box->Render();                                         // the new line is drawn and its neighbours are untouched
    EXPECT_EQ(link.use_count(), 1);
}

TEST_F(CreditBoxTest, CentringItemsInTheBoxAndTheBoxOnThePlayfield) {
    auto text = New<mTGuiText>();
    text->Text = "ABCD";  // 48 x 20
    text->ScaleX = 2;
    box->AddItem(text, 0);
    box->ItemMidPosX(text, 50);
    box->ItemMidPosY(text, 25);
    EXPECT_EQ(std::vector<float>({text->x, text->y}), std::vector<float>({52, 15}));
    box->MidPosX(50);
    box->MidPosY(50);
    EXPECT_EQ(std::vector<float>({box->x, box->y}), std::vector<float>({220, 190}));
}

}  // namespace
