// Supplies by cargo ship. A timetable (CargoSchedule, filled per level by the level table) sends a
// cargo ship of each of nine pick-up kinds through a warp gate; the ship drifts across the world,
// rocking, until the player shoots it down, and leaves a pick-up (TCargoIcon) that the ship
// collects by flying into it. Cargo ships and pick-ups count toward the level's enemy counter, so
// a level is not cleared while either is in play.
//
// Pick-up kinds (the Weapon of ship and pick-up; CargoSchedule entry k - 1):
//   1..3  ammunition of guns 1..3 (caps 750, 300, 250)   4  laser charge (cap 200)
//   5     the tracker                                     6  a nuke
//   7     the shield back at full strength                8  an extra life
//   9     the ship's stamina back to full
// Depends on: the actor base, the warp gates, the level table, the ship.
#pragma once
#include "game/world/actor.h"

class TCargoShip : public TQuellarSprite {
public:
    float RotationOffset = 0;  // degrees added to Rotation each update; flips at the ends of the rocking
    float Direction = 0;       // base horizontal speed, sign = direction
    int Weapon = 0;            // the pick-up kind it carries (1 to 9)

    // Shot down: leaves its pick-up and bursts.
    int Outro() override;
    // Grows in after the warp, then drifts and rocks; it never leaves on its own.
    int Update() override;

    // Sends one cargo ship of the kind through the next air gate. -1 when there is no gate.
    static int Setup(byte kind);
    // The timetable, run with the spawners every update.
    static int Timing();
};

class TCargoIcon : public TQuellarSprite {
public:
    int Weapon = 0;  // the pick-up kind

    // Collected by the ship: the schedule, the effect, the sounds; then it goes.
    int Collisions() override;
    int Outro() override;
    // Animation and the pulse of its glow.
    int Update() override;
    // A glow in Partner slot 0 that goes when the pick-up goes.
    virtual int AddGlow(byte red, byte green, byte blue, float scale);
};

// The cargo ship's timetable in the spawn tick.
int RegisterCargo();
