// The jellyfish: placed by the level table in columns, waiting unseen (not updated, not carried by
// the world scroll) until their delay runs out, swinging and hunting the ship, counted toward the
// level so that it ends only once they are gone, and dying bigger or smaller by their size.
#include "game/enemies/jellyfish.h"
#include "game/play/gameplayfield.h"
#include "game/world/photon.h"
#include "tests/support/enemy_fixture.h"

#include <algorithm>
#include <set>
#include <vector>

namespace {

using enemytest::EnemyTest;

std::vector<std::shared_ptr<TJellyfish>> Jellyfish(mTLayer& layer) {
    std::vector<std::shared_ptr<TJellyfish>> found;
    for (const auto& s : layer.Spritelist)
        if (auto j = std::dynamic_pointer_cast<TJellyfish>(s)) found.push_back(j);
    return found;
}

TEST_F(EnemyTest, AJellyfishStartsItsSwingWhereItIsPlacedWithItsValuesDrawnInOrder) {
    const int counted = engine->SpriteCountdown;
    auto jelly = TJellyfish::Setup(1000, 216, 2000, 1.0f);
    platform::ResetRandomForTests();
    const double cosine = platform::Rnd(0, 359);
    const int fire = TruncToInt(platform::Rnd(100, 300));
    const int enabled = TruncToInt(2000 + platform::Rnd(0, 200));

    EXPECT_FLOAT_EQ(jelly->Cosine, float(cosine));
    EXPECT_NEAR(jelly->RealX(), 1000, 1e-3);
    EXPECT_NEAR(jelly->RealY(), 216, 1e-3);
    EXPECT_EQ(jelly->CosineRadius, 200);
    EXPECT_EQ(jelly->OffsetCosine, 3);
    EXPECT_EQ(jelly->FireDelay, fire);
    EXPECT_EQ(jelly->Enabled, enabled);
    EXPECT_EQ(jelly->Stamina, 75);
    EXPECT_EQ(jelly->ArrivalSize, 1.0f);
    EXPECT_EQ(jelly->ScaleX, 0);
    EXPECT_EQ(jelly->ScrollingEnabled, 0);
    EXPECT_EQ(jelly->Countdown, 1);
    EXPECT_EQ(jelly->CollisionName, "Attacker");
    EXPECT_EQ(engine->SpriteCountdown, counted + 1);

    EXPECT_EQ(TJellyfish::Setup(0, 0, 0, 0.5f)->Stamina, 37);
}

TEST_F(EnemyTest, AJellyfishWaitsUnseenThenJoinsTheScrollGrowsInAndHuntsTheShip) {
    auto jelly = TJellyfish::Setup(2000, 100, 40, 1.0f);
    const float x = jelly->x, cosine = jelly->Cosine;
    int waited = 0;
    while (jelly->Enabled > 1) {
        ScrollWorld(5, 0);
        Step(1);
        ++waited;
        ASSERT_EQ(jelly->x, x) << "carried by the scroll while waiting";
        ASSERT_EQ(jelly->Cosine, cosine) << "updated while waiting";
        ASSERT_EQ(jelly->ScaleX, 0);
        ASSERT_EQ(jelly->FramePointer, 0);
        ASSERT_LT(waited, 240);
    }
    EXPECT_GE(waited, 39);

    // The update that finds the delay run out joins the scroll and grows in.
    Step(1);
    EXPECT_EQ(jelly->ScrollingEnabled, 1);
    EXPECT_FLOAT_EQ(jelly->ScaleX, 0.05f);
    ScrollWorld(5, 0);
    EXPECT_EQ(jelly->x, x - 5);
    int growth = 1;
    while (jelly->ArrivalSize > 0) {
        ASSERT_EQ(jelly->Cosine, cosine) << "it swings only once grown in";
        Step(1);
        ++growth;
    }
    EXPECT_EQ(growth, 21);  // 20 steps of 0.05, then the one that finds it grown
    EXPECT_EQ(jelly->ScaleX, 1.0f);

    // Left of the ship: from the update it has grown in it speeds up rightward by 0.1 per update
    // while below 4, swinging 3 degrees each.
    float cos = cosine, speed = 0, centre = x - 5;
    for (int i = 0; i < 60; ++i) {
        ASSERT_FLOAT_EQ(jelly->x, centre + speed);
        ASSERT_FLOAT_EQ(jelly->OffsetX, speed < 4 ? speed + 0.1f : speed);
        ASSERT_FLOAT_EQ(jelly->Cosine, cos + 3 > 359 ? cos + 3 - 360 : cos + 3);
        cos = jelly->Cosine, speed = jelly->OffsetX, centre = jelly->x;
        Step(1);
    }
    EXPECT_GE(jelly->OffsetX, 4.0f);
    EXPECT_LT(jelly->OffsetX, 4.1f);
    // Put right of the ship it turns back.
    speed = jelly->OffsetX;
    jelly->x = 5000;
    Step(1);
    EXPECT_FLOAT_EQ(jelly->OffsetX, speed - 0.1f);
    EXPECT_EQ(CountClass<TPhoton>(), 0) << "a jellyfish never shoots";
}

TEST_F(EnemyTest, TheLevelTablePlacesItsColumnsOfJellyfish) {
    struct Row {
        int level;
        int counted;  // SpriteCountdown after the set-up
        int delay;
        bool alternate;  // x alternates 1000 and 5000 from the top
    };
    for (const Row& row : {Row{12, 84, 2000, false}, Row{23, 83, 2500, false}, Row{35, 53, 1500, true}}) {
        SCOPED_TRACE(row.level);
        for (auto& j : Jellyfish(Layer(kActorsLayer))) j->Remove();
        ResetLevelSpawns();  // as the director does between levels
        SetupLevel(row.level);
        EXPECT_EQ(engine->SpriteCountdown, row.counted);
        auto column = Jellyfish(Layer(kActorsLayer));
        ASSERT_EQ(column.size(), 8u);
        for (int i = 0; i < 8; ++i) {
            const auto& j = column[std::size_t(i)];
            EXPECT_NEAR(j->RealY(), 56 + 80 * i, 1e-3);
            EXPECT_NEAR(j->RealX(), row.alternate && i % 2 == 1 ? 5000 : 1000, 1e-3);
            EXPECT_GE(j->Enabled, row.delay);
            EXPECT_LT(j->Enabled, row.delay + 200);
        }
    }
    for (auto& j : Jellyfish(Layer(kActorsLayer))) j->Remove();
    ResetLevelSpawns();
    SetupLevel(14);
    EXPECT_EQ(CountClass<TJellyfish>(), 0);
}

TEST_F(EnemyTest, ALevelWithJellyfishEndsOnlyOnceTheyAreAllDown) {
    SetupLevel(12);
    // Every gate enemy of the level shot down; the column still waits.
    engine->SpriteCountdown -= LevelEnemyTotal();
    ResetLevelSpawns();
    EXPECT_EQ(engine->SpriteCountdown, 8);
    EXPECT_EQ(ReadyForNextPhase(0), 0);

    Step(2000 + 200);
    auto column = Jellyfish(Layer(kActorsLayer));
    ASSERT_EQ(column.size(), 8u);
    for (std::size_t i = 0; i < column.size(); ++i) {
        EXPECT_EQ(column[i]->Enabled, 1);
        EXPECT_EQ(ReadyForNextPhase(0), 0);
        column[i]->FakeCollision(ship.get(), column[i]->Stamina);
    }
    EXPECT_EQ(engine->SpriteCountdown, 0);
    EXPECT_EQ(ReadyForNextPhase(0), 1);
}

TEST_F(EnemyTest, ASmallJellyfishDiesWithTheSmallerDebrisAndAHigherSound) {
    struct Row {
        float size;
        float rate;
        float ringGrowth;
        float debrisScale;
    };
    const Row rows[] = {{1.0f, 1.0f, 0.008f, 0.008f}, {0.75f, 1.2f, 0.004f, 0.005f}, {0.5f, 1.2f, 0.004f, 0.005f}};
    Audible(Explosion1Sound);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.size);
        auto jelly = TJellyfish::Setup(3100, 200, 1, row.size);
        while (jelly->ArrivalSize > 0) Step(1);
        ASSERT_FLOAT_EQ(jelly->ScaleX, row.size);
        // Two deaths of the size, so the throttled debris shows once.
        const std::size_t before = Sounds().size();
        for (int i = 0; i < 2; ++i) {
            auto victim = i == 0 ? jelly : TJellyfish::Setup(3100, 200, 1, row.size);
            victim->ScaleX = victim->ScaleY = row.size;
            victim->FakeCollision(ship.get(), victim->Stamina);
        }
        const auto heard = Sounds();
        ASSERT_EQ(heard.size(), before + 2);
        EXPECT_FLOAT_EQ(heard.back().Rate, row.rate);
        EXPECT_EQ(
            CountOf(11,
                    [&](mTLayerSprite& s) { return s.SpriteImage == RingImage && s.OffsetScaleX == row.ringGrowth; }),
            2);
        EXPECT_EQ(CountOf(11, [&](mTLayerSprite& s) { return s.ParticleCount == 1 && s.ScaleX == row.debrisScale; }),
                  8);
        for (const auto& s : Layer(kActorsLayer).Spritelist)
            if (s && (s->ParticleCount == 1 || s->SpriteImage == RingImage)) s->Remove();
    }
}

}  // namespace
