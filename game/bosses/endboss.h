// The end boss: a machine built around a black hole, the last fight of a round. Two armoured
// dishes sit above and below an invisible centre; each carries a gun, and between them two plates
// and six heat pipes unfold when the machine opens. While open, the centre flashes, turns into a
// black hole that grows, sucks particles in and drags the ship (and the world's scroll) toward
// it, then collapses before the machine closes again. The guns open and fire bursts of the second
// mini boss's bullets on their own schedule.
//
// The dishes cannot be hurt until both guns and all six pipes are gone; then either dish, once
// destroyed, takes the whole machine down with it (the other dish, the plates, the guns and the
// centre, whose removal counts the boss down toward the level's end). The parts are made in
// drawing order and linked once all of them exist; the centre holds them by links that read as
// empty once a part is gone, and its removal takes down whatever is left of the machine, so it is
// never left half-removed. The nuke spares the centre, its glow and lights (they stand on the
// gates' layer), and a dish it catches while it can be hit dies as if shot.
// Depends on: the common enemy life, the second mini boss's bullet and spark, the spawn tick.
#pragma once
#include "game/enemies/enemy.h"

#include <array>

// The machine's images, loaded at a spawn when the top dish's is not loaded; its removal releases
// all but the two flash images (the game's references dropped).
inline mTSpriteImagePtr EndBossTopDishImage, EndBossBottomDishImage, EndBossTopGunImage, EndBossBottomGunImage,
    EndBossTopBHGImage, EndBossBottomBHGImage, EndBossHeatPipeImage, EndBossGlowImage, EndBossFlashGlowImage,
    EndBossFlashDotImage;

// One of the lights circling the black hole.
class TEndBossBHLight : public TQuellarSprite {
public:
    TEndBossBHLight();

    float Speed;  // degrees per update the ring turns (0.1 to 1.0)

    int Open();   // one step of fading and spreading in
    int Close();  // one step of fading and drawing in
};

// A plate that unfolds between the dishes while the machine is open.
class TEndBossBHG : public TQuellarSprite {
public:
    // One animation step by step frames every skip + 1 updates: 1 at frame 0, 2 at the last frame.
    byte Anim(int skip, int step);
};

class TEndBossHeatPipe : public TEnemy {
public:
    int DelayTimer = 0;  // updates waited before unfolding; counted back down before folding

    const TEnemyOutro& Death() const override;
    // As the plate's, after a wait of delay updates before unfolding (step > 0) or of the same
    // updates counted back before folding.
    byte Anim(int skip, int step, int delay);
};

class TEndBossTopDish : public TEnemy {
public:
    const TEnemyOutro& Death() const override;
    int Nuked() override;  // caught while it can be hit: dies as if shot
};

class TEndBossBottomDish : public TEnemy {
public:
    // The top dish, which goes down with this one as a partner would, with its farewell. Held by a
    // link rather than in the partner list: the top dish holds this dish in its own, and the two
    // lists holding each other would keep both alive for ever.
    TLink<TEndBossTopDish> TopDish;

    const TEnemyOutro& Death() const override;
    int Nuked() override;
    int Remove() override;
};

class TEndBossGun : public TEnemy {
public:
    // Phases, as values of Flags (0: closed, waiting).
    static constexpr int kOpeningLeft = 1 << 0;
    static constexpr int kFiringLeft = 1 << 1;
    static constexpr int kTurningRight = 1 << 2;
    static constexpr int kFiringRight = 1 << 3;
    static constexpr int kClosing = 1 << 4;

    static constexpr int kLeftFrame = 24;   // fully open toward the left
    static constexpr int kRightFrame = 50;  // fully open toward the right
    static constexpr int kLastFrame = 60;   // closed again after this

    TEndBossGun();

    int Pause;        // updates until the next firing cycle
    int Shots = 0;    // shots left in the current burst
    int MuzzleY = 6;  // where its shots leave: 6 below the top gun's centre, 8 above the bottom gun's

    const TEnemyOutro& Death() const override;
    int Update() override;
    // As the plate's, with last as the last frame.
    byte Anim(int skip, int step, int last);
};

class TEndBoss : public TQuellarSprite {
public:
    // Phases, as values of Flags (0: closed, drifting toward the ship).
    static constexpr int kOpening = 1 << 1;
    static constexpr int kUnfolding = 1 << 2;
    static constexpr int kFolding = 1 << 3;
    static constexpr int kClosing = 1 << 4;
    static constexpr int kFlash = 1 << 5;
    static constexpr int kGlowCollapse = 1 << 6;
    static constexpr int kBlackHole = 1 << 7;

    static constexpr int kOpenWidth = 62;        // the dishes' distance when fully open
    static constexpr int kGrowingUpdates = 300;  // the black hole grows for this long, then shrinks
    static constexpr int kLightCount = 15;
    static constexpr int kPipeCount = 6;
    static constexpr float kSpawnX = 750, kSpawnY = 324;

    TEndBoss();

    TActorLink BHGlow;                              // the additive glow behind the black hole
    std::array<TLink<TEndBossBHLight>, 16> Lights;  // 0 to 14 used
    TLink<TEndBossTopDish> TopDish;
    TLink<TEndBossBottomDish> BottomDish;
    TLink<TEndBossGun> TopGun;
    TLink<TEndBossGun> BottomGun;
    TLink<TEndBossBHG> TopBHG;
    TLink<TEndBossBHG> BottomBHG;
    std::array<TLink<TEndBossHeatPipe>, kPipeCount> HeatPipe;  // 0-2 left, 3-5 right (mirrored)
    int StargateTimer = 0;                                     // updates spent in the black-hole phase
    byte TrailSoundTimer = 0;
    int Open = 0;     // opening distance of the dishes, 0 to 62
    int OpenUpTimer;  // updates until the machine opens next
    int Flash = 0;    // counter of the flash phase

    // Takes the machine down: the images released, the lights and glow gone, every part still
    // standing removed without its farewell, the music given back to the level; counts down once.
    int Remove() override;
    int Update() override;

    int InitBHLights();  // creates the lights, hidden
    int SetBHLights();   // spreads them on their ring, shown
    // The end boss's spawner: waits until it is the only counted enemy left to come, then counts
    // down its level fields and builds the machine when due. Registered as SpawnTimings.EndBoss.
    static int Timing();
    // Builds one machine at (750, 324) of the actors' layer; the centre, or null without layers.
    static std::shared_ptr<TEndBoss> Spawn();
    int Positions();
    int PositionBHLights();
    int PositionTopDish();
    int PositionBottomDish();
    int PositionTopGun();
    int PositionBottomGun();
    int PositionTopBHG();
    int PositionBottomBHG();
    int PositionHeatPipes();

private:
    bool UnfoldStep();  // true once the plates and pipes are all unfolded
    bool FoldStep();
    void BlackHole();
};

// A particle flying straight in at the sprite from 550 px away, stretching into a streak; counted,
// and none while the engine's particles are at their limit. Non-zero clip offsets clip it.
int EndBossSuctionParticle(mTLayerSprite* sprite, int clipLeft, int clipRight, int clipTop, int clipBottom);

// Registers the end boss's spawner in the spawn tick.
void RegisterEndBoss();
