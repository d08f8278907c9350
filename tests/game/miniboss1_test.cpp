// The first mini boss: when its spawner lets it come, its cannons by level, its wait at the gate,
// its bobbing, the body's immunity while a cannon lives, its ring's lock-on, and that nothing of it
// stays alive after its fight.
#include "game/bosses/miniboss1.h"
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
#include <vector>

namespace {

using enemytest::SolidImage;

// Sets up bullet and spark images, a still ship and two music sequencers, and sets the level's
// count to 1, so each test spawns a mini boss as the last invader.
class MiniBossTest : public enemytest::EnemyTest {
protected:
    void SetUp() override {
        EnemyTest::SetUp();
        BulletImage = SolidImage(22, 14);
        RedBulletImage = SolidImage(26, 10);
        SparkImages[0] = SolidImage(48, 48);
        // The ship holds still, below every shot.
        ship->TakeOverEnabled = 1;
        ship->SetPosition(3000, 2000);
        // Each sequencer gets two audible cues, and the first one plays, so the tests can check
        // that the boss pauses it and starts the second.
        for (auto& sequencer : MusicSequencers) {
            sequencer = New<mTAudioSequencer>();
            for (int cue = 0; cue < 2; ++cue) {
                SoundPtr sound;
                Audible(sound);
                sequencer->AddCue(sound);
            }
        }
        MusicSequencers[0]->Play(0, 0);
        engine->SpriteCountdown = 1;  // only the boss is left to come
    }

    // Releases the images this fixture made before the base teardown.
    void TearDown() override {
        BulletImage.reset();
        RedBulletImage.reset();
        SparkImages[0].reset();
        EnemyTest::TearDown();
    }

    std::shared_ptr<TMiniBoss1> SpawnOnLevel(int level) {
        // The level goes on player 0's profile before the spawn because the cannon count depends
        // on it.
        PlayerProfiles[0]->Level = level;
        return Spawn<TMiniBoss1>(kMiniBoss1);
    }

    std::vector<std::shared_ptr<TBigBoss1Cannon>> Cannons(TRingBoss& boss) {
        // Casts every partner; a partner that is not a cannon gives null, which the tests assert
        // against.
        std::vector<std::shared_ptr<TBigBoss1Cannon>> cannons;
        for (const auto& member : boss.Partnerlist)
            cannons.push_back(std::dynamic_pointer_cast<TBigBoss1Cannon>(member));
        return cannons;
    }

    // A mini boss through its gate and grown in, its ring in place.
    std::shared_ptr<TMiniBoss1> ArrivedOnLevel(int level) {
        auto boss = SpawnOnLevel(level);
        // 150 steps carry the boss past its 125 step gate wait into its growth.
        if (boss) Step(150);
        return boss;
    }

    // 1000 damage exceeds the stamina of the body, 150, and of a cannon, 300.
    void Shoot(mTLayerSprite& target) { target.FakeCollision(ship.get(), 1000); }
    // The boss images again, as a fallen boss released them.
    void RestockImages() {
        SpriteImageNames[kBigBoss1BodyImage] = SolidImage(96, 96, 30);
        SpriteImageNames[kBossGunImage] = SolidImage(8, 8, 360);
        SpriteImageNames[kMiniBoss1BodyImage] = SolidImage(224, 160, 32);
    }
};

struct CannonRow {
    int level;
    int cannons;
};

// Each row gives a level and the cannon count it must give.
class MiniBossCannons : public MiniBossTest, public ::testing::WithParamInterface<CannonRow> {};

TEST_P(MiniBossCannons, ByLevelEvenlyAroundTheGate) {
    const CannonRow& row = GetParam();
    Scroll(11).SpriteRealOffsetX = 2000;
    const int cursor = StargateCursor;
    // As in the mine tests, the random source is reset before the spawn and again before the
    // expected x is drawn, so both draw the same value.
    platform::ResetRandomForTests();
    auto boss = SpawnOnLevel(row.level);
    ASSERT_TRUE(boss);
    platform::ResetRandomForTests();
    const int gate = StargateOrder[std::size_t(cursor)];
    const int x = TruncToInt(double(StargateX[std::size_t(gate)]) + 2000 + platform::Rnd(-75, 75));
    // The boss's y is the gate's y exactly, with no random shift.
    const int y = StargateY[std::size_t(gate)];

    EXPECT_EQ(boss->x, float(x));
    EXPECT_EQ(boss->y, float(y));
    EXPECT_EQ(boss->Stamina, 150);
    EXPECT_EQ(boss->Points, 1);
    EXPECT_EQ(boss->Countdown, 1);
    EXPECT_EQ(boss->Enabled, 125);
    EXPECT_EQ(boss->SpriteImage, GameSpriteImage(kMiniBoss1BodyImage));
    // The body's invincibility and trigger start at the cannon count.
    EXPECT_EQ(boss->Invincible, row.cannons);
    EXPECT_EQ(boss->Trigger, row.cannons);

    const auto cannons = Cannons(*boss);
    ASSERT_EQ(int(cannons.size()), row.cannons);
    // For example, 4 cannons give steps of 90 degrees: 0, 90, 180 and 270.
    const int step = 360 / row.cannons;
    for (int i = 0; i < row.cannons; ++i) {
        SCOPED_TRACE(i);
        const auto& c = cannons[std::size_t(i)];
        ASSERT_TRUE(c);
        EXPECT_EQ(c->Sine, float(i * step));
        EXPECT_EQ(c->Distance, float(i * step));
        EXPECT_EQ(c->FramePointer, i * step);
        EXPECT_EQ(c->SineRadius, 73);
        // Each stands on the gate until the ring spreads.
        EXPECT_NEAR(c->RealX(), float(x), 1e-3);
        EXPECT_NEAR(c->RealY(), float(y), 1e-3);
        EXPECT_EQ(c->Enabled, 125);
        EXPECT_EQ(c->Stamina, 300);
        EXPECT_TRUE(c->Master.Is(boss.get()));
        EXPECT_TRUE(engine->Collisionlist.Contains(c));
    }

    // The gate is sized to the body: 224 px wide over 112.
    ASSERT_EQ(CountClass<mTStargate>(9), 1);
    for (const auto& s : Layer(kGatesLayer).Spritelist)
        if (dynamic_cast<mTStargate*>(s.get())) {
            // 224 / 112 = 2.
            EXPECT_FLOAT_EQ(s->ScaleX, 2.0f);
        }
    // The spawn pauses the first sequencer and starts the second at its first cue.
    EXPECT_EQ(MusicSequencers[0]->PauseEnabled, 1);
    EXPECT_EQ(MusicSequencers[1]->Cue, 0);
    EXPECT_EQ(MusicSequencers[1]->PauseEnabled, 0);
}

// Levels 10, 15, 20 and 25 give 2 to 5 cannons; the other levels listed, including 3, 30 and 50,
// give one.
const CannonRow kCannonRows[] = {{0, 1}, {5, 1}, {10, 2}, {15, 3}, {20, 4}, {25, 5}, {3, 1}, {30, 1}, {50, 1}};

INSTANTIATE_TEST_SUITE_P(Levels, MiniBossCannons, ::testing::ValuesIn(kCannonRows),
                         [](const auto& info) { return "Level" + std::to_string(info.param.level); });

TEST_F(MiniBossTest, TheLevelTableSendsOneOnEveryFifthLevelUpTo20) {
    for (int level = kFirstLevel; level <= kLastLevel; ++level) {
        // Resetting the spawns before each level keeps one level's values from carrying into the
        // next.
        ResetLevelSpawns();
        SetupLevel(level);
        const bool sent = level == 0 || level == 5 || level == 10 || level == 15 || level == 20;
        EXPECT_EQ(LevelParameters->MiniBoss1Max, sent ? 1 : 0) << level;
    }
}

struct HoldRow {
    const char* name;
    // Each row's function sets one condition that must keep the boss from coming.
    std::function<void(mTEngine&, TGamePlayfield&, TPlayerShip&)> hold;
};

class MiniBossHeldBack : public MiniBossTest, public ::testing::WithParamInterface<HoldRow> {};

TEST_P(MiniBossHeldBack, UntilOnlyItIsLeftToCome) {
    TLevelParameter& level = *LevelParameters;
    level.MiniBoss1Max = 1;
    level.MiniBoss1DelayCounter = 7;
    GetParam().hold(*engine, *playfield, *ship);
    // Twenty ticks with the condition set give a held back spawn many chances to happen.
    for (int i = 0; i < 20; ++i) SpawnTick();
    EXPECT_EQ(CountClass<TMiniBoss1>(), 0);
    // While held back, the delay counter does not count down either.
    EXPECT_EQ(level.MiniBoss1DelayCounter, 7);
    // Once nothing holds it, it comes in the same tick, whatever its pause.
    engine->SpriteCountdown = 1;
    PodsOut = PodIn = 0;
    ship->TurboEnabled = 0;
    ship->Enabled = 1;
    playfield->NukeAlpha = 0;
    playfield->Mode = TDirectorMode::kPlay;
    SpawnTick();
    EXPECT_EQ(CountClass<TMiniBoss1>(), 1);
}

const HoldRow kHolds[] = {
    {"OtherInvadersLeft", [](mTEngine& e, TGamePlayfield&, TPlayerShip&) { e.SpriteCountdown = 3; }},
    {"PodOut", [](mTEngine&, TGamePlayfield&, TPlayerShip&) { PodsOut = 2; }},
    {"PodCarried", [](mTEngine&, TGamePlayfield&, TPlayerShip&) { PodIn = 1; }},
    {"Turbo", [](mTEngine&, TGamePlayfield&, TPlayerShip& s) { s.TurboEnabled = 1; }},
    {"NukeFlash", [](mTEngine&, TGamePlayfield& p, TPlayerShip&) { p.NukeAlpha = 1.0f; }},
    {"GameOver", [](mTEngine&, TGamePlayfield& p, TPlayerShip&) { p.Mode = TDirectorMode::kGameOver; }},
    {"ShipDisabled", [](mTEngine&, TGamePlayfield&, TPlayerShip& s) { s.Enabled = 0; }},
};

INSTANTIATE_TEST_SUITE_P(Conditions, MiniBossHeldBack, ::testing::ValuesIn(kHolds),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(MiniBossTest, WaitsAtTheGateWhileItOpensThenGrowsInWithItsRing) {
    auto boss = SpawnOnLevel(10);
    ASSERT_TRUE(boss);
    const auto cannons = Cannons(*boss);
    const float x = boss->x, y = boss->y;
    // Through the 124 steps of its gate wait the boss and its cannons keep scale 0 and the boss
    // stays put.
    Step(124);
    EXPECT_EQ(boss->ScaleX, 0);
    EXPECT_EQ(boss->x, x);
    EXPECT_EQ(boss->y, y);
    for (const auto& c : cannons) EXPECT_EQ(c->ScaleX, 0);
    // The 125th step starts the growth of the body and of its cannons.
    Step();
    EXPECT_GT(boss->ScaleX, 0);
    EXPECT_GT(cannons[0]->ScaleX, 0);
    // The ring spreads with the body and aims its first cannon at the ship.
    EXPECT_NEAR(cannons[1]->SineRadius, 73 * boss->ScaleX, 1e-4);
    // A cannon's frame is its aim; the first one points at the ship.
    EXPECT_EQ(cannons[0]->FramePointer, AngleToShip(*boss));
    Step(30);
    EXPECT_EQ(boss->ArrivalSize, 0);
    // Grown in, the ring is at its full radius of 73, and with two cannons the second stands at
    // 180 degrees.
    EXPECT_EQ(cannons[1]->SineRadius, 73);
    EXPECT_EQ(cannons[1]->Distance, 180);
}

// One update of the bobbing from a height, with the goal above (0) or below (768).
struct BobRow {
    float y;
    int target;
    float speed;     // OffsetY before
    float expected;  // after
};

class MiniBossBobbing : public MiniBossTest, public ::testing::WithParamInterface<BobRow> {};

TEST_P(MiniBossBobbing, AcceleratesTowardItsGoalInsideTheBandAndBrakesOutside) {
    const BobRow& row = GetParam();
    // Placed level with the ship's x, the boss does not drift across.
    auto boss = Place<TMiniBoss1>(kMiniBoss1, ship->x, row.y);
    boss->TargetY = row.target;
    // A timer of 10 keeps the goal from flipping in this update; the update lowers it to 9.
    boss->TargetTimer = 10;
    boss->OffsetY = row.speed;
    boss->Update();
    EXPECT_FLOAT_EQ(boss->OffsetY, row.expected);
    EXPECT_FLOAT_EQ(boss->y, row.y + row.expected);
    EXPECT_EQ(boss->OffsetX, 0) << "level with the ship";
    EXPECT_EQ(boss->TargetTimer, 9);
}

// The band is 288 < y < 384, where speed changes by 0.05 toward the goal up to 3; outside it speed
// is multiplied by 0.98, and changes by 0.05 only when the goal lies toward the band.
const BobRow kBobs[] = {
    {300, 768, 0, 0.05f},  // inside the band, down toward the goal
    {300, 0, 0, -0.05f},   // inside the band, up
    {300, 768, 3, 3},      // at full speed
    {300, 0, -3, -3},
    {400, 0, 1, (1 - 0.05f) * 0.98f},  // below the band: up and braked
    {400, 768, 1, 0.98f},              // below the band, goal further down: only braked
    {384, 768, 1, 0.98f},              // the band's bottom edge brakes
    {280, 768, -1, -0.98f + 0.05f},    // above the band: braked and down
    {288, 0, -1, -0.98f},              // the band's top edge brakes
    {289, 0, -1, -1.05f},              // just inside it does not
};

INSTANTIATE_TEST_SUITE_P(Heights, MiniBossBobbing, ::testing::ValuesIn(kBobs));

TEST_F(MiniBossTest, ItsGoalFlipsWhenItsTimerIsFoundAtZero) {
    auto boss = Place<TMiniBoss1>(kMiniBoss1, 3000, 330);
    // This update finds the timer at 1 and lowers it to 0, so the goal is still 0.
    boss->TargetTimer = 1;
    boss->Update();
    EXPECT_EQ(boss->TargetY, 0);
    // Resetting before drawing and again before the update makes the next timer the same draw the
    // boss makes.
    platform::ResetRandomForTests();
    const int next = TruncToInt(platform::Rnd(20, 80));
    platform::ResetRandomForTests();
    // Finding the timer at 0, the update flips the goal to 768 and draws a new timer from 20 to
    // 80.
    boss->Update();
    EXPECT_EQ(boss->TargetY, 768);
    EXPECT_EQ(boss->TargetTimer, next);
    // Drifting toward the ship.
    ship->x = 3500;
    for (int i = 0; i < 40; ++i) boss->Update();
    // Across 40 updates the boss's speed toward the ship levels off near 3.
    EXPECT_NEAR(boss->OffsetX, 3.0f, 0.11f);
}

struct ImmunityRow {
    int level;
    int cannons;
};

class MiniBossImmunity : public MiniBossTest, public ::testing::WithParamInterface<ImmunityRow> {};

TEST_P(MiniBossImmunity, TheBodyTakesNoHitsWhileACannonLives) {
    const ImmunityRow& row = GetParam();
    auto boss = ArrivedOnLevel(row.level);
    ASSERT_TRUE(boss);
    const auto cannons = Cannons(*boss);
    ASSERT_EQ(int(cannons.size()), row.cannons);
    // Each pass first shoots the body, which must take no damage while that cannon lives, and then
    // shoots the cannon.
    for (int i = 0; i < row.cannons; ++i) {
        Shoot(*boss);
        EXPECT_EQ(boss->Stamina, 150);
        EXPECT_NE(boss->Enabled, 0);
        Shoot(*cannons[std::size_t(i)]);
    }
    // With every cannon down the body loses its invincibility.
    EXPECT_EQ(boss->Invincible, 0);
    // Now the body takes damage as dealt: 150 - 149 leaves 1.
    boss->FakeCollision(ship.get(), 149);
    EXPECT_EQ(boss->Stamina, 1);
    boss->FakeCollision(ship.get(), 1);
    EXPECT_EQ(boss->Enabled, 0);
}

INSTANTIATE_TEST_SUITE_P(Rings, MiniBossImmunity, ::testing::Values(ImmunityRow{0, 1}, ImmunityRow{20, 4}),
                         [](const auto& info) { return std::to_string(info.param.cannons) + "Cannons"; });

TEST_F(MiniBossTest, OneCannonNeverTurnsFiveTurn72DegreesToTheNext) {
    auto one = ArrivedOnLevel(5);
    ASSERT_TRUE(one);
    // With only one cannon there is no turning, so Tracking stays 0 and the cannon keeps aiming at
    // the ship.
    Step(60);
    EXPECT_EQ(one->Tracking, 0);
    EXPECT_EQ(Cannons(*one)[0]->Distance, 0);
    EXPECT_EQ(Cannons(*one)[0]->FramePointer, AngleToShip(*one));
    Shoot(*Cannons(*one)[0]);
    // With its only cannon down, the body dies at once from 150 damage.
    one->FakeCollision(ship.get(), 150);
    EXPECT_EQ(one->Enabled, 0) << "vulnerable at once";

    // The first boss's death counted the level down and released the boss images, so both are set
    // again before the second spawn.
    engine->SpriteCountdown = 1;
    RestockImages();
    auto five = ArrivedOnLevel(25);
    ASSERT_TRUE(five);
    const auto cannons = Cannons(*five);
    ASSERT_EQ(cannons.size(), 5u);
    Shoot(*cannons[0]);
    // One step after the cannon falls starts the ring's turn.
    Step();
    int updates = 0;
    // The 400 step cap ends the loop if the turn never stops.
    while (five->Tracking != 0 && updates < 400) {
        Step();
        ++updates;
    }
    EXPECT_EQ(updates, 73);
    // The ring turns back by the 72 degrees between cannons: cannon 1 goes from 72 to 0 and cannon
    // 4 from 288 to 216.
    EXPECT_EQ(cannons[1]->Distance, 0);
    EXPECT_EQ(cannons[4]->Distance, 216);
    EXPECT_EQ(cannons[1]->FramePointer, AngleToShip(*five));
}

TEST_F(MiniBossTest, AfterTheFightNothingOfItStaysAliveAndTheLevelCanEnd) {
    auto boss = SpawnOnLevel(15);
    ASSERT_TRUE(boss);
    // Level 15 gives three cannons; the boss is moved to y 300.
    boss->y = 300;
    Step(200);
    std::vector<std::weak_ptr<mTLayerSprite>> parts{boss};
    for (const auto& c : Cannons(*boss)) parts.push_back(c);
    ASSERT_EQ(parts.size(), 4u);
    for (const auto& c : Cannons(*boss)) Shoot(*c);
    Shoot(*boss);
    // Dropping the test's reference leaves only weak pointers, so expiry below shows that nothing
    // else keeps any part alive.
    boss.reset();
    EXPECT_EQ(engine->SpriteCountdown, 0);
    EXPECT_EQ(ReadyForNextPhase(0), 1);
    // The fallen boss has released its body and gun images.
    EXPECT_FALSE(GameSpriteImage(kMiniBoss1BodyImage));
    EXPECT_FALSE(GameSpriteImage(kBossGunImage));
    // The fight's end resumes the first sequencer and pauses the second.
    EXPECT_EQ(MusicSequencers[0]->PauseEnabled, 0);
    EXPECT_EQ(MusicSequencers[1]->PauseEnabled, 1);
    // 120 steps give the fallen parts time to be removed.
    Step(120);
    for (std::size_t i = 0; i < parts.size(); ++i) EXPECT_TRUE(parts[i].expired()) << i;
    EXPECT_EQ(EnemiesAlive(kMiniBoss1), 0);
}

// ---- In the real game ----------------------------------------------------------------------------------

using gametest::ChangedShare;
using gametest::EngineSpritesOf;
using gametest::OnScreen;
using gametest::ScreenPlace;

TEST(MiniBossInTheGame, Level20EndsOnceItsMiniBossIsDownAndNothingOfItStays) {
    gametest::GameHarness game;
    game.Boot();
    // The top effects level and level 20, which gives the mini boss four cannons.
    FxLevel = 2;
    StartLevel = 20;
    // A negative result means the game did not reach play within 4000 steps.
    ASSERT_GE(game.StartGameAndPlay(4000), 0);
    ASSERT_EQ(game.Level(), 20);
    // Every other invader down; the ship out of harm's way.
    gametest::LeaveOnly(game, {kMiniBoss1});

    std::shared_ptr<TMiniBoss1> boss;
    // Waits up to 10 steps for the boss to appear on the actors layer.
    ASSERT_GE(game.StepUntil(
                  [&] {
                      for (const auto& s : SceneLayer(kActorsLayer)->Spritelist)
                          if (auto b = std::dynamic_pointer_cast<TMiniBoss1>(s)) boss = b;
                      return boss != nullptr;
                  },
                  10),
              0);
    std::vector<std::shared_ptr<TBigBoss1Cannon>> cannons;
    for (const auto& member : boss->Partnerlist) cannons.push_back(std::dynamic_pointer_cast<TBigBoss1Cannon>(member));
    ASSERT_EQ(cannons.size(), 4u);
    std::vector<std::weak_ptr<mTLayerSprite>> parts{boss};
    for (const auto& c : cannons) parts.push_back(c);

    // Through its gate and grown in; the ship flies to it.
    game.Step(160);
    ASSERT_EQ(boss->ArrivalSize, 0);
    // Scrolls the world so the boss stands at screen x 360; the screen distance is divided by the
    // actors layer's Mulu.
    ScrollWorld(float(ScreenPlace(*boss).X - 360) / SceneLayer(kActorsLayer)->Mulu, 0);
    // A cannon falls; the ring turns the next to the ship and the fight goes on.
    cannons[0]->FakeCollision(&game.Ship(), 1000);
    // The ring starts turning within 3 steps of the cannon's fall and stops within 200 more.
    ASSERT_GE(game.StepUntil([&] { return boss->Tracking != 0; }, 3), 0);
    ASSERT_GE(game.StepUntil([&] { return boss->Tracking == 0; }, 200), 0);
    EXPECT_EQ(cannons[1]->FramePointer, AngleToShip(*boss));
    game.Pass(100);  // the gate has gone
    // Scrolls again so the boss stands at screen x 400 for the picture.
    ScrollWorld(float(ScreenPlace(*boss).X - 400) / SceneLayer(kActorsLayer)->Mulu, 0);
    game.Pass(2);
    {
        // The same frame drawn without the boss, then with it.
        std::vector<mTLayerSprite*> drawn{boss.get()};
        for (const auto& c : cannons) drawn.push_back(c.get());
        // The boss and its cannons are drawn out of one frame and into the other, so the changed
        // pixels are theirs.
        const auto [before, shot] = gametest::DrawWithoutAndWith(drawn);
        gametest::SaveScreenshot(shot, "boss-miniboss1.png");
        const OnScreen body = ScreenPlace(*boss);
        EXPECT_GT(body.X, 100);
        EXPECT_LT(body.X, 1050);
        // More than half of the 40 px area around the body must change between the two frames.
        EXPECT_GT(ChangedShare(before, shot, body, 40), 0.5) << "no body at " << body.X << ", " << body.Y;
        for (int i = 1; i < 4; ++i) {
            const OnScreen gun = ScreenPlace(*cannons[std::size_t(i)]);
            if (gun.Y > 660) continue;  // behind the dashboard
            EXPECT_GT(ChangedShare(before, shot, gun, 12), 0.3)
                << "no cannon " << i << " at " << gun.X << ", " << gun.Y;
        }
    }

    // With the last three cannons down, the helper gets the boss's last reference, deals 150
    // damage and checks that the parts expire.
    for (int i = 1; i < 4; ++i) cannons[std::size_t(i)]->FakeCollision(&game.Ship(), 1000);
    cannons.clear();
    gametest::ShootDownRingBoss(game, std::move(boss), 150, parts);
}

}  // namespace
