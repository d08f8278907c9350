// The tracker missile and the spark: the tracker's chase across the world's wrap (within a frame
// budget, never falling behind), its lone explosion when its target goes some other way, its
// death at every effects level; the spark's ride on its owner's sway and its fade.
#include "game/enemies/tracker.h"
#include "framework/scene/particles.h"
#include "game/world/spark.h"
#include "tests/support/enemy_fixture.h"

#include <algorithm>
#include <cmath>

namespace {

using enemytest::SolidImage;

// A target that flees sideways at its own speed.
class Quarry : public TQuellarSprite {
public:
    // The sideways distance added to x on each update; the default 0 leaves the quarry standing
    // still.
    float Vx = 0;
    // Moves only by Vx and does nothing else, so any wrap the tests see comes from the world
    // around it and not from this class.
    int Update() override {
        x += Vx;
        return 0;
    }
};

// Adds the tracker's image, a ready-made target, and a wrap-aware distance to the shared enemy
// fixture.
class TrackerTest : public enemytest::EnemyTest {
protected:
    void SetUp() override {
        EnemyTest::SetUp();
        PickupRocketImage = SolidImage(16, 8);
        ship->UpdateEnabled = 0;  // the test sets the scroll speed itself
    }
    void TearDown() override {
        // Drops the shared images the tests installed before the base fixture tears down, so they
        // do not outlive the test.
        PickupRocketImage.reset();
        PooghrrSound.reset();
        EnemyTest::TearDown();
    }

    // Builds a 32x32 "Attacker" quarry in the actors' layer at (x, y) that drifts by vx on each
    // update, and counts it toward the engine's countdown.
    std::shared_ptr<Quarry> Target(float x, float y, float vx = 0) {
        auto q = New<Quarry>();
        q->AddLast(&Layer(kActorsLayer));
        q->SpriteImage = SolidImage(32, 32);
        q->SetCollisionName("Attacker");
        q->SetPosition(x, y);
        q->Vx = vx;
        // Marking the quarry as counted and raising the engine total by one keeps the two in step,
        // so the target's removal can bring the total back down.
        q->Countdown = 1;
        engine->SpriteCountdown += 1;
        return q;
    }

    // A sprite counts as in play only while the actors' layer still lists it; removal takes it off
    // that list.
    bool InPlay(const std::shared_ptr<mTLayerSprite>& s) { return Layer(kActorsLayer).Spritelist.Contains(s); }

    // The distance between two actors the short way round the world.
    static float Separation(const mTLayerSprite& a, const mTLayerSprite& b) {
        // The 9000 and 6000 bring dx into [-3000, 3000), the short way round a 6000-wide world: a
        // at 5900 and b at 100 give (100 - 5900 + 9000) mod 6000 - 3000 = 200, not -5800.
        float dx = std::fmod(b.x - a.x + 9000.0f, 6000.0f) - 3000.0f;
        return std::hypot(dx, b.y - a.y);
    }
};

TEST_F(TrackerTest, ChasesItsTargetAcrossTheWrapWithoutEverFallingBehind) {
    struct Case {
        const char* name;
        float x, y, vx;  // the target's start and its own speed
        float scroll;    // the world's scroll speed (negative carries everything right)
        // The mode Setup must choose from the target's launch position.
        int mode;
    };
    const Case cases[] = {
        {"right edge, world carried right", 4800, 150, 4, -20, TTracker::kRightEdge},
        {"left edge, world carried left", 1200, 650, -4, 20, TTracker::kLeftEdge},
        {"mid-world target across the far edge in turbo", 4400, 300, 4, -40, TTracker::kMidWorld},
        {"mid-world target across the near edge in turbo", 1600, 500, -4, 40, TTracker::kMidWorld},
    };
    // A cap on updates, so a tracker that never catches up fails the test instead of looping
    // forever.
    constexpr int kBudget = 400;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The scroll is held at zero while the target and tracker are created, and only then set
        // to the case's speed.
        ScrollSpeedX = 0;
        auto target = Target(c.x, c.y, c.vx);
        // Already includes the target's own count, so the tracker adds one more and the two
        // together take two away.
        const int counted = engine->SpriteCountdown;
        auto tracker = TTracker::Setup(target.get());
        ASSERT_TRUE(tracker);
        EXPECT_EQ(tracker->Mode, c.mode);
        EXPECT_EQ(engine->SpriteCountdown, counted + 1);
        ScrollSpeedX = c.scroll;
        Step();  // the tracker waits one update
        // The worst growth starts far below zero, so the first measured step always replaces it.
        float last = Separation(*tracker, *target), worst = -1e9f;
        bool targetWrapped = false, trackerWrapped = false;
        int updates = 0;
        while (InPlay(tracker) && updates < kBudget) {
            const float tx = target->x, ox = tracker->x;
            Step();
            ++updates;
            // No actor moves half the world in one update, so a jump of more than 3000 can only be
            // a wrap.
            targetWrapped |= std::fabs(target->x - tx) > 3000;
            // The tracker leaving means it has hit, so there is no pair left to measure.
            if (!InPlay(tracker)) break;
            trackerWrapped |= std::fabs(tracker->x - ox) > 3000;
            const float now = Separation(*tracker, *target);
            // Keeps the largest increase in separation over any update; a tracker that never falls
            // behind keeps this at or below zero.
            worst = std::max(worst, now - last);
            last = now;
        }
        EXPECT_LT(updates, kBudget);
        EXPECT_TRUE(targetWrapped);
        // A mid-world launch can reach its target without the tracker itself crossing the edge.
        EXPECT_TRUE(trackerWrapped || c.mode == TTracker::kMidWorld);
        EXPECT_LE(worst, 0.0f) << "the tracker fell behind";
        // Both went down, and both counted down.
        EXPECT_FALSE(InPlay(target));
        EXPECT_FALSE(InPlay(tracker));
        // Before the tracker the total was counted, and the tracker raised it to counted + 1;
        // losing both actors leaves counted - 1.
        EXPECT_EQ(engine->SpriteCountdown, counted - 1);
        EXPECT_EQ(CountClass<TExplosion>(), 1);  // the quarry has no death of its own
        // The layer is reset to hold only the ship, so the next case starts from the same scene.
        Layer(kActorsLayer).Spritelist.Clear();
        Layer(kActorsLayer).Spritelist.AddLast(ship);
    }
}

TEST_F(TrackerTest, TheEdgeIsTheFakeXOfTheLaunch) {
    // FakeX keeps a target launched near an edge in the same direction once it wraps round.
    struct Case {
        float launchX, laterX;
        int mode;
        float fakeX;
    };
    // Past 4500 the mode is 1 and any later x below 3000 gains 6000 (100 becomes 6100). Below 1500
    // the mode is -1 and any x above 3000 loses 6000 (5900 becomes -100). Exactly 3000 is left as
    // it is, and mode 0 changes nothing.
    for (const Case c : {Case{4501, 100, 1, 6100}, Case{4501, 2999, 1, 8999}, Case{4501, 3000, 1, 3000},
                         Case{1499, 5900, -1, -100}, Case{1499, 3001, -1, -2999}, Case{1499, 3000, -1, 3000},
                         Case{1500, 5900, 0, 5900}, Case{4500, 100, 0, 100}}) {
        auto target = Target(c.launchX, 300);
        auto tracker = TTracker::Setup(target.get());
        EXPECT_EQ(tracker->Mode, c.mode) << c.launchX;
        // The target is moved after the launch, as if the world had wrapped under it.
        target->x = c.laterX;
        EXPECT_FLOAT_EQ(tracker->FakeX(), c.fakeX) << c.launchX << " " << c.laterX;
        // Both are removed so the cases do not pile up in the layer.
        tracker->Remove();
        target->Remove();
    }
}

TEST_F(TrackerTest, ExplodesAloneWhenItsTargetGoesSomeOtherWay) {
    struct Case {
        const char* name;
        int after;     // updates of flight before the target goes
        bool disable;  // only disabled (a tattooed actor's removal), not removed
    };
    Audible(Explosion1Sound);
    for (const Case c : {Case{"removed before the first move", 0, false}, Case{"shot down in flight", 12, false},
                         Case{"disabled in flight", 12, true}}) {
        SCOPED_TRACE(c.name);
        // Earlier cases' sounds are cleared, so each case counts only its own bang.
        StopSfxChannels();
        auto target = Target(3400, 200);
        auto tracker = TTracker::Setup(target.get());
        auto flame = tracker->PartnerAt(0);
        ASSERT_TRUE(flame);  // effects level 2
        // The first update is the tracker's wait, so with after = 0 the target goes before the
        // tracker has moved at all.
        Step(1 + c.after);
        ASSERT_TRUE(InPlay(tracker));
        const float x = tracker->x, y = tracker->y;
        if (c.disable) {
            target->Enabled = 0;
        } else {
            target->Remove();
        }
        Step();
        EXPECT_FALSE(InPlay(tracker));
        EXPECT_FALSE(InPlay(flame));
        EXPECT_FALSE(tracker->Target.Raw());
        // A disabled target stays in play and keeps its count of one, while a removed one takes it
        // away. Either way the tracker's own count is gone.
        EXPECT_EQ(engine->SpriteCountdown, c.disable ? 1 : 0);
        // It exploded where it was, once, with its own bang; it did not move on.
        ASSERT_EQ(CountClass<TExplosion>(), 1);
        for (const auto& s : Layer(kActorsLayer).Spritelist)
            if (dynamic_cast<TExplosion*>(s.get())) {
                EXPECT_FLOAT_EQ(s->x, x);
                EXPECT_FLOAT_EQ(s->y, y);
            }
        ASSERT_EQ(Sounds().size(), 1u);
        // Three more updates bring no second bang, so it exploded only once.
        EXPECT_FLOAT_EQ(Sounds()[0].Rate, 1.2f);
        Step(3);
        EXPECT_EQ(Sounds().size(), 1u);
        Layer(kActorsLayer).Spritelist.Clear();
        Layer(kActorsLayer).Spritelist.AddLast(ship);
        // The count is zeroed so the next case starts from a fresh total.
        engine->SpriteCountdown = 0;
    }
}

TEST_F(TrackerTest, ItsDeathIsAnExplosionAndABangAtEveryEffectsLevel) {
    Audible(Explosion1Sound);
    for (int level : {0, 1, 2}) {
        SCOPED_TRACE(level);
        // The flame partner exists only at level 2, but the explosion and the bang must not depend
        // on the level.
        ChooseFxLevel(level);
        StopSfxChannels();
        auto right = TTracker::Setup(Target(3100, 300).get());
        auto left = TTracker::Setup(Target(2500, 300).get());
        EXPECT_EQ(right->PartnerAt(0) != nullptr, level >= 2);  // the flame
        // The trackers are placed on opposite sides before Outro, so each bang's pan can be told
        // apart.
        right->x = 3150;
        left->x = 2450;
        // Taken before the two deaths, so the check below shows that Outro adds no particles.
        const int particles = engine->ParticleCounter;
        right->Outro();
        left->Outro();
        EXPECT_EQ(CountClass<TExplosion>(), 2);
        for (const auto& s : Layer(kActorsLayer).Spritelist)
            if (auto* explosion = dynamic_cast<TExplosion*>(s.get())) {
                EXPECT_EQ(explosion->FrameDelay, 1);
                EXPECT_FLOAT_EQ(std::fabs(explosion->ScaleX), 16.0f / 64.0f);
            }
        EXPECT_EQ(engine->ParticleCounter, particles);
        EXPECT_EQ(CountOf(11, [](mTLayerSprite& s) { return s.SpriteImage == RingImage; }), 0);
        // The sounds are in the order of the Outro calls: the right tracker first, panned fully
        // right, then the left one, panned fully left and quieter.
        const auto heard = Sounds();
        ASSERT_EQ(heard.size(), 2u);
        EXPECT_FLOAT_EQ(heard[0].Rate, 1.2f);
        EXPECT_FLOAT_EQ(heard[0].Pan, 1.0f);
        EXPECT_NEAR(heard[0].Volume, 0.4f, 1e-6);
        EXPECT_FLOAT_EQ(heard[1].Pan, -1.0f);
        EXPECT_NEAR(heard[1].Volume, 0.2f, 1e-6);
        Layer(kActorsLayer).Spritelist.Clear();
        Layer(kActorsLayer).Spritelist.AddLast(ship);
    }
}

// ---- The spark ---------------------------------------------------------------------------------

class SparkTest : public TrackerTest {};

TEST_F(SparkTest, SitsOnItsOwnersSwayNotOnlyItsPosition) {
    auto owner = Target(3100, 300);
    owner->Sine = 30;
    owner->Cosine = 60;
    owner->SineRadius = 20;
    owner->CosineRadius = 10;
    owner->Rotation = 15;
    // Judging by the expected pose below, 4 and -6 offset from the owner, 90 is added to each sway
    // angle and to the rotation, 5 is added to each sway radius, and 0.5 is the scale. The last
    // three arguments are the colour.
    auto spark = TSpark::Setup(owner.get(), 4, -6, 90, 5, 0.5f, nullptr, 255, 128, 64);
    ASSERT_TRUE(spark);
    EXPECT_EQ(spark->SpriteImage, GameSpriteImage("spa"));
    EXPECT_EQ(spark->Blend, 4);
    EXPECT_EQ(spark->Green, 128);
    EXPECT_FLOAT_EQ(spark->ScaleX, 0.5f);
    // The spark is drawn only and never joins the collision list.
    EXPECT_FALSE(engine->Collisionlist.Contains(spark));
    // Where it stands, for owner sways taken in turn (the owner moves too).
    struct Pose {
        float x, y, sine, cosine, rotation;
    };
    for (const Pose p : {Pose{3100, 300, 30, 60, 15}, Pose{3120, 310, 120, 200, 40}, Pose{3000, 250, 270, 0, -90}}) {
        owner->SetPosition(p.x, p.y);
        owner->Sine = p.sine;
        owner->Cosine = p.cosine;
        owner->Rotation = p.rotation;
        // The first pose is the one set before Setup, so it is checked without an update. The
        // others need one update so the spark can take up the new pose.
        if (p.x != 3100) Step();
        // Take the second pose: cos(290 degrees) times 15 is about 5.13, so x is about 3129.13;
        // sin(210 degrees) times 25 is -12.5, so y is 291.5.
        const double cx = p.x + 4 + std::cos((p.cosine + 90) * M_PI / 180) * (10 + 5);
        const double cy = p.y - 6 + std::sin((p.sine + 90) * M_PI / 180) * (20 + 5);
        EXPECT_NEAR(spark->x, cx, 1e-3) << p.sine;
        EXPECT_NEAR(spark->y, cy, 1e-3) << p.sine;
        EXPECT_FLOAT_EQ(spark->Rotation, p.rotation + 90);
    }
    // With no owner, Setup makes no spark.
    EXPECT_EQ(TSpark::Setup(nullptr, 0, 0, 0, 0, 1, nullptr, 255, 255, 255), nullptr);
}

TEST_F(SparkTest, FadesOutAndGoesOnTheUpdateThatFindsItSpent) {
    struct Case {
        float alpha, step;
        int lives;  // updates still in the layer
    };
    // Starting at 0.25 and falling by 0.1, alpha goes to 0.15, then 0.05, then below zero on the
    // third update, and the fourth update removes it. A spark at 0 goes on its first update.
    for (const Case c : {Case{0.25f, 0.1f, 3}, Case{1.0f, 0.25f, 4}, Case{0.0f, 0.1f, 0}, Case{1.0f, 0.1f, 10}}) {
        auto owner = Target(3000, 300);
        auto spark = TSpark::Setup(owner.get(), 0, 0, 0, 0, 1, nullptr, 255, 255, 255);
        spark->Alpha = c.alpha;
        spark->AlphaOffset = c.step;
        Step(c.lives);
        EXPECT_TRUE(Layer(kActorsLayer).Spritelist.Contains(spark)) << c.alpha << " " << c.step;
        // The last lives are a float's breadth either side of 0: allow the one more update.
        Step(c.alpha == 1.0f && c.step == 0.1f ? 2 : 1);
        EXPECT_FALSE(Layer(kActorsLayer).Spritelist.Contains(spark)) << c.alpha << " " << c.step;
        // No partner is left linked once the spark has gone.
        EXPECT_FALSE(spark->PartnerAt(0));
        // The spark's leaving does not take its owner with it.
        EXPECT_FALSE(owner->Gone());
        owner->Remove();
    }
}

TEST_F(SparkTest, AnOwnerThatLeavesLeavesTheSparkFadingWhereItWas) {
    auto owner = Target(3100, 300);
    auto spark = TSpark::Setup(owner.get(), 10, 0, 0, 0, 1, nullptr, 255, 255, 255);
    Step(2);
    owner->Remove();
    const float x = spark->x, y = spark->y, alpha = spark->Alpha;
    Step();
    // With the owner gone, the spark no longer follows any sway and stays where it last stood.
    EXPECT_FLOAT_EQ(spark->x, x);
    EXPECT_FLOAT_EQ(spark->y, y);
    EXPECT_LT(spark->Alpha, alpha);
    // Twelve more updates are enough for the fade to end and for the spark to leave.
    Step(12);
    EXPECT_FALSE(Layer(kActorsLayer).Spritelist.Contains(spark));
}

}  // namespace
