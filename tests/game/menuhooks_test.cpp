// The game's side of the menu: the help pages and their arrows, the credit roll, the sound
// sliders' skin, the logo on every page, and QUIT. The menu runs headless as the game sets it
// up, on a game playfield whose director is left out (only the menu's own update runs).
#include "game/play/menuhooks.h"
#include "framework/gui/guipage.h"
#include "framework/media/resourcemanager.h"
#include "game/play/gameplayfield.h"
#include "game/startup/gamemain.h"
#include "interface/widgets/links.h"
#include "interface/widgets/look.h"
#include "interface/widgets/simple.h"
#include "interface/widgets/slider.h"
#include "platform/system.h"
#include "tests/support/menu_fixture.h"
#include "tests/support/pictures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>

namespace {

using platform::Argb;

// The game playfield as the menu sees it: the hooks under test, without the director.
class MenuOnlyGame : public TGamePlayfield {
public:
    // Calls the interface playfield's Update directly, skipping TGamePlayfield's, so only the menu
    // moves; the game start does nothing.
    int Update() override { return mTInterface_Playfield::Update(); }
    int OnGameStart() override { return 0; }
};

class MenuHooksTest : public menutest::MenuTest {
protected:
    void SetUp() override {
        MenuTest::SetUp();
        // The installation's pictures: help pages that differ in width, arrows in two colours.
        std::filesystem::create_directories("gfx/help");
        std::filesystem::create_directories("gfx/gui");
        // Each help page is 100 + n pixels wide, so a page's width tells which page is shown.
        for (int n = 0; n < kHelpPageCount; ++n)
            testsupport::WritePng("gfx/help/" + std::to_string(n) + ".png",
                                  testsupport::PixmapOf(100 + n, 40, [](int, int) { return Argb(255, 90, 90, 90); }));
        const auto arrow = [](const char* path, std::uint32_t colour) {
            testsupport::WritePng(path, testsupport::PixmapOf(24, 24, [colour](int, int) { return colour; }));
        };
        // Normal arrows are blue and mouse-over arrows green, so a screen grab shows which picture
        // is drawn.
        arrow("gfx/help/abck.png", Argb(255, 0, 0, 200));
        arrow("gfx/help/abckovr.png", Argb(255, 0, 200, 0));
        arrow("gfx/help/afwr.png", Argb(255, 0, 0, 200));
        arrow("gfx/help/afwrovr.png", Argb(255, 0, 200, 0));
        arrow("gfx/gui/slidersurfacebig.png", Argb(255, 40, 40, 40));
        arrow("gfx/gui/sliderbig.png", Argb(255, 80, 80, 80));
        arrow("gfx/gui/sliderbigmouseover.png", Argb(255, 120, 120, 120));

        // The start-up registers the widget pictures the menus ask for by path.
        oldResources = ResourceManager;
        ResourceManager = New<mTResourceManager>();
        for (const char* path :
             {"gfx/gui/slidersurfacebig.png", "gfx/gui/sliderbig.png", "gfx/gui/sliderbigmouseover.png"})
            ResourceManager->AddLast(path, "");

        // The fixture's own menu is removed so the game playfield built below is the only
        // interface running.
        menu->Remove();
        game = New<MenuOnlyGame>();
        game->Width = kScreenWidth;
        game->Height = kScreenHeight;
        game->AddLast(nullptr);
        game->MenuPosition = 50;
        game->WindowPosition = 63;
        game->GuiSurfaceAlpha = 0.75f;
        game->Flicker = 1;
        game->AutoButtonImage = 0;
        game->ButtonGameMode->Enabled = 0;
    }

    void TearDown() override {
        // The logo is a global that one test sets, so it is released before the game and the
        // resource manager go.
        LogoPicture.reset();
        game.reset();
        ResourceManager = oldResources;
        MenuTest::TearDown();
    }

    // The HELP window, opened from the main menu.
    void OpenHelp() {
        game->Start();
        Pass(2);
        Click(*game->ButtonHelp);
        // The help window is GUI page 0; the main menu is page 1.
        ASSERT_EQ(game->GuiPagePointer, 0);
    }
    // Returns the first THelpPicture in the help box's page 0, or null if there is none.
    std::shared_ptr<THelpPicture> HelpPicture() {
        for (const auto& item : *game->HelpBox->BoxPage(0))
            if (auto picture = std::dynamic_pointer_cast<THelpPicture>(item)) return picture;
        return nullptr;
    }
    // Finds the arrow on GUI page 0 whose Browse is -1 (back) or 1 (forward); null if neither is
    // there.
    std::shared_ptr<THelpButton> Arrow(int browse) {
        for (const auto& widget : *game->GuiPage(0))
            if (auto button = std::dynamic_pointer_cast<THelpButton>(widget); button && button->Browse == browse)
                return button;
        return nullptr;
    }

    std::shared_ptr<MenuOnlyGame> game;
    mTResourceManagerPtr oldResources;
};

TEST_F(MenuHooksTest, TheHelpArrowsTurnThePagesAndHideAtTheEnds) {
    OpenHelp();
    const auto picture = HelpPicture();
    const auto back = Arrow(-1), forward = Arrow(1);
    ASSERT_TRUE(picture && back && forward);
    const auto& box = *game->HelpBox;
    EXPECT_EQ(picture->x, 0);
    EXPECT_EQ(picture->y, 0);
    EXPECT_EQ(picture->Page, 0);
    EXPECT_EQ(platform::ImageWidth(picture->ImagePointer), 100);
    EXPECT_EQ(back->x, box.x + 22);
    // The 24-pixel-wide forward arrow mirrors the back arrow, 22 pixels in from the box's right
    // edge.
    EXPECT_EQ(forward->x, box.x + float(box.Width) - 24 - 22);
    EXPECT_EQ(back->y, box.y + 198);
    EXPECT_EQ(forward->y, box.y + 198);
    EXPECT_EQ(back->Blend, 4);
    EXPECT_EQ(back->Alpha, 1);

    // Visibility is only set during an update, so one pass is needed before it is read.
    Pass();
    EXPECT_EQ(back->Visible, 0);  // nothing before the first page
    EXPECT_EQ(forward->Visible, 1);
    for (int page = 1; page < kHelpPageCount; ++page) {
        Click(*forward);
        EXPECT_EQ(picture->Page, page);
        EXPECT_EQ(platform::ImageWidth(picture->ImagePointer), 100 + page);
        EXPECT_EQ(back->Visible, 1);
    }
    EXPECT_EQ(forward->Visible, 0);  // nothing after the last
    // A click on a hidden arrow leaves the page unchanged.
    Click(*forward);                 // where the hidden arrow was
    EXPECT_EQ(picture->Page, kHelpPageCount - 1);

    Click(*back);
    EXPECT_EQ(picture->Page, kHelpPageCount - 2);
    EXPECT_EQ(forward->Visible, 1);
    // Ten back clicks are more than the pages, so the page stops at 0 and does not go negative.
    for (int i = 0; i < 10; ++i) Click(*back);
    EXPECT_EQ(picture->Page, 0);
    EXPECT_EQ(back->Visible, 0);
}

TEST_F(MenuHooksTest, AnArrowLightsUpUnderThePointer) {
    OpenHelp();
    const auto forward = Arrow(1);
    ASSERT_TRUE(forward);
    // The arrows are 24 pixels square, so +12 is their centre.
    const int cx = int(forward->x) + 12, cy = int(forward->y) + 12;
    Pass();
    auto shot = GrabScreen();
    EXPECT_GT(platform::BlueOf(shot.Read(cx, cy)), 150);
    EXPECT_LT(platform::GreenOf(shot.Read(cx, cy)), 50);
    MoveMouse(float(cx), float(cy));
    Pass();
    shot = GrabScreen();
    EXPECT_GT(platform::GreenOf(shot.Read(cx, cy)), 150);
    EXPECT_LT(platform::BlueOf(shot.Read(cx, cy)), 50);
}

TEST_F(MenuHooksTest, TheLastPageByKeyboardHandsTheFocusToExit) {
    OpenHelp();
    const auto picture = HelpPicture();
    const auto forward = Arrow(1);
    ASSERT_TRUE(picture && forward);
    const auto page = game->GuiPage(0);
    // Reaching page 6 after kHelpPageCount - 2 presses makes 7 the last page.
    for (int i = 0; i < kHelpPageCount - 2; ++i) forward->OnMouseHit1();
    ASSERT_EQ(picture->Page, 6);
    page->KeyboardCurrentItem = forward;
    Press(menutest::kKeyEnter);
    EXPECT_EQ(picture->Page, 7);
    Pass();
    EXPECT_EQ(forward->Visible, 0);
    // Once the forward arrow is hidden after one update, keyboard focus has moved to the help
    // window's exit button.
    EXPECT_EQ(page->KeyboardCurrentItem, std::static_pointer_cast<mTGui>(game->ButtonHelpExit));
}

TEST_F(MenuHooksTest, HelpOpensOnTheFirstPageEveryTime) {
    OpenHelp();
    for (int i = 0; i < 5; ++i) Arrow(1)->OnMouseHit1();
    ASSERT_EQ(HelpPicture()->Page, 5);
    // Escape goes back to the main menu (page 1); reopening must rebuild the help window from page
    // 0.
    Press(menutest::kKeyEscape);
    ASSERT_EQ(game->GuiPagePointer, 1);
    Click(*game->ButtonHelp);
    EXPECT_EQ(HelpPicture()->Page, 0);
    EXPECT_EQ(platform::ImageWidth(HelpPicture()->ImagePointer), 100);
    int arrows = 0;
    for (const auto& widget : *game->GuiPage(0)) arrows += std::dynamic_pointer_cast<THelpButton>(widget) ? 1 : 0;
    // Exactly two arrows means reopening did not stack new arrows on top of the old ones.
    EXPECT_EQ(arrows, 2);  // the old ones went with the page
}

TEST_F(MenuHooksTest, TheCreditRollStartsBelowTheBoxAndEndsOnTheMainMenu) {
    game->Start();
    Pass(2);
    game->ButtonAbout->OnMouseHit1();
    ASSERT_EQ(game->GuiPagePointer, 0);
    auto& box = *game->CreditBox;
    // The roll moves 0.5 per update and stops at 780.
    EXPECT_EQ(box.OffsetY, 0.5f);
    EXPECT_EQ(box.StopY, 780);

    std::vector<std::shared_ptr<mTGuiTyperLink>> lines;
    for (const auto& item : *box.BoxPage(0))
        if (auto line = std::dynamic_pointer_cast<mTGuiTyperLink>(item)) lines.push_back(line);
    ASSERT_EQ(lines.size(), 20u);
    const int gaps[] = {0, 8, 0, 16, 0, 8, 0, 8, 0, 16, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    const bool heading[] = {true, false, true, false, true, false, true, false, true, false, true};
    float y = float(box.Height);  // the first line waits just below the visible area
    for (std::size_t i = 0; i < lines.size(); ++i) {
        SCOPED_TRACE(lines[i]->Text);
        const auto& line = *lines[i];
        EXPECT_EQ(line.y, y);
        y += float(lines[i]->GetHeight() + gaps[i]);
        EXPECT_EQ(line.MouseOverEnabled, 0);
        EXPECT_FALSE(line.Text.empty());
        EXPECT_NEAR(line.x + float(lines[i]->GetWidth()) / 2, float(box.Width) / 2, 1);
        // The first eleven lines alternate heading (even index) and name; headings use the text
        // font and colour, and the rest, including all thanked names, use the item font and
        // highlight colour.
        const bool isHeading = i < 11 && heading[i];
        EXPECT_EQ(line.Font, isHeading ? MenuTextFont : MenuItemFont);
        const MenuColor& colour = isHeading ? MenuTextColor : MenuHighlightColor;
        EXPECT_EQ(std::make_tuple(line.Red, line.Green, line.Blue),
                  std::make_tuple(colour.Red, colour.Green, colour.Blue));
    }
    EXPECT_EQ(lines[0]->Text.substr(lines[0]->Text.size() - 8), "PRESENTS");
    EXPECT_EQ(lines[2]->Text, "POWERED BY");
    EXPECT_EQ(lines[4]->Text, "CODING BY");
    EXPECT_EQ(lines[6]->Text, "GRAPHICS BY");
    EXPECT_EQ(lines[8]->Text, "MUSIC BY");
    EXPECT_NE(lines[10]->Text.find("LIKES TO THANK"), std::string::npos);
    std::vector<std::string> thanked;
    for (std::size_t i = 11; i < 20; ++i) thanked.push_back(lines[i]->Text);
    EXPECT_TRUE(std::is_sorted(thanked.begin(), thanked.end()));
    EXPECT_EQ(std::adjacent_find(thanked.begin(), thanked.end()), thanked.end());

    // 780 / 0.5 updates, then one more moves the camera past the end.
    Pass(1560);
    EXPECT_EQ(game->GuiPagePointer, 0);
    Pass();
    EXPECT_EQ(game->GuiPagePointer, 1);
    EXPECT_EQ(box.CameraY, 0);
}

TEST_F(MenuHooksTest, QuitEndsTheProgramAtOnce) {
    game->Start();
    // QUIT throws ProgramEnd at once, and the headless backend records exit code 0.
    EXPECT_THROW(game->ButtonQuit->OnMouseHit1(), platform::ProgramEnd);
    ASSERT_TRUE(platform::headless::RecordedEnd().has_value());
    EXPECT_EQ(*platform::headless::RecordedEnd(), 0);
}

TEST_F(MenuHooksTest, TheSoundSlidersWearTheBigSkin) {
    game->Start();
    for (const auto& slider : {game->MusicSlider, game->SfxSlider}) {
        ASSERT_TRUE(slider);
        EXPECT_EQ(slider->DefaultRender, 0);
        // Both sliders must use the same image objects that SetUp registered under these paths.
        EXPECT_EQ(slider->SurfaceImagePointer, ResourceManager->Image("gfx/gui/slidersurfacebig.png", -1));
        // Non-null, so the equality above cannot pass with two null pointers.
        EXPECT_TRUE(slider->SurfaceImagePointer);
        EXPECT_EQ(slider->SliderImagePointer, ResourceManager->Image("gfx/gui/sliderbig.png", -1));
        EXPECT_EQ(slider->SliderImageMouseOverPointer, ResourceManager->Image("gfx/gui/sliderbigmouseover.png", -1));
        EXPECT_EQ(std::make_pair(slider->SurfaceImageCorrectionX, slider->SurfaceImageCorrectionY),
                  std::make_pair(-30, -30));
        EXPECT_EQ(std::make_pair(slider->SliderImageCorrectionX, slider->SliderImageCorrectionY),
                  std::make_pair(-14, -14));
        EXPECT_EQ(slider->SliderImageGhostRed, 128);
        EXPECT_EQ(std::make_tuple(slider->TitleRed, slider->TitleGreen, slider->TitleBlue),
                  std::make_tuple(64.0f, 160.0f, 255.0f));
        EXPECT_EQ(std::make_tuple(slider->TextGhostRed, slider->TextGhostGreen, slider->TextGhostBlue),
                  std::make_tuple(32.0f, 80.0f, 128.0f));
    }
}

TEST_F(MenuHooksTest, TheLogoStandsOnEveryMenuPage) {
    LogoPicture = New<mTGuiPicture>();
    LogoPicture->ImagePointer = platform::CreateImage(platform::Pixmap(200, 100, Argb(255, 255, 255, 255)), 0);
    game->Start();
    EXPECT_TRUE(game->GuiPage(1)->Contains(LogoPicture));
    // Centred: 476 plus half of the 200-pixel width puts its middle at 576.
    EXPECT_FLOAT_EQ(LogoPicture->x, 476);             // centred
    // 768 × 0.29 = 222.72, minus half of the 100-pixel height gives about 172.7.
    EXPECT_NEAR(LogoPicture->y, 768 * 0.29 - 50, 1);  // its centre at 29 % of the height
    Pass(2);
    Click(*game->ButtonHelp);
    EXPECT_TRUE(game->GuiPage(0)->Contains(LogoPicture));
}

TEST_F(MenuHooksTest, APictureWithACaptionGoesIntoTheHelpBox) {
    OpenHelp();
    auto& box = *game->HelpBox;
    // The box is emptied first so the two added pairs are the only items.
    box.Clear(0);
    const auto image = platform::CreateImage(platform::Pixmap(40, 30, Argb(255, 255, 255, 255)), 0);
    game->HelpBoxAddSprite(image, "A POD", 10, 20, 30);
    game->HelpBoxAddSprite(image, "ANOTHER", 1, 2, 3);
    std::vector<std::shared_ptr<mTGui>> items(box.BoxPage(0)->begin(), box.BoxPage(0)->end());
    ASSERT_EQ(items.size(), 4u);
    const auto picture = std::dynamic_pointer_cast<mTGuiPicture>(items[0]);
    const auto caption = std::dynamic_pointer_cast<mTGuiText>(items[1]);
    ASSERT_TRUE(picture && caption);
    EXPECT_EQ(picture->ImagePointer, image);
    EXPECT_EQ(picture->x, float(box.Width / 2));
    // The 30-pixel picture is placed at the cursor plus half its height (15), with its caption
    // right below it at 30.
    EXPECT_EQ(picture->y, 15);
    EXPECT_EQ(caption->Text, "A POD");
    EXPECT_EQ(caption->y, 30);
    EXPECT_EQ(caption->Font, MenuItemFont);
    EXPECT_EQ(std::make_tuple(caption->Red, caption->Green, caption->Blue), std::make_tuple(10.0f, 20.0f, 30.0f));
    EXPECT_NEAR(caption->x + float(caption->GetWidth()) / 2, float(box.Width) / 2, 1);
    // Each picture-and-caption pair moves CursorY down by 30 + kIH, so the second picture sits at
    // that plus 15 and the cursor ends at twice that.
    EXPECT_EQ(items[2]->y, 30 + kIH + 15);
    EXPECT_EQ(box.CursorY, float(2 * (30 + kIH)));
}

}  // namespace
