// The second mini boss: a body with two turning cannons, one above the other, that warps in
// through an air gate once every other counted enemy of the level is down, then wanders from one
// random goal to the next around the ship. Each cannon turns to face the ship and fires bullets
// while it faces fully left or fully right; the body cannot be hurt until both cannons are gone.
// Several may be alive at once: the boss music runs while at least one is, and the three images
// stay loaded until the last one goes.
//
// Also here: the bullet and the muzzle spark, which the end boss's guns fire too.
// Depends on: the common enemy life (game/enemies/enemy.h), the spawners, the music sequencers.
#pragma once
#include "game/enemies/enemy.h"

// The mini boss's images, loaded at its spawn when the body's is not loaded, released (the game's
// reference dropped) when the last mini boss 2 leaves.
inline mTSpriteImagePtr MiniBoss2BodyImage, MiniBoss2TopGunImage, MiniBoss2BottomGunImage;

class TMiniBoss2 : public TEnemy {
public:
    static constexpr int kSeeking = 1;  // Flags: steering toward the current goal

    static constexpr int kTopGunY = 3;  // the cannons' places below the body's centre, at scale 1
    static constexpr int kBottomGunY = 61;

    TMiniBoss2();

    int ChillTimer = 0;  // updates left to steer toward the current goal
    float SpeedX;        // horizontal acceleration per update (0.1 to 0.3)
    float SpeedY;        // vertical acceleration per update (0.01 to 0.03)
    int TargetX = 0;     // the current goal
    int TargetY = 0;
    TActorLink TopGun;  // the cannons; empty once destroyed
    TActorLink BottomGun;

    const TEnemyOutro& Death() const override;
    int Update() override;
    // The last one to go releases the images and gives the music back to the level.
    int Remove() override;

    // The mini bosses 2 in the current engine's collision list.
    static int Count();
    // The kind's spawner: waits until only the mini bosses are left to come, then counts down.
    static int Stargate();
};

class TMiniBoss2Cannon : public TEnemy {
public:
    static constexpr int kFacingLeft = 0;  // frames 0 (left) to 24 (right)
    static constexpr int kFacingRight = 24;
    static constexpr float kFireRange = 800;

    TMiniBoss2Cannon();

    int TurnDelay;     // updates before it may turn again
    int MuzzleY = -2;  // where its shots leave: -2 on the top gun, -26 on the bottom gun

    const TEnemyOutro& Death() const override;
    int Update() override;
};

class TMiniBoss2Bullit : public TEnemy {
public:
    static constexpr int kFadeUpdates = 10;  // it fades once its Timer is below 0, and goes at -10

    const TEnemyOutro& Death() const override;
    int Update() override;
    // Fades out and goes once its time is up; an expired bullet is no miss of the player's.
    int OnTimerFade() override;
    // A bullet leaving the sprite at (dx, dy), flying at the angle (0 right, 180 left) at 16 to 23
    // pixels per update. Null without a sprite.
    static std::shared_ptr<TMiniBoss2Bullit> Setup(mTLayerSprite* sprite, int dx, int dy, int angle);
};

class TMiniBoss2Spark : public TQuellarSprite {
public:
    float AlphaOffset = 0.1f;  // alpha lost per update
    int XPos = 0;              // offset from the sprite it sticks to
    int YPos = 0;

    int Update() override;
    // A flash sticking to the sprite at (dx, dy) while it fades. Null without a sprite.
    static std::shared_ptr<TMiniBoss2Spark> Setup(mTLayerSprite* sprite, int dx, int dy);
};

// Registers the second mini boss with the spawners.
void RegisterMiniBoss2();
