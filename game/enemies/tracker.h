// TTracker: the homing missile of the ship's one-shot tracker weapon. When a pod sucker grabs a pod
// while the ship holds the weapon, a tracker leaves the ship and hunts that sucker down, across the
// world's wrap; it hits nothing but its target and nothing can hit it (it writes no collision
// layer). When the target goes some other way, the tracker explodes on its own.
// Depends on: the actor base, particles, the game's sounds and images.
#pragma once
#include "game/world/actor.h"

#include <memory>

class TTracker : public TQuellarSprite {
public:
    // Mode: near which edge of the wrapping world the target was at launch.
    static constexpr int kLeftEdge = -1;  // target x below 1500
    static constexpr int kMidWorld = 0;
    static constexpr int kRightEdge = 1;  // target x above 4500

    byte FrameDelay = 1;  // updates to wait before the first move
    int Mode = kMidWorld;
    float Speed = 8.0f;  // pixels per update, from 8 up to 12
    TActorLink Target;

    int Collisions() override;  // only against its target
    int Outro() override;       // explosion and bang, no particles
    int Remove() override;      // lets go of the target first
    int Update() override;
    // The target's x, kept continuous across the world's wrap for a target launched near an edge:
    // with kRightEdge a target that wrapped round to the left half counts 6000 further right, with
    // kLeftEdge one that wrapped to the right half 6000 further left. The tracker's own x when it
    // has no target.
    virtual float FakeX();
    // Launches a tracker from the ship (8 px below it) at the target; null without a target.
    static std::shared_ptr<TTracker> Setup(TQuellarSprite* target);
    // The blue flame behind a missile's nozzle (the tracker's and the enemy rockets'): a light dot
    // on the current layer, taken down with the missile that lists it as its partner.
    static TQuellarSpritePtr NewFlame();

private:
    // The heading toward the target: FakeX taken the short way round the world, so a tracker that
    // wrapped itself, or whose target launched mid-world crossed the far edge, never turns away.
    float Heading(const mTLayerSprite& target);
};
using TTrackerPtr = std::shared_ptr<TTracker>;
