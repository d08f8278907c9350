// A headless game world for the game's tests: the game engine (current), the game playfield
// (1152 x 768, in play), the 14 scene layers with their scroll state (layer 11 current), the
// ship at world x 3000, player profile 0 and a fresh level record. TearDown puts every game
// global back, so tests do not leak registrations or gates into each other.
// Header-only: the support library does not link the game.
#pragma once
#include "framework/files/playerprofile.h"
#include "framework/files/scenefiles.h"
#include "framework/media/sound.h"
#include "framework/scene/collisions.h"
#include "framework/scene/engine.h"
#include "framework/scene/layer.h"
#include "framework/scene/particles.h"
#include "framework/settings.h"
#include "game/play/gameengine.h"
#include "game/play/gameplayfield.h"
#include "game/play/playership.h"
#include "game/world/globals.h"
#include "game/world/leveltable.h"
#include "game/world/stargates.h"
#include "platform/clock.h"
#include "platform/collision.h"
#include "tests/support/director_mode_names.h"
#include "tests/support/framework_state.h"
#include "tests/support/scene_fixture.h"

#include <gtest/gtest.h>

namespace worldtest {

using scenetest::SolidImage;

// The world's playfield holds its mode where a test puts it: the director (which would, for one,
// end an empty level at once) belongs to the whole game and is tested through the game harness.
class StillPlayfield : public TGamePlayfield {
public:
    int Update() override { return 0; }
};

// The spawners' and level objects' makers, the gate grids and the sprite image names, empty as in
// a fresh process.
inline void ClearSpawnTables() {
    EnemySpawners = {};
    SpawnTimings = {};
    LevelObjects = {};
    StargateX.clear();
    StargateY.clear();
    StargateOrder.clear();
    GroundStargateX.clear();
    GroundStargateOrder.clear();
    StargateCursor = GroundStargateCursor = 0;
    SpriteImageNames.clear();
}

class WorldTest : public ::testing::Test {
protected:
    void SetUp() override {
        testsupport::ResetFrameworkState();
        platform::ResetRandomForTests();
        platform::ResetCollisions(-1);
        FilteredCollisionsEnabled = 0;
        FxLevel = 2;
        CurrentEngine.reset();
        engine = New<TQuellarEngine>();
        GameEngine = engine;
        playfield = New<StillPlayfield>();
        playfield->Width = 1152;
        playfield->Height = 768;
        playfield->Mode = TDirectorMode::kPlay;
        engine->Playfieldlist.AddLast(playfield);
        engine->PlayfieldPointer = playfield;
        GamePlayfield = playfield;
        SceneLayers.clear();
        for (int n = 0; n < 14; ++n) {
            auto layer = New<mTLayer>();
            layer->AddLast(playfield.get());
            layer->Extension = std::make_shared<TQuellarLayerExtension>();
            SceneLayers.push_back(layer);
        }
        engine->LayerPointer = SceneLayers[11];
        PlayerProfiles[0] = std::make_shared<mTPlayerProfile>();
        ship = New<TPlayerShip>();
        PlayerShip = ship;
        ship->AddLast(SceneLayers[11].get());
        ship->SetPosition(3000, 400);
        ship->Enabled = 1;
        LevelParameters = std::make_shared<TLevelParameter>();
        ResetLevelSpawns();
        PodsOut = PodIn = PodsSaved = SpawnPause = 0;
        ScrollSpeedX = ScrollSpeedY = 0;
        SpawnDirectionSign = 1;
    }

    void TearDown() override {
        ClearSpawnTables();
        MusicSequencers = {};
        SfxQueue.Clear();
        ShootSound.reset();
        Explosion1Sound.reset();
        Charge1Sound.reset();
        ParticleImage.reset();
        SceneLayers.clear();
        PlayerShip = nullptr;
        PlayerProfiles[0].reset();
        GamePlayfield = nullptr;
        GameEngine.reset();
        ship.reset();
        playfield.reset();
        engine.reset();
        CurrentEngine.reset();
        platform::ResetCollisions(-1);
        FxLevel = 2;
    }

    mTLayer& Layer(int n) { return *SceneLayers[std::size_t(n)]; }
    TQuellarLayerExtension& Scroll(int n) { return *LayerScroll(SceneLayers[std::size_t(n)].get()); }

    // Engine updates.
    void Step(int count = 1) {
        for (int i = 0; i < count; ++i) engine->Update();
    }

    // A sprite of type T on the layer (null: the current one) at (x, y).
    template <class T>
    std::shared_ptr<T> Add(float x, float y, mTLayer* layer = nullptr) {
        auto sprite = New<T>();
        sprite->AddLast(layer);
        sprite->SetPosition(x, y);
        return sprite;
    }

    std::shared_ptr<TQuellarEngine> engine;
    std::shared_ptr<TGamePlayfield> playfield;
    std::shared_ptr<TPlayerShip> ship;
};

}  // namespace worldtest
