// The enemy shot (its flight, its end by time or on the ground, its glow at each effects level) and
// the attacker's protective bubble (its rationing over the level's counters, its size and stamina,
// how it shields its enemy, and that it goes when its enemy has gone).
#include "framework/scene/particles.h"
#include "game/enemies/saucers.h"
#include "game/enemies/shield.h"
#include "game/world/photon.h"
#include "game/world/resources.h"
#include "tests/support/enemy_fixture.h"

#include <cmath>
#include <vector>

namespace {

using enemytest::EnemyTest;
using enemytest::SolidImage;

class ShotsTest : public EnemyTest {
protected:
    int Explosions() { return CountClass<TExplosion>(); }
    int Particles() {
        return CountOf(11, [](mTLayerSprite& s) { return dynamic_cast<mTParticle*>(&s) != nullptr; });
    }
    int Bubbles() { return CountClass<TAttackerShield>(); }
    std::shared_ptr<TAttackerShield> Bubble() {
        for (const auto& s : Layer(kActorsLayer).Spritelist)
            if (auto bubble = std::dynamic_pointer_cast<TAttackerShield>(s)) return bubble;
        return nullptr;
    }
    // A bare target sprite at (x, y).
    std::shared_ptr<TQuellarSprite> Mark(float x, float y) { return Add<TQuellarSprite>(x, y, &Layer(3)); }
};

// ---- The shot ------------------------------------------------------------------------------------

TEST_F(ShotsTest, AShotTakesItsValuesAndFliesAtWhereItsTargetStoodByTheRawPositions) {
    // The source sways: the shot starts at its visible position plus the offset, but aims along
    // the raw positions of source and target.
    auto source = Add<TQuellarSprite>(3200, 300);
    source->CosineRadius = 50;  // visible 50 px right of x
    auto target = Mark(3200, 400);
    auto shot = TPhoton::Setup(source.get(), target.get(), 10, -6, 5);
    ASSERT_TRUE(shot);
    EXPECT_EQ(shot->x, 3260);
    EXPECT_EQ(shot->y, 294);
    EXPECT_NEAR(shot->OffsetX, 0, 1e-5);
    EXPECT_NEAR(shot->OffsetY, 5, 1e-5);
    EXPECT_EQ(shot->Die, 200);
    EXPECT_EQ(shot->Stamina, 20);
    EXPECT_EQ(shot->Points, 1);
    EXPECT_EQ(shot->VisibleOnRadar, 1);
    EXPECT_EQ(shot->CollisionName, "Attacker");
    EXPECT_EQ(shot->SpriteImage, SpriteImageNames["pho"]);
    EXPECT_EQ(shot->ClippingMode, 1);
    EXPECT_EQ(shot->ClipBottomOffset, 106);
    EXPECT_TRUE(engine->Collisionlist.Contains(shot));
    EXPECT_TRUE(Layer(kActorsLayer).Spritelist.Contains(shot));

    struct {
        float tx, ty;
        float vx, vy;
    } aims[] = {{3300, 300, 4, 0}, {3100, 300, -4, 0}, {3200, 200, 0, -4}, {3300, 400, 2.828427f, 2.828427f}};
    for (const auto& aim : aims) {
        auto mark = Mark(aim.tx, aim.ty);
        auto s = TPhoton::Setup(source.get(), mark.get(), 0, 0, 4);
        EXPECT_NEAR(s->OffsetX, aim.vx, 1e-4) << aim.tx << "," << aim.ty;
        EXPECT_NEAR(s->OffsetY, aim.vy, 1e-4) << aim.tx << "," << aim.ty;
    }
    // Without a source or a target there is no shot.
    EXPECT_FALSE(TPhoton::Setup(nullptr, target.get(), 0, 0, 5));
    EXPECT_FALSE(TPhoton::Setup(source.get(), nullptr, 0, 0, 5));
}

// How a shot ends: fizzling into sparks when its time is up, or exploding on the ground line
// (the playfield's height 768 - 107 = 661).
struct EndRow {
    const char* name;
    float startY;
    float targetDx, targetDy;  // direction of flight
    int speed;
    int updates;    // the update in which it ends
    bool explodes;  // on the ground (else it fizzles)
};

TEST_F(ShotsTest, AShotFizzlesAfterItsTimeOrExplodesOnceOnTheGroundLine) {
    Audible(Explosion1Sound);
    const EndRow rows[] = {
        // Level: counts 200 down, found at 0 in the 201st update.
        {"level", 300, 100, 0, 3, 201, false},
        {"slowly up", 300, 0, -100, 1, 201, false},
        // Down at 5 from 600: 665 after 13 updates, past the line.
        {"down", 600, 0, 100, 5, 13, true},
        // Reaching the line exactly counts.
        {"onto the line", 656, 0, 100, 5, 1, true},
        // Still above the line after 200 updates: it fizzles.
        {"sinking", 460, 100, 0.5f, 1, 201, false},
    };
    for (const EndRow& row : rows) {
        SCOPED_TRACE(row.name);
        StopSfxChannels();
        Layer(kActorsLayer).Spritelist.Clear();
        engine->Collisionlist.Clear();
        ship->AddLast(&Layer(kActorsLayer));
        ship->MissedCounter = 0;
        auto source = Add<TQuellarSprite>(3100, row.startY, &Layer(3));
        auto mark = Mark(3100 + row.targetDx, row.startY + row.targetDy);
        auto shot = TPhoton::Setup(source.get(), mark.get(), 0, 0, row.speed);
        ASSERT_TRUE(shot);
        for (int i = 1; i < row.updates; ++i) {
            shot->Update();
            ASSERT_FALSE(shot->Gone()) << "update " << i;
        }
        shot->Update();
        EXPECT_TRUE(shot->Gone());
        EXPECT_FALSE(Layer(kActorsLayer).Spritelist.Contains(shot));
        EXPECT_FALSE(engine->Collisionlist.Contains(shot));
        if (row.explodes) {
            EXPECT_GE(shot->y, 661);
            EXPECT_EQ(Explosions(), 1);
            ASSERT_EQ(Sounds().size(), 1u);
            EXPECT_FLOAT_EQ(Sounds()[0].Rate, 1.2f);
            EXPECT_FLOAT_EQ(Sounds()[0].Pan, 1.0f);
            EXPECT_NEAR(Sounds()[0].Volume, 0.4f, 1e-6);
        } else {
            // Four sparks, no explosion, no sound; and an enemy shot running out is no miss of
            // the player's.
            EXPECT_EQ(Explosions(), 0);
            EXPECT_EQ(Sounds().size(), 0u);
            EXPECT_EQ(CountOf(11, [](mTLayerSprite& s) { return s.ParticleCount == 1; }), 4);
            EXPECT_EQ(ship->MissedCounter, 0);
        }
    }
}

TEST_F(ShotsTest, AShotExplodesOnceHoweverManyWaysItEnds) {
    Audible(Explosion1Sound);
    auto source = Add<TQuellarSprite>(3100, 640, &Layer(3));
    auto mark = Mark(3100, 700);
    auto shot = TPhoton::Setup(source.get(), mark.get(), 0, 0, 30);
    // Shot down by the ship: the exchange runs its outro and removes it.
    shot->FakeCollision(ship.get(), 20);
    EXPECT_TRUE(shot->Gone());
    // A late second farewell (a partner's fall, a stray update) adds nothing.
    shot->Outro();
    shot->Update();
    EXPECT_EQ(Explosions(), 1);
    EXPECT_EQ(Sounds().size(), 1u);
}

TEST_F(ShotsTest, OnlyAtTheTopEffectsLevelAShotGlowsAndTheGlowPulsesBetween02And08) {
    for (int level : {0, 1, 2}) {
        SCOPED_TRACE(level);
        ChooseFxLevel(level);
        Layer(kActorsLayer).Spritelist.Clear();
        auto source = Add<TQuellarSprite>(3100, 300, &Layer(3));
        auto mark = Mark(3400, 300);
        auto shot = TPhoton::Setup(source.get(), mark.get(), 0, 0, 2);
        if (level < 2) {
            EXPECT_TRUE(shot->Partner.empty());
            EXPECT_EQ(Layer(kActorsLayer).Spritelist.Count(), 1);
            continue;
        }
        auto glow = shot->PartnerAt(0);
        ASSERT_TRUE(glow);
        EXPECT_TRUE(shot->Partnerlist.Contains(glow));
        EXPECT_TRUE(Layer(kActorsLayer).Spritelist.Contains(glow));
        EXPECT_FALSE(engine->Collisionlist.Contains(glow));
        EXPECT_EQ(glow->SpriteImage, ParticleImage);
        EXPECT_FLOAT_EQ(glow->ScaleX, 0.075f);
        EXPECT_EQ(glow->Blend, 4);
        EXPECT_EQ(glow->Red, 160);
        EXPECT_EQ(glow->Green, 80);
        EXPECT_EQ(glow->Blue, 32);
        EXPECT_FLOAT_EQ(shot->OffsetAlpha, -0.05f);

        // Between 0.2 and 0.8 in steps of 0.05, turning at both ends.
        std::vector<float> alphas;
        for (int i = 0; i < 40; ++i) {
            shot->Update();
            EXPECT_EQ(glow->x, shot->x);
            EXPECT_EQ(glow->y, shot->y);
            alphas.push_back(glow->Alpha);
        }
        // The glow starts at full alpha: the first step finds it above 0.8 and turns the pulse.
        EXPECT_NEAR(alphas[0], 0.8f, 1e-5);
        EXPECT_NEAR(alphas[2], 0.75f, 1e-5);
        EXPECT_NEAR(alphas[13], 0.2f, 1e-5);
        EXPECT_NEAR(alphas[14], 0.25f, 1e-5);
        int tops = 0, bottoms = 0;
        for (std::size_t i = 0; i < alphas.size(); ++i) {
            EXPECT_GE(alphas[i], 0.2f - 1e-5f);
            EXPECT_LE(alphas[i], 0.8f + 1e-5f);
            if (std::fabs(alphas[i] - 0.8f) < 1e-4f) ++tops;
            if (std::fabs(alphas[i] - 0.2f) < 1e-4f) ++bottoms;
            if (i > 0) {
                const float step = std::fabs(alphas[i] - alphas[i - 1]);
                EXPECT_TRUE(std::fabs(step - 0.05f) < 1e-4f || step < 1e-4f) << "step " << i << ": " << step;
            }
        }
        EXPECT_GE(tops, 2);
        EXPECT_GE(bottoms, 1);

        // The glow goes with the shot.
        shot->Remove();
        EXPECT_TRUE(glow->Gone());
        EXPECT_FALSE(Layer(kActorsLayer).Spritelist.Contains(glow));
    }
}

// ---- The attacker's bubble -----------------------------------------------------------------------

TEST_F(ShotsTest, BubblesAreRationedByTheLevelsCounters) {
    struct {
        const char* name;
        int count, interval, delay;
        std::vector<bool> given;  // per request
        int countAfter, delayAfter;
    } rows[] = {
        {"none to give", 0, 0, 0, {false, false, false}, 0, 0},
        {"every other", 2, 1, 0, {true, false, true, false}, 0, 1},
        {"each in turn", 3, 0, 0, {true, true, true, false}, 0, 0},
        {"after a delay", 1, 0, 2, {false, false, true, false}, 0, 0},
        {"every third", 2, 2, 0, {true, false, false, true, false}, 0, 2},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        AttackerShieldCount = byte(row.count);
        AttackerShieldInterval = byte(row.interval);
        AttackerShieldDelay = byte(row.delay);
        for (std::size_t i = 0; i < row.given.size(); ++i) {
            auto sawcer = Place<TSawcer>(kSawcer, 3300, 300);
            const int before = Bubbles();
            EXPECT_EQ(TAttackerShield::Setup(sawcer.get(), 0), 0);
            EXPECT_EQ(Bubbles() - before, row.given[i] ? 1 : 0) << "request " << i + 1;
        }
        EXPECT_EQ(AttackerShieldCount, row.countAfter);
        EXPECT_EQ(AttackerShieldDelay, row.delayAfter);
    }
    // No attacker: nothing, and no ration spent.
    AttackerShieldCount = 1;
    AttackerShieldDelay = 0;
    EXPECT_EQ(TAttackerShield::Setup(nullptr, 0), 0);
    EXPECT_EQ(AttackerShieldCount, 1);
}

TEST_F(ShotsTest, ABubbleIsSizedFromItsAttackerAndHasTwiceItsStaminaAtTheRequest) {
    // The stand-in bubble image is 64 x 64.
    struct {
        const char* name;
        int w, h;
        float scale;     // requested
        float expected;  // both scales
    } rows[] = {
        {"wide", 96, 48, 0, 96.0f / 64 * 1.5f},
        {"tall", 30, 80, 0, 80.0f / 64 * 1.5f},
        {"square", 40, 40, 0, 40.0f / 64 * 1.5f},
        {"given", 96, 48, 0.7f, 0.7f},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        Layer(kActorsLayer).Spritelist.Clear();
        AttackerShieldCount = 1;
        AttackerShieldInterval = AttackerShieldDelay = 0;
        auto attacker = Place<TSawcer>(kSawcer, 3350, 250);
        attacker->SpriteImage = SolidImage(row.w, row.h);
        attacker->Stamina = 17;
        TAttackerShield::Setup(attacker.get(), row.scale);
        attacker->Stamina = 3;  // later changes do not matter
        auto bubble = Bubble();
        ASSERT_TRUE(bubble);
        EXPECT_FLOAT_EQ(bubble->ScaleX, row.expected);
        EXPECT_FLOAT_EQ(bubble->ScaleY, row.expected);
        EXPECT_EQ(bubble->Stamina, 34);
        EXPECT_EQ(bubble->SpriteImage, SpriteImageNames["shl"]);
        EXPECT_EQ(bubble->Alpha, 0);
        EXPECT_EQ(bubble->Blend, 4);
        EXPECT_EQ(bubble->ClippingMode, 1);
        EXPECT_EQ(bubble->ClipBottomOffset, 106);
        EXPECT_EQ(bubble->CollisionName, "Attacker");
        EXPECT_TRUE(engine->Collisionlist.Contains(bubble));
        EXPECT_EQ(bubble->Enabled, 250);
        EXPECT_EQ(bubble->Attacker.Get(), attacker);
        // Placed on its attacker at once, but not yet shielding it.
        EXPECT_EQ(bubble->x, 3350);
        EXPECT_EQ(bubble->y, 250);
        EXPECT_EQ(attacker->CollisionEnabled, 1);
    }
}

TEST_F(ShotsTest, AnActiveBubbleShieldsItsAttackerFlashesWhenHitAndWhenWornThroughOpensItAgain) {
    AttackerShieldCount = 1;
    auto sawcer = Place<TSawcer>(kSawcer, 3400, 250);
    sawcer->AttackTimer = 700;
    sawcer->Direction = 1;
    TAttackerShield::Setup(sawcer.get(), 0);
    auto bubble = Bubble();
    ASSERT_TRUE(bubble);
    Step(249);
    EXPECT_EQ(bubble->Enabled, 1);
    EXPECT_EQ(sawcer->CollisionEnabled, 1);
    Step(1);  // its first update: the bubble now guards the sawcer and goes where it goes
    EXPECT_EQ(sawcer->CollisionEnabled, 0);
    Step(5);
    EXPECT_EQ(bubble->x, sawcer->RealX());
    EXPECT_EQ(bubble->y, sawcer->RealY());

    // A hit: it flashes and fades by 0.1 per update.
    bubble->FakeCollision(ship.get(), 4);
    EXPECT_EQ(bubble->Alpha, 1);
    EXPECT_EQ(bubble->Stamina, 20);
    Step(3);
    EXPECT_NEAR(bubble->Alpha, 0.7f, 1e-5);
    Step(10);
    EXPECT_EQ(bubble->Alpha, 0);

    // Worn through: it goes, and the sawcer can be hit again.
    bubble->FakeCollision(ship.get(), 20);
    EXPECT_TRUE(bubble->Gone());
    EXPECT_EQ(sawcer->CollisionEnabled, 1);
    EXPECT_FALSE(bubble->Attacker);
    EXPECT_FALSE(sawcer->Gone());
}

TEST_F(ShotsTest, ABubbleWhoseAttackerHasGoneGoesToo) {
    struct {
        const char* name;
        std::function<void(std::shared_ptr<TSawcer>&)> end;
    } rows[] = {
        {"shot down", [&](std::shared_ptr<TSawcer>& s) { s->FakeCollision(ship.get(), s->Stamina); }},
        {"removed", [](std::shared_ptr<TSawcer>& s) { s->Remove(); }},
        {"released",
         [](std::shared_ptr<TSawcer>& s) {
             s->Remove();
             s.reset();
         }},
        {"tattooed and removed",
         [](std::shared_ptr<TSawcer>& s) {
             s->Tattoo = 1;
             s->Remove();
         }},
    };
    for (auto& row : rows) {
        SCOPED_TRACE(row.name);
        Layer(kActorsLayer).Spritelist.Clear();
        AttackerShieldCount = 1;
        auto sawcer = Place<TSawcer>(kSawcer, 3400, 250);
        sawcer->AttackTimer = 700;
        TAttackerShield::Setup(sawcer.get(), 0);
        auto bubble = Bubble();
        ASSERT_TRUE(bubble);
        bubble->Enabled = 1;
        bubble->Update();
        ASSERT_EQ(sawcer->CollisionEnabled, 0);
        row.end(sawcer);
        Step(1);
        EXPECT_TRUE(bubble->Gone());
        EXPECT_FALSE(bubble->Attacker.Raw());
        EXPECT_FALSE(engine->Collisionlist.Contains(bubble));
        EXPECT_FALSE(Layer(kActorsLayer).Spritelist.Contains(bubble));
    }
}

TEST_F(ShotsTest, ASpawnedSawcerAsksForABubbleThatTheLevelMayGive) {
    // The level's set-up gives none.
    auto plain = Spawn<TSawcer>(kSawcer);
    ASSERT_TRUE(plain);
    EXPECT_EQ(Bubbles(), 0);

    AttackerShieldCount = 1;
    auto guarded = Spawn<TSawcer>(kSawcer);
    ASSERT_TRUE(guarded);
    auto bubble = Bubble();
    ASSERT_TRUE(bubble);
    EXPECT_EQ(bubble->Attacker.Get(), guarded);
    EXPECT_EQ(bubble->Stamina, 24);
    EXPECT_FLOAT_EQ(bubble->ScaleX, 40.0f / 64 * 1.5f);  // the stand-in sawcer is 40 x 40
    EXPECT_EQ(AttackerShieldCount, 0);
    // It comes in at the gate with the sawcer, and becomes active after the sawcer has arrived.
    EXPECT_EQ(bubble->x, guarded->x);
    Step(260);
    EXPECT_EQ(guarded->CollisionEnabled, 0);
    EXPECT_EQ(bubble->x, guarded->RealX());
}

}  // namespace
