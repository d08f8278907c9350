// The spike: a flying enemy that falls, lands on the ground line at y 649 with a puff of dust and
// a bounce sound, and bounces back up to the height it first fell from, drifting 2 px sideways
// per update all the while.
// Depends on: the common enemy life (game/enemies/enemy.h), particles.
#pragma once
#include "game/enemies/enemy.h"

class TSpike : public TEnemy {
public:
    static constexpr float kGround = 649;  // the y it lands at
    // Mode values.
    static constexpr byte kFlying = 0;    // falling or rising
    static constexpr byte kBouncing = 1;  // the update of a bounce

    TSpike();

    byte Mode = kFlying;
    int Speed = 0;  // bounce speed in pixels per update (8 to 10 at birth)

    int Update() override;
    static int Stargate();
    // The dust puff of a bounce: seven grey particles while the particle limit allows.
    virtual int Smoke();
};

// Registers the spike with the spawners.
void RegisterSpike();
