// TGamePlayfield: the game's one playfield. It runs the director of the title, attract, level,
// life-lost, game-over and game-completed modes (Mode), and holds the scenery clipping and the
// spawn tick. Actors read Mode (0 is play) and NukeAlpha.
//
// So far it carries the state the world and the actors need; the director and the menu hooks
// join it with the menu playfield it derives from.
#pragma once
#include "framework/playfield.h"

#include <cstdint>

class mTLayer;

class TGamePlayfield : public mTPlayfield {
public:
    int DBPodsTimer = 0;
    int DBPodsOut = 0;
    float DeadAlpha = 0;
    int Timer = 0;
    int Mode = 1;          // director state: 0 play, 1 title ...
    float NukeAlpha = 0;   // brightness of the flash after a nuke
    std::int64_t Flags = 0;
    byte GameOn = 0;
    float ScrollOffsetX = 0;
    float ScrollOffsetY = 0;
    int ScrollCounter = 0;

    // Clips the scenery off the dashboard when the loaded scene has no ground.
    virtual int SmartClipping();
    // The spawn tick: every spawner once.
    virtual int Stargates();
};

// Layer 10 holds the ground sprite "grnd2.png".
bool SceneHasGround();
// Every sprite of the layer: clipping mode 1 with the dashboard's bottom offset.
int ClipLayerSprites(mTLayer* layer);
