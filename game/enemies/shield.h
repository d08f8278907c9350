// TAttackerShield: a protective bubble around an enemy. While the bubble lasts the enemy cannot be
// hit; the bubble takes the hits (it flashes when struck) and, once worn through or once its enemy
// has gone, leaves the enemy open to fire again. Bubbles are rationed per level: the level's
// AttackerShieldCount bubbles are given out, one request in every AttackerShieldInterval + 1.
// Depends on: the actor base (game/world/actor.h) and the level's shield counters.
#pragma once
#include "game/world/actor.h"

class TAttackerShield : public TQuellarSprite {
public:
    static constexpr int kStartDelay = 250;  // the bubble becomes active after 249 updates
    static constexpr float kSizeFromAttacker = 1.5f;

    TActorLink Attacker;  // the protected enemy; empty once it has gone

    int OnCollision(mTLayerSprite* other) override;
    // Gives the enemy back its collisions, then leaves the game.
    int Remove() override;
    int Update() override;
    // A bubble for the attacker when the level's counters allow one; scale 0 sizes it from the
    // attacker's image. Returns 0 (also without an attacker).
    static int Setup(TQuellarSprite* attacker, float scale);
};
