// The level table: every level's spawn table, cargo, pods, fixed objects and enemy total, as a
// golden copy; the common set-up, the extra life, the weapon-dependent cargo and the reset.
#include "game/world/leveltable.h"
#include "framework/files/playerprofile.h"
#include "framework/scene/engine.h"
#include "game/play/playership.h"
#include "game/world/globals.h"
#include "platform/clock.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// One level's expected set-up, compared as text. Pods is checked against the value the Pods
// callback receives and Total against LevelEnemyTotal. Cargo, Spawns and Objects are checked
// against the strings built by Cargo(), Spawns() and Joined(objects).
struct Golden {
    int Level;
    int Pods;
    int Total;
    const char* Cargo;    // kind:count, kinds 5 and 6 with a ship that lacks both weapons
    const char* Spawns;   // kind Max DelayCounter MinimumDelay-MaximumDelay, in record order
    const char* Objects;  // J x y delay (jellyfish, size 1), W x y delay height offset (laser walls)
};

// One level a line: the formatter leaves the table as it is laid out.
// clang-format off
const Golden kTable[] = {
    {0, 8, 35, "1:2 2:2 3:2 4:1 5:1 9:1", "Sawcer 10 1000 125-250; Robo 8 750 250-500; PodSucker 6 500 250-500; Mine 8 2000 125-250; Spike 2 1500 1000-1500; MiniBoss1 1 0 0-0", ""},
    {1, 8, 16, "1:2", "Saucer 15 500 100-100; PodSucker 1 1000 0-0", ""},
    {2, 6, 27, "1:2 6:1", "Saucer 20 500 100-100; Sawcer 5 2000 50-75; PodSucker 2 750 250-500", ""},
    {3, 5, 40, "1:2 2:2 9:1", "Saucer 25 500 100-100; Sawcer 10 2750 50-75; PodSucker 3 600 250-500; Spike 2 1000 1000-2000", ""},
    {4, 4, 53, "1:2 2:2 7:1 9:1", "Saucer 30 500 100-100; Sawcer 15 2750 50-75; PodSucker 4 500 250-500; Pyramid 2 750 500-1000; Spike 2 1000 750-1750", ""},
    {5, 5, 68, "1:3 2:3 5:1 9:1", "Saucer 35 500 100-100; Sawcer 20 2500 50-75; PodSucker 4 600 250-500; Pyramid 4 750 250-500; Spike 4 1000 500-1500; MiniBoss1 1 0 0-0", ""},
    {6, 5, 68, "1:2 2:2 3:1 7:1 9:1", "Saucer 35 500 25-50; Sawcer 25 3000 25-50; Robo 2 1000 2000-2500; PodSucker 4 500 250-500; Spike 2 2500 500-800", ""},
    {7, 6, 86, "1:2 2:2 3:2 9:1", "Saucer 35 500 25-50; Sawcer 35 3000 25-50; PodSucker 5 500 250-500; Pyramid 4 750 250-500; Spike 5 2000 250-500; Cannon 2 3000 500-500", ""},
    {8, 8, 83, "1:2 2:2 3:2 5:1 9:1", "Saucer 35 500 25-50; Sawcer 35 2500 25-50; Robo 4 1000 1000-1250; PodSucker 6 500 250-500; Mine 3 1000 500-500", ""},
    {9, 7, 95, "1:2 2:2 3:2 4:1 7:1 9:1", "Saucer 35 500 25-50; Sawcer 35 2000 25-50; PodSucker 6 500 250-500; Mine 8 1000 500-500; Hoops 4 1000 750-750; Pyramid 4 750 250-500; Cannon 3 2500 250-250", ""},
    {10, 6, 83, "1:2 2:2 3:2 4:1 5:1 9:1", "Saucer 35 500 25-50; Sawcer 35 2000 25-50; Robo 2 1000 2000-2500; PodSucker 6 500 250-500; Spike 4 1000 250-500; MiniBoss1 1 0 0-0", ""},
    {11, 8, 76, "1:2 2:2 3:2 6:1 9:1", "Saucer 35 500 15-30; Sawcer 35 2500 25-50; PodSucker 4 500 125-250; Tank 2 2750 500-750", ""},
    {12, 4, 76, "1:2 2:2 3:2 4:1 7:1 9:1", "Saucer 35 500 15-30; Sawcer 35 2500 25-50; PodSucker 2 750 125-250; Mine 4 1000 1000-1250", "J 1000 56 2000; J 1000 136 2000; J 1000 216 2000; J 1000 296 2000; J 1000 376 2000; J 1000 456 2000; J 1000 536 2000; J 1000 616 2000"},
    {13, 6, 84, "1:2 2:2 3:2 4:1 9:1", "Saucer 35 500 15-30; Sawcer 35 2500 25-50; Robo 2 1000 2000-2500; PodSucker 3 750 125-250; Pyramid 5 750 500-750; RocketLauncher 4 2000 750-750", ""},
    {14, 8, 89, "1:2 2:2 3:2 4:1 5:1 7:1 9:1", "Saucer 35 500 15-30; Sawcer 35 2500 25-50; PodSucker 4 1500 25-50; FlyingMushroom 2 2000 250-500; Mine 8 750 250-500; Pyramid 5 750 500-750", ""},
    {15, 4, 93, "1:4 2:3 3:3 9:1", "Saucer 35 500 15-30; Sawcer 35 2500 25-50; Robo 4 1000 1000-1500; PodSucker 2 500 125-150; Mine 8 750 250-500; Hoops 4 1000 500-750; Cannon 4 1000 500-500; MiniBoss1 1 0 0-0", ""},
    {16, 8, 49, "1:2 2:2 3:2 4:1 5:1 7:1 9:1", "Saucer 35 500 15-30; Cube 5 1250 150-300; Sawcer 5 750 500-750; PodSucker 4 750 125-250", ""},
    {17, 5, 58, "1:2 2:2 3:2 6:1 9:1", "Saucer 35 500 15-30; Cube 10 1000 150-300; DeathStar 4 1750 500-750; Sawcer 5 750 250-500; PodSucker 4 750 125-250", ""},
    {18, 8, 60, "1:2 2:2 3:2 5:1 9:1", "Saucer 35 500 15-30; Pooper 1 1000 0-0; DeathStar 8 1625 250-500; Sawcer 10 750 125-250; PodSucker 6 750 125-250", ""},
    {19, 8, 60, "1:2 2:2 3:2 7:1 9:1", "Saucer 35 500 15-30; Sawcer 15 750 125-250; PodSucker 3 750 125-250; Tank 2 2750 500-750; Spike 5 1000 250-500", "W 500 336 1000 34 8"},
    {20, 7, 78, "1:2 2:2 3:2 4:1 5:1 9:1", "Saucer 35 500 15-30; Pooper 1 1000 0-0; DeathStar 12 1500 125-250; Sawcer 20 750 125-250; PodSucker 4 750 125-250; Pyramid 5 1250 150-300; MiniBoss1 1 0 0-0", ""},
    {21, 5, 72, "1:2 2:2 3:2 7:1 9:1", "Crusher 2 2000 25-75; Saucer 35 500 15-30; Sawcer 25 750 75-100; PodSucker 3 750 125-250; Pyramid 5 2750 125-250; Cannon 4 2500 250-250", ""},
    {22, 3, 70, "1:2 2:2 3:2 4:1 9:1", "Saucer 35 500 15-30; RocketContainer 2 1000 1500-2000; Sawcer 30 750 75-100; PodSucker 3 750 125-250", ""},
    {23, 6, 75, "1:2 2:2 3:2 5:1 6:1 9:1", "Saucer 35 500 15-30; Sawcer 35 750 75-100; PodSucker 5 750 125-250", "J 1000 56 2500; J 1000 136 2500; J 1000 216 2500; J 1000 296 2500; J 1000 376 2500; J 1000 456 2500; J 1000 536 2500; J 1000 616 2500"},
    {24, 4, 75, "1:2 2:2 3:2 4:1 7:1 9:1", "Saucer 35 500 15-30; Sawcer 35 750 75-100; PodSucker 4 750 125-250; BigSaucer 1 1000 0-0", ""},
    {25, 8, 52, "1:4 2:3 3:3 5:1 9:1", "Saucer 35 500 15-30; PodSucker 16 500 125-250; BigBoss1 1 0 0-0", ""},
    {26, 8, 89, "1:4 2:3 3:1 4:1 5:1 6:1 7:1 9:1", "Saucer 35 500 15-30; Sawcer 35 2500 25-50; PodSucker 4 500 125-250; Mine 15 1000 100-100", ""},
    {27, 4, 85, "1:4 2:3 9:1", "Saucer 35 500 15-30; Sawcer 35 2500 25-50; PodSucker 3 500 125-250; Tank 4 2750 500-750; Hoops 4 1000 750-750; Spike 4 1000 500-1000", ""},
    {28, 9, 83, "1:4 2:3 3:2 4:1 9:1", "Saucer 35 500 15-30; Sawcer 35 2500 25-50; PodSucker 9 500 125-250; FlyingMushroom 2 3000 250-500; Cannon 2 3000 500-500", ""},
    {29, 4, 92, "1:4 2:3 3:1 4:1 5:1 7:1 9:1", "Saucer 35 500 15-30; Sawcer 35 2500 25-50; Robo 2 2000 750-1000; PodSucker 4 500 25-50; Pyramid 16 1000 125-250", ""},
    {30, 6, 91, "1:4 2:3 3:2 4:1 9:1", "Saucer 35 500 15-30; Cube 10 1000 250-250; Sawcer 35 2500 25-50; PodSucker 4 500 125-250; Tank 2 2750 500-750; Hoops 4 1000 500-750; MiniBoss2 1 0 50-0", ""},
    {31, 8, 52, "1:4 2:3 3:2 4:1 5:1 6:1 7:1 9:1", "Saucer 35 500 15-30; RocketContainer 4 3500 750-1000; PodSucker 9 500 125-250; RocketLauncher 4 2000 750-750", ""},
    {32, 9, 64, "1:4 2:3 3:2 4:1 5:1 9:1", "Saucer 35 500 15-30; PodSucker 4 500 125-250; Tank 2 2000 500-750; FlyingMushroom 2 2000 250-500; Mine 15 500 100-100; Hoops 2 1000 500-750; Pyramid 2 1500 250-500; Spike 2 1000 1000-2000", ""},
    {33, 4, 30, "1:4 2:3 3:2 4:1 5:1 7:1 9:1", "Robo 2 1000 750-1000; PodSucker 4 500 125-250; Pyramid 16 500 125-250; Spike 8 1000 500-500", ""},
    {34, 8, 61, "1:4 2:3 3:2 4:1 5:1 7:1 9:1", "Saucer 35 500 15-30; PodSucker 6 500 125-250; Tank 8 2000 125-250; Hoops 4 1000 500-750; Spike 8 1000 500-500", ""},
    {35, 6, 45, "1:4 2:3 3:3 7:1 9:1", "Saucer 35 500 15-30; Robo 2 1000 1500-3000; PodSucker 6 500 125-250; MiniBoss2 2 0 50-0", "J 1000 56 1500; J 5000 136 1500; J 1000 216 1500; J 5000 296 1500; J 1000 376 1500; J 5000 456 1500; J 1000 536 1500; J 5000 616 1500"},
    {36, 9, 72, "1:4 2:4 3:4 4:1 5:1 6:1 9:1", "Sawcer 35 500 15-30; PodSucker 9 500 125-250; FlyingMushroom 4 2000 250-500; Pyramid 16 750 125-250; Spike 8 1000 500-500", ""},
    {37, 4, 78, "1:4 2:3 3:2 7:1 9:1", "Saucer 35 500 25-50; Sawcer 35 1000 15-30; PodSucker 4 500 125-250; Hoops 2 1000 500-750; Cannon 2 1250 125-250", ""},
    {38, 8, 51, "1:4 2:3 3:2 4:1 5:1 9:1", "Sawcer 35 500 15-30; PodSucker 4 500 125-250; Pyramid 8 750 125-250; RocketLauncher 4 1500 125-250", ""},
    {39, 9, 53, "1:4 2:3 3:2 9:1", "Sawcer 35 500 15-30; PodSucker 18 500 125-250", ""},
    {40, 8, 46, "1:4 2:3 3:3 4:1 7:1 9:1", "RocketContainer 4 1500 750-1250; Sawcer 35 500 15-30; PodSucker 4 500 125-250; MiniBoss2 3 0 50-0", ""},
    {41, 9, 88, "1:4 2:3 3:2 5:1 9:1", "Saucer 35 500 15-30; Sawcer 35 500 15-30; PodSucker 18 500 125-250", ""},
    {42, 6, 70, "1:4 2:3 3:2 6:1 7:1 9:1", "Crusher 3 2000 25-75; Saucer 35 500 15-30; Sawcer 25 750 75-100; PodSucker 4 750 125-250; Tank 4 2500 250-250; Hoops 2 2750 125-250", ""},
    {43, 9, 66, "1:4 2:3 3:2 5:1 9:1", "Saucer 35 500 15-30; Cube 10 1000 125-250; DeathStar 12 1500 125-250; PodSucker 9 500 125-250", ""},
    {44, 9, 63, "1:4 2:3 3:2 4:1 5:1 9:1", "Saucer 35 500 15-30; Sawcer 15 750 125-250; PodSucker 6 750 125-250; Tank 2 2750 500-750; Spike 5 1000 250-500", "W 500 168 1000 12 8; W 5500 504 1000 12 -8"},
    {45, 8, 58, "1:4 2:4 3:4 4:1 5:1 7:1 9:1", "Sawcer 35 500 15-30; PodSucker 2 500 125-250; Mine 15 750 50-50; Spike 2 2000 250-500; MiniBoss2 4 0 50-0", ""},
    {46, 4, 63, "1:4 2:3 3:3 4:1 6:1 9:1", "Sawcer 35 500 15-30; PodSucker 4 500 125-250; FlyingMushroom 8 1500 75-75; Hoops 8 1000 250-250; Pyramid 8 2000 125-125", ""},
    {47, 5, 75, "1:4 2:3 3:2 4:1 9:1", "Cube 18 1000 150-300; DeathStar 18 1750 50-75; Sawcer 35 500 15-30; PodSucker 4 750 125-250", ""},
    {48, 9, 61, "1:4 2:3 3:2 4:1 5:1 7:1 9:1", "Pooper 2 1000 750-1000; Sawcer 35 500 15-30; PodSucker 9 750 125-250; Mine 15 500 100-100", ""},
    {49, 5, 50, "1:4 2:3 3:3 4:1 9:1", "Sawcer 35 500 15-30; PodSucker 4 500 125-250; Tank 2 1000 1000-1250; Hoops 8 750 250-250; BigSaucer 1 1500 0-0", ""},
    {50, 9, 35, "1:3 2:3 3:3 4:1 5:1 7:1 9:1", "Cube 4 2500 150-300; PodSucker 18 750 125-250; Hoops 4 2000 250-250; Pyramid 8 750 25-50; EndBoss 1 0 0-0", ""},
};
// clang-format on

class LevelTableTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::ResetRandomForTests();
        engine = New<mTEngine>();
        PlayerProfiles[0] = std::make_shared<mTPlayerProfile>();
        PlayerShip = New<TPlayerShip>();
        LevelParameters = std::make_shared<TLevelParameter>();
        PodsSaved = 0;
        // Setting pods to −1 marks that the Pods callback has not been called; out-of-range levels
        // must leave it so.
        pods = -1;
        objects.clear();
        // The LevelObjects callbacks are replaced by recorders, so SetupLevel's pods, jellyfish
        // and laser walls are noted as values and text instead of being created.
        LevelObjects.Pods = [this](int n) { pods = n; };
        LevelObjects.Jellyfish = [this](int x, int y, int delay, float size) {
            EXPECT_EQ(size, 1.0f);
            objects.push_back("J " + std::to_string(x) + " " + std::to_string(y) + " " + std::to_string(delay));
            // Adds 1 as a real jellyfish does at set-up, so a level's SpriteCountdown is its enemy
            // total plus its jellyfish. The laser wall recorder adds nothing.
            CurrentEngine->SpriteCountdown += 1;  // a jellyfish counts itself
        };
        LevelObjects.Laserwall = [this](int x, int y, int delay, int height, int offset) {
            objects.push_back("W " + std::to_string(x) + " " + std::to_string(y) + " " + std::to_string(delay) + " " +
                              std::to_string(height) + " " + std::to_string(offset));
        };
    }
    void TearDown() override {
        // Clearing LevelObjects drops the recorders, which capture this, before the fixture goes
        // away.
        LevelObjects = {};
        PlayerShip = nullptr;
        PlayerProfiles[0].reset();
        engine.reset();
        CurrentEngine.reset();
    }

    // Lists every kind with a non-zero Max in kind index order as "Name Max DelayCounter Min-Max",
    // joined by "; ", for example "Saucer 15 500 100-100; PodSucker 1 1000 0-0" for level 1. The
    // Kind fields are pointers and are read through *.
    static std::string Spawns() {
        std::string text;
        for (int kind = 0; kind < kEnemyKindCount; ++kind) {
            auto c = LevelParameters->Kind(kind);
            if (*c.Max == 0) continue;
            if (!text.empty()) text += "; ";
            text += std::string(EnemyKindName(kind)) + " " + std::to_string(*c.Max) + " " +
                    std::to_string(*c.DelayCounter) + " " + std::to_string(*c.MinimumDelay) + "-" +
                    std::to_string(*c.MaximumDelay);
        }
        return text;
    }
    // Walks cargo kinds 1 to 9, skipping empty ones, and writes "kind:count" separated by spaces;
    // level 2 gives "1:2 6:1". Along the way it checks each present entry's countdown lies in
    // 500–999 and its amount matches the kind.
    static std::string Cargo() {
        std::string text;
        for (int kind = 1; kind <= 9; ++kind) {
            const TCargoEntry* e = CargoEntry(kind);
            if (e->CargoCount == 0) continue;
            EXPECT_GE(e->CargoCountdown, 500);
            EXPECT_LT(e->CargoCountdown, 1000);
            // Amount by kind, from 1 to 9: 375, 150, 125 and 100 for kinds 1 to 4, and 0 for kinds
            // 5 to 9.
            static const int amounts[] = {375, 150, 125, 100, 0, 0, 0, 0, 0};
            EXPECT_EQ(e->CargoAmount, amounts[kind - 1]);
            if (!text.empty()) text += " ";
            text += std::to_string(kind) + ":" + std::to_string(e->CargoCount);
        }
        return text;
    }
    // Puts "; " between parts and gives "" for no parts, matching the empty Objects of levels
    // without jellyfish or walls.
    static std::string Joined(const std::vector<std::string>& parts) {
        std::string text;
        for (const auto& p : parts) text += (text.empty() ? "" : "; ") + p;
        return text;
    }

    std::shared_ptr<mTEngine> engine;
    int pods = -1;
    std::vector<std::string> objects;
};

TEST_F(LevelTableTest, EveryLevelMatchesItsGoldenCopy) {
    // 51 rows, one for each of levels 0 to 50.
    ASSERT_EQ(std::size(kTable), 51u);
    for (const Golden& g : kTable) {
        SCOPED_TRACE("level " + std::to_string(g.Level));
        // Each level starts from reset spawns and an empty record of objects.
        ResetLevelSpawns();
        objects.clear();
        SetupLevel(g.Level);
        EXPECT_EQ(pods, g.Pods);
        EXPECT_EQ(LevelEnemyTotal(), g.Total);
        EXPECT_EQ(Spawns(), g.Spawns);
        EXPECT_EQ(Cargo(), g.Cargo);
        EXPECT_EQ(Joined(objects), g.Objects);
        const int jellyfish = int(std::count_if(objects.begin(), objects.end(), [](auto& o) { return o[0] == 'J'; }));
        // Level 12 gives 76 + 8 = 84 and level 35 gives 45 + 8 = 53, the same values the jellyfish
        // tests see.
        EXPECT_EQ(engine->SpriteCountdown, g.Total + jellyfish);
    }
}

TEST_F(LevelTableTest, CommonSetUpAndOutOfRangeLevels) {
    // Levels outside 0–50 still get the common set-up. SpriteCountdown is cleared from 9 to 0,
    // Playtime becomes 15000 and the four pod counters become zero, but pods are never placed and
    // no enemies are set.
    for (int level : {-1, 51, 1000}) {
        SCOPED_TRACE(level);
        engine->SpriteCountdown = 9;
        Playtime = 0;
        PodsOut = PodIn = PodsTransported = SpawnPause = 4;
        pods = -1;
        SetupLevel(level);
        EXPECT_EQ(engine->SpriteCountdown, 0);
        EXPECT_EQ(Playtime, 15000);
        EXPECT_EQ(PodsOut + PodIn + PodsTransported + SpawnPause, 0);
        EXPECT_EQ(pods, -1);
        EXPECT_EQ(LevelEnemyTotal(), 0);
    }
}

TEST_F(LevelTableTest, ExtraLifeFromTwentyFiveSavedPodsWhileLivesAreFew) {
    struct Case {
        int saved, lives;
        bool extra;
    } cases[] = {{24, 3, false}, {25, 3, true}, {30, 8, true}, {25, 9, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.saved) + " saved, lives " + std::to_string(c.lives));
        ResetLevelSpawns();
        PodsSaved = c.saved;
        PlayerProfiles[0]->Lives = c.lives;
        SetupLevel(5);
        EXPECT_EQ(CargoEntry(8)->CargoCount, c.extra ? 1 : 0);
        EXPECT_EQ(PodsSaved, c.extra ? 0 : c.saved);
    }
}

TEST_F(LevelTableTest, WeaponCargoOnlyWhenTheShipLacksTheWeapon) {
    // Level 2's cargo is "1:2 6:1". Owning weapon 6 drops only the kind-6 entry.
    PlayerShip->Weapons6 = 1;
    SetupLevel(2);
    EXPECT_EQ(CargoEntry(6)->CargoCount, 0);
    EXPECT_EQ(CargoEntry(1)->CargoCount, 2);
    ResetLevelSpawns();
    PlayerShip->Weapons5 = 1;
    PlayerShip->Weapons6 = 0;
    // Level 23 lists both 5 and 6. With weapon 5 owned and weapon 6 not, only kind 5 is dropped.
    SetupLevel(23);
    EXPECT_EQ(CargoEntry(5)->CargoCount, 0);
    EXPECT_EQ(CargoEntry(6)->CargoCount, 1);
}

TEST_F(LevelTableTest, CrushersAndSecondMiniBossesAndTheReset) {
    SetupLevel(21);
    EXPECT_EQ(LevelParameters->CrusherMax, 2);
    // That sum is 72, the level's Total in the table, and the two crushers are kept apart in
    // CrusherMax.
    EXPECT_EQ(engine->SpriteCountdown, 35 + 25 + 3 + 5 + 4);  // the crushers do not count
    ResetLevelSpawns();
    SetupLevel(45);
    // Level 45's "MiniBoss2 4" sets both the start and the maximum to 4.
    EXPECT_EQ(LevelParameters->MiniBoss2Start, 4);
    EXPECT_EQ(LevelParameters->MiniBoss2Max, 4);
    ResetLevelSpawns();
    // After a reset every kind's Max is 0, and every cargo entry has count, countdown and amount
    // 0.
    for (int kind = 0; kind < kEnemyKindCount; ++kind) EXPECT_EQ(*LevelParameters->Kind(kind).Max, 0) << kind;
    for (int kind = 1; kind <= 9; ++kind) {
        EXPECT_EQ(CargoEntry(kind)->CargoCount, 0);
        EXPECT_EQ(CargoEntry(kind)->CargoCountdown, 0);
        EXPECT_EQ(CargoEntry(kind)->CargoAmount, 0);
    }
    // The pauses and counters stay for the next level to replace.
    EXPECT_EQ(LevelParameters->MineDelayCounter, 750);
    EXPECT_EQ(LevelParameters->MineMinimumDelay, 50);
    EXPECT_EQ(LevelParameters->BallMinimumDelay, 300);
    // Cargo entries exist only for kinds 1 to 9; 0 and 10 give nullptr.
    EXPECT_EQ(CargoEntry(0), nullptr);
    EXPECT_EQ(CargoEntry(10), nullptr);
}

}  // namespace
