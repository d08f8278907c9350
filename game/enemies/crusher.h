// TCrusher: an indestructible column of blocks that rises out of the ground at a ground spawn
// point, sinks back once its base block is half out, and comes up again at the next ground point,
// for as long as the level is played. It times itself (no warp gate) from the level's crusher
// counters and never counts toward the end of a level.
//
// The base block is the TCrusher; the blocks above it are plain actors in its partner slots,
// which it moves and animates (neighbouring blocks animate in opposite directions).
// Depends on: the actor base, the level table, the ground spawn points, scene layer 10.
#pragma once
#include "game/world/actor.h"

#include <memory>

class TCrusher : public TQuellarSprite {
public:
    static constexpr float kRiseSpeed = 5;         // pixels per update, up and down
    static constexpr float kTrackableAbove = 582;  // the blocks can be targeted while above this y

    int Update() override;
    // The crusher's spawner in the spawn tick: while crushers are still to come, counts the delay
    // down and, at 0, raises one of Crusher_Stack + 1 blocks.
    static int Timing();
    // Builds one crusher of stack + 1 blocks below the bottom of the view at the next ground spawn
    // point, rising. Null when there are no ground spawn points.
    static std::shared_ptr<TCrusher> Setup(int stack);
};
using TCrusherPtr = std::shared_ptr<TCrusher>;

// Gives the spawn tick the crusher's timing.
void RegisterCrusher();
