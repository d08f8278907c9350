// The rocket container and its rockets, the cube and the death star: their spawn values over the
// seeded generator, the container's release band and its single release, the riders' lifetime,
// the level's count when a container or a rider dies early, the rockets' turn and contact rules,
// the cube's goals and the death star's circling.
#include "game/enemies/rockets.h"
#include "framework/scene/particles.h"
#include "game/enemies/saucers.h"
#include "game/world/resources.h"
#include "tests/support/enemy_fixture.h"

#include <algorithm>
#include <cmath>

namespace {

// Truncates one draw from the seeded generator. The spawn tests call it in the same order as the
// code under test draws, so every expected value lines up with its draw; one draw out of order
// shifts every value after it.
int Int(double a, double b) { return TruncToInt(platform::Rnd(a, b)); }

// Fixture for containers, cubes and death stars. It adds a way to place a loaded container without
// the warp-in timing, and a count of the riders still alive.
class RocketsTest : public enemytest::EnemyTest {
protected:
    // Several tests load the whoosh sound or set the ship images. Dropping them here, before the
    // base teardown, keeps that state out of the next test.
    void TearDown() override {
        WhooshSound.reset();
        ShipRightImage.reset();
        ShipLeftImage.reset();
        EnemyTest::TearDown();
    }

    // A container standing at (x, y) with its eight riders on the ring, as its spawn makes them.
    std::shared_ptr<TRocketContainer> Loaded(float x, float y) {
        // Placing and then calling the spawner's Arrived builds the ring exactly as a real spawn
        // would, but at a chosen spot and with no gate countdown to wait through.
        auto container = Place<TRocketContainer>(kRocketContainer, x, y);
        EnemySpawners[std::size_t(kRocketContainer)].Arrived(*container, int(x), int(y));
        return container;
    }

    // A rider counts as alive until it is Gone. Tests use this after a burn-out or a kill to check
    // that all eight went together.
    int Alive(const std::vector<TContainerRocketPtr>& rockets) {
        return int(std::count_if(rockets.begin(), rockets.end(), [](const auto& r) { return !r->Gone(); }));
    }
};

// The exact flags a rider carries right after a release. The equality checks against it show that
// kStraight and kHoming are not yet set at that moment; the rider's own update sets kStraight
// later.
constexpr int kLaunched = THomingRocket::kFiring | THomingRocket::kAnimated | THomingRocket::kSmoking;

// ---- The container's spawn -----------------------------------------------------------------------

TEST_F(RocketsTest, AContainerWarpsInWithEightRidersDrawnInOrderAndAWiderGate) {
    // The scroll offset is added to the gate's x, so the expected x below adds the same 2995.
    Scroll(11).SpriteRealOffsetX = 2995;
    // The cursor is read before the spawn, so the gate looked up afterwards is the one the spawn
    // used.
    const int cursor = StargateCursor;
    const int counted = engine->SpriteCountdown;
    auto container = Spawn<TRocketContainer>(kRocketContainer);
    ASSERT_TRUE(container);

    // Replays the spawn's draws in its order: x jitter, y jitter, fire delay, then a speed and a
    // turn speed for each of the eight riders, and finally the level's delay counter.
    platform::ResetRandomForTests();
    const int gate = StargateOrder[std::size_t(cursor)];
    const int x = TruncToInt(double(StargateX[std::size_t(gate)]) + 2995 + platform::Rnd(-75, 75));
    const int y = TruncToInt(double(StargateY[std::size_t(gate)]) + platform::Rnd(-75, 75));
    const int fire = Int(100, 200);
    int speeds[8], turns[8];
    for (int i = 0; i < 8; ++i) {
        speeds[i] = Int(4, 8);
        turns[i] = Int(4, 8);
    }
    // A draw from 100 to 100 is still a draw. It is taken last here, so it must also come last in
    // the spawn for the earlier values to match.
    EXPECT_EQ(*LevelParameters->Kind(kRocketContainer).DelayCounter, Int(100, 100));

    EXPECT_EQ(container->x, float(x));
    EXPECT_EQ(container->y, float(y));
    EXPECT_EQ(container->FireDelay, fire);
    EXPECT_EQ(container->Stamina, 300);
    EXPECT_EQ(container->SpriteImage, SpriteImageNames["cnr"]);
    EXPECT_EQ(container->Enabled, 125);
    EXPECT_EQ(container->Countdown, 1);
    // The ring turns by Spin degrees each time it is placed. A value of 5 after the spawn means it
    // was placed only once.
    EXPECT_EQ(container->Spin, 5);  // the ring was placed once

    const auto riders = container->Riders();
    ASSERT_EQ(riders.size(), 8u);
    for (int i = 0; i < 8; ++i) {
        SCOPED_TRACE(i);
        const auto& rocket = riders[std::size_t(i)];
        EXPECT_EQ(rocket->Speed, speeds[i]);
        EXPECT_EQ(rocket->TurnSpeed, turns[i]);
        EXPECT_TRUE(rocket->Target.Is(ship.get()));
        EXPECT_EQ(rocket->Stamina, 10);
        EXPECT_EQ(rocket->Points, 10);
        EXPECT_EQ(rocket->CollisionName, "Attacker");
        EXPECT_TRUE(engine->Collisionlist.Contains(rocket));
        EXPECT_EQ(rocket->FramePointer, 11);
        EXPECT_EQ(rocket->VisibleOnRadar, 0);
        // Riders stay disabled until the container's warp-in finishes, so they neither move nor
        // hit anything while the gate is open.
        EXPECT_EQ(rocket->Enabled, 0);  // the container has not arrived
        EXPECT_EQ(rocket->Countdown, 1);
        EXPECT_EQ(rocket->Flags, 0);
        // On the ring, 45 degrees apart, pointing outward.
        EXPECT_EQ(rocket->Rotation, float(45 * i));
        EXPECT_NEAR(rocket->x, x + std::cos(45 * i * M_PI / 180) * 28, 1e-3);
        EXPECT_NEAR(rocket->y, y + std::sin(45 * i * M_PI / 180) * 28, 1e-3);
        // Its flame waits, unlit.
        auto flame = rocket->PartnerAt(0);
        ASSERT_TRUE(flame);
        EXPECT_EQ(flame->Enabled, 0);
        EXPECT_EQ(flame->SpriteImage, ParticleImage);
    }
    // The riders are drawn behind everything else on the layer; each counts toward the level.
    EXPECT_EQ(dynamic_cast<TContainerRocket*>(Layer(kActorsLayer).Spritelist.First().get()), riders.back().get());
    // The spawn adds eight to the level's count, one for each rider.
    EXPECT_EQ(engine->SpriteCountdown, counted + 8);
    // The gate makes room for the ring: 1.6 times the usual size.
    const float gateScale = 64.0f / 112.0f * 1.6f;
    EXPECT_EQ(CountOf(9,
                      [&](mTLayerSprite& s) {
                          return dynamic_cast<mTStargate*>(&s) && s.x == float(x) && s.ScaleX == gateScale &&
                                 s.ScaleY == gateScale;
                      }),
              1);
}

TEST_F(RocketsTest, RidersWakeInTheUpdateTheContainerStandsAndTurnWithTheRing) {
    // At effect level 0 no flame partner is made at all, which is why PartnerAt(0) is null for
    // every rider in this test.
    ChooseFxLevel(0);  // no flames at NONE
    auto container = Spawn<TRocketContainer>(kRocketContainer);
    const auto riders = container->Riders();
    for (const auto& rocket : riders) EXPECT_FALSE(rocket->PartnerAt(0));
    // This loop is capped at 200 updates. On every update before the container reaches full size,
    // all riders must still be disabled.
    for (int i = 0; i < 200 && container->ArrivalSize > 0; ++i) {
        for (const auto& rocket : riders) ASSERT_EQ(rocket->Enabled, 0);
        Step();
    }
    ASSERT_EQ(container->ArrivalSize, 0);
    for (const auto& rocket : riders) EXPECT_EQ(rocket->Enabled, 1);
    const float before = riders[0]->Rotation;
    Step();
    // One update turns the ring by 5 degrees. Rider 0 goes from its start to +5, and rider 1,
    // which started 45 further on, ends at +50.
    EXPECT_EQ(riders[0]->Rotation, before + 5);
    EXPECT_EQ(riders[1]->Rotation, before + 50);
    // The ring turns but keeps its 28 px radius.
    EXPECT_NEAR(std::hypot(riders[3]->x - container->x, riders[3]->y - container->y), 28, 1e-3);
}

// ---- Release -------------------------------------------------------------------------------------

TEST_F(RocketsTest, TheContainerReleasesOnlyStrictlyInsideTheBandNearTheScreensMiddle) {
    // Makes the whoosh audible so that a release shows up in Sounds.
    Audible(WhooshSound);
    struct {
        float x, y;
        bool releases;
    } cases[] = {{2360, 300, false}, {2361, 300, true},  {3639, 300, true}, {3640, 300, false},
                 {3000, 447, true},  {3000, 448, false}, {3400, 100, true}, {1000, 300, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << ", " << c.y);
        StopSfxChannels();
        auto container = Loaded(c.x, c.y);
        const auto riders = container->Riders();
        // With a delay of 2, two calls count it down to 0, but only inside the band. The third
        // call finds 0 and releases the riders.
        container->FireDelay = 2;
        for (int i = 0; i < 2; ++i) container->RocketsFireLogic();
        EXPECT_EQ(container->FireDelay, c.releases ? 0 : 2);  // counts only inside the band
        // Counting down alone releases nothing, so all eight riders are still held.
        EXPECT_EQ(container->Riders().size(), 8u);
        container->RocketsFireLogic();
        // A release empties the container's own rocket list, while the rider handles kept in
        // riders stay usable.
        EXPECT_EQ(container->Rockets.empty(), c.releases);
        for (const auto& rocket : riders) {
            EXPECT_EQ(rocket->Flags, c.releases ? kLaunched : 0);
            EXPECT_EQ(rocket->VisibleOnRadar, c.releases ? 1 : 0);
        }
        const auto heard = Sounds();
        ASSERT_EQ(heard.size(), c.releases ? 1u : 0u);
        if (c.releases) {
            // Loudest 1.0 within 300 px of the ship, 0.1 less per further 300 px.
            const float d = c.x - 3000;
            EXPECT_FLOAT_EQ(heard[0].Rate, 1.5f);
            EXPECT_FLOAT_EQ(heard[0].Pan, d >= 0 ? 1.0f : -1.0f);
            EXPECT_NEAR(heard[0].Volume, 1.0f - 0.1f * std::fabs(float(TruncToInt(d / 300))), 1e-6);
        }
        container->Remove();
    }
}

TEST_F(RocketsTest, AContainerReleasesOnceAndItsRocketsFlyStraightForEightUpdatesThenHome) {
    Audible(WhooshSound);
    auto container = Loaded(3300, 320);
    auto riders = container->Riders();
    // A delay of 0 at a position inside the band makes this single Update release all the riders.
    container->FireDelay = 0;
    container->Update();
    ASSERT_TRUE(container->Rockets.empty());
    ASSERT_EQ(Sounds().size(), 1u);

    // Rocket 2 points straight down (90 degrees) at its release.
    const auto rocket = riders[2];
    // Rider 2 started at 90 degrees and is found at 95 after the release update. It is set back to
    // 90 so that its straight path runs along y alone.
    ASSERT_EQ(rocket->Rotation, 95.0f);  // the ring turned once more before the release
    rocket->Rotation = 90;
    rocket->Speed = 5;
    const float x0 = rocket->x, y0 = rocket->y;
    // During the eight straight updates the rocket neither turns nor lights its flame, and it
    // moves exactly Speed px per update along its heading.
    for (int i = 1; i <= 8; ++i) {
        rocket->Update();
        EXPECT_EQ(rocket->Flags & THomingRocket::kStraight, THomingRocket::kStraight);
        EXPECT_NEAR(rocket->y, y0 + 5 * i, 1e-3);
        EXPECT_NEAR(rocket->x, x0, 1e-3);
        EXPECT_EQ(rocket->Rotation, 90);
        EXPECT_EQ(rocket->PartnerAt(0)->Enabled, 0);
    }
    // The straight counter is found at 0 on this update. That clears kFiring and kStraight, sets
    // kHoming, and lights the flame.
    rocket->Update();  // found at 0: homing starts in the same update, and the flame lights
    EXPECT_EQ(rocket->Flags, THomingRocket::kHoming | THomingRocket::kAnimated | THomingRocket::kSmoking);
    EXPECT_EQ(rocket->PartnerAt(0)->Enabled, 1);
    EXPECT_NE(rocket->Rotation, 90);

    // Never a second release: the container keeps flying, silent, and leaves its rockets alone.
    for (int i = 0; i < 300; ++i) container->Update();
    EXPECT_EQ(Sounds().size(), 1u);
    EXPECT_EQ(container->FireDelay, 0);
    for (const auto& r : riders) EXPECT_NE(r->Flags & THomingRocket::kAnimated, 0);
}

TEST_F(RocketsTest, RidersThatAreNeverReleasedExplodeTogetherAfterAThousandUpdatesOfTheirOwn) {
    auto container = Spawn<TRocketContainer>(kRocketContainer);
    // A delay this large keeps the riders on the ring until their own lifetime runs out.
    container->FireDelay = 100000;  // it never lets them go
    const auto riders = container->Riders();
    // Each rider's lifetime counts only its own updates, which begin once it is enabled at the end
    // of the warp-in.
    for (int i = 0; i < 200 && riders[0]->Enabled == 0; ++i) Step();
    for (const auto& rocket : riders) ASSERT_EQ(rocket->Enabled, 1);
    const int counted = engine->SpriteCountdown;
    // After 1000 updates all riders are still alive. Their lifetime acts when found at 0, so they
    // explode together on the next update.
    Step(1000);
    EXPECT_EQ(Alive(riders), 8);
    EXPECT_EQ(CountClass<TExplosion>(), 0);
    Step();  // the 1001st update of their own
    EXPECT_EQ(Alive(riders), 0);
    EXPECT_EQ(CountClass<TExplosion>(), 8);
    EXPECT_EQ(engine->SpriteCountdown, counted - 8);
    EXPECT_TRUE(container->Riders().empty());
    // No sprite with a rider flame's look stays on layer 11 once the riders have burned out.
    EXPECT_EQ(CountOf(11,
                      [](mTLayerSprite& s) {
                          return s.SpriteImage == ParticleImage && s.Blend == 4 && s.Red == 0 && s.Green == 160;
                      }),
              0);  // no flame stays behind
}

// ---- Early deaths and the level's count ----------------------------------------------------------

TEST_F(RocketsTest, KillingAContainerBeforeItsReleaseCountsItAndEveryRiderDown) {
    Audible(Explosion1Sound);
    for (bool arrived : {false, true}) {
        SCOPED_TRACE(arrived);
        // Sets the level's count to 1 to stand for this container; the spawn then adds its riders.
        engine->SpriteCountdown = 1;  // the level: this container only
        auto container = Spawn<TRocketContainer>(kRocketContainer);
        // 9 is 1 for the container plus 8 for the riders.
        ASSERT_EQ(engine->SpriteCountdown, 9);
        const auto riders = container->Riders();
        // The false pass kills the container during its warp-in; the true pass kills it after it
        // has fully arrived.
        for (int i = 0; arrived && i < 200 && container->ArrivalSize > 0; ++i) Step();
        StopSfxChannels();
        // Damage of 300 equals the container's stamina, so one hit destroys it.
        container->FakeCollision(ship.get(), 300);
        EXPECT_TRUE(container->Gone());
        EXPECT_EQ(Alive(riders), 0);
        // A count of 0 shows the container and every rider were counted down exactly once.
        EXPECT_EQ(engine->SpriteCountdown, 0);
        EXPECT_EQ(Sounds().size(), 1u);  // the riders go without a bang of their own
        // Nothing of it is left on the actors' layer but the explosion and its particles.
        EXPECT_EQ(CountOf(11,
                          [](mTLayerSprite& s) {
                              return dynamic_cast<THomingRocket*>(&s) ||
                                     (s.SpriteImage == ParticleImage && s.Green == 160);
                          }),
                  0);
    }
}

TEST_F(RocketsTest, ARiderShotOnTheRingLeavesTheContainerForGood) {
    // Sets the count to 1 for the container, so after the spawn it stands at 9.
    engine->SpriteCountdown = 1;
    auto container = Spawn<TRocketContainer>(kRocketContainer);
    for (int i = 0; i < 200 && container->ArrivalSize > 0; ++i) Step();
    auto riders = container->Riders();
    const auto shot = riders[3];
    // Damage of 10 matches a rider's stamina. The count drops from 9 to 8, and only this rider
    // explodes.
    shot->FakeCollision(ship.get(), 10);
    EXPECT_TRUE(shot->Gone());
    EXPECT_EQ(engine->SpriteCountdown, 8);
    EXPECT_EQ(CountClass<TExplosion>(), 1);

    // The ring turns on without it and never wakes it again.
    Step(5);
    EXPECT_EQ(shot->Enabled, 0);
    EXPECT_FALSE(Layer(kActorsLayer).Spritelist.Contains(shot));
    ASSERT_EQ(container->Riders().size(), 7u);
    EXPECT_EQ(container->Riders()[3], riders[4]);

    // A release lets the seven go; the level still ends once they and the container are gone.
    container->SetPosition(3200, 320);
    container->FireDelay = 0;
    container->Update();
    for (const auto& rocket : riders)
        if (rocket != shot) {
            EXPECT_EQ(rocket->Flags, kLaunched);
        }
    // The shot rider takes no part in the release; its flags stay at 0.
    EXPECT_EQ(shot->Flags, 0);
    container->FakeCollision(ship.get(), 300);
    // Killing what is left shows the count reaches 0 exactly, so the dead rider was never counted
    // twice.
    for (const auto& rocket : riders)
        if (!rocket->Gone()) rocket->Kill();
    EXPECT_EQ(engine->SpriteCountdown, 0);
}

// ---- Homing --------------------------------------------------------------------------------------

TEST(HomingRocketTurn, TurnsTowardTheMappedAimNotTheShorterWay) {
    // Both rotation and aim are mapped first. An aim of 0 or less gains 360, and a rotation of 0
    // or less counts as 360 more. The rotation then moves up by the turn speed when its mapped
    // value is below the mapped aim, and down when it is above. The step is applied to the
    // rotation as given, which is how 0 toward 90 becomes -5.
    struct {
        float rotation;
        double aim;
        float expected;
    } cases[] = {
        {350, 10, 345},      // the long way down through 180
        {10, -10, 15},       // aim -10 counts as 350: the long way up
        {90, 90, 90},        // on target
        {90, 0, 95},         // aim 0 counts as 360
        {90, 0.5, 100},      // 0 < a < 1: a double step
        {90, 1, 85},         // a = 1 is taken as it is
        {0, 90, -5},         // rotation 0 counts as 360; never wrapped back
        {-5, 90, -10},       // -5 counts as 355
        {0.5f, 180, -4.5f},  // 0.5 counts as 359.5
        {200, -90, 205},     // -90 counts as 270
        {400, 180, 395},     // above 360 it is taken as it is
        {180, 180.5, 185},
    };
    // The third argument, 5, is the turn speed, which is the size of one step.
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ(THomingRocket::Turn(c.rotation, c.aim, 5), c.expected) << c.rotation << " toward " << c.aim;
}

TEST_F(RocketsTest, ARocketFacing350WithTheShipAt10DegreesTurnsTheLongWayRound) {
    auto container = Loaded(1000, 300);
    auto rocket = container->Riders()[0];
    container->Rockets.clear();
    // Far enough that the aim stays at 10 degrees while it turns.
    rocket->SetPosition(float(3000 - 20000 * std::cos(10 * M_PI / 180)),
                        float(400 - 20000 * std::sin(10 * M_PI / 180)));
    rocket->Rotation = 350;
    rocket->Speed = 4;
    rocket->TurnSpeed = 5;
    rocket->Flags = THomingRocket::kHoming;
    float lowest = 350, previous = 350;
    bool passed180 = false;
    for (int i = 0; i < 68; ++i) {
        rocket->Update();
        EXPECT_LT(rocket->Rotation, previous);
        previous = rocket->Rotation;
        lowest = std::min(lowest, rocket->Rotation);
        passed180 = passed180 || rocket->Rotation == 180;
    }
    EXPECT_TRUE(passed180);
    EXPECT_EQ(rocket->Rotation, 10);
    // The rotation fell steadily through 180 and never dropped to 0 or below, so it never wrapped.
    EXPECT_GT(lowest, 0);
}

TEST_F(RocketsTest, ARocketWithoutATargetTurnsToward180AndExplodesOnTheGround) {
    auto container = Loaded(1000, 300);
    auto rocket = container->Riders()[0];
    container->Rockets.clear();
    // With no target the aim is 180, so a rocket heading down at 90 turns up by 5.
    rocket->Target.Reset();
    rocket->Rotation = 90;
    rocket->Flags = THomingRocket::kHoming;
    rocket->Speed = 7;
    rocket->TurnSpeed = 5;
    rocket->SetPosition(1000, 650);
    // The first update turns it to 95 and leaves it above the ground line. The second carries it
    // past the line, and it explodes.
    rocket->Update();
    EXPECT_EQ(rocket->Rotation, 95);
    EXPECT_FALSE(rocket->Gone());
    rocket->Update();
    EXPECT_TRUE(rocket->Gone());  // y 661 or more: the ground line of the 768 high playfield
    EXPECT_GE(rocket->y, 661);
    EXPECT_EQ(CountClass<TExplosion>(), 1);
}

TEST_F(RocketsTest, ARocketSmokesEveryThirdUpdateFromItsTailOnlyWhileOnScreen) {
    auto container = Loaded(1000, 300);
    auto rocket = container->Riders()[0];
    container->Rockets.clear();
    rocket->Flags = THomingRocket::kSmoking;
    auto puffs = [&] { return CountOf(11, [](mTLayerSprite& s) { return s.ParticleCount == 1; }); };
    struct {
        float x;
        bool smokes;
    } cases[] = {{2424, false}, {2425, true}, {3575, true}, {3576, false}};
    for (const auto& c : cases) {
        rocket->SetPosition(c.x, 300);
        // A delay of 0 makes this update puff, four particles at once.
        rocket->SmokeDelay = 0;
        const int before = puffs();
        rocket->Update();
        EXPECT_EQ(puffs() - before, c.smokes ? 4 : 0) << c.x;
    }
    rocket->SetPosition(3000, 300);
    rocket->Rotation = 0;
    rocket->SmokeDelay = 0;
    const int before = puffs();
    // Starting from a delay of 0, puffs come on updates 1 and 4 of these six, giving 2 times 4 = 8
    // particles.
    for (int i = 0; i < 6; ++i) rocket->Update();
    EXPECT_EQ(puffs() - before, 8);  // in updates 1 and 4
    // 14 px behind the nose.
    EXPECT_EQ(CountOf(11, [](mTLayerSprite& s) { return s.ParticleCount == 1 && s.x == 3000 - 14 && s.y == 300; }), 8);
}

// ---- Contact -------------------------------------------------------------------------------------

TEST_F(RocketsTest, ARocketDestroysTheShieldOrTheShipWhateverTheirStaminaAndNothingElse) {
    // The saucer stands in for another enemy, which a rocket must leave unharmed.
    auto saucer = Place<TSaucer>(kSaucer, 3100, 300);
    struct {
        const char* name;
        bool shieldOn;
        bool shipOn;
        mTLayerSprite* other;
        bool shieldDies, shipDies;
    } cases[] = {
        {"shield up, hits the shield", true, true, ship->Shield.get(), true, false},
        {"shield up, hits the ship", true, true, ship.get(), false, false},
        {"shield down, hits the ship", false, true, ship.get(), false, true},
        {"shield down, ship disabled", false, false, ship.get(), false, false},
        {"shield down, hits the shield", false, true, ship->Shield.get(), false, false},
        {"another enemy", false, true, saucer.get(), false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto container = Loaded(1000, 300);
        auto rocket = container->Riders()[0];
        // Stamina and enabled states are reset for each case, so the results of one case cannot
        // carry into the next.
        ship->Shield->Enabled = c.shieldOn ? 1 : 0;
        ship->Shield->Stamina = 400;
        ship->Enabled = c.shipOn ? 1 : 0;
        ship->Stamina = 400;
        saucer->Stamina = 3;
        // Calls the collision handler directly, without the engine's overlap test.
        rocket->OnCollision(c.other);
        EXPECT_EQ(ship->Shield->Stamina, c.shieldDies ? 0 : 400);
        EXPECT_EQ(ship->Stamina, c.shipDies ? 0 : 400);
        // The rocket spends itself only when it destroyed the shield or the ship; otherwise it
        // keeps its 10 stamina.
        EXPECT_EQ(rocket->Stamina, c.shieldDies || c.shipDies ? 0 : 10);
        EXPECT_EQ(saucer->Stamina, 3);
        container->Remove();
    }
}

TEST_F(RocketsTest, AReleasedRocketThatTouchesTheShipInPlayLosesTheShipALife) {
    PlayerProfiles[0]->Lives = 3;
    // Gives the ship a solid image and a place in the collision list, so an engine step can
    // register a real overlap with it.
    ShipRightImage = ShipLeftImage = enemytest::SolidImage(64, 32, 17);
    ship->SpriteImage = ShipRightImage;
    if (!engine->Collisionlist.Contains(ship)) engine->Collisionlist.AddLast(ship);
    // An arrival size of 0 means the ship is fully in play and can be hit.
    ship->ArrivalSize = 0;
    ship->Stamina = 400;
    auto container = Loaded(1000, 300);
    auto rocket = container->Riders()[0];
    container->Rockets.clear();
    rocket->Flags = THomingRocket::kHoming;
    rocket->Speed = 1;
    // A homing rocket 20 px left of the ship at speed 1 is touching it, so one engine Step is
    // enough to make contact.
    rocket->SetPosition(ship->x - 20, ship->y);
    Step();
    EXPECT_TRUE(rocket->Gone());
    EXPECT_EQ(ship->Enabled, 0);
    EXPECT_EQ(PlayerProfiles[0]->Lives, 2);
    EXPECT_EQ(playfield->Mode, TDirectorMode::kLifeLost);
}

// ---- Cube and death star -------------------------------------------------------------------------

TEST_F(RocketsTest, ACubeAndADeathStarWarpInWithTheirValuesDrawnInOrder) {
    Scroll(11).SpriteRealOffsetX = 2995;
    // The y scroll offset of 10 is added to the cube's y and to the death star's y.
    Scroll(11).SpriteRealOffsetY = 10;
    {
        const int cursor = StargateCursor;
        platform::ResetRandomForTests();
        auto cube = Spawn<TCube>(kCube);
        platform::ResetRandomForTests();
        const int gate = StargateOrder[std::size_t(cursor)];
        const int x = TruncToInt(StargateX[std::size_t(gate)] + 2995 + platform::Rnd(-75, 75));
        const int y = TruncToInt(StargateY[std::size_t(gate)] + 10 + platform::Rnd(-75, 75));
        // The cube's draws come in this order: x jitter, y jitter, rotation speed, fire delay,
        // then rotation.
        EXPECT_EQ(cube->RotSpeed, Int(1, 3));
        EXPECT_EQ(cube->FireDelay, Int(100, 300));
        EXPECT_EQ(cube->Rotation, float(platform::Rnd(0, 359)));
        EXPECT_EQ(cube->x, float(x));
        EXPECT_EQ(cube->y, float(y));
        EXPECT_EQ(cube->Stamina, 100);
        EXPECT_EQ(cube->SpriteImage, SpriteImageNames["cub"]);
        EXPECT_EQ(cube->Enabled, 125);
    }
    {
        const int cursor = StargateCursor;
        platform::ResetRandomForTests();
        auto star = Spawn<TDeathStar>(kDeathStar);
        platform::ResetRandomForTests();
        const int gate = StargateOrder[std::size_t(cursor)];
        const int x = TruncToInt(StargateX[std::size_t(gate)] + 2995 + platform::Rnd(-75, 75));
        // The death star draws only an x jitter for its position. Its timer, both radii and both
        // angles follow in that order.
        const int y = StargateY[std::size_t(gate)] + 10;  // no jitter
        EXPECT_EQ(star->AttackTimer, Int(125, 250));
        EXPECT_EQ(star->CosineRadius, float(platform::Rnd(25, 75)));
        EXPECT_EQ(star->SineRadius, float(platform::Rnd(25, 75)));
        EXPECT_EQ(star->Cosine, float(platform::Rnd(0, 359)));
        EXPECT_EQ(star->Sine, float(platform::Rnd(0, 359)));
        // Its anchor is set off so that it shows right on the gate.
        EXPECT_NEAR(star->RealX(), float(x), 1e-3);
        EXPECT_NEAR(star->RealY(), float(y), 1e-3);
        EXPECT_EQ(star->Stamina, 50);
        EXPECT_EQ(star->SpriteImage, SpriteImageNames["dts"]);
        EXPECT_GE(star->AttackTimer, 125);
        EXPECT_LT(star->AttackTimer, 250);
    }
}

TEST_F(RocketsTest, ACubeHeadsForEachGoalUntilItsChillTimerRunsOutEvenAcrossTheWorld) {
    auto cube = Place<TCube>(kCube, 3000, 300);
    cube->RotSpeed = 2;
    cube->Rotation = 358;
    // 358 + 2 = 360 wraps to 0. The first update with no goal picks one with x in [0, 6000) and y
    // in [150, 500).
    cube->Update();
    EXPECT_EQ(cube->Rotation, 0);  // 360 wraps to 0
    ASSERT_EQ(cube->Flags, TCube::kChasing);
    EXPECT_GE(cube->TargetX, 0);
    EXPECT_LT(cube->TargetX, 6000);
    EXPECT_GE(cube->TargetY, 150);
    EXPECT_LT(cube->TargetY, 500);

    // A goal at the far side: it speeds up toward it by 0.1 per update up to 8, and keeps the
    // goal for ChillTimer + 1 updates (the timer acts when found at 0).
    cube->TargetX = 5900;
    cube->TargetY = 100;
    cube->ChillTimer = 150;
    cube->OffsetX = cube->OffsetY = 0;
    int held = 0;
    while (cube->Flags == TCube::kChasing && held < 400) {
        cube->Update();
        ++held;
        EXPECT_EQ(cube->TargetX, 5900);
    }
    // 151 = ChillTimer 150 + 1, because the timer acts only when it is found at 0.
    EXPECT_EQ(held, 151);
    EXPECT_GE(cube->OffsetX, 7.99f);  // capped
    EXPECT_LT(cube->OffsetX, 8.11f);
    EXPECT_LT(cube->OffsetY, -0.99f);
    EXPECT_GE(cube->OffsetY, -1.01f);
    cube->Update();  // a new goal
    EXPECT_EQ(cube->Flags, TCube::kChasing);
    // Reaching the end of the chill time picks a new goal with a fresh timer between 149 and 300.
    EXPECT_GE(cube->ChillTimer, 149);
    EXPECT_LT(cube->ChillTimer, 300);
}

TEST_F(RocketsTest, ADeathStarCirclesItsAnchorWithinMinus1To359AndDashesAtRandom) {
    auto star = Place<TDeathStar>(kDeathStar, 3000, 300);
    // Starting Cosine near the top means it passes 359 in the second update and wraps to -0.5.
    star->Cosine = 358.5f;
    star->Sine = 0;
    // A timer of 2 brings the first dash on the third update, when the timer is found at 0 and
    // redrawn between 125 and 250.
    star->AttackTimer = 2;
    float lowest = 360, highest = -360;
    int dashes = 0;
    for (int i = 0; i < 2000; ++i) {
        const int timer = star->AttackTimer;
        star->Update();
        lowest = std::min({lowest, star->Cosine, star->Sine});
        highest = std::max({highest, star->Cosine, star->Sine});
        if (timer == 0) {
            ++dashes;
            EXPECT_GE(star->AttackTimer, 125);
            EXPECT_LT(star->AttackTimer, 250);
            // The dash speed is at most 18, and it has already faded by 1% within the same update.
            EXPECT_LE(std::fabs(star->OffsetX), 18 * 0.99f + 1e-4f);
        } else {
            EXPECT_EQ(star->AttackTimer, timer - 1);
        }
    }
    EXPECT_GE(lowest, -1);
    EXPECT_LE(highest, 359);
    EXPECT_LT(lowest, 0);  // 358.5 + 1 + 1 - 360
    // 2000 updates with timers below 250 give at least 2000 / 250 = 8 dashes.
    EXPECT_GE(dashes, 8);
    // A dash fades by 1% per update.
    star->AttackTimer = 50;
    star->OffsetX = 10;
    const float x = star->x;
    // The star moves by the full OffsetX of 10 first, and only then does the offset fade to 9.9.
    star->Update();
    EXPECT_FLOAT_EQ(star->x, x + 10);
    EXPECT_FLOAT_EQ(star->OffsetX, 9.9f);
}

}  // namespace
