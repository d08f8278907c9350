// The whole game, headless, for tests of play: the real start-up (GameStartup) over the generated
// installation, with the video settings window answered by a script that picks the screen mode and
// presses START, a data folder of its own, then engine updates one at a time with scripted keys.
// It exposes the director's state (mode, level, round), player profile 0 and the ship.
//
//   gametest::GameHarness game;          // a 1152 x 768 window at 60 Hz
//   game.Boot();                          // up to the title (throws what the start-up throws)
//   game.ClickStartGame();                // START GAME on the menu
//   ASSERT_GE(game.StepUntil([&] { return game.Mode() == TDirectorMode::kPlay; }, 3000), 0);
//
// The destructor puts every game global back, so harnesses of one test program do not leak into
// each other. Part of the game's test support library (game_support, tests/CMakeLists.txt).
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
#include "game/play/gameengine.h"
#include "game/play/gameplayfield.h"
#include "game/play/playership.h"
#include "game/play/recording.h"
#include "game/startup/gamemain.h"
#include "game/world/actor.h"
#include "game/world/globals.h"
#include "game/world/leveltable.h"
#include "game/world/resources.h"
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
    // The desktop's size, and the full-screen modes the display reports (none: the headless
    // back-end's own few, with the desktop's).
    int DesktopWidth = 1152;
    int DesktopHeight = 864;
    std::vector<platform::DisplayMode> Modes;
    // The refresh rate the screen runs at once opened.
    int RefreshRate = 60;
};

// The video settings window as the player meets it: the pointer on START in its first frame and
// the button pressed (and held) in its second, which calls OnPressed when it is set; after 300
// frames the window gives up.
class StartPressingWindow : public mTScreenModeSelector {
public:
    std::function<void()> OnPressed;

    int Update() override;

private:
    int frames_ = 0;
};

class GameHarness {
public:
    static constexpr int kKeyEscape = 27;

    explicit GameHarness(GameOptions options = {});

    ~GameHarness();

    GameHarness(const GameHarness&) = delete;
    GameHarness& operator=(const GameHarness&) = delete;

    // The start-up up to the title.
    void Boot();

    // Back at the title as after the start-up, for the next test on the same booted game: the game
    // left as a player leaves it, a fresh high-score table and level record, no keys held.
    void BackToTitle();

    // Where the transporter stands when the world is at its origin: under the ship, on the ground.
    float TransporterHomeY() { return float(Playfield().Height - 155); }

    // ---- Time and input -------------------------------------------------------------------------

    // Engine updates, as the run loop's fixed step makes them.
    void Step(int count = 1);
    // Updates and renders (widgets react while they are drawn).
    void Pass(int count = 1);
    // Steps until the condition holds; the steps it took, or -1 when it did not within the budget.
    int StepUntil(const std::function<bool()>& done, int budget);
    // Whole frames as the run loop makes them: updates, a render and the frame's end (Flip), where
    // a tap's waiting release is applied.
    void Frame(int count = 1);
    // A key pressed for one update.
    void Press(int key);
    // The fire control (GUNS) pressed for one update.
    void Fire() { Press(Profile().ControlA->Key); }

    // A click on a widget of the current menu page, drawn as the player sees it.
    void Click(mTGui& widget);
    // START GAME on the main menu, once its page has faded in.
    void ClickStartGame();

    // From the title into play (kPlay); the updates it took, or -1.
    int StartGameAndPlay(int budget = 3000);

    // ---- What the tests look at -----------------------------------------------------------------

    TGamePlayfield& Playfield() { return *GamePlayfield; }
    TPlayerShip& Ship() { return *PlayerShip; }
    mTPlayerProfile& Profile() { return *PlayerProfiles[0]; }
    TDirectorMode Mode() { return GamePlayfield->Mode; }
    int Level() { return Profile().Level; }
    // The widget is on the menu's current page.
    bool MenuShows(const std::shared_ptr<mTGui>& widget);
    template <class W>
    bool MenuShows(const std::shared_ptr<W>& widget) {
        return MenuShows(std::static_pointer_cast<mTGui>(widget));
    }
    const testsupport::GameDataFolder& Data() const { return data_; }
    // The player's data folder the game will use (it exists once the game has booted).
    std::filesystem::path UserFolder() const { return home_.Path() / "Brinmoor" / "Quellar"; }

    // Ends the current level at once: nothing more to come, nothing left to save.
    void ClearLevel();

    // The level cleared but for its end boss, which comes at the next spawn tick.
    void LeaveOnlyEndBoss();

private:
    // A game without its own transporter gets a plain one at its place, which the descent and the
    // flight look for: on the actors' layer, kept through the clearing of a level, back at its place
    // when the world's scroll is reset.
    void PlaceStandInTransporter();

    // Every global the start-up fills, back to the state of a fresh process.
    static void ClearGameGlobals();

    GameOptions options_;
    std::string dataFolder_;
    testsupport::GameDataFolder data_;
    testsupport::TempDir home_;
    testsupport::ScopedEnv xdg_;
};

}  // namespace gametest
