// The cannon: its spawn on its foot at a ground gate, the barrel frame from the angle to the ship,
// when it fires the tank's bullet with the muzzle flash, and the foot that stays when it is gone.
#include "game/enemies/cannon.h"
#include "game/enemies/tank.h"
#include "game/world/resources.h"
#include "tests/support/enemy_fixture.h"

#include <cmath>

namespace {

using enemytest::SolidImage;

// Adds cannon helpers to the enemy fixture: a cannon placed as already standing, and lookups for
// the tank bullets and sparks its shots leave on the actors' layer.
class CannonTest : public enemytest::EnemyTest {
protected:
    // An arrived cannon at (x, y) on an arrived foot.
    std::shared_ptr<TCannon> PlaceCannon(float x, float y) {
        auto cannon = Place<TCannon>(kCannon, x, y);
        // The foot is only touched when Foot() returns one. Enabled 1, ArrivalSize 0 and scale 1
        // are the opposite of the warp-in start checked below (125, 1, 0), so the foot stands at
        // once.
        if (auto foot = cannon->Foot()) {
            foot->Enabled = 1;
            foot->ArrivalSize = 0;
            foot->ScaleX = foot->ScaleY = 1;
        }
        return cannon;
    }
    int Bullets() { return CountClass<TTankBullit>(); }
    std::shared_ptr<TTankBullit> Bullet() {
        for (const auto& s : Layer(kActorsLayer).Spritelist)
            if (auto b = std::dynamic_pointer_cast<TTankBullit>(s)) return b;
        return nullptr;
    }
    // Removes every bullet and spark so the next case of a loop counts from none.
    void ClearShots() {
        for (const auto& s : Layer(kActorsLayer).Spritelist)
            if (dynamic_cast<TTankBullit*>(s.get()) || dynamic_cast<TTankSpark*>(s.get())) s->Remove();
    }
};

TEST_F(CannonTest, ItWarpsInOnItsFootAtAGroundGate) {
    Scroll(11).SpriteRealOffsetX = 1000;
    Scroll(11).SpriteRealOffsetY = 9.5f;
    const int gate = GroundStargateOrder[std::size_t(GroundStargateCursor)];
    // Resetting the random source before the spawn and again before the expected value makes
    // Rnd(-75, 75) replay the same draw. The expected x is then the gate's x, plus the scroll's
    // 1000, plus that draw.
    platform::ResetRandomForTests();
    auto cannon = Spawn<TCannon>(kCannon);
    ASSERT_TRUE(cannon);
    platform::ResetRandomForTests();
    const int x = TruncToInt(double(GroundStargateX[std::size_t(gate)]) + 1000 + platform::Rnd(-75, 75));
    // Worked: 632 + 9.5 truncates to 641, so the foot is expected at 657 and the barrel 37 higher
    // at 620.
    const int y = TruncToInt(632 + 9.5);

    auto foot = cannon->Foot();
    ASSERT_TRUE(foot);
    EXPECT_TRUE(dynamic_cast<TStargatePart*>(foot.get()));
    EXPECT_EQ(foot->x, float(x));
    EXPECT_EQ(foot->y, float(y + 16));
    EXPECT_EQ(foot->SpriteImage, GameSpriteImage("rls"));
    EXPECT_EQ(foot->VisibleOnRadar, 1);
    EXPECT_EQ(foot->Invincible, 1);
    EXPECT_EQ(foot->Trackable, 0);
    EXPECT_EQ(foot->CollisionName, "Attacker");
    EXPECT_TRUE(engine->Collisionlist.Contains(foot));
    EXPECT_EQ(foot->ArrivalSize, 1.0f);
    EXPECT_EQ(foot->ScaleX, 0.0f);
    EXPECT_EQ(foot->Enabled, 125);
    // Only the barrel carries Countdown 1; the foot's 0 agrees with the engine's count dropping by
    // just one when the barrel is destroyed later.
    EXPECT_EQ(foot->Countdown, 0);

    EXPECT_EQ(cannon->x, float(x));
    EXPECT_EQ(cannon->y, float(y + 16 - 37));
    EXPECT_EQ(cannon->SpriteImage, GameSpriteImage("top"));
    EXPECT_EQ(cannon->Stamina, 100);
    EXPECT_EQ(cannon->Countdown, 1);
    EXPECT_EQ(cannon->Enabled, 125);
    EXPECT_EQ(cannon->Partner.size(), 1u);
    // The foot is drawn under the barrel.
    int order = 0, footAt = -1, cannonAt = -1;
    for (const auto& s : Layer(kActorsLayer).Spritelist) {
        if (s == foot) footAt = order;
        if (s == cannon) cannonAt = order;
        ++order;
    }
    EXPECT_LT(footAt, cannonAt);
    // Its gate keeps the gate's own size.
    for (const auto& s : Layer(kGatesLayer).Spritelist)
        if (dynamic_cast<mTStargate*>(s.get())) {
            EXPECT_FLOAT_EQ(s->ScaleX, 1.0f);
        }

    // Growing in, the foot keeps to the barrel's foot line.
    Step(126);
    // 126 steps in, both parts stand at a tenth of full size, so the foot sits 3.7 pixels below
    // the barrel instead of 37.
    EXPECT_FLOAT_EQ(cannon->ScaleX, 0.1f);
    EXPECT_FLOAT_EQ(foot->y, cannon->y + 37 * 0.1f);
    EXPECT_FLOAT_EQ(foot->ScaleX, 0.1f);
}

// One aiming case: where the cannon stands against the ship, and the frame expected after one
// update.
struct AimRow {
    const char* name;
    float dx, dy;  // the cannon's place relative to the ship (3000, 400)
    int frame;     // -1: the barrel keeps its frame
};

// Frames run 35, 26, 17, 8 as the ship moves from level left over the top to up right, 9 frames
// per 45 degrees, reaching 0 near level right. A ship exactly level on the right leaves the frame
// as it was.
const AimRow kAims[] = {
    {"ShipLevelOnTheLeft", 300, 0, 35}, {"ShipUpLeft", 300, 300, 26},         {"ShipStraightAbove", 0, 211, 17},
    {"ShipUpRight", -300, 300, 8},      {"ShipNearlyLevelRight", -400, 3, 0}, {"ShipLevelOnTheRight", -300, 0, -1},
};

class CannonAim : public CannonTest, public ::testing::WithParamInterface<AimRow> {};

TEST_P(CannonAim, TheBarrelFrameFollowsTheShip) {
    const AimRow& row = GetParam();
    auto cannon = PlaceCannon(3000 + row.dx, 400 + row.dy);
    // Starting from 30, a frame no row expects, lets a row with -1 tell an unchanged frame from a
    // new one.
    cannon->FramePointer = 30;
    cannon->FireDelay = 10;  // aiming only
    cannon->Update();
    EXPECT_EQ(cannon->FramePointer, row.frame < 0 ? 30 : row.frame);
    EXPECT_EQ(Bullets(), 0);
}

INSTANTIATE_TEST_SUITE_P(Angles, CannonAim, ::testing::ValuesIn(kAims),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CannonTest, ItFiresTheTanksBulletAtTheShipWithin500PixelsAndAboveTheGroundZone) {
    Audible(ShootSound);
    struct Case {
        const char* name;
        float dx;     // the cannon relative to the ship
        float shipY;  // the cannon stands at y 611
        bool arrived;
        int delay;
        bool fires;
    } cases[] = {
        {"straight below", 0, 400, true, 0, true},   {"499 right", 499, 400, true, 0, true},
        {"500 right", 500, 400, true, 0, false},     {"499 left", -499, 400, true, 0, true},
        {"500 left", -500, 400, true, 0, false},     {"ship at 583", 200, 583, true, 0, true},
        {"ship at 584", 200, 584, true, 0, false},   {"arriving", 200, 400, false, 0, false},
        {"delay running", 200, 400, true, 4, false},
    };
    // The boundaries come in pairs. The horizontal distance must be under 500: 499 fires and 500
    // does not. The ship must be at y 583 or smaller, at least 28 over the cannon at 611. An
    // arriving cannon or a running delay does not fire.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StopSfxChannels();
        ship->SetPosition(3000, c.shipY);
        auto cannon = PlaceCannon(3000 + c.dx, 611);
        cannon->FireDelay = c.delay;
        if (!c.arrived) {
            cannon->ArrivalSize = 1;
            cannon->ScaleX = cannon->ScaleY = 0.5f;
        }
        // This reset and the one before the check make Rnd(5, 40) replay the first draw after the
        // reset, which the test takes as the new fire delay.
        platform::ResetRandomForTests();
        cannon->Update();
        ASSERT_EQ(Bullets(), c.fires ? 1 : 0);
        // A running delay only counts down by one: 4 becomes 3.
        if (c.delay > 0) {
            EXPECT_EQ(cannon->FireDelay, c.delay - 1);
        }
        if (c.fires) {
            platform::ResetRandomForTests();
            EXPECT_EQ(cannon->FireDelay, TruncToInt(platform::Rnd(5, 40)));
            const int a = GunAimAngle(cannon->x, cannon->y, ship->x, ship->y);
            auto bullet = Bullet();
            // Rotation comes from the frame: frame 17 gives 340 - 68 = 272.
            EXPECT_FLOAT_EQ(bullet->Rotation, float(340 - 4 * cannon->FramePointer));
            // The bullet starts 36 pixels from the cannon along the aim angle plus 179 degrees, 5
            // lower in y, and its previous place is set to the same point.
            EXPECT_NEAR(bullet->x, cannon->x + std::cos((a + 179) * M_PI / 180) * 36, 1e-3);
            EXPECT_NEAR(bullet->y, cannon->y + 5 + std::sin((a + 179) * M_PI / 180) * 36, 1e-3);
            EXPECT_EQ(bullet->PreviousX, bullet->x);
            EXPECT_EQ(bullet->PreviousY, bullet->y);
            EXPECT_EQ(CountClass<TTankSpark>(), 1);
            ASSERT_EQ(Sounds().size(), 1u);
            EXPECT_FLOAT_EQ(Sounds()[0].Rate, 0.25f);
            // Volume drops 0.1 per whole 200 pixels of horizontal distance. For 499, int(2.495) =
            // 2 gives 0.55; straight below gives 0.75.
            EXPECT_NEAR(Sounds()[0].Volume, 0.75f - 0.1f * float(int(std::fabs(c.dx) / 200)), 1e-6);
        }
        if (c.name == std::string("straight below")) {
            EXPECT_EQ(cannon->FramePointer, 17);
            EXPECT_FLOAT_EQ(Bullet()->Rotation, 272.0f);
        }
        ClearShots();
        cannon->Remove();
    }
}

TEST_F(CannonTest, ItsFootCannotBeHurtAndStaysWhereItStandsWhenTheCannonGoes) {
    Audible(Explosion1Sound);
    auto cannon = PlaceCannon(2000, 611);
    auto foot = cannon->Foot();
    cannon->Update();
    EXPECT_EQ(foot->x, 2000.0f);
    EXPECT_EQ(foot->y, 611.0f + 37);
    // A 1000-point hit on the foot leaves both foot and barrel enabled.
    foot->FakeCollision(ship.get(), 1000);
    EXPECT_EQ(foot->Enabled, 1);
    EXPECT_EQ(cannon->Enabled, 1);

    const int counted = engine->SpriteCountdown;
    // Destroying the barrel lowers the engine's count by exactly one. The foot stays in both
    // lists, and the barrel no longer reports it.
    cannon->FakeCollision(ship.get(), 100);
    EXPECT_TRUE(cannon->Gone());
    EXPECT_EQ(engine->SpriteCountdown, counted - 1);
    EXPECT_EQ(foot->Enabled, 1);
    EXPECT_TRUE(Layer(kActorsLayer).Spritelist.Contains(foot));
    EXPECT_TRUE(engine->Collisionlist.Contains(foot));
    EXPECT_FALSE(cannon->Foot());
    Step(10);
    EXPECT_EQ(foot->x, 2000.0f);
    EXPECT_EQ(foot->y, 611.0f + 37);
    // The nuke spares it too (it cannot be hurt); the level's clear takes it.
    ClearSprites(0, &Layer(kActorsLayer), 1);
    EXPECT_FALSE(Layer(kActorsLayer).Spritelist.Contains(foot));
}

}  // namespace
