// The one-line input field fed from the character queue, one character per drawn frame: one table
// of limits and typed characters against the text and the hook counts, the upper-case step, the
// blinking cursor and the looks that take no input.
#include "interface/widgets/input_field.h"

#include "tests/support/widget_fixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

namespace headless = platform::headless;

struct CountingInput : mTGuiInput {
    int Changes = 0, Enters = 0;
    std::vector<std::string> SeenByOnChange;
    std::vector<std::string> Drawn;
    int OnChange() override {
        ++Changes;
        SeenByOnChange.push_back(Text);
        return 0;
    }
    int OnEnter() override { return ++Enters, 0; }
    int DrawText_(const std::string& text, float x, float y) override {
        Drawn.push_back(text);
        return mTGuiInput::DrawText_(text, x, y);
    }
};

class InputTest : public widgettest::WidgetTest {
protected:
    // Queues the characters and draws the page once per character (one is taken per frame).
    void Type(const std::string& chars) {
        for (unsigned char ch : chars) headless::TypeChar(ch);
        Pass(int(chars.size()));
    }
};

TEST_F(InputTest, TypedCharactersAgainstTheLimitsAndHooks) {
    struct Case {
        int charCount, width;
        std::string typed;
        std::string text;
        int changes, enters;
    } cases[] = {
        {3, 320, "ABCD", "ABC", 3, 0},  // the fourth is dropped
        {3, 320, "AB\bC", "AC", 4, 0},  // backspace shortens the text: a change
        {0, 320, "\b\b", "", 0, 0},     // backspace on an empty field
        {0, 320,
         "AB\x1b"
         "C",
         "ABC", 3, 0},                     // Esc never changes the text
        {0, 320, "AB\rC\r", "ABC", 3, 2},  // Enter adds nothing and keeps the text
        {0, 320, "A\b\bB", "B", 2, 0},     // emptying calls nothing; typing again does
        {0, 320,
         "A\nB\tC\x7f\x85"
         "D",
         "ABCD", 4, 0},                            // other control characters are never taken
        {0, 320, "\xe9t\xe9", "\xe9t\xe9", 3, 0},  // Latin-1 letters are
        {0, 36, "ABCDE", "ABC", 3, 0},             // 12 pixels a character: narrower than 36 takes one more
        {0, 37, "ABCDE", "ABCD", 4, 0},            // the last one may pass the width
        {0, 0, "AB", "", 0, 0},
    };
    for (const auto& c : cases) {
        auto field = Add<CountingInput>(10, 10);
        field->CharCount = c.charCount;
        field->Width = c.width;
        Type(c.typed);
        EXPECT_EQ(field->Text, c.text) << c.typed;
        EXPECT_EQ(field->Changes, c.changes) << c.typed;
        EXPECT_EQ(field->Enters, c.enters) << c.typed;
        field->Remove();
    }
}

TEST_F(InputTest, UpperCaseComesAfterTheHookSawTheCharacterAsTyped) {
    auto field = Add<CountingInput>(10, 10);
    field->UpperCase = 1;
    Type("ab");
    EXPECT_EQ(field->SeenByOnChange, (std::vector<std::string>{"a", "Ab"}));
    EXPECT_EQ(field->Text, "AB");
    Pass(3);
    EXPECT_EQ(field->Changes, 2);
}

TEST_F(InputTest, TheCursorShowsForCursorTimeFramesAndHidesForOneMore) {
    auto field = Add<CountingInput>(10, 10);
    field->Text = "X";
    Pass(2 * 41);
    ASSERT_EQ(field->Drawn.size(), 82u);
    for (std::size_t frame = 0; frame < field->Drawn.size(); ++frame)
        EXPECT_EQ(field->Drawn[frame], frame % 41 < 20 ? "X|" : "X") << frame;

    field->Drawn.clear();
    field->CursorTime = 1;
    field->CursorTimer = 0;
    Pass(6);
    EXPECT_EQ(field->Drawn, (std::vector<std::string>{"X|", "X", "X", "X|", "X", "X"}));
}

TEST_F(InputTest, GhostAndStaticLooksTakeNoInput) {
    auto field = Add<CountingInput>(10, 10);
    headless::TypeChar('A');
    field->Ghost = 1;
    Pass();
    playfield->GuiLastObject = Add<mTGuiInput>(10, 100);
    field->Ghost = 0;
    Pass();
    EXPECT_EQ(field->Drawn, (std::vector<std::string>{"", ""}));
    EXPECT_EQ(field->CursorTimer, 0);
    EXPECT_EQ(field->Text, "");
    EXPECT_EQ(std::dynamic_pointer_cast<mTGuiInput>(playfield->GuiLastObject)->Text, "A");
}

TEST_F(InputTest, AnEmptyFieldCentresOnThePoint) {
    auto field = Add<mTGuiInput>(0, 0);
    field->MidPosx(50);
    field->MidPosy(50);
    EXPECT_EQ(std::vector<float>({field->x, field->y}), std::vector<float>({320, 230}));  // 20 high
    field->Text = "ABCD";
    field->MidPosx(50);
    EXPECT_EQ(field->x, 296);
}

}  // namespace
