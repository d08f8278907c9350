// Menu actions run inside the render walk: a link whose action clears its own page (and builds it
// afresh, or switches to another page) must leave the walk safe. No widget is used after its page
// let it go, every widget still on the page is drawn exactly once, and widgets taken off ahead of
// the walk are not drawn.
#include "interface/widgets/links.h"

#include "tests/support/widget_fixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

namespace headless = platform::headless;

std::vector<std::string>* drawLog = nullptr;

struct Entry : mTGuiTyperLink {
    std::function<void()> Action;
    int Render() override {
        if (drawLog) drawLog->push_back(Text);
        return mTGuiTyperLink::Render();
    }
    int RenderStatic() override {
        if (drawLog) drawLog->push_back("static " + Text);
        return mTGuiTyperLink::RenderStatic();
    }
    int OnMouseHit1() override {
        if (Action) Action();
        return 0;
    }
};

class PageWalkTest : public widgettest::WidgetTest {
protected:
    void SetUp() override {
        WidgetTest::SetUp();
        drawLog = &drawn;
        playfield->SetGuiPages(2);
    }
    void TearDown() override {
        drawLog = nullptr;
        WidgetTest::TearDown();
    }
    // An entry on the page, held only by the page (the test keeps a weak link).
    std::weak_ptr<Entry> Make(const std::string& text, float y, int page = 0) {
        auto entry = Add<Entry>(0, y, page);
        entry->Text = text;
        return entry;
    }
    void ClickAt(float x, float y) {
        MoveMouse(x, y);
        headless::SetMouseButton(1, true);
        Pass();
        headless::SetMouseButton(1, false);
    }
    std::vector<std::string> drawn;
};

TEST_F(PageWalkTest, AnEntryThatClearsAndRebuildsItsOwnPage) {
    auto first = Make("CLEAR", 0);
    auto second = Make("OLD", 40);
    first.lock()->Action = [this] {
        playfield->ClearGui(1, -1);
        Make("NEW1", 0);
        Make("NEW2", 40);
    };
    ClickAt(10, 10);
    // The old page's widgets went before their turn; the new ones are drawn once, none skipped.
    EXPECT_EQ(drawn, (std::vector<std::string>{"CLEAR", "NEW1", "NEW2"}));
    EXPECT_TRUE(first.expired());  // released once the walk let go of it
    EXPECT_TRUE(second.expired());
    drawn.clear();
    Pass();
    EXPECT_EQ(drawn, (std::vector<std::string>{"NEW1", "NEW2"}));
}

TEST_F(PageWalkTest, AnEntryInTheMiddleThatClearsItsPageAndSwitchesToAnother) {
    Make("ABOVE", 0);
    auto middle = Make("OPTIONS", 40);
    Make("BELOW", 80);
    Make("BACK", 0, 1);
    middle.lock()->Action = [this] {
        playfield->SetGuiPage(1, nullptr);
        playfield->ClearGui(1, 0);
    };
    ClickAt(10, 50);
    EXPECT_EQ(drawn, (std::vector<std::string>{"ABOVE", "OPTIONS"}));
    EXPECT_TRUE(middle.expired());
    drawn.clear();
    Pass();
    EXPECT_EQ(drawn, (std::vector<std::string>{"BACK"}));
}

TEST_F(PageWalkTest, AnEntryThatRemovesItselfAndTheNextKeepsTheRestOfThePage) {
    auto self = Make("SELF", 0);
    auto next = Make("NEXT", 40);
    Make("LAST", 80);
    self.lock()->Action = [self, next] {
        self.lock()->Remove();
        next.lock()->Remove();
    };
    ClickAt(10, 10);
    EXPECT_EQ(drawn, (std::vector<std::string>{"SELF", "LAST"}));
    EXPECT_TRUE(self.expired());
    EXPECT_TRUE(next.expired());
}

TEST_F(PageWalkTest, TheLastObjectClearingThePageItTakesOver) {
    Make("ENTRY", 0);
    auto list = Make("LIST", 40);
    playfield->GuiLastObject = list.lock();
    list.lock()->Action = [this] {
        playfield->GuiLastObject = nullptr;
        playfield->ClearGui(1, -1);
    };
    ClickAt(10, 50);
    EXPECT_EQ(drawn, (std::vector<std::string>{"static ENTRY", "LIST"}));
    EXPECT_TRUE(list.expired());
    drawn.clear();
    Pass();
    EXPECT_EQ(drawn, std::vector<std::string>{});
}

}  // namespace
