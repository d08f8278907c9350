// The ball: a hunter that warps in through the air gates (a pod lost or shot calls them in) and
// chases the ship in jerky accelerations. When the ship comes within 400 px across and 300 px up
// or down it zaps it with a short purple beam that deals its hit at once and then pulses up and
// down over eight updates. A ship in turbo is never zapped, and turbo cuts a zap short.
// Depends on: the common enemy life (game/enemies/enemy.h), the ship and its shield.
#pragma once
#include "framework/scene/layerline.h"
#include "game/enemies/enemy.h"

class TBall : public TEnemy {
public:
    static constexpr float kZapRangeX = 400;  // the ship strictly this close across
    static constexpr float kZapRangeY = 300;  // and up or down
    static constexpr int kZapDamage = 2;

    TBall();

    int MaxSpeed = 0;                           // kept with the ball; no operation reads it
    byte LaserMode = 0;                         // 1 while a beam is shown
    std::shared_ptr<mTLayerLine> Laser;         // the beam, from the ball to the ship
    std::shared_ptr<mTLayerSprite> LaserFlash;  // glow at the ship's end of the beam
    float LaserBeamOffsetAlpha = 0.25f;         // alpha step of the beam per update

    // Its beam and glow go with it.
    int Remove() override;
    int Update() override;
    // The beam and glow go first, then the common death.
    int Outro() override;
    // The kind's spawner: one step of its countdown, and a ball at a gate when due.
    static int Stargate();
    // One step of the zap: start one when the ship is in reach, or pulse the one shown.
    virtual int LaserBeamUpdate();

    // Makes the beam and its glow, off, in the current layer (the spawn's part of the ball).
    void SetupLaser();

private:
    bool ShipInReach() const;
    void DropLaser();
};

// Registers the ball with the spawners.
void RegisterBall();
