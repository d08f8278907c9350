// The flying mushroom and the hoops: their spawn values, how they move and shoot, and what their
// deaths leave behind: three circling rockets with flames, three orbiting pieces, each counted
// toward the level and each drifting the way the direction sign gave it.
#include "game/enemies/mushroom.h"
#include "framework/scene/particles.h"
#include "game/world/photon.h"
#include "platform/graphics.h"
#include "tests/support/enemy_fixture.h"

#include <cmath>
#include <vector>

namespace {

using enemytest::EnemyTest;

// Truncates Rnd's draw to an int. The tests replay the spawn's random draws with it.
int Int(double a, double b) { return TruncToInt(platform::Rnd(a, b)); }

// Gathers the layer's sprites of type T in layer order. The checks on new pieces depend on that
// order.
template <class T>
std::vector<std::shared_ptr<T>> All(mTLayer& layer) {
    std::vector<std::shared_ptr<T>> found;
    for (const auto& s : layer.Spritelist)
        if (auto t = std::dynamic_pointer_cast<T>(s)) found.push_back(t);
    return found;
}

// ---- Spawning ------------------------------------------------------------------------------------

TEST_F(EnemyTest, AMushroomAndAHoopsSpawnWithTheirValuesAndFlipTheDirectionSign) {
    // The sprite layer's X offset is 2995, as in play.
    Scroll(11).SpriteRealOffsetX = 2995;
    for (int sign : {1, -1}) {
        SCOPED_TRACE(sign);
        // Each spawn takes the direction sign and flips it.
        SpawnDirectionSign = sign;
        // The generator is reset before the spawn and again after it. The spawn's draws are then
        // replayed in the same order: the gate's two, the fire delay, s, then the rocking speed.
        platform::ResetRandomForTests();
        auto mushroom = Spawn<TFlyingMushroom>(kFlyingMushroom);
        ASSERT_TRUE(mushroom);
        platform::ResetRandomForTests();
        platform::Rnd(-75, 75);  // the gate's place
        platform::Rnd(-75, 75);
        const int fire = Int(50, 150);
        // The test expects this draw to be 1, so the rocking speed is the bare draw from [0.05,
        // 0.1).
        const int s = Int(1, 2);
        const float rock = float(platform::Rnd(0.05, 0.1)) * float(s);
        EXPECT_EQ(s, 1);
        EXPECT_EQ(mushroom->FireDelay, fire);
        EXPECT_FLOAT_EQ(mushroom->RotationOffset, rock);
        EXPECT_EQ(mushroom->Direction, float(sign));
        EXPECT_EQ(mushroom->Stamina, 50);
        EXPECT_EQ(mushroom->Enabled, 125);
        // ScaleX 0: the mushroom grows in from nothing.
        EXPECT_EQ(mushroom->ScaleX, 0);
        EXPECT_EQ(mushroom->CollisionName, "Attacker");
        EXPECT_EQ(SpawnDirectionSign, -sign);

        platform::ResetRandomForTests();
        auto hoops = Spawn<THoops>(kHoops);
        ASSERT_TRUE(hoops);
        platform::ResetRandomForTests();
        platform::Rnd(-75, 75);
        platform::Rnd(-75, 75);
        EXPECT_EQ(hoops->FireDelay, Int(50, 150));
        // Hoops takes the sign the mushroom left. With sign 1, the mushroom flips it to -1, and
        // hoops gets RotationOffset -1 and OffsetX -4 before flipping it back to 1.
        EXPECT_EQ(hoops->RotationOffset, float(-sign));
        EXPECT_EQ(hoops->OffsetX, float(-4 * sign));
        EXPECT_EQ(hoops->Stamina, 90);
        EXPECT_EQ(SpawnDirectionSign, sign);
    }
}

TEST_F(EnemyTest, TheSpawnTickBringsMushroomsAndHoopsThroughTheirGates) {
    LevelParameters->FlyingMushroomMax = 1;
    LevelParameters->HoopsMax = 1;
    // One tick brings one of each, and each comes through its own gate on layer 9.
    SpawnTick();
    EXPECT_EQ(CountClass<TFlyingMushroom>(), 1);
    EXPECT_EQ(CountClass<THoops>(), 1);
    EXPECT_EQ(CountClass<mTStargate>(9), 2);
}

// ---- Flying mushroom -----------------------------------------------------------------------------

TEST_F(EnemyTest, AMushroomShootsWhileItStillGrowsInAndRocksWithinFiveDegrees) {
    auto mushroom = Spawn<TFlyingMushroom>(kFlyingMushroom);
    ASSERT_TRUE(mushroom);
    // The mushroom is placed away from the ship, so no collision ends it during the 600 steps.
    mushroom->SetPosition(3200, 100);  // clear of the ship
    mushroom->FireDelay = 0;
    // 124 steps bring Enabled from 125 down to 1, which is when the gate opens.
    Step(124);  // the gate opens
    ASSERT_EQ(mushroom->Enabled, 1);
    ASSERT_EQ(CountClass<TPhoton>(), 0);
    // The first photon comes on the next step, while ArrivalSize is still above 0.
    Step(1);
    EXPECT_GT(mushroom->ArrivalSize, 0) << "still growing in";
    EXPECT_EQ(CountClass<TPhoton>(), 1);

    // low and high start at 0 and track the farthest rotation seen either way.
    float low = 0, high = 0;
    for (int i = 0; i < 600; ++i) {
        Step(1);
        low = std::min(low, mushroom->Rotation);
        high = std::max(high, mushroom->Rotation);
        // For example, at rotation 5 degrees with Direction 1, OffsetX is 1 + 4 × 0.0872 ≈ 1.349.
        ASSERT_NEAR(mushroom->OffsetX, mushroom->Direction + 4 * SinDeg(mushroom->Rotation), 1e-5);
    }
    // It turns back once past 5 degrees: at most one step beyond.
    EXPECT_LT(high, 5.11f);
    EXPECT_GT(high, 5.0f);
    EXPECT_GT(low, -5.11f);
    EXPECT_LT(low, -5.0f);
}

struct RocketRow {
    int sign;           // the direction sign when the mushroom dies
    int directions[3];  // of its three rockets, in order
    float rotation[3];  // their start heading
};

TEST_F(EnemyTest, AMushroomDiesIntoThreeCountedRocketsThatDriftAlternately) {
    // The three rockets' directions alternate from the sign at death. Each starts heading 90 times
    // its direction.
    const RocketRow rows[] = {{1, {1, -1, 1}, {90, -90, 90}}, {-1, {-1, 1, -1}, {-90, 90, -90}}};
    for (const RocketRow& row : rows) {
        SCOPED_TRACE(row.sign);
        // The previous row's rockets are cleared, so All() finds only this death's three.
        for (auto& s : All<TFlyingMushroomRocket>(Layer(kActorsLayer))) s->Remove();
        SpawnDirectionSign = row.sign;
        auto mushroom = Place<TFlyingMushroom>(kFlyingMushroom, 3400, 250);
        mushroom->Rotation = 3;
        const int counted = engine->SpriteCountdown;
        mushroom->FakeCollision(ship.get(), mushroom->Stamina);

        auto rockets = All<TFlyingMushroomRocket>(Layer(kActorsLayer));
        ASSERT_EQ(rockets.size(), 3u);
        // The mushroom's own count goes and three rockets are added. A count of 5 becomes 7.
        EXPECT_EQ(engine->SpriteCountdown, counted - 1 + 3);
        // The rockets sit at x offsets 0, -24 and 24 from the mushroom and move at speeds 6, 14
        // and 10.
        const float offsets[] = {0, -24, 24};
        const int speeds[] = {6, 14, 10};
        for (int i = 0; i < 3; ++i) {
            auto& r = *rockets[std::size_t(i)];
            EXPECT_EQ(r.x, 3400 + offsets[i]);
            EXPECT_EQ(r.y, 250);
            EXPECT_EQ(r.Speed, speeds[i]);
            EXPECT_EQ(r.Direction, row.directions[i]);
            EXPECT_EQ(r.Rotation, row.rotation[i]);
            // A heading of 90 starts the circle at angle 0, and a heading of -90 starts it at 180.
            // Sine starts equal to Cosine.
            EXPECT_EQ(r.Cosine, row.rotation[i] > 0 ? 0 : 180);
            EXPECT_EQ(r.Sine, r.Cosine);
            EXPECT_GE(r.Radius, 60);
            EXPECT_LT(r.Radius, 90);
            EXPECT_EQ(r.Stamina, 100);
            EXPECT_EQ(r.Countdown, 1);
            EXPECT_EQ(r.CollisionName, "Attacker");
            // Each rocket carries a flame: the particle image at 0.2 scale, tinted (128, 128,
            // 255).
            auto flame = r.Flame();
            ASSERT_TRUE(flame);
            EXPECT_EQ(flame->SpriteImage, ParticleImage);
            EXPECT_FLOAT_EQ(flame->ScaleX, 0.2f);
            EXPECT_EQ(flame->Red, 128);
            EXPECT_EQ(flame->Green, 128);
            EXPECT_EQ(flame->Blue, 255);
        }
        // The next spawn that takes the sign continues the alternation.
        EXPECT_EQ(SpawnDirectionSign, -row.sign);
    }
}

TEST_F(EnemyTest, ARocketCirclesAWideningCircleDriftsSmokesNearTheShipAndItsFlamePulses) {
    // A high particle limit makes every update's smoke go out, so the first step's count shows a
    // full update's puffs.
    ParticleLimit = 100000;
    SpawnDirectionSign = -1;
    auto owner = New<mTLayerSprite>();
    owner->SetPosition(3000, 100);  // above the ship, clear of it
    // The rocket's x drifts 14 × 0.25 = 3.5 px left each step. By step 400 it is 1400 px from its
    // start.
    auto rocket = TFlyingMushroomRocket::Setup(owner.get(), 300, 14);
    ASSERT_TRUE(rocket);
    const float startX = rocket->x;
    auto flame = rocket->Flame();
    ASSERT_TRUE(flame);
    int smokedFirst = -1;
    for (int i = 1; i <= 400; ++i) {
        Step(1);
        if (i == 1) smokedFirst = engine->ParticleCounter;
        // The circle's radius grows by 1 a step up to Radius and then holds.
        ASSERT_EQ(rocket->SineRadius, float(std::min(i, rocket->Radius)));
        ASSERT_EQ(rocket->CosineRadius, rocket->SineRadius);
        ASSERT_NEAR(rocket->x, startX - 14 * 0.25f * float(i), 1e-3);
        for (float angle : {rocket->Cosine, rocket->Sine, rocket->Rotation}) {
            ASSERT_GE(angle, 0);
            // The angles wrap after passing 360. They can only be one step of 14 past it before
            // wrapping.
            ASSERT_LT(angle, 360 + 14);
        }
        // The nose along its path: heading a quarter turn ahead of its place on the circle.
        ASSERT_NEAR(std::fmod(rocket->Rotation - rocket->Cosine + 720, 360), 90, 1e-3);
        ASSERT_GE(flame->Alpha, 0.2f - 1e-6);
        ASSERT_LE(flame->Alpha, 0.8f + 1e-6);
        // The flame stays 10 px behind the rocket along its heading.
        ASSERT_NEAR(flame->x, rocket->RealX() - CosDeg(rocket->Rotation) * 10, 1e-3);
    }
    // It smoked while the ship was near; 1400 px off to the left it has long stopped, and its
    // puffs have faded out.
    EXPECT_EQ(smokedFirst, 6);
    EXPECT_EQ(engine->ParticleCounter, 0);
    EXPECT_FALSE(rocket->Dead());

    // Shot down, its flame goes with it.
    rocket->FakeCollision(ship.get(), rocket->Stamina);
    EXPECT_TRUE(flame->Gone());
}

TEST_F(EnemyTest, ARocketSmokesSixPuffsAUpdateWithinTheParticleLimit) {
    auto owner = New<mTLayerSprite>();
    owner->SetPosition(3000, 100);
    auto rocket = TFlyingMushroomRocket::Setup(owner.get(), 100, 6);
    // Puffs are the layer-11 sprites with ParticleCount 1.
    auto puffs = [&] { return CountOf(11, [](mTLayerSprite& s) { return s.ParticleCount == 1; }); };
    ParticleLimit = 1000;
    Step(1);
    EXPECT_EQ(puffs(), 6);
    EXPECT_EQ(engine->ParticleCounter, 6);
    // With the limit 4 above the counter, Smoke adds only 4 of its 6 puffs, so 6 becomes 10 and
    // stops there.
    ParticleLimit = engine->ParticleCounter + 4;
    rocket->Smoke();
    EXPECT_EQ(engine->ParticleCounter, ParticleLimit);
}

// A rocket's smoke is not clipped off the dashboard: a rocket circling low leaves puffs over it.
TEST_F(EnemyTest, ARocketsSmokeIsDrawnOverTheDashboardToo) {
    // A real 1152 by 768 window is needed because the check reads back drawn pixels.
    ASSERT_TRUE(platform::OpenGraphics(1152, 768));
    ParticleImage = worldtest::SolidImage(400, 400);
    ParticleLimit = 1000;
    // Clipping is on, as in play, so the test shows that the puffs are exempt from it.
    engine->SpriteClippingModeEnabled = 1;  // as in play
    auto owner = New<mTLayerSprite>();
    owner->SetPosition(500, 720);  // down where the dashboard is drawn
    auto rocket = TFlyingMushroomRocket::Setup(owner.get(), 0, 6);
    ASSERT_TRUE(rocket);
    // Only the smoke may light the strip. The rocket and its flame are hidden.
    rocket->Visible = rocket->Flame()->Visible = 0;  // only the smoke is drawn
    rocket->Smoke();
    std::vector<mTLayerSprite*> puffs;
    for (const auto& s : Layer(kActorsLayer).Spritelist)
        if (s && s->ParticleCount == 1) puffs.push_back(s.get());
    ASSERT_EQ(puffs.size(), 6u);
    for (mTLayerSprite* puff : puffs) {
        EXPECT_EQ(puff->ClippingMode, 0);
        // The puffs lie inside the dashboard strip at the bottom of the screen.
        EXPECT_GT(puff->y, 768 - kDashboardClip);
    }

    // Renders the actors layer on black and counts the lit pixels in the strip below the clip
    // line, between x 400 and 600, around the owner at 500.
    auto litBelowTheClip = [&] {
        platform::SetViewport(0, 0, 1152, 768);
        platform::SetClsColor(0, 0, 0);
        platform::Cls();
        Layer(kActorsLayer).Render(playfield.get());
        const platform::Pixmap shot = platform::GrabPixmap(0, 0, 1152, 768);
        int lit = 0;
        for (int y = 768 - kDashboardClip; y < 768; ++y)
            for (int x = 400; x < 600; ++x) lit += (shot.Read(x, y) & 0xffffff) != 0;
        return lit;
    };
    EXPECT_GT(litBelowTheClip(), 0);
    // Clipped as the actors are, the same puffs would not show there.
    for (mTLayerSprite* puff : puffs) ClipOffDashboard(*puff);
    EXPECT_EQ(litBelowTheClip(), 0);
    platform::CloseGraphics();
}

// ---- Hoops ---------------------------------------------------------------------------------------

TEST_F(EnemyTest, AHoopsSpinsKeepsItsAngleInRangeAndNeverShoots) {
    auto hoops = Spawn<THoops>(kHoops);
    ASSERT_TRUE(hoops);
    hoops->SetPosition(3100, 100);
    hoops->FireDelay = 0;
    // 124 steps open the gate and 800 more follow. Even with FireDelay 0, no photon appears.
    Step(124 + 800);
    EXPECT_EQ(CountClass<TPhoton>(), 0);
    EXPECT_GE(hoops->Rotation, 0);
    EXPECT_LE(hoops->Rotation, 360);
    // ScaleX 1: the hoops has fully grown in.
    EXPECT_EQ(hoops->ScaleX, 1.0f);
}

TEST_F(EnemyTest, AHoopsDiesIntoThreePiecesThatAllDriftOneWayAndTheNextHoopsTheOther) {
    // Two hoops are placed. The second death's pieces show the sign flipped by the first.
    auto hoops = Place<THoops>(kHoops, 3300, 300);
    auto other = Place<THoops>(kHoops, 2700, 300);
    SpawnDirectionSign = 1;
    const int counted = engine->SpriteCountdown;
    hoops->FakeCollision(ship.get(), hoops->Stamina);
    auto pieces = All<THoop>(Layer(kActorsLayer));
    ASSERT_EQ(pieces.size(), 3u);
    // The hoops' own count goes and three pieces are added, as for the mushroom's rockets.
    EXPECT_EQ(engine->SpriteCountdown, counted - 1 + 3);
    for (const auto& piece : pieces) {
        // With sign 1, every piece drifts 4 px right and spins at +1, all the same way.
        EXPECT_EQ(piece->OffsetX, 4);
        EXPECT_EQ(piece->RotationOffset, 1);
        EXPECT_EQ(piece->x, 3300);
        EXPECT_EQ(piece->y, 300);
        EXPECT_GE(piece->CosineRadius, 40);
        EXPECT_LT(piece->CosineRadius, 80);
        EXPECT_GE(piece->SineRadius, 10);
        EXPECT_LT(piece->SineRadius, 60);
        EXPECT_GE(piece->OffsetCosine, 1);
        EXPECT_LT(piece->OffsetCosine, 4);
        EXPECT_GE(piece->FRate, 0);
        EXPECT_LE(piece->FRate, 1);
        EXPECT_EQ(piece->Stamina, 90);
        EXPECT_EQ(piece->Countdown, 1);
        EXPECT_EQ(piece->CollisionName, "Attacker");
    }
    EXPECT_EQ(SpawnDirectionSign, -1);

    other->FakeCollision(ship.get(), other->Stamina);
    pieces = All<THoop>(Layer(kActorsLayer));
    ASSERT_EQ(pieces.size(), 6u);
    // The second death's pieces come after the first's in layer order, so they sit at index 3 to
    // 5.
    for (std::size_t i = 3; i < 6; ++i) {
        EXPECT_EQ(pieces[i]->OffsetX, -4);
        EXPECT_EQ(pieces[i]->RotationOffset, -1);
    }
    EXPECT_EQ(SpawnDirectionSign, 1);
}

TEST_F(EnemyTest, AHoopsPieceOrbitsSpinsAndAnimatesTheWayItTurnsWithItsAngleInRange) {
    for (int sign : {1, -1}) {
        SCOPED_TRACE(sign);
        SpawnDirectionSign = sign;
        // The piece takes the direction sign in force when it is set up.
        auto piece = THoop::Setup(3200, 100);
        // With FRate 0 the test expects the frame to move by one in the sign's direction every
        // step.
        piece->FRate = 0;
        const float cosine = piece->Cosine;
        const int frame = piece->FramePointer;
        Step(1);
        // The 8 frames wrap: frame 0 with sign -1 becomes (0 - 1 + 8) % 8 = 7.
        EXPECT_EQ(piece->FramePointer, (frame + sign + 8) % 8);
        EXPECT_EQ(piece->x, 3200 + 4 * sign);
        // Cosine advances by OffsetCosine each step, wrapped by KeepAngle.
        EXPECT_NEAR(piece->Cosine, KeepAngle(cosine + piece->OffsetCosine), 1e-4);
        for (int i = 0; i < 720; ++i) {
            Step(1);
            ASSERT_GE(piece->Rotation, 0);
            ASSERT_LE(piece->Rotation, 360);
        }
        // The piece is removed, so the next sign's pass starts clean.
        piece->Remove();
    }
}

}  // namespace
