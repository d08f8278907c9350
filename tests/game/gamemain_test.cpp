// The game's start-up run headless, with the video settings window's START pressed by a script:
// the title is reached with its layers, music and the playfield placed for the chosen screen.
#include "framework/layer.h"
#include "framework/scenefiles.h"
#include "game/play/gameplayfield.h"
#include "game/startup/gameengine.h"
#include "game/startup/gamemain.h"
#include "game/startup/resources.h"
#include "game/world/globals.h"
#include "platform/audio.h"
#include "platform/backend.h"
#include "platform/graphics.h"
#include "platform/headless.h"
#include "tests/support/framework_state.h"
#include "tests/support/game_data.h"

#include <gtest/gtest.h>

namespace {

// The window as the player sees it, with START clicked in its second frame.
struct ScriptedWindow : mTScreenModeSelector {
    int Frames = 0;
    int Update() override {
        const int result = mTScreenModeSelector::Update();
        const auto& start = Playfield->StartGameButtont;
        if (Frames == 0)
            platform::headless::SetMousePosition(start->x + float(start->GetWidth()) / 2,
                                                 start->y + float(start->GetHeight()) / 2);
        if (Frames == 1) platform::headless::SetMouseButton(1, true);
        if (++Frames > 300) RunStop = 99;
        return result;
    }
};

TEST(GameStartup, ReachesTheTitleInAWindowWithItsMusic) {
    platform::SelectBackend(platform::Backend::Headless);
    testsupport::ResetFrameworkState();
    testsupport::GameDataFolder data;
    GameStartupHooks hooks;
    hooks.MakeVideoSettingsWindow = [] { return New<ScriptedWindow>(); };
    GameStartup({}, hooks);
    platform::headless::SetMouseButton(1, false);

    EXPECT_EQ(CurrentEngine, GameEngine);
    EXPECT_EQ(platform::GraphicsWidth(), 1152);
    EXPECT_EQ(GamePlayfield->Width, 1152);
    EXPECT_EQ(GamePlayfield->Height, 768);
    EXPECT_FLOAT_EQ(GamePlayfield->CameraX, 2424);
    EXPECT_EQ(GamePlayfield->Mode, 1);
    ASSERT_EQ(SceneLayers.size(), 14u);
    EXPECT_EQ(SceneLayer(0)->Enabled, 1);
    EXPECT_EQ(SceneLayer(2)->Enabled, 1);
    EXPECT_EQ(SceneLayer(11)->Enabled, 0);
    EXPECT_EQ(GameEngine->LayerPointer, SceneLayer(11));
    EXPECT_TRUE(platform::ChannelPlaying(MusicSequencers[0]->Channel)) << "the title music plays";
    EXPECT_EQ(SpriteImageNames.size(), 62u);
}

}  // namespace
