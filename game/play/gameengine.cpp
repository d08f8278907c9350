// The game engine's step and scenery placement.
#include "game/play/gameengine.h"

#include "framework/files/scenefiles.h"
#include "framework/media/sound.h"
#include "framework/media/spriteimage.h"
#include "framework/scene/layer.h"
#include "framework/scene/layersprite.h"
#include "game/play/gameplayfield.h"
#include "game/play/playership.h"
#include "game/world/globals.h"
#include "platform/input.h"

#include <cmath>
#include <string>

int TQuellarEngine::OnPause() { return 0; }
int TQuellarEngine::OnResume() { return 0; }
int TQuellarEngine::ColdStart() { return 0; }

// The thruster sound is eased before the music and the queued sounds. Scrolling and the laser beam
// run only while the app is neither suspended nor paused, but the sounds keep updating either way.
int TQuellarEngine::Update() {
    if (PlayerShip) {
        TPlayerShip& ship = *PlayerShip;
        // ThrusterRealVolume moves 0.1 per update toward ThrusterVolume, so going from 0 to a
        // target of 1 takes about ten updates.
        if (ship.ThrusterRealVolume > ship.ThrusterVolume) ship.ThrusterRealVolume -= 0.1f;
        if (ship.ThrusterRealVolume < ship.ThrusterVolume) ship.ThrusterRealVolume += 0.1f;
        // Comparisons with NaN are always false, so a non-finite volume would never ease back. It
        // is reset to 0 before it reaches the channel.
        if (!std::isfinite(ship.ThrusterRealVolume)) ship.ThrusterRealVolume = 0;
        if (ship.ThrusterChannel) SetChannelVolume(ship.ThrusterChannel, ship.ThrusterRealVolume);
    }
    for (const auto& sequencer : MusicSequencers)
        if (sequencer) sequencer->Update();
    UpdateSfxQueue();
    mTEngine::Update();
    if (!platform::AppSuspended() && !EnginePaused()) {
        Scrolling();
        if (PlayerShip) PlayerShip->LaserbeamUpdate();
    }
    return 0;
}

int TQuellarEngine::Scrolling() { return ScrollWorld(ScrollSpeedX, ScrollSpeedY); }

// For example, level 7 gives "data/scenes/7".
std::string LevelSceneFolder(int level) { return "data/scenes/" + std::to_string(level); }

int LoadLevelScene(int level) {
    LoadSceneSprites(LevelSceneFolder(level));
    LinkSceneSpriteImages(kSceneImageFolder);
    // Only these layers are moved to the current scroll offsets; layers 11 and 12 are left where
    // they were loaded.
    for (int n : {0, 2, 1, 3, 4, 5, 6, 7, 8, 9, 10, 13}) OffsetLayerSprites(SceneLayer(n).get());
    // Unused pictures are flushed only after linking, so every picture the new scene links to is
    // kept.
    FlushUnusedSpriteImages();
    // Clipping runs last, so SmartClipping's ground test sees the newly loaded scene.
    if (GamePlayfield) GamePlayfield->SmartClipping();
    return 0;
}
