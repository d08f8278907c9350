// The second mini boss: its spawn (body, cannons, gate, music), the cannons' turning and firing,
// the bullet's life (an expired bullet is no miss), the body's immunity while a cannon stands, two
// bodies sharing the music and the images, and the spawner that never waits for a count the level
// cannot reach again.
#include "game/bosses/miniboss2.h"
#include "framework/media/images.h"
#include "framework/numbers.h"
#include "platform/codecs/png.h"
#include "platform/pixmap.h"
#include "tests/support/enemy_fixture.h"
#include "tests/support/game_harness.h"
#include "tests/support/game_pictures.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <vector>

namespace {

using enemytest::SolidImage;

class MiniBoss2Test : public enemytest::EnemyTest {
protected:
    void SetUp() override {
        // The base fixture runs first, so the layers, the ship and the engine exist before the
        // images and the music are put in place.
        EnemyTest::SetUp();
        StandInImages();
        BulletImage = SolidImage(16, 8);
        // Index 0 holds the level's music and index 1 the boss music. The spawn test checks that
        // the spawn pauses the first, and that the second starts at cue 0 with a channel.
        for (auto& sequencer : MusicSequencers) {
            sequencer = New<mTAudioSequencer>();
            for (int cue = 0; cue < 2; ++cue) {
                SoundPtr sound;
                Audible(sound);
                sequencer->AddCue(sound);
            }
        }
        // The level's music is already playing, so a spawn that pauses it shows up as PauseEnabled
        // 1 on sequencer 0.
        MusicSequencers[0]->Play(0, 0);  // the level's music
        // Sounds() then reports only what the test itself causes, so an empty list really means
        // nothing was played.
        StopSfxChannels();
    }
    void TearDown() override {
        // The images are globals that outlive a test. Clearing them leaves them null, and the
        // in-game test asserts that before its spawn loads them from disk.
        MiniBoss2BodyImage = MiniBoss2TopGunImage = MiniBoss2BottomGunImage = nullptr;
        BulletImage = nullptr;
        LaserblastSound = nullptr;
        EnemyTest::TearDown();
    }

    // The spawn loads the images only when the body's is not loaded: stand-ins of the real sizes.
    static void StandInImages() {
        // The body is 210 high, which is its larger side. The gate's scale is worked out from it:
        // 210 / 112 = 1.875.
        MiniBoss2BodyImage = SolidImage(150, 210, 16);
        MiniBoss2TopGunImage = SolidImage(196, 44, 25);
        MiniBoss2BottomGunImage = SolidImage(196, 70, 25);
    }

    // The level's second mini bosses: `start` of them, the only counted enemies left.
    void BossLevel(int start) {
        // Start and Max are both `start`, so every mini boss the level has is still to come. The
        // delay counter at 0 lets the spawn be decided at once.
        LevelParameters->MiniBoss2Start = start;
        LevelParameters->MiniBoss2Max = start;
        LevelParameters->MiniBoss2DelayCounter = 0;
        LevelParameters->MiniBoss2MinimumDelay = 50;
        LevelParameters->MiniBoss2MaximumDelay = 0;
        // The spawn waits until the count of counted enemies left equals the mini bosses still to
        // come. A count of 3 with Max 2 blocks it, and a count of 2 lets it in.
        engine->SpriteCountdown = start;
    }

    // TopGun and BottomGun are links that clear when their cannon is destroyed. The cast then
    // yields an empty pointer, which callers test before use.
    std::shared_ptr<TMiniBoss2Cannon> Gun(const TMiniBoss2& body, bool top) {
        return std::dynamic_pointer_cast<TMiniBoss2Cannon>((top ? body.TopGun : body.BottomGun).Get());
    }

    // A cannon standing alone at (x, 200), arrived and active, holding its frame.
    std::shared_ptr<TMiniBoss2Cannon> LoneCannon(float x, int frame, bool top) {
        auto cannon = New<TMiniBoss2Cannon>();
        cannon->AddLast(&Layer(kActorsLayer));
        cannon->SetCollisionName("Attacker");
        cannon->SpriteImage = top ? MiniBoss2TopGunImage : MiniBoss2BottomGunImage;
        // The muzzle heights match the bullet's and the spark's dy in the firing table: -2 for the
        // top gun and -26 for the bottom gun.
        cannon->MuzzleY = top ? -2 : -26;
        cannon->SetPosition(x, 200);
        // ArrivalSize 0 skips the warp-in, so the first Update already acts as an arrived cannon.
        cannon->ArrivalSize = 0;
        cannon->FramePointer = frame;
        // A TurnDelay of 1000 keeps the cannon from starting a turn during a one-update check.
        // FireDelay 0 makes it fire on that update if it faces right and the ship is near.
        cannon->TurnDelay = 1000;
        cannon->FireDelay = 0;
        return cannon;
    }

    // Both cannons, then the body, shot down as the ship's guns would.
    void ShootDown(TMiniBoss2& body) {
        for (bool top : {true, false})
            if (auto cannon = Gun(body, top)) {
                // A spawned sprite starts with Enabled 125. Every hit in these tests sets it to 1
                // first.
                cannon->Enabled = 1;
                cannon->FakeCollision(ship.get(), cannon->Stamina);
            }
        body.Enabled = 1;
        body.FakeCollision(ship.get(), body.Stamina);
        // Enabled 0 is how a destroyed body shows. Later steps rely on it, so the helper stops the
        // test if it is not met.
        ASSERT_EQ(body.Enabled, 0);
    }

    // Bullets are returned in layer order. The bullet setup puts each new bullet at the front of
    // the layer, so Bullets()[0] is the newest shot.
    std::vector<std::shared_ptr<TMiniBoss2Bullit>> Bullets() {
        std::vector<std::shared_ptr<TMiniBoss2Bullit>> found;
        for (const auto& s : Layer(kActorsLayer).Spritelist)
            if (auto b = std::dynamic_pointer_cast<TMiniBoss2Bullit>(s)) found.push_back(b);
        return found;
    }
    std::vector<std::shared_ptr<TMiniBoss2Spark>> Sparks() {
        std::vector<std::shared_ptr<TMiniBoss2Spark>> found;
        for (const auto& s : Layer(kActorsLayer).Spritelist)
            if (auto b = std::dynamic_pointer_cast<TMiniBoss2Spark>(s)) found.push_back(b);
        return found;
    }
};

// ---- The spawn -----------------------------------------------------------------------------------

TEST_F(MiniBoss2Test, SpawnsAtItsGateWithTwoCannonsAndTheBossMusic) {
    BossLevel(1);
    // The spawn adds these scroll offsets to the gate's place. The sprite layer's X offset is 2995
    // and its Y offset is 10.
    Scroll(11).SpriteRealOffsetX = 2995;
    Scroll(11).SpriteRealOffsetY = 10;
    // The gate is read before the spawn, because the spawn takes the gate at the cursor and may
    // move the cursor on.
    const int gate = StargateOrder[std::size_t(StargateCursor)];
    // The random source is reset before and after this draw. That replays the spread the spawn
    // will draw: with a StargateX of 100 and a draw of -30, x = 100 + 2995 - 30 = 3065.
    platform::ResetRandomForTests();
    const int x = TruncToInt(StargateX[std::size_t(gate)] + 2995 + platform::Rnd(-75, 75));
    const int y = StargateY[std::size_t(gate)] + 10;
    platform::ResetRandomForTests();

    auto body = std::dynamic_pointer_cast<TMiniBoss2>(SpawnEnemy(kMiniBoss2));
    ASSERT_TRUE(body);
    EXPECT_EQ(body->x, float(x));
    EXPECT_EQ(body->y, float(y));
    EXPECT_EQ(body->Stamina, 150);
    // Invincible counts the cannons still standing: 2 at spawn, then 1 and 0 as they fall in the
    // next test.
    EXPECT_EQ(body->Invincible, 2);
    EXPECT_EQ(body->Countdown, 1);
    EXPECT_EQ(body->Enabled, 125);
    EXPECT_EQ(body->CollisionName, "Attacker");
    // The body's drift speeds are random within ranges: SpeedX lies in [0.1, 0.3) and SpeedY in
    // [0.01, 0.03).
    EXPECT_GE(body->SpeedX, 0.1f);
    EXPECT_LT(body->SpeedX, 0.3f);
    EXPECT_GE(body->SpeedY, 0.01f);
    EXPECT_LT(body->SpeedY, 0.03f);

    // Both cannons share the body's x. The top one sits 3 px below the body's y and the bottom one
    // 61 px below it. Each shows its own image.
    const struct {
        bool top;
        int dy;
        const mTSpriteImagePtr& image;
    } cannons[] = {{true, 3, MiniBoss2TopGunImage}, {false, 61, MiniBoss2BottomGunImage}};
    for (const auto& row : cannons) {
        auto cannon = Gun(*body, row.top);
        ASSERT_TRUE(cannon);
        EXPECT_EQ(cannon->x, float(x));
        EXPECT_EQ(cannon->y, float(y + row.dy));
        EXPECT_EQ(cannon->SpriteImage, row.image);
        EXPECT_EQ(cannon->Stamina, 300);
        EXPECT_EQ(cannon->Enabled, 125);
        // A cannon has Countdown 0, so it does not count toward the level's SpriteCountdown. Only
        // the body's Countdown of 1 does.
        EXPECT_EQ(cannon->Countdown, 0);
        EXPECT_TRUE(cannon->Master.Is(body.get()));
        EXPECT_TRUE(body->Partnerlist.Contains(cannon));
        EXPECT_TRUE(engine->Collisionlist.Contains(cannon));
        // Each cannon draws its first TurnDelay from [30, 90).
        EXPECT_GE(cannon->TurnDelay, 30);
        EXPECT_LT(cannon->TurnDelay, 90);
    }
    EXPECT_EQ(TMiniBoss2::Count(), 1);

    // The gate is sized from the body's larger side; the boss music plays from its warning.
    int gates = 0;
    for (const auto& s : Layer(kGatesLayer).Spritelist)
        if (auto g = std::dynamic_pointer_cast<mTStargate>(s)) {
            ++gates;
            // The gate's ScaleX is the body's larger side divided by 112, and the gate stands at
            // the body's x.
            EXPECT_FLOAT_EQ(g->ScaleX, 210.0f / 112.0f);
            EXPECT_EQ(g->x, float(x));
        }
    EXPECT_EQ(gates, 1);
    // The level's music is paused. The boss music runs unpaused from cue 0, the warning, with a
    // channel.
    EXPECT_EQ(MusicSequencers[0]->PauseEnabled, 1);
    EXPECT_EQ(MusicSequencers[1]->PauseEnabled, 0);
    EXPECT_EQ(MusicSequencers[1]->Cue, 0);
    EXPECT_TRUE(MusicSequencers[1]->Channel);
}

TEST_F(MiniBoss2Test, TheBodyIsImmuneUntilBothCannonsAreGone) {
    BossLevel(1);
    auto body = std::dynamic_pointer_cast<TMiniBoss2>(SpawnEnemy(kMiniBoss2));
    ASSERT_TRUE(body);
    // The gate's opening count is skipped, as in ShootDown, so the hits below reach the collision
    // handling.
    body->Enabled = 1;
    for (bool top : {true, false}) {
        // 1000 damage does nothing while a cannon stands: Enabled and Stamina both stay as they
        // were.
        body->FakeCollision(ship.get(), 1000);
        EXPECT_EQ(body->Enabled, 1) << "hurt while a cannon stands";
        EXPECT_EQ(body->Stamina, 150);
        auto cannon = Gun(*body, top);
        ASSERT_TRUE(cannon);
        cannon->Enabled = 1;
        // The cannon's 300 Stamina is used up in one hit. The body's link to it is cleared and its
        // Invincible count drops by one.
        cannon->FakeCollision(ship.get(), 300);
        EXPECT_EQ(cannon->Enabled, 0);
        EXPECT_FALSE((top ? body->TopGun : body->BottomGun)) << "a link to a destroyed cannon";
        EXPECT_EQ(body->Invincible, top ? 1 : 0);
    }
    // Once both cannons are gone, damage counts point by point: 149 leaves 1 of the 150, and 1
    // more destroys the body.
    body->FakeCollision(ship.get(), 149);
    EXPECT_EQ(body->Stamina, 1);
    body->FakeCollision(ship.get(), 1);
    EXPECT_EQ(body->Enabled, 0);
    // The body's Countdown of 1 is taken from the level's count, which BossLevel(1) had set to 1.
    EXPECT_EQ(engine->SpriteCountdown, 0);
}

TEST_F(MiniBoss2Test, TheBodyWandersTowardGoalsAroundTheShipAndCarriesItsCannons) {
    BossLevel(1);
    auto body = std::dynamic_pointer_cast<TMiniBoss2>(SpawnEnemy(kMiniBoss2));
    ASSERT_TRUE(body);
    body->Enabled = 1;
    // Arrival and scale are forced to their final values, so the first Update already behaves as a
    // body that has finished warping in.
    body->ArrivalSize = 0;
    body->ScaleX = body->ScaleY = 1;
    // The first update picks a goal. TargetX lies within 800 px either side of the ship, TargetY
    // lies in [150, 480), and a chill timer is drawn.
    body->Update();
    EXPECT_EQ(body->Flags, TMiniBoss2::kSeeking);
    EXPECT_GE(body->TargetX, int(ship->x) - 800);
    EXPECT_LT(body->TargetX, int(ship->x) + 800);
    EXPECT_GE(body->TargetY, 150);
    EXPECT_LT(body->TargetY, 480);
    const int chill = body->ChillTimer;
    EXPECT_GE(chill, 149);  // drawn 150 to 299, counted once already
    EXPECT_LT(chill, 299);

    // Its speeds stay within their bounds, and the cannons keep their places on it.
    for (int i = 0; i <= chill; ++i) {
        body->Update();
        // The pull toward the goal may push the offset one speed step past its cap: 8 px across
        // and 1 px down.
        EXPECT_LE(std::fabs(body->OffsetX), 8 + body->SpeedX);
        EXPECT_LE(std::fabs(body->OffsetY), 1 + body->SpeedY);
        // The cannons keep the spawn's offsets below the body's current RealY on every update: 3
        // px for the top one and 61 px for the bottom one.
        EXPECT_EQ(Gun(*body, true)->y, body->RealY() + 3);
        EXPECT_EQ(Gun(*body, false)->y, body->RealY() + 61);
    }
    EXPECT_EQ(body->Flags, 0) << "the goal is dropped once the chill timer has run out at 0";
}

// ---- The cannons ---------------------------------------------------------------------------------

struct FireRow {
    const char* name;
    int frame;
    float shipDx;  // the ship's RealX - the cannon's
    bool top;
    bool fires;
    int dx, angle;  // of the bullet; the spark leaves 72 px out on the same side
};

// Frame 0 faces left and fires at -88 px with angle 180. Frame 24 faces right and fires at +88
// with angle 0. Other frames, such as 1 and 12, hold fire. A shot needs the ship strictly nearer
// than 800 px: 799 fires and 800 does not.
const FireRow kFire[] = {
    {"left, ship left", 0, -500, true, true, -88, 180},
    {"left, ship right: still left", 0, 500, true, true, -88, 180},
    {"right, ship right", 24, 500, true, true, 88, 0},
    {"right, ship left: still right", 24, -500, false, true, 88, 0},
    {"bottom gun lower", 0, -300, false, true, -88, 180},
    {"half turned", 12, -500, true, false, 0, 0},
    {"frame 1", 1, -500, true, false, 0, 0},
    {"ship 799 left", 0, -799, true, true, -88, 180},
    {"ship 800 left", 0, -800, true, false, 0, 0},
    {"ship 800 right", 24, 800, true, false, 0, 0},
};

TEST_F(MiniBoss2Test, CannonsFireTheWayTheyFaceWhileTheShipIsWithin800) {
    // The laser sound is made audible, so a shot shows up in Sounds().
    Audible(LaserblastSound);
    for (const FireRow& row : kFire) {
        SCOPED_TRACE(row.name);
        // The channels are cleared for each row, so one entry in Sounds() belongs to this row's
        // shot.
        StopSfxChannels();
        // With the ship at 3000, a shipDx of -500 puts the cannon at 3500, facing the way its
        // frame gives.
        auto cannon = LoneCannon(3000 - row.shipDx, row.frame, row.top);
        cannon->Update();
        auto bullets = Bullets();
        auto sparks = Sparks();
        if (!row.fires) {
            EXPECT_TRUE(bullets.empty());
            EXPECT_TRUE(sparks.empty());
            // When no shot goes off, FireDelay stays at 0, so the cannon would fire at once on
            // reaching a firing frame.
            EXPECT_EQ(cannon->FireDelay, 0);
            EXPECT_TRUE(Sounds().empty());
        } else {
            // The bullet and the spark both leave from the muzzle height LoneCannon set.
            const int dy = row.top ? -2 : -26;
            ASSERT_EQ(bullets.size(), 1u);
            EXPECT_EQ(bullets[0]->x, cannon->x + float(row.dx));
            EXPECT_FLOAT_EQ(bullets[0]->Rotation, float(row.angle));
            EXPECT_EQ(bullets[0]->y, cannon->y + float(dy));
            // A bullet at angle 0 moves right and one at angle 180 moves left.
            EXPECT_EQ(bullets[0]->OffsetX > 0, row.angle == 0);
            ASSERT_EQ(sparks.size(), 1u);
            const int side = row.dx > 0 ? 1 : -1;
            // The spark keeps its offset of 72 px from the cannon, on the bullet's side, in XPos
            // and YPos.
            EXPECT_EQ(sparks[0]->XPos, side * 72);
            EXPECT_EQ(sparks[0]->YPos, dy);
            EXPECT_EQ(sparks[0]->x, cannon->x + float(side * 72));
            // After a shot, FireDelay is redrawn from [8, 32). The laser plays once at rate 1.
            EXPECT_GE(cannon->FireDelay, 8);
            EXPECT_LT(cannon->FireDelay, 32);
            auto heard = Sounds();
            ASSERT_EQ(heard.size(), 1u);
            EXPECT_FLOAT_EQ(heard[0].Rate, 1.0f);
        }
        // The row's sprites are removed, so the next row's Bullets() and Sparks() find only its
        // own.
        for (auto& b : bullets) b->Remove();
        for (auto& s : sparks) s->Remove();
        cannon->Remove();
    }
}

TEST_F(MiniBoss2Test, ACannonFacingAwayKeepsFiringThatWayUntilItHasTurned) {
    // The cannon at 2500 faces left while the ship is 500 px to its right. Only a turn makes it
    // fire the other way.
    auto cannon = LoneCannon(2500, TMiniBoss2Cannon::kFacingLeft, true);  // the ship 500 px right
    // Three updates bring TurnDelay from 3 to 0. The first of them still fires left, because
    // FireDelay is 0.
    cannon->TurnDelay = 3;
    cannon->Update();
    ASSERT_EQ(Bullets().size(), 1u);
    EXPECT_LT(Bullets()[0]->OffsetX, 0) << "the first shot goes left, the way it faces";
    cannon->Update();
    cannon->Update();
    EXPECT_EQ(cannon->TurnDelay, 0);
    // Reaching TurnDelay 0 does not move the frame yet. The turn starts on the following update.
    EXPECT_EQ(cannon->FramePointer, 0);

    // Then one frame every second update, and no shot while half turned.
    std::vector<int> frames;
    for (int i = 0; i < 6; ++i) {
        cannon->Update();
        frames.push_back(cannon->FramePointer);
    }
    EXPECT_EQ(frames, (std::vector<int>{1, 1, 2, 2, 3, 3}));
    const std::size_t shots = Bullets().size();
    // 42 updates are exactly enough to go from frame 3 to frame 24 at two updates a frame. The
    // bound keeps a stuck turn from looping on.
    for (int i = 0; i < 42 && cannon->FramePointer < 24; ++i) cannon->Update();
    EXPECT_EQ(cannon->FramePointer, 24);
    EXPECT_GE(cannon->TurnDelay, 15) << "facing right, it waits before it may turn again";
    EXPECT_LT(cannon->TurnDelay, 90);
    // No shot was added during the turn: none of frames 1 to 23 fires.
    EXPECT_EQ(Bullets().size(), shots);
    // FireDelay is cleared to force a shot at once. It would otherwise still hold the value drawn
    // after the first shot.
    cannon->FireDelay = 0;
    cannon->Update();
    ASSERT_EQ(Bullets().size(), shots + 1);
    EXPECT_GT(Bullets()[0]->OffsetX, 0) << "now it fires right";  // bullets go to the front
}

// ---- The bullet and the spark --------------------------------------------------------------------

TEST_F(MiniBoss2Test, ABulletLivesItsTimerPlusElevenUpdatesAndIsNoMissWhenItExpires) {
    // An explosion sound would be heard if the bullet died with one. The test asserts it is not.
    Audible(Explosion1Sound);
    for (int timer : {40, 59}) {
        SCOPED_TRACE(timer);
        // A bullet at angle 180 from the ship's place. Its OffsetX is negative, in (-24, -16].
        auto bullet = TMiniBoss2Bullit::Setup(ship.get(), 0, -200, 180);
        ASSERT_TRUE(bullet);
        EXPECT_TRUE(engine->Collisionlist.Contains(bullet));
        EXPECT_EQ(Layer(kActorsLayer).Spritelist.First(), bullet) << "put at the front of the layer";
        EXPECT_EQ(bullet->Stamina, 10);
        EXPECT_FLOAT_EQ(bullet->Alpha, 0.75f);
        EXPECT_FLOAT_EQ(bullet->ScaleX, 0.75f);
        EXPECT_EQ(bullet->ClipBottomOffset, 106);
        EXPECT_LE(bullet->OffsetX, -16.0f);
        EXPECT_GT(bullet->OffsetX, -24.0f);
        // Timer is set after Setup, so each pass tests its own lifetime.
        bullet->Timer = timer;
        const int missed = ship->MissedCounter;
        int lived = 0;
        // The loop stops at 200 updates, so a bullet that never expires cannot hang the test.
        while (bullet->Enabled != 0 && lived < 200) {
            const float alpha = bullet->Alpha;
            bullet->Update();
            ++lived;
            // With timer 40, alpha stays 0.75 for 41 updates and falls on each update from the
            // 43rd. The bullet is disabled on the 51st, which is timer + 11.
            if (lived <= timer + 1) {
                EXPECT_FLOAT_EQ(bullet->Alpha, 0.75f);
            }
            if (lived > timer + 2 && bullet->Enabled) {
                EXPECT_LT(bullet->Alpha, alpha) << "fading";
            }
        }
        EXPECT_EQ(lived, timer + 11);
        // An expired bullet leaves the ship's missed count alone. It also leaves the collision
        // list.
        EXPECT_EQ(ship->MissedCounter, missed);
        EXPECT_FALSE(engine->Collisionlist.Contains(bullet));
        EXPECT_TRUE(Sounds().empty()) << "an expired bullet goes quietly";
    }
}

TEST_F(MiniBoss2Test, ASparkSticksToItsCannonWhileItFadesAndLetsGoOfIt) {
    auto cannon = LoneCannon(2000, 0, true);
    // A weak_ptr is used so the test can see the spark released without holding it alive.
    std::weak_ptr<TMiniBoss2Spark> spark = TMiniBoss2Spark::Setup(cannon.get(), -72, -2);
    ASSERT_FALSE(spark.expired());
    EXPECT_EQ(spark.lock()->Blend, 4);
    int updates = 0;
    while (!spark.expired() && updates < 50) {
        // The cannon moves 5 px every update. An enabled spark sits at the cannon's x minus 72
        // each time, following the offset it was given.
        cannon->x += 5;
        spark.lock()->Update();
        ++updates;
        if (auto s = spark.lock(); s && s->Enabled) {
            EXPECT_EQ(s->x, cannon->x - 72);
        }
    }
    EXPECT_TRUE(spark.expired()) << "a spark that let go is released";
    // The spark lives 11 updates, then the layer lets go of it.
    EXPECT_EQ(updates, 11);

    // An owner that goes first leaves the spark where it was, fading out all the same.
    auto orphan = TMiniBoss2Spark::Setup(cannon.get(), 72, -2);
    const float x = orphan->x;
    // Its owner is removed before it. The spark's x then stays put, and it still ends disabled
    // after 11 updates.
    cannon->Remove();
    for (int i = 0; i < 11; ++i) orphan->Update();
    EXPECT_EQ(orphan->x, x);
    EXPECT_EQ(orphan->Enabled, 0);
}

// ---- Several bodies, the music and the spawner -----------------------------------------------------

TEST_F(MiniBoss2Test, TwoBodiesShareTheMusicAndTheImagesUntilTheLastOneGoes) {
    // Two mini bosses are set up and both are counted, so the second may spawn as soon as the
    // first is in.
    BossLevel(2);
    auto first = std::dynamic_pointer_cast<TMiniBoss2>(SpawnEnemy(kMiniBoss2));
    ASSERT_TRUE(first);
    // The boss music's channel is saved to prove that the second spawn leaves it running.
    auto theme = MusicSequencers[1]->Channel;
    // Cue 1 marks the warning as done and the theme as playing. A restart would set the cue back.
    MusicSequencers[1]->Cue = 1;  // the warning has played: the theme runs
    auto second = std::dynamic_pointer_cast<TMiniBoss2>(SpawnEnemy(kMiniBoss2));
    ASSERT_TRUE(second) << "the second comes in the next spawn, the condition still holding";
    EXPECT_EQ(TMiniBoss2::Count(), 2);
    EXPECT_EQ(MusicSequencers[1]->Channel, theme) << "the second does not restart the music";
    EXPECT_EQ(MusicSequencers[1]->Cue, 1);

    // With one body left, the images stay loaded. The boss music keeps playing and the level's
    // music stays paused.
    ShootDown(*first);
    EXPECT_EQ(TMiniBoss2::Count(), 1);
    EXPECT_TRUE(MiniBoss2BodyImage && MiniBoss2TopGunImage && MiniBoss2BottomGunImage);
    EXPECT_EQ(MusicSequencers[1]->PauseEnabled, 0);
    EXPECT_EQ(MusicSequencers[0]->PauseEnabled, 1);

    ShootDown(*second);
    EXPECT_EQ(TMiniBoss2::Count(), 0);
    // The last body's removal releases the shared images. The sprite that shows one keeps it, as
    // the next line checks.
    EXPECT_FALSE(MiniBoss2BodyImage || MiniBoss2TopGunImage || MiniBoss2BottomGunImage);
    EXPECT_TRUE(second->SpriteImage) << "a sprite that shows a released image keeps it";
    // The boss music pauses and the level's music resumes.
    EXPECT_EQ(MusicSequencers[1]->PauseEnabled, 1);
    EXPECT_EQ(MusicSequencers[0]->PauseEnabled, 0);
    // The level's music is paused by hand. A second farewell on the repeated removal would resume
    // it.
    MusicSequencers[0]->Pause();
    second->Remove();  // a second removal is no second farewell
    EXPECT_EQ(MusicSequencers[0]->PauseEnabled, 1);
    EXPECT_EQ(engine->SpriteCountdown, 0);
    // Every cannon went with its body. The level's count is 2 - 2 = 0.
    EXPECT_EQ(CountClass<TMiniBoss2Cannon>(), 0);
}

TEST_F(MiniBoss2Test, WaitsForTheRestOfTheLevelThenNeverForACountItCannotReach) {
    BossLevel(2);
    // One other counted enemy is still about, so the count of 3 exceeds the 2 mini bosses left and
    // every try returns nothing.
    engine->SpriteCountdown = 3;  // one other enemy still about
    for (int i = 0; i < 5; ++i) EXPECT_FALSE(SpawnEnemy(kMiniBoss2));
    // A refused spawn does not use up a mini boss.
    EXPECT_EQ(LevelParameters->MiniBoss2Max, 2);
    engine->SpriteCountdown = 2;

    // The ship goes into turbo right after the first warps in, so the second waits; meanwhile the
    // first is shot down. The level's count is 1 then, one less than the bosses it started with,
    // yet the second still comes once the turbo is off.
    auto first = std::dynamic_pointer_cast<TMiniBoss2>(SpawnEnemy(kMiniBoss2));
    ASSERT_TRUE(first);
    // Turbo holds off the second spawn even though the count matches.
    ship->TurboEnabled = 1;
    EXPECT_FALSE(SpawnEnemy(kMiniBoss2));
    ShootDown(*first);
    EXPECT_EQ(engine->SpriteCountdown, 1);
    // The count of 1 is now below the 2 the level started with, and turbo still blocks the spawn.
    EXPECT_FALSE(SpawnEnemy(kMiniBoss2));
    ship->TurboEnabled = 0;
    StandInImages();  // the last one's removal released them
    auto second = std::dynamic_pointer_cast<TMiniBoss2>(SpawnEnemy(kMiniBoss2));
    ASSERT_TRUE(second);
    // After the second spawn none are left to come, and its death brings the level's count to 0.
    EXPECT_EQ(LevelParameters->MiniBoss2Max, 0);
    ShootDown(*second);
    EXPECT_EQ(engine->SpriteCountdown, 0);
    EXPECT_EQ(ReadyForNextPhase(0), 1) << "the level can end";
}

TEST_F(MiniBoss2Test, ThePlayingGameSendsItThroughTheSpawnTick) {
    BossLevel(1);
    // Stargate() brings a body in with both cannons at once. The SpawnTick after it adds no second
    // body.
    TMiniBoss2::Stargate();
    EXPECT_EQ(TMiniBoss2::Count(), 1);
    EXPECT_EQ(CountClass<TMiniBoss2Cannon>(), 2);
    SpawnTick();
    EXPECT_EQ(TMiniBoss2::Count(), 1);
}

// ---- In the real game ------------------------------------------------------------------------------

using gametest::LitShare;

TEST(MiniBoss2InTheGame, OnScreenWithItsCannonsFiring) {
    gametest::GameHarness game;
    game.Boot();
    // A negative result means the game failed to start, so the test stops there.
    ASSERT_GE(game.StartGameAndPlay(), 0);
    // Only the mini boss is left to come; it comes from its own images on disk.
    ResetLevelSpawns();
    LevelParameters->MiniBoss2Start = LevelParameters->MiniBoss2Max = 1;
    LevelParameters->MiniBoss2DelayCounter = 0;
    CurrentEngine->SpriteCountdown = 1;
    PodsOut = PodIn = 0;
    // The images start unloaded, so the spawn has to load them from disk.
    ASSERT_FALSE(MiniBoss2BodyImage);
    // The step helpers return a negative value when their condition is not met in the given number
    // of steps.
    ASSERT_GE(game.StepUntil([&] { return TMiniBoss2::Count() == 1; }, 10), 0);
    ASSERT_TRUE(MiniBoss2BodyImage && MiniBoss2TopGunImage && MiniBoss2BottomGunImage);
    std::shared_ptr<TMiniBoss2> body;
    for (const auto& s : SceneLayer(kActorsLayer)->Spritelist)
        if (auto b = std::dynamic_pointer_cast<TMiniBoss2>(s)) body = b;
    ASSERT_TRUE(body);
    EXPECT_EQ(body->GetHeight(), 210);
    EXPECT_EQ(body->LastFrame(), 15);

    // Brought in front of the ship, which the test keeps from harm, and left to warp in and fire.
    game.Ship().Invincible = 1;
    // Both x and PreviousX are set, so the move does not read as motion between frames.
    body->x = body->PreviousX = 3330;
    body->y = body->PreviousY = 260;
    // Both guns may fire at once once they have warped in.
    for (auto gun : {body->TopGun.Get(), body->BottomGun.Get()}) gun->FireDelay = 0;
    ASSERT_GE(game.StepUntil([&] { return body->ArrivalSize == 0; }, 200), 0);
    // The body wandered during its warp-in. Its place and drift are reset so the screen check
    // below knows where it is.
    body->OffsetX = body->OffsetY = 0;
    body->x = body->PreviousX = 3330;
    body->y = body->PreviousY = 260;
    game.Pass(8);
    const platform::Pixmap shot = GrabScreen();
    gametest::SaveScreenshot(shot, "boss-miniboss2.png");

    // The screen shows the world from x 2424: the body with a cannon above and below its middle.
    const int cx = TruncToInt(body->x - 2424), cy = TruncToInt(body->y);
    ASSERT_GT(cx, 100);
    ASSERT_LT(cx, 1050);
    // The first box covers the body's middle. The second covers a strip left of its centre,
    // between 60 and 95 px from it, where the cannons reach.
    EXPECT_GT(LitShare(shot, cx - 40, cy - 60, cx + 40, cy + 60), 0.3) << "no body";
    EXPECT_GT(LitShare(shot, cx - 95, cy - 10, cx - 60, cy + 10), 0.2) << "no cannon";
    int bullets = 0;
    for (const auto& s : SceneLayer(kActorsLayer)->Spritelist)
        if (dynamic_cast<TMiniBoss2Bullit*>(s.get())) ++bullets;
    EXPECT_GT(bullets, 0) << "the cannons fired nothing";
    // The ship's invincibility is given back so later steps play normally.
    game.Ship().Invincible = 0;
}

}  // namespace
