// The game's start-up run headless, with the video settings window's START pressed by a script:
// the title is reached with its layers, music and the playfield placed for the chosen screen.
#include "game/startup/gamemain.h"
#include "framework/files/scenefiles.h"
#include "framework/gui/guipage.h"
#include "framework/runtime_error.h"
#include "framework/scene/layer.h"
#include "game/play/gameengine.h"
#include "game/play/gameplayfield.h"
#include "game/play/recording.h"
#include "game/world/globals.h"
#include "game/world/resources.h"
#include "interface/menu/entries.h"
#include "platform/audio.h"
#include "platform/backend.h"
#include "platform/graphics.h"
#include "platform/headless.h"
#include "tests/support/bot_run.h"
#include "tests/support/framework_state.h"
#include "tests/support/game_data.h"
#include "tests/support/game_harness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

TEST(GameStartup, ReachesTheTitleInAWindowWithItsMusic) {
    platform::SelectBackend(platform::Backend::Headless);
    testsupport::ResetFrameworkState();
    testsupport::GameDataFolder data;
    GameStartupHooks hooks;
    hooks.MakeVideoSettingsWindow = [] { return New<gametest::StartPressingWindow>(); };
    GameStartup({}, hooks);
    platform::headless::SetMouseButton(1, false);

    EXPECT_EQ(CurrentEngine, GameEngine);
    EXPECT_EQ(platform::GraphicsWidth(), 1152);
    EXPECT_EQ(GamePlayfield->Width, 1152);
    EXPECT_EQ(GamePlayfield->Height, 768);
    EXPECT_FLOAT_EQ(GamePlayfield->CameraX, 2424);
    EXPECT_EQ(GamePlayfield->Mode, TDirectorMode::kTitle);
    ASSERT_EQ(SceneLayers.size(), 14u);
    EXPECT_EQ(SceneLayer(0)->Enabled, 1);
    EXPECT_EQ(SceneLayer(2)->Enabled, 1);
    EXPECT_EQ(SceneLayer(kActorsLayer)->Enabled, 0);
    EXPECT_EQ(GameEngine->LayerPointer, SceneLayer(kActorsLayer));
    EXPECT_TRUE(platform::ChannelPlaying(MusicSequencers[0]->Channel)) << "the title music plays";
    EXPECT_EQ(SpriteImageNames.size(), 62u);

    // The title shows the main menu, laid out as the game wants it, with one player and no GAME MODE.
    TGamePlayfield& p = *GamePlayfield;
    EXPECT_EQ(p.GuiPagePointer, 1);
    ASSERT_TRUE(p.CurrentGuiPage());
    EXPECT_TRUE(p.CurrentGuiPage()->Contains(std::static_pointer_cast<mTGui>(p.ButtonStartGame)));
    EXPECT_EQ(p.MenuPosition, 50);
    EXPECT_EQ(p.WindowPosition, 63);
    EXPECT_FLOAT_EQ(p.GuiSurfaceAlpha, 0.75f);
    EXPECT_EQ(p.AutoButtonImage, 0);
    EXPECT_EQ(p.ButtonGameMode->Enabled, 0);
    EXPECT_FALSE(p.ButtonImage) << "no button picture behind the entries";

    // The recorded-sequence player is drawn just before the actors, the ground after them.
    ASSERT_TRUE(VideoPlayer);
    EXPECT_EQ(VideoPlayer->Enabled, 0);
    std::vector<mTLayer*> order;
    for (const auto& layer : p.Layerlist) order.push_back(layer.get());
    auto at = [&](const mTLayer* layer) { return std::find(order.begin(), order.end(), layer) - order.begin(); };
    EXPECT_EQ(at(VideoPlayer.get()) + 1, at(SceneLayer(kActorsLayer).get()));
    EXPECT_LT(at(SceneLayer(kActorsLayer).get()), at(SceneLayer(kGroundLayer).get()));
    EXPECT_LT(at(SceneLayer(kGatesLayer).get()), at(VideoPlayer.get()));
}

// The start-up registers a maker for every kind any level's record asks for (enemies, the cargo
// ship's timetable, pods, jellyfish, laser walls): a level with a kind nobody makes could never
// end. The bot runs fly only some of the levels; this reads all of them.
TEST(GameStartup, RegistersAMakerForEveryKindOfEveryLevel) {
    gametest::GameHarness game;
    game.Boot();
    for (int level = 0; level <= kLastLevel; ++level) {
        const auto missing = gametest::MissingKinds(level);
        EXPECT_TRUE(missing.empty()) << "level " << level
                                     << " needs kinds nobody makes: " << gametest::JoinNames(missing);
    }
}

TEST(GameStartup, FewerThan14SceneLayersEndWithAClearError) {
    gametest::GameOptions options;
    options.RemovedFiles = {"data/config/13.ini"};
    gametest::GameHarness game(options);
    try {
        game.Boot();
        FAIL() << "the start-up went on with 13 scene layers";
    } catch (const mTRuntimeError& error) {
        EXPECT_NE(std::string(error.what()).find("scene layers"), std::string::npos) << error.what();
    }
}

}  // namespace
