// The rocket launcher and its rocket: the spawn at a ground gate with foot and radar, the phase
// cycle (idle, opening, lifting, braking, waiting, closing), the rocket's firing, straight climb,
// smoke and lifetime, and what happens when the launcher or its held rocket is shot.
#include "game/enemies/rocket_launcher.h"
#include "framework/scene/particles.h"
#include "game/world/resources.h"
#include "tests/support/enemy_fixture.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace {

using L = TRocketLauncher;

class LauncherTest : public enemytest::EnemyTest {
protected:
    void TearDown() override {
        WhooshSound.reset();
        EnemyTest::TearDown();
    }

    // A launcher standing on its foot at x, arrived and active, with its radar.
    std::shared_ptr<TRocketLauncher> Standing(float x) {
        auto launcher = Place<TRocketLauncher>(kRocketLauncher, x, 611);
        EnemySpawners[std::size_t(kRocketLauncher)].Arrived(*launcher, int(x), 632);
        return launcher;
    }

    // Engine updates until the launcher's phase is the one asked for; false when it never came.
    bool StepUntilPhase(TRocketLauncher& launcher, int phase, int budget = 2000) {
        for (int i = 0; i < budget; ++i) {
            if (launcher.Flags == phase) return true;
            Step();
        }
        return launcher.Flags == phase;
    }
};

// ---- Spawn ---------------------------------------------------------------------------------------

TEST_F(LauncherTest, ALauncherWarpsInAtAGroundGateOnItsFootWithItsRadar) {
    Scroll(11).SpriteRealOffsetX = 2995;
    const int cursor = GroundStargateCursor;
    const int counted = engine->SpriteCountdown;
    platform::ResetRandomForTests();
    auto launcher = Spawn<TRocketLauncher>(kRocketLauncher);
    ASSERT_TRUE(launcher);
    platform::ResetRandomForTests();
    const int gate = GroundStargateOrder[std::size_t(cursor)];
    const int x = TruncToInt(double(GroundStargateX[std::size_t(gate)]) + 2995 + platform::Rnd(-75, 75));
    EXPECT_EQ(*LevelParameters->Kind(kRocketLauncher).DelayCounter, TruncToInt(platform::Rnd(100, 100)));

    EXPECT_EQ(launcher->x, float(x));
    EXPECT_EQ(launcher->y, 611);
    EXPECT_EQ(launcher->Stamina, 200);
    EXPECT_EQ(launcher->Points, 1);
    EXPECT_EQ(launcher->FireDelay, 0);
    EXPECT_EQ(launcher->Partner.size(), 2u);
    EXPECT_EQ(launcher->SpriteImage, SpriteImageNames["rl"]);
    EXPECT_EQ(launcher->Enabled, 125);
    EXPECT_EQ(launcher->Countdown, 1);
    EXPECT_TRUE(engine->Collisionlist.Contains(launcher));

    auto foot = std::dynamic_pointer_cast<TStargatePart>(launcher->Standard.Get());
    ASSERT_TRUE(foot);
    EXPECT_EQ(foot->x, float(x));
    EXPECT_EQ(foot->y, 648);
    EXPECT_EQ(foot->SpriteImage, SpriteImageNames["rls"]);
    EXPECT_EQ(foot->Invincible, 1);
    EXPECT_EQ(foot->Trackable, 0);
    EXPECT_EQ(foot->VisibleOnRadar, 1);
    EXPECT_EQ(foot->CollisionName, "Attacker");
    EXPECT_TRUE(engine->Collisionlist.Contains(foot));
    EXPECT_EQ(foot->Countdown, 0);
    EXPECT_EQ(foot->Enabled, 125);
    EXPECT_EQ(foot->ScaleX, 0);
    EXPECT_EQ(foot->ArrivalSize, 1.0f);

    auto radar = std::dynamic_pointer_cast<TStargatePart>(launcher->PartnerAt(0));
    ASSERT_TRUE(radar);
    EXPECT_EQ(radar->x, float(x));
    EXPECT_EQ(radar->y, 611);
    EXPECT_EQ(radar->SpriteImage, SpriteImageNames["rad"]);
    EXPECT_EQ(radar->AllowDestructionByPartners, 1);
    EXPECT_TRUE(launcher->Partnerlist.Contains(radar));
    EXPECT_FALSE(engine->Collisionlist.Contains(radar));
    EXPECT_EQ(radar->Enabled, 125);
    EXPECT_EQ(radar->ScaleX, 0);

    // Drawn foot first, then the dome, then the dish; only the launcher counts.
    std::vector<mTLayerSprite*> order;
    for (const auto& s : Layer(kActorsLayer).Spritelist) order.push_back(s.get());
    const auto at = [&](mTLayerSprite* s) { return std::find(order.begin(), order.end(), s) - order.begin(); };
    EXPECT_LT(at(foot.get()), at(launcher.get()));
    EXPECT_LT(at(launcher.get()), at(radar.get()));
    EXPECT_EQ(engine->SpriteCountdown, counted);
    // The gate keeps its own size, at the ground gate's height.
    EXPECT_EQ(CountOf(9,
                      [&](mTLayerSprite& s) {
                          return dynamic_cast<mTStargate*>(&s) && s.x == float(x) && s.y == 632 && s.ScaleX == 1;
                      }),
              1);
}

TEST_F(LauncherTest, TheFootStaysUnderTheGrowingDomeAndTheDishTurns) {
    auto launcher = Spawn<TRocketLauncher>(kRocketLauncher);
    auto foot = launcher->Standard.Get();
    auto radar = launcher->PartnerAt(0);
    Step(124);
    for (int i = 0; i < 40 && launcher->ArrivalSize > 0; ++i) {
        Step();
        EXPECT_FLOAT_EQ(foot->y, 611 + launcher->ScaleX * 37);
        EXPECT_EQ(foot->x, launcher->x);
    }
    ASSERT_EQ(launcher->ArrivalSize, 0);
    EXPECT_FLOAT_EQ(foot->y, 648);
    const int frame = radar->FramePointer;
    Step(3);
    EXPECT_EQ(radar->FramePointer, (frame + 1) % 24);
}

// ---- The cycle -----------------------------------------------------------------------------------

TEST_F(LauncherTest, OneRocketCycleRunsIdleOpenLiftBrakeHangFireCloseThenWaits) {
    Audible(WhooshSound);
    auto launcher = Standing(3200);
    std::vector<std::pair<int, int>> runs;  // phase, updates it ran
    TRocketPtr rocket;
    float liftEnd = 0, brakeEnd = 0, hangY = 0;
    for (int i = 0; i < 400; ++i) {
        const int phase = launcher->Flags;
        if (runs.empty() || runs.back().first != phase) {
            if (rocket && phase == L::kBraking) liftEnd = rocket->OffsetY;
            if (rocket && phase == L::kWaiting) {
                brakeEnd = rocket->OffsetY;
                hangY = rocket->y;
            }
            runs.push_back({phase, 0});
            if (phase == L::kIdle && runs.size() > 1) break;  // the next wait begins
        }
        if (phase == L::kWaiting) {
            EXPECT_EQ(rocket->y, hangY);  // it hangs still
            EXPECT_EQ(rocket->Flags, THomingRocket::kSmoking);
        }
        Step();
        runs.back().second += 1;
        if (!rocket) {
            rocket = launcher->HeldRocket();
            ASSERT_TRUE(rocket);  // the first rocket comes right after arrival
            EXPECT_EQ(rocket->x, 3198);
            EXPECT_EQ(rocket->y, 633);
            EXPECT_EQ(rocket->Rotation, 270);
            EXPECT_EQ(rocket->Speed, 6);
            EXPECT_EQ(rocket->TurnSpeed, 6);
            EXPECT_EQ(rocket->Stamina, 10);
            EXPECT_EQ(rocket->FramePointer, 11);
            EXPECT_EQ(rocket->VisibleOnRadar, 1);
            EXPECT_TRUE(rocket->Target.Is(ship.get()));
            EXPECT_TRUE(launcher->Partnerlist.Contains(rocket));
        }
    }
    ASSERT_GE(runs.size(), 6u);
    EXPECT_EQ(runs[0], std::make_pair(L::kIdle, 1));
    EXPECT_EQ(runs[1], std::make_pair(L::kOpening, 45));  // dome frames 1 to 12, a frame every fourth update
    EXPECT_EQ(runs[2].first, L::kLifting);
    EXPECT_EQ(runs[3].first, L::kBraking);
    EXPECT_EQ(runs[4], std::make_pair(L::kWaiting, 51));  // 50 counted, then the shot
    EXPECT_EQ(runs[5], std::make_pair(L::kClosing, 48));  // frames 11 to 0
    EXPECT_EQ(runs[6].first, L::kIdle);
    // The rocket rose until its speed reached -1.7, then braked until it sank at 1.
    EXPECT_LE(liftEnd, -1.7f + 1e-5f);
    EXPECT_GT(liftEnd, -1.8f - 1e-5f);
    EXPECT_EQ(runs[2].second, TruncToInt(std::round(-liftEnd / 0.1f)) + 1);
    EXPECT_GE(brakeEnd, 1.0f - 1e-5f);
    EXPECT_LT(brakeEnd, 1.1f + 1e-5f);
    EXPECT_EQ(runs[3].second, TruncToInt(std::round((brakeEnd - liftEnd) / 0.1f)) + 1);
    EXPECT_LT(hangY, 633);  // lifted out of the dome

    // Fired: it left the launcher, whooshed once and climbs straight up.
    EXPECT_FALSE(launcher->HeldRocket());
    EXPECT_FALSE(launcher->Partnerlist.Contains(rocket));
    EXPECT_EQ(launcher->FramePointer, 0);
    EXPECT_GE(launcher->FireDelay, 100);
    EXPECT_LT(launcher->FireDelay, 250);
    const auto heard = Sounds();
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_FLOAT_EQ(heard[0].Rate, 1.5f);
    EXPECT_FLOAT_EQ(heard[0].Pan, 1.0f);
    EXPECT_NEAR(heard[0].Volume, 1.0f, 1e-6);  // within 300 px of the ship
    EXPECT_FALSE(rocket->Gone());
    EXPECT_NE(rocket->Flags & THomingRocket::kAnimated, 0);
}

TEST_F(LauncherTest, AFiredRocketClimbsStraightForFiftyUpdatesThenHomesAndSmokesFromItsTail) {
    auto launcher = Standing(3200);
    ASSERT_TRUE(StepUntilPhase(*launcher, L::kWaiting));
    auto rocket = launcher->HeldRocket();
    // While it hangs it smokes from its centre.
    const float hx = rocket->x, hy = rocket->y;
    rocket->SmokeDelay = 0;
    // The puffs one update makes, all within a pixel of (px, py) (the first is already on its way).
    const auto puffsAt = [&](float px, float py) {
        std::vector<mTLayerSprite*> before;
        for (const auto& s : Layer(kActorsLayer).Spritelist) before.push_back(s.get());
        Step();
        int made = 0;
        for (const auto& s : Layer(kActorsLayer).Spritelist)
            if (s && s->ParticleCount == 1 && std::find(before.begin(), before.end(), s.get()) == before.end()) {
                ++made;
                EXPECT_LT(std::hypot(s->x - px, s->y - py), 1.0f);
            }
        return made;
    };
    EXPECT_EQ(puffsAt(hx, hy), 4);
    ASSERT_TRUE(StepUntilPhase(*launcher, L::kClosing));
    Step();  // the rocket's own update takes the shot
    ASSERT_EQ(rocket->Flags & THomingRocket::kStraight, THomingRocket::kStraight);
    EXPECT_EQ(rocket->Marrowen, 49);
    const float y0 = rocket->y + 6;  // before its first step
    rocket->SmokeDelay = 0;
    EXPECT_EQ(puffsAt(rocket->x, y0 - 6 + 14), 4);  // 14 px behind the nose (below it), before the step
    EXPECT_FLOAT_EQ(rocket->y, y0 - 12);
    for (int i = 0; i < 48; ++i) Step();
    EXPECT_EQ(rocket->Rotation, 270);
    EXPECT_FLOAT_EQ(rocket->y, y0 - 6 * 50);
    EXPECT_EQ(rocket->Flags & THomingRocket::kStraight, THomingRocket::kStraight);
    Step();  // found at 0: it homes from this update on
    EXPECT_EQ(rocket->Flags & (THomingRocket::kStraight | THomingRocket::kHoming), THomingRocket::kHoming);
    EXPECT_NE(rocket->Rotation, 270);
    EXPECT_EQ(rocket->PartnerAt(0)->Enabled, 1);  // its flame lit
}

// ---- Deaths --------------------------------------------------------------------------------------

TEST_F(LauncherTest, KillingTheLauncherTakesAHeldRocketWithItButNotAFiredOneOrTheFoot) {
    Audible(Explosion1Sound);
    for (int phase : {L::kOpening, L::kLifting, L::kBraking, L::kWaiting, L::kClosing}) {
        SCOPED_TRACE(phase);
        auto launcher = Standing(3200);
        ASSERT_TRUE(StepUntilPhase(*launcher, phase));
        const bool held = phase != L::kClosing;
        auto rocket = std::dynamic_pointer_cast<TRocket>(launcher->HeldRocket());
        if (!held) {
            for (const auto& s : Layer(kActorsLayer).Spritelist)
                if (auto r = std::dynamic_pointer_cast<TRocket>(s); r && !r->Gone()) rocket = r;
        }
        ASSERT_TRUE(rocket);
        auto foot = launcher->Standard.Get();
        auto radar = launcher->PartnerAt(0);
        const float footX = foot->x, footY = foot->y;
        const int counted = engine->SpriteCountdown;
        const int explosions = CountClass<TExplosion>();
        StopSfxChannels();

        launcher->FakeCollision(ship.get(), 200);
        EXPECT_TRUE(launcher->Gone());
        EXPECT_TRUE(radar->Gone());
        EXPECT_EQ(rocket->Gone(), held);
        EXPECT_EQ(engine->SpriteCountdown, counted - (held ? 2 : 1));
        EXPECT_EQ(CountClass<TExplosion>() - explosions, held ? 2 : 1);
        EXPECT_EQ(Sounds().size(), held ? 2u : 1u);
        EXPECT_FALSE(launcher->Standard);

        Step(10);
        EXPECT_FALSE(foot->Gone());
        EXPECT_EQ(foot->Invincible, 1);
        EXPECT_EQ(foot->x, footX);
        EXPECT_EQ(foot->y, footY);
        if (!held) {
            EXPECT_FALSE(rocket->Gone());
        }
        foot->Remove();
        if (!rocket->Gone()) rocket->Remove();
    }
}

TEST_F(LauncherTest, AHeldRocketShotDownSendsTheLauncherOnToClosingAndTheCycleGoesOn) {
    for (int phase : {L::kOpening, L::kLifting, L::kBraking, L::kWaiting}) {
        SCOPED_TRACE(phase);
        engine->SpriteCountdown = 0;
        auto launcher = Standing(3200);
        ASSERT_TRUE(StepUntilPhase(*launcher, phase));
        Step(2);
        ASSERT_EQ(launcher->Flags, phase);
        auto rocket = launcher->HeldRocket();
        ASSERT_TRUE(rocket);
        const int frame = launcher->FramePointer;
        rocket->FakeCollision(ship.get(), 10);
        ASSERT_TRUE(rocket->Gone());
        EXPECT_EQ(engine->SpriteCountdown, 1);  // the launcher still counts, the rocket no more

        Step();
        EXPECT_EQ(launcher->Flags, L::kClosing);
        EXPECT_FALSE(launcher->Partnerlist.Contains(rocket));
        EXPECT_LE(launcher->FramePointer, frame);
        // The dome closes, the launcher waits, and a new rocket comes.
        ASSERT_TRUE(StepUntilPhase(*launcher, L::kIdle));
        EXPECT_EQ(launcher->FramePointer, 0);
        ASSERT_TRUE(StepUntilPhase(*launcher, L::kOpening, 300));
        auto next = launcher->HeldRocket();
        ASSERT_TRUE(next);
        EXPECT_NE(next, rocket);
        EXPECT_EQ(engine->SpriteCountdown, 2);
        launcher->Remove();
        EXPECT_EQ(engine->SpriteCountdown, 0);
    }
}

TEST_F(LauncherTest, ARocketHeldTooLongBurnsOutInItsThousandAndFirstUpdateAndTheDomeCloses) {
    auto launcher = Standing(3200);
    ASSERT_TRUE(StepUntilPhase(*launcher, L::kWaiting));
    launcher->RocketCountdown = 100000;  // it never lets go
    auto rocket = launcher->HeldRocket();
    // It has counted down in every update since it was made, held or not.
    int lived = 1000 - rocket->TimeToLive;
    EXPECT_GT(lived, 90);  // made on arrival, lifted and braked since
    for (; lived < 1000; ++lived) {
        ASSERT_FALSE(rocket->Gone()) << lived;
        Step();
    }
    EXPECT_EQ(rocket->TimeToLive, 0);
    EXPECT_FALSE(rocket->Gone());
    Step();
    EXPECT_TRUE(rocket->Gone());
    EXPECT_EQ(CountClass<TExplosion>(), 1);
    Step();
    EXPECT_EQ(launcher->Flags, L::kClosing);
}

}  // namespace
