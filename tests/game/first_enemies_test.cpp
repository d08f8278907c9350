// The saucer, the sawcer, the spike and the robo: their spawn values over the seeded generator,
// how each moves and shoots, and the common enemy life (one death, whatever ends it; links to a
// dead enemy or a missing ship never dangle).
#include "framework/scene/particles.h"
#include "game/enemies/robo.h"
#include "game/enemies/saucers.h"
#include "game/enemies/spike.h"
#include "game/world/photon.h"
#include "game/world/resources.h"
#include "game/world/spark.h"
#include "tests/support/enemy_fixture.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <set>

namespace {

using enemytest::EnemyTest;

int Int(double a, double b) { return TruncToInt(platform::Rnd(a, b)); }

// ---- Spawning ------------------------------------------------------------------------------------

struct SpawnRow {
    const char* name;
    TEnemyKind kind;
    const char* image;
    int stamina;
    // The draws a spawn makes after its position, in order: a value the constructor draws, the
    // first fire delay, the direction; {0, 0}: none.
    double bornLo, bornHi;
    double fireLo, fireHi;
    double directionLo, directionHi;
    std::function<int(TQuellarSprite&)> born;       // the constructor's value
    std::function<float(TQuellarSprite&)> heading;  // signed speed the direction gave
};

const SpawnRow kSpawns[] = {
    {"saucer", kSaucer, "sau", 3, 0, 0, 100, 300, 1, 5, nullptr,
     [](TQuellarSprite& e) { return float(static_cast<TSaucer&>(e).Direction); }},
    {"sawcer", kSawcer, "saw", 12, 150, 750, 0, 0, 1, 2,
     [](TQuellarSprite& e) { return static_cast<TSawcer&>(e).AttackTimer; },
     [](TQuellarSprite& e) { return float(static_cast<TSawcer&>(e).Direction); }},
    {"spike", kSpike, "spk", 50, 8, 11, 0, 0, 0, 0, [](TQuellarSprite& e) { return static_cast<TSpike&>(e).Speed; },
     [](TQuellarSprite& e) { return e.OffsetX; }},
    {"robo", kRobo, "rob", 300, 0, 0, 0, 0, 1, 8, nullptr,
     [](TQuellarSprite& e) { return float(static_cast<TRobo&>(e).Direction); }},
};

TEST_F(EnemyTest, EachKindSpawnsWithItsValuesDrawnInOrderFromTheGenerator) {
    Scroll(11).SpriteRealOffsetX = 2995;
    for (const SpawnRow& row : kSpawns) {
        SCOPED_TRACE(row.name);
        const int cursor = StargateCursor;
        const int sign = SpawnDirectionSign;
        platform::ResetRandomForTests();
        auto enemy = Spawn<TQuellarSprite>(row.kind);
        ASSERT_TRUE(enemy);

        // The same draws again from the seed.
        platform::ResetRandomForTests();
        const int gate = StargateOrder[std::size_t(cursor)];
        const int x = TruncToInt(double(StargateX[std::size_t(gate)]) + 2995 + platform::Rnd(-75, 75));
        const int y = TruncToInt(double(StargateY[std::size_t(gate)]) + platform::Rnd(-75, 75));
        const int born = row.bornHi > 0 ? Int(row.bornLo, row.bornHi) : 0;
        const int fire = row.fireHi > 0 ? Int(row.fireLo, row.fireHi) : 0;
        const int direction = row.directionHi > 0 ? Int(row.directionLo, row.directionHi) : 2;
        const int pause = Int(100, 100);

        EXPECT_EQ(enemy->x, float(x));
        EXPECT_EQ(enemy->y, float(y));
        if (row.born) {
            EXPECT_EQ(row.born(*enemy), born);
        }
        EXPECT_EQ(enemy->FireDelay, fire);
        EXPECT_EQ(row.heading(*enemy), float(direction * sign));
        EXPECT_EQ(SpawnDirectionSign, -sign);
        EXPECT_EQ(*LevelParameters->Kind(row.kind).DelayCounter, pause);

        EXPECT_EQ(enemy->SpriteImage, SpriteImageNames[row.image]);
        EXPECT_EQ(enemy->Stamina, row.stamina);
        EXPECT_EQ(enemy->Points, 1);
        EXPECT_EQ(enemy->CollisionName, "Attacker");
        EXPECT_EQ(enemy->VisibleOnRadar, 1);
        EXPECT_EQ(enemy->ArrivalSize, 1.0f);
        EXPECT_EQ(enemy->ScaleX, 0);
        EXPECT_EQ(enemy->ScaleY, 0);
        EXPECT_EQ(enemy->Enabled, 125);
        EXPECT_EQ(enemy->Countdown, 1);
        EXPECT_EQ(enemy->RadarSize, 0.1f);
        EXPECT_TRUE(Layer(kActorsLayer).Spritelist.Contains(enemy));
        EXPECT_TRUE(engine->Collisionlist.Contains(enemy));
        // The gate is sized to the enemy's larger side.
        const float gateScale = float(std::max(enemy->GetWidth(), enemy->GetHeight())) / 112.0f;
        EXPECT_EQ(CountOf(9,
                          [&](mTLayerSprite& s) {
                              return dynamic_cast<mTStargate*>(&s) && s.x == float(x) && s.ScaleX == gateScale;
                          }),
                  1);
    }
}

TEST_F(EnemyTest, ConsecutiveSpawnsAlternateTheirDirectionAndStayInTheirRanges) {
    // Whatever the kind, each spawn flips the sign for the next.
    const TEnemyKind order[] = {kSaucer, kRobo, kSpike, kSawcer, kSaucer, kSpike};
    float previous = 0;
    for (TEnemyKind kind : order) {
        auto enemy = Spawn<TQuellarSprite>(kind);
        ASSERT_TRUE(enemy);
        float heading = kind == kSpike ? enemy->OffsetX : 0;
        if (auto* s = dynamic_cast<TSaucer*>(enemy.get())) heading = float(s->Direction);
        if (auto* s = dynamic_cast<TSawcer*>(enemy.get())) heading = float(s->Direction);
        if (auto* s = dynamic_cast<TRobo*>(enemy.get())) heading = float(s->Direction);
        if (previous != 0) {
            EXPECT_LT(heading * previous, 0) << EnemyKindName(kind);
        }
        previous = heading;
    }

    std::set<int> saucerSpeeds, roboSpeeds, sawcerSpeeds, spikeSpeeds;
    int fireMin = 1000, fireMax = 0, attackMin = 1000, attackMax = 0;
    for (int i = 0; i < 120; ++i) {
        auto saucer = Spawn<TSaucer>(kSaucer);
        saucerSpeeds.insert(std::abs(saucer->Direction));
        fireMin = std::min(fireMin, saucer->FireDelay);
        fireMax = std::max(fireMax, saucer->FireDelay);
        auto sawcer = Spawn<TSawcer>(kSawcer);
        sawcerSpeeds.insert(std::abs(sawcer->Direction));
        attackMin = std::min(attackMin, sawcer->AttackTimer);
        attackMax = std::max(attackMax, sawcer->AttackTimer);
        roboSpeeds.insert(std::abs(Spawn<TRobo>(kRobo)->Direction));
        spikeSpeeds.insert(Spawn<TSpike>(kSpike)->Speed);
    }
    EXPECT_EQ(saucerSpeeds, (std::set<int>{1, 2, 3, 4}));
    EXPECT_EQ(sawcerSpeeds, (std::set<int>{1}));
    EXPECT_EQ(roboSpeeds, (std::set<int>{1, 2, 3, 4, 5, 6, 7}));
    EXPECT_EQ(spikeSpeeds, (std::set<int>{8, 9, 10}));
    EXPECT_GE(fireMin, 100);
    EXPECT_LE(fireMax, 299);
    EXPECT_GE(attackMin, 150);
    EXPECT_LE(attackMax, 749);
}

TEST_F(EnemyTest, TheSpawnTickBringsTheseKindsThroughTheirGates) {
    LevelParameters->SaucerMax = 1;
    LevelParameters->RoboMax = 1;
    LevelParameters->SpikeDelayCounter = 2;
    LevelParameters->SpikeMax = 1;
    SpawnTick();
    EXPECT_EQ(CountClass<TSaucer>(), 1);
    EXPECT_EQ(CountClass<TRobo>(), 1);
    EXPECT_EQ(CountClass<TSpike>(), 0);
    SpawnTick();
    TSpike::Stargate();  // the kind's own spawner is the same step
    EXPECT_EQ(CountClass<TSpike>(), 1);
    EXPECT_EQ(LevelParameters->SaucerMax, 0);
    EXPECT_EQ(LevelParameters->SpikeMax, 0);
}

// ---- Saucer and sawcer ---------------------------------------------------------------------------

TEST_F(EnemyTest, ASaucerWaitsToArriveThenDriftsAndShootsOnlyWithin640Pixels) {
    auto saucer = Spawn<TSaucer>(kSaucer);
    saucer->SetPosition(3300, 300);
    saucer->Direction = -3;
    saucer->FireDelay = 4;
    Step(124);  // the gate opens
    EXPECT_EQ(saucer->Enabled, 1);
    // Growing in: no move, no countdown.
    for (int i = 0; i < 30 && saucer->ArrivalSize > 0; ++i) {
        EXPECT_EQ(saucer->x, 3300);
        EXPECT_EQ(saucer->FireDelay, 4);
        Step(1);
    }
    ASSERT_EQ(saucer->ArrivalSize, 0);
    EXPECT_FLOAT_EQ(saucer->ScaleX, 1.0f);
    EXPECT_EQ(saucer->x, 3297);  // arrived: it acts in the same update
    EXPECT_EQ(saucer->FireDelay, 3);
    Step(3);
    EXPECT_EQ(CountClass<TPhoton>(), 0);
    Step(1);  // found at 0: fires
    EXPECT_EQ(CountClass<TPhoton>(), 1);
    EXPECT_GE(saucer->FireDelay, 100);
    EXPECT_LT(saucer->FireDelay, 500);

    // Out of range (ship 640 px or more away) it drifts on but keeps its countdown.
    struct {
        float distance;
        bool counts;
    } cases[] = {{639, true}, {640, false}, {-639, true}, {-640, false}, {2000, false}};
    for (const auto& c : cases) {
        auto other = Place<TSaucer>(kSaucer, 3000 + c.distance, 300);
        other->Direction = 2;
        other->FireDelay = 7;
        other->Update();
        EXPECT_EQ(other->FireDelay, c.counts ? 6 : 7) << c.distance;
        EXPECT_EQ(other->x, 3000 + c.distance + 2);
    }
}

TEST_F(EnemyTest, ASawcerDriftsThenRushesAtTheShipInTheLast125UpdatesOfItsTimer) {
    auto sawcer = Place<TSawcer>(kSawcer, 3400, 200);
    sawcer->Direction = 1;
    sawcer->AttackTimer = 126;
    sawcer->Update();  // 126: drifting
    EXPECT_EQ(sawcer->x, 3401);
    EXPECT_EQ(sawcer->OffsetX, 0);
    EXPECT_FALSE(sawcer->Attacking());
    sawcer->Update();  // 125: still drifting
    EXPECT_TRUE(sawcer->Attacking());
    const float before = sawcer->x;
    sawcer->Update();  // 124: pulled toward the ship, down and to the left
    EXPECT_LT(sawcer->OffsetX, 0);
    EXPECT_GT(sawcer->OffsetY, 0);
    EXPECT_LT(sawcer->x, before);
    // The speed is held to 6 across and 2 up or down (then slowed by 1 %).
    for (int i = 0; i < 60; ++i) sawcer->Update();
    EXPECT_GE(sawcer->OffsetX, -6 * 0.99f - 1e-4f);
    EXPECT_LE(std::fabs(sawcer->OffsetY), 2 * 0.99f + 1e-4f);
    EXPECT_LT(sawcer->OffsetX, -5);
    // The countdown runs out (still attacking when found at 0) and restarts at 250 to 749; the
    // speed gained then dies away slowly.
    while (sawcer->AttackTimer > 0) sawcer->Update();
    sawcer->Update();
    EXPECT_GE(sawcer->AttackTimer, 250);
    EXPECT_LT(sawcer->AttackTimer, 750);
    EXPECT_FALSE(sawcer->Attacking());
    const float speed = sawcer->OffsetX;
    sawcer->Update();
    EXPECT_NEAR(sawcer->OffsetX, speed * 0.99f, 1e-4);
    EXPECT_EQ(CountClass<TPhoton>(), 0);  // it never shoots

    // Near the top its vertical speed is braked as well.
    auto high = Place<TSawcer>(kSawcer, 3400, 30);
    high->AttackTimer = 500;
    high->OffsetY = -1;
    high->Update();
    EXPECT_NEAR(high->OffsetY, -0.99f * 0.9f, 1e-5);
    auto low = Place<TSawcer>(kSawcer, 3400, 700);
    low->AttackTimer = 500;
    low->OffsetY = 1;
    low->Update();
    EXPECT_NEAR(low->OffsetY, 0.99f * 0.9f, 1e-5);
}

// ---- Spike ---------------------------------------------------------------------------------------

TEST_F(EnemyTest, ASpikeLandsAtItsGroundHeightAndEveryBounceGoesBackUpAlike) {
    Audible(BounceSound);
    auto spike = Place<TSpike>(kSpike, 3200, 300);
    spike->Speed = 9;
    spike->OffsetX = -2;
    std::vector<float> peaks;
    float top = spike->y;
    int landings = 0;
    for (int i = 0; i < 3000 && landings < 4; ++i) {
        spike->Update();
        top = std::min(top, spike->y);
        if (spike->y == TSpike::kGround && spike->OffsetY == -9) {
            ++landings;
            EXPECT_EQ(spike->Mode, TSpike::kFlying);  // the bounce step ends in its own update
            if (landings > 1) peaks.push_back(top);
            top = spike->y;
        }
    }
    ASSERT_EQ(landings, 4);
    ASSERT_EQ(peaks.size(), 3u);
    EXPECT_EQ(peaks[0], peaks[1]);
    EXPECT_EQ(peaks[1], peaks[2]);
    EXPECT_LT(peaks[0], 300);  // higher than it first fell from: the full bounce speed
    EXPECT_EQ(Sounds().size(), 4u);
    for (const auto& heard : Sounds()) EXPECT_FLOAT_EQ(heard.Rate, 1.0f);
}

TEST_F(EnemyTest, ASpikesBounceRaisesSevenDustPuffsWithinTheParticleLimit) {
    auto spike = Place<TSpike>(kSpike, 3200, 648);
    spike->OffsetY = 5;
    spike->Update();
    ASSERT_EQ(spike->y, TSpike::kGround);
    std::vector<float> xs;
    for (const auto& s : Layer(kActorsLayer).Spritelist)
        if (auto* p = dynamic_cast<mTParticle*>(s.get())) {
            xs.push_back(p->x - spike->x);
            EXPECT_EQ(p->y, spike->y + 11);
            EXPECT_LE(p->OffsetY, 1e-6f);  // upward
            EXPECT_EQ(p->ClipBottomOffset, 106);
            EXPECT_EQ(p->ParticleCount, 1);
        }
    std::sort(xs.begin(), xs.end());
    EXPECT_EQ(xs, (std::vector<float>{-9, -6, -3, 0, 3, 6, 9}));
    EXPECT_EQ(engine->ParticleCounter, 7);

    // Only as many as the limit still allows; the count runs back down as they fade.
    ParticleLimit = engine->ParticleCounter + 3;
    spike->Smoke();
    EXPECT_EQ(engine->ParticleCounter, 10);
    Step(60);
    EXPECT_EQ(engine->ParticleCounter, 0);
}

// ---- Robo ----------------------------------------------------------------------------------------

TEST_F(EnemyTest, ARoboWalksTurnsSpinsThroughItsFireStepsAndTurnsBack) {
    Audible(ShootSound);
    auto robo = Place<TRobo>(kRobo, 3300, 400);
    robo->Direction = -2;  // past the ship and on, always in sight
    struct Phase {
        int flags;
        int updates;
    };
    std::vector<Phase> phases{{robo->Flags, 0}};
    int shots = 0;
    for (int i = 0; i < 2000 && phases.size() < 6; ++i) {
        const int photons = CountClass<TPhoton>();
        const int flagsBefore = robo->Flags;
        const float xBefore = robo->x;
        robo->Update();
        shots += CountClass<TPhoton>() - photons;
        if (robo->Flags != phases.back().flags) phases.push_back({robo->Flags, 0});
        phases.back().updates += 1;
        // It walks only in updates that begin walking.
        EXPECT_EQ(robo->x, flagsBefore == TRobo::kWalking ? xBefore - 2 : xBefore);
    }
    ASSERT_EQ(phases.size(), 6u);
    EXPECT_EQ(phases[0].flags, TRobo::kWalking);
    EXPECT_EQ(phases[1].flags, TRobo::kTurning);
    EXPECT_EQ(phases[2].flags, TRobo::kSpinning);
    EXPECT_EQ(phases[3].flags, TRobo::kTurningBack);
    EXPECT_EQ(phases[4].flags, TRobo::kWalking);
    EXPECT_EQ(phases[5].flags, TRobo::kTurning);
    // Three walk cycles of 17 frames, a frame every third update.
    EXPECT_NEAR(phases[0].updates, 3 * 17 * 3, 3);
    // 17 turning frames, each six updates.
    EXPECT_NEAR(phases[1].updates, 17 * 6, 6);
    // 151 fire steps, one every second update.
    EXPECT_NEAR(phases[2].updates, 151 * 2, 2);
    EXPECT_NEAR(phases[3].updates, 17 * 6, 6);
    EXPECT_GE(shots, 13);  // a shot after every 3 to 11 fire steps
    EXPECT_LT(shots, 151);
    EXPECT_EQ(int(Sounds().size()), shots);
    for (const auto& heard : Sounds()) EXPECT_FLOAT_EQ(heard.Rate, 0.5f);
    EXPECT_EQ(robo->SpriteImage, SpriteImageNames["rov"]);
}

TEST_F(EnemyTest, ARoboOutOfSightWalksOnButASpinOnceStartedRunsItsCourse) {
    auto far = Place<TRobo>(kRobo, 3800, 400);
    far->Direction = 1;
    for (int i = 0; i < 1000; ++i) {
        far->Update();
        ship->SetPosition(far->x - 800, 400);  // always exactly 800 px away
    }
    EXPECT_EQ(far->Flags, TRobo::kWalking);
    EXPECT_EQ(far->TurnTimer, 0);
    EXPECT_EQ(far->x, 4800);

    auto robo = Place<TRobo>(kRobo, 3300, 400);
    ship->SetPosition(3000, 400);
    for (int i = 0; i < 1000 && robo->Flags != TRobo::kSpinning; ++i) robo->Update();
    ASSERT_EQ(robo->Flags, TRobo::kSpinning);
    ship->SetPosition(5500, 400);  // gone out of sight
    const int photons = CountClass<TPhoton>();
    for (int i = 0; i < 100; ++i) robo->Update();
    EXPECT_EQ(robo->Flags, TRobo::kSpinning);
    EXPECT_GT(CountClass<TPhoton>(), photons);
}

// ---- The common life -----------------------------------------------------------------------------

// An enemy that ends itself when it touches the ground and when its time is up: both can come in
// the same update, and it does not stop after the first.
class TProbe : public TEnemy {
public:
    int Updates = 0;
    int Lifetime = 3;
    int Update() override {
        ++Updates;
        OffsetY = 10;
        Move();
        if (y > 600) Kill();
        if (--Lifetime <= 0) Kill();
        return 0;
    }
};

TEST_F(EnemyTest, AnEnemyThatEndsItselfDiesOnceAndActsNoMore) {
    Audible(Explosion1Sound);
    auto probe = Add<TProbe>(3100, 595);
    probe->SetCollisionName("Attacker");
    probe->Countdown = 1;
    probe->Lifetime = 1;  // both ends come in its first update
    probe->Stamina = 0;   // and the collision pass would find it dead too
    engine->SpriteCountdown = 3;
    Step(3);
    EXPECT_EQ(probe->Updates, 1);
    EXPECT_EQ(CountClass<TExplosion>(), 1);
    EXPECT_EQ(Sounds().size(), 1u);
    EXPECT_EQ(engine->SpriteCountdown, 2);
    EXPECT_FALSE(engine->Collisionlist.Contains(probe));
    // Asked again from outside (a hit, a partner's fall), nothing more happens.
    probe->Outro();
    probe->FakeCollision(ship.get(), 100);
    EXPECT_EQ(CountClass<TExplosion>(), 1);
    EXPECT_EQ(Sounds().size(), 1u);
    EXPECT_EQ(engine->SpriteCountdown, 2);
}

TEST_F(EnemyTest, AShotDownEnemyPaysItsPointsAndCountsDownOnce) {
    Audible(Explosion1Sound);
    auto saucer = Place<TSaucer>(kSaucer, 3100, 300);
    const int counted = engine->SpriteCountdown;
    saucer->FakeCollision(ship.get(), 2);
    EXPECT_EQ(saucer->Enabled, 1);  // 3 stamina: it takes a second hit
    EXPECT_EQ(CountClass<TExplosion>(), 0);
    saucer->FakeCollision(ship.get(), 2);
    saucer->FakeCollision(ship.get(), 2);
    EXPECT_EQ(saucer->Enabled, 0);
    EXPECT_EQ(ship->ScoreBoard, 2);
    EXPECT_EQ(CountClass<TExplosion>(), 1);
    EXPECT_EQ(Sounds().size(), 1u);
    EXPECT_EQ(engine->SpriteCountdown, counted - 1);
    EXPECT_TRUE(saucer->Dead());
    // Brought back into a layer, it starts a new life with a death of its own.
    saucer->AddLast(&Layer(kActorsLayer));
    EXPECT_FALSE(saucer->Dead());
    saucer->Kill();
    EXPECT_EQ(CountClass<TExplosion>(), 2);
}

TEST_F(EnemyTest, ASparkOfADeadRoboAndEnemiesWithoutAShipNeverReachAGoneActor) {
    auto robo = Place<TRobo>(kRobo, 3300, 400);
    for (int i = 0; i < 1000 && CountClass<TSpark>() == 0; ++i) robo->Update();
    ASSERT_EQ(CountClass<TSpark>(), 1);
    // Shot down while its muzzle flash still hangs on it; nothing else holds it.
    robo->FakeCollision(ship.get(), 1000);
    std::weak_ptr<TRobo> gone = robo;
    robo.reset();
    EXPECT_TRUE(gone.expired());
    Step(30);  // the flash fades and goes by itself
    EXPECT_EQ(CountClass<TSpark>(), 0);

    // With the ship gone for good, they go on without a target and fire nothing.
    std::set<mTLayerSprite*> shots;
    for (const auto& sprite : Layer(kActorsLayer).Spritelist)
        if (dynamic_cast<TPhoton*>(sprite.get())) shots.insert(sprite.get());
    auto saucer = Place<TSaucer>(kSaucer, 3100, 300);
    saucer->Direction = 1;
    saucer->FireDelay = 0;
    auto sawcer = Place<TSawcer>(kSawcer, 3100, 300);
    sawcer->AttackTimer = 10;
    auto spinner = Place<TRobo>(kRobo, 3200, 300);
    spinner->Flags = TRobo::kSpinning;
    spinner->SpinCounter = TRobo::kFireSteps - 10;
    spinner->SpriteImage = SpriteImageNames["spi"];
    ship->Remove();
    PlayerShip = nullptr;
    ship.reset();
    Step(60);
    EXPECT_EQ(CountOf(11, [&](mTLayerSprite& s) { return dynamic_cast<TPhoton*>(&s) && !shots.count(&s); }), 0);
    EXPECT_EQ(spinner->Flags, TRobo::kTurningBack);
    EXPECT_EQ(saucer->x, 3160);
}

}  // namespace
