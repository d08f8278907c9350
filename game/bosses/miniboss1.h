// The first mini boss: a small big boss (game/bosses/bigboss.h) that warps in through a gate once
// every other invader of its level is down, with one to five cannons of the big boss's kind around
// it. It drifts toward the ship, bobs up and down between the heights 288 and 384, and turns its
// ring so that a cannon faces the ship; the body takes no hits while a cannon lives.
// Depends on: the big boss's ring (game/bosses/bigboss.h), the spawners, player profile 0.
#pragma once
#include "game/bosses/bigboss.h"

inline constexpr const char* kMiniBoss1BodyImage = "mb1";
inline constexpr const char* kMiniBoss1BodyFile = "gfx/mbss1body.png";

class TMiniBoss1 : public TRingBoss {
public:
    static constexpr float kRadius = 73;
    static constexpr TEnemyOutro kDeath{TDebris::kExplosion, 0, 8, TRing::kRing16, &Explosion1Sound, 0.8f, 0.4f, 2};

    int TargetY = 0;      // vertical goal of the bobbing, 0 or 768
    int TargetTimer = 0;  // updates until TargetY flips

    int Update() override;
    const TEnemyOutro& Death() const override { return kDeath; }
    // The kind's spawner: one step of its countdown, and a mini boss at a gate when due.
    static int Stargate();
    // The cannons a mini boss has on a level: 1, but 2 on level 10, 3 on 15, 4 on 20 and 5 on 25.
    static int Cannons(int level);

protected:
    const char* BodyImage() const override { return kMiniBoss1BodyImage; }
};

// Registers the first mini boss with the spawners.
void RegisterMiniBoss1();
