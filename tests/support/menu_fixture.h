// A headless menu for tests: open graphics of 1152 x 768 (the game's window), one engine and a
// stand-in game playfield derived from the menu, set up as the game sets it up (fonts with fixed
// metrics, the game's separator picture from the generated data, the game's eight labelled
// controls, one player), a private data folder and an empty high-score table. Pass() runs one
// engine update and one render, as the run loop does.
#pragma once
#include "framework/files/highscore.h"
#include "framework/files/playerprofile.h"
#include "framework/gui/guipage.h"
#include "framework/media/images.h"
#include "framework/media/resourcemanager.h"
#include "framework/media/spriteimage.h"
#include "framework/scene/engine.h"
#include "framework/settings.h"
#include "framework/system/environment.h"
#include "framework/system/input.h"
#include "interface/menu/boxes.h"
#include "interface/menu/control_editors.h"
#include "interface/menu/entries.h"
#include "interface/menu/highscore_board.h"
#include "interface/menu/menu_playfield.h"
#include "interface/menu/menu_style.h"
#include "platform/codecs/png.h"
#include "platform/font.h"
#include "platform/graphics.h"
#include "platform/headless.h"
#include "platform/input.h"
#include "platform/process.h"

#include "tests/support/framework_state.h"
#include "tests/support/game_data.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <memory>
#include <string>

namespace menutest {

// The built-in font's glyphs with a chosen line height and advance, so layouts have known numbers.
class FixedFont : public platform::Font {
public:
    FixedFont(int height, int advance) : height_(height) {
        const auto base = platform::DefaultFont();
        for (int c = 0; c < 256; ++c) {
            if (const platform::Glyph* g = base->GetGlyph(std::uint8_t(c))) {
                glyphs_[std::size_t(c)] = *g;
                glyphs_[std::size_t(c)].Advance = float(advance);
                known_[std::size_t(c)] = true;
            }
        }
    }
    int Height() const override { return height_; }
    const platform::Glyph* GetGlyph(std::uint8_t ch) override { return known_[ch] ? &glyphs_[ch] : nullptr; }

private:
    int height_;
    std::array<platform::Glyph, 256> glyphs_{};
    std::array<bool, 256> known_{};
};

// The game's side of the menu, reduced to counting its hooks and filling the boxes.
class StandInGame : public mTInterface_Playfield {
public:
    int GameStarts = 0, Helps = 0, Abouts = 0, Quits = 0, Skins = 0, Inits = 0, CreditStops = 0;
    bool FadeOnStart = false;

    int Init() override {
        ++Inits;
        return mTInterface_Playfield::Init();
    }
    int OnGameStart() override {
        ++GameStarts;
        if (FadeOnStart) {
            OffsetGuiAlphaFade = -0.25f;
            GuiPageAfterFadeOutDone = 0;
        }
        return 0;
    }
    int OnHelp() override {
        ++Helps;
        HelpBox->AddText("SAVE THE PODS, COLLECT WEAPONS AND KILL THE INVADERS!", MenuTextFont, 3, 1, 144, 224, 255, 0);
        HelpBox->AddText(
            "Fly with the cursor keys; M fires the guns, COMMA the laser, PERIOD boosts, SLASH drops the nuke.",
            MenuTextFont, 3, 1, 48, 96, 144, 0);
        return 0;
    }
    int OnAbout() override {
        ++Abouts;
        CreditBox->CursorY = float(CreditBox->Height);
        for (const char* line : {"QUELLAR", "", "GAME DESIGN AND CODE", "the development team", "", "FRAMEWORK",
                                 "the framework team", "", "GRAPHICS AND SOUND", "the art and sound team"})
            CreditBox->AddText(line, MenuTextFont, 3, 1, 144, 224, 255, 0);
        CreditBox->OffsetY = 0.5f;
        CreditBox->StopY = 780;
        return 0;
    }
    int OnQuit() override { return ++Quits, 0; }
    int SkinJob() override { return ++Skins, 0; }
    int OnCreditStop() override {
        ++CreditStops;
        return mTInterface_Playfield::OnCreditStop();
    }
};

inline constexpr int kKeyEnter = 13, kKeyEscape = 27, kKeyLeft = 37, kKeyRight = 39, kKeyDown = 40;

class MenuTest : public ::testing::Test {
protected:
    static constexpr int kScreenWidth = 1152, kScreenHeight = 768;
    // The fonts' line heights and advances: title, item, text.
    static constexpr int kTH = 30, kTA = 16, kIH = 24, kIA = 14, kXH = 20, kXA = 12;

    void SetUp() override {
        testsupport::ResetFrameworkState();
        ASSERT_TRUE(platform::OpenGraphics(kScreenWidth, kScreenHeight));
        InitSpriteImages();
        MenuSeparatorImage = GameSeparatorPicture();
        oldDataFolder = DataFolder;
        DataFolder = data.Path().string();
        // The installation folder is the current folder ("launcher" is looked for there).
        buildFolder = std::filesystem::current_path();
        std::filesystem::current_path(install.Path());
        MenuTitleFont = std::make_shared<FixedFont>(kTH, kTA);
        MenuItemFont = std::make_shared<FixedFont>(kIH, kIA);
        MenuTextFont = std::make_shared<FixedFont>(kXH, kXA);
        PlayerCount = 1;
        GameMode = 1;
        StartLevel = 1;
        LevelProgress = 1;
        MusicVolume = SfxVolume = 1.0f;
        ClearMenuExit();
        platform::headless::ClearProcessStarts();
        ResetHighScores("", 0);
        engine = New<mTEngine>();
        CreatePlayerProfiles();
        GameControls();
        menu = New<StandInGame>();
        menu->Width = kScreenWidth;
        menu->Height = kScreenHeight;
        menu->AddLast(nullptr);
        // As the game sets it up.
        menu->MenuPosition = 50;
        menu->WindowPosition = 63;
        menu->GuiSurfaceAlpha = 0.75f;
        menu->Flicker = 1;
        menu->AutoButtonImage = 0;
        menu->ButtonGameMode->Enabled = 0;
        MoveMouse(kScreenWidth - 1, kScreenHeight - 1);
        ASSERT_NE(MenuSeparatorImage, nullptr) << "the generated separator picture";
    }

    void TearDown() override {
        ClearMenuExit();
        menu.reset();
        engine.reset();
        CurrentEngine.reset();
        PlayerProfiles = {};
        MenuTitleFont = MenuItemFont = MenuTextFont = nullptr;
        MenuSeparatorImage = nullptr;
        DataFolder = oldDataFolder;
        std::filesystem::current_path(buildFolder);
        platform::CloseGraphics();
    }

    // The picture the game gives both separators, read from the generated installation through a
    // resource manager, as the game's start-up reads it: 524 x 10.
    static platform::ImagePtr GameSeparatorPicture() {
        auto resources = New<mTResourceManager>();
        resources->Root = std::filesystem::absolute(testsupport::DistFolder()).string() + "/";
        resources->AddLast("gfx/gui/separatorb.png", "");
        return resources->Image("gfx/gui/separatorb.png", 1);
    }

    // The game's default controls of both players.
    static void GameControls() {
        struct Default {
            const char* Text;
            int Key, Button;
        };
        const Default defaults[] = {{"UP", 38, -1},  {"DOWN", 40, -1},  {"LEFT", 37, -1},  {"RIGHT", 39, -1},
                                    {"GUNS", 77, 0}, {"LASER", 188, 1}, {"BOOST", 190, 2}, {"NUKE", 191, 3}};
        for (const auto& profile : PlayerProfiles)
            for (int k = 0; k < 8; ++k) {
                profile->Control(k)->Text = defaults[k].Text;
                profile->Control(k)->Key = defaults[k].Key;
                profile->Control(k)->JoystickButton = defaults[k].Button;
            }
    }

    void MoveMouse(float x, float y) {
        platform::headless::SetMousePosition(x, y);
        platform::MouseXSpeed();
        platform::MouseYSpeed();
    }

    void Pass(int count = 1) { testsupport::StepAndRender(count); }

    // A left click in the middle of the widget (it must be on the current page).
    void Click(mTGui& widget) {
        MoveMouse(widget.x + float(widget.GetWidth()) / 2, widget.y + float(widget.GetHeight()) / 2);
        Pass();  // hovered first, as a pointer is: the widget sees the button up
        platform::headless::SetMouseButton(1, true);
        Pass();
        platform::headless::SetMouseButton(1, false);
        Pass();
    }

    void Press(int key) {
        platform::headless::SetKey(key, true);
        Pass();
        platform::headless::SetKey(key, false);
        Pass();
    }

    bool OnPage(const std::shared_ptr<mTGui>& widget, int page) const {
        const auto p = menu->GuiPage(page);
        return p && p->Contains(widget);
    }

    // The picture of the screen after a few passes, written for people to look at.
    platform::Pixmap Screenshot(const std::string& name) {
        Pass(40);
        platform::Pixmap shot = GrabScreen();
        const auto folder = buildFolder / "screenshots";
        std::filesystem::create_directories(folder);
        EXPECT_TRUE(platform::SavePng(shot, (folder / ("menu-" + name + ".png")).string()));
        return shot;
    }

    testsupport::TempDir data, install;
    std::string oldDataFolder;
    std::filesystem::path buildFolder;
    std::shared_ptr<mTEngine> engine;
    std::shared_ptr<StandInGame> menu;
};

}  // namespace menutest
