// The saucer and the sawcer, two small flying enemies that warp in through the air gates and
// drift sideways. The saucer shoots at the ship while it is within 640 px; the sawcer never
// shoots but rushes at the ship in the last 125 updates of each countdown of its attack timer.
// Depends on: the common enemy life (game/enemies/enemy.h), the ship and the game playfield.
#pragma once
#include "game/enemies/enemy.h"

class TSaucer : public TEnemy {
public:
    int Direction = 0;  // horizontal speed in pixels per update (the sign gives the way)

    int Update() override;
    // The kind's spawner: one step of its countdown, and a saucer at a gate when due.
    static int Stargate();
};

class TSawcer : public TEnemy {
public:
    static constexpr int kAttackTime = 125;  // the attack runs while the timer is below this

    TSawcer();

    int Direction = 0;    // horizontal drift in pixels per update
    int AttackTimer = 0;  // updates until the next attack (150 to 749 at birth)

    int Update() override;
    static int Stargate();
    // True while it rushes at the ship.
    bool Attacking() const { return AttackTimer < kAttackTime; }
};

// Registers the saucer and the sawcer with the spawners.
void RegisterSaucers();
