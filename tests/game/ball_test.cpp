// The ball: its spawn at an air gate with its beam and glow, the chase, the zap's reach and pulse
// (never at a ship in turbo), the beam and glow going with it, and the balls a lost pod calls in,
// which must be killed before the level can end.
#include "game/enemies/ball.h"
#include "framework/scene/layerline.h"
#include "game/play/gameplayfield.h"
#include "game/play/pods.h"
#include "game/world/resources.h"
#include "tests/support/enemy_fixture.h"

#include <cmath>
#include <vector>

namespace {

using enemytest::SolidImage;

class BallTest : public enemytest::EnemyTest {
protected:
    void SetUp() override {
        EnemyTest::SetUp();
        ParticleImage = SolidImage(16, 16);
        ship->ArrivalSize = 0;
        ship->Stamina = 1000000;
        ship->Shield->Enabled = 0;
    }
    void TearDown() override {
        PodList.Clear();
        Transporter.reset();
        GameRound = 1;
        EnemyTest::TearDown();
    }

    // An arrived ball with its beam and glow.
    std::shared_ptr<TBall> PlaceBall(float x, float y) {
        auto ball = Place<TBall>(kBall, x, y);
        ball->SetupLaser();
        return ball;
    }
    bool Shown(const TBall& ball) { return ball.Laser->Enabled != 0 && ball.LaserFlash->Enabled != 0; }
};

TEST_F(BallTest, ItWarpsInAtAnAirGateWithItsBeamAndGlowOffAndAWarning) {
    Audible(Warning2Sound);
    Scroll(11).SpriteRealOffsetX = 500;
    Scroll(11).SpriteRealOffsetY = 20;
    const int gate = StargateOrder[std::size_t(StargateCursor)];
    platform::ResetRandomForTests();
    auto ball = Spawn<TBall>(kBall);
    ASSERT_TRUE(ball);

    platform::ResetRandomForTests();
    const int x = TruncToInt(double(StargateX[std::size_t(gate)]) + 500 + platform::Rnd(-75, 75));
    const int y = TruncToInt(double(StargateY[std::size_t(gate)]) + 20 + platform::Rnd(-75, 75));
    const int maxSpeed = TruncToInt(platform::Rnd(8, 16));
    const int fireDelay = TruncToInt(platform::Rnd(100, 300));
    EXPECT_EQ(ball->x, float(x));
    EXPECT_EQ(ball->y, float(y));
    EXPECT_EQ(ball->MaxSpeed, maxSpeed);
    EXPECT_EQ(ball->FireDelay, fireDelay);
    EXPECT_EQ(ball->Stamina, 150);
    EXPECT_EQ(ball->SpriteImage, GameSpriteImage("bal"));
    EXPECT_EQ(ball->Countdown, 1);
    EXPECT_EQ(ball->Enabled, 125);
    EXPECT_EQ(ball->LaserMode, 0);

    ASSERT_TRUE(ball->Laser && ball->LaserFlash);
    EXPECT_EQ(ball->Laser->SpriteImage, GameSpriteImage("pla"));
    EXPECT_EQ(ball->Laser->Blend, 4);
    EXPECT_EQ(ball->Laser->Alpha, 0.0f);
    EXPECT_EQ(ball->Laser->Enabled, 0);
    EXPECT_FALSE(engine->Collisionlist.Contains(ball->Laser));
    EXPECT_EQ(ball->LaserFlash->SpriteImage, ParticleImage);
    EXPECT_EQ(ball->LaserFlash->Green, 80);
    EXPECT_FLOAT_EQ(ball->LaserFlash->ScaleX, 0.15f);
    EXPECT_EQ(ball->LaserFlash->Enabled, 0);
    EXPECT_TRUE(Layer(kActorsLayer).Spritelist.Contains(ball->Laser));
    EXPECT_TRUE(Layer(kActorsLayer).Spritelist.Contains(ball->LaserFlash));

    ASSERT_EQ(Sounds().size(), 1u);
    EXPECT_FLOAT_EQ(Sounds()[0].Rate, 1.0f);
    EXPECT_FLOAT_EQ(Sounds()[0].Pan, 0.0f);
    EXPECT_FLOAT_EQ(Sounds()[0].Volume, 0.25f);
    ASSERT_EQ(CountClass<mTStargate>(9), 1);
    for (const auto& s : Layer(kGatesLayer).Spritelist)
        if (dynamic_cast<mTStargate*>(s.get())) {
            EXPECT_FLOAT_EQ(s->ScaleX, 48.0f / 112.0f);
        }
}

TEST_F(BallTest, ItChasesTheShipWithinItsSpeedLimits) {
    auto ball = PlaceBall(1500, 300);
    ship->TurboEnabled = 1;  // no zap in the way
    float nearest = 3000 - 1500;
    for (int i = 0; i < 300; ++i) {
        ball->Update();
        ASSERT_LE(std::fabs(ball->OffsetX), 12.0f * 0.99f);
        ASSERT_LE(std::fabs(ball->OffsetY), 2.0f * 0.99f);
        nearest = std::min(nearest, std::fabs(ship->x - ball->x));
    }
    EXPECT_LT(nearest, 400.0f);
    // Nothing moves before it has arrived; the animation runs all the same.
    auto arriving = PlaceBall(1500, 300);
    arriving->ArrivalSize = 1;
    arriving->ScaleX = arriving->ScaleY = 0.2f;
    arriving->OffsetX = 5;
    arriving->Update();
    EXPECT_EQ(arriving->x, 1500.0f);
    EXPECT_EQ(arriving->FramePointer, 1);
}

TEST_F(BallTest, AZapPulsesThroughEightUpdatesAndAnotherFollowsWhileTheShipStaysInReach) {
    Audible(ShootSound);
    auto ball = PlaceBall(3200, 250);
    const int stamina = ship->Stamina;
    std::vector<float> alphas;
    for (int i = 0; i < 8; ++i) {
        ball->LaserBeamUpdate();
        ASSERT_TRUE(Shown(*ball)) << i;
        alphas.push_back(ball->Laser->Alpha);
        EXPECT_EQ(ball->LaserFlash->Alpha, ball->Laser->Alpha);
    }
    EXPECT_EQ(alphas, (std::vector<float>{0.25f, 0.5f, 0.75f, 1, 0.75f, 0.5f, 0.25f, 0}));
    // The hit landed at once, and only once.
    EXPECT_EQ(ship->Stamina, stamina - 2);
    // The beam runs from the ball to the ship, the glow sits on the ship.
    EXPECT_EQ(ball->Laser->x, 3200.0f);
    EXPECT_EQ(ball->Laser->y, 250.0f);
    EXPECT_EQ(ball->Laser->x1, ship->x);
    EXPECT_EQ(ball->Laser->y1, ship->y);
    EXPECT_EQ(ball->LaserFlash->x, ship->x);
    ASSERT_EQ(Sounds().size(), 1u);
    EXPECT_FLOAT_EQ(Sounds()[0].Rate, 0.95f);
    EXPECT_FLOAT_EQ(Sounds()[0].Pan, 0.0f);
    EXPECT_FLOAT_EQ(Sounds()[0].Volume, 0.4f);

    ball->LaserBeamUpdate();  // the ninth: off
    EXPECT_FALSE(ball->Laser->Enabled);
    EXPECT_FALSE(ball->LaserFlash->Enabled);
    EXPECT_EQ(ball->LaserMode, 0);
    EXPECT_EQ(ship->Stamina, stamina - 2);
    ball->LaserBeamUpdate();  // the next zap
    EXPECT_TRUE(Shown(*ball));
    EXPECT_EQ(ball->Laser->Alpha, 0.25f);
    EXPECT_EQ(ship->Stamina, stamina - 4);
    EXPECT_EQ(Sounds().size(), 2u);
}

TEST_F(BallTest, TheZapReachesOnlyAShipInPlayCloseEnoughAndNotInTurbo) {
    struct Case {
        const char* name;
        float dx, dy;  // the ship relative to the ball
        byte turbo;
        int enabled;
        float arrival;
        bool zaps;
    } cases[] = {
        {"close", 100, 50, 0, 1, 0, true},        {"399 right", 399, 0, 0, 1, 0, true},
        {"400 right", 400, 0, 0, 1, 0, false},    {"399 left", -399, 0, 0, 1, 0, true},
        {"400 left", -400, 0, 0, 1, 0, false},    {"299 below", 0, 299, 0, 1, 0, true},
        {"300 below", 0, 300, 0, 1, 0, false},    {"300 above", 0, -300, 0, 1, 0, false},
        {"turbo", 100, 0, 1, 1, 0, false},        {"ship off", 100, 0, 0, 0, 0, false},
        {"ship waiting", 100, 0, 0, 5, 0, false}, {"ship warping in", 100, 0, 0, 1, 0.5f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto ball = PlaceBall(3000 - c.dx, 400 - c.dy);
        ship->TurboEnabled = c.turbo;
        ship->Enabled = c.enabled;
        ship->ArrivalSize = c.arrival;
        const int stamina = ship->Stamina;
        ball->LaserBeamUpdate();
        EXPECT_EQ(Shown(*ball), c.zaps);
        EXPECT_EQ(ball->LaserMode, c.zaps ? 1 : 0);
        EXPECT_EQ(ship->Stamina, stamina - (c.zaps ? 2 : 0));
        ball->Remove();
        ship->TurboEnabled = 0;
        ship->Enabled = 1;
        ship->ArrivalSize = 0;
    }
}

TEST_F(BallTest, TurboCutsAZapShortAndKeepsTheNextAway) {
    auto ball = PlaceBall(3100, 400);
    ball->LaserBeamUpdate();
    ball->LaserBeamUpdate();
    ASSERT_TRUE(Shown(*ball));
    ship->TurboEnabled = 1;
    ball->LaserBeamUpdate();
    EXPECT_FALSE(ball->Laser->Enabled);
    EXPECT_FALSE(ball->LaserFlash->Enabled);
    EXPECT_EQ(ball->LaserMode, 0);
    const int stamina = ship->Stamina;
    for (int i = 0; i < 20; ++i) ball->LaserBeamUpdate();
    EXPECT_FALSE(ball->Laser->Enabled);
    EXPECT_EQ(ship->Stamina, stamina);
    // Out of turbo the next zap comes at once.
    ship->TurboEnabled = 0;
    ball->LaserBeamUpdate();
    EXPECT_TRUE(Shown(*ball));
}

TEST_F(BallTest, TheShieldTakesTheZapWhileItIsUp) {
    ship->Shield->AddLast(&Layer(kActorsLayer));
    ship->Shield->Stamina = 50;
    ship->Shield->Enabled = 1;
    const int stamina = ship->Stamina;
    auto ball = PlaceBall(3100, 400);
    ball->LaserBeamUpdate();
    EXPECT_EQ(ship->Shield->Stamina, 48);
    EXPECT_EQ(ship->Stamina, stamina);
    // Down, it lets the next one through to the ship.
    ship->Shield->Enabled = 0;
    for (int i = 0; i < 9; ++i) ball->LaserBeamUpdate();
    EXPECT_EQ(ship->Stamina, stamina - 2);
    EXPECT_EQ(ship->Shield->Stamina, 48);
}

TEST_F(BallTest, ItsBeamAndGlowGoWithItHoweverItGoes) {
    Audible(Explosion1Sound);
    for (int how = 0; how < 3; ++how) {
        SCOPED_TRACE(how);
        auto ball = PlaceBall(3100, 400);
        ball->LaserBeamUpdate();  // zapping
        auto laser = ball->Laser;
        auto glow = ball->LaserFlash;
        if (how == 0) ball->FakeCollision(ship.get(), 150);      // shot down
        if (how == 1) ball->Remove();                            // nuked
        if (how == 2) ClearSprites(0, &Layer(kActorsLayer), 1);  // the level's scene cleared
        EXPECT_TRUE(ball->Gone());
        EXPECT_FALSE(ball->Laser);
        EXPECT_FALSE(ball->LaserFlash);
        EXPECT_FALSE(Layer(kActorsLayer).Spritelist.Contains(laser));
        EXPECT_FALSE(Layer(kActorsLayer).Spritelist.Contains(glow));
        EXPECT_EQ(laser->Enabled, 0);
        EXPECT_EQ(glow->Enabled, 0);
        if (how == 2) {
            ship->AddLast(&Layer(kActorsLayer));
            ship->Enabled = 1;
        }
    }
}

// A pod lost to a pod sucker and one shot while still to be saved each call GameRound balls; the
// level cannot end until they are spawned and killed.
TEST_F(BallTest, TheBallsALostPodCallsInComeAndOnceKilledLetTheLevelEnd) {
    RegisterPods();
    Transporter->SetPosition(500, 0);  // out of the way (its images are stand-ins of nothing)
    SpriteImageNames["pod"] = SolidImage(24, 32, 9);
    SpriteImageNames["pos"] = SolidImage(8, 8);
    SpriteImageNames["suc"] = SolidImage(48, 48, 24);
    PodList.Clear();
    GameRound = 2;
    ship->CollisionEnabled = 0;  // the balls hunt it; it is not to die of them here
    engine->SpriteCountdown = 0;
    const float ground = float(playfield->Height - 123);

    LevelObjects.Pods(2);
    auto lost = PodList.First();
    auto shot = PodList.Last();
    lost->SetPosition(1500, ground);
    shot->SetPosition(4500, ground);
    ASSERT_EQ(PodsOut, 2);

    // A pod sucker grabs the first pod and carries it off above the top zone.
    auto sucker = std::static_pointer_cast<TPodSucker>(EnemySpawners[kPodSucker].Create());
    sucker->AddLast();
    sucker->SetCollisionName("Attacker");
    sucker->SetPosition(lost->x, 580);
    sucker->ArrivalSize = 0;
    sucker->Flags = TPodSucker::kDiving;
    int updates = 0;
    while (!lost->Lost() && updates++ < 3000) Step();
    ASSERT_TRUE(lost->Lost());
    EXPECT_EQ(LevelParameters->BallMax, 2);
    sucker->FakeCollision(ship.get(), sucker->Stamina);
    lost->FakeCollision(ship.get(), lost->Stamina);
    // The second is shot while still to be saved.
    shot->FakeCollision(ship.get(), shot->Stamina);
    EXPECT_EQ(LevelParameters->BallMax, 4);
    EXPECT_EQ(PodsOut, 0);
    EXPECT_EQ(engine->SpriteCountdown, 4);
    EXPECT_EQ(ReadyForNextPhase(0), 0);

    // The spawn tick brings all four through the air gates; they arrive and hunt.
    updates = 0;
    while (LevelParameters->BallMax > 0 && updates++ < 5000) {
        SpawnTick();
        Step();
    }
    ASSERT_EQ(LevelParameters->BallMax, 0);
    Step(150);
    std::vector<std::shared_ptr<TBall>> balls;
    for (const auto& s : Layer(kActorsLayer).Spritelist)
        if (auto ball = std::dynamic_pointer_cast<TBall>(s)) balls.push_back(ball);
    ASSERT_EQ(balls.size(), 4u);
    EXPECT_EQ(EnemiesAlive(kBall), 4);
    for (const auto& ball : balls) {
        EXPECT_EQ(ball->ArrivalSize, 0.0f);
        EXPECT_EQ(ball->Enabled, 1);
    }
    EXPECT_EQ(ReadyForNextPhase(0), 0);

    for (const auto& ball : balls) ball->FakeCollision(ship.get(), 150);
    EXPECT_EQ(EnemiesAlive(kBall), 0);
    EXPECT_EQ(engine->SpriteCountdown, 0);
    EXPECT_EQ(ReadyForNextPhase(0), 1);
}

}  // namespace
