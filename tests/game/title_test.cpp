// The real title, rendered through the whole game's start-up: the logo over the scrolling backdrop
// with the main menu, written to build/screenshots/title.png for people to look at.
#include "framework/files/container.h"
#include "framework/files/scenefiles.h"
#include "framework/media/images.h"
#include "framework/scene/engine.h"
#include "framework/settings.h"
#include "interface/widgets/simple.h"
#include "platform/codecs/png.h"
#include "tests/support/game_harness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace {

// Pixels of the rectangle that differ between the two pictures.
int DifferingPixels(const platform::Pixmap& a, const platform::Pixmap& b, int x0, int y0, int w, int h) {
    int count = 0;
    for (int y = std::max(0, y0); y < std::min(a.Height, y0 + h); ++y)
        for (int x = std::max(0, x0); x < std::min(a.Width, x0 + w); ++x) {
            const std::size_t at = std::size_t(y) * std::size_t(a.Width) + std::size_t(x);
            if (a.Pixels[at] != b.Pixels[at]) ++count;
        }
    return count;
}

TEST(Title, ShowsTheLogoOverTheBackdropWithTheMenu) {
    const auto screenshots = std::filesystem::current_path() / "screenshots";
    gametest::GameHarness game;
    game.Boot();
    game.Pass(60);  // the title has faded in
    ASSERT_EQ(game.Mode(), TDirectorMode::kTitle);

    EngineRender();
    const platform::Pixmap title = GrabScreen();
    std::filesystem::create_directories(screenshots);
    EXPECT_TRUE(platform::SavePng(title, (screenshots / "title.png").string()));

    // The same frame drawn again without the logo: its area must lose a good part of its pixels.
    ASSERT_TRUE(LogoPicture && LogoPicture->ImagePointer) << "the logo picture was not loaded";
    ASSERT_TRUE(game.MenuShows(LogoPicture)) << "the logo is not on the title's page";
    const int x = int(game.Playfield().x + LogoPicture->x), y = int(game.Playfield().y + LogoPicture->y);
    const int w = LogoPicture->GetWidth(), h = LogoPicture->GetHeight();
    ASSERT_GT(w * h, 0);
    const float alpha = LogoPicture->Alpha;
    LogoPicture->Alpha = 0;
    EngineRender();
    const platform::Pixmap without = GrabScreen();
    LogoPicture->Alpha = alpha;
    EXPECT_GT(DifferingPixels(title, without, x, y, w, h), w * h / 10) << "the logo's area is empty";

    // The backdrop reaches across the whole screen: every fifth of its width shows stars.
    for (int band = 0; band < 5; ++band) {
        int lit = 0;
        for (int py = 0; py < title.Height; ++py)
            for (int px = band * title.Width / 5; px < (band + 1) * title.Width / 5; ++px) {
                const std::uint32_t p = title.Read(px, py);
                if (platform::RedOf(p) + platform::GreenOf(p) + platform::BlueOf(p) > 150) ++lit;
            }
        EXPECT_GT(lit, 200) << "the backdrop leaves band " << band << " of the title dark";
    }
}

// Pixels of the rectangle brighter than a dark sky.
int LitPixels(const platform::Pixmap& picture, int x0, int y0, int w, int h) {
    int lit = 0;
    for (int y = std::max(0, y0); y < std::min(picture.Height, y0 + h); ++y)
        for (int x = std::max(0, x0); x < std::min(picture.Width, x0 + w); ++x) {
            const std::uint32_t p = picture.Read(x, y);
            if (platform::RedOf(p) + platform::GreenOf(p) + platform::BlueOf(p) > 150) ++lit;
        }
    return lit;
}

// Full screen on a display that offers none of the modes the game lists: the game takes the
// desktop's own, 1920 wide. From the title's camera a layer's turn of the world then ends inside
// the playfield (the star field's at about x = 1680); the world goes on there with the same turn,
// so each star field (the title's and the one of play) reaches the playfield's right edge.
TEST(Title, EveryStarFieldSpansAPlayfieldWiderThanItsTurn) {
    gametest::GameOptions options;
    options.DesktopWidth = 1920;
    options.DesktopHeight = 1080;
    options.Modes = {platform::DisplayMode{1920, 1080, 32, 60}};
    options.Screen = {false, 1920, 1080};
    gametest::GameHarness game(options);
    game.Boot();
    game.Pass(60);
    ASSERT_EQ(game.Mode(), TDirectorMode::kTitle);
    TGamePlayfield& playfield = game.Playfield();
    ASSERT_EQ(playfield.Width, 1920);
    const int top = int(playfield.y), height = playfield.Height;

    std::vector<byte> enabled;
    for (int n = 0; n < kGameSceneLayerCount; ++n) enabled.push_back(SceneLayer(n)->Enabled);
    const bool guiShown = playfield.GuiEnabled != 0;
    playfield.GuiEnabled = 0;
    for (const int field : {0, 1}) {
        SCOPED_TRACE("scene layer " + std::to_string(field));
        for (int n = 0; n < kGameSceneLayerCount; ++n) SceneLayer(n)->Enabled = n == field;
        EngineRender();
        const platform::Pixmap picture = GrabScreen();
        ASSERT_EQ(picture.Width, 1920);
        // Every eighth of the width, the last one included, shows as many stars as the first.
        const int first = LitPixels(picture, 0, top, 240, height);
        ASSERT_GT(first, 200);
        for (int band = 1; band < 8; ++band)
            EXPECT_GT(LitPixels(picture, band * 240, top, 240, height), first / 2) << "band " << band << " is dark";
    }
    for (int n = 0; n < kGameSceneLayerCount; ++n) SceneLayer(n)->Enabled = enabled[std::size_t(n)];
    playfield.GuiEnabled = guiShown ? 1 : 0;
}

// START clicked in the video settings window, then the pointer lands on OPTIONS and clicks within
// one pump, with no frame in which a widget saw the button up since START: OPTIONS opens at once.
TEST(Title, TheFirstClickOnAnEntryAfterStartActs) {
    gametest::GameHarness game;
    game.Boot();
    TGamePlayfield& menu = game.Playfield();
    ASSERT_GE(game.StepUntil([&] { return menu.GuiAlphaFade >= 1 && menu.OffsetGuiAlphaFade == 0; }, 200), 0);
    ASSERT_TRUE(game.MenuShows(menu.ButtonSettings)) << "OPTIONS is not on the title's menu";
    ASSERT_EQ(menu.GuiPagePointer, 1);
    mTGui& options = *menu.ButtonSettings;
    platform::headless::SetMousePosition(menu.x + options.x + float(options.GetWidth()) / 2,
                                         menu.y + options.y + float(options.GetHeight()) / 2);
    platform::headless::TapMouseButton(1);
    game.Frame(3);
    EXPECT_EQ(menu.GuiPagePointer, 2) << "the first click on OPTIONS was lost";
}

// A click pressed while a frame is presented and released after the next pass's update asked for
// the mouse, before the entry is drawn (a busy machine: the release comes after the pass's only
// update, or between two updates of one pass) acts in that render: OPTIONS on the title, then
// CHECK FOR UPDATES on OPTIONS.
TEST(Title, AClickReleasedBeforeTheEntryIsDrawnActs) {
    gametest::GameHarness game;
    game.Boot();
    TGamePlayfield& menu = game.Playfield();
    const auto click = [&](mTGui& entry, int updatesAfterRelease) {
        platform::headless::SetMousePosition(menu.x + entry.x + float(entry.GetWidth()) / 2,
                                             menu.y + entry.y + float(entry.GetHeight()) / 2);
        game.Frame();  // the entry lights up under the pointer
        platform::headless::SetMouseButton(1, true);
        game.Step();
        platform::headless::ReleaseMouseButton(1);
        game.Step(updatesAfterRelease);
        EngineRender();
        EngineFlip();
    };
    for (const auto& [name, updatesAfterRelease] :
         {std::pair<const char*, int>{"released after the pass's update", 0}, {"released between two updates", 1}}) {
        SCOPED_TRACE(name);
        game.BackToTitle();
        ASSERT_GE(game.StepUntil([&] { return menu.GuiAlphaFade >= 1 && menu.OffsetGuiAlphaFade == 0; }, 200), 0);
        ASSERT_TRUE(game.MenuShows(menu.ButtonSettings));
        click(*menu.ButtonSettings, updatesAfterRelease);
        ASSERT_EQ(menu.GuiPagePointer, 2) << "the click on OPTIONS was lost";
        game.Frame(2);
        ASSERT_TRUE(game.MenuShows(menu.ButtonUpdateManager)) << "no CHECK FOR UPDATES on OPTIONS";
        click(*menu.ButtonUpdateManager, updatesAfterRelease);
        EXPECT_NE(PendingMenuExit(), nullptr) << "the click on CHECK FOR UPDATES was lost";
        ClearMenuExit();
        CurrentEngine->RunStop = 0;
        menu.BackToMainMenu();
    }
}

// A right press on LEVEL START, the pointer taken off it and the button let go where no entry asks
// for it: the engine forgets that press, so a right-click made as the pointer lands back on LEVEL
// START (within one pump, no frame in which the entry saw the button up) steps the level down
// again. Levels up to 5 are on record, so each right-click shows: 1 wraps to 5, then 4.
TEST(Title, ARightClickLetGoOffLevelStartLeavesTheNextOneActing) {
    gametest::GameHarness game;
    game.Boot();
    ASSERT_EQ(SaveLevelProgress(ResourcePassword, 5), 0);
    ASSERT_EQ(LevelProgress, 5);
    TGamePlayfield& menu = game.Playfield();
    const auto faded = [&] { return menu.GuiAlphaFade >= 1 && menu.OffsetGuiAlphaFade == 0; };
    ASSERT_GE(game.StepUntil(faded, 200), 0);
    game.Click(*menu.ButtonSettings);
    ASSERT_EQ(menu.GuiPagePointer, 2) << "OPTIONS did not open";
    ASSERT_GE(game.StepUntil(faded, 200), 0);
    game.Frame(2);
    ASSERT_TRUE(game.MenuShows(menu.ButtonLevelStart)) << "no LEVEL START on OPTIONS";
    ASSERT_EQ(StartLevel, 1);

    mTInterface_LevelStart& entry = *menu.ButtonLevelStart;
    const auto pointAtEntry = [&] {
        platform::headless::SetMousePosition(menu.x + entry.x + float(entry.GetWidth()) / 2,
                                             menu.y + entry.y + float(entry.GetHeight()) / 2);
    };

    pointAtEntry();
    game.Frame();  // the entry lights up under the pointer
    platform::headless::SetMouseButton(2, true);
    game.Frame();
    ASSERT_EQ(StartLevel, 5) << "the first right-click on LEVEL START did not act";
    platform::headless::SetMousePosition(2, 2);  // the window's corner: no entry there
    game.Frame();
    platform::headless::ReleaseMouseButton(2);
    game.Frame(3);
    ASSERT_EQ(StartLevel, 5);

    pointAtEntry();
    platform::headless::SetMouseButton(2, true);
    game.Frame();
    platform::headless::ReleaseMouseButton(2);
    game.Frame();
    EXPECT_EQ(StartLevel, 4) << "the right-click after one let go off the entry was lost";
    EXPECT_EQ(entry.Text, "LEVEL START: 4");
}

}  // namespace
