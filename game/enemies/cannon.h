// The cannon: a ground gun on a foot that warps in at a ground gate, turns its barrel toward the
// ship through the tank gun's 36 frames and fires the tank's bullets, with its muzzle flash, while
// the ship is within 500 px across and above the ground zone. The foot cannot be hurt; it stays
// where it stands after the cannon is destroyed and leaves with the level's scenery.
// Depends on: the common enemy life (game/enemies/enemy.h), the tank's bullet and flash, the ship.
#pragma once
#include "game/enemies/enemy.h"

class TCannon : public TEnemy {
public:
    static constexpr float kFireRange = 500;  // fires while the ship is strictly this close across
    static constexpr float kFireBelow = 584;  // and its RealY is above this line
    static constexpr float kFootDrop = 37;    // the foot stands this far below the barrel (at scale 1)

    const TEnemyOutro& Death() const override;
    int Update() override;
    // The kind's spawner: one step of its countdown, and a cannon on its foot at a ground gate when due.
    static int Stargate();

    // The foot, or null once it is gone.
    std::shared_ptr<TQuellarSprite> Foot() const { return PartnerAt(0); }
};

// Registers the cannon with the spawners.
void RegisterCannon();
