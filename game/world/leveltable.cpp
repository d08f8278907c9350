// The level table and the level set-up.
#include "game/world/leveltable.h"

#include "framework/files/playerprofile.h"
#include "framework/scene/engine.h"
#include "framework/scene/layersprite.h"
#include "game/world/globals.h"
#include "game/world/views.h"
#include "platform/clock.h"

#include <vector>

namespace {

// One kind of cargo delivery a level schedules: Kind is the cargo kind from 1 to 9, and Count is
// how many ships of it the level sends.
struct LevelCargo {
    int Kind;
    int Count;
};
// SetupLevel copies Max, DelayCounter, MinimumDelay and MaximumDelay into the kind's counters.
// FirstDelay is not part of the record.
struct LevelSpawn {
    TEnemyKind Kind;
    int Max, DelayCounter, MinimumDelay, MaximumDelay;  // for the second mini boss Max is its start count
};
// The five values are handed to LevelObjects.Laserwall in this order.
struct LevelWall {
    int X, Y, Delay, Height, Offset;
};
// One level's record, read by SetupLevel and LevelSends.
struct LevelDefinition {
    // Passed as-is to LevelObjects.Pods.
    int Pods;
    std::vector<LevelCargo> Cargo;  // kinds 5 and 6 only when the ship lacks that weapon
    std::vector<LevelSpawn> Spawns;
    int JellyfishDelay;       // 0: no jellyfish; else a column of eight
    bool JellyfishAlternate;  // x alternates 1000 and 5000 from the top instead of all 1000
    std::vector<LevelWall> Walls;
};

// One level a record, as the table is read: the formatter leaves it as it is laid out.
// clang-format off
const std::vector<LevelDefinition>& Levels() {
    // Built on the first call and kept for the program's life. Entry n must stay the record for
    // level n, because SetupLevel and LevelSends index it with the level number after checking
    // only kFirstLevel to kLastLevel. The table therefore needs an entry for each of 0 to 50.
    static const std::vector<LevelDefinition> levels = {
        {8, {{1, 2}, {2, 2}, {3, 2}, {4, 1}, {5, 1}, {9, 1}},
         {{kSawcer, 10, 1000, 125, 250}, {kRobo, 8, 750, 250, 500}, {kPodSucker, 6, 500, 250, 500}, {kMine, 8, 2000, 125, 250}, {kSpike, 2, 1500, 1000, 1500}, {kMiniBoss1, 1, 0, 0, 0}},
         0, false, {}},  // 0
        {8, {{1, 2}},
         {{kSaucer, 15, 500, 100, 100}, {kPodSucker, 1, 1000, 0, 0}},
         0, false, {}},  // 1
        {6, {{1, 2}, {6, 1}},
         {{kSaucer, 20, 500, 100, 100}, {kSawcer, 5, 2000, 50, 75}, {kPodSucker, 2, 750, 250, 500}},
         0, false, {}},  // 2
        {5, {{1, 2}, {2, 2}, {9, 1}},
         {{kSaucer, 25, 500, 100, 100}, {kSawcer, 10, 2750, 50, 75}, {kPodSucker, 3, 600, 250, 500}, {kSpike, 2, 1000, 1000, 2000}},
         0, false, {}},  // 3
        {4, {{1, 2}, {2, 2}, {7, 1}, {9, 1}},
         {{kSaucer, 30, 500, 100, 100}, {kSawcer, 15, 2750, 50, 75}, {kPodSucker, 4, 500, 250, 500}, {kPyramid, 2, 750, 500, 1000}, {kSpike, 2, 1000, 750, 1750}},
         0, false, {}},  // 4
        {5, {{1, 3}, {2, 3}, {5, 1}, {9, 1}},
         {{kSaucer, 35, 500, 100, 100}, {kSawcer, 20, 2500, 50, 75}, {kPodSucker, 4, 600, 250, 500}, {kPyramid, 4, 750, 250, 500}, {kSpike, 4, 1000, 500, 1500}, {kMiniBoss1, 1, 0, 0, 0}},
         0, false, {}},  // 5
        {5, {{1, 2}, {2, 2}, {3, 1}, {7, 1}, {9, 1}},
         {{kSaucer, 35, 500, 25, 50}, {kSawcer, 25, 3000, 25, 50}, {kRobo, 2, 1000, 2000, 2500}, {kPodSucker, 4, 500, 250, 500}, {kSpike, 2, 2500, 500, 800}},
         0, false, {}},  // 6
        {6, {{1, 2}, {2, 2}, {3, 2}, {9, 1}},
         {{kSaucer, 35, 500, 25, 50}, {kSawcer, 35, 3000, 25, 50}, {kPodSucker, 5, 500, 250, 500}, {kPyramid, 4, 750, 250, 500}, {kSpike, 5, 2000, 250, 500}, {kCannon, 2, 3000, 500, 500}},
         0, false, {}},  // 7
        {8, {{1, 2}, {2, 2}, {3, 2}, {5, 1}, {9, 1}},
         {{kSaucer, 35, 500, 25, 50}, {kSawcer, 35, 2500, 25, 50}, {kRobo, 4, 1000, 1000, 1250}, {kPodSucker, 6, 500, 250, 500}, {kMine, 3, 1000, 500, 500}},
         0, false, {}},  // 8
        {7, {{1, 2}, {2, 2}, {3, 2}, {4, 1}, {7, 1}, {9, 1}},
         {{kSaucer, 35, 500, 25, 50}, {kSawcer, 35, 2000, 25, 50}, {kPodSucker, 6, 500, 250, 500}, {kMine, 8, 1000, 500, 500}, {kHoops, 4, 1000, 750, 750}, {kPyramid, 4, 750, 250, 500}, {kCannon, 3, 2500, 250, 250}},
         0, false, {}},  // 9
        {6, {{1, 2}, {2, 2}, {3, 2}, {4, 1}, {5, 1}, {9, 1}},
         {{kSaucer, 35, 500, 25, 50}, {kSawcer, 35, 2000, 25, 50}, {kRobo, 2, 1000, 2000, 2500}, {kPodSucker, 6, 500, 250, 500}, {kSpike, 4, 1000, 250, 500}, {kMiniBoss1, 1, 0, 0, 0}},
         0, false, {}},  // 10
        {8, {{1, 2}, {2, 2}, {3, 2}, {6, 1}, {9, 1}},
         {{kSaucer, 35, 500, 15, 30}, {kSawcer, 35, 2500, 25, 50}, {kPodSucker, 4, 500, 125, 250}, {kTank, 2, 2750, 500, 750}},
         0, false, {}},  // 11
        {4, {{1, 2}, {2, 2}, {3, 2}, {4, 1}, {7, 1}, {9, 1}},
         {{kSaucer, 35, 500, 15, 30}, {kSawcer, 35, 2500, 25, 50}, {kPodSucker, 2, 750, 125, 250}, {kMine, 4, 1000, 1000, 1250}},
         2000, false, {}},  // 12
        {6, {{1, 2}, {2, 2}, {3, 2}, {4, 1}, {9, 1}},
         {{kSaucer, 35, 500, 15, 30}, {kSawcer, 35, 2500, 25, 50}, {kRobo, 2, 1000, 2000, 2500}, {kPodSucker, 3, 750, 125, 250}, {kPyramid, 5, 750, 500, 750}, {kRocketLauncher, 4, 2000, 750, 750}},
         0, false, {}},  // 13
        {8, {{1, 2}, {2, 2}, {3, 2}, {4, 1}, {5, 1}, {7, 1}, {9, 1}},
         {{kSaucer, 35, 500, 15, 30}, {kSawcer, 35, 2500, 25, 50}, {kPodSucker, 4, 1500, 25, 50}, {kFlyingMushroom, 2, 2000, 250, 500}, {kMine, 8, 750, 250, 500}, {kPyramid, 5, 750, 500, 750}},
         0, false, {}},  // 14
        {4, {{1, 4}, {2, 3}, {3, 3}, {9, 1}},
         {{kSaucer, 35, 500, 15, 30}, {kSawcer, 35, 2500, 25, 50}, {kRobo, 4, 1000, 1000, 1500}, {kPodSucker, 2, 500, 125, 150}, {kMine, 8, 750, 250, 500}, {kHoops, 4, 1000, 500, 750}, {kCannon, 4, 1000, 500, 500}, {kMiniBoss1, 1, 0, 0, 0}},
         0, false, {}},  // 15
        {8, {{1, 2}, {2, 2}, {3, 2}, {4, 1}, {5, 1}, {7, 1}, {9, 1}},
         {{kSaucer, 35, 500, 15, 30}, {kCube, 5, 1250, 150, 300}, {kSawcer, 5, 750, 500, 750}, {kPodSucker, 4, 750, 125, 250}},
         0, false, {}},  // 16
        {5, {{1, 2}, {2, 2}, {3, 2}, {6, 1}, {9, 1}},
         {{kSaucer, 35, 500, 15, 30}, {kCube, 10, 1000, 150, 300}, {kDeathStar, 4, 1750, 500, 750}, {kSawcer, 5, 750, 250, 500}, {kPodSucker, 4, 750, 125, 250}},
         0, false, {}},  // 17
        {8, {{1, 2}, {2, 2}, {3, 2}, {5, 1}, {9, 1}},
         {{kSaucer, 35, 500, 15, 30}, {kPooper, 1, 1000, 0, 0}, {kDeathStar, 8, 1625, 250, 500}, {kSawcer, 10, 750, 125, 250}, {kPodSucker, 6, 750, 125, 250}},
         0, false, {}},  // 18
        {8, {{1, 2}, {2, 2}, {3, 2}, {7, 1}, {9, 1}},
         {{kSaucer, 35, 500, 15, 30}, {kSawcer, 15, 750, 125, 250}, {kPodSucker, 3, 750, 125, 250}, {kTank, 2, 2750, 500, 750}, {kSpike, 5, 1000, 250, 500}},
         0, false, {{500, 336, 1000, 34, 8}}},  // 19
        {7, {{1, 2}, {2, 2}, {3, 2}, {4, 1}, {5, 1}, {9, 1}},
         {{kSaucer, 35, 500, 15, 30}, {kPooper, 1, 1000, 0, 0}, {kDeathStar, 12, 1500, 125, 250}, {kSawcer, 20, 750, 125, 250}, {kPodSucker, 4, 750, 125, 250}, {kPyramid, 5, 1250, 150, 300}, {kMiniBoss1, 1, 0, 0, 0}},
         0, false, {}},  // 20
        {5, {{1, 2}, {2, 2}, {3, 2}, {7, 1}, {9, 1}},
         {{kCrusher, 2, 2000, 25, 75}, {kSaucer, 35, 500, 15, 30}, {kSawcer, 25, 750, 75, 100}, {kPodSucker, 3, 750, 125, 250}, {kPyramid, 5, 2750, 125, 250}, {kCannon, 4, 2500, 250, 250}},
         0, false, {}},  // 21
        {3, {{1, 2}, {2, 2}, {3, 2}, {4, 1}, {9, 1}},
         {{kSaucer, 35, 500, 15, 30}, {kRocketContainer, 2, 1000, 1500, 2000}, {kSawcer, 30, 750, 75, 100}, {kPodSucker, 3, 750, 125, 250}},
         0, false, {}},  // 22
        {6, {{1, 2}, {2, 2}, {3, 2}, {5, 1}, {6, 1}, {9, 1}},
         {{kSaucer, 35, 500, 15, 30}, {kSawcer, 35, 750, 75, 100}, {kPodSucker, 5, 750, 125, 250}},
         2500, false, {}},  // 23
        {4, {{1, 2}, {2, 2}, {3, 2}, {4, 1}, {7, 1}, {9, 1}},
         {{kSaucer, 35, 500, 15, 30}, {kSawcer, 35, 750, 75, 100}, {kPodSucker, 4, 750, 125, 250}, {kBigSaucer, 1, 1000, 0, 0}},
         0, false, {}},  // 24
        {8, {{1, 4}, {2, 3}, {3, 3}, {5, 1}, {9, 1}},
         {{kSaucer, 35, 500, 15, 30}, {kPodSucker, 16, 500, 125, 250}, {kBigBoss1, 1, 0, 0, 0}},
         0, false, {}},  // 25
        {8, {{1, 4}, {2, 3}, {3, 1}, {4, 1}, {5, 1}, {6, 1}, {7, 1}, {9, 1}},
         {{kSaucer, 35, 500, 15, 30}, {kSawcer, 35, 2500, 25, 50}, {kPodSucker, 4, 500, 125, 250}, {kMine, 15, 1000, 100, 100}},
         0, false, {}},  // 26
        {4, {{1, 4}, {2, 3}, {9, 1}},
         {{kSaucer, 35, 500, 15, 30}, {kSawcer, 35, 2500, 25, 50}, {kPodSucker, 3, 500, 125, 250}, {kTank, 4, 2750, 500, 750}, {kHoops, 4, 1000, 750, 750}, {kSpike, 4, 1000, 500, 1000}},
         0, false, {}},  // 27
        {9, {{1, 4}, {2, 3}, {3, 2}, {4, 1}, {9, 1}},
         {{kSaucer, 35, 500, 15, 30}, {kSawcer, 35, 2500, 25, 50}, {kPodSucker, 9, 500, 125, 250}, {kFlyingMushroom, 2, 3000, 250, 500}, {kCannon, 2, 3000, 500, 500}},
         0, false, {}},  // 28
        {4, {{1, 4}, {2, 3}, {3, 1}, {4, 1}, {5, 1}, {7, 1}, {9, 1}},
         {{kSaucer, 35, 500, 15, 30}, {kSawcer, 35, 2500, 25, 50}, {kRobo, 2, 2000, 750, 1000}, {kPodSucker, 4, 500, 25, 50}, {kPyramid, 16, 1000, 125, 250}},
         0, false, {}},  // 29
        {6, {{1, 4}, {2, 3}, {3, 2}, {4, 1}, {9, 1}},
         {{kSaucer, 35, 500, 15, 30}, {kCube, 10, 1000, 250, 250}, {kSawcer, 35, 2500, 25, 50}, {kPodSucker, 4, 500, 125, 250}, {kTank, 2, 2750, 500, 750}, {kHoops, 4, 1000, 500, 750}, {kMiniBoss2, 1, 0, 50, 0}},
         0, false, {}},  // 30
        {8, {{1, 4}, {2, 3}, {3, 2}, {4, 1}, {5, 1}, {6, 1}, {7, 1}, {9, 1}},
         {{kSaucer, 35, 500, 15, 30}, {kRocketContainer, 4, 3500, 750, 1000}, {kPodSucker, 9, 500, 125, 250}, {kRocketLauncher, 4, 2000, 750, 750}},
         0, false, {}},  // 31
        {9, {{1, 4}, {2, 3}, {3, 2}, {4, 1}, {5, 1}, {9, 1}},
         {{kSaucer, 35, 500, 15, 30}, {kPodSucker, 4, 500, 125, 250}, {kTank, 2, 2000, 500, 750}, {kFlyingMushroom, 2, 2000, 250, 500}, {kMine, 15, 500, 100, 100}, {kHoops, 2, 1000, 500, 750}, {kPyramid, 2, 1500, 250, 500}, {kSpike, 2, 1000, 1000, 2000}},
         0, false, {}},  // 32
        {4, {{1, 4}, {2, 3}, {3, 2}, {4, 1}, {5, 1}, {7, 1}, {9, 1}},
         {{kRobo, 2, 1000, 750, 1000}, {kPodSucker, 4, 500, 125, 250}, {kPyramid, 16, 500, 125, 250}, {kSpike, 8, 1000, 500, 500}},
         0, false, {}},  // 33
        {8, {{1, 4}, {2, 3}, {3, 2}, {4, 1}, {5, 1}, {7, 1}, {9, 1}},
         {{kSaucer, 35, 500, 15, 30}, {kPodSucker, 6, 500, 125, 250}, {kTank, 8, 2000, 125, 250}, {kHoops, 4, 1000, 500, 750}, {kSpike, 8, 1000, 500, 500}},
         0, false, {}},  // 34
        {6, {{1, 4}, {2, 3}, {3, 3}, {7, 1}, {9, 1}},
         {{kSaucer, 35, 500, 15, 30}, {kRobo, 2, 1000, 1500, 3000}, {kPodSucker, 6, 500, 125, 250}, {kMiniBoss2, 2, 0, 50, 0}},
         1500, true, {}},  // 35
        {9, {{1, 4}, {2, 4}, {3, 4}, {4, 1}, {5, 1}, {6, 1}, {9, 1}},
         {{kSawcer, 35, 500, 15, 30}, {kPodSucker, 9, 500, 125, 250}, {kFlyingMushroom, 4, 2000, 250, 500}, {kPyramid, 16, 750, 125, 250}, {kSpike, 8, 1000, 500, 500}},
         0, false, {}},  // 36
        {4, {{1, 4}, {2, 3}, {3, 2}, {7, 1}, {9, 1}},
         {{kSaucer, 35, 500, 25, 50}, {kSawcer, 35, 1000, 15, 30}, {kPodSucker, 4, 500, 125, 250}, {kHoops, 2, 1000, 500, 750}, {kCannon, 2, 1250, 125, 250}},
         0, false, {}},  // 37
        {8, {{1, 4}, {2, 3}, {3, 2}, {4, 1}, {5, 1}, {9, 1}},
         {{kSawcer, 35, 500, 15, 30}, {kPodSucker, 4, 500, 125, 250}, {kPyramid, 8, 750, 125, 250}, {kRocketLauncher, 4, 1500, 125, 250}},
         0, false, {}},  // 38
        {9, {{1, 4}, {2, 3}, {3, 2}, {9, 1}},
         {{kSawcer, 35, 500, 15, 30}, {kPodSucker, 18, 500, 125, 250}},
         0, false, {}},  // 39
        {8, {{1, 4}, {2, 3}, {3, 3}, {4, 1}, {7, 1}, {9, 1}},
         {{kRocketContainer, 4, 1500, 750, 1250}, {kSawcer, 35, 500, 15, 30}, {kPodSucker, 4, 500, 125, 250}, {kMiniBoss2, 3, 0, 50, 0}},
         0, false, {}},  // 40
        {9, {{1, 4}, {2, 3}, {3, 2}, {5, 1}, {9, 1}},
         {{kSaucer, 35, 500, 15, 30}, {kSawcer, 35, 500, 15, 30}, {kPodSucker, 18, 500, 125, 250}},
         0, false, {}},  // 41
        {6, {{1, 4}, {2, 3}, {3, 2}, {6, 1}, {7, 1}, {9, 1}},
         {{kCrusher, 3, 2000, 25, 75}, {kSaucer, 35, 500, 15, 30}, {kSawcer, 25, 750, 75, 100}, {kPodSucker, 4, 750, 125, 250}, {kTank, 4, 2500, 250, 250}, {kHoops, 2, 2750, 125, 250}},
         0, false, {}},  // 42
        {9, {{1, 4}, {2, 3}, {3, 2}, {5, 1}, {9, 1}},
         {{kSaucer, 35, 500, 15, 30}, {kCube, 10, 1000, 125, 250}, {kDeathStar, 12, 1500, 125, 250}, {kPodSucker, 9, 500, 125, 250}},
         0, false, {}},  // 43
        {9, {{1, 4}, {2, 3}, {3, 2}, {4, 1}, {5, 1}, {9, 1}},
         {{kSaucer, 35, 500, 15, 30}, {kSawcer, 15, 750, 125, 250}, {kPodSucker, 6, 750, 125, 250}, {kTank, 2, 2750, 500, 750}, {kSpike, 5, 1000, 250, 500}},
         0, false, {{500, 168, 1000, 12, 8}, {5500, 504, 1000, 12, -8}}},  // 44
        {8, {{1, 4}, {2, 4}, {3, 4}, {4, 1}, {5, 1}, {7, 1}, {9, 1}},
         {{kSawcer, 35, 500, 15, 30}, {kPodSucker, 2, 500, 125, 250}, {kMine, 15, 750, 50, 50}, {kSpike, 2, 2000, 250, 500}, {kMiniBoss2, 4, 0, 50, 0}},
         0, false, {}},  // 45
        {4, {{1, 4}, {2, 3}, {3, 3}, {4, 1}, {6, 1}, {9, 1}},
         {{kSawcer, 35, 500, 15, 30}, {kPodSucker, 4, 500, 125, 250}, {kFlyingMushroom, 8, 1500, 75, 75}, {kHoops, 8, 1000, 250, 250}, {kPyramid, 8, 2000, 125, 125}},
         0, false, {}},  // 46
        {5, {{1, 4}, {2, 3}, {3, 2}, {4, 1}, {9, 1}},
         {{kCube, 18, 1000, 150, 300}, {kDeathStar, 18, 1750, 50, 75}, {kSawcer, 35, 500, 15, 30}, {kPodSucker, 4, 750, 125, 250}},
         0, false, {}},  // 47
        {9, {{1, 4}, {2, 3}, {3, 2}, {4, 1}, {5, 1}, {7, 1}, {9, 1}},
         {{kPooper, 2, 1000, 750, 1000}, {kSawcer, 35, 500, 15, 30}, {kPodSucker, 9, 750, 125, 250}, {kMine, 15, 500, 100, 100}},
         0, false, {}},  // 48
        {5, {{1, 4}, {2, 3}, {3, 3}, {4, 1}, {9, 1}},
         {{kSawcer, 35, 500, 15, 30}, {kPodSucker, 4, 500, 125, 250}, {kTank, 2, 1000, 1000, 1250}, {kHoops, 8, 750, 250, 250}, {kBigSaucer, 1, 1500, 0, 0}},
         0, false, {}},  // 49
        {9, {{1, 3}, {2, 3}, {3, 3}, {4, 1}, {5, 1}, {7, 1}, {9, 1}},
         {{kCube, 4, 2500, 150, 300}, {kPodSucker, 18, 750, 125, 250}, {kHoops, 4, 2000, 250, 250}, {kPyramid, 8, 750, 25, 50}, {kEndBoss, 1, 0, 0, 0}},
         0, false, {}},  // 50
    };
    // Returns a reference to the static table, so callers never copy it.
    return levels;
}
// clang-format on

constexpr const char* kKindNames[kEnemyKindCount] = {
    "Crusher",   "Saucer", "RocketContainer", "Cube",      "Pooper",    "DeathStar", "Sawcer",    "Robo",
    "PodSucker", "Tank",   "FlyingMushroom",  "Mine",      "Hoops",     "Pyramid",   "BigSaucer", "Ball",
    "Spike",     "Cannon", "RocketLauncher",  "MiniBoss1", "MiniBoss2", "BigBoss1",  "EndBoss"};

// The ammunition of cargo kinds 1 to 4, indexed by kind - 1: kind 1 gives 375 and kind 4 gives
// 100.
constexpr int kCargoAmounts[4] = {375, 150, 125, 100};

// The start countdown of a scheduled cargo kind: platform::Rnd(500, 1000), truncated to an int.
int CargoDelay() { return TruncToInt(platform::Rnd(500, 1000)); }

// Overwrites the kind's ship count and restarts its countdown. Kinds the level does not list keep
// whatever state they had.
void ScheduleCargo(int kind, int count) {
    TCargoEntry* entry = CargoEntry(kind);
    // A kind outside 1 to 9 has no entry and is ignored.
    if (!entry) return;
    // The count is stored in a byte field.
    entry->CargoCount = byte(count);
    entry->CargoCountdown = CargoDelay();
    // Only kinds 1 to 4 have an amount here. Because a non-null entry means kind is at least 1,
    // the index is 0 to 3. Kinds 5 to 9 keep their previous CargoAmount.
    if (kind <= 4) entry->CargoAmount = kCargoAmounts[kind - 1];
}

// Decides whether a listed cargo delivery is scheduled. With no ship view every kind is scheduled;
// otherwise only kinds 5 and 6 depend on the ship's weapon count.
bool ShipLacksWeapon(int cargoKind) {
    if (!ShipView) return true;
    if (cargoKind == 5) return ShipView->Weapons5 == 0;
    if (cargoKind == 6) return ShipView->Weapons6 == 0;
    // Kinds other than 5 and 6 are always scheduled.
    return true;
}

}  // namespace

// Guards the index, so a negative or too-large kind yields "" instead of reading past kKindNames.
const char* EnemyKindName(int kind) { return kind >= 0 && kind < kEnemyKindCount ? kKindNames[kind] : ""; }

// Returns pointers to the named fields of this object, so writing through them changes this
// TLevelParameter. They stay valid only while it lives.
TLevelParameter::Counters TLevelParameter::Kind(int kind) {
    switch (kind) {
// Token pasting turns kSaucer into &SaucerMax, &SaucerFirstDelay and so on. A new kind therefore
// needs fields with exactly these names and its own line below. The order matches Counters: Max,
// FirstDelay, MinimumDelay, MaximumDelay, DelayCounter.
#define QUELLAR_KIND(K) \
    case k##K: return {&K##Max, &K##FirstDelay, &K##MinimumDelay, &K##MaximumDelay, &K##DelayCounter};
        // Every enumerator from kCrusher to kEndBoss has a line here, so any kind below
        // kEnemyKindCount gets non-null pointers. The callers below dereference them without
        // checking.
        QUELLAR_KIND(Crusher)
        QUELLAR_KIND(Saucer)
        QUELLAR_KIND(RocketContainer)
        QUELLAR_KIND(Cube)
        QUELLAR_KIND(Pooper)
        QUELLAR_KIND(DeathStar)
        QUELLAR_KIND(Sawcer)
        QUELLAR_KIND(Robo)
        QUELLAR_KIND(PodSucker)
        QUELLAR_KIND(Tank)
        QUELLAR_KIND(FlyingMushroom)
        QUELLAR_KIND(Mine)
        QUELLAR_KIND(Hoops)
        QUELLAR_KIND(Pyramid)
        QUELLAR_KIND(BigSaucer)
        QUELLAR_KIND(Ball)
        QUELLAR_KIND(Spike)
        QUELLAR_KIND(Cannon)
        QUELLAR_KIND(RocketLauncher)
        QUELLAR_KIND(MiniBoss1)
        QUELLAR_KIND(MiniBoss2)
        QUELLAR_KIND(BigBoss1)
        QUELLAR_KIND(EndBoss)
#undef QUELLAR_KIND
        default: return {};
    }
}

// Maps kind k to CargoSchedule[k - 1], so kinds 0 and 10 return null.
TCargoEntry* CargoEntry(int kind) {
    return kind >= 1 && kind <= int(CargoSchedule.size()) ? &CargoSchedule[std::size_t(kind - 1)] : nullptr;
}

// Sums the Max of every kind except the crusher, with 0 when there are no level parameters. Kinds
// absent from a level's record keep the Max they had before, so they count too unless something
// zeroed them.
int LevelEnemyTotal() {
    if (!LevelParameters) return 0;
    int total = 0;
    for (int kind = 0; kind < kEnemyKindCount; ++kind)
        if (kind != kCrusher) total += *LevelParameters->Kind(kind).Max;
    return total;
}

int SetLevelEnemyCount() {
    // Without a current engine this does nothing.
    if (CurrentEngine) CurrentEngine->SpriteCountdown = LevelEnemyTotal();
    return 0;
}

// Clears each of the nine cargo entries, including CargoInFlight and CargoAmount, and zeroes every
// kind's Max. Delays and the MiniBoss2Start copy are left as they are.
int ResetLevelSpawns() {
    CargoSchedule.fill(TCargoEntry{});
    if (LevelParameters)
        for (int kind = 0; kind < kEnemyKindCount; ++kind) *LevelParameters->Kind(kind).Max = 0;
    return 0;
}

// Checks the range before indexing, so levels outside 0 to 50 answer false.
bool LevelSends(int level, int kind) {
    if (level < kFirstLevel || level > kLastLevel) return false;
    for (const LevelSpawn& spawn : Levels()[std::size_t(level)].Spawns)
        if (spawn.Kind == kind && spawn.Max > 0) return true;
    return false;
}

// Resets the per-level state, then applies the level's record. The record's steps run in a fixed
// order: cargo, pods, enemy counters, enemy count, jellyfish, walls.
int SetupLevel(int level) {
    // Cleared first, so a level that stops at the range check is left with a count of 0.
    if (CurrentEngine) CurrentEngine->SpriteCountdown = 0;
    Playtime = 15000;
    PodIn = PodsTransported = PodsOut = 0;
    AttackerShieldCount = AttackerShieldInterval = AttackerShieldDelay = 0;
    SpawnPause = 0;

    // Only the first player profile is checked.
    const auto& profile = PlayerProfiles[0];
    // Kind 8 is scheduled once 25 pods have been saved while Lives is below 9. The saved count
    // restarts at 0 rather than keeping the excess, so 27 saved leaves 0. This runs before the
    // range check, so even an out-of-range level gets it.
    if (profile && profile->Lives < 9 && PodsSaved >= 25) {
        PodsSaved = 0;
        ScheduleCargo(8, 1);
    }

    // From here on the level record is needed. Levels outside 0 to 50, or missing parameters, keep
    // only the common reset above.
    if (level < kFirstLevel || level > kLastLevel || !LevelParameters) return 0;
    const LevelDefinition& def = Levels()[std::size_t(level)];
    // Kinds 5 and 6 are skipped when the ship already has that weapon. Level 2's {6, 1}, for
    // example, is scheduled only if Weapons6 is 0.
    for (const LevelCargo& cargo : def.Cargo)
        if (ShipLacksWeapon(cargo.Kind)) ScheduleCargo(cargo.Kind, cargo.Count);
    // An empty maker leaves the level without pods.
    if (LevelObjects.Pods) LevelObjects.Pods(def.Pods);
    // Only the kinds listed in the record are written. FirstDelay is never set here.
    for (const LevelSpawn& spawn : def.Spawns) {
        TLevelParameter::Counters counters = LevelParameters->Kind(spawn.Kind);
        *counters.Max = spawn.Max;
        *counters.DelayCounter = spawn.DelayCounter;
        *counters.MinimumDelay = spawn.MinimumDelay;
        *counters.MaximumDelay = spawn.MaximumDelay;
        // Level 35's MiniBoss2 entry with Max 2, for example, sets MiniBoss2Start to 2.
        if (spawn.Kind == kMiniBoss2) LevelParameters->MiniBoss2Start = spawn.Max;
    }
    // Called after the counters are written. Calling it earlier would count the previous level's
    // Max values.
    SetLevelEnemyCount();
    // Jellyfish are made after the enemy count is set, so the count they add toward the level is
    // not overwritten.
    if (def.JellyfishDelay > 0 && LevelObjects.Jellyfish)
        for (int i = 0; i < 8; ++i) {
            // With alternation on, odd rows go to x 5000 and even rows to 1000: row 0 at 1000, row
            // 1 at 5000, and so on.
            const int x = def.JellyfishAlternate && i % 2 == 1 ? 5000 : 1000;
            // Rows sit 80 apart, so y runs 56, 136, and so on up to 616 for row 7.
            LevelObjects.Jellyfish(x, 56 + 80 * i, def.JellyfishDelay, 1.0f);
        }
    // Most records list no walls. Level 44 places two, with Offset 8 and -8.
    if (LevelObjects.Laserwall)
        for (const LevelWall& wall : def.Walls)
            LevelObjects.Laserwall(wall.X, wall.Y, wall.Delay, wall.Height, wall.Offset);
    return 0;
}
