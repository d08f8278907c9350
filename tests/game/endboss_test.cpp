// The end boss: the machine as built (parts in drawing order, links once all exist), its spawner,
// a whole opening-to-closing cycle within a budget (also with a pipe shot away), which parts can
// be hit when, the fall of the whole machine with either dish, the nuke (the machine stays whole
// or goes whole), and that nothing of it outlives its fight.
#include "game/bosses/endboss.h"
#include "framework/media/images.h"
#include "framework/numbers.h"
#include "framework/scene/particles.h"
#include "game/bosses/miniboss2.h"
#include "game/play/weapons.h"
#include "platform/codecs/png.h"
#include "platform/headless.h"
#include "platform/pixmap.h"
#include "tests/support/enemy_fixture.h"
#include "tests/support/game_harness.h"
#include "tests/support/game_pictures.h"

#include <filesystem>
#include <memory>
#include <vector>

namespace {

using enemytest::SolidImage;

class EndBossTest : public enemytest::EnemyTest {
protected:
    void SetUp() override {
        EnemyTest::SetUp();
        StandInImages();
        // Both sequencers are made anew with two cues from the fixture's Audible. The spawn has
        // music to switch: sequencer 0 paused, sequencer 1 at cue 0, as the construction test
        // checks. The fall switches it back.
        for (auto& sequencer : MusicSequencers) {
            sequencer = New<mTAudioSequencer>();
            for (int cue = 0; cue < 2; ++cue) {
                SoundPtr sound;
                Audible(sound);
                sequencer->AddCue(sound);
            }
        }
        // Only the first sequencer plays, as the level's music would, so that the spawn's pause of
        // it can be seen.
        MusicSequencers[0]->Play(0, 0);
        // Sounds() then lists only what the test itself makes heard: ThePhasesDoWhatTheyShow
        // expects exactly one sound after the opening.
        StopSfxChannels();
    }
    void TearDown() override {
        for (auto* image : Images()) *image = nullptr;
        BulletImage = nullptr;
        // The four sounds some tests make audible with Audible are silenced again.
        for (auto* sound : {&LaserblastSound, &ArmSound, &ExtendSound, &TrailSound}) *sound = nullptr;
        EnemyTest::TearDown();
    }

    static std::vector<mTSpriteImagePtr*> Images() {
        // The ten global picture slots of the machine, walked by TearDown. StandInImages fills the
        // same ten.
        return {&EndBossTopDishImage,   &EndBossBottomDishImage, &EndBossTopGunImage,   &EndBossBottomGunImage,
                &EndBossTopBHGImage,    &EndBossBottomBHGImage,  &EndBossHeatPipeImage, &EndBossGlowImage,
                &EndBossFlashGlowImage, &EndBossFlashDotImage};
    }
    // The spawn loads the images only when the top dish's is not loaded: stand-ins of the real sizes.
    static void StandInImages() {
        // Width, height and frame count per slot. The counts matter: a gun's 61 frames run 0 to
        // 60, the range the gun-hit test sets by hand, and a pipe's 6 frames make its LastFrame()
        // 5.
        const struct {
            mTSpriteImagePtr* image;
            int w, h, frames;
        } sizes[] = {{&EndBossTopDishImage, 232, 96, 8},    {&EndBossBottomDishImage, 232, 96, 8},
                     {&EndBossTopGunImage, 200, 60, 61},    {&EndBossBottomGunImage, 200, 60, 61},
                     {&EndBossTopBHGImage, 180, 48, 6},     {&EndBossBottomBHGImage, 180, 48, 6},
                     {&EndBossHeatPipeImage, 56, 72, 6},    {&EndBossGlowImage, 128, 128, 1},
                     {&EndBossFlashGlowImage, 128, 128, 1}, {&EndBossFlashDotImage, 32, 32, 1}};
        // SolidImage builds a picture of the given size and frame count, so the parts get real
        // extents and animations without any file.
        for (const auto& s : sizes) *s.image = SolidImage(s.w, s.h, s.frames);
    }

    std::shared_ptr<TEndBoss> SpawnBoss() {
        // EndBossMax 1 and a zero delay let the spawner act at once. A SpriteCountdown of 1 says
        // the boss is all that is left, the one case in which the spawner test sees it come.
        LevelParameters->EndBossMax = 1;
        LevelParameters->EndBossDelayCounter = 0;
        engine->SpriteCountdown = 1;
        // The spawner is run directly, once. The centre is looked up in the gates' layer, where
        // the construction test finds it second, after its glow. The result is null when nothing
        // came.
        TEndBoss::Timing();
        for (const auto& s : Layer(kGatesLayer).Spritelist)
            if (auto boss = std::dynamic_pointer_cast<TEndBoss>(s)) return boss;
        return nullptr;
    }

    // Every object of the machine, by weak reference.
    struct Machine {
        // The centre. A weak reference, so that a test can drop its own shared pointer and then
        // ask whether anything still holds the centre.
        std::weak_ptr<TEndBoss> boss;
        // Weak references to the dishes, guns, plates, glow, pipes and lights; each must be
        // expired once the machine is gone.
        std::vector<std::weak_ptr<TQuellarSprite>> parts;  // everything else
    };
    static Machine Watch(const std::shared_ptr<TEndBoss>& boss) {
        // Only weak references are kept, so watching the machine keeps none of it alive.
        Machine m{boss, {}};
        // The six parts are turned into the common sprite pointer type so one list can hold them;
        // the glow already is of that type.
        for (const TQuellarSpritePtr& part :
             {TQuellarSpritePtr(boss->TopDish.Get()), TQuellarSpritePtr(boss->BottomDish.Get()),
              TQuellarSpritePtr(boss->TopGun.Get()), TQuellarSpritePtr(boss->BottomGun.Get()),
              TQuellarSpritePtr(boss->TopBHG.Get()), TQuellarSpritePtr(boss->BottomBHG.Get()), boss->BHGlow.Get()})
            m.parts.push_back(part);
        // All six pipe slots go in as they stand.
        for (const auto& pipe : boss->HeatPipe) m.parts.push_back(pipe.Get());
        // Only filled light slots go in: 15 of the 16 are used, and the last stays empty.
        for (const auto& light : boss->Lights)
            if (light) m.parts.push_back(light.Get());
        return m;
    }
    // The parts that stand or fall only with the whole machine: the centre, its glow and lights,
    // the dishes and plates (the guns and pipes may be shot away one by one).
    static std::vector<std::shared_ptr<TQuellarSprite>> Core(const TEndBoss& boss) {
        // The dishes, the plates and the glow, which the nuke test requires to stand when the
        // machine stays whole.
        std::vector<std::shared_ptr<TQuellarSprite>> core = {
            boss.TopDish.Get(), boss.BottomDish.Get(), boss.TopBHG.Get(), boss.BottomBHG.Get(), boss.BHGlow.Get()};
        // Lights are added with the same check for empty slots as in Watch.
        for (const auto& light : boss.Lights)
            if (light) core.push_back(light.Get());
        return core;
    }

    // Both guns and every pipe shot down, then one update of the centre to pass on the dishes'
    // vulnerability.
    void ShootAwayGunsAndPipes(TEndBoss& boss) {
        // The eight holders: two guns and six pipes, the parts whose Master is the top dish.
        std::vector<TQuellarSpritePtr> parts = {boss.TopGun.Get(), boss.BottomGun.Get()};
        for (const auto& pipe : boss.HeatPipe) parts.push_back(pipe.Get());
        for (auto& part : parts)
            if (part) {
                // A shut gun is invincible, as the gun-hit test shows, so its invincibility is
                // lifted first. A hit of its full Stamina then takes it down whatever its frame.
                part->Invincible = 0;
                part->FakeCollision(ship.get(), part->Stamina);
            }
        // Without this update the dishes would keep their old count. Each update of the centre
        // sets the dishes' Invincible to the holders still standing: 8 with all of them, 0 once
        // all are gone.
        boss.Update();
    }

    // Read before and after a hit or a nuke, the difference is the number of explosions that event
    // made.
    int Explosions() { return CountClass<TExplosion>(11); }

    void Nuke() {
        // One nuke in stock, to be used up.
        ship->Weapons6 = 1;
        // The player's nuke control is bound to key 191 so the headless keyboard can press it.
        PlayerProfiles[0]->ControlD->Key = 191;
        // NukeCheck is run with the key up, then down, then the key is let go. The press is seen
        // as a change between two checks, and the key is not left held for later checks.
        platform::headless::SetKey(191, false);
        NukeCheck();
        platform::headless::SetKey(191, true);
        NukeCheck();
        platform::headless::SetKey(191, false);
        // The stock is spent, so the nuke really went off.
        ASSERT_EQ(ship->Weapons6, 0);
    }
};

// ---- The machine as built ------------------------------------------------------------------------

TEST_F(EndBossTest, TheMachineIsBuiltInDrawingOrderAndLinkedOnceEveryPartExists) {
    auto boss = SpawnBoss();
    ASSERT_TRUE(boss);
    // The centre stands at x 750, y 324. Every placement below is taken from these two numbers.
    EXPECT_EQ(boss->x, 750);
    EXPECT_EQ(boss->y, 324);
    EXPECT_EQ(boss->Countdown, 1);
    // The centre is hidden while the machine is closed. It shows from the flash on and hides again
    // after the black hole.
    EXPECT_EQ(boss->Visible, 0);
    EXPECT_TRUE(boss->CollisionName.empty());
    // With no collision name the centre is never hit itself; only its parts are.
    EXPECT_FALSE(engine->Collisionlist.Contains(boss)) << "the centre takes no part in collisions";
    // The first opening is drawn from 200 to 499 updates away.
    EXPECT_GE(boss->OpenUpTimer, 200);
    EXPECT_LT(boss->OpenUpTimer, 500);

    // The gates' layer: the glow behind the centre, then the 15 lights.
    std::vector<mTLayerSpritePtr> gates;
    for (const auto& s : Layer(kGatesLayer).Spritelist) gates.push_back(s);
    // 17 = the glow, the centre and 15 lights.
    ASSERT_EQ(gates.size(), 17u);
    EXPECT_EQ(gates[0], boss->BHGlow.Get());
    EXPECT_EQ(gates[1], boss);
    for (int i = 0; i < 15; ++i) EXPECT_EQ(gates[std::size_t(i + 2)], boss->Lights[std::size_t(i)].Get());
    // A sixteenth light slot exists but stays empty; Watch and Core skip it.
    EXPECT_FALSE(boss->Lights[15]);

    // The actors' layer: the pipes put at the front, then guns, dishes and plates as the table
    // lists them.
    std::vector<mTLayerSpritePtr> actors;
    // The ship shares the actors' layer and is left out of the count.
    for (const auto& s : Layer(kActorsLayer).Spritelist)
        if (s != ship) actors.push_back(s);
    // 12 = six pipes, two guns, two dishes and two plates.
    ASSERT_EQ(actors.size(), 12u);
    // Each pipe is put at the front as it is made, so the last made leads: actors[0] is
    // HeatPipe[5] and actors[5] is HeatPipe[0].
    for (int i = 0; i < 6; ++i) EXPECT_EQ(actors[std::size_t(i)], boss->HeatPipe[std::size_t(5 - i)].Get());
    const std::vector<mTLayerSpritePtr> table = {boss->TopGun.Get(),     boss->BottomGun.Get(), boss->TopDish.Get(),
                                                 boss->BottomDish.Get(), boss->TopBHG.Get(),    boss->BottomBHG.Get()};
    // After the pipes come the other six parts in their table order: top gun, bottom gun, top
    // dish, bottom dish, top plate, bottom plate.
    EXPECT_EQ(std::vector<mTLayerSpritePtr>(actors.begin() + 6, actors.end()), table);

    struct PartRow {
        // The part checked.
        TQuellarSprite* part;
        // Its starting Stamina: 600 for a gun, 300 for a dish or plate, 50 for a pipe.
        int stamina;
        // Its starting Invincible. Dishes and plates start at 8, the count of holders; guns and
        // pipes at 0.
        int invincible;
        bool falls;   // AllowDestructionByPartners and AllowOutroByPartners
        bool master;  // held up the top dish
    };
    // Only pipes 0 and 5 are sampled, the two ends of the array.
    const PartRow rows[] = {
        {boss->TopGun.Get().get(), 600, 0, true, true},      {boss->BottomGun.Get().get(), 600, 0, true, true},
        {boss->TopDish.Get().get(), 300, 8, true, false},    {boss->BottomDish.Get().get(), 300, 8, true, false},
        {boss->TopBHG.Get().get(), 300, 8, true, false},     {boss->BottomBHG.Get().get(), 300, 8, true, false},
        {boss->HeatPipe[0].Get().get(), 50, 0, false, true}, {boss->HeatPipe[5].Get().get(), 50, 0, false, true},
    };
    // Every listed part is hit as an Attacker, stays off the tracking, shows on the radar and is
    // in the collision list. For a part the list holds its SelfActor().
    for (const PartRow& row : rows) {
        ASSERT_TRUE(row.part);
        EXPECT_EQ(row.part->Stamina, row.stamina);
        EXPECT_EQ(row.part->Invincible, row.invincible);
        EXPECT_EQ(row.part->AllowDestructionByPartners, row.falls ? 1 : 0);
        EXPECT_EQ(row.part->AllowOutroByPartners, row.falls ? 1 : 0);
        // Only the guns and pipes are held by the top dish; the dishes and plates fall with their
        // partners instead.
        EXPECT_EQ(row.part->Master.Is(boss->TopDish.Get().get()), row.master);
        EXPECT_EQ(row.part->CollisionName, "Attacker");
        EXPECT_EQ(row.part->Trackable, 0);
        EXPECT_EQ(row.part->VisibleOnRadar, 1);
        EXPECT_TRUE(engine->Collisionlist.Contains(row.part->SelfActor()));
    }
    for (int i = 0; i < 6; ++i) {
        // Pipes 3 to 5 are mirrored with a ScaleX of -1. All six stay hidden until the machine
        // opens.
        EXPECT_EQ(boss->HeatPipe[std::size_t(i)].Get()->ScaleX, i >= 3 ? -1.0f : 1.0f);
        EXPECT_EQ(boss->HeatPipe[std::size_t(i)].Get()->Visible, 0);
    }
    // The bottom gun's muzzle sits 8 above its centre and the top gun's 6 below. The burst test
    // finds the bullets at y - 8.
    EXPECT_EQ(boss->BottomGun.Get()->MuzzleY, -8);
    EXPECT_EQ(boss->TopGun.Get()->MuzzleY, 6);

    // The top dish's partners, in order: bottom dish, bottom plate, top plate, both guns, then the
    // centre. No pipe is listed, which fits the pipes' falls = false.
    const std::vector<TQuellarSpritePtr> partners = {boss->BottomDish.Get(), boss->BottomBHG.Get(), boss->TopBHG.Get(),
                                                     boss->TopGun.Get(),     boss->BottomGun.Get(), boss};
    std::vector<TQuellarSpritePtr> listed;
    for (const auto& s : boss->TopDish.Get()->Partnerlist) listed.push_back(s);
    EXPECT_EQ(listed, partners);
    // The bottom dish reaches the top dish only through a link, not as a partner.
    EXPECT_TRUE(boss->BottomDish.Get()->TopDish.Is(boss->TopDish.Get().get())) << "its partner, held by link";

    // Placed around the centre, closed.
    EXPECT_EQ(boss->TopDish.Get()->y, 324 - 41);
    // Closed, the top dish sits 41 above the centre and the bottom dish 19 below: y 283 and 343.
    EXPECT_EQ(boss->BottomDish.Get()->y, 324 + 19);
    // The guns sit 85 above the top dish and 63 below the bottom dish: y 198 and 406.
    EXPECT_EQ(boss->TopGun.Get()->y, 324 - 41 - 85);
    EXPECT_EQ(boss->BottomGun.Get()->y, 324 + 19 + 63);
    // The outer pipes stand 127 + 96 = 223 to either side: x 527 and 973.
    EXPECT_EQ(boss->HeatPipe[2].Get()->x, 750 - 127 - 96);
    EXPECT_EQ(boss->HeatPipe[3].Get()->x, 750 + 127 + 96);
    // 324 - 41 + 54 - 5 = 332, pipe 1's y measured from the top dish.
    EXPECT_EQ(boss->HeatPipe[1].Get()->y, 324 - 41 + 54 - 5);

    // The spawn pauses the running level music and gives sequencer 1 its cue 0. The fall reverses
    // both.
    EXPECT_EQ(MusicSequencers[0]->PauseEnabled, 1);
    EXPECT_EQ(MusicSequencers[1]->PauseEnabled, 0);
    EXPECT_EQ(MusicSequencers[1]->Cue, 0);
}

TEST_F(EndBossTest, TheSpawnerWaitsUntilTheBossIsAllThatIsLeftThenComesAtOnceAndOnce) {
    // This time the spawner is run through the registered spawn ticks instead of a direct call to
    // Timing.
    RegisterEndBoss();
    LevelParameters->EndBossMax = 1;
    LevelParameters->EndBossDelayCounter = 0;
    LevelParameters->EndBossMinimumDelay = LevelParameters->EndBossMaximumDelay = 0;
    // A countdown of 3 means other enemies are still about. Ten ticks bring no boss and leave
    // EndBossMax at 1.
    engine->SpriteCountdown = 3;
    for (int i = 0; i < 10; ++i) SpawnTick();
    EXPECT_EQ(CountClass<TEndBoss>(9), 0);
    EXPECT_EQ(LevelParameters->EndBossMax, 1);

    engine->SpriteCountdown = 1;
    // With one sprite left, the ship's turbo still holds the boss back; the next tick without
    // turbo brings it.
    ship->TurboEnabled = 1;
    SpawnTick();
    EXPECT_EQ(CountClass<TEndBoss>(9), 0) << "not while the ship is in turbo";
    ship->TurboEnabled = 0;
    SpawnTick();
    EXPECT_EQ(CountClass<TEndBoss>(9), 1);
    // EndBossMax drops to 0 as the boss comes, so ten more ticks bring no second one.
    EXPECT_EQ(LevelParameters->EndBossMax, 0);
    for (int i = 0; i < 10; ++i) SpawnTick();
    EXPECT_EQ(CountClass<TEndBoss>(9), 1);
}

// ---- The cycle -----------------------------------------------------------------------------------

// Runs the centre (and its guns) until the machine has opened and closed again; the phases seen,
// in order, or an empty list when the budget ran out.
std::vector<int> RunCycle(TEndBoss& boss, int budget) {
    // The cycle starts closed, with Flags 0. Each change of Flags is appended once.
    std::vector<int> phases = {boss.Flags};
    for (int i = 0; i < budget; ++i) {
        boss.Update();
        // The guns are updated alongside the centre because RunCycle drives the machine without
        // the engine's own update.
        for (auto gun : {boss.TopGun.Get(), boss.BottomGun.Get()})
            if (gun) gun->Update();
        if (boss.Flags != phases.back()) phases.push_back(boss.Flags);
        // The size check skips the starting 0, so the loop ends only when Flags comes back to 0
        // after at least one other phase.
        if (phases.size() > 1 && boss.Flags == 0) return phases;
    }
    // An empty list means the cycle did not close within the budget.
    return {};
}

TEST_F(EndBossTest, AWholeCycleRunsFromOpeningToClosingWithinItsBudgetAlsoWithAPipeShotAway) {
    using B = TEndBoss;
    // The eight phases of a full cycle, from closed back to closed.
    const std::vector<int> expected = {
        0, B::kOpening, B::kUnfolding, B::kFlash, B::kGlowCollapse, B::kBlackHole, B::kFolding, B::kClosing, 0};
    // -1 runs the machine whole; 0 and 4 shoot away one pipe first, an inner left and an outer
    // right one.
    for (int shotAway : {-1, 0, 4}) {
        SCOPED_TRACE(shotAway);
        StandInImages();
        auto boss = SpawnBoss();
        ASSERT_TRUE(boss);
        if (shotAway >= 0) {
            auto pipe = boss->HeatPipe[std::size_t(shotAway)].Get();
            pipe->FakeCollision(ship.get(), pipe->Stamina);
            // One holder down: the top dish's Invincible goes from 8 to 7 at once.
            EXPECT_EQ(boss->TopDish.Get()->Invincible, 7);
        }
        const int opensAfter = boss->OpenUpTimer;
        // The budget is the wait before opening plus 1200 updates for the cycle itself.
        EXPECT_EQ(RunCycle(*boss, opensAfter + 1200), expected);
        // After the cycle everything is folded back: the centre hidden, the plates hidden at frame
        // 0, the pipes at frame 0 and untracked again.
        EXPECT_EQ(boss->Open, 0);
        EXPECT_EQ(boss->Visible, 0);
        for (auto plate : {boss->TopBHG.Get(), boss->BottomBHG.Get()}) {
            EXPECT_EQ(plate->Visible, 0);
            EXPECT_EQ(plate->FramePointer, 0);
        }
        for (const auto& pipe : boss->HeatPipe)
            if (auto p = pipe.Get()) {
                EXPECT_EQ(p->FramePointer, 0);
                EXPECT_EQ(p->Trackable, 0);
            }
        EXPECT_GE(boss->OpenUpTimer, 199) << "the next opening is 200 to 499 updates away";
        // The machine is taken down before the next round, so each spawn starts with empty layers.
        ShootAwayGunsAndPipes(*boss);
        boss->TopDish.Get()->Kill();
        ASSERT_TRUE(boss->Gone());
    }
}

TEST_F(EndBossTest, ThePhasesDoWhatTheyShow) {
    Audible(ExtendSound);
    Audible(TrailSound);
    auto boss = SpawnBoss();
    ASSERT_TRUE(boss);
    // With the timer at 0 the next update opens the machine.
    boss->OpenUpTimer = 0;
    boss->Update();
    EXPECT_EQ(boss->Flags, TEndBoss::kOpening);
    EXPECT_EQ(boss->Open, 1) << "it opens in the update it decides to";
    // One sound at normal rate as it opens.
    ASSERT_EQ(Sounds().size(), 1u);
    EXPECT_FLOAT_EQ(Sounds()[0].Rate, 1.0f);
    while (boss->Flags == TEndBoss::kOpening) boss->Update();
    // The opening runs up to Open 62. The top dish was placed one step earlier, at 324 - 41 - 61 =
    // 222.
    EXPECT_EQ(boss->Open, 62);
    EXPECT_EQ(boss->TopDish.Get()->y, boss->y - 41 - 61) << "placed before the step that opened it fully";
    EXPECT_EQ(boss->TopBHG.Get()->Visible, 1);
    EXPECT_EQ(boss->HeatPipe[0].Get()->Visible, 1);
    ASSERT_EQ(Sounds().size(), 2u);
    // The second sound plays at half rate, as the machine turns to unfolding.
    EXPECT_FLOAT_EQ(Sounds()[1].Rate, 0.5f);

    // The pipes unfold a pair at a time: 2 and 5 (outer left, inner right) first, then 1 and 4,
    // then 0 and 3 (inner left, outer right).
    auto pipe = [&](int i) { return boss->HeatPipe[std::size_t(i)].Get(); };
    // After 12 updates of unfolding only pipes 2 and 5 have begun; their DelayTimer has reached
    // 10.
    for (int i = 0; i < 12; ++i) boss->Update();
    for (int i : {2, 5}) {
        EXPECT_EQ(pipe(i)->DelayTimer, 10) << i;
        EXPECT_GT(pipe(i)->FramePointer, 0) << i;
    }
    for (int i : {0, 1, 3, 4}) EXPECT_EQ(pipe(i)->FramePointer, 0) << i;
    // Five updates later pipes 1 and 4 have started too, while 0 and 3 still wait.
    for (int i = 0; i < 5; ++i) boss->Update();
    for (int i : {1, 4}) EXPECT_GT(pipe(i)->FramePointer, 0) << i;
    for (int i : {0, 3}) EXPECT_EQ(pipe(i)->FramePointer, 0) << i;
    while (boss->Flags == TEndBoss::kUnfolding) boss->Update();
    // Unfolded pipes become trackable. The centre shows the flash dot picture.
    for (const auto& pipe : boss->HeatPipe) EXPECT_EQ(pipe.Get()->Trackable, 1);
    EXPECT_EQ(boss->SpriteImage, EndBossFlashDotImage);
    // The hole opens at 0.105 and runs its first step in the same update.
    while (boss->Flags != TEndBoss::kBlackHole) boss->Update();
    // The black hole swaps the centre's picture for the game's "bh" sprite image.
    EXPECT_EQ(boss->SpriteImage, GameSpriteImage("bh"));
    EXPECT_EQ(boss->StargateTimer, 1);
    // 0.105 plus the step taken in the same update gives 0.11; the glow is drawn at twice that,
    // 0.22.
    EXPECT_FLOAT_EQ(boss->ScaleX, 0.11f);
    EXPECT_FLOAT_EQ(boss->BHGlow.Get()->ScaleX, 0.22f);
    EXPECT_EQ(boss->BHGlow.Get()->Visible, 1);
    // The 15 lights sit 24 apart (15 × 24 = 360), an even ring of radius 13.55. Each has already
    // moved back by one Speed and shows faintly at Alpha 0.01.
    for (int i = 0; i < 15; ++i) {
        auto light = boss->Lights[std::size_t(i)].Get();
        EXPECT_EQ(light->Visible, 1);
        EXPECT_FLOAT_EQ(light->SineRadius, 13.55f);
        EXPECT_FLOAT_EQ(light->Sine, float(i * 24) - light->Speed);
        EXPECT_FLOAT_EQ(light->Alpha, 0.01f);
    }

    // The black hole grows to 0.5, the lights spread to a ring of 56, the trail sound repeats.
    StopSfxChannels();
    // With the first update taken, 299 more bring StargateTimer to 300.
    for (int i = 0; i < 299; ++i) boss->Update();  // to the end of its growth
    EXPECT_NEAR(boss->ScaleX, 0.5f, 0.006f);
    EXPECT_NEAR(boss->Lights[0].Get()->SineRadius, 56, 0.6);
    EXPECT_EQ(boss->StargateTimer, 300);
    // The trail sound plays once every 16 updates of the timer: 300 / 16 = 18 sounds in integer
    // division.
    EXPECT_EQ(Sounds().size(), 300u / 16u);
    // The hole also draws particles in.
    EXPECT_GT(engine->ParticleCounter, 0);
    while (boss->Flags == TEndBoss::kBlackHole) boss->Update();
    // When the hole is over, both the centre and its glow are hidden again.
    EXPECT_EQ(boss->Visible, 0);
    EXPECT_EQ(boss->BHGlow.Get()->Visible, 0);

    // They fold back after the same waits, counted down: in the same order, 2 and 5 first.
    ASSERT_NE(boss->Flags & TEndBoss::kFolding, 0);
    // Folding waits as the unfolding did: after 12 updates pipes 2 and 5 have left their last
    // frame with DelayTimer at 0, and the other four still rest on it.
    for (int i = 0; i < 12; ++i) boss->Update();
    for (int i : {2, 5}) {
        EXPECT_EQ(pipe(i)->DelayTimer, 0) << i;
        EXPECT_LT(pipe(i)->FramePointer, pipe(i)->LastFrame()) << i;
    }
    for (int i : {0, 1, 3, 4}) EXPECT_EQ(pipe(i)->FramePointer, pipe(i)->LastFrame()) << i;
    // Five updates later pipes 1 and 4 fold too, while 0 and 3 still wait.
    for (int i = 0; i < 5; ++i) boss->Update();
    for (int i : {1, 4}) EXPECT_LT(pipe(i)->FramePointer, pipe(i)->LastFrame()) << i;
    for (int i : {0, 3}) EXPECT_EQ(pipe(i)->FramePointer, pipe(i)->LastFrame()) << i;
}

TEST_F(EndBossTest, TheBlackHolePullsTheScrollAndTheShipOnlyWhileTheShipIsThere) {
    auto boss = SpawnBoss();
    ASSERT_TRUE(boss);
    // The hole is set by hand, so each update below is one step of its pull.
    boss->Flags = TEndBoss::kBlackHole;
    // The timer starts at 0, at the beginning of the hole.
    boss->StargateTimer = 0;
    struct PullRow {
        float bossX, shipY;
        bool shipEnabled;
        float scroll, lift;  // per update
    };
    // The rows bear out a pull of 0.5 per update on scroll and ship for a boss 500 to either side
    // of x 3000 and a ship off its height. There is none at x 3000 with the ship at 324, none 1500
    // away, and none when the ship is disabled.
    const PullRow rows[] = {
        {2500, 400, true, -0.5f, -0.5f}, {3500, 200, true, 0.5f, 0.5f}, {3000, 324, true, 0, 0},
        {1500, 400, true, 0, 0},         {4500, 400, true, 0, 0},       {2500, 400, false, 0, 0},
    };
    for (const PullRow& row : rows) {
        SCOPED_TRACE(row.bossX);
        boss->x = row.bossX;
        // Offsets and scroll speed are zeroed before each update, so each reading is that one
        // update's pull.
        boss->OffsetX = 0;
        ship->y = row.shipY;
        ship->OffsetY = 0;
        ship->Enabled = row.shipEnabled ? 1 : 0;
        ScrollSpeedX = 0;
        boss->Update();
        EXPECT_FLOAT_EQ(ScrollSpeedX, row.scroll);
        EXPECT_FLOAT_EQ(ship->OffsetY, row.lift);
    }
    // The ship is enabled again after the last row, which disabled it.
    ship->Enabled = 1;

    // At the particle limit it sucks in nothing more.
    const int particles = engine->ParticleCounter;
    // At ParticleLimit the hole adds no particle.
    engine->ParticleCounter = ParticleLimit;
    boss->Update();
    EXPECT_EQ(engine->ParticleCounter, ParticleLimit);
    // The old count is put back.
    engine->ParticleCounter = particles;
}

// ---- Who can be hit ------------------------------------------------------------------------------

TEST_F(EndBossTest, TheDishesCanBeHitOnlyOnceBothGunsAndAllSixPipesAreGone) {
    auto boss = SpawnBoss();
    ASSERT_TRUE(boss);
    // The eight holders, knocked down one per turn of the loop below.
    std::vector<TQuellarSpritePtr> holders = {boss->TopGun.Get(), boss->BottomGun.Get()};
    for (const auto& pipe : boss->HeatPipe) holders.push_back(pipe.Get());
    auto top = boss->TopDish.Get();
    auto bottom = boss->BottomDish.Get();
    // Nine turns, for 0 to 8 holders down. Each update of the centre sets both dishes' Invincible
    // to 8 - down.
    for (std::size_t down = 0; down <= holders.size(); ++down) {
        SCOPED_TRACE(down);
        boss->Update();
        EXPECT_EQ(top->Invincible, 8 - int(down));
        EXPECT_EQ(bottom->Invincible, top->Invincible);
        // A dish is tracked only in the last turn, with all eight holders gone.
        const int trackable = down == holders.size() ? 1 : 0;
        EXPECT_EQ(top->Trackable, trackable);
        EXPECT_EQ(bottom->Trackable, trackable);
        // A 1-point hit costs the dish stamina only when it is vulnerable: 300 becomes 299.
        // Stamina is then reset so every turn starts alike.
        bottom->FakeCollision(ship.get(), 1);
        EXPECT_EQ(bottom->Stamina, trackable ? 299 : 300);
        bottom->Stamina = 300;
        if (down < holders.size()) {
            // The holder's invincibility is lifted so a shut gun falls too.
            holders[down]->Invincible = 0;
            holders[down]->FakeCollision(ship.get(), holders[down]->Stamina);
        }
    }
}

TEST_F(EndBossTest, AGunCanBeHitOnlyWhileItIsOpenTowardTheShip) {
    auto boss = SpawnBoss();
    ASSERT_TRUE(boss);
    auto gun = boss->TopGun.Get();
    // ArrivalSize and Pause are set as the nuke test sets them. The frames below are chosen by
    // hand, and one Update judges each.
    gun->ArrivalSize = 0;
    gun->Pause = 1000;
    struct Row {
        int frame;
        float shipDx;  // ship x - gun x
        bool open;
    };
    // The gun is open toward a ship on its left at frames 12 to 37 and toward one on its right at
    // frames 38 to 60. Frame 24 is open only to the left and 50 only to the right, the frames the
    // nuke test uses.
    const Row rows[] = {{0, -500, false}, {11, -500, false}, {12, -500, true}, {24, -500, true},
                        {37, -500, true}, {38, -500, false}, {24, 500, false}, {37, 500, false},
                        {38, 500, true},  {50, 500, true},   {60, 500, true},  {60, -500, false}};
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << row.frame << " " << row.shipDx);
        gun->FramePointer = row.frame;
        ship->x = gun->x + row.shipDx;
        gun->Update();
        // Open means hittable and trackable; shut means neither.
        EXPECT_EQ(gun->Invincible, row.open ? 0 : 1);
        EXPECT_EQ(gun->Trackable, row.open ? 1 : 0);
    }
}

TEST_F(EndBossTest, AGunsBurstsCountDownEvenWhenTheShipIsOnTheOtherSide) {
    Audible(LaserblastSound);
    BulletImage = SolidImage(16, 8);
    auto boss = SpawnBoss();
    ASSERT_TRUE(boss);
    auto gun = boss->BottomGun.Get();
    gun->ArrivalSize = 0;
    // With no pause the gun starts its burst at once.
    gun->Pause = 0;
    // The gun still runs both bursts and its turn. Only the right one sends bullets.
    ship->x = gun->x + 1000;  // right of the gun: the left burst fires nothing
    std::vector<int> phases = {gun->Flags};
    std::vector<int> bulletsDx;
    // The loop ends when Flags is back at 0 after a change, or after 2000 updates.
    for (int i = 0; i < 2000 && !(phases.size() > 1 && gun->Flags == 0); ++i) {
        gun->Update();
        if (gun->Flags != phases.back()) phases.push_back(gun->Flags);
        for (const auto& s : Layer(kActorsLayer).Spritelist)
            if (auto b = std::dynamic_pointer_cast<TMiniBoss2Bullit>(s); b && b->Timer > 35 && b->OffsetX != 0) {
                bulletsDx.push_back(int(b->x - gun->x));
                EXPECT_EQ(b->y, gun->y - 8);
                b->OffsetX = 0;  // seen
            }
    }
    using G = TEndBossGun;
    EXPECT_EQ(phases, (std::vector<int>{0, G::kOpeningLeft, G::kFiringLeft, G::kTurningRight, G::kFiringRight,
                                        G::kClosing, 0}));
    ASSERT_FALSE(bulletsDx.empty());
    // Every bullet seen is 88 right of the gun, on the ship's side.
    for (int dx : bulletsDx) EXPECT_EQ(dx, 88);
    EXPECT_EQ(gun->FramePointer, 0);
    // After the burst the gun is closed again at frame 0 and waits at least 100 updates.
    EXPECT_GE(gun->Pause, 100);
}

// ---- The fall ------------------------------------------------------------------------------------

TEST_F(EndBossTest, EitherDishOnceVulnerableTakesTheWholeMachineDownOnce) {
    Audible(Explosion1Sound);
    for (bool top : {true, false}) {
        SCOPED_TRACE(top ? "top dish" : "bottom dish");
        StandInImages();
        auto boss = SpawnBoss();
        ASSERT_TRUE(boss);
        // With Flags set to the black hole, the glow and the lights are part of what must go.
        boss->Flags = TEndBoss::kBlackHole;  // mid black hole: the glow and the lights are showing
        ShootAwayGunsAndPipes(*boss);
        Machine machine = Watch(boss);
        const int countdown = engine->SpriteCountdown;
        const int explosions = Explosions();
        StopSfxChannels();

        // Either dish is reached through TEnemy so one hit call serves both rounds. 300 is a
        // dish's full stamina.
        TEnemy* dish =
            top ? static_cast<TEnemy*>(boss->TopDish.Get().get()) : static_cast<TEnemy*>(boss->BottomDish.Get().get());
        dish->FakeCollision(ship.get(), 300);
        // The whole machine counts down SpriteCountdown by one, not by its number of parts.
        EXPECT_EQ(engine->SpriteCountdown, countdown - 1);
        EXPECT_EQ(Explosions() - explosions, 2) << "the two dishes, each once";
        // Two sounds, one per dish, each at a rate of 0.8.
        EXPECT_EQ(Sounds().size(), 2u);
        for (const auto& heard : Sounds()) EXPECT_FLOAT_EQ(heard.Rate, 0.8f);
        // The music switches back: the level's sequencer plays on and the boss's is paused.
        EXPECT_EQ(MusicSequencers[0]->PauseEnabled, 0);
        EXPECT_EQ(MusicSequencers[1]->PauseEnabled, 1);
        // The machine's pictures are released, except the flash glow and flash dot.
        EXPECT_FALSE(EndBossTopDishImage || EndBossHeatPipeImage || EndBossGlowImage);
        EXPECT_TRUE(EndBossFlashGlowImage && EndBossFlashDotImage) << "the flash images stay loaded";

        // With the test's own pointer dropped, nothing else may hold the centre or any part.
        boss.reset();
        EXPECT_TRUE(machine.boss.expired()) << "the centre outlived its fight";
        for (const auto& part : machine.parts) EXPECT_TRUE(part.expired()) << "a part outlived its fight";
        EXPECT_EQ(CountClass<TEndBoss>(9), 0);
        // The gates' layer is empty: glow, centre and lights are all gone.
        EXPECT_EQ(Layer(kGatesLayer).Spritelist.Count(), 0);
    }
}

TEST_F(EndBossTest, ClearingTheLayersMidFightLeavesNothingOfTheMachine) {
    BulletImage = SolidImage(16, 8);
    auto boss = SpawnBoss();
    ASSERT_TRUE(boss);
    // The game's own updates run until the black hole. Both guns fire meanwhile, which is why a
    // bullet picture is set.
    for (int i = 0; i < 1200 && boss->Flags != TEndBoss::kBlackHole; ++i) Step();
    ASSERT_EQ(boss->Flags, TEndBoss::kBlackHole);
    Machine machine = Watch(boss);
    // The guns' bullets and sparks are watched too; clearing the layers must end them.
    std::vector<std::weak_ptr<mTLayerSprite>> shots;
    for (const auto& s : Layer(kActorsLayer).Spritelist)
        if (dynamic_cast<TMiniBoss2Bullit*>(s.get()) || dynamic_cast<TMiniBoss2Spark*>(s.get())) shots.push_back(s);
    boss.reset();
    // A life lost: the director clears the gates', the actors' and the flashes' layers.
    for (int layer : {9, 11, 12}) ClearSprites(0, &Layer(layer), 1);
    EXPECT_TRUE(machine.boss.expired());
    for (const auto& part : machine.parts) EXPECT_TRUE(part.expired());
    for (const auto& shot : shots) EXPECT_TRUE(shot.expired());
    // Nothing of the machine is left counted in SpriteCountdown.
    EXPECT_EQ(engine->SpriteCountdown, 0);
}

struct NukeRow {
    // Shown by SCOPED_TRACE for the row.
    const char* name;
    // When set, the holders are shot away before the nuke.
    bool vulnerable;  // guns and pipes already shot away
    bool gunsOpen;    // else both guns are shut (can't be hit)
    bool blackHole;
    // The expected outcome for the row.
    bool whole;  // the machine stands after the nuke
};

// The nuke takes every part that can be hit at the moment it reaches it: the pipes always (they
// stand first in the layer), the guns while open; once they are gone the dishes can be hit, so a
// nuke that strips all eight takes the machine down with them.
const NukeRow kNukes[] = {
    {"dishes immune", false, false, false, true},
    {"dishes immune, mid black hole", false, false, true, true},
    {"guns open: the last holders go first", false, true, false, false},
    {"dishes vulnerable", true, false, false, false},
    {"dishes vulnerable, mid black hole", true, false, true, false},
};

TEST_F(EndBossTest, TheNukeLeavesTheMachineWholeOrTakesItWholeCountingItDownOnce) {
    Audible(Explosion1Sound);
    for (const NukeRow& row : kNukes) {
        SCOPED_TRACE(row.name);
        StandInImages();
        // NukeAlpha is reset before each row.
        playfield->NukeAlpha = 0;  // the last row's flash is over
        auto boss = SpawnBoss();
        ASSERT_TRUE(boss);
        if (row.blackHole) {
            boss->OpenUpTimer = 0;
            // The cycle is forced open and run into the hole, then 50 updates further, so the nuke
            // meets a running hole.
            for (int i = 0; i < 1000 && boss->Flags != TEndBoss::kBlackHole; ++i) boss->Update();
            ASSERT_EQ(boss->Flags, TEndBoss::kBlackHole);
            for (int i = 0; i < 50; ++i) boss->Update();
        }
        // Each gun is left at rest with a long pause. It is set to frame 24 or 50, open toward
        // whichever side the ship is on, or 0 (shut). One update makes the gun take that state, as
        // the ASSERT checks.
        for (auto gun : {boss->TopGun.Get(), boss->BottomGun.Get()}) {
            gun->Flags = 0;
            gun->Pause = 1000;
            gun->FramePointer = row.gunsOpen ? (ship->x < gun->x ? 24 : 50) : 0;
            gun->Update();
            ASSERT_EQ(gun->Invincible, row.gunsOpen ? 0 : 1);
        }
        if (row.vulnerable) ShootAwayGunsAndPipes(*boss);
        // A warp gate in the gates' layer, to show the nuke clears those as well.
        auto gate = mTStargate::Setup(100, 100, &Layer(kGatesLayer));  // a warp gate showing at the time
        Machine machine = Watch(boss);
        const int countdown = engine->SpriteCountdown;
        const int explosions = Explosions();

        Nuke();
        EXPECT_TRUE(gate->Gone()) << "the warp gates go";
        if (row.whole) {
            ASSERT_FALSE(boss->Gone());
            for (const auto& part : Core(*boss)) {
                ASSERT_TRUE(part);
                EXPECT_FALSE(part->Gone());
            }
            // The six pipes went and the two shut guns stayed: 8 - 6 = 2 holders left.
            EXPECT_EQ(boss->TopDish.Get()->Invincible, 2) << "the pipes went, the shut guns stayed";
            // A machine left standing counts nothing down and explodes nothing.
            EXPECT_EQ(engine->SpriteCountdown, countdown);
            EXPECT_EQ(Explosions(), explosions);
            // The machine goes on: a black hole keeps running, and the cycle still ends.
            if (row.blackHole) {
                const int timer = boss->StargateTimer;
                boss->Update();
                EXPECT_EQ(boss->StargateTimer, timer + 1);
                EXPECT_EQ(boss->Visible, 1);
            }
            // A nuked but whole machine still finishes a cycle. It is then taken down by hand for
            // the next row.
            EXPECT_FALSE(RunCycle(*boss, 2000).empty());
            ShootAwayGunsAndPipes(*boss);
            boss->TopDish.Get()->Kill();
        } else {
            // Stripped of its holders, the machine falls as one: one count and two dish
            // explosions.
            EXPECT_EQ(engine->SpriteCountdown, countdown - 1);
            EXPECT_EQ(Explosions() - explosions, 2) << "the dishes die as if shot (open guns go quietly before)";
        }
        boss.reset();
        gate.reset();
        EXPECT_TRUE(machine.boss.expired());
        for (const auto& part : machine.parts) EXPECT_TRUE(part.expired());
        // The layers and the countdown are reset, so the next row starts from an empty field.
        for (int layer : {9, 11, 12}) ClearSprites(0, &Layer(layer), 1);
        engine->SpriteCountdown = 0;
    }
}

// ---- In the real game ------------------------------------------------------------------------------

namespace game {

using gametest::GameHarness;

std::shared_ptr<TEndBoss> FindBoss() {
    // The first centre in the gates' layer that is not already gone, or null.
    for (const auto& s : SceneLayer(kGatesLayer)->Spritelist)
        if (auto boss = std::dynamic_pointer_cast<TEndBoss>(s); boss && !boss->Gone()) return boss;
    return nullptr;
}

using gametest::LitShare;

// Level 50 with only its end boss still to come; the boss once it has come.
std::shared_ptr<TEndBoss> EndBossComes(GameHarness& game) {
    // StartLevel is set before the game starts, so play begins on the last level.
    StartLevel = 50;
    EXPECT_GE(game.StartGameAndPlay(), 0);
    EXPECT_EQ(game.Level(), 50);
    // The harness leaves only the end boss to come. The spawner should then bring it within 10
    // updates.
    game.LeaveOnlyEndBoss();
    std::shared_ptr<TEndBoss> boss;
    EXPECT_GE(game.StepUntil([&] { return (boss = FindBoss()) != nullptr; }, 10), 0);
    return boss;
}

TEST(EndBossInTheGame, ItsBlackHoleOnScreen) {
    GameHarness game;
    game.Boot();
    auto boss = EndBossComes(game);
    ASSERT_TRUE(boss);
    // Near the ship, which the test keeps from harm while the hole drags it.
    game.Ship().Invincible = 1;
    // Setting Previous* along with the position places the boss on screen near the ship.
    boss->x = boss->PreviousX = 3450;
    boss->y = boss->PreviousY = 300;
    boss->OpenUpTimer = 0;
    // 50 updates into the hole the dishes are open and the glow has grown.
    ASSERT_GE(game.StepUntil([&] { return boss->Flags == TEndBoss::kBlackHole && boss->StargateTimer >= 50; }, 1000),
              0);
    game.Pass();
    const platform::Pixmap shot = GrabScreen();
    gametest::SaveScreenshot(shot, "boss-endboss.png");

    // The screen shows the world from x 2424: the machine stands where its centre is, the dishes
    // lit above and below a dark hole ringed by its glow.
    const int cx = TruncToInt(boss->x - 2424), cy = TruncToInt(boss->y);
    ASSERT_GT(cx, 150);
    ASSERT_LT(cx, 1000);
    // The top dish, once opened, sits 41 + 62 above the centre. A 180 by 60 box there must be at
    // least 30% lit; the bottom dish is checked 19 + 62 below.
    EXPECT_GT(LitShare(shot, cx - 90, cy - 41 - 62 - 30, cx + 90, cy - 41 - 62 + 30), 0.3) << "no top dish";
    EXPECT_GT(LitShare(shot, cx - 90, cy + 19 + 62 - 30, cx + 90, cy + 19 + 62 + 30), 0.3) << "no bottom dish";
    // An 8 by 8 box on the centre must be mostly dark, and a 140 by 140 box around it partly lit
    // by the glow.
    EXPECT_LT(LitShare(shot, cx - 4, cy - 4, cx + 4, cy + 4), 0.5) << "no dark hole at the centre";
    EXPECT_GT(LitShare(shot, cx - 70, cy - 70, cx + 70, cy + 70), 0.2) << "no glow around the hole";
    game.Ship().Invincible = 0;
}

TEST(EndBossInTheGame, KillingItOnLevel50CompletesTheGameAndTheNextRoundStartsAtLevel1) {
    GameHarness game;
    game.Boot();
    auto boss = EndBossComes(game);
    ASSERT_TRUE(boss);
    std::weak_ptr<TEndBoss> watched = boss;
    // Weak references only, so the checks below do not keep the parts alive.
    std::vector<std::weak_ptr<TQuellarSprite>> parts = {boss->TopDish.Get(), boss->BottomDish.Get(), boss->TopGun.Get(),
                                                        boss->BottomGun.Get()};
    // The eight holders are knocked down with the ship as the hitter.
    std::vector<TQuellarSpritePtr> holders = {boss->TopGun.Get(), boss->BottomGun.Get()};
    for (const auto& pipe : boss->HeatPipe) holders.push_back(pipe.Get());
    for (auto& part : holders) {
        part->Invincible = 0;
        part->FakeCollision(&game.Ship(), part->Stamina);
    }
    // The holders are dropped and one game update passes the vulnerability on to the dishes.
    holders.clear();
    game.Step();
    auto dish = boss->BottomDish.Get();
    ASSERT_EQ(dish->Invincible, 0);
    // The test's pointers to the centre and the dish are dropped before and after the hit. The
    // expiry checks then see only what the game still holds.
    boss.reset();
    dish->FakeCollision(&game.Ship(), dish->Stamina);
    dish.reset();
    EXPECT_TRUE(watched.expired());
    for (const auto& part : parts) EXPECT_TRUE(part.expired());

    // The last level's end starts the completion sequence and raises GameRound to 2.
    ASSERT_GE(game.StepUntil([&] { return game.Mode() == TDirectorMode::kTheEndBanner; }, 500), 0)
        << "no completion sequence";
    EXPECT_EQ(GameRound, 2);
    game.Fire();
    // Fire closes the end banner, and the flight carries on into level 1 of round 2, with no end
    // boss left.
    ASSERT_GE(game.StepUntil([&] { return game.Mode() == TDirectorMode::kPlay; }, 6000), 0) << "the flight did not end";
    EXPECT_EQ(game.Level(), 1);
    EXPECT_EQ(GameRound, 2);
    EXPECT_EQ(FindBoss(), nullptr);
}

}  // namespace game

}  // namespace
