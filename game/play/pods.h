// The pods the player saves, the pod suckers that carry them off, and the transporter that takes
// them in.
//
// Each level puts a row of pods on the ground (TPod::Setup, made through the level table); they
// walk to and fro. Pod suckers warp in like any enemy, cruise, dive onto a walking pod and lift it;
// a pod lifted above the top zone is lost: it turns red and becomes an enemy. The ship picks a pod
// up by touching it and flies it into the transporter's beam, which counts it as saved. Shooting a
// pod that was still to be saved summons extra balls.
//
// PodsOut counts the pods still to be saved; each pod lowers it exactly once (picked up, lost or
// destroyed), however often it is removed.
// Depends on: the actor base, the common enemy life, the spawners (game/world/stargates.h), the level table, the ship.
#pragma once
#include "framework/list.h"
#include "game/enemies/enemy.h"
#include "game/world/actor.h"

#include <memory>

class TPod : public TQuellarSprite {
public:
    // States held in Flags; 0 is walking on the ground.
    static constexpr int kCarried = 1 << 1;  // held by a pod sucker
    static constexpr int kFalling = 1 << 2;
    static constexpr int kBouncing = 1 << 4;  // after a fall, until the bounce has died away

    mTLayerSpritePtr Sirene;  // the rotating light on top
    mTLayerSpritePtr Glow;    // the red glow of a lost pod

    // The ship picks the pod up when it touches it, carries no pod yet and the pod is not lost.
    int Collisions() override;
    // Destroyed by a shot: a burst; a pod still to be saved summons GameRound extra balls.
    int Outro() override;
    int Remove() override;
    // Walking, falling and bouncing; the sirene turns.
    int Update() override;

    // The level's pods: count of them 750 pixels apart on the ground line from the current layer's
    // scroll offset, walking alternately left and right.
    static void Setup(int count);
    // A puff of dust at the pod's feet, each particle only while under the particle limit.
    int Smoke();

    // Lost to the invaders: the pod turns red and counts as an enemy of the level.
    void Lose();
    bool Lost() const { return lost_; }

private:
    bool lost_ = false;
    bool countedOff_ = false;  // PodsOut was lowered for this pod
};
using TPodPtr = std::shared_ptr<TPod>;

// The level's pods, in the order they were set up.
inline mTList<TPod> PodList;

// Dies as the bigger enemies do (a deep bang, a wide ring), once per life.
class TPodSucker : public TEnemy {
public:
    // States held in Flags; 0 is choosing a target.
    static constexpr int kCruising = 1 << 1;
    static constexpr int kDiving = 1 << 2;
    static constexpr int kLifting = 1 << 4;

    int ChillTimer = 0;  // updates left before the next dive
    int Direction = 0;   // +1 or -1, drift of the dive
    TLink<TPod> Pod;     // the pod it carries
    int TargetX = 0;     // the point it cruises to
    int TargetY = 0;

    const TEnemyOutro& Death() const override { return kLargeEnemyOutro; }
    // A carried pod falls with the sucker's horizontal speed.
    int Remove() override;
    int Update() override;

    // The spawner of the kind.
    static int Stargate();
    // The first walking pod still to be saved right below the sucker, or null.
    std::shared_ptr<TPod> PodCollision();
    // 1 when some pod still to be saved walks on the ground.
    int PodLeft();

private:
    void DropPod();
};

// The transporter's beam: delivers the pod the ship carries.
class TTransporterBeam : public TQuellarSprite {
public:
    int Collisions() override;
    int Update() override;  // fades in, then pulses
    int fx();               // a fading flash over the transporter's glow

private:
    friend class TTransporter;
    TActorLink glow_;
};

class TTransporterGlow : public TQuellarSprite {
public:
    int Update() override;  // fades in, then pulses
};

// The transporter with its beam and glow. All three are tattooed: they stay through the clearing
// of the scene and move with the world.
class TTransporter : public TQuellarSprite {
public:
    TTransporter();

    std::shared_ptr<TTransporterBeam> Beam;
    std::shared_ptr<TTransporterGlow> Glow;

    int Update() override;
    // Appends the beam, the transporter and its glow, in this order, to the current layer.
    int Add();
    // Places the three at world x on the ground and makes that their origin.
    int Position(int x);
    // Beam and glow off; they fade in again after a start delay.
    int TurnOff();
};

// The level's pods through the level table, the pod sucker's spawner, and a transporter on the
// current layer (held in Transporter).
int RegisterPods();
