// TQuellarEngine: the game's one engine. On top of the framework's step it eases the thruster
// sound, runs the two music sequencers and the queued sounds, scrolls the whole world by the
// ship's scroll speed (game/world/scrolling.h) and updates the ship's laser beam. Also here:
// loading and placing a level's scenery. Its way to the title and back from a running game is in
// title.cpp.
#pragma once
#include "framework/scene/engine.h"
#include "game/world/scrolling.h"

#include <memory>
#include <string>

class TQuellarEngine : public mTEngine {
public:
    int OnPause() override;  // the game keeps its sounds going
    int OnResume() override;
    int Update() override;
    virtual int ColdStart();  // nothing to do
    virtual int Scrolling();  // one step of the world at the scroll speed
    // The title: only the title layers shown, the world at its origin, the next game's level as
    // the backdrop, the title mode, and the title fading in.
    virtual int Start();
    // Leaves a running game: effects and spawning stop, the scene is cleared, the title music
    // starts again from its first cue, then Start.
    virtual int ExitGame();
};
using TQuellarEnginePtr = std::shared_ptr<TQuellarEngine>;

// The game's one engine (made by the start-up).
inline std::shared_ptr<TQuellarEngine> GameEngine;

// Loads the scenery of a level and places it at the current scroll offsets.
int LoadLevelScene(int level);
// Where a level's scenery is: the folder of its layer sprite files, and that of their pictures.
std::string LevelSceneFolder(int level);
inline constexpr const char* kSceneImageFolder = "gfx/scene";
