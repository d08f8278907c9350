// The crusher: its column of blocks, the rise and the sink within their limits, its return at the
// next ground point (and its rest once play is over), its own timing from the level table, and
// that it neither counts toward the level nor can be destroyed.
#include "game/enemies/crusher.h"
#include "tests/support/enemy_fixture.h"

#include <algorithm>

namespace {

using enemytest::SolidImage;

constexpr int kBlockHeight = 48;

class CrusherTest : public enemytest::EnemyTest {
protected:
    void SetUp() override {
        EnemyTest::SetUp();
        SpriteImageNames["her"] = SolidImage(64, kBlockHeight, 4);
    }

    // The column's blocks bottom to top: the base, then its partners.
    std::vector<std::shared_ptr<TQuellarSprite>> Column(const TCrusherPtr& crusher) {
        std::vector<std::shared_ptr<TQuellarSprite>> blocks{crusher};
        for (std::size_t i = 0; i < crusher->Partner.size(); ++i) blocks.push_back(crusher->PartnerAt(i));
        return blocks;
    }
    std::vector<TCrusherPtr> Crushers() {
        std::vector<TCrusherPtr> found;
        for (const auto& s : Layer(kGroundLayer).Spritelist)
            if (auto c = std::dynamic_pointer_cast<TCrusher>(s)) found.push_back(c);
        return found;
    }
};

TEST_F(CrusherTest, AColumnIsTheStackPlusOneBlocksRisingFromBelowTheView) {
    struct Case {
        int stack, blocks;
    };
    Scroll(10).SpriteRealOffsetX = 120;
    Scroll(10).SpriteRealOffsetY = 6;
    for (const Case c : {Case{4, 5}, Case{0, 1}, Case{1, 2}, Case{7, 8}, Case{-3, 1}}) {
        SCOPED_TRACE(c.stack);
        const int counted = engine->SpriteCountdown;
        const int gate = GroundStargateX[std::size_t(GroundStargateOrder[std::size_t(GroundStargateCursor)])];
        const int cursor = GroundStargateCursor;
        auto crusher = TCrusher::Setup(c.stack);
        ASSERT_TRUE(crusher);
        EXPECT_EQ(GroundStargateCursor, (cursor + 1) % int(GroundStargateOrder.size()));
        const auto blocks = Column(crusher);
        ASSERT_EQ(int(blocks.size()), c.blocks);
        EXPECT_EQ(CountOf(10, [](mTLayerSprite& s) { return s.SpriteImage == GameSpriteImage("her"); }), c.blocks);
        EXPECT_GE(crusher->x, gate + 120 - 75);
        EXPECT_LT(crusher->x, gate + 120 + 75);
        EXPECT_EQ(crusher->x, float(int(crusher->x)));
        EXPECT_EQ(crusher->OffsetY, -5);
        // Stacked up from the base, which starts one block per partner below the view's bottom.
        const int n = c.blocks - 1;
        for (int i = 0; i < c.blocks; ++i) {
            const auto& block = blocks[std::size_t(i)];
            ASSERT_TRUE(block);
            EXPECT_FLOAT_EQ(block->x, crusher->x);
            EXPECT_FLOAT_EQ(block->y, float(768 + 6 + kBlockHeight * (n - i)));
            // The base animates forward; the blocks above it alternate, starting backward.
            EXPECT_EQ(block->FrameOffset, i == 0 ? 1 : (i % 2 == 1 ? -1 : 1)) << i;
            EXPECT_EQ(block->CollisionName, "Attacker");
            EXPECT_TRUE(engine->Collisionlist.Contains(block));
            EXPECT_EQ(block->Invincible, 1);
            EXPECT_EQ(block->Trackable, 0);
            EXPECT_EQ(block->VisibleOnRadar, 1);
            EXPECT_EQ(block->Countdown, 0);
        }
        // Put first in the ground layer: the column stands behind the ground's scenery.
        EXPECT_EQ(Layer(kGroundLayer).Spritelist.First(), blocks.back());
        EXPECT_EQ(engine->SpriteCountdown, counted);
        Layer(kGroundLayer).Spritelist.Clear();
    }
}

TEST_F(CrusherTest, RisesUntilItsBaseIsHalfOutSinksAndComesUpAgainElsewhere) {
    auto crusher = TCrusher::Setup(4);
    const auto blocks = Column(crusher);
    const float firstX = crusher->x;
    const int cursor = GroundStargateCursor;
    Scroll(11).SpriteRealOffsetX = 40;  // the return takes the actors' layer's offset
    float highest = 1e9f, lowest = -1e9f;
    bool topTrackable = false, baseTrackable = false;
    int updates = 0, movedAt = -1;
    while (updates < 300 && movedAt < 0) {
        Step();
        ++updates;
        if (crusher->x != firstX) {
            movedAt = updates;
            break;
        }
        highest = std::min(highest, crusher->y);
        lowest = std::max(lowest, crusher->y);
        topTrackable |= blocks.back()->Trackable == 1;
        baseTrackable |= crusher->Trackable == 1;
        for (std::size_t i = 0; i < blocks.size(); ++i) {
            EXPECT_FLOAT_EQ(blocks[i]->y, crusher->y - float(kBlockHeight * int(i)));
            EXPECT_FLOAT_EQ(blocks[i]->x, crusher->x);
        }
    }
    // Up at 5 a step from 960 until the next step would take the base's centre above 768 - 24,
    // then down to the step that puts the top block's next place 24 below the bottom.
    ASSERT_GT(movedAt, 0) << "never came up again";
    EXPECT_FLOAT_EQ(highest, 745);
    EXPECT_EQ(movedAt, 43 + 47);
    EXPECT_FLOAT_EQ(crusher->y, 980);
    EXPECT_FLOAT_EQ(lowest, 975);
    EXPECT_TRUE(topTrackable);
    EXPECT_FALSE(baseTrackable);
    // Elsewhere: the next ground point with the actors' layer offset, and rising again.
    const int gate = GroundStargateX[std::size_t(GroundStargateOrder[std::size_t(cursor)])];
    EXPECT_EQ(GroundStargateCursor, cursor + 1);
    EXPECT_GE(crusher->x, gate + 40 - 75);
    EXPECT_LT(crusher->x, gate + 40 + 75);
    EXPECT_EQ(crusher->OffsetY, -5);
    Step();
    EXPECT_FLOAT_EQ(crusher->y, 975);
    for (std::size_t i = 0; i < blocks.size(); ++i) EXPECT_FLOAT_EQ(blocks[i]->x, crusher->x);
    // The next cycle starts 5 lower, so it takes one more step each way.
    int more = 1;
    while (GroundStargateCursor == cursor + 1 && more < 300) {
        Step();
        ++more;
    }
    EXPECT_EQ(more, 47 + 47);
}

TEST_F(CrusherTest, OnceSunkOutOfPlayItRests) {
    auto crusher = TCrusher::Setup(2);
    const int cursor = GroundStargateCursor;
    Step(20);
    playfield->Mode = TDirectorMode::kLifeLost;  // a life is being lost
    int updates = 0;
    while (crusher->UpdateEnabled == 1 && updates < 300) {
        Step();
        ++updates;
    }
    EXPECT_LT(updates, 300);
    const float x = crusher->x, y = crusher->y;
    Step(10);
    EXPECT_EQ(GroundStargateCursor, cursor);
    EXPECT_FLOAT_EQ(crusher->x, x);
    EXPECT_FLOAT_EQ(crusher->y, y);
}

TEST_F(CrusherTest, TimesItselfFromTheLevelTableAndNeverCounts) {
    TLevelParameter& level = *LevelParameters;
    level.CrusherMax = 2;
    level.CrusherDelayCounter = 3;
    level.CrusherMinimumDelay = 25;
    level.CrusherMaximumDelay = 75;
    level.Crusher_Stack = 2;
    engine->SpriteCountdown = 0;
    std::vector<int> comeAt;
    std::size_t seen = 0;
    for (int tick = 1; tick <= 200; ++tick) {
        SpawnTick();
        if (Crushers().size() > seen) {
            seen = Crushers().size();
            comeAt.push_back(tick);
            if (seen == 1) {
                EXPECT_EQ(level.CrusherMax, 1);
                EXPECT_GE(level.CrusherDelayCounter, 25);
                EXPECT_LT(level.CrusherDelayCounter, 75);
            }
        }
    }
    ASSERT_EQ(comeAt.size(), 2u);
    EXPECT_EQ(comeAt[0], 4);
    EXPECT_GE(comeAt[1] - comeAt[0], 26);
    EXPECT_LE(comeAt[1] - comeAt[0], 75);
    EXPECT_EQ(level.CrusherMax, 0);
    for (const auto& c : Crushers()) EXPECT_EQ(c->Partner.size(), 2u);
    // No gate opened, nothing counted: a level of crushers only is over while they stand.
    EXPECT_EQ(CountOf(9, [](mTLayerSprite&) { return true; }), 0);
    EXPECT_EQ(engine->SpriteCountdown, 0);
    EXPECT_EQ(ReadyForNextPhase(0), 1);
    // With none to come the counter stays where it is.
    const int counter = level.CrusherDelayCounter;
    SpawnTick();
    EXPECT_EQ(level.CrusherDelayCounter, counter);
    // And the levels that send crushers leave them out of their count.
    SetupLevel(21);
    EXPECT_EQ(level.CrusherMax, 2);
    EXPECT_EQ(LevelEnemyTotal(),
              level.SaucerMax + level.SawcerMax + level.PodSuckerMax + level.PyramidMax + level.CannonMax);
}

TEST_F(CrusherTest, NoShotNorNukeTakesItDown) {
    auto crusher = TCrusher::Setup(1);
    auto top = crusher->PartnerAt(0);
    crusher->FakeCollision(ship.get(), 1000);
    top->FakeCollision(ship.get(), 1000);
    EXPECT_EQ(crusher->Stamina, 1);
    EXPECT_EQ(top->Stamina, 1);
    EXPECT_TRUE(Layer(kGroundLayer).Spritelist.Contains(crusher));
    EXPECT_TRUE(Layer(kGroundLayer).Spritelist.Contains(top));
}

}  // namespace
