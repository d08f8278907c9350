// The level table: for levels 0 to 50, the pods a level starts with, the cargo deliveries it
// schedules, how many enemies of each kind warp in and at what pace, and the fixed hazards that
// stand in it from the start. SetupLevel turns a level number into that state; the spawners, the
// cargo ship and the bosses read it while the level runs.
//
// A level outside 0 to 50 indexes nothing: it gets the common set-up only (no pods, no enemies).
// Pods, jellyfish and laser walls are made through TLevelObjects, which their own classes fill in.
#pragma once
#include "framework/object.h"

#include <array>
#include <functional>
#include <memory>

// The enemy kinds in the order of the level record.
enum TEnemyKind {
    // clang-format off
    kCrusher, kSaucer, kRocketContainer, kCube, kPooper, kDeathStar, kSawcer, kRobo, kPodSucker, kTank,
    kFlyingMushroom, kMine, kHoops, kPyramid, kBigSaucer, kBall, kSpike, kCannon, kRocketLauncher, kMiniBoss1,
    kMiniBoss2, kBigBoss1, kEndBoss, kEnemyKindCount
    // clang-format on
};

// The name of a kind as the record spells it ("Saucer"); "" outside the kinds.
const char* EnemyKindName(int kind);

class TLevelParameter : public mTObject {
public:
    // Per kind: Max still to come, FirstDelay (carried, unused), the bounds of the random pause
    // between spawns, and DelayCounter, the updates until the next spawn.
    int CrusherMax = 0, CrusherFirstDelay = 0, CrusherMinimumDelay = 0, CrusherMaximumDelay = 0,
        CrusherDelayCounter = 0;
    int Crusher_Stack = 4;
    int SaucerMax = 0, SaucerFirstDelay = 0, SaucerMinimumDelay = 0, SaucerMaximumDelay = 0, SaucerDelayCounter = 0;
    int RocketContainerMax = 0, RocketContainerFirstDelay = 0, RocketContainerMinimumDelay = 0,
        RocketContainerMaximumDelay = 0, RocketContainerDelayCounter = 0;
    int CubeMax = 0, CubeFirstDelay = 0, CubeMinimumDelay = 0, CubeMaximumDelay = 0, CubeDelayCounter = 0;
    int PooperMax = 0, PooperFirstDelay = 0, PooperMinimumDelay = 0, PooperMaximumDelay = 0, PooperDelayCounter = 0;
    int DeathStarMax = 0, DeathStarFirstDelay = 0, DeathStarMinimumDelay = 0, DeathStarMaximumDelay = 0,
        DeathStarDelayCounter = 0;
    int SawcerMax = 0, SawcerFirstDelay = 0, SawcerMinimumDelay = 0, SawcerMaximumDelay = 0, SawcerDelayCounter = 0;
    int RoboMax = 0, RoboFirstDelay = 0, RoboMinimumDelay = 0, RoboMaximumDelay = 0, RoboDelayCounter = 0;
    int PodSuckerMax = 0, PodSuckerFirstDelay = 0, PodSuckerMinimumDelay = 0, PodSuckerMaximumDelay = 0,
        PodSuckerDelayCounter = 0;
    int TankMax = 0, TankFirstDelay = 0, TankMinimumDelay = 0, TankMaximumDelay = 0, TankDelayCounter = 0;
    int FlyingMushroomMax = 0, FlyingMushroomFirstDelay = 0, FlyingMushroomMinimumDelay = 0,
        FlyingMushroomMaximumDelay = 0, FlyingMushroomDelayCounter = 0;
    int MineMax = 0, MineFirstDelay = 0, MineMinimumDelay = 0, MineMaximumDelay = 0, MineDelayCounter = 0;
    int HoopsMax = 0, HoopsFirstDelay = 0, HoopsMinimumDelay = 0, HoopsMaximumDelay = 0, HoopsDelayCounter = 0;
    int PyramidMax = 0, PyramidFirstDelay = 0, PyramidMinimumDelay = 0, PyramidMaximumDelay = 0,
        PyramidDelayCounter = 0;
    int BigSaucerMax = 0, BigSaucerFirstDelay = 0, BigSaucerMinimumDelay = 0, BigSaucerMaximumDelay = 0,
        BigSaucerDelayCounter = 0;
    int BallMax = 0, BallFirstDelay = 0, BallMinimumDelay = 300, BallMaximumDelay = 500, BallDelayCounter = 150;
    int SpikeMax = 0, SpikeFirstDelay = 0, SpikeMinimumDelay = 0, SpikeMaximumDelay = 0, SpikeDelayCounter = 0;
    int CannonMax = 0, CannonFirstDelay = 0, CannonMinimumDelay = 0, CannonMaximumDelay = 0, CannonDelayCounter = 0;
    int RocketLauncherMax = 0, RocketLauncherFirstDelay = 0, RocketLauncherMinimumDelay = 0,
        RocketLauncherMaximumDelay = 0, RocketLauncherDelayCounter = 0;
    int MiniBoss1Max = 0, MiniBoss1FirstDelay = 0, MiniBoss1MinimumDelay = 0, MiniBoss1MaximumDelay = 0,
        MiniBoss1DelayCounter = 0;
    byte MiniBoss1Last = 1;
    int MiniBoss2Start = 1;  // the second mini bosses of the level, copied into MiniBoss2Max
    int MiniBoss2Max = 0, MiniBoss2FirstDelay = 0, MiniBoss2MinimumDelay = 0, MiniBoss2MaximumDelay = 0,
        MiniBoss2DelayCounter = 0;
    byte MiniBoss2Last = 1;
    int BigBoss1Max = 0, BigBoss1FirstDelay = 0, BigBoss1MinimumDelay = 0, BigBoss1MaximumDelay = 0,
        BigBoss1DelayCounter = 0;
    byte BigBoss1Last = 1;
    int EndBossMax = 0, EndBossFirstDelay = 0, EndBossMinimumDelay = 0, EndBossMaximumDelay = 0,
        EndBossDelayCounter = 0;
    byte EndBossLast = 1;

    // The five counters of one kind; all null outside the kinds.
    struct Counters {
        int* Max = nullptr;
        int* FirstDelay = nullptr;
        int* MinimumDelay = nullptr;
        int* MaximumDelay = nullptr;
        int* DelayCounter = nullptr;
    };
    Counters Kind(int kind);
};
using TLevelParameterPtr = std::shared_ptr<TLevelParameter>;

// One cargo pick-up kind's schedule (kinds 1 to 9).
struct TCargoEntry {
    int CargoCountdown = 0;  // updates until a cargo ship of this kind may come
    byte CargoCount = 0;     // ships the level still sends
    byte CargoInFlight = 0;  // 1 while one is in play
    int CargoAmount = 0;     // ammunition the pick-up gives (kinds 1 to 4)
};

inline TLevelParameterPtr LevelParameters = std::make_shared<TLevelParameter>();
inline std::array<TCargoEntry, 9> CargoSchedule;  // kind k at k - 1

// The schedule of cargo kind 1 to 9; null outside.
TCargoEntry* CargoEntry(int kind);

// Makers of a level's fixed objects, filled in by the pods', jellyfish's and laser walls' own
// code. An empty maker makes nothing.
struct TLevelObjects {
    std::function<void(int pods)> Pods;
    std::function<void(int x, int y, int delay, float size)> Jellyfish;  // counts itself toward the level
    std::function<void(int x, int y, int delay, int height, int offset)> Laserwall;
};
inline TLevelObjects LevelObjects;

inline constexpr int kFirstLevel = 0;
inline constexpr int kLastLevel = 50;

// Prepares a level at its start.
int SetupLevel(int level);
// True when the level's table sends at least one of the kind (false outside the levels).
bool LevelSends(int level, int kind);
// The counted enemies still to come: every kind's Max but the crusher's.
int LevelEnemyTotal();
// The current engine's SpriteCountdown = LevelEnemyTotal().
int SetLevelEnemyCount();
// Nothing more spawns and no cargo ship comes: every cargo field and every kind's Max to 0.
int ResetLevelSpawns();
