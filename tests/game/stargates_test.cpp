// Warp gates and spawning: the grids, the seeded shuffle, the gate's glow and life, and the
// spawner's timing, placement and common warp-in values, with stand-in enemy kinds.
#include "tests/support/world_fixture.h"

#include <algorithm>
#include <set>

namespace {

using worldtest::SolidImage;

class StargateTest : public worldtest::WorldTest {
protected:
    // Registers a stand-in for the kind: a plain actor with a 56 x 28 image.
    void StandIn(int kind) {
        EnemySpawners[std::size_t(kind)].Create = [this] {
            auto enemy = New<TQuellarSprite>();
            enemy->SpriteImage = image;
            return enemy;
        };
    }
    void OneAirGate(int x, int y) {
        StargateX = {x};
        StargateY = {y};
        StargateOrder = {0};
    }
    std::vector<TQuellarSpritePtr> Actors(int layer) {
        std::vector<TQuellarSpritePtr> found;
        for (const auto& s : Layer(layer).Spritelist)
            if (auto a = std::dynamic_pointer_cast<TQuellarSprite>(s); a && a != ship) found.push_back(a);
        return found;
    }

    mTSpriteImagePtr image = SolidImage(56, 28);
};

TEST_F(StargateTest, GridsLeaveOutTheMiddleColumnAndTheSeededShuffleIsFixed) {
    BuildStargateGrid(0, 182, 20, 2, 300, 10);
    BuildGroundStargates(0, 20, 300, 10);
    ASSERT_EQ(StargateX.size(), 38u);
    ASSERT_EQ(GroundStargateX.size(), 19u);
    EXPECT_EQ(StargateX[0], 0);
    EXPECT_EQ(StargateY[0], 182);
    EXPECT_EQ(StargateX[10], 3300);
    EXPECT_EQ(StargateY[10], 182);
    EXPECT_EQ(StargateX[19], 0);
    EXPECT_EQ(StargateY[19], 482);
    EXPECT_EQ(std::count(StargateX.begin(), StargateX.end(), 3000), 0);

    ShuffleStargates();
    ShuffleGroundStargates();
    EXPECT_EQ(std::set<int>(StargateOrder.begin(), StargateOrder.end()).size(), 38u);
    EXPECT_EQ(*std::max_element(StargateOrder.begin(), StargateOrder.end()), 37);
    EXPECT_EQ(std::set<int>(GroundStargateOrder.begin(), GroundStargateOrder.end()).size(), 19u);
    // From the generator's first draws after its start-up seed.
    EXPECT_EQ(std::vector<int>(StargateOrder.begin(), StargateOrder.begin() + 4), (std::vector<int>{3, 9, 11, 34}));
    EXPECT_EQ(StargateX[std::size_t(StargateOrder[0])], 900);
    EXPECT_EQ(StargateX[std::size_t(StargateOrder[3])], 4800);
    EXPECT_EQ(StargateY[std::size_t(StargateOrder[3])], 482);
    EXPECT_EQ(std::vector<int>(GroundStargateOrder.begin(), GroundStargateOrder.begin() + 4),
              (std::vector<int>{6, 7, 13, 15}));
    EXPECT_TRUE(StargateOrderContains(37));
    EXPECT_FALSE(StargateOrderContains(38));

    // The cursor takes the slots in turn and comes back to the first.
    for (std::size_t i = 0; i < 38; ++i) EXPECT_EQ(NextStargate(), StargateOrder[i]);
    EXPECT_EQ(NextStargate(), StargateOrder[0]);
}

TEST_F(StargateTest, SpawnerTimingCountsDownThenSpawnsAtThePause) {
    StandIn(kSaucer);
    OneAirGate(300, 182);
    LevelParameters->SaucerMax = 2;
    LevelParameters->SaucerDelayCounter = 3;
    LevelParameters->SaucerMinimumDelay = LevelParameters->SaucerMaximumDelay = 100;
    std::vector<int> spawnedAt;
    for (int update = 1; update <= 400; ++update)
        if (SpawnEnemy(kSaucer)) spawnedAt.push_back(update);
    EXPECT_EQ(spawnedAt, (std::vector<int>{4, 105}));
    EXPECT_EQ(LevelParameters->SaucerMax, 0);
}

TEST_F(StargateTest, ASpawnOpensAGateAndWarpsTheEnemyIn) {
    StandIn(kCube);
    OneAirGate(300, 182);
    Scroll(11).SpriteRealOffsetX = 2995;
    LevelParameters->CubeMax = 1;
    auto enemy = SpawnEnemy(kCube);
    ASSERT_TRUE(enemy);
    EXPECT_GE(enemy->x, 3220);
    EXPECT_LE(enemy->x, 3369);
    EXPECT_GE(enemy->y, 182 - 75);
    EXPECT_LE(enemy->y, 182 + 74);
    EXPECT_EQ(enemy->Enabled, 125);
    EXPECT_EQ(enemy->ScaleX, 0);
    EXPECT_EQ(enemy->ArrivalSize, 1.0f);
    EXPECT_EQ(enemy->Countdown, 1);
    EXPECT_EQ(enemy->Points, 1);
    EXPECT_EQ(enemy->VisibleOnRadar, 1);
    EXPECT_EQ(enemy->CollisionName, "Attacker");
    EXPECT_TRUE(engine->Collisionlist.Contains(enemy));
    EXPECT_TRUE(Layer(kActorsLayer).Spritelist.Contains(enemy));
    // The gate and its glow on the gate layer, the gate sized from the enemy's larger side.
    auto gateLayer = Actors(9);
    ASSERT_EQ(gateLayer.size(), 2u);
    auto gate = std::dynamic_pointer_cast<mTStargate>(gateLayer[1]);
    ASSERT_TRUE(gate);
    EXPECT_FLOAT_EQ(gate->ScaleX, 0.5f);
    EXPECT_EQ(gate->PartnerAt(0), gateLayer[0]);
    EXPECT_EQ(gate->x, enemy->x);
}

TEST_F(StargateTest, PlacementByKind) {
    for (int kind : {kDeathStar, kBigSaucer, kTank, kCannon, kMine}) StandIn(kind);
    OneAirGate(600, 482);
    GroundStargateX = {900};
    GroundStargateOrder = {0};
    Scroll(11).SpriteRealOffsetX = 10;
    Scroll(11).SpriteRealOffsetY = -20;
    LevelParameters->DeathStarMax = LevelParameters->BigSaucerMax = LevelParameters->TankMax = 1;
    LevelParameters->CannonMax = LevelParameters->MineMax = 1;

    EXPECT_EQ(SpawnEnemy(kDeathStar)->y, 462);  // not jittered, but scrolled
    EXPECT_EQ(SpawnEnemy(kBigSaucer)->y, 350);  // neither
    auto tank = SpawnEnemy(kTank);
    EXPECT_EQ(tank->y, 593);
    EXPECT_GE(tank->x, 900 + 10 - 75);
    EXPECT_LT(tank->x, 900 + 10 + 75);
    EXPECT_EQ(LevelParameters->TankMax, 0);
    EXPECT_EQ(LevelParameters->CannonMax, 1);  // only the tank's own Max went down
    EXPECT_EQ(SpawnEnemy(kCannon)->y, 612);
    EXPECT_EQ(Actors(9).back()->ScaleX, 1.0f);  // the cannon's gate keeps its scale
    SpawnEnemy(kMine);
    EXPECT_FLOAT_EQ(Actors(9).back()->ScaleX, 1.0f);  // twice 56 / 112
}

TEST_F(StargateTest, NothingMovesForAnEmptyOrUnknownKind) {
    OneAirGate(300, 182);
    StandIn(kSaucer);
    LevelParameters->SaucerMax = 0;
    LevelParameters->SaucerDelayCounter = 7;
    SpawnTick();
    EXPECT_EQ(LevelParameters->SaucerDelayCounter, 7);
    // A kind whose class is not built in spawns nothing and keeps its counters.
    LevelParameters->SawcerMax = 3;
    LevelParameters->SawcerDelayCounter = 0;
    SpawnTick();
    EXPECT_EQ(LevelParameters->SawcerMax, 3);
    EXPECT_TRUE(Actors(11).empty());
    EXPECT_TRUE(Actors(9).empty());
}

TEST_F(StargateTest, TheTickRunsTheSelfTimedMembersAroundTheSpawners) {
    std::vector<std::string> calls;
    SpawnTimings.Crusher = [&] {
        calls.push_back("crusher");
        return 0;
    };
    SpawnTimings.CargoShip = [&] {
        calls.push_back("cargo");
        return 0;
    };
    SpawnTimings.BigBoss1 = [&] {
        calls.push_back("bigboss");
        return 0;
    };
    SpawnTimings.EndBoss = [&] {
        calls.push_back("endboss");
        return 0;
    };
    for (int kind : {kCube, kMiniBoss2, kSaucer})
        EnemySpawners[std::size_t(kind)].Create = [&, kind] {
            calls.push_back(EnemyKindName(kind));
            return New<TQuellarSprite>();
        };
    OneAirGate(300, 182);
    LevelParameters->CubeMax = LevelParameters->SaucerMax = LevelParameters->MiniBoss2Max = 1;
    LevelParameters->MiniBoss2Start = 1;
    engine->SpriteCountdown = 1;  // only the boss left: it may come
    SpawnTick();
    EXPECT_EQ(calls,
              (std::vector<std::string>{"crusher", "cargo", "Cube", "Saucer", "MiniBoss2", "bigboss", "endboss"}));
}

TEST_F(StargateTest, MiniBossesWaitForTheRestOfTheLevel) {
    StandIn(kMiniBoss1);
    StandIn(kMiniBoss2);
    OneAirGate(300, 182);
    LevelParameters->MiniBoss1Max = 1;
    LevelParameters->MiniBoss1DelayCounter = 5;
    engine->SpriteCountdown = 1;
    PodsOut = 1;  // a pod still out holds the boss back, though it is the last counted enemy
    EXPECT_FALSE(SpawnEnemy(kMiniBoss1));
    EXPECT_EQ(LevelParameters->MiniBoss1DelayCounter, 5);  // not even the countdown moves
    PodsOut = 0;
    EXPECT_TRUE(SpawnEnemy(kMiniBoss1));  // ready: the wait ends at once

    // Two second mini bosses: the first is killed before the second could come.
    LevelParameters->MiniBoss2Max = LevelParameters->MiniBoss2Start = 2;
    engine->SpriteCountdown = 2;
    auto first = SpawnEnemy(kMiniBoss2);
    ASSERT_TRUE(first);
    ship->TurboEnabled = 1;
    EXPECT_FALSE(SpawnEnemy(kMiniBoss2));
    first->Remove();
    ship->TurboEnabled = 0;
    EXPECT_EQ(engine->SpriteCountdown, 1);
    EXPECT_TRUE(SpawnEnemy(kMiniBoss2));
}

TEST_F(StargateTest, TheGlowSwellsHoldsAndShrinksWhileTheGateLives) {
    SpriteImageNames["sta"] = SolidImage(8, 8, 260);
    auto gate = mTStargate::Setup(100, 200, &Layer(kGatesLayer));
    gate->ScaleX = gate->ScaleY = 2;
    auto glow = gate->PartnerAt(0);
    ASSERT_TRUE(glow);
    EXPECT_EQ(glow->ScaleX, 0);
    EXPECT_EQ(glow->AllowDestructionByPartners, 1);
    EXPECT_EQ(glow->ClipBottomOffset, 106);
    Step(99);
    EXPECT_NEAR(glow->ScaleX, 0.99f, 1e-4);  // 0.495 x the gate's scale
    Step(51);
    EXPECT_NEAR(glow->ScaleX, 0.99f, 1e-4);
    Step(99);
    EXPECT_NEAR(glow->ScaleX, 0.0f, 1e-4);
    Step(11);
    EXPECT_FALSE(Layer(kGatesLayer).Spritelist.Contains(gate));  // past its last frame
    EXPECT_TRUE(Layer(kGatesLayer).Spritelist.Contains(glow));   // the glow stays until the layer is cleared
    EXPECT_FALSE(gate->PartnerAt(0));
}

}  // namespace
