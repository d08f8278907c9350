// The combo box driven headless: the field shows the first line, the drop-down button opens the
// list and hands it the page, a choice closes it and OnChange fires once at the next render;
// Clear closes and empties it and gives the page back.
#include "interface/widgets/combo.h"

#include "framework/media/images.h"

#include "tests/support/widget_fixture.h"

#include <filesystem>
#include <string>
#include <vector>

namespace {

using widgettest::WidgetTest;

struct CountingCombo : mTGuiCombo {
    int Changes = 0;
    int OnChange() override { return ++Changes, 0; }
};

// A page neighbour that records how it was drawn.
struct Neighbour : mTGui {
    std::vector<std::string> Log;
    int Render() override { return Log.push_back("render"), 0; }
    int RenderStatic() override { return Log.push_back("static"), 0; }
};

// The combo at (20, 20), 100 wide, its list 60 high: in the default font the field is 20 high,
// the button stands at (124, 18) 16 x 22 and the list opens at (20, 44) with lines 20 high.
class ComboTest : public WidgetTest {
protected:
    void SetUp() override {
        WidgetTest::SetUp();
        combo = New<CountingCombo>();
        combo->x = 20;
        combo->y = 20;
        combo->Width = 100;
        combo->Height = 60;
        for (const char* text : {"red", "green", "blue"}) combo->AddText(text);
        combo->AddLast(playfield.get(), 0);
        neighbour = New<Neighbour>();
        neighbour->AddLast(playfield.get(), 0);
    }
    void Open() { ClickAt(130, 28); }
    void ChooseLine(int line) { ClickAt(40, 44 + 20 * line + 10); }
    bool IsOpen() const { return combo->ScrollBox->Enabled != 0; }

    std::shared_ptr<CountingCombo> combo;
    std::shared_ptr<Neighbour> neighbour;
};

}  // namespace

TEST_F(ComboTest, TheFieldShowsTheFirstLineAndNothingHasChanged) {
    Pass(3);
    EXPECT_EQ(combo->GetText(), "red");
    EXPECT_EQ(combo->GetIndex(), 0);
    EXPECT_EQ(combo->Changes, 0);
    EXPECT_FALSE(IsOpen());
    EXPECT_EQ(neighbour->Log.back(), "render");
}

TEST_F(ComboTest, TheOpenListTakesThePageAndAChoiceClosesItAndReportsOnce) {
    Pass();
    Open();
    ASSERT_TRUE(IsOpen());
    EXPECT_EQ(playfield->GuiLastObject, combo->ScrollBox);
    neighbour->Log.clear();
    Pass();
    EXPECT_EQ(neighbour->Log, (std::vector<std::string>{"static"}));  // only the list reacts
    std::filesystem::create_directories("screenshots");
    ScreenshotPNG("screenshots/combo_open.png");

    MoveMouse(40, 74);
    Pass();
    Press(true);
    Pass();  // the click on "green" closes the list; the combo was drawn before it
    EXPECT_FALSE(IsOpen());
    EXPECT_EQ(playfield->GuiLastObject, nullptr);
    EXPECT_EQ(combo->GetIndex(), 1);
    EXPECT_EQ(combo->GetText(), "green");
    EXPECT_EQ(combo->Changes, 0);
    Press(false);
    Pass(3);
    EXPECT_EQ(combo->Changes, 1);
    EXPECT_EQ(neighbour->Log.back(), "render");  // the page is live again

    Open();
    ChooseLine(1);  // the same line again
    Pass();
    EXPECT_EQ(combo->Changes, 1);
    EXPECT_FALSE(IsOpen());
}

TEST_F(ComboTest, ClearClosesTheListEmptiesTheFieldAndGivesThePageBack) {
    Pass();
    Open();
    ASSERT_TRUE(IsOpen());
    combo->Clear();
    EXPECT_FALSE(IsOpen());
    EXPECT_EQ(playfield->GuiLastObject, nullptr);
    EXPECT_EQ(combo->GetText(), "");
    EXPECT_EQ(combo->ScrollBox->Guilist.Count(), 0);
    neighbour->Log.clear();
    Pass();
    EXPECT_EQ(neighbour->Log, (std::vector<std::string>{"render"}));
    combo->AddText("only");
    EXPECT_EQ(combo->GetText(), "only");
}

TEST_F(ComboTest, AnEmptyComboOpensOntoAnEmptyListAndAGhostedOneDoesNotOpen) {
    combo->Clear();
    Pass();
    Open();
    EXPECT_TRUE(IsOpen());
    ClickAt(40, 60);  // no line there: still open, nothing chosen
    EXPECT_TRUE(IsOpen());
    EXPECT_EQ(combo->Changes, 0);
    combo->Clear();

    combo->Ghost = 1;
    Pass();
    Open();
    EXPECT_FALSE(IsOpen());
}
