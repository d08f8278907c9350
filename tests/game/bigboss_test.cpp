// The big boss: when its spawner lets it come, what it brings (ring, music, images), the ring's
// lock-on after each fallen cannon, the cannons' fire, the bullets' burst into shrapnel, the body's
// immunity while a cannon lives, and that nothing of it stays alive after its fight.
#include "game/bosses/bigboss.h"
#include "framework/media/images.h"
#include "framework/numbers.h"
#include "game/play/playership.h"
#include "game/startup/gamemain.h"
#include "platform/codecs/png.h"
#include "platform/pixmap.h"
#include "tests/support/enemy_fixture.h"
#include "tests/support/game_harness.h"
#include "tests/support/game_pictures.h"

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <set>
#include <vector>

namespace {

using enemytest::SolidImage;

// Draws platform::Rnd(a, b) and truncates it. Right after platform::ResetRandomForTests() it
// repeats the first draw the game made after its own reset, so Int(16, 40) gives exactly the fire
// delay the cannon chose.
int Int(double a, double b) { return TruncToInt(platform::Rnd(a, b)); }

// Fixture for the boss tests. It has the boss's bullet, shrapnel and spark images and both music
// sequencers, and leaves the level with only the boss still to come, so one TBigBoss1::Timing()
// call spawns it.
class BigBossTest : public enemytest::EnemyTest {
protected:
    void SetUp() override {
        EnemyTest::SetUp();
        // The bullet image is 22 px wide. The burst test's explosion scale of 22 / 64 * 0.5 =
        // 0.171875 follows from this width, so changing it changes that expectation.
        BulletImage = SolidImage(22, 14);
        RedBulletImage = SolidImage(26, 10);
        SparkImages[0] = SolidImage(48, 48);
        // The ship holds still, below every shot.
        ship->TakeOverEnabled = 1;
        // Many positions below are measured from this x. For example, LoneCannon calls in the fire
        // test subtract the wanted offset and the 172 px ring radius from 3000.
        ship->x = 3000;
        // The in-game music plays; the boss music waits with its warning and theme.
        for (auto& sequencer : MusicSequencers) {
            // Each sequencer gets two audible cues. Index 0 acts as the in-game music and index 1
            // as the boss music, so the tests can check which one pauses and which one plays.
            sequencer = New<mTAudioSequencer>();
            for (int cue = 0; cue < 2; ++cue) {
                SoundPtr sound;
                Audible(sound);
                sequencer->AddCue(sound);
            }
        }
        // Only the in-game music runs at the start. The spawn test expects the boss to pause this
        // one and start sequencer 1 from cue 0.
        MusicSequencers[0]->Play(0, 0);
        // Only the boss is left to come.
        LevelParameters->BigBoss1Max = 1;
        // A zero pause lets the first Timing call spawn the boss. Tests that need a pause set the
        // counter themselves.
        LevelParameters->BigBoss1MinimumDelay = LevelParameters->BigBoss1MaximumDelay = 0;
        // One sprite left to count matches the boss alone. The held-back row that sets 2 shows the
        // boss waits while more remain.
        engine->SpriteCountdown = 1;
    }

    void TearDown() override {
        // These globals are released here so the next test does not inherit them. The base
        // TearDown runs last.
        BulletImage.reset();
        RedBulletImage.reset();
        SparkImages[0].reset();
        EnemyTest::TearDown();
    }

    // Scans the actors layer and returns the last TBigBoss1 found, or null if none is there.
    // Callers assert that the result is non-null.
    std::shared_ptr<TBigBoss1> OnlyBoss() {
        std::shared_ptr<TBigBoss1> boss;
        for (const auto& s : Layer(kActorsLayer).Spritelist)
            if (auto b = std::dynamic_pointer_cast<TBigBoss1>(s)) boss = b;
        return boss;
    }

    // Returns the partners in Partnerlist order, so index i is the cannon spawned at angle i * 45.
    // A partner of any other class becomes a null entry, which the spawn test's ASSERT_TRUE would
    // catch.
    std::vector<std::shared_ptr<TBigBoss1Cannon>> Cannons(TRingBoss& boss) {
        std::vector<std::shared_ptr<TBigBoss1Cannon>> cannons;
        for (const auto& member : boss.Partnerlist)
            cannons.push_back(std::dynamic_pointer_cast<TBigBoss1Cannon>(member));
        return cannons;
    }

    // A boss that came and grew in, far left of the ship (its cannons hold their fire).
    std::shared_ptr<TBigBoss1> ArrivedBoss() {
        // The fixture's zero pause and countdown of one make this call spawn the boss. The 25
        // steps match the spawn test, where ArrivalSize reaches 0 after 1 + 24 steps. With no
        // boss, nothing is stepped and null is returned.
        TBigBoss1::Timing();
        auto boss = OnlyBoss();
        if (boss) Step(25);
        return boss;
    }

    // 1000 damage is more than the 300 stamina of a cannon or the body, so one call downs a
    // cannon. It also downs the body once no cannon is left to shield it.
    void Shoot(mTLayerSprite& target) { target.FakeCollision(ship.get(), 1000); }
};

// ---- Coming ----------------------------------------------------------------------------------------

TEST_F(BigBossTest, ComesAtItsPlaceWithEightCannonsItsImagesAndItsMusic) {
    // A real pause range, so the spawn shows which value the delay counter gets when the boss
    // comes.
    LevelParameters->BigBoss1MinimumDelay = 40;
    LevelParameters->BigBoss1MaximumDelay = 90;
    // The images are fetched before the spawn. The boss and its cannons must then hold these same
    // image objects.
    const auto body = GameSpriteImage(kBigBoss1BodyImage), gun = GameSpriteImage(kBossGunImage);

    // Resetting the random sequence before Timing and again before Int(40, 90) checks that the
    // delay counter takes the first draw after the spawn.
    platform::ResetRandomForTests();
    TBigBoss1::Timing();
    auto boss = OnlyBoss();
    ASSERT_TRUE(boss);
    EXPECT_EQ(LevelParameters->BigBoss1Max, 0);
    platform::ResetRandomForTests();
    EXPECT_EQ(LevelParameters->BigBoss1DelayCounter, Int(40, 90));
    EXPECT_EQ(CountClass<mTStargate>(9), 0) << "the big boss opens no gate";

    EXPECT_EQ(boss->x, 750);
    EXPECT_EQ(boss->y, 324);
    EXPECT_EQ(boss->SpriteImage, body);
    EXPECT_EQ(boss->Stamina, 300);
    EXPECT_EQ(boss->Points, 1);
    EXPECT_EQ(boss->VisibleOnRadar, 1);
    EXPECT_EQ(boss->CollisionName, "Attacker");
    EXPECT_TRUE(engine->Collisionlist.Contains(boss));
    // Starts at 8, one per cannon. The lock-on test expects 8 minus the number of cannons shot.
    EXPECT_EQ(boss->Invincible, 8);
    EXPECT_EQ(boss->Trigger, 8);
    EXPECT_EQ(boss->Countdown, 1);
    // ArrivalSize 1 with ScaleX 0 means the body starts invisible and grows in over the following
    // updates.
    EXPECT_EQ(boss->ArrivalSize, 1.0f);
    EXPECT_EQ(boss->ScaleX, 0);

    const auto cannons = Cannons(*boss);
    ASSERT_EQ(cannons.size(), 8u);
    for (int i = 0; i < 8; ++i) {
        const auto& c = cannons[std::size_t(i)];
        SCOPED_TRACE(i);
        ASSERT_TRUE(c);
        EXPECT_EQ(c->x, 750);
        EXPECT_EQ(c->y, 324);
        // All four angle fields of cannon i start at i * 45, from 0 for cannon 0 to 315 for cannon
        // 7, so the ring is evenly spaced from the first frame.
        EXPECT_EQ(c->Sine, float(i * 45));
        EXPECT_EQ(c->Cosine, float(i * 45));
        EXPECT_EQ(c->Distance, float(i * 45));
        EXPECT_EQ(c->FramePointer, i * 45);
        EXPECT_EQ(c->SineRadius, 172);
        EXPECT_EQ(c->CosineRadius, 172);
        EXPECT_EQ(c->SpriteImage, gun);
        EXPECT_EQ(c->Stamina, 300);
        EXPECT_EQ(c->Points, 1);
        EXPECT_EQ(c->VisibleOnRadar, 1);
        EXPECT_EQ(c->CollisionName, "Attacker");
        EXPECT_TRUE(engine->Collisionlist.Contains(c));
        EXPECT_TRUE(c->Master.Is(boss.get()));
        EXPECT_EQ(c->ScaleX, 0);
        EXPECT_EQ(c->AllowDestructionByPartners, 0);
        EXPECT_EQ(c->Countdown, 0) << "only the body counts toward the level";
    }

    EXPECT_EQ(MusicSequencers[0]->PauseEnabled, 1) << "the in-game music pauses";
    EXPECT_EQ(MusicSequencers[1]->PauseEnabled, 0);
    EXPECT_EQ(MusicSequencers[1]->Cue, 0) << "the boss music plays from its start";
    EXPECT_TRUE(MusicSequencers[1]->Channel);

    // The ring spreads while the body grows in, and stands at full size once it has.
    Step();
    // While the body grows, the ring radius is 172 times the body's current ScaleX, for example 86
    // at half size. The tolerance allows for float rounding.
    EXPECT_NEAR(cannons[2]->SineRadius, 172 * boss->ScaleX, 1e-4);
    EXPECT_GT(boss->ScaleX, 0);
    // After the first step and 24 more, the arrival is over and every radius is back at the full
    // 172.
    Step(24);
    EXPECT_EQ(boss->ArrivalSize, 0);
    for (const auto& c : cannons) EXPECT_EQ(c->SineRadius, 172);
    // Nothing more to come.
    TBigBoss1::Timing();
    EXPECT_EQ(CountClass<TBigBoss1>(), 1);
}

// Every condition of the level's phase holds the boss back, and while it does its pause is not
// even counted down.
struct HoldRow {
    const char* name;
    std::function<void(mTEngine&, TGamePlayfield&, TPlayerShip&)> hold;
};

class BigBossHeldBack : public BigBossTest, public ::testing::WithParamInterface<HoldRow> {};

// A delay counter of 7 that is unchanged after 20 Timing calls shows the pause is frozen, not just
// unfinished. Max staying at 1 shows nothing was spent.
TEST_P(BigBossHeldBack, UntilOnlyItIsLeftToCome) {
    LevelParameters->BigBoss1DelayCounter = 7;
    GetParam().hold(*engine, *playfield, *ship);
    for (int i = 0; i < 20; ++i) TBigBoss1::Timing();
    EXPECT_EQ(CountClass<TBigBoss1>(), 0);
    EXPECT_EQ(LevelParameters->BigBoss1DelayCounter, 7);
    EXPECT_EQ(LevelParameters->BigBoss1Max, 1);
}

// Every row leaves the rest of the fixture's ready state alone, so each condition alone must be
// enough to hold the boss back.
const HoldRow kHolds[] = {
    {"OtherInvadersLeft", [](mTEngine& e, TGamePlayfield&, TPlayerShip&) { e.SpriteCountdown = 2; }},
    {"PodOut", [](mTEngine&, TGamePlayfield&, TPlayerShip&) { PodsOut = 1; }},
    {"PodCarried", [](mTEngine&, TGamePlayfield&, TPlayerShip&) { PodIn = 1; }},
    {"Turbo", [](mTEngine&, TGamePlayfield&, TPlayerShip& s) { s.TurboEnabled = 1; }},
    {"NukeFlash", [](mTEngine&, TGamePlayfield& p, TPlayerShip&) { p.NukeAlpha = 0.5f; }},
    {"LifeLost", [](mTEngine&, TGamePlayfield& p, TPlayerShip&) { p.Mode = TDirectorMode::kLifeLost; }},
    {"LevelEnd", [](mTEngine&, TGamePlayfield& p, TPlayerShip&) { p.Mode = TDirectorMode::kLevelCleared; }},
    {"ShipDisabled", [](mTEngine&, TGamePlayfield&, TPlayerShip& s) { s.Enabled = 0; }},
};

// gtest uses each row's name as the test name, so the names must be unique and made of identifier
// characters only.
INSTANTIATE_TEST_SUITE_P(Conditions, BigBossHeldBack, ::testing::ValuesIn(kHolds),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(BigBossTest, ComesInTheTickInWhichThePhaseEndsWhateverItsPause) {
    // A pause of 7 is still pending, yet the boss comes on the first call after SpriteCountdown
    // drops to 1, without counting the 7 down.
    LevelParameters->BigBoss1DelayCounter = 7;
    engine->SpriteCountdown = 2;
    TBigBoss1::Timing();
    EXPECT_EQ(CountClass<TBigBoss1>(), 0);
    engine->SpriteCountdown = 1;
    TBigBoss1::Timing();
    EXPECT_EQ(CountClass<TBigBoss1>(), 1);
}

TEST_F(BigBossTest, WithoutTheWaitForThePhaseItsPauseCountsDownFirst) {
    // With BigBoss1Last at 0 the boss does not wait for the phase to end. It comes even with 40
    // sprites left, but only after the counter runs 3, 2, 1, 0 over three calls. The fourth call
    // spawns it.
    LevelParameters->BigBoss1Last = 0;
    LevelParameters->BigBoss1DelayCounter = 3;
    engine->SpriteCountdown = 40;
    for (int i = 0; i < 3; ++i) TBigBoss1::Timing();
    EXPECT_EQ(CountClass<TBigBoss1>(), 0);
    EXPECT_EQ(LevelParameters->BigBoss1DelayCounter, 0);
    TBigBoss1::Timing();
    EXPECT_EQ(CountClass<TBigBoss1>(), 1);
}

TEST_F(BigBossTest, TheSpawnTickRunsItsTimingAndTheLevelTableSendsItOnLevel25Only) {
    // The fixture's level is ready, so one spawn tick spawns the boss through Timing.
    SpawnTick();
    EXPECT_EQ(CountClass<TBigBoss1>(), 1);
    for (int level = kFirstLevel; level <= kLastLevel; ++level) {
        // Spawns are reset before each level is set up, so one level's BigBoss1Max cannot carry
        // into the next. Only level 25 may set it to 1.
        ResetLevelSpawns();
        SetupLevel(level);
        EXPECT_EQ(LevelParameters->BigBoss1Max, level == 25 ? 1 : 0) << level;
    }
}

// ---- The ring's lock-on ----------------------------------------------------------------------------

TEST_F(BigBossTest, TheFirstCannonFacesTheShipAndTheRingHoldsStillUntilACannonFalls) {
    auto boss = ArrivedBoss();
    ASSERT_TRUE(boss);
    // Thirty steps after arrival with every cannon alive, Tracking is 0, cannon 0 faces the ship
    // and each Distance is still i * 45, so the ring has not turned.
    Step(30);
    const auto cannons = Cannons(*boss);
    EXPECT_EQ(boss->Tracking, 0);
    EXPECT_EQ(cannons[0]->FramePointer, AngleToShip(*boss));
    EXPECT_EQ(boss->IfLockedOn(), 1);
    for (int i = 0; i < 8; ++i) EXPECT_EQ(cannons[std::size_t(i)]->Distance, float(i * 45));
}

// Expected result of shooting down a set of cannons at once, before the next update.
struct LockRow {
    const char* name;
    std::set<int> fallen;  // cannons shot down at once
    int turned;            // degrees the ring turns
    int locked;            // the cannon that then faces the ship
};

class BigBossLockOn : public BigBossTest, public ::testing::WithParamInterface<LockRow> {};

TEST_P(BigBossLockOn, TheRingTurnsOneDegreePerUpdateUntilASurvivorFacesTheShip) {
    const LockRow& row = GetParam();
    auto boss = ArrivedBoss();
    ASSERT_TRUE(boss);
    const auto cannons = Cannons(*boss);
    for (int i : row.fallen) Shoot(*cannons[std::size_t(i)]);
    // Each fallen cannon lowers Invincible by one. Shooting three cannons leaves 5.
    EXPECT_EQ(boss->Invincible, 8 - int(row.fallen.size()));

    // The update after the loss notes it; from the next on the ring turns until the lock holds.
    Step();
    EXPECT_EQ(boss->Tracking, 1);
    int updates = 0;
    while (boss->Tracking != 0 && updates < 400) {
        Step();
        ++updates;
    }
    ASSERT_EQ(boss->Tracking, 0) << "the ring never locked on";
    // One degree per update plus the final update that clears Tracking. A turn of 45 degrees ends
    // after 46 counted steps.
    EXPECT_EQ(updates, row.turned + 1);

    // The whole ring turned together: the spacing is still 45 degrees.
    for (int i = 0; i < 8; ++i) {
        // Distance falls as the ring turns. The second modulo keeps the value in 0 to 359 even
        // though C++ % can be negative: for i = 0 and a 45-degree turn, (0 - 45) % 360 = -45, and
        // adding 360 gives 315.
        const int expected = ((i * 45 - row.turned) % 360 + 360) % 360;
        EXPECT_EQ(cannons[std::size_t(i)]->Distance, float(expected)) << i;
    }
    const auto& aimed = cannons[std::size_t(row.locked)];
    EXPECT_NE(aimed->Enabled, 0);
    EXPECT_EQ(aimed->FramePointer, AngleToShip(*boss));
    // And it stays locked while the ship moves.
    ship->x -= 500;
    Step(3);
    EXPECT_EQ(boss->Tracking, 0);
    EXPECT_EQ(aimed->FramePointer, AngleToShip(*boss));
}

// In every row the locked cannon is the lowest-numbered survivor and turned is 45 times its index.
// The ring lowers Distance until that cannon reaches 0. Losing cannon 3 alone turns nothing,
// because cannon 0 still faces the ship.
const LockRow kLocks[] = {
    {"FirstCannon", {0}, 45, 1},
    {"ASideCannon", {3}, 0, 0},
    {"FirstThree", {0, 1, 2}, 135, 3},
    {"FirstAndLast", {0, 7}, 45, 1},
    {"AllButTheLast", {0, 1, 2, 3, 4, 5, 6}, 315, 7},
};

INSTANTIATE_TEST_SUITE_P(Losses, BigBossLockOn, ::testing::ValuesIn(kLocks),
                         [](const auto& info) { return std::string(info.param.name); });

// Cannons fall one at a time, lowest index first. After each loss the next cannon is 45 degrees
// away from 0, so every turn takes 46 counted steps wherever the ring stands.
TEST_F(BigBossTest, EachLossStartsTheTurnAgainFromWhereTheRingStands) {
    auto boss = ArrivedBoss();
    ASSERT_TRUE(boss);
    const auto cannons = Cannons(*boss);
    for (int lost = 0; lost < 7; ++lost) {
        SCOPED_TRACE(lost);
        Shoot(*cannons[std::size_t(lost)]);
        // The update that notes the loss and sets Tracking. It is left out of the count, as in the
        // parameterized lock-on test.
        Step();
        const int steps = [&] {
            int n = 0;
            while (boss->Tracking != 0 && n < 100) {
                Step();
                ++n;
            }
            return n;
        }();
        EXPECT_EQ(steps, 46);
        EXPECT_EQ(cannons[std::size_t(lost + 1)]->Distance, 0);
        EXPECT_EQ(cannons[std::size_t(lost + 1)]->FramePointer, AngleToShip(*boss));
    }
}

// ---- Fire ------------------------------------------------------------------------------------------

std::shared_ptr<TBigBoss1Cannon> LoneCannon(mTLayer& layer, float x, float y, int angle) {
    // A cannon on its own, outside any boss's Partnerlist and with no Master. It is already
    // arrived and sits at the given ring angle with radius 172, so its fire can be tested
    // directly.
    auto cannon = New<TBigBoss1Cannon>();
    cannon->AddLast(&layer);
    cannon->SetCollisionName("Attacker");
    cannon->SpriteImage = GameSpriteImage(kBossGunImage);
    cannon->SetPosition(x, y);
    cannon->Sine = cannon->Cosine = float(angle);
    cannon->SineRadius = cannon->CosineRadius = 172;
    cannon->FramePointer = angle;
    cannon->ArrivalSize = 0;
    return cannon;
}

// One fire case: the horizontal offset of the ship from the cannon's place on the ring, whether
// the ship is enabled, and whether a shot must follow.
struct FireRow {
    const char* name;
    float shipOffset;  // ship x - cannon x
    bool shipEnabled;
    bool fires;
};

class BigBossCannonFire : public BigBossTest, public ::testing::WithParamInterface<FireRow> {};

TEST_P(BigBossCannonFire, OnlyWhileTheShipIsEnabledAndWithin800Pixels) {
    const FireRow& row = GetParam();
    // The ship is measured from the cannon's place on the ring, 172 px right of its centre.
    auto cannon = LoneCannon(Layer(kActorsLayer), 3000 - row.shipOffset - 172, 400, 0);
    ship->Enabled = row.shipEnabled ? 1 : 0;

    // With a delay of 2, the first update lowers it to 1 only when the ship is in reach. Out of
    // reach it stays at 2, so the countdown itself depends on the range check.
    cannon->FireDelay = 2;
    cannon->Update();
    EXPECT_EQ(cannon->FireDelay, row.fires ? 1 : 2);
    cannon->Update();
    EXPECT_EQ(CountClass<TBigBoss1Bullit>(), 0);
    // No bullet comes on the second update. The third one fires, and its random draws are replayed
    // from this reset.
    platform::ResetRandomForTests();
    cannon->Update();
    EXPECT_EQ(CountClass<TBigBoss1Bullit>(), row.fires ? 1 : 0);
    EXPECT_EQ(CountClass<TBigBossSpark>(), row.fires ? 1 : 0);
    if (row.fires) {
        platform::ResetRandomForTests();
        // The new fire delay is the first random draw after the shot's reset.
        EXPECT_EQ(cannon->FireDelay, Int(16, 40));
    }
}

// The cases pin the range on both sides: 799 px fires and 800 px does not, so reach is strictly
// less than 800. A disabled ship gets no shot even 10 px away.
const FireRow kFire[] = {
    {"Right799", 799, true, true},  {"Right800", 800, true, false}, {"Left799", -799, true, true},
    {"Left800", -800, true, false}, {"Near", 10, true, true},       {"ShipDisabled", 10, false, false},
};

INSTANTIATE_TEST_SUITE_P(Ranges, BigBossCannonFire, ::testing::ValuesIn(kFire),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(BigBossTest, TheFirstShotComesInTheFirstUpdateAfterArrivalAndLeavesTheMuzzle) {
    auto cannon = LoneCannon(Layer(kActorsLayer), 2900, 400, 200);
    // While the cannon is still growing at half scale it does not fire. Setting its scale to 1
    // lets the next update both finish the arrival and fire.
    cannon->ArrivalSize = 1.0f;
    cannon->ScaleX = cannon->ScaleY = 0.5f;
    cannon->Update();  // grows
    EXPECT_EQ(CountClass<TBigBoss1Bullit>(), 0);
    cannon->ScaleX = cannon->ScaleY = 1.0f;
    platform::ResetRandomForTests();
    cannon->Update();  // arrives and fires
    ASSERT_EQ(CountClass<TBigBoss1Bullit>(), 1);
    // After the reset, the first draw is the new fire delay and the second is the bullet's timer,
    // in that order.
    platform::ResetRandomForTests();
    EXPECT_EQ(cannon->FireDelay, Int(16, 40));
    const int timer = Int(30, 50);

    std::shared_ptr<TBigBoss1Bullit> bullet;
    std::shared_ptr<TBigBossSpark> spark;
    for (const auto& s : Layer(kActorsLayer).Spritelist) {
        if (auto b = std::dynamic_pointer_cast<TBigBoss1Bullit>(s)) bullet = b;
        if (auto k = std::dynamic_pointer_cast<TBigBossSpark>(s)) spark = k;
    }
    ASSERT_TRUE(bullet && spark);
    // The bullet starts at the cannon's centre with the cannon's angle of 200. Its radius is 212,
    // which is 172 + 40. Its offsets are 16 times the cosine and sine of 200, so it moves 16 px
    // per update along the cannon's angle.
    EXPECT_EQ(bullet->x, cannon->x);
    EXPECT_EQ(bullet->y, cannon->y);
    EXPECT_EQ(bullet->Sine, 200);
    EXPECT_EQ(bullet->CosineRadius, 212);
    EXPECT_EQ(bullet->SineRadius, 212);
    EXPECT_FLOAT_EQ(bullet->OffsetX, float(CosDeg(200) * 16));
    EXPECT_FLOAT_EQ(bullet->OffsetY, float(SinDeg(200) * 16));
    EXPECT_EQ(bullet->Rotation, 200);
    EXPECT_EQ(bullet->Timer, timer);
    EXPECT_EQ(bullet->Stamina, 15);
    EXPECT_EQ(bullet->Points, 1);
    EXPECT_EQ(bullet->Blend, 4);
    EXPECT_FLOAT_EQ(bullet->Alpha, 0.75f);
    EXPECT_EQ(bullet->ClippingMode, 1);
    EXPECT_EQ(bullet->ClipBottomOffset, 106);
    EXPECT_EQ(bullet->SpriteImage, BulletImage);
    EXPECT_EQ(bullet->CollisionName, "Attacker");
    EXPECT_TRUE(engine->Collisionlist.Contains(bullet));

    // The flash sits 35 px beyond the ring and follows the cannon while it fades, then lets go.
    EXPECT_EQ(spark->SpriteImage, SparkImages[0]);
    EXPECT_EQ(spark->Blend, 4);
    EXPECT_FALSE(engine->Collisionlist.Contains(spark));
    EXPECT_NEAR(spark->x, cannon->x + CosDeg(200) * 207, 1e-3);
    EXPECT_NEAR(spark->y, cannon->y + SinDeg(200) * 207, 1e-3);
    // Moving the cannon 10 px down and updating only the spark shows the spark recomputes its
    // place from the cannon on each update.
    cannon->y += 10;
    spark->Update();
    EXPECT_NEAR(spark->y, cannon->y + SinDeg(200) * 207, 1e-3);
    // Once the test's strong pointer is dropped, only the game keeps the spark alive, so the weak
    // pointer expires when the spark removes itself. The count starts at 1 for the update already
    // made, and removal is expected after 10 to 12 updates.
    std::weak_ptr<TBigBossSpark> flash = spark;
    spark.reset();
    int updates = 1;
    while (!flash.expired() && updates < 30) {
        flash.lock()->Update();
        ++updates;
    }
    EXPECT_TRUE(flash.expired());
    EXPECT_GE(updates, 10);
    EXPECT_LE(updates, 12);
}

// ---- The burst ---------------------------------------------------------------------------------------

struct BurstRow {
    const char* name;
    bool shotDown;  // else its timer runs out
    int fx;
};

class BigBossBulletBurst : public BigBossTest, public ::testing::WithParamInterface<BurstRow> {};

TEST_P(BigBossBulletBurst, IntoEightPiecesOneInEachEighthOfTheCircle) {
    const BurstRow& row = GetParam();
    ChooseFxLevel(row.fx);
    Audible(Explosion1Sound);
    // Angle 90 points straight down. The cannon is removed after setting up the bullet, so only
    // the bullet and its burst are counted.
    auto cannon = LoneCannon(Layer(kActorsLayer), 2500, 100, 90);  // straight down, 500 px left of the ship
    auto bullet = TBigBoss1Bullit::Setup(cannon.get());
    cannon->Remove();
    ASSERT_TRUE(bullet);
    const int timer = bullet->Timer;
    for (int i = 0; i < 5; ++i) bullet->Update();
    platform::ResetRandomForTests();
    if (row.shotDown) {
        // The bullet has 15 stamina. 14 damage leaves 1 and keeps it alive, and one more point
        // ends it.
        bullet->FakeCollision(ship.get(), 14);
        EXPECT_EQ(bullet->Enabled, 1) << "15 stamina takes more than 14";
        bullet->FakeCollision(ship.get(), 1);
    } else {
        // The timer path runs the bullet through update timer - 1 with no shrapnel. The timer-th
        // update bursts it, right after the random reset, so the pieces' angles can be replayed.
        for (int i = 5; i < timer; ++i) bullet->Update();
        EXPECT_EQ(CountClass<TBigBoss1ExplosionShrapnel>(), 0);
        platform::ResetRandomForTests();
        bullet->Update();
    }
    EXPECT_EQ(bullet->Enabled, 0);
    EXPECT_EQ(CountClass<TBigBoss1Bullit>(), 0);
    const float bx = bullet->RealX(), by = bullet->RealY();
    // The bullet flew straight down, so its x is still the cannon's 2500.
    EXPECT_NEAR(bx, 2500, 1e-3);

    std::vector<std::shared_ptr<TBigBoss1ExplosionShrapnel>> pieces;
    for (const auto& s : Layer(kActorsLayer).Spritelist)
        if (auto p = std::dynamic_pointer_cast<TBigBoss1ExplosionShrapnel>(s)) pieces.push_back(p);
    ASSERT_EQ(pieces.size(), 8u);
    platform::ResetRandomForTests();
    for (int i = 0; i < 8; ++i) {
        SCOPED_TRACE(i);
        const auto& p = pieces[std::size_t(i)];
        // Piece i gets i * 45 plus a draw from 0 to 45, truncated, so it stays in its own eighth.
        // For example, a draw of 12.7 for piece 2 gives 102.
        const int angle = TruncToInt(platform::Rnd(0, 45) + i * 45);
        EXPECT_EQ(p->Rotation, float(angle));
        EXPECT_GE(p->Rotation, i * 45);
        EXPECT_LT(p->Rotation, i * 45 + 45);
        EXPECT_FLOAT_EQ(p->OffsetX, float(CosDeg(angle) * 8));
        EXPECT_FLOAT_EQ(p->OffsetY, float(SinDeg(angle) * 8));
        EXPECT_FLOAT_EQ(p->x, bx);
        EXPECT_FLOAT_EQ(p->y, by);
        EXPECT_EQ(p->Alpha, 2.0f);
        EXPECT_EQ(p->ScaleX, 0.75f);
        EXPECT_EQ(p->Stamina, 0);
        EXPECT_EQ(p->Blend, 4);
        EXPECT_EQ(p->SpriteImage, RedBulletImage);
        EXPECT_EQ(p->CollisionName, "Attacker");
    }
    // One small explosion and one bang at every effects level, no ring, no debris.
    ASSERT_EQ(CountClass<TExplosion>(), 1);
    for (const auto& s : Layer(kActorsLayer).Spritelist)
        if (auto* e = dynamic_cast<TExplosion*>(s.get())) {
            EXPECT_EQ(e->FrameDelay, 1);
            // fabs allows for a mirrored explosion. 22 / 64 * 0.5 = 0.171875 comes from the 22 px
            // bullet image.
            EXPECT_FLOAT_EQ(std::fabs(e->ScaleX), 22.0f / 64.0f * 0.5f);
        }
    EXPECT_EQ(CountOf(11, [](mTLayerSprite& s) { return s.SpriteImage && s.SpriteImage == RingImage; }), 0);
    EXPECT_EQ(CountOf(11, [](mTLayerSprite& s) { return s.ParticleCount == 1; }), 0);
    const auto heard = Sounds();
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_FLOAT_EQ(heard[0].Rate, 1.2f);
    // The burst is 500 px left of the ship and is heard fully on the left, quieter and higher than
    // normal.
    EXPECT_FLOAT_EQ(heard[0].Pan, -1.0f);
    EXPECT_NEAR(heard[0].Volume, 0.2f, 1e-6);
}

// Timer bursts at effects levels 0 and 2 and shot-down bursts at 0, 1 and 2. Every row expects the
// same burst, so it does not depend on the effects level.
const BurstRow kBursts[] = {
    {"TimerFx0", false, 0},   {"TimerFx2", false, 2},   {"ShotDownFx0", true, 0},
    {"ShotDownFx1", true, 1}, {"ShotDownFx2", true, 2},
};

INSTANTIATE_TEST_SUITE_P(Ends, BigBossBulletBurst, ::testing::ValuesIn(kBursts),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(BigBossTest, ShrapnelFadesIn20UpdatesQuietlyButBurstsWhenItHitsSomething) {
    Audible(Explosion1Sound);
    // The pointer returned by Setup is kept only as a weak one, so the piece lives only as long as
    // the game holds it. Its expiry marks the piece removing itself.
    std::weak_ptr<TBigBoss1ExplosionShrapnel> fading = TBigBoss1ExplosionShrapnel::Setup(90, 2800, 300, 8);
    auto piece = fading.lock();
    piece.reset();
    int updates = 0;
    while (!fading.expired() && updates < 40) {
        auto p = fading.lock();
        p->Update();
        ++updates;
    }
    EXPECT_TRUE(fading.expired());
    EXPECT_GE(updates, 20);
    EXPECT_LE(updates, 22);
    // Fading out over 20 to 22 updates makes no sound.
    EXPECT_TRUE(Sounds().empty());

    auto hit = TBigBoss1ExplosionShrapnel::Setup(0, 2800, 300, 8);
    // One point of damage ends a piece, since it starts with 0 stamina.
    hit->FakeCollision(ship.get(), 1);
    EXPECT_EQ(hit->Enabled, 0);
    // Fourteen red-to-yellow sparks.
    EXPECT_EQ(CountOf(11,
                      [](mTLayerSprite& s) {
                          return s.SpriteImage == ParticleImage && s.Red >= 192 && s.Green >= 8 && s.Green < 192 &&
                                 s.Blue >= 8 && s.Blue < 96;
                      }),
              14);
    const auto heard = Sounds();
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_FLOAT_EQ(heard[0].Rate, 1.2f);
    // Unlike a bullet's burst, a hit piece makes sparks and a sound but no explosion sprite.
    EXPECT_EQ(CountClass<TExplosion>(), 0);
}

// ---- Immunity, drift and the end of the fight ------------------------------------------------------------

TEST_F(BigBossTest, TheBodyTakesNoHitsWhileAnyCannonLives) {
    auto boss = ArrivedBoss();
    ASSERT_TRUE(boss);
    const auto cannons = Cannons(*boss);
    for (int i = 0; i < 8; ++i) {
        // Each time round, the body is shot while at least one cannon lives and must keep its 300
        // stamina. Then one more cannon falls and Invincible drops, from 7 down to 0.
        Shoot(*boss);
        EXPECT_EQ(boss->Stamina, 300) << "with " << 8 - i << " cannons";
        EXPECT_NE(boss->Enabled, 0);
        Shoot(*cannons[std::size_t(i)]);
        EXPECT_EQ(cannons[std::size_t(i)]->Enabled, 0);
        EXPECT_EQ(boss->Invincible, 7 - i);
    }
    // With Invincible at 0 the body takes damage point for point: 299 leaves 1 and the last point
    // disables it.
    boss->FakeCollision(ship.get(), 299);
    EXPECT_EQ(boss->Stamina, 1);
    boss->FakeCollision(ship.get(), 1);
    EXPECT_EQ(boss->Enabled, 0);
}

TEST_F(BigBossTest, DriftsTowardTheShipAndRightWhenTheShipIsGone) {
    auto boss = ArrivedBoss();
    ASSERT_TRUE(boss);
    // The boss starts at x 750 and the ship at 3000, so after 40 steps it drifts right at about
    // the limit of 3.
    Step(40);
    EXPECT_NEAR(boss->OffsetX, 3.0f, 0.11f) << "right toward the ship, up to 3";
    // With the ship 1000 px to the left, 70 steps are enough for the drift to turn fully to -3.
    ship->x = boss->x - 1000;
    Step(70);
    EXPECT_NEAR(boss->OffsetX, -3.0f, 0.11f);
    // A disabled ship sends the boss right again. Each step moves it by at most about 3.1 px.
    ship->Enabled = 0;
    const float before = boss->x;
    Step(70);
    EXPECT_NEAR(boss->OffsetX, 3.0f, 0.11f);
    EXPECT_GT(boss->x, before);
    const float x = boss->x;
    Step();
    EXPECT_LE(boss->x - x, 3.1f);
}

TEST_F(BigBossTest, AfterTheFightNothingOfItStaysAliveAndTheLevelCanEnd) {
    // At x 900 the ship is close to the boss's 750, so the cannons fire and there are bullets and
    // shrapnel to clean up.
    ship->x = 900;  // in range: the cannons fire
    auto boss = ArrivedBoss();
    ASSERT_TRUE(boss);
    Step(20);
    EXPECT_GT(CountClass<TBigBoss1Bullit>() + CountClass<TBigBoss1ExplosionShrapnel>(), 0);
    ship->x = 3000;

    // Weak pointers to the body and every boss sprite on the layer. At least 9 means the body and
    // all 8 cannons. They are taken before the kills so that leftovers can be checked later.
    std::vector<std::weak_ptr<mTLayerSprite>> parts{boss};
    for (const auto& s : Layer(kActorsLayer).Spritelist)
        if (dynamic_cast<TBigBoss1Cannon*>(s.get()) || dynamic_cast<TBigBoss1Bullit*>(s.get()) ||
            dynamic_cast<TBigBossSpark*>(s.get()) || dynamic_cast<TBigBoss1ExplosionShrapnel*>(s.get()))
            parts.push_back(s);
    ASSERT_GE(parts.size(), 9u);
    for (const auto& c : Cannons(*boss)) Shoot(*c);
    Shoot(*boss);
    // Dropping the test's own pointer means the expiry checks reflect only what the game still
    // holds.
    boss.reset();
    EXPECT_EQ(engine->SpriteCountdown, 0);
    EXPECT_EQ(ReadyForNextPhase(0), 1);
    EXPECT_FALSE(GameSpriteImage(kBigBoss1BodyImage)) << "the body image is released";
    EXPECT_FALSE(GameSpriteImage(kBossGunImage));
    EXPECT_EQ(MusicSequencers[0]->PauseEnabled, 0) << "the in-game music is back";
    EXPECT_EQ(MusicSequencers[1]->PauseEnabled, 1);

    // 120 steps is longer than any bullet timer of 30 to 50 updates plus a piece's fade of up to
    // 22.
    Step(120);  // the last bullets burst and their pieces fade
    for (std::size_t i = 0; i < parts.size(); ++i) EXPECT_TRUE(parts[i].expired()) << i;
    // No second boss on the level.
    engine->SpriteCountdown = 1;
    TBigBoss1::Timing();
    EXPECT_EQ(CountClass<TBigBoss1>(), 0);
}

TEST_F(BigBossTest, ALifeLostInTheFightTakesAllOfItAway) {
    ship->x = 900;
    auto boss = ArrivedBoss();
    ASSERT_TRUE(boss);
    Step(20);
    Shoot(*Cannons(*boss)[0]);
    std::vector<std::weak_ptr<mTLayerSprite>> parts;
    // Every actor but the ship is collected: the boss, the cannons left, and any shots and sparks.
    for (const auto& s : Layer(kActorsLayer).Spritelist)
        if (s.get() != ship.get()) parts.push_back(s);
    boss.reset();
    // What the director clears when the ship is lost.
    for (int layer : {9, 11, 12}) ClearSprites(0, &Layer(layer), 1);
    EXPECT_EQ(engine->SpriteCountdown, 0);
    EXPECT_FALSE(GameSpriteImage(kBigBoss1BodyImage));
    EXPECT_EQ(MusicSequencers[1]->PauseEnabled, 1);
    EXPECT_EQ(MusicSequencers[0]->PauseEnabled, 0);
    for (std::size_t i = 0; i < parts.size(); ++i) EXPECT_TRUE(parts[i].expired()) << i;
}

// ---- In the real game ----------------------------------------------------------------------------------

using gametest::ChangedShare;
using gametest::EngineSpritesOf;
using gametest::OnScreen;
using gametest::ScreenPlace;

TEST(BigBossInTheGame, Level25EndsOnceItsBossIsDownAndNothingOfItStays) {
    // The harness runs the whole game, not the fixture. The boss comes from level 25's own table.
    gametest::GameHarness game;
    game.Boot();
    FxLevel = 2;
    StartLevel = 25;
    // A non-negative result from the harness is taken as success. The level check makes sure the
    // game really started on level 25.
    ASSERT_GE(game.StartGameAndPlay(4000), 0);
    ASSERT_EQ(game.Level(), 25);
    // Every invader down but the boss still to come; the ship out of harm's way (the body drifts
    // into it, and the ship's hits would take its lives).
    gametest::LeaveOnly(game, {kBigBoss1, kMiniBoss1});

    std::shared_ptr<TBigBoss1> boss;
    // The boss is searched for on each step, for at most 10 steps. The captured pointer stays set
    // once it is found.
    ASSERT_GE(game.StepUntil(
                  [&] {
                      for (const auto& s : SceneLayer(kActorsLayer)->Spritelist)
                          if (auto b = std::dynamic_pointer_cast<TBigBoss1>(s)) boss = b;
                      return boss != nullptr;
                  },
                  10),
              0);
    EXPECT_EQ(boss->x, 750);
    // The ship flies to it: the boss comes to stand left of the ship.
    ScrollWorld(float(ScreenPlace(*boss).X - 330) / SceneLayer(kActorsLayer)->Mulu, 0);
    game.Pass(60);  // grown in; the cannons open fire
    ASSERT_EQ(boss->ArrivalSize, 0);
    std::vector<std::shared_ptr<TBigBoss1Cannon>> cannons;
    for (const auto& member : boss->Partnerlist) cannons.push_back(std::dynamic_pointer_cast<TBigBoss1Cannon>(member));
    ASSERT_EQ(cannons.size(), 8u);
    std::vector<std::weak_ptr<mTLayerSprite>> parts{boss};
    for (const auto& c : cannons) parts.push_back(c);

    // Three cannons fall, the ring turns to the next and the fight goes on.
    for (int i = 0; i < 3; ++i) cannons[std::size_t(i)]->FakeCollision(&game.Ship(), 1000);
    // Tracking must start within 3 steps of the losses. The turn to cannon 3 needs 135 degrees
    // plus one update, well inside the limit of 200.
    ASSERT_GE(game.StepUntil([&] { return boss->Tracking != 0; }, 3), 0);
    ASSERT_GE(game.StepUntil([&] { return boss->Tracking == 0; }, 200), 0);
    EXPECT_EQ(cannons[3]->FramePointer, AngleToShip(*boss));
    // The ship keeps its distance.
    ScrollWorld(float(ScreenPlace(*boss).X - 330) / SceneLayer(kActorsLayer)->Mulu, 0);
    game.Pass(20);
    EXPECT_GT(EngineSpritesOf<TBigBoss1Bullit>() + EngineSpritesOf<TBigBoss1ExplosionShrapnel>(), 0);
    {
        // The same frame drawn without the boss, then with it.
        std::vector<mTLayerSprite*> drawn{boss.get()};
        for (const auto& c : cannons) drawn.push_back(c.get());
        // The same frame is drawn with and without the boss and its cannons. Only pixels those
        // sprites cover should differ.
        const auto [before, shot] = gametest::DrawWithoutAndWith(drawn);
        gametest::SaveScreenshot(shot, "boss-bigboss.png");
        const OnScreen body = ScreenPlace(*boss);
        EXPECT_GT(body.X, 150);
        EXPECT_LT(body.X, 1000);
        // More than half the pixels around the body's screen place must change, so the body is
        // really drawn there.
        EXPECT_GT(ChangedShare(before, shot, body, 60), 0.5) << "no body at " << body.X << ", " << body.Y;
        for (int i = 3; i < 8; ++i) {
            const OnScreen gun = ScreenPlace(*cannons[std::size_t(i)]);
            // Guns low enough to be hidden by the dashboard are skipped. The rest must change at
            // least 30% of the pixels around them.
            if (gun.Y > 660) continue;  // behind the dashboard
            EXPECT_GT(ChangedShare(before, shot, gun, 12), 0.3)
                << "no cannon " << i << " at " << gun.X << ", " << gun.Y;
        }
    }

    // The rest of the ring, then the body.
    for (int i = 3; i < 8; ++i) cannons[std::size_t(i)]->FakeCollision(&game.Ship(), 1000);
    // The test's strong pointers to the cannons and the boss are given up, so ShootDownRingBoss
    // can check that every part in parts expires.
    cannons.clear();
    gametest::ShootDownRingBoss(game, std::move(boss), 300, parts);
}

}  // namespace
