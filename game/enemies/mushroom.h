// The flying mushroom and the hoops, two air enemies that break up when they die.
//
// The flying mushroom rocks from side to side while it drifts, shoots at the ship from its first
// update on (also while it still grows in), and leaves three rockets when it is destroyed: each
// circles a centre that drifts sideways, trailing smoke and a pulsing flame, and the three drift
// alternately left and right. The hoops is a spinning sphere that never shoots and breaks into
// three pieces that orbit a drifting centre, all three the same way.
//
// The rockets and the pieces count toward the level like the enemy they came from, so a level ends
// only once they are gone too. None of them ever removes itself.
// Depends on: the common enemy life (game/enemies/enemy.h), the ship, particles.
#pragma once
#include "game/enemies/enemy.h"

// The death of a hoops' piece: as the middle-sized, at a higher pitch.
inline constexpr TEnemyOutro kHoopPieceOutro{TDebris::kExplosion2, 0, 8, TRing::kRing8, &Explosion1Sound, 1.2f};

class TFlyingMushroom : public TEnemy {
public:
    static constexpr float kRockLimit = 5;  // degrees to each side

    float RotationOffset = 0;  // rocking speed in degrees per update (the sign gives the way)
    float Direction = 0;       // base horizontal speed in pixels per update

    const TEnemyOutro& Death() const override { return kMediumEnemyOutro; }
    // Three rockets, then the common death.
    int Outro() override;
    int Update() override;
    static int Stargate();
};

class TFlyingMushroomRocket : public TEnemy {
public:
    static constexpr float kFlameLow = 0.2f, kFlameHigh = 0.8f;

    int Direction = 0;  // +1 or -1: the way its centre drifts
    int Radius = 0;     // radius its circle grows to
    int Speed = 0;      // degrees per update around its circle; a quarter of it is the drift speed

    const TEnemyOutro& Death() const override { return kMediumEnemyOutro; }
    int Update() override;
    // A rocket at (offsetX, 0) from the owner's visible position, circling at speed degrees per
    // update, with its flame; counted toward the level. Null without an owner.
    static std::shared_ptr<TFlyingMushroomRocket> Setup(mTLayerSprite* owner, int offsetX, int speed);
    // Six smoke puffs behind it, within the particle limit; unlike the actors they are not kept
    // off the dashboard.
    int Smoke();
    // Its flame, or null once it is gone.
    std::shared_ptr<TQuellarSprite> Flame() const { return PartnerAt(0); }
};

class THoops : public TEnemy {
public:
    float RotationOffset = 0;  // spin in degrees per update
    float Direction = 0;       // carried; the hoops drifts by OffsetX

    const TEnemyOutro& Death() const override { return kMediumEnemyOutro; }
    // Three pieces, then the common death.
    int Outro() override;
    int Update() override;
    static int Stargate();
};

class THoop : public TEnemy {
public:
    THoop();

    int FRate = 0;             // animation delay: 0 or 1
    float RotationOffset = 0;  // spin in degrees per update

    const TEnemyOutro& Death() const override { return kHoopPieceOutro; }
    int Update() override;
    // A piece at (x, y) orbiting on a random ellipse, drifting the way the current direction sign
    // gives (the sign is left as it is); counted toward the level.
    static std::shared_ptr<THoop> Setup(int x, int y);
};

// An angle brought back into 0..360 after a step (above 359 it loses 360, below 0 it gains 360).
float KeepAngle(float degrees);

// Registers the flying mushroom and the hoops with the spawners.
void RegisterMushrooms();
