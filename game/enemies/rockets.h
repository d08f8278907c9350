// The rocket container, its rockets, the cube and the death star: three air enemies that warp in
// through the air gates.
//
// The container carries eight homing rockets on a ring around it. Once it comes near the middle of
// the screen (x strictly between 2360 and 3640, y above 448) it lets them all go at once; each flies
// straight for a few updates, then turns toward the ship and destroys it (or its shield) on
// contact. A rocket that rides on the container can be shot down like any enemy: it leaves the
// container's list for good. Destroying the container takes its riders with it.
//
// THomingRocket is the flight every homing rocket shares (the container's and the rocket
// launcher's, game/enemies/rocket_launcher.h): smoke on screen, straight flight, homing by the mapped
// angle comparison, the flame behind it, the ground and its lifetime, and its contact rule.
// Depends on: the common enemy life (game/enemies/enemy.h), the ship and its shield.
#pragma once
#include "game/enemies/enemy.h"

#include <memory>
#include <string>
#include <vector>

class THomingRocket : public TEnemy {
public:
    // Flight phases, as bits of Flags (0: held, riding or idle).
    static constexpr int kFiring = 1;    // fired in this update: straight flight starts
    static constexpr int kStraight = 2;  // flying straight along Rotation
    static constexpr int kHoming = 4;    // turning toward the target
    static constexpr int kAnimated = 8;  // the flight animation runs (frames 0 to 10)
    static constexpr int kSmoking = 16;  // puffs smoke while on screen

    static constexpr int kRestFrame = 11;  // the rocket at rest (held or riding)
    static constexpr float kFlameDistance = 12;
    static constexpr float kSmokeDistance = 14;

    TActorLink Target;      // what the rocket homes on
    int Speed = 0;          // pixels per update along Rotation
    int Marrowen = 0;       // updates of straight flight left
    int SmokeDelay = 0;     // updates until the next puff
    int TimeToLive = 1000;  // updates until it blows up by itself
    int TurnSpeed = 0;      // degrees per update while homing

    const TEnemyOutro& Death() const override;
    int Update() override;
    // Against the ship's shield or the ship itself (shield off) both sides are destroyed whatever
    // their stamina; any other contact is the framework's exchange of stamina.
    int OnCollision(mTLayerSprite* other) override;
    // Also takes down a flame that is not lit yet (a disabled partner the base removal passes by).
    int Remove() override;

    // The angle to turn toward: ATan2 to the target, or 180 without one.
    double Aim();
    // One homing step's change of Rotation for the aim a: the comparison maps both angles below 1
    // to 360 - |v|, and turns by TurnSpeed toward the mapped aim (twice for 0 < a < 1).
    static float Turn(float rotation, double aim, int turnSpeed);

protected:
    // Starts the straight flight (the firing bit).
    virtual void Fire() = 0;
    // True when the smoke comes from the tail, false from the centre.
    virtual bool SmokeFromTail() const { return true; }
    // The flame: a glow behind the rocket at effects level ALL, lit when the straight flight ends.
    void MakeFlame();

private:
    void Step();  // Speed pixels along Rotation (the step is kept in Cosine and Sine)
    void Smoke();
    void UpdateFlame();
};

class TContainerRocket : public THomingRocket {
public:
    static constexpr int kStraightTime = 8;

    // A rocket riding on the current layer's front, pointing at rotation, inactive until its
    // container has arrived; it counts toward the level's end.
    static std::shared_ptr<TContainerRocket> Setup(int rotation, int speed, int turnSpeed,
                                                   const TQuellarSpritePtr& target, int stamina,
                                                   const std::string& collisionName);

protected:
    void Fire() override;
};
using TContainerRocketPtr = std::shared_ptr<TContainerRocket>;

class TRocketContainer : public TEnemy {
public:
    static constexpr int kRockets = 8;
    static constexpr float kRingRadius = 28;
    static constexpr int kRingStep = 45;  // degrees between riders
    static constexpr int kSpinStep = 5;   // degrees the ring turns per update
    static constexpr float kReleaseLeft = 2360, kReleaseRight = 3640, kReleaseBelow = 448;
    static constexpr float kGateFactor = 1.6f;

    std::vector<TLink<TContainerRocket>> Rockets;  // riders still on board (a shot one reads as gone)
    int Spin = 0;                                  // angle of the ring
    byte Tracking = 0;                             // kept with the container; nothing reads it
    int TargetY = 0;                               // vertical goal of the bobbing: 0 or 768
    int TargetTimer = 0;                           // updates until TargetY flips

    const TEnemyOutro& Death() const override;
    int Update() override;
    // Takes every rider still on board down with it (they count down, without explosions).
    int Remove() override;
    static int Stargate();

    // Turns the ring one step and places the riders on it; enables them once the container stands.
    virtual int UpdateRocketPositions();
    // Near the screen's middle, counts FireDelay down and then releases every rider at once.
    virtual int RocketsFireLogic();

    // The riders still on board, in ring order.
    std::vector<TContainerRocketPtr> Riders();
};

class TCube : public TEnemy {
public:
    TCube();

    static constexpr int kChasing = 1;  // bit of Flags: heading for a goal

    int RotSpeed = 0;    // degrees of spin per update (1 or 2)
    int ChillTimer = 0;  // updates left on the current goal
    int TargetX = 0;
    int TargetY = 0;

    const TEnemyOutro& Death() const override;
    int Update() override;
    static int Stargate();
};

class TDeathStar : public TEnemy {
public:
    TDeathStar();

    int AttackTimer = 0;  // updates until the next dash

    const TEnemyOutro& Death() const override;
    int Update() override;
    static int Stargate();
};

// Registers the rocket container, the cube and the death star with the spawners.
void RegisterRockets();
