// The robo: a walking enemy. It walks sideways; after its third walk cycle with the ship within
// 800 px it turns, spins through 151 fire steps spraying bursts of shots at the ship, and turns
// back to walk on. Once started, a spin runs its course wherever the ship is; the robo does not
// walk while it turns or spins.
// Depends on: the common enemy life (game/enemies/enemy.h), the enemy shot and the spark.
#pragma once
#include "game/enemies/enemy.h"

class TRobo : public TEnemy {
public:
    // Phases, as values of Flags (0: walking).
    static constexpr int kWalking = 0;
    static constexpr int kTurning = 1 << 1;
    static constexpr int kSpinning = 1 << 2;
    static constexpr int kTurningBack = 1 << 4;

    static constexpr int kWalkFrames = 17;  // frames 0 to 16 of the walk and of the turn
    static constexpr int kSpinFrames = 16;  // frames 0 to 15 of the spin
    static constexpr int kFireSteps = 150;  // a spin ends on the step after this many
    static constexpr float kSightRange = 800;

    int TurnTimer = 0;    // walk cycles completed with the ship in range
    int SpinCounter = 0;  // fire steps of the current spin
    int Direction = 0;    // walking speed in pixels per update

    const TEnemyOutro& Death() const override { return kLargeEnemyOutro; }
    int Update() override;
    static int Stargate();

private:
    void Walk();
    void Turn();
    void Spin();
    void TurnBack();
    void FireStep();
};

// Registers the robo with the spawners.
void RegisterRobo();
