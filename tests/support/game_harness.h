// The whole game, headless, for tests of play: the real start-up (GameStartup) over the generated
// installation, with the video settings window answered by a script that picks the screen mode and
// presses START, a data folder of its own, then engine updates one at a time with scripted keys.
// It exposes the director's state (mode, level, round), player profile 0 and the ship.
//
//   gametest::GameHarness game;          // a 1152 x 768 window at 60 Hz
//   game.Boot();                          // up to the title (throws what the start-up throws)
//   game.ClickStartGame();                // START GAME on the menu
//   ASSERT_GE(game.StepUntil([&] { return game.Mode() == 0; }, 3000), 0);
//
// Header-only: the support library does not link the game. The destructor puts every game global
// back, so harnesses of one test program do not leak into each other.
#pragma once
#include "framework/files/highscore.h"
#include "framework/files/playerprofile.h"
#include "framework/files/scenefiles.h"
#include "framework/gui/guipage.h"
#include "framework/media/sound.h"
#include "framework/media/spriteimage.h"
#include "framework/scene/engine.h"
#include "framework/scene/layer.h"
#include "framework/scene/layersprite.h"
#include "framework/settings.h"
#include "framework/system/display.h"
#include "framework/system/environment.h"
#include "framework/system/input.h"
#include "game/play/gameplayfield.h"
#include "game/play/playership.h"
#include "game/play/recording.h"
#include "game/startup/gameengine.h"
#include "game/startup/gamemain.h"
#include "game/startup/resources.h"
#include "game/world/actor.h"
#include "game/world/globals.h"
#include "game/world/leveltable.h"
#include "game/world/stargates.h"
#include "interface/menu/entries.h"
#include "interface/menu/menu_style.h"
#include "interface/video/screenmodes.h"
#include "interface/video/video_settings.h"
#include "platform/backend.h"
#include "platform/dialogs.h"
#include "platform/graphics.h"
#include "platform/headless.h"
#include "tests/support/framework_state.h"
#include "tests/support/game_data.h"
#include "tests/support/scoped_env.h"
#include "tests/support/temp_dir.h"
#include "tests/support/world_fixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace gametest {

// What the player picks in the video settings window.
struct ScreenChoice {
    bool Windowed = true;  // a 1152 x 768 window at 60 Hz
    int Width = 0;         // else full screen at this listed mode
    int Height = 0;
};

struct GameOptions {
    ScreenChoice Screen;
    std::vector<std::string> Args;          // the command line after the program name
    std::vector<std::string> RemovedFiles;  // taken out of a private copy of the installation
    // Files of a private copy of the installation replaced by these bytes (name, bytes).
    std::vector<std::pair<std::string, std::string>> ReplacedFiles;
    // The desktop's refresh rate: the full-screen modes are offered at it (at 60 only when it is 60).
    int DesktopHertz = 60;
    // The refresh rate the screen runs at once opened.
    int RefreshRate = 60;
};

// The video settings window with the chosen mode set on its sliders in its first frame and START
// clicked in its second (press and release in one pump).
class ScriptedVideoWindow : public mTScreenModeSelector {
public:
    explicit ScriptedVideoWindow(ScreenChoice choice) : choice_(choice) {}

    int Update() override {
        const int result = mTScreenModeSelector::Update();
        const auto& start = Playfield->StartGameButtont;
        if (frames_ == 0) {
            Playfield->ScreenModeSlider->Position = choice_.Windowed ? 1.0f : 0.0f;
            if (!choice_.Windowed) {
                bool found = false;
                for (std::size_t i = 0; i < ScreenModeList.size(); ++i)
                    if (ScreenModeList[i]->Width == choice_.Width && ScreenModeList[i]->Height == choice_.Height) {
                        Playfield->ResolutionSlider->Position = float(i);
                        found = true;
                        break;
                    }
                EXPECT_TRUE(found) << choice_.Width << " x " << choice_.Height << " is not offered";
            }
            platform::headless::SetMousePosition(start->x + float(start->GetWidth()) / 2,
                                                 start->y + float(start->GetHeight()) / 2);
        }
        if (frames_ == 1) {
            // A real window's mouse is the player's: there, START is pressed for them.
            if (platform::IsHeadless()) {
                platform::headless::TapMouseButton(1);  // pressed and released at once
            } else {
                start->OnMouseHit1();
            }
        }
        if (++frames_ > 300) RunStop = 99;
        return result;
    }

private:
    ScreenChoice choice_;
    int frames_ = 0;
};

class GameHarness {
public:
    static constexpr int KeyEscape = 27;

    explicit GameHarness(GameOptions options = {})
        : options_(std::move(options)),
          data_(options_.RemovedFiles, !options_.ReplacedFiles.empty()),
          xdg_("XDG_DATA_HOME", home_.Path().string()) {
        for (const auto& [name, bytes] : options_.ReplacedFiles) data_.Write(name, bytes);
        testsupport::ResetFrameworkState();
        ClearGameGlobals();
        platform::headless::SetDesktop(1152, 864, 32, options_.DesktopHertz);
    }

    ~GameHarness() {
        platform::headless::SetMouseButton(1, false);
        ClearGameGlobals();
        platform::CloseGraphics();
        testsupport::ResetFrameworkState();
    }

    GameHarness(const GameHarness&) = delete;
    GameHarness& operator=(const GameHarness&) = delete;

    // The start-up up to the title.
    void Boot() {
        GameStartupHooks hooks;
        const ScreenChoice choice = options_.Screen;
        hooks.MakeVideoSettingsWindow = [choice] { return New<ScriptedVideoWindow>(choice); };
        GameStartup(options_.Args, hooks);
        platform::headless::SetMouseButton(1, false);
        platform::headless::SetRefreshRate(options_.RefreshRate);
        if (!Transporter) PlaceStandInTransporter();
        dataFolder_ = DataFolder;
    }

    // Back at the title as after the start-up, for the next test on the same booted game: the game
    // left as a player leaves it, a fresh high-score table and level record, no keys held.
    void BackToTitle() {
        for (int key : {KeyEscape, Profile().ControlA->Key}) platform::headless::SetKey(key, false);
        platform::headless::SetMouseButton(1, false);
        ResetInputLatches();
        platform::headless::ClearDialogs();
        DataFolder = dataFolder_;
        std::filesystem::remove(LevelProgressPath());
        LevelProgress = 1;
        ResetHighScores("?", 10);
        StartLevel = 1;
        GameRound = 1;
        LastScore = 0;
        PodsOut = PodIn = PodsSaved = 0;
        if (VideoPlayer) {
            VideoPlayer->Erase();
            VideoPlayer->Enabled = 0;
        }
        AttractVideoIndex = 0;
        TGamePlayfield& p = Playfield();
        p.Timer = 0;
        p.ScrollOffsetX = p.ScrollOffsetY = 0;
        p.ScrollCounter = 0;
        p.DBPodsOut = p.DBPodsTimer = 0;
        p.ProgressNotSavedTold = 0;
        GameEngine->ExitGame();
    }

    // Where the transporter stands when the world is at its origin: under the ship, on the ground.
    float TransporterHomeY() { return float(Playfield().Height - 155); }

    // ---- Time and input -------------------------------------------------------------------------

    // Engine updates, as the run loop's fixed step makes them.
    void Step(int count = 1) {
        for (int i = 0; i < count; ++i) CurrentEngine->Update();
    }
    // Updates and renders (widgets react while they are drawn).
    void Pass(int count = 1) {
        for (int i = 0; i < count; ++i) {
            CurrentEngine->Update();
            EngineRender();
        }
    }
    // Steps until the condition holds; the steps it took, or -1 when it did not within the budget.
    int StepUntil(const std::function<bool()>& done, int budget) {
        for (int i = 0; i <= budget; ++i) {
            if (done()) return i;
            if (i < budget) Step();
        }
        return -1;
    }
    // Whole frames as the run loop makes them: updates, a render and the frame's end (Flip), where
    // a tap's waiting release is applied.
    void Frame(int count = 1) {
        for (int i = 0; i < count; ++i) {
            Pass();
            EngineFlip();
        }
    }
    // A key pressed for one update.
    void Press(int key) {
        platform::headless::SetKey(key, true);
        Step();
        platform::headless::SetKey(key, false);
    }
    // The fire control (GUNS) pressed for one update.
    void Fire() { Press(Profile().ControlA->Key); }

    // A click on a widget of the current menu page, drawn as the player sees it.
    void Click(mTGui& widget) {
        const float x = Playfield().x + widget.x + float(widget.GetWidth()) / 2;
        const float y = Playfield().y + widget.y + float(widget.GetHeight()) / 2;
        platform::headless::SetMousePosition(x, y);
        Pass();
        platform::headless::SetMouseButton(1, true);
        Pass();
        platform::headless::SetMouseButton(1, false);
        Pass();
    }
    // START GAME on the main menu, once its page has faded in.
    void ClickStartGame() {
        ASSERT_GE(StepUntil([&] { return Playfield().GuiAlphaFade >= 1 && Playfield().OffsetGuiAlphaFade == 0; }, 200),
                  0);
        ASSERT_TRUE(MenuShows(Playfield().ButtonStartGame)) << "START GAME is not on the menu";
        Click(*Playfield().ButtonStartGame);
    }

    // From the title into play (mode 0); the updates it took, or -1.
    int StartGameAndPlay(int budget = 3000) {
        ClickStartGame();
        return StepUntil([&] { return Mode() == 0; }, budget);
    }

    // ---- What the tests look at -----------------------------------------------------------------

    TGamePlayfield& Playfield() { return *GamePlayfield; }
    TPlayerShip& Ship() { return *PlayerShip; }
    mTPlayerProfile& Profile() { return *PlayerProfiles[0]; }
    int Mode() { return GamePlayfield->Mode; }
    int Level() { return Profile().Level; }
    // The widget is on the menu's current page.
    bool MenuShows(const std::shared_ptr<mTGui>& widget) {
        const auto page = Playfield().CurrentGuiPage();
        return widget && page && page->Contains(widget);
    }
    template <class W>
    bool MenuShows(const std::shared_ptr<W>& widget) {
        return MenuShows(std::static_pointer_cast<mTGui>(widget));
    }
    const testsupport::GameDataFolder& Data() const { return data_; }
    // The player's data folder the game will use (it exists once the game has booted).
    std::filesystem::path UserFolder() const { return home_.Path() / "Brinmoor" / "Quellar"; }

    // Ends the current level at once: nothing more to come, nothing left to save.
    void ClearLevel() {
        ResetLevelSpawns();
        CurrentEngine->SpriteCountdown = 0;
        PodsOut = PodIn = 0;
    }

    // The level cleared but for its end boss, which comes at the next spawn tick.
    void LeaveOnlyEndBoss() {
        ClearLevel();
        LevelParameters->EndBossMax = 1;
        LevelParameters->EndBossDelayCounter = 0;
        CurrentEngine->SpriteCountdown = 1;
    }

private:
    // A game without its own transporter gets a plain one at its place, which the descent and the
    // flight look for: on the actors' layer, kept through the clearing of a level, back at its place
    // when the world's scroll is reset.
    void PlaceStandInTransporter() {
        auto transporter = New<TQuellarSprite>();
        transporter->Tattoo = 1;
        transporter->AddLast(SceneLayer(ActorsLayer).get());
        transporter->SetPosition(3000, TransporterHomeY());
        auto origin = std::make_shared<TQuellarSpriteExtension>();
        origin->OriginX = transporter->x;
        origin->OriginY = transporter->y;
        transporter->Extension = origin;
        Transporter = transporter;
    }

    // Every global the start-up fills, back to the state of a fresh process.
    static void ClearGameGlobals() {
        worldtest::ClearSpawnTables();
        if (MusicSequencers[0]) MusicSequencers[0]->Pause();
        if (MusicSequencers[1]) MusicSequencers[1]->Pause();
        MusicSequencers = {};
        SfxQueue.Clear();
        StopSfxChannels();
        SceneLayers.clear();
        VideoPlayer.reset();
        VideoRecorder.reset();
        LogoPicture.reset();
        Transporter.reset();
        PlayerShip.reset();
        PlayerProfiles = {};
        GamePlayfield.reset();
        GameEngine.reset();
        ScreenModeSelector.reset();
        ScreenModeList.clear();
        CurrentEngine.reset();
        DefaultEngine.reset();
        LevelParameters = std::make_shared<TLevelParameter>();
        ResetLevelSpawns();
        AttractVideos.clear();
        AttractVideoIndex = 0;
        SavedTitleScrollY = 0;
        PodsSaved = PodIn = PodsOut = PodsTransported = Playtime = SpawnPause = 0;
        GameRound = 1;
        LastScore = 0;
        ScrollSpeedX = ScrollSpeedY = 0;
        StartLevel = 1;
        LevelProgress = 1;
        MusicVolume = SfxVolume = 1.0f;
        MenuTitleFont = MenuItemFont = MenuTextFont = nullptr;
        MenuSeparatorImage = nullptr;
        DescentChannel = GameOverChannel = nullptr;
    }

    GameOptions options_;
    std::string dataFolder_;
    testsupport::GameDataFolder data_;
    testsupport::TempDir home_;
    testsupport::ScopedEnv xdg_;
};

}  // namespace gametest
