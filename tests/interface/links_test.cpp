// Typing text links and buttons driven headless with a scripted pointer, buttons and keys: the
// typing over frames, the strict hit boxes, what a click, a held button, a right click and the
// confirm key return, the order of hooks and sounds, and the looks.
#include "interface/widgets/links.h"

#include "framework/system/input.h"
#include "tests/support/widget_fixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using platform::RedOf;
namespace headless = platform::headless;

// A widget that writes its hooks into the sound log (so hooks and sounds share one order) and
// keeps every text it draws.
template <class Base>
struct Logged : Base {
    std::vector<std::string>* Log = nullptr;
    std::vector<std::string> Drawn;
    int OnMouseOver() override { return Note("over"); }
    int OnMouseHit1() override { return Note("hit1"); }
    int OnMouseHit2() override { return Note("hit2"); }
    int DrawText_(const std::string& text, float x, float y) override {
        Drawn.push_back(text);
        return Base::DrawText_(text, x, y);
    }
    int Note(const std::string& what) {
        if (Log) Log->push_back(what);
        return 0;
    }
};
using Link = Logged<mTGuiTyperLink>;
using Link2 = Logged<mTGuiTyperLink2>;

platform::ImagePtr WhiteImage(int w, int h) { return platform::CreateImage(platform::Pixmap(w, h, 0xFFFFFFFFu), 0); }

class LinkTest : public widgettest::WidgetTest {
protected:
    template <class T>
    std::shared_ptr<T> AddLogged(float x, float y) {
        auto widget = Add<T>(x, y);
        widget->Log = &Sounds;
        return widget;
    }
    // A link holding the keyboard focus of its page.
    std::shared_ptr<Link> AddFocusedLink(const std::string& text) {
        playfield->GuiKeyboardSupportEnabled(0);
        auto link = AddLogged<Link>(10, 10);
        link->Text = text;
        link->GuiKeyboardSupportEnabled = 1;
        playfield->CurrentGuiPage()->KeyboardCurrentItem = link;
        return link;
    }
};

// Renders the widget directly (as the page walk does) with the playfield's widget origin.
int RenderAt(mTPlayfield& playfield, mTGui& widget) {
    double ox, oy;
    playfield.GuiOrigin(ox, oy);
    platform::SetOrigin(float(ox), float(oy));
    return widget.Render();
}

TEST_F(LinkTest, ALinkTypesOneCharacterPerDrawnFrame) {
    auto link = AddLogged<Link>(10, 10);
    link->Text = "QUIT";
    Pass(6);
    EXPECT_EQ(link->Drawn, (std::vector<std::string>{"", "Q", "QU", "QUI", "QUIT", "QUIT"}));

    // A shorter text pulls the typed count back; a longer one types on from there.
    link->Drawn.clear();
    link->Text = "GO";
    Pass();
    EXPECT_EQ(link->Index, 2);
    link->Text = "GONE";
    Pass(3);
    EXPECT_EQ(link->Drawn, (std::vector<std::string>{"GO", "GO", "GON", "GONE"}));

    // Putting it on a page restarts the typing; the front of a page does not.
    link->Remove();
    link->AddFirst(playfield.get(), 0);
    EXPECT_EQ(link->Index, 4);
    link->Remove();
    link->AddLast(playfield.get(), 0);
    EXPECT_EQ(link->Index, 0);
}

TEST_F(LinkTest, TheHitBoxIsTheWholeTextEvenWhileTyping) {
    auto link = AddLogged<Link>(100, 50);
    link->Text = "QUIT";    // 48 x 20 in the default font: the box is x 100..148, y 50..70, edges out
    playfield->ScaleX = 2;  // on screen: x 200..296
    struct Case {
        float mx, my;
        int result;
    } cases[] = {{200, 60, 0}, {201, 60, 3}, {295, 60, 3}, {296, 60, 0},
                 {250, 50, 0}, {250, 51, 3}, {250, 69, 3}, {250, 70, 0}};
    for (const auto& c : cases) {
        MoveMouse(c.mx, c.my);
        link->Index = 0;  // nothing typed yet
        EXPECT_EQ(RenderAt(*playfield, *link), c.result) << c.mx << "," << c.my;
    }
}

TEST_F(LinkTest, AClickGivesOneOnceThenThreeWhileHeldWithHooksAndSoundsInOrder) {
    auto link = AddLogged<Link>(10, 10);
    link->Text = "START";
    MoveMouse(20, 20);
    headless::SetMouseButton(1, true);
    EXPECT_EQ(RenderAt(*playfield, *link), 1);
    EXPECT_EQ(Sounds, (std::vector<std::string>{"over", "hit1", "click", "hover"}));
    Sounds.clear();
    EXPECT_EQ(RenderAt(*playfield, *link), 3);
    EXPECT_EQ(RenderAt(*playfield, *link), 3);
    EXPECT_EQ(Sounds, (std::vector<std::string>{"over", "over"}));  // the hover sound played once
    headless::SetMouseButton(1, false);
    EXPECT_EQ(RenderAt(*playfield, *link), 3);
    headless::SetMouseButton(1, true);
    EXPECT_EQ(RenderAt(*playfield, *link), 1);

    // Leaving and coming back plays the hover sound again.
    Sounds.clear();
    headless::SetMouseButton(1, false);
    MoveMouse(600, 400);
    EXPECT_EQ(RenderAt(*playfield, *link), 0);
    MoveMouse(20, 20);
    EXPECT_EQ(RenderAt(*playfield, *link), 3);
    EXPECT_EQ(Sounds, (std::vector<std::string>{"over", "hover"}));
}

TEST_F(LinkTest, OnlyTheTypingLinkTakesARightClick) {
    auto link = AddLogged<Link>(10, 10);
    link->Text = "LINK";
    auto link2 = AddLogged<Link2>(10, 100);
    link2->Text = "LINK";
    auto button = Add<Logged<mTGuiButton>>(10, 200);
    button->Log = &Sounds;
    button->ImagePointer = WhiteImage(40, 20);
    headless::SetMouseButton(2, true);

    MoveMouse(20, 20);
    EXPECT_EQ(RenderAt(*playfield, *link), 2);
    EXPECT_EQ(Sounds, (std::vector<std::string>{"over", "hit2", "right click", "hover"}));
    EXPECT_EQ(RenderAt(*playfield, *link), 3);  // held: once

    headless::SetMouseButton(2, false);
    headless::SetMouseButton(2, true);
    for (auto [widget, y] : {std::pair<mTGui*, float>{link2.get(), 110}, {button.get(), 210}}) {
        Sounds.clear();
        MoveMouse(20, y);
        EXPECT_EQ(RenderAt(*playfield, *widget), 3);
        EXPECT_EQ(Sounds, (std::vector<std::string>{"over", "hover"}));
    }
}

TEST_F(LinkTest, NothingReactsWhileThePageFadesAndTheNormalLookIsDrawn) {
    auto link = AddLogged<Link>(10, 10);
    link->Text = "LINK";
    link->Index = 4;
    auto skinned = Add<mTGuiSkinnedButton>(10, 100);
    skinned->ImagePointer = WhiteImage(40, 20);
    headless::SetMouseButton(1, true);
    for (float fade : {0.5f, 0.999f}) {
        playfield->GuiColorFade = fade;
        MoveMouse(20, 20);
        EXPECT_EQ(RenderAt(*playfield, *link), 0);
        MoveMouse(20, 110);
        EXPECT_EQ(RenderAt(*playfield, *skinned), 0);
    }
    EXPECT_EQ(Sounds, std::vector<std::string>{});
    int r, g, b;
    platform::GetColor(r, g, b);
    EXPECT_EQ(r, int(255 * 0.999f));  // the skinned button's normal look, faded
}

TEST_F(LinkTest, AFocusedLinkFiresOnTheConfirmKeyWhileThePointerIsElsewhere) {
    auto link = AddFocusedLink("OPTIONS");
    ASSERT_EQ(GuiMouseMode, 1);
    EXPECT_EQ(RenderAt(*playfield, *link), 3);
    Sounds.clear();
    headless::SetKey(playfield->GuiKeyConfirm, true);
    EXPECT_EQ(RenderAt(*playfield, *link), 1);
    EXPECT_EQ(Sounds, (std::vector<std::string>{"over", "click", "hit1"}));  // the key path sounds first
    EXPECT_EQ(RenderAt(*playfield, *link), 3);
}

// Press and release within one pump (a touchpad tap, a synthetic click), the pointer arriving in
// the same pump: the link and the button each act once, drawn frame after frame as the run loop
// does (widgets ask for the mouse while they are drawn).
TEST_F(LinkTest, AClickWithinOnePumpActsOnceOnALinkAndAButton) {
    auto link = AddLogged<Link>(10, 10);
    link->Text = "START";
    auto button = Add<Logged<mTGuiButton>>(10, 200);
    button->Log = &Sounds;
    button->ImagePointer = WhiteImage(40, 20);
    for (auto [widget, y] : {std::pair<mTGui*, float>{link.get(), 20}, {button.get(), 210}}) {
        Sounds.clear();
        MoveMouse(20, y);
        headless::TapMouseButton(1);
        Frame(4);
        EXPECT_EQ(CountSounds("hit1"), 1) << (widget == link.get() ? "link" : "button");
        EXPECT_FALSE(platform::MouseDown(1));
    }
}

TEST_F(LinkTest, AConfirmKeyTappedWithinOnePumpActsOnceOnTheFocusedLink) {
    AddFocusedLink("OPTIONS");
    Frame();
    Sounds.clear();
    headless::TapKey(playfield->GuiKeyConfirm);
    Frame(4);
    EXPECT_EQ(CountSounds("hit1"), 1);
    EXPECT_EQ(CountSounds("click"), 1);
}

TEST_F(LinkTest, ALinkWithoutMouseOverNeverReacts) {
    auto link = AddLogged<Link>(10, 10);
    link->Text = "TITLE";
    link->MouseOverEnabled = 0;
    MoveMouse(20, 20);
    headless::SetMouseButton(1, true);
    EXPECT_EQ(RenderAt(*playfield, *link), 0);
    EXPECT_EQ(Sounds, std::vector<std::string>{});
}

TEST_F(LinkTest, TheVariantRetypesOnEveryNewHoverDimmedUntilTyped) {
    auto link = AddLogged<Link2>(10, 10);
    link->Text = "AB";
    link->MouseOverRed = 200;
    Pass(3);
    ASSERT_EQ(link->Index, 2);
    int r, g, b;
    MoveMouse(20, 20);
    RenderAt(*playfield, *link);  // the first hover after it was away: typing starts again
    platform::GetColor(r, g, b);
    EXPECT_EQ(r, 150);
    EXPECT_EQ(link->Drawn.back(), "");
    RenderAt(*playfield, *link);
    RenderAt(*playfield, *link);
    EXPECT_EQ(link->Drawn.back(), "AB");
    platform::GetColor(r, g, b);
    EXPECT_EQ(r, 200);
    RenderAt(*playfield, *link);  // staying on it does not retype
    EXPECT_EQ(link->Drawn.back(), "AB");
    MoveMouse(600, 400);
    RenderAt(*playfield, *link);
    MoveMouse(20, 20);
    RenderAt(*playfield, *link);
    EXPECT_EQ(link->Drawn.back(), "");
}

TEST_F(LinkTest, SkinnedButtonReactsOnlyInsideItsMargins) {
    auto button = Add<mTGuiSkinnedButton>(0, 0);
    button->ImagePointer = WhiteImage(100, 30);
    button->MouseOverCorrectionLeft = 10;
    button->MouseOverCorrectionRight = 10;
    button->MouseOverCorrectionTop = 5;
    button->MouseOverCorrectionBottom = 5;
    struct Case {
        float mx, my;
        int result;
    } cases[] = {{10, 15, 0}, {11, 15, 3}, {89, 15, 3}, {90, 15, 0}, {50, 5, 0}, {50, 6, 3}, {50, 24, 3}, {50, 25, 0}};
    for (const auto& c : cases) {
        MoveMouse(c.mx, c.my);
        EXPECT_EQ(RenderAt(*playfield, *button), c.result) << c.mx << "," << c.my;
    }
}

TEST_F(LinkTest, SkinnedButtonSwapsItsImageWhileHovered) {
    auto button = Add<mTGuiSkinnedButton>(10, 10);
    button->ImagePointer = WhiteImage(40, 20);
    Pass();
    EXPECT_EQ(LitBox(Screen()).Count, 40 * 20);
    MoveMouse(20, 20);
    Pass();
    EXPECT_EQ(LitBox(Screen()).Count, 0);  // no mouse-over image: nothing while hovered
    button->ImagePointerMouseOver = WhiteImage(30, 10);
    Pass();
    EXPECT_EQ(LitBox(Screen()).Count, 30 * 10);
}

TEST_F(LinkTest, ButtonIsHalfTransparentUntilHoveredAndAGhostIsDarker) {
    auto button = Add<mTGuiButton>(10, 10);
    button->ImagePointer = WhiteImage(40, 20);
    Pass();
    const int normal = RedOf(Screen().Read(20, 20));
    EXPECT_NEAR(normal, 128, 1);
    MoveMouse(20, 20);
    Pass();
    EXPECT_EQ(RedOf(Screen().Read(20, 20)), 255);
    EXPECT_EQ(button->MouseOverCache, 3);
    button->Ghost = 1;
    Pass();
    EXPECT_LT(RedOf(Screen().Read(20, 20)), normal);
    EXPECT_EQ(button->RenderStatic(), 0);
}

TEST_F(LinkTest, ButtonsWithoutAnImageStayHarmless) {
    auto button = Add<mTGuiButton>(10, 10);
    button->ImagePointer = nullptr;
    auto skinned = Add<mTGuiSkinnedButton>(10, 10);
    MoveMouse(10, 10);
    Pass();
    EXPECT_EQ(LitBox(Screen()).Count, 0);
    EXPECT_EQ(std::vector<int>({button->GetWidth(), skinned->GetHeight()}), std::vector<int>({0, 0}));
}

}  // namespace
