// The actor base: removal and its bookkeeping, links that see a removed actor as gone, the
// warp-in growth, aimed fire, the explosion, positional sound, the nuke and the phase test; with
// the enemy shot and the spark that aimed fire makes.
#include "game/world/actor.h"
#include "game/play/weapons.h"
#include "game/world/photon.h"
#include "game/world/spark.h"
#include "platform/headless.h"
#include "tests/support/world_fixture.h"

#include <cmath>
#include <functional>

namespace {

using worldtest::SolidImage;

// Adds two counting helpers to the shared world fixture, so each test can count what landed on a
// layer without walking the list itself.
class ActorTest : public worldtest::WorldTest {
protected:
    // Counts the sprites of one layer that the predicate accepts; empty slots in the list are
    // skipped, not passed to the predicate.
    int CountOf(int layer, const std::function<bool(mTLayerSprite&)>& match) {
        int n = 0;
        for (const auto& s : Layer(layer).Spritelist)
            if (s && match(*s)) ++n;
        return n;
    }
    // Counts the sprites of a layer whose dynamic type is T or derives from it; the shots and
    // explosions are counted this way on layer 11.
    template <class T>
    int CountClass(int layer) {
        return CountOf(layer, [](mTLayerSprite& s) { return dynamic_cast<T*>(&s) != nullptr; });
    }
};

// A removed actor with a countdown lowers the engine's SpriteCountdown once, so the second Remove
// must not reach it again: the count goes from 5 to 4, not 3.
TEST_F(ActorTest, RemovingTwiceCountsDownOnceAndLeavesEveryList) {
    auto enemy = Add<TQuellarSprite>(100, 100);
    enemy->SetCollisionName("Attacker");
    enemy->Countdown = 1;
    engine->SpriteCountdown = 5;
    enemy->Remove();
    enemy->Remove();
    EXPECT_EQ(engine->SpriteCountdown, 4);
    EXPECT_EQ(enemy->Countdown, 0);
    EXPECT_EQ(enemy->Enabled, 0);
    EXPECT_FALSE(Layer(kActorsLayer).Spritelist.Contains(enemy));
    EXPECT_FALSE(engine->Collisionlist.Contains(enemy));
    EXPECT_TRUE(enemy->CollisionNamelist.empty());

    // A tattooed actor is only disabled and stays where it is.
    auto pod = Add<TQuellarSprite>(0, 0);
    // A tattooed actor keeps its place in the layer and does not count down, so SpriteCountdown
    // stays at 4.
    pod->Tattoo = 1;
    pod->Countdown = 1;
    pod->Remove();
    EXPECT_EQ(pod->Enabled, 0);
    EXPECT_EQ(engine->SpriteCountdown, 4);
    EXPECT_TRUE(Layer(kActorsLayer).Spritelist.Contains(pod));
}

// Links are checked through PartnerAt and the Master link, which must read as empty once their
// target has been removed, even where the removed actor never undid the link.
TEST_F(ActorTest, ARemovedPartnerIsSeenThroughEveryLinkAsGone) {
    auto body = Add<TQuellarSprite>(0, 0);
    auto part = Add<TQuellarSprite>(0, 0);
    auto watcher = Add<TQuellarSprite>(0, 0);
    body->SetPartner(2);
    body->Partner[1] = part;
    part->SetPartner(1);
    part->Partner[0] = body;
    watcher->SetPartner(1);
    watcher->Partner[0] = part;  // a one-way link: nobody undoes it
    watcher->Master = part;
    part->Remove();
    EXPECT_FALSE(body->PartnerAt(1));
    EXPECT_FALSE(watcher->PartnerAt(0));
    EXPECT_FALSE(watcher->Master);
    EXPECT_TRUE(part->Partner.empty());
    // Held elsewhere it is still a live object, but not in the game: the link stays empty.
    EXPECT_TRUE(watcher->Partner[0].Raw());
    // It comes back only by joining a layer again.
    part->AddLast(&Layer(kActorsLayer));
    EXPECT_EQ(watcher->PartnerAt(0), part);
    // A released actor reads as empty too.
    TActorLink link = New<TQuellarSprite>();
    EXPECT_FALSE(link);
}

// The master starts at 2 and three parts each release one step, so the last release would reach -1
// without the floor at zero.
TEST_F(ActorTest, APartReleasesItsMastersInvincibilityNeverBelowZero) {
    auto master = Add<TQuellarSprite>(0, 0);
    master->Invincible = 2;
    auto a = Add<TQuellarSprite>(0, 0);
    auto b = Add<TQuellarSprite>(0, 0);
    auto c = Add<TQuellarSprite>(0, 0);
    // Every part points at the same master, so each removal releases the same counter.
    for (auto& part : {a, b, c}) part->Master = master;
    a->Remove();
    b->Remove();
    c->Remove();
    EXPECT_EQ(master->Invincible, 0);
    EXPECT_FALSE(c->Master.Raw());
}

// A member whose outro takes another member of the same list down.
class Domino : public TQuellarSprite {
public:
    // The actor this one removes during its outro, so a later member of the holder's list is gone
    // before the walk reaches it.
    std::shared_ptr<TQuellarSprite> Next;
    int Outros = 0;
    // Counts its outros so the test can check the outro ran once, not again when it was met a
    // second time.
    int Outro() override {
        ++Outros;
        if (Next) Next->Remove();
        return 0;
    }
};

// Each partner is taken down only when it allows destruction by partners, is enabled and can
// collide; the refusing, disabled and untouchable ones must survive the holder.
TEST_F(ActorTest, APartnerListGoesDownWithItsHolderAsItsFlagsSay) {
    auto holder = Add<TQuellarSprite>(0, 0);
    auto allowed = Add<TQuellarSprite>(0, 0);
    allowed->AllowDestructionByPartners = 1;
    auto withOutro = Add<Domino>(0, 0);
    withOutro->AllowDestructionByPartners = withOutro->AllowOutroByPartners = 1;
    auto refusing = Add<TQuellarSprite>(0, 0);
    auto disabled = Add<TQuellarSprite>(0, 0);
    disabled->AllowDestructionByPartners = 1;
    disabled->Enabled = 0;
    auto untouchable = Add<TQuellarSprite>(0, 0);
    untouchable->AllowDestructionByPartners = 1;
    untouchable->CollisionEnabled = 0;
    auto later = Add<TQuellarSprite>(0, 0);
    later->AllowDestructionByPartners = 1;
    later->Countdown = 1;
    // Later is met twice: once through Domino's outro and once by the holder's walk.
    withOutro->Next = later;  // removed by the outro before the walk reaches it
    // One pending sprite, so a second count-down for later would push the counter below zero
    // instead of to 0.
    engine->SpriteCountdown = 1;
    for (auto s : std::vector<TQuellarSpritePtr>{allowed, withOutro, refusing, disabled, untouchable, later})
        holder->Partnerlist.AddLast(s);

    // After the walk the holder's partner list must be empty, whichever partners were spared.
    holder->Remove();
    EXPECT_TRUE(allowed->Gone());
    EXPECT_TRUE(withOutro->Gone());
    EXPECT_EQ(withOutro->Outros, 1);
    EXPECT_TRUE(later->Gone());
    EXPECT_EQ(engine->SpriteCountdown, 0);  // counted once although met twice
    EXPECT_FALSE(refusing->Gone());
    EXPECT_FALSE(disabled->Gone());
    EXPECT_FALSE(untouchable->Gone());
    EXPECT_TRUE(holder->Partnerlist.IsEmpty());
}

// The loop stops once ArrivalSize reaches zero, with a cap of 100 so a broken growth ends the test
// instead of hanging.
TEST_F(ActorTest, ArrivalGrowsByStepsToItsSize) {
    auto enemy = Add<TQuellarSprite>(0, 0);
    enemy->ScaleX = enemy->ScaleY = 0;
    enemy->ArrivalSize = 0.5f;
    int steps = 0;
    while (enemy->ArrivalSize > 0 && steps < 100) {
        enemy->Arrive();
        ++steps;
    }
    EXPECT_EQ(steps, 11);  // ten growths and the update that finds it grown
    EXPECT_EQ(enemy->ScaleX, 0.5f);
    EXPECT_EQ(enemy->ScaleY, 0.5f);
    // One more call after arrival must leave the scale alone.
    enemy->Arrive();
    EXPECT_EQ(enemy->ScaleX, 0.5f);
}

// The cases sit 639 and 640 pixels to either side of x 3000, where the ship is taken to be, so a
// shot needs a distance below 640.
TEST_F(ActorTest, AimedFireNeedsTheTargetWithin640Pixels) {
    FxLevel = 0;
    struct Case {
        float shooterX;
        bool fires;
    } cases[] = {{3000 - 639, true}, {3000 - 640, false}, {3000 + 639, true}, {3000 + 640, false}};
    // A new delay must be drawn from 60 to 119; a refused shot leaves the delay at zero.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shooterX);
        auto shooter = Add<TQuellarSprite>(c.shooterX, 300);
        shooter->FireDelay = 0;
        const int shots = CountClass<TPhoton>(11);
        shooter->Photon(ship.get(), 60, 120, 4);
        EXPECT_EQ(CountClass<TPhoton>(11) - shots, c.fires ? 1 : 0);
        if (c.fires) {
            EXPECT_GE(shooter->FireDelay, 60);
            EXPECT_LT(shooter->FireDelay, 120);
        } else {
            EXPECT_EQ(shooter->FireDelay, 0);
        }
        shooter->Remove();
    }
    // Out of range the delay does not run down either; in range it does.
    auto shooter = Add<TQuellarSprite>(2000, 300);
    // At x 2000 the ship is 1000 pixels away, so the delay stays at 3; moved to 2900 it runs down
    // by one.
    shooter->FireDelay = 3;
    shooter->Photon(ship.get(), 60, 120, 4);
    EXPECT_EQ(shooter->FireDelay, 3);
    shooter->x = 2900;
    shooter->Photon(ship.get(), 60, 120, 4);
    EXPECT_EQ(shooter->FireDelay, 2);
}

// A shot fired level runs for 200 updates, moving 5 pixels each, and then fizzles without an
// explosion.
TEST_F(ActorTest, AShotFliesAtItsTargetAndFizzlesOrExplodes) {
    FxLevel = 0;
    SpriteImageNames["aex"] = SolidImage(4, 4, 3);
    auto shooter = Add<TQuellarSprite>(2800, 400);
    // Speed 5 toward a target at the same height gives an offset of 5 along x and close to 0 along
    // y.
    auto shot = TPhoton::Setup(shooter.get(), ship.get(), 0, 0, 5);
    ASSERT_TRUE(shot);
    EXPECT_FLOAT_EQ(shot->OffsetX, 5);
    EXPECT_NEAR(shot->OffsetY, 0, 1e-5);
    EXPECT_EQ(shot->Stamina, 20);
    EXPECT_EQ(shot->CollisionName, "Attacker");
    EXPECT_TRUE(engine->Collisionlist.Contains(shot));
    EXPECT_TRUE(shot->Partner.empty());  // no glow below the highest effects level
    shot->Update();
    EXPECT_FLOAT_EQ(shot->x, 2805);
    // Moved far off so it meets nothing while it runs out.
    shot->x = -100000;  // keep it off everything else while it flies level
    for (int i = 1; i < 200; ++i) shot->Update();
    EXPECT_FALSE(shot->Gone());
    shot->Update();
    EXPECT_TRUE(shot->Gone());
    EXPECT_EQ(CountClass<TExplosion>(11), 0);  // a fizzle, not an explosion

    // Aimed downward, it explodes on the ground line.
    auto low = Add<TQuellarSprite>(3000, 600);
    // A speed of 150 aimed down at the low actor reaches the ground line within two updates and
    // leaves exactly one explosion.
    auto down = TPhoton::Setup(ship.get(), low.get(), 0, 0, 150);
    down->Update();
    down->Update();
    EXPECT_TRUE(down->Gone());
    EXPECT_EQ(CountClass<TExplosion>(11), 1);
}

// FxLevel is left at the fixture's value here, which this test takes to be the highest, so the
// shot gets a muzzle spark and a glow partner.
TEST_F(ActorTest, AtTheHighestEffectsLevelAShotGlowsAndPulses) {
    auto shooter = Add<TQuellarSprite>(2800, 400);
    shooter->Photon(ship.get(), 10, 20, 1);
    EXPECT_EQ(CountClass<TSpark>(11), 1);  // the muzzle flash
    std::shared_ptr<TPhoton> shot;
    for (const auto& s : Layer(kActorsLayer).Spritelist)
        if (auto p = std::dynamic_pointer_cast<TPhoton>(s)) shot = p;
    ASSERT_TRUE(shot);
    auto glow = shot->PartnerAt(0);
    ASSERT_TRUE(glow);
    std::vector<float> alphas;
    // Sixteen updates cover the glow's pulse both ways: its alpha must swing between 0.2 and 0.8
    // in steps of 0.05, and follow the shot's x.
    for (int i = 0; i < 16; ++i) {
        shot->Update();
        alphas.push_back(glow->Alpha);
    }
    EXPECT_NEAR(*std::max_element(alphas.begin(), alphas.end()), 0.8f, 1e-5);
    EXPECT_NEAR(*std::min_element(alphas.begin(), alphas.end()), 0.2f, 1e-5);
    EXPECT_NEAR(alphas[3] - alphas[4], 0.05f, 1e-5);
    EXPECT_EQ(glow->x, shot->x);
    shot->Remove();
    EXPECT_TRUE(glow->Gone());  // the glow goes with the shot
}

// The spark adds its own angle of 90 to the owner's Cosine and Sine, and its 5 to both radii:
// cos(90+90) times 10+5, sin(0+90) times 20+5, rotation 30+90 = 120.
TEST_F(ActorTest, ASparkFollowsItsOwnersSwayAndFadesOut) {
    auto owner = Add<TQuellarSprite>(100, 200);
    owner->CosineRadius = 10;
    owner->Cosine = 90;
    owner->SineRadius = 20;
    owner->Sine = 0;
    owner->Rotation = 30;
    auto spark = TSpark::Setup(owner.get(), 1, 2, 90, 5, 0.5f, nullptr, 255, 128, 0);
    ASSERT_TRUE(spark);
    EXPECT_NEAR(spark->x, 100 + 1 + std::cos(M_PI) * 15, 1e-3);
    EXPECT_NEAR(spark->y, 200 + 2 + std::sin(M_PI / 2) * 25, 1e-3);
    EXPECT_EQ(spark->Rotation, 120);
    // The spark reads the owner's sway again on every update: Sine 90 plus 90 puts it at sin 180,
    // back on the owner's y plus 2.
    owner->Sine = 90;
    spark->Update();
    EXPECT_NEAR(spark->y, 200 + 2 + std::sin(M_PI) * 25, 1e-3);
    int updates = 1;
    while (!spark->Gone() && updates < 100) {
        spark->Update();
        ++updates;
    }
    // The spark must fade out within 10 to 12 updates, counting the first one.
    EXPECT_GE(updates, 10);
    EXPECT_LE(updates, 12);
    // An owner that leaves first leaves the spark where it was.
    auto orphan = TSpark::Setup(owner.get(), 0, 0, 0, 0, 1, nullptr, 255, 255, 255);
    const float x = orphan->x;
    // After the owner is removed, moving it by 500 must not move the spark.
    owner->Remove();
    owner->x += 500;
    orphan->Update();
    EXPECT_EQ(orphan->x, x);
}

// The scale's sign is left open, only its size is checked; the explosion goes on the layer it is
// given, with blend 4.
TEST_F(ActorTest, AnExplosionIsSizedFromTheImageAndHoldsEachFrame) {
    SpriteImageNames["aex"] = SolidImage(4, 4, 3);
    auto big = Add<TQuellarSprite>(50, 60);
    big->SpriteImage = SolidImage(128, 64);
    auto explosion = TExplosion::Setup(big.get(), 2, 0.5f, &Layer(kBeamLayer));
    ASSERT_TRUE(explosion);
    EXPECT_FLOAT_EQ(std::fabs(explosion->ScaleX), 1.0f);
    EXPECT_FLOAT_EQ(std::fabs(explosion->ScaleY), 1.0f);
    EXPECT_EQ(explosion->x, 50);
    EXPECT_EQ(explosion->Blend, 4);
    EXPECT_TRUE(Layer(kBeamLayer).Spritelist.Contains(explosion));
    std::vector<int> frames;
    while (!Layer(kBeamLayer).Spritelist.IsEmpty() && frames.size() < 20) {
        explosion->Update();
        frames.push_back(explosion->FramePointer);
    }
    // Each of the three frames is held for three updates, and the explosion leaves the layer once
    // frame 3 has been reached.
    EXPECT_EQ(frames, (std::vector<int>{1, 1, 1, 2, 2, 2, 3}));
    // Without an owner no explosion is made.
    EXPECT_FALSE(TExplosion::Setup(nullptr, 0, 1, nullptr));
}

// Volume drops by 0.1 for each whole step of 200 pixels: 650 is 3 steps, 0.4 minus 0.3 gives 0.1;
// 900 is 4 steps and gives 0. Pan is -1 to the left of x 3000, otherwise 1.
TEST_F(ActorTest, VolumeFallsWithDistanceAndPanFollowsTheSide) {
    struct Case {
        float d;
        float volume;
        float pan;
    } cases[] = {{0, 0.4f, 1},     {199, 0.4f, 1}, {200, 0.3f, 1}, {-199, 0.4f, -1},
                 {-650, 0.1f, -1}, {900, 0, 1},    {-5000, 0, -1}};
    auto sprite = Add<TQuellarSprite>(0, 0);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.d);
        sprite->x = 3000 + c.d;
        EXPECT_NEAR(SoundVolumeByDistance(sprite.get(), 0.4f, 200), c.volume, 1e-6);
        EXPECT_EQ(SoundPanBySide(sprite.get()), c.pan);
    }
    // A step of zero must give silence, not a division by zero.
    EXPECT_EQ(SoundVolumeByDistance(sprite.get(), 0.4f, 0), 0);  // no step: silent, not a crash
}

TEST_F(ActorTest, TheNukeTakesOnlyLiveVulnerableAttackers) {
    SpriteImageNames["crg"] = SolidImage(8, 8);
    // Each attacker has a countdown of 1, so only the attackers the nuke removes lower
    // SpriteCountdown.
    auto attacker = [&](auto&& tweak) {
        auto s = Add<TQuellarSprite>(100, 100);
        s->SetCollisionName("Attacker");
        s->Countdown = 1;
        tweak(*s);
        return s;
    };
    auto plain = attacker([](TQuellarSprite&) {});
    auto waiting = attacker([](TQuellarSprite& s) { s.Enabled = 125; });
    auto cargo = attacker([](TQuellarSprite& s) { s.SpriteImage = GameSpriteImage("crg"); });
    auto invincible = attacker([](TQuellarSprite& s) { s.Invincible = 1; });
    auto disabled = attacker([](TQuellarSprite& s) { s.Enabled = 0; });
    auto pod = Add<TQuellarSprite>(0, 0);
    // A stargate on its own layer, which the nuke must clear as well.
    auto gate = mTStargate::Setup(10, 10, &Layer(kGatesLayer));
    engine->SpriteCountdown = 5;
    const auto& nuke = PlayerProfiles[0]->ControlD;
    nuke->Key = 191;
    ship->Weapons6 = 1;

    // Outside play the pressed key must not use up the nuke; the key is released again so the next
    // press counts as new.
    playfield->Mode = TDirectorMode::kTitle;  // not in play: nothing
    platform::headless::SetKey(191, true);
    NukeCheck();
    EXPECT_EQ(ship->Weapons6, 1);
    platform::headless::SetKey(191, false);
    NukeCheck();

    playfield->Mode = TDirectorMode::kPlay;
    platform::headless::SetKey(191, true);
    NukeCheck();
    EXPECT_EQ(ship->Weapons6, 0);
    EXPECT_EQ(SpawnPause, 300);
    EXPECT_EQ(playfield->NukeAlpha, 1.0f);
    EXPECT_TRUE(plain->Gone());
    EXPECT_TRUE(waiting->Gone());
    // Only the plain attacker and the waiting one (Enabled 125) are removed, so 5 falls to 3;
    // cargo, invincible, disabled and the pod are spared.
    EXPECT_EQ(engine->SpriteCountdown, 3);
    for (auto& spared : {cargo, invincible, disabled, pod}) EXPECT_FALSE(spared->Gone());
    EXPECT_TRUE(Layer(kGatesLayer).Spritelist.IsEmpty());
    EXPECT_TRUE(gate->Gone());
}

// With no sprites pending it is ready for 0 but not for 1; each case below must on its own hold
// the next phase back and release it once undone.
TEST_F(ActorTest, TheNextPhaseWaitsForEverythingPending) {
    engine->SpriteCountdown = 0;
    EXPECT_TRUE(ReadyForNextPhase(0));
    EXPECT_FALSE(ReadyForNextPhase(1));
    struct Case {
        const char* what;
        std::function<void()> set, unset;
    } cases[] = {
        {"a pod out", [] { PodsOut = 1; }, [] { PodsOut = 0; }},
        {"a pod carried", [] { PodIn = 1; }, [] { PodIn = 0; }},
        {"turbo", [&] { ship->TurboEnabled = 1; }, [&] { ship->TurboEnabled = 0; }},
        {"ship disabled", [&] { ship->Enabled = 0; }, [&] { ship->Enabled = 1; }},
        {"nuke flash", [&] { playfield->NukeAlpha = 0.5f; }, [&] { playfield->NukeAlpha = 0; }},
        {"not in play", [&] { playfield->Mode = TDirectorMode::kLevelCleared; },
         [&] { playfield->Mode = TDirectorMode::kPlay; }},
    };
    // Each case is undone before the next, so a failure points to the one condition being tested.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        c.set();
        EXPECT_FALSE(ReadyForNextPhase(0));
        c.unset();
        EXPECT_TRUE(ReadyForNextPhase(0));
    }
}

}  // namespace
