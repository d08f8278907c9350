// The shots of the player's ship; the ship's own weapon operations (guns, laser beam, target
// search, ammunition) are members of TPlayerShip (playership.h) and live in weapons.cpp. The
// tracker weapon's missile is TTracker (game/enemies/tracker.h).
//
// A gun's ammunition chooses its stage: more ammunition, a stronger pattern; firing spends it,
// so a gun falls back to its weaker stage and at last to nothing (the red gun to an endless slow
// single shot). kGunStages lists every stage.
//
// The nuke (NukeCheck) clears the screen of the invaders and their warp gates.
#pragma once
#include "game/enemies/tracker.h"  // the tracker weapon's missile
#include "game/world/actor.h"

#include <array>
#include <climits>
#include <memory>

// One stage of a gun: it fires while Low < ammunition <= High.
struct TGunStage {
    int Gun;  // 1 red, 2 purple, 3 blue
    int Low, High;
    float ScaleX, ScaleY;
    int Shots;           // 1 or 2
    int Angle;           // the pair's spread: -Angle for the upper shot, +Angle for the lower one
    bool Alternating;    // the spread is multiplied by the gun's step, which goes 1, 2, 1 ...
    int Stamina;         // damage of each shot
    int Delay;           // updates until the gun fires again
    bool Spends;         // a volley takes one from the ammunition
    float Rate, Volume;  // of the gun's sound
};

// Every stage, in the order each gun tests them.
inline constexpr std::array<TGunStage, 7> kGunStages = {{
    {1, INT_MIN, 0, 1.0f, 1.0f, 1, 0, false, 3, 15, false, 0.36f, 0.4f},
    {1, 0, 375, 1.0f, 1.0f, 1, 0, false, 3, 5, true, 0.36f, 0.4f},
    {1, 375, 750, 1.0f, 1.0f, 2, 0, false, 3, 4, true, 0.38f, 0.4f},
    {2, 0, 150, 1.4f, 1.5f, 2, 2, false, 8, 31, true, 2.0f, 0.4f},
    {2, 150, 300, 1.8f, 1.8f, 2, 2, true, 10, 12, true, 2.0f, 0.4f},
    {3, 0, 125, 2.0f, 2.0f, 2, 6, false, 12, 25, true, 1.0f, 0.75f},
    {3, 125, 250, 2.5f, 2.5f, 2, 5, true, 14, 10, true, 1.0f, 0.75f},
}};

// Shots of the guns: speed 25, 15 updates at full alpha, then a fade of 9.
inline constexpr float kGunShotSpeed = 25.0f;
inline constexpr int kGunShotTimer = 14;
// Damage of one laser shot, and how far the beam reaches on either axis.
inline constexpr int kLaserDamage = 25;
inline constexpr int kLaserRange = 640;

// A shot of the ship's guns. It flies straight, fades out at the end of its timer and counts as
// a miss of the ship's when it expires; hitting something ends it through the stamina exchange.
class TPlayerShipBullet : public TQuellarSprite {
public:
    int OnCollision(mTLayerSprite* other) override;  // sparks and the impact sound on an enemy
    int OnTimerFade() override;
    int Update() override;
};

// Shot classes of the game that no weapon fires.
class TPlayerShipBigLaser : public TQuellarSprite {
public:
    int Update() override;
    int Remove() override;  // only once its timer has run out
    int OnCollision(mTLayerSprite* other) override;
};

class TPlayerShipBouncingBullet : public TQuellarSprite {
public:
    int Update() override;
    int OnCollision(mTLayerSprite* other) override;
};

class TPlayerShipBulletFlash : public TQuellarSprite {};

// Fires the nuke when its control is hit in play while the ship holds one: every enabled, vincible
// invader but the cargo ship goes (Nuked), every warp gate goes, spawning pauses, the screen flashes.
int NukeCheck();
