// The tank: its spawn at a ground gate with its gun, the drive toward its own point near the ship
// with dust while slow, the gun's frame table and where and when it fires, its bullet and muzzle
// flash, and the pair that goes down together and counts once.
#include "game/enemies/tank.h"
#include "framework/scene/particles.h"
#include "game/world/resources.h"
#include "tests/support/enemy_fixture.h"

#include <cmath>

namespace {

using enemytest::SolidImage;

// Fixture for all tank tests on top of the shared enemy test base. Its two finders scan the actors
// layer in list order and return the first bullet or flash found, or null, so they suit tests that
// expect at most one of each.
class TankTest : public enemytest::EnemyTest {
protected:
    // A tank with its gun at (x, y), arrived and active, standing still unless a test lets it drive.
    std::shared_ptr<TTank> PlaceTank(float x, float y) {
        auto tank = Place<TTank>(kTank, x, y);
        tank->MountGun();
        // With acceleration and speed at zero the tank stays exactly where it was placed, so
        // aiming, range and sound checks see fixed distances to the ship.
        tank->Acceleration = 0;
        tank->Speed = 0;
        return tank;
    }
    int Bullets() { return CountClass<TTankBullit>(); }
    std::shared_ptr<TTankBullit> Bullet() {
        for (const auto& s : Layer(kActorsLayer).Spritelist)
            if (auto b = std::dynamic_pointer_cast<TTankBullit>(s)) return b;
        return nullptr;
    }
    std::shared_ptr<TTankSpark> Flash() {
        for (const auto& s : Layer(kActorsLayer).Spritelist)
            if (auto f = std::dynamic_pointer_cast<TTankSpark>(s)) return f;
        return nullptr;
    }
};

// ---- Aiming --------------------------------------------------------------------------------------

struct AimRow {
    const char* name;
    // The ship stands at (3000, 400), so a positive dx puts the tank to the ship's right.
    float dx, dy;  // the tank's place relative to the ship (3000, 400)
    // Folded into 0 to 180: directions below the horizontal are mirrored onto the upper half, as
    // the straight-below and just-below rows show.
    int angle;     // folded direction from the ship to the tank
    // The rows fit frame = 35 - angle / 5 in integers, e.g. 45 gives 35 - 9 = 26 and 179 gives 35
    // - 35 = 0; an angle of 180 is the one row with -1.
    int frame;     // -1: the gun keeps its frame and the tank holds its fire
};

// Each row's name is also its test name; the 4 and 5 rows sit just either side of the step from
// frame 35 to 34.
const AimRow kAims[] = {
    {"ShipLevelOnTheLeft", 300, 0, 0, 35},
    {"ShipJustAboveOnTheLeft", 500, 39.35f, 4, 35},  // 4.5 degrees
    {"FiveDegrees", 500, 48.15f, 5, 34},             // 5.5 degrees
    {"ShipUpLeft", 300, 300, 45, 26},
    {"ShipStraightAbove", 0, 300, 90, 17},
    {"ShipStraightBelow", 0, -300, 90, 17},  // mirrored onto the upper half
    {"ShipUpRight", -300, 300, 135, 8},
    {"ShipJustAboveOnTheRight", -500, 5, 179, 0},
    {"ShipJustBelowOnTheRight", -500, -5, 179, 0},  // -179 becomes 181, mirrored to 179
    {"ShipLevelOnTheRight", -300, 0, 180, -1},
};

class TankAim : public TankTest, public ::testing::WithParamInterface<AimRow> {};

TEST_P(TankAim, TheGunFrameFollowsTheShipAndTheBulletLeavesByThatFrame) {
    const AimRow& row = GetParam();
    Audible(ShootSound);
    // The aim angle is checked on its own first, tank position before ship position, so a wrong
    // frame can be told apart from a wrong angle.
    EXPECT_EQ(GunAimAngle(3000 + row.dx, 400 + row.dy, 3000, 400), row.angle);
    auto tank = PlaceTank(3000 + row.dx, 400 + row.dy);
    auto gun = tank->Gun();
    ASSERT_TRUE(gun);
    // Frame 30 matches no row's frame, so a gun that does not turn is seen keeping it.
    gun->FramePointer = 30;
    // One update turns the gun and, with the ship well inside 800 px, fires.
    tank->Update();

    if (row.frame < 0) {
        EXPECT_EQ(gun->FramePointer, 30);
        EXPECT_EQ(Bullets(), 0);
        EXPECT_FALSE(Flash());
        EXPECT_TRUE(Sounds().empty());
        return;
    }
    EXPECT_EQ(gun->FramePointer, row.frame);
    ASSERT_EQ(Bullets(), 1);
    auto bullet = Bullet();
    // The bullet's heading comes from the gun frame alone, 4 degrees a frame: frame 26 gives 340 -
    // 104 = 236 degrees, and its step per update is 14 px along that heading.
    EXPECT_FLOAT_EQ(bullet->Rotation, float(340 - 4 * row.frame));
    EXPECT_NEAR(bullet->OffsetX, std::cos((340 - 4 * row.frame) * M_PI / 180) * 14, 1e-3);
    EXPECT_NEAR(bullet->OffsetY, std::sin((340 - 4 * row.frame) * M_PI / 180) * 14, 1e-3);
    // At the muzzle, 36 px from the gun's centre (5 px lower), without a slide from there.
    const double out = (row.angle + 179) * M_PI / 180;
    EXPECT_NEAR(bullet->x, tank->x + std::cos(out) * 36, 1e-3);
    EXPECT_NEAR(bullet->y, tank->y + 5 + std::sin(out) * 36, 1e-3);
    // Previous position equal to the current one means the bullet is not drawn sliding in from
    // elsewhere on its first frame.
    EXPECT_EQ(bullet->PreviousX, bullet->x);
    EXPECT_EQ(bullet->PreviousY, bullet->y);
    EXPECT_TRUE(Flash());
    ASSERT_EQ(Sounds().size(), 1u);
    EXPECT_FLOAT_EQ(Sounds()[0].Rate, 0.25f);
    // Pan follows the side: +1 when the tank is right of or level with the ship, -1 when left.
    EXPECT_FLOAT_EQ(Sounds()[0].Pan, row.dx >= 0 ? 1.0f : -1.0f);
    // Loudest 0.75, 0.1 less for every full 200 px between the tank and the ship.
    EXPECT_NEAR(Sounds()[0].Volume, 0.75f - 0.1f * float(int(std::fabs(row.dx) / 200)), 1e-6);
    // The next shot waits at least 5 and fewer than 40 updates.
    EXPECT_GE(tank->FireDelay, 5);
    EXPECT_LT(tank->FireDelay, 40);
}

INSTANTIATE_TEST_SUITE_P(Angles, TankAim, ::testing::ValuesIn(kAims),
                         [](const auto& info) { return std::string(info.param.name); });

// Each case places a fresh tank 700 px down and to the side of the ship, changing one condition at
// a time.
TEST_F(TankTest, ItFiresOnlyOnceArrivedWithTheShipWithin800PixelsAndItsDelayRunOut) {
    struct Case {
        const char* name;
        float dx;
        bool arrived;
        int delay;
        bool fires;
    } cases[] = {
        {"in range", 799, true, 0, true},       {"in range on the left", -799, true, 0, true},
        {"800 px away", 800, true, 0, false},   {"still arriving", 300, false, 0, false},
        {"delay running", 300, true, 3, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto tank = PlaceTank(3000 + c.dx, 700);
        tank->FireDelay = c.delay;
        if (!c.arrived) {
            // An arrival size of 1 with half scale makes the tank one that is still growing in.
            tank->ArrivalSize = 1;
            tank->ScaleX = tank->ScaleY = 0.5f;
        }
        tank->Update();
        EXPECT_EQ(Bullets(), c.fires ? 1 : 0);
        // Out of range or arriving the delay stands; in range it counts down.
        if (c.delay > 0) {
            EXPECT_EQ(tank->FireDelay, c.delay - 1);
        }
        // Bullets and flashes from this case are removed, and the tank killed, so the next case
        // counts from zero.
        for (const auto& s : Layer(kActorsLayer).Spritelist)
            if (dynamic_cast<TTankBullit*>(s.get()) || dynamic_cast<TTankSpark*>(s.get())) s->Remove();
        tank->Kill();
    }
}

// ---- Driving -------------------------------------------------------------------------------------

TEST_F(TankTest, ItDrivesTowardItsOwnPointNearTheShipWithDustOnlyWhileSlow) {
    auto tank = PlaceTank(2000, 613);
    // With inaccuracy 200 the tank's own point is at 3200, 200 px right of the ship.
    tank->Inaccuracy = 200;
    tank->Acceleration = 0.15f;
    tank->Speed = 5;
    // Gives the dust particles an image to be drawn with.
    ParticleImage = SolidImage(8, 8);
    auto dust = [&] { return CountClass<mTParticle>(); };

    // Left of 3200: rightward, the wheels turning backward through their frames.
    tank->FramePointer = 10;
    tank->FrameSkip = 0;
    int updates = 0, dusty = 0;
    // Runs until the tank reaches full speed; the cap of 100 keeps a tank that never accelerates
    // from looping forever.
    while (tank->OffsetX < 5 && updates < 100) {
        const int before = dust();
        tank->Update();
        ++updates;
        const float speed = std::fabs(tank->OffsetX);
        // Move() left OffsetX as the dust test saw it.
        EXPECT_EQ(dust() - before, speed < 4 ? 2 : 0) << "update " << updates;
        if (speed < 4) ++dusty;
    }
    EXPECT_EQ(updates, 34);             // 0.15 a step to 5.1
    EXPECT_EQ(dusty, 26);               // below 4 until 26 x 0.15 = 3.9
    EXPECT_EQ(tank->FramePointer, 17);  // a frame every second update: 10 down to 0, 23 down to 17
    EXPECT_NEAR(tank->OffsetX, 0.15f * 34, 1e-4);
    // At full speed it stops accelerating and raises no dust.
    const int before = dust();
    tank->Update();
    // Already past its top speed of 5, it keeps 5.1 and does not accelerate further.
    EXPECT_NEAR(tank->OffsetX, 0.15f * 34, 1e-4);
    EXPECT_EQ(dust(), before);

    // Past its point it brakes and turns back.
    tank->x = 3300;
    tank->Update();
    // Braking takes one acceleration step off: 5.1 - 0.15 = 4.95.
    EXPECT_NEAR(tank->OffsetX, 0.15f * 33, 1e-5);
    // The gun is moved onto the tank on each update, including a braking one.
    EXPECT_EQ(tank->Gun()->x, tank->x);
    EXPECT_EQ(tank->Gun()->y, tank->y);
}

TEST_F(TankTest, DustRisesFromBothWheelsAndStopsAtTheParticleLimit) {
    auto tank = PlaceTank(2000, 613);
    tank->Acceleration = 0.1f;
    tank->Speed = 5;
    ParticleImage = SolidImage(8, 8);
    // At 0.1 after one update the tank is below 4, so one update raises dust.
    tank->Update();
    std::vector<mTParticle*> puffs;
    for (const auto& s : Layer(kActorsLayer).Spritelist)
        if (auto* p = dynamic_cast<mTParticle*>(s.get())) puffs.push_back(p);
    ASSERT_EQ(puffs.size(), 2u);
    // The puffs rise 20 px either side of the tank's centre, truncated, and 46 px below it.
    EXPECT_EQ(puffs[0]->x, float(std::trunc(2000 - 20)));
    EXPECT_EQ(puffs[1]->x, float(std::trunc(2000 + 20)));
    for (auto* p : puffs) {
        EXPECT_EQ(p->y, 613 + 46);
        // Each puff lives between 1 and 14 updates.
        EXPECT_GE(p->Enabled, 1);
        EXPECT_LT(p->Enabled, 15);
        EXPECT_EQ(p->Red, 128);
        EXPECT_FLOAT_EQ(p->OffsetAlpha, -0.02f);
        EXPECT_EQ(p->ParticleCount, 1);
        EXPECT_LT(p->OffsetY, 0.0f);  // upward
    }
    EXPECT_EQ(engine->ParticleCounter, 2);
    // With the engine's particle counter at its limit, an update adds no dust.
    engine->ParticleCounter = ParticleLimit;
    tank->Update();
    EXPECT_EQ(CountClass<mTParticle>(), 2);
}

TEST_F(TankTest, TwoTanksForTheSameShipStopAtDifferentPlaces) {
    Scroll(11).SpriteRealOffsetX = 1000;
    auto first = Spawn<TTank>(kTank);
    auto second = Spawn<TTank>(kTank);
    ASSERT_TRUE(first && second);
    // Two draws from the random source give different offsets, so two tanks do not park on one
    // spot.
    EXPECT_NE(first->Inaccuracy, second->Inaccuracy);
    for (const auto& tank : {first, second}) {
        // Truncating a draw from -400 to 400 keeps the offset within -399 to 399.
        EXPECT_GE(tank->Inaccuracy, -399);
        EXPECT_LE(tank->Inaccuracy, 399);
        EXPECT_GE(tank->Acceleration, 0.1f);
        EXPECT_LT(tank->Acceleration, 0.2f);
        EXPECT_GE(tank->Speed, 4.0f);
        EXPECT_LT(tank->Speed, 6.0f);
    }
}

// ---- Spawn ---------------------------------------------------------------------------------------

TEST_F(TankTest, ItWarpsInAtAGroundGateWithItsGunAsTheCountedSprite) {
    Scroll(11).SpriteRealOffsetX = 1000;
    Scroll(11).SpriteRealOffsetY = 7;
    // The gate at the cursor decides the spawn's x; it is read before spawning.
    const int gate = GroundStargateOrder[std::size_t(GroundStargateCursor)];
    // Resetting the random source before spawning and again before the replay makes both draw the
    // same numbers in the same order: x jitter, inaccuracy, acceleration, speed.
    platform::ResetRandomForTests();
    auto tank = Spawn<TTank>(kTank);
    ASSERT_TRUE(tank);

    platform::ResetRandomForTests();
    // The x is the gate's x plus the scroll offset of 1000 plus up to 75 px either way, truncated.
    const int x = TruncToInt(double(GroundStargateX[std::size_t(gate)]) + 1000 + platform::Rnd(-75, 75));
    const int inaccuracy = TruncToInt(platform::Rnd(-400, 400));
    const float acceleration = float(platform::Rnd(0.1, 0.2));
    const float speed = float(platform::Rnd(4, 6));
    EXPECT_EQ(tank->x, float(x));
    EXPECT_EQ(tank->y, float(613 + 7));
    EXPECT_EQ(tank->Inaccuracy, inaccuracy);
    EXPECT_FLOAT_EQ(tank->Acceleration, acceleration);
    EXPECT_FLOAT_EQ(tank->Speed, speed);
    EXPECT_EQ(tank->SpriteImage, GameSpriteImage("tnk"));
    EXPECT_EQ(tank->Stamina, 100);
    EXPECT_EQ(tank->AllowDestructionByPartners, 1);
    EXPECT_EQ(tank->AllowOutroByPartners, 1);
    EXPECT_TRUE(tank->Partner.empty());

    auto gun = tank->Gun();
    ASSERT_TRUE(gun);
    EXPECT_EQ(gun->x, tank->x);
    EXPECT_EQ(gun->y, tank->y);
    EXPECT_EQ(gun->SpriteImage, GameSpriteImage("top"));
    EXPECT_EQ(gun->Stamina, 100);
    EXPECT_EQ(gun->Points, 1);
    EXPECT_EQ(gun->CollisionName, "Attacker");
    EXPECT_EQ(gun->VisibleOnRadar, 1);
    // The gun stays waiting 125 updates, at scale 0, while the gate opens.
    EXPECT_EQ(gun->Enabled, 125);
    EXPECT_EQ(gun->ScaleX, 0.0f);
    EXPECT_EQ(gun->ArrivalSize, 1.0f);
    EXPECT_EQ(gun->AllowDestructionByPartners, 1);
    EXPECT_EQ(gun->AllowOutroByPartners, 0);
    EXPECT_TRUE(engine->Collisionlist.Contains(gun));
    EXPECT_TRUE(engine->Collisionlist.Contains(tank));
    // The pair counts once, through the gun.
    EXPECT_EQ(gun->Countdown, 1);
    EXPECT_EQ(tank->Countdown, 0);
    EXPECT_TRUE(tank->Partnerlist.Contains(gun));
    EXPECT_TRUE(std::static_pointer_cast<TTankGun>(gun)->Tank.Is(tank.get()));
    // The gun is drawn over the tank.
    int order = 0, tankAt = -1, gunAt = -1;
    for (const auto& s : Layer(kActorsLayer).Spritelist) {
        if (s == tank) tankAt = order;
        if (s == gun) gunAt = order;
        ++order;
    }
    EXPECT_LT(tankAt, gunAt);
    // The gate on layer 9, sized to the wheels' image.
    ASSERT_EQ(CountClass<mTStargate>(9), 1);
    for (const auto& s : Layer(kGatesLayer).Spritelist)
        if (dynamic_cast<mTStargate*>(s.get())) {
            // The gate is scaled by 96 / 112 to match the wheels' image.
            EXPECT_FLOAT_EQ(s->ScaleX, 96.0f / 112.0f);
        }

    // Both grow in together once the gate has opened.
    Step(125);
    EXPECT_FLOAT_EQ(tank->ScaleX, 0.05f);
    EXPECT_FLOAT_EQ(gun->ScaleX, 0.05f);
}

// ---- The pair's death ----------------------------------------------------------------------------

TEST_F(TankTest, ShootingTheTankOrItsGunTakesBothDownCountedOnce) {
    Audible(Explosion1Sound);
    // Four ways to end the pair: either part hit, the gun hit then the tank, or the tank removed
    // outright.
    enum Shot { kTankShot, kGunShot, kGunThenTank, kNuked };
    for (Shot shot : {kTankShot, kGunShot, kGunThenTank, kNuked}) {
        SCOPED_TRACE(int(shot));
        // Sound channels are cleared so each case sees only its own sounds.
        StopSfxChannels();
        auto tank = PlaceTank(3100, 613);
        auto gun = tank->Gun();
        // Counts taken before the hit, so each case is measured by its own difference.
        const int counted = engine->SpriteCountdown;
        const int explosions = CountClass<TExplosion>();
        const int score = ship->ScoreBoard;
        switch (shot) {
            case kTankShot: tank->FakeCollision(ship.get(), 100); break;
            case kGunShot: gun->FakeCollision(ship.get(), 100); break;
            case kGunThenTank:
                gun->FakeCollision(ship.get(), 100);
                tank->FakeCollision(ship.get(), 100);
                break;
            // Removing the tank still takes the gun and counts the pair down once, but gives no
            // explosion, sound or score.
            case kNuked: tank->Remove(); break;
        }
        EXPECT_EQ(tank->Enabled, 0);
        EXPECT_EQ(gun->Enabled, 0);
        EXPECT_FALSE(Layer(kActorsLayer).Spritelist.Contains(tank));
        EXPECT_FALSE(Layer(kActorsLayer).Spritelist.Contains(gun));
        EXPECT_FALSE(engine->Collisionlist.Contains(gun));
        // Whichever path ends the pair, the countdown drops by exactly one.
        EXPECT_EQ(engine->SpriteCountdown, counted - 1);
        // One explosion and one bang, the tank's, whichever part was hit; none when nuked.
        EXPECT_EQ(CountClass<TExplosion>() - explosions, shot == kNuked ? 0 : 1);
        EXPECT_EQ(Sounds().size(), shot == kNuked ? 0u : 1u);
        if (!Sounds().empty()) {
            EXPECT_FLOAT_EQ(Sounds()[0].Rate, 1.0f);
        }
        EXPECT_EQ(ship->ScoreBoard, score + (shot == kNuked ? 0 : 1));
    }
}

TEST_F(TankTest, APairDroppedWithoutBeingRemovedIsNotKeptAliveByItsOwnLinks) {
    // Only weak pointers are kept, so the test itself holds neither sprite alive.
    std::weak_ptr<TTank> tank;
    std::weak_ptr<TQuellarSprite> gun;
    {
        auto placed = PlaceTank(2000, 613);
        tank = placed;
        gun = placed->Gun();
    }
    ASSERT_FALSE(gun.expired());
    // Clearing both lists drops every reference from outside the pair; the links between tank and
    // gun must not keep them alive.
    Layer(kActorsLayer).Spritelist.Clear();
    engine->Collisionlist.Clear();
    EXPECT_TRUE(tank.expired());
    EXPECT_TRUE(gun.expired());
}

// ---- Bullet and flash ----------------------------------------------------------------------------

TEST_F(TankTest, ABulletThatIsNotShotDownFadesOutInAbout80Updates) {
    // Heading 0 degrees at (1000, 300), 14 px per update.
    auto bullet = TTankBullit::Setup(0, 1000, 300, 14);
    EXPECT_EQ(bullet->SpriteImage, GameSpriteImage("las"));
    EXPECT_EQ(bullet->Stamina, 8);
    EXPECT_EQ(bullet->Blend, 4);
    EXPECT_FLOAT_EQ(bullet->ScaleX, 0.75f);
    EXPECT_EQ(bullet->CollisionName, "Attacker");
    EXPECT_TRUE(engine->Collisionlist.Contains(bullet));
    int updates = 0;
    // The cap of 200 stops the loop if the bullet never fades.
    while (bullet->Enabled != 0 && updates < 200) {
        bullet->Update();
        ++updates;
    }
    EXPECT_GE(updates, 80);
    EXPECT_LE(updates, 82);
    // It has moved 14 px each update along 0 degrees until gone.
    EXPECT_NEAR(bullet->x, 1000 + 14 * updates, 1e-2);
    EXPECT_FALSE(Layer(kActorsLayer).Spritelist.Contains(bullet));
}

TEST_F(TankTest, ABulletShotDownExplodesWithoutParticles) {
    Audible(Explosion1Sound);
    auto bullet = TTankBullit::Setup(90, 3100, 300, 14);
    // A hit of 8 matches the bullet's stamina of 8.
    bullet->FakeCollision(ship.get(), 8);
    EXPECT_EQ(bullet->Enabled, 0);
    EXPECT_EQ(CountClass<TExplosion>(), 1);
    EXPECT_EQ(CountClass<mTParticle>(), 0);
    ASSERT_EQ(Sounds().size(), 1u);
    EXPECT_FLOAT_EQ(Sounds()[0].Rate, 1.2f);
    EXPECT_NEAR(Sounds()[0].Volume, 0.4f, 1e-6);
}

TEST_F(TankTest, TheMuzzleFlashSitsAtTheMuzzleOfTheGunsFrameAndFades) {
    struct Case {
        int frame, dx, dy;
    } cases[] = {{0, 44, 2}, {5, 33, -10}, {17, 0, -23}, {18, -3, -21}, {35, -45, 5}, {36, 0, 0}};
    auto tank = PlaceTank(2000, 600);
    auto gun = tank->Gun();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.frame);
        gun->FramePointer = c.frame;
        auto flash = TTankSpark::Spark(gun.get());
        ASSERT_TRUE(flash);
        EXPECT_EQ(flash->x, 2000.0f + float(c.dx));
        EXPECT_EQ(flash->y, 600.0f + float(c.dy));
        EXPECT_EQ(flash->PreviousX, flash->x);
        EXPECT_EQ(flash->Blend, 4);
        EXPECT_EQ(flash->SpriteImage, GameSpriteImage("spa"));
        // The flash does not collide.
        EXPECT_FALSE(engine->Collisionlist.Contains(flash));
        // The first update already ran at once: 0.75 - 0.1.
        EXPECT_NEAR(flash->Alpha, 0.65f, 1e-6);
        // It follows the gun while it fades, and goes once its alpha has run out.
        gun->x += 10;
        flash->Update();
        EXPECT_EQ(flash->x, 2010.0f + float(c.dx));
        gun->x -= 10;
        // Two updates have run by now: the one inside Spark and the one above.
        int updates = 2;
        while (flash->Enabled != 0 && updates < 50) {
            flash->Update();
            ++updates;
        }
        EXPECT_EQ(updates, 9);  // 0.75 falls through 0.05 to below 0 in 8 updates, gone in the 9th
        // When it fades, the flash ends with no live link to the gun.
        EXPECT_TRUE(flash->Partner.empty() || !flash->Partner[0]);
    }
    // Without a gun there is no flash.
    EXPECT_EQ(TTankSpark::Spark(nullptr), nullptr);
}

TEST_F(TankTest, AFlashWhoseGunIsGoneStaysWhereItWasAndFades) {
    auto tank = PlaceTank(2000, 600);
    auto gun = tank->Gun();
    gun->FramePointer = 0;
    auto flash = TTankSpark::Spark(gun.get());
    // Killing the tank also takes away its gun.
    tank->Kill();
    EXPECT_FALSE(tank->Gun());
    flash->Update();
    // It keeps frame 0's muzzle place, 44 px right, and goes on fading: 0.65 - 0.1 = 0.55.
    EXPECT_EQ(flash->x, 2044.0f);
    EXPECT_NEAR(flash->Alpha, 0.55f, 1e-6);
}

}  // namespace
