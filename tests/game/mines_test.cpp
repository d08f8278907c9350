// The mine (armed by the ship's closeness on both axes, bursting into shrapnel at the last frame of
// its countdown, or dying plainly when shot first), its shrapnel, the pooper and its bomb (a fan of
// shrapnel at the bomb's burst height), and the pyramid that breaks into four small pyramids the
// level counts.
#include "game/enemies/mines.h"
#include "framework/scene/particles.h"
#include "game/enemies/shield.h"
#include "game/world/resources.h"
#include "game/world/spark.h"
#include "tests/support/enemy_fixture.h"

#include <cmath>
#include <set>
#include <vector>

namespace {

using enemytest::SolidImage;

// Truncates platform::Rnd(a, b) to an int, so a test can redraw the spawn's integer values from
// the same random sequence after resetting it.
int Int(double a, double b) { return TruncToInt(platform::Rnd(a, b)); }

// Adds an 8 by 16 bullet image to the shared enemy fixture and releases the global images and
// sounds these tests use, so no test leaves them set for the next.
class MinesTest : public enemytest::EnemyTest {
protected:
    void SetUp() override {
        EnemyTest::SetUp();
        // The pooper test checks that each bomb wears this image.
        BulletImage = SolidImage(8, 16);
    }
    void TearDown() override {
        BulletImage.reset();
        MineSound.reset();
        TimertSound.reset();
        EnemyTest::TearDown();
    }

    // Collects every shrapnel sprite on the actors layer in layer order; the burst tests count
    // them and read their angles and speeds.
    std::vector<std::shared_ptr<TMineExplosionShrapnel>> Pieces() {
        std::vector<std::shared_ptr<TMineExplosionShrapnel>> pieces;
        for (const auto& s : Layer(kActorsLayer).Spritelist)
            if (auto piece = std::dynamic_pointer_cast<TMineExplosionShrapnel>(s)) pieces.push_back(piece);
        return pieces;
    }
    // Keeps layer order, which the pyramid tests rely on: they index the result by size, and a
    // second break adds its four after the first four.
    std::vector<std::shared_ptr<TMiniPyramid>> Minis() {
        std::vector<std::shared_ptr<TMiniPyramid>> minis;
        for (const auto& s : Layer(kActorsLayer).Spritelist)
            if (auto mini = std::dynamic_pointer_cast<TMiniPyramid>(s)) minis.push_back(mini);
        return minis;
    }
    int Rings() {
        // The null check keeps an unset RingImage from matching sprites on layer 11 that have no
        // image.
        return CountOf(11, [](mTLayerSprite& s) { return s.SpriteImage && s.SpriteImage == RingImage; });
    }
    int Debris(float scale) {
        // Uses an exact float compare, so the scale passed must be the very value the debris is
        // given, as with 0.011f below.
        return CountOf(11, [&](mTLayerSprite& s) { return s.ParticleCount == 1 && s.ScaleX == scale; });
    }
    // Returns the explosion latest in layer order, or null when there is none, so a test can read
    // the size of the last death.
    std::shared_ptr<TExplosion> LastExplosion() {
        std::shared_ptr<TExplosion> found;
        for (const auto& s : Layer(kActorsLayer).Spritelist)
            if (auto e = std::dynamic_pointer_cast<TExplosion>(s)) found = e;
        return found;
    }
    // An armed mine's updates until it bursts (the update count), -1 when it does not.
    int UpdatesToBurst(TMine& mine, int budget = 200) {
        // Counting starts at 1, so the result includes the update that removed the mine; the
        // budget stops a mine that never bursts.
        for (int i = 1; i <= budget; ++i) {
            mine.Update();
            if (mine.Gone()) return i;
        }
        return -1;
    }
};

// ---- Spawning ------------------------------------------------------------------------------------

TEST_F(MinesTest, EachKindSpawnsThroughAnAirGateWithItsValuesDrawnInOrder) {
    // This scroll offset reappears in the expected x below, so the test can check that the spawn
    // adds it to the gate's x.
    Scroll(11).SpriteRealOffsetX = 2995;
    struct {
        TEnemyKind kind;
        const char* image;
        int stamina;
        byte trackable;
    } rows[] = {{kMine, "min", 100, 0}, {kPooper, "prp", 500, 1}, {kPyramid, "pyr", 50, 1}};
    for (const auto& row : rows) {
        SCOPED_TRACE(EnemyKindName(row.kind));
        // The cursor and the sign are read before spawning because the spawn moves the cursor and
        // the pooper flips the sign.
        const int cursor = StargateCursor;
        const int sign = SpawnDirectionSign;
        // The random source is reset before the spawn and again before the expected values are
        // drawn, so both draw the same sequence, and the expectations must draw in the spawn's
        // order.
        platform::ResetRandomForTests();
        auto enemy = Spawn<TEnemy>(row.kind);
        ASSERT_TRUE(enemy);

        platform::ResetRandomForTests();
        const int gate = StargateOrder[std::size_t(cursor)];
        // Expected x is the gate's x plus the 2995 scroll offset plus a random shift of -75 to 75,
        // truncated.
        const int x = TruncToInt(double(StargateX[std::size_t(gate)]) + 2995 + platform::Rnd(-75, 75));
        // The pooper is never placed below its gate.
        const int y = TruncToInt(double(StargateY[std::size_t(gate)]) +
                                 (row.kind == kPooper ? platform::Rnd(-75, 0) : platform::Rnd(-75, 75)));
        EXPECT_EQ(enemy->SpriteImage, SpriteImageNames[row.image]);
        EXPECT_EQ(enemy->Stamina, row.stamina);
        EXPECT_EQ(enemy->Trackable, row.trackable);
        EXPECT_EQ(enemy->Points, 1);
        EXPECT_EQ(enemy->CollisionName, "Attacker");
        EXPECT_EQ(enemy->VisibleOnRadar, 1);
        EXPECT_EQ(enemy->ArrivalSize, 1.0f);
        EXPECT_EQ(enemy->ScaleX, 0);
        EXPECT_EQ(enemy->Enabled, 125);
        EXPECT_EQ(enemy->Countdown, 1);
        if (row.kind == kMine) {
            EXPECT_EQ(enemy->x, x);
            EXPECT_EQ(enemy->y, y);
            EXPECT_EQ(enemy->FireDelay, 0);
            EXPECT_EQ(SpawnDirectionSign, sign);
        } else if (row.kind == kPooper) {
            EXPECT_EQ(enemy->x, x);
            EXPECT_EQ(enemy->y, y);
            // The fire delay is drawn before the direction, matching the spawn's order of draws.
            const int fire = Int(100, 300);
            EXPECT_EQ(enemy->FireDelay, fire);
            // Int(1, 5) gives 1 to 4, which the loop at the end of this test bounds again.
            EXPECT_EQ(std::static_pointer_cast<TPooper>(enemy)->Direction, Int(1, 5) * sign);
            // Only the pooper flips the spawn sign, so successive poopers drift in opposite
            // directions while mines and pyramids leave the sign alone.
            EXPECT_EQ(SpawnDirectionSign, -sign);
        } else {
            // The pyramid draws its fire delay, sway radius, cosine start, sway speed and sine
            // start in this order; its x and y are checked through its visible position.
            EXPECT_EQ(enemy->FireDelay, Int(100, 300));
            const float radius = float(platform::Rnd(75, 150));
            const float cosine = float(platform::Rnd(0, 359));
            const float speed = float(platform::Rnd(2, 4));
            const float sine = float(platform::Rnd(0, 359));
            EXPECT_EQ(enemy->CosineRadius, radius);
            EXPECT_EQ(enemy->Cosine, cosine);
            EXPECT_EQ(enemy->OffsetCosine, speed);
            EXPECT_EQ(enemy->SineRadius, 40);
            EXPECT_EQ(enemy->Sine, sine);
            EXPECT_EQ(enemy->OffsetSine, 1.0f);
            EXPECT_FLOAT_EQ(enemy->OffsetAlpha, -0.1f);
            // Its visible position starts at the gate point.
            EXPECT_NEAR(enemy->RealX(), x, 1e-2);
            EXPECT_NEAR(enemy->RealY(), y, 1e-2);
            EXPECT_EQ(SpawnDirectionSign, sign);
        }
        // The mine's gate is twice the usual size.
        const float gateScale =
            float(std::max(enemy->GetWidth(), enemy->GetHeight())) / 112.0f * (row.kind == kMine ? 2.0f : 1.0f);
        // Exactly one gate on layer 9 stands at the spawn x with that scale; the scale is compared
        // exactly.
        EXPECT_EQ(CountOf(9,
                          [&](mTLayerSprite& s) {
                              return dynamic_cast<mTStargate*>(&s) && s.x == float(x) && s.ScaleX == gateScale;
                          }),
                  1);
    }
    // Many poopers: never below their gates.
    for (int i = 0; i < 60; ++i) {
        // The modulo keeps the index in range if 60 spawns run the cursor past the end of the
        // order table.
        const int cursor = StargateCursor % int(StargateOrder.size());
        const int gate = StargateOrder[std::size_t(cursor)];
        auto pooper = Spawn<TPooper>(kPooper);
        EXPECT_LE(pooper->y, StargateY[std::size_t(gate)]);
        // Rnd(-75, 0) truncated lowers y by at most 75, so y stays above the gate's y minus 76.
        EXPECT_GT(pooper->y, StargateY[std::size_t(gate)] - 76);
        EXPECT_GE(std::abs(pooper->Direction), 1);
        EXPECT_LE(std::abs(pooper->Direction), 4);
    }
}

// Each effects level spawns a pooper and a pyramid; only level 2 must give them a glow partner.
TEST_F(MinesTest, PoopersAndPyramidsGlowOnlyAtTheTopEffectsLevelAndPyramidsAskForABubble) {
    for (int level : {0, 1, 2}) {
        SCOPED_TRACE(level);
        ChooseFxLevel(level);
        auto pooper = Spawn<TPooper>(kPooper);
        auto pyramid = Spawn<TPyramid>(kPyramid);
        if (level < 2) {
            EXPECT_FALSE(pooper->PartnerAt(0));
            EXPECT_FALSE(pyramid->PartnerAt(0));
            continue;
        }
        auto glow = pooper->PartnerAt(0);
        ASSERT_TRUE(glow);
        EXPECT_TRUE(pooper->Partnerlist.Contains(glow));
        // The glow is a partner but takes no part in collisions, so shots never hit it.
        EXPECT_FALSE(engine->Collisionlist.Contains(glow));
        EXPECT_EQ(glow->SpriteImage, ParticleImage);
        EXPECT_FLOAT_EQ(glow->ArrivalSize, 0.4f);
        EXPECT_EQ(glow->ScaleX, 0);
        EXPECT_EQ(glow->Blend, 4);
        EXPECT_EQ(glow->Red, 192);
        EXPECT_EQ(glow->Green, 192);
        EXPECT_EQ(glow->Blue, 255);
        // At level 2 the pooper gets an alpha step of -0.02, the step by which its glow pulses in
        // the drift test.
        EXPECT_FLOAT_EQ(pooper->OffsetAlpha, -0.02f);
        auto pglow = pyramid->PartnerAt(0);
        ASSERT_TRUE(pglow);
        // The pyramid's glow starts at 0.2 and is orange-red, where the pooper's starts at 0 and
        // is blue-white.
        EXPECT_FLOAT_EQ(pglow->ScaleX, 0.2f);
        EXPECT_EQ(pglow->Red, 255);
        EXPECT_EQ(pglow->Green, 80);
        EXPECT_EQ(pglow->Blue, 0);
        // The glows go with their owners.
        pooper->Remove();
        pyramid->Remove();
        EXPECT_TRUE(glow->Gone());
        EXPECT_TRUE(pglow->Gone());
    }
    // A level that gives out a bubble puts it round the next pyramid.
    AttackerShieldCount = 1;
    auto guarded = Spawn<TPyramid>(kPyramid);
    ASSERT_EQ(CountClass<TAttackerShield>(), 1);
    for (const auto& s : Layer(kActorsLayer).Spritelist)
        if (auto bubble = std::dynamic_pointer_cast<TAttackerShield>(s)) {
            // The bubble is tied to the pyramid just spawned and to nothing else.
            EXPECT_EQ(bubble->Attacker.Get(), guarded);
            EXPECT_EQ(bubble->Stamina, 100);
            EXPECT_FLOAT_EQ(bubble->ScaleX, 1.5f);  // 64 px pyramid, 64 px bubble
        }
}

// ---- Mine ----------------------------------------------------------------------------------------

TEST_F(MinesTest, AMineIsArmedOnlyByTheShipStrictlyWithin300PixelsOnBothAxes) {
    // MineSound is made audible so the arming sound shows up in Sounds().
    Audible(MineSound);
    struct {
        float dx, dy;
        bool arms;
    } rows[] = {
        {0, 0, true},     {299, 0, true},          {-299, 0, true},     {0, 299, true},   {0, -299, true},
        {299, 299, true}, {-299.5f, 299.5f, true}, {300, 0, false},     {-300, 0, false}, {0, 300, false},
        {0, -300, false}, {299, 300, false},       {-300, -299, false}, {1000, 0, false}, {0, 1000, false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(::testing::Message() << row.dx << "," << row.dy);
        // Stopping the channels leaves only this row's sound in the list read below.
        StopSfxChannels();
        auto mine = Place<TMine>(kMine, ship->x + row.dx, ship->y + row.dy);
        mine->Update();
        EXPECT_EQ(mine->Activated, row.arms ? 1 : 0);
        const auto heard = Sounds();
        ASSERT_EQ(heard.size(), row.arms ? 1u : 0u);
        if (row.arms) {
            // Arming plays at the normal rate of 1.0.
            EXPECT_FLOAT_EQ(heard[0].Rate, 1.0f);
            // A mine straight above or below the ship, at dx 0, pans right.
            EXPECT_FLOAT_EQ(heard[0].Pan, row.dx >= 0 ? 1.0f : -1.0f);
            // Loudest 1.0 within 200 px, 0.1 less for each further 200.
            EXPECT_NEAR(heard[0].Volume, std::fabs(row.dx) < 200 ? 1.0f : 0.9f, 1e-6);
        }
        // Each row removes its mine so the next row's mine is the only one updated.
        mine->Remove();
    }
    // Raw positions: a ship whose visible position is near does not arm a mine its x is far from.
    auto far = Place<TMine>(kMine, ship->x + 400, ship->y);
    ship->CosineRadius = 200;  // seen 200 px right
    ship->Cosine = 0;
    far->Update();
    EXPECT_EQ(far->Activated, 0);
    // The sway is cleared again so the ship's visible position matches its x afterwards.
    ship->CosineRadius = 0;
}

TEST_F(MinesTest, AnArmedMineCountsDownTickingAndBurstsExactlyAtFrame11) {
    Audible(TimertSound);
    Audible(Explosion1Sound);
    ChooseFxLevel(1);
    // Far from the ship the mine never arms, so its 100 updates only blink between frames 12 and
    // 13.
    auto mine = Place<TMine>(kMine, 3300, 200);  // out of reach: it blinks
    std::set<int> blink;
    for (int i = 0; i < 100; ++i) {
        mine->Update();
        blink.insert(mine->FramePointer);
    }
    EXPECT_EQ(blink, (std::set<int>{12, 13}));
    EXPECT_FALSE(mine->Gone());

    // The level's count is read before arming; the burst must lower it by exactly one.
    const int counted = engine->SpriteCountdown;
    // Arming is set directly instead of bringing the ship close.
    mine->Activated = 1;
    // The countdown starts over at frame 0 (never bursting from the blink's frames) and shows
    // each frame for 3 updates.
    std::vector<int> frames;
    // The 200 update cap ends the loop if the mine never bursts.
    while (!mine->Gone() && frames.size() < 200) {
        mine->Update();
        // Only frames shown while the mine is still alive are kept, so the last entry is the frame
        // shown just before the burst.
        if (!mine->Gone()) frames.push_back(mine->FramePointer);
    }
    ASSERT_TRUE(mine->Gone());
    ASSERT_FALSE(frames.empty());
    EXPECT_EQ(frames.back(), 10);
    const auto first0 = std::find(frames.begin(), frames.end(), 0);
    ASSERT_NE(first0, frames.end());
    for (auto f = first0; f != frames.end(); ++f) EXPECT_LE(*f, 10);
    // For example, 11 frames from 0 to 10 at 3 updates each give 33 entries from the first 0.
    EXPECT_EQ(frames.end() - first0, 33);  // 0 to 10, three updates each
    // Ticks on frames 3 and 8, then the burst.
    auto heard = Sounds();
    // Only the timer and explosion sounds are audible here, so the list holds the two ticks and
    // the burst.
    ASSERT_EQ(heard.size(), 3u);
    EXPECT_FLOAT_EQ(heard[0].Rate, 4.0f);
    EXPECT_FLOAT_EQ(heard[1].Rate, 4.0f);
    EXPECT_NEAR(heard[0].Volume, 0.4f, 1e-6);  // 0.5 at most, 300 px away
    EXPECT_FLOAT_EQ(heard[2].Rate, 1.0f);
    // The burst sound plays at normal rate and at 0.3 volume.
    EXPECT_NEAR(heard[2].Volume, 0.3f, 1e-6);

    // 36 pieces all round from the mine's place, a big explosion, a ring, and the mine counted down.
    auto pieces = Pieces();
    // 36 pieces at 10 degree steps cover 0 to 350 degrees.
    ASSERT_EQ(pieces.size(), 36u);
    std::set<int> angles;
    for (const auto& piece : pieces) {
        angles.insert(int(piece->Rotation));
        EXPECT_EQ(piece->x, 3300);
        EXPECT_EQ(piece->y, 200);
        // Each piece moves 12 px per update along its rotation.
        EXPECT_NEAR(std::hypot(piece->OffsetX, piece->OffsetY), 12, 1e-4);
        EXPECT_NEAR(piece->OffsetX, 12 * CosDeg(piece->Rotation), 1e-4);
    }
    EXPECT_EQ(angles.size(), 36u);
    EXPECT_EQ(*angles.begin(), 0);
    EXPECT_EQ(*angles.rbegin(), 350);
    EXPECT_EQ(CountClass<TExplosion>(), 1);
    // The burst's explosion is twice the size of a shot mine's, which is 48/64, giving 1.5.
    EXPECT_FLOAT_EQ(std::fabs(LastExplosion()->ScaleX), 48.0f / 64 * 2);
    EXPECT_EQ(Rings(), 1);
    EXPECT_EQ(engine->SpriteCountdown, counted - 1);
    // A burst mine also leaves the collision list.
    EXPECT_FALSE(engine->Collisionlist.Contains(mine));
}

TEST_F(MinesTest, AMineBurstsWithTheDebrisAndRingItsEffectsLevelAllows) {
    for (int level : {0, 1, 2}) {
        SCOPED_TRACE(level);
        ChooseFxLevel(level);
        // Clearing the layer makes the counts below belong to this level's two bursts only.
        Layer(kActorsLayer).Spritelist.Clear();
        // Two bursts: the debris spawner runs on every second call.
        for (float x : {3100.0f, 3150.0f}) {
            auto mine = Place<TMine>(kMine, x, 300);
            mine->Activated = 1;
            ASSERT_GT(UpdatesToBurst(*mine), 0);
        }
        // Two bursts of 36 pieces each make 72.
        EXPECT_EQ(Pieces().size(), 72u);
        EXPECT_EQ(CountClass<TExplosion>(), 2);
        EXPECT_EQ(Rings(), level >= 1 ? 2 : 0);
        // The two bursts at level 2 give 8 pieces of debris of scale 0.011; lower levels give
        // none.
        EXPECT_EQ(Debris(0.011f), level >= 2 ? 8 : 0);
    }
}

TEST_F(MinesTest, AMineShotBeforeItBurstsDiesWithoutShrapnel) {
    Audible(Explosion1Sound);
    auto mine = Place<TMine>(kMine, 3100, 300);
    // Placed near the ship, one update arms the mine.
    mine->Update();
    ASSERT_EQ(mine->Activated, 1);
    // Twenty updates leave it midway through its 33 update countdown.
    for (int i = 0; i < 20; ++i) mine->Update();
    const int counted = engine->SpriteCountdown;
    // Damage equal to its stamina kills it.
    mine->FakeCollision(ship.get(), mine->Stamina);
    EXPECT_TRUE(mine->Gone());
    EXPECT_EQ(engine->SpriteCountdown, counted - 1);
    for (int i = 0; i < 60; ++i) mine->Update();  // a stray update of a dead mine bursts nothing
    EXPECT_TRUE(Pieces().empty());
    EXPECT_EQ(CountClass<TExplosion>(), 1);
    // A shot mine's explosion is the plain size, half the burst's.
    EXPECT_FLOAT_EQ(std::fabs(LastExplosion()->ScaleX), 48.0f / 64);
    ASSERT_EQ(Sounds().size(), 1u);
    // The shot mine's death sound plays at rate 1.2, the same as the shot shrapnel's.
    EXPECT_FLOAT_EQ(Sounds()[0].Rate, 1.2f);
}

// ---- Shrapnel ------------------------------------------------------------------------------------

TEST_F(MinesTest, ShrapnelFliesStraightFadesFromAlpha2AndGoesUncounted) {
    const int counted = engine->SpriteCountdown;
    // Setup takes the angle, the position and the speed, here 90 degrees and 12 px.
    auto piece = TMineExplosionShrapnel::Setup(90, 3200, 300, 12);
    ASSERT_TRUE(piece);
    EXPECT_EQ(piece->SpriteImage, SpriteImageNames["las"]);
    EXPECT_EQ(piece->Stamina, 25);
    EXPECT_EQ(piece->Points, 1);
    EXPECT_EQ(piece->CollisionName, "Attacker");
    EXPECT_TRUE(engine->Collisionlist.Contains(piece));
    EXPECT_EQ(piece->VisibleOnRadar, 1);
    EXPECT_EQ(piece->Blend, 4);
    EXPECT_EQ(piece->Alpha, 2.0f);
    EXPECT_FLOAT_EQ(piece->ScaleX, 0.4f);
    EXPECT_EQ(piece->Rotation, 90);
    EXPECT_EQ(piece->ClippingMode, 1);
    EXPECT_EQ(piece->ClipBottomOffset, 106);
    // Shrapnel has a countdown of 0 and leaves the level's count unchanged, so it never holds up
    // the end of a level.
    EXPECT_EQ(piece->Countdown, 0);
    EXPECT_EQ(engine->SpriteCountdown, counted);
    int updates = 0;
    // The 100 update cap ends the loop if the piece never fades away.
    while (!piece->Gone() && updates < 100) {
        piece->Update();
        ++updates;
    }
    EXPECT_GE(updates, 40);
    EXPECT_LE(updates, 42);
    // A rotation of 90 moves the piece straight down, 12 px per update, and leaves x fixed.
    EXPECT_NEAR(piece->y, 300 + 12 * updates, 1e-2);
    EXPECT_NEAR(piece->x, 3200, 1e-2);
    EXPECT_EQ(engine->SpriteCountdown, counted);
    EXPECT_EQ(CountClass<TExplosion>(), 0);  // fading out is no death

    // Shot down: the small enemies' death.
    Audible(Explosion1Sound);
    auto hit = TMineExplosionShrapnel::Setup(0, 3100, 300, 12);
    // 25 damage equals the piece's stamina.
    hit->FakeCollision(ship.get(), 25);
    EXPECT_TRUE(hit->Gone());
    EXPECT_EQ(CountClass<TExplosion>(), 1);
    ASSERT_EQ(Sounds().size(), 1u);
    EXPECT_FLOAT_EQ(Sounds()[0].Rate, 1.2f);
}

// ---- Pooper and bomb -----------------------------------------------------------------------------

TEST_F(MinesTest, AnArrivedPooperDriftsAndDropsABombWithAFlashEvery80Updates) {
    // Level 2 gives the pooper its glow.
    ChooseFxLevel(2);
    auto pooper = Spawn<TPooper>(kPooper);
    ASSERT_TRUE(pooper);
    pooper->SetPosition(3300, 200);
    // A direction of -3 should drift the pooper 3 px left on every update once it has arrived.
    pooper->Direction = -3;
    auto glow = pooper->PartnerAt(0);
    ASSERT_TRUE(glow);
    // The pooper spawns with Enabled at 125, so 124 steps bring it to 1, the end of its gate wait.
    Step(124);
    ASSERT_EQ(pooper->Enabled, 1);
    // Growing in: no drift, no bomb; the glow grows too.
    while (pooper->ArrivalSize > 0) {
        EXPECT_EQ(pooper->x, 3300);
        Step(1);
    }
    // The glow has grown to 0.4, the pooper's arrival size.
    EXPECT_FLOAT_EQ(glow->ScaleX, 0.4f);
    std::vector<int> drops;
    std::vector<float> alphas;
    // 400 steps at 80 steps per bomb give at least four drops, so at least three gaps.
    for (int i = 1; i <= 400; ++i) {
        const int bombs = CountClass<TPoop>();
        const float before = pooper->x;
        Step(1);
        EXPECT_EQ(pooper->x, before - 3);
        alphas.push_back(glow->Alpha);
        // A bomb count that rises during the step marks that step as a drop.
        if (CountClass<TPoop>() > bombs) {
            drops.push_back(i);
            EXPECT_GE(CountClass<TSpark>(), 1);  // the flash of the drop
            EXPECT_EQ(pooper->FramePointer, 3);
            // The new bomb: made 56 px below the pooper (which then drifted on); the engine's
            // step then let it fall once.
            for (const auto& s : Layer(kActorsLayer).Spritelist)
                if (auto bomb = std::dynamic_pointer_cast<TPoop>(s); bomb && bomb->y < 300) {
                    EXPECT_EQ(bomb->x, before);
                    EXPECT_EQ(bomb->y, 256 + 32);
                    EXPECT_EQ(bomb->Stamina, 6);
                    EXPECT_EQ(bomb->Rotation, 90);
                    EXPECT_EQ(bomb->SpriteImage, BulletImage);
                    EXPECT_EQ(bomb->CollisionName, "Attacker");
                }
        }
    }
    ASSERT_GE(drops.size(), 4u);
    // Every gap between drops is exactly 80 steps.
    for (std::size_t i = 1; i < drops.size(); ++i) EXPECT_EQ(drops[i] - drops[i - 1], 80);
    // The glow pulses between 0.2 and 1 by 0.02.
    EXPECT_GE(*std::min_element(alphas.begin(), alphas.end()), 0.2f - 1e-5f);
    EXPECT_NEAR(*std::min_element(alphas.begin(), alphas.end()), 0.2f, 1e-4);
    EXPECT_NEAR(*std::max_element(alphas.begin() + 50, alphas.end()), 1.0f, 1e-4);
}

// The bomb falls 32 px per update and bursts once it passes 644, set back to 644.
TEST_F(MinesTest, ABombBurstsAt644IntoAnUpwardFanWhateverItsOvershoot) {
    Audible(Explosion1Sound);
    struct {
        float startY;
        int updates;  // to the burst
    } rows[] = {{600, 2}, {612, 2}, {613, 1}, {643, 1}, {100, 18}};
    for (int level : {0, 1, 2}) {
        for (const auto& row : rows) {
            SCOPED_TRACE(::testing::Message() << "fx " << level << " from " << row.startY);
            ChooseFxLevel(level);
            Layer(kActorsLayer).Spritelist.Clear();
            StopSfxChannels();
            // The bomb is made 56 px below its dropper, so the dropper is placed 56 px above the
            // row's start height.
            auto dropper = Add<TQuellarSprite>(3150, row.startY - 56, &Layer(3));
            auto bomb = TPoop::Setup(dropper.get());
            ASSERT_EQ(bomb->y, row.startY);
            int updates = 0;
            while (!bomb->Gone() && updates < 50) {
                bomb->Update();
                ++updates;
            }
            EXPECT_EQ(updates, row.updates);
            EXPECT_EQ(bomb->y, 644);
            auto pieces = Pieces();
            // 19 pieces at 10 degree steps cover 180 to 360 degrees, the upper half round.
            ASSERT_EQ(pieces.size(), 19u);
            std::set<int> angles;
            for (const auto& piece : pieces) {
                angles.insert(int(piece->Rotation));
                EXPECT_EQ(piece->x, 3150);
                EXPECT_EQ(piece->y, 644);
                // The pieces at 180 and 360 degrees fly level, so OffsetY may be 0 within a small
                // float error.
                EXPECT_LE(piece->OffsetY, 1e-4);  // upward or level
                EXPECT_NEAR(std::hypot(piece->OffsetX, piece->OffsetY), 12, 1e-4);
            }
            EXPECT_EQ(angles.size(), 19u);
            EXPECT_EQ(*angles.begin(), 180);
            EXPECT_EQ(*angles.rbegin(), 360);
            EXPECT_EQ(CountClass<TExplosion>(), 1);
            // A ring appears only at effects level 1 or higher.
            EXPECT_EQ(Rings(), level >= 1 ? 1 : 0);
            ASSERT_EQ(Sounds().size(), 1u);
            EXPECT_FLOAT_EQ(Sounds()[0].Rate, 0.8f);
        }
    }
    // Shot down in the air: an explosion and its sound, no fan and no particles.
    Layer(kActorsLayer).Spritelist.Clear();
    StopSfxChannels();
    auto dropper = Add<TQuellarSprite>(3150, 200, &Layer(3));
    auto bomb = TPoop::Setup(dropper.get());
    // 6 damage equals the bomb's stamina.
    bomb->FakeCollision(ship.get(), 6);
    EXPECT_TRUE(bomb->Gone());
    EXPECT_TRUE(Pieces().empty());
    EXPECT_EQ(Rings(), 0);
    EXPECT_EQ(CountClass<TExplosion>(), 1);
    ASSERT_EQ(Sounds().size(), 1u);
    EXPECT_FLOAT_EQ(Sounds()[0].Rate, 0.8f);
    // A bomb with no dropper is not made.
    EXPECT_FALSE(TPoop::Setup(nullptr));
}

// ---- Pyramid -------------------------------------------------------------------------------------

TEST_F(MinesTest, APyramidBreaksIntoFourSmallerPyramidsInOrderOfSize) {
    // Level 2 gives each small pyramid its own glow.
    ChooseFxLevel(2);
    auto pyramid = Place<TPyramid>(kPyramid, 3300, 300);
    // The visible position is read before the kill because the small pyramids appear there.
    const float seenX = pyramid->RealX(), seenY = pyramid->RealY();
    pyramid->FakeCollision(ship.get(), pyramid->Stamina);
    ASSERT_TRUE(pyramid->Gone());
    auto minis = Minis();
    ASSERT_EQ(minis.size(), 4u);
    // Each small pyramid is 0.15 smaller than the one before and has 6 less stamina, the largest
    // coming first.
    const float sizes[] = {0.85f, 0.70f, 0.55f, 0.40f};
    const int stamina[] = {24, 18, 12, 6};
    for (std::size_t k = 0; k < 4; ++k) {
        SCOPED_TRACE(k);
        const auto& mini = minis[k];
        EXPECT_FLOAT_EQ(mini->ScaleX, sizes[k]);
        EXPECT_FLOAT_EQ(mini->ScaleY, sizes[k]);
        EXPECT_EQ(mini->Stamina, stamina[k]);
        EXPECT_EQ(mini->Countdown, 1);
        EXPECT_EQ(mini->Points, 1);
        EXPECT_EQ(mini->CollisionName, "Attacker");
        EXPECT_TRUE(engine->Collisionlist.Contains(mini));
        EXPECT_EQ(mini->VisibleOnRadar, 1);
        EXPECT_EQ(mini->SpriteImage, SpriteImageNames["pyr"]);
        EXPECT_EQ(mini->Red, 128);
        EXPECT_EQ(mini->Green, 128);
        EXPECT_EQ(mini->Blue, 128);
        EXPECT_FLOAT_EQ(mini->OffsetAlpha, -0.1f);
        EXPECT_EQ(mini->Enabled, 1);  // no warp-in
        EXPECT_EQ(mini->ArrivalSize, 0);
        // Centred on where the pyramid was seen, swaying faster than it.
        EXPECT_EQ(mini->x, seenX);
        EXPECT_EQ(mini->y, seenY);
        // The small ones sway on a radius drawn from 75 to 150 at a speed from 5 to 7, faster than
        // the pyramid's 2 to 4.
        EXPECT_GE(mini->CosineRadius, 75);
        EXPECT_LT(mini->CosineRadius, 150);
        EXPECT_GE(mini->OffsetCosine, 5);
        EXPECT_LT(mini->OffsetCosine, 7);
        EXPECT_EQ(mini->SineRadius, 40);
        EXPECT_EQ(mini->OffsetSine, 1.0f);
        EXPECT_GE(mini->FireDelay, 100);
        EXPECT_LT(mini->FireDelay, 300);
        auto glow = mini->PartnerAt(0);
        ASSERT_TRUE(glow);
        // Each glow is the pyramid glow's 0.2 scaled by the small pyramid's size.
        EXPECT_FLOAT_EQ(glow->ScaleX, 0.2f * sizes[k]);
    }
    // Below the top effects level they have no glow.
    ChooseFxLevel(1);
    auto plain = Place<TPyramid>(kPyramid, 3300, 300);
    plain->FakeCollision(ship.get(), plain->Stamina);
    auto all = Minis();
    // The first break's four stay, so the new four are the last four in layer order.
    ASSERT_EQ(all.size(), 8u);
    for (std::size_t k = 4; k < 8; ++k) EXPECT_FALSE(all[k]->PartnerAt(0));
}

TEST_F(MinesTest, TheSmallPyramidsAreCountedSoTheLevelEndsOnlyOnceTheyAreAllDown) {
    ChooseFxLevel(0);
    // Starting the count at 0 leaves only this pyramid and its pieces in it.
    engine->SpriteCountdown = 0;
    auto pyramid = Place<TPyramid>(kPyramid, 3300, 300);
    ASSERT_EQ(engine->SpriteCountdown, 1);
    EXPECT_EQ(ReadyForNextPhase(0), 0);
    pyramid->FakeCollision(ship.get(), pyramid->Stamina);
    // The pyramid's death counts it down and its four small pyramids up: 1 - 1 + 4 = 4.
    EXPECT_EQ(engine->SpriteCountdown, 4);
    EXPECT_EQ(ReadyForNextPhase(0), 0);
    auto minis = Minis();
    ASSERT_EQ(minis.size(), 4u);
    // They never leave by themselves.
    for (int i = 0; i < 600; ++i)
        for (const auto& mini : minis) mini->Update();
    EXPECT_EQ(Minis().size(), 4u);
    for (std::size_t k = 0; k < 3; ++k) {
        minis[k]->FakeCollision(ship.get(), minis[k]->Stamina);
        minis[k]->Remove();  // a second removal counts nothing more
        // The count falls to 3, 2 and then 1.
        EXPECT_EQ(engine->SpriteCountdown, 3 - int(k));
    }
    EXPECT_EQ(ReadyForNextPhase(0), 0);
    // The last one, gone with a nuke's sweep (removed without its death), still counts down.
    minis[3]->Remove();
    EXPECT_EQ(engine->SpriteCountdown, 0);
    EXPECT_EQ(ReadyForNextPhase(0), 1);
    // A small pyramid's death is a half-size explosion.
    EXPECT_FLOAT_EQ(std::fabs(LastExplosion()->ScaleX), 64.0f / 64 * 0.5f);
    EXPECT_TRUE(Minis().empty());
}

TEST_F(MinesTest, PyramidsFollowTheShipUpToTheirTopSpeedsAndStayOffCeilingAndGround) {
    auto pyramid = Place<TPyramid>(kPyramid, 3600, 300);
    // With no sway the pyramid is seen where it is, so only the chase moves it.
    pyramid->CosineRadius = 0;
    pyramid->OffsetCosine = 0;
    pyramid->OffsetSine = 0;
    pyramid->Sine = 0;  // seen at y
    ship->SetPosition(3000, 450);
    std::vector<float> speeds;
    for (int i = 0; i < 40; ++i) {
        pyramid->Update();
        speeds.push_back(pyramid->OffsetX);
    }
    EXPECT_NEAR(speeds[0], -0.1f, 1e-5);
    // The speed toward the ship grows by 0.1 per update, starting at -0.1, until it levels off
    // near -2.
    EXPECT_NEAR(speeds.back(), -2.0f, 0.1f);
    EXPECT_GE(*std::min_element(speeds.begin(), speeds.end()), -2.1f - 1e-4f);
    // 40 updates at 1 px each take y from 300 to 340 toward the ship at 450.
    EXPECT_EQ(pyramid->y, 340);  // down a pixel per update toward the ship

    // The small ones go up to 4 across; neither sinks past 557 - 40 when the ship is lower.
    pyramid->FakeCollision(ship.get(), pyramid->Stamina);
    auto mini = Minis()[0];
    mini->CosineRadius = 0;
    mini->OffsetCosine = 0;
    mini->OffsetSine = 0;
    mini->Sine = 0;
    mini->SetPosition(3600, 500);
    ship->SetPosition(3000, 700);
    for (int i = 0; i < 80; ++i) mini->Update();
    // The small pyramids' top speed across is near 4.
    EXPECT_NEAR(mini->OffsetX, -4.0f, 0.1f);
    EXPECT_LE(mini->OffsetX, -3.9f);
    EXPECT_NEAR(mini->y, 517, 1.0f);
    // And neither rises past 107 + 40 when the ship is higher.
    ship->SetPosition(3000, 20);
    for (int i = 0; i < 500; ++i) mini->Update();
    EXPECT_NEAR(mini->y, 147, 1.0f);
}

}  // namespace
