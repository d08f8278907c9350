// Three enemies that scatter danger around them, and what they scatter.
//
// The mine hangs still, blinking, until the ship comes within 300 px on both axes; then it counts
// down through frames 0 to 11, ticking, and at frame 11 bursts into a ring of 36 shrapnel pieces
// (a mine shot before that dies like any small enemy, without shrapnel). The pooper drifts
// sideways and drops a bomb every 80 updates, which bursts on the ground into a fan of 19 pieces
// flying upward. The pyramid sways in a wide ellipse, follows the ship and, shot down, breaks into
// four smaller pyramids that the level counts like the enemies of its table.
// Depends on: the common enemy life (game/enemies/enemy.h), the attacker's bubble, the spark.
#pragma once
#include "game/enemies/enemy.h"

class TMine : public TEnemy {
public:
    static constexpr float kArmingRange = 300;  // on each axis, strictly within
    static constexpr int kBurstFrame = 11;      // the last frame of the countdown
    static constexpr int kPieces = 36;          // shrapnel of a burst, every 10 degrees
    static constexpr int kPieceSpeed = 12;

    int Activated = 0;  // 1 once the ship has come near: the countdown runs

    int Update() override;
    static int Stargate();

private:
    // The burst that ends an armed mine (no outro of its own).
    void Burst();
};

// A piece of a mine's or a bomb's burst: flies straight, fades from alpha 2.0 and goes; it can be
// shot. Not counted toward the level.
class TMineExplosionShrapnel : public TEnemy {
public:
    static constexpr float kFade = 0.05f;

    int Update() override;
    // One piece at (x, y) flying at the angle (degrees) with the speed, in the current layer.
    static std::shared_ptr<TMineExplosionShrapnel> Setup(int angle, float x, float y, int speed);
};

class TPooper : public TEnemy {
public:
    static constexpr int kDropFrame = 3;  // drops a bomb when its animation shows this frame

    int Direction = 0;  // horizontal speed in pixels per update

    const TEnemyOutro& Death() const override;
    int Update() override;
    static int Stargate();
};

// The pooper's bomb: falls 32 px per update and bursts at y 644 into an upward fan of shrapnel.
class TPoop : public TEnemy {
public:
    static constexpr float kFall = 32;
    static constexpr float kGround = 644;
    static constexpr int kPieces = 19;  // from 180 to 360 degrees, every 10

    const TEnemyOutro& Death() const override;
    int Update() override;
    // A bomb 56 px below the dropper's visible position; null without a dropper.
    static std::shared_ptr<TPoop> Setup(TQuellarSprite* dropper);
};

class TPyramid : public TEnemy {
public:
    static constexpr float kTopSpeed = 2;  // of its drift after the ship

    const TEnemyOutro& Death() const override;
    int Update() override;
    static int Stargate();

protected:
    // Its four small pyramids, made right after its explosion.
    void AfterExplosion() override;
};

// One of the four small pyramids of a destroyed pyramid: faster, never leaves by itself, counted
// toward the level like the enemies of its table.
class TMiniPyramid : public TEnemy {
public:
    static constexpr int kCount = 4;
    static constexpr float kTopSpeed = 4;

    const TEnemyOutro& Death() const override;
    int Update() override;
    // The four small pyramids at the pyramid's visible position, sizes 0.85, 0.70, 0.55, 0.40
    // with stamina 24, 18, 12, 6. Returns 0.
    static int Setup(TQuellarSprite* pyramid);
};

// Registers the mine, the pooper and the pyramid with the spawners.
void RegisterMines();
