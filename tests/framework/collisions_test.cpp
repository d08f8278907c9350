// Collision passes, candidate filtering, the stamina and points exchange, and the direct tests.
#include "framework/scene/collisions.h"

#include "tests/support/scene_fixture.h"

#include <functional>
#include <string>
#include <vector>

using namespace scenetest;

namespace {

// Records every hook the engine calls; Collisions counts and then defers to the base so detection
// still runs, while PostCollisions only counts.
class Actor : public mTLayerSprite {
public:
    int Hits = 0, Outros = 0, Tests = 0, Posts = 0;
    std::vector<mTLayerSprite*> HitBy;
    // Called after the counters are bumped, so a test can act in the middle of a pass and see the
    // updated counts.
    std::function<void(Actor&)> OnHit, OnOutro;
    int OnCollision(mTLayerSprite* other) override {
        ++Hits;
        HitBy.push_back(other);
        if (OnHit) OnHit(*this);
        return 0;
    }
    int Outro() override {
        ++Outros;
        if (OnOutro) OnOutro(*this);
        return 0;
    }
    int Collisions() override {
        ++Tests;
        return mTLayerSprite::Collisions();
    }
    int PostCollisions() override {
        ++Posts;
        return 0;
    }
};
using ActorPtr = std::shared_ptr<Actor>;

class Collisions : public SceneTest {
protected:
    // An 8 x 8 solid sprite named "Enemy" with stamina 3 and 100 points unless given; Shot makes a
    // 4 x 4 sprite that watches the "Enemy" name.
    ActorPtr Enemy(float x, float y, int stamina = 3, int points = 100) {
        auto e = Add<Actor>(x, y, SolidImage(8, 8));
        e->SetCollisionName("Enemy");
        e->Stamina = stamina;
        e->Points = points;
        return e;
    }
    ActorPtr Shot(float x, float y) {
        auto s = Add<Actor>(x, y, SolidImage(4, 4));
        s->AddCollisionMonitor("Enemy");
        return s;
    }
};

}  // namespace

// Each row sets up a ship far from the pair, an enemy at 100 and a shot 3 pixels right of it; in
// the first row the shot's stamina of 1 minus the enemy's 3 gives -2, the enemy drops from 3 to 2,
// and its 100 points go to the ship as the shot's collector, or to the shot's own board when there
// is none.
TEST_F(Collisions, TheExchange) {
    struct Case {
        const char* Name;
        byte EnemyInvincible, ShotScoring, Collector, EnemyMasked, GhostFrames;
        int EnemyStamina, ShotPoints;
        // expected
        int ShotStamina, EnemyStaminaAfter, ShipBoard, ShotBoard, EnemyBoard;
        bool ShotRemoved, EnemyRemoved;
        int EnemyGhost, ShotHits, EnemyHits;
    } cases[] = {
        {"shot vs enemy", 0, 1, 1, 1, 1, 3, 0, -2, 2, 100, 0, 0, true, false, 1, 1, 1},
        {"shot vs enemy, no collector", 0, 1, 0, 1, 1, 3, 0, -2, 2, 0, 100, 0, true, false, 1, 1, 1},
        {"shot vs invincible enemy", 1, 1, 1, 1, 1, 3, 7, -3, 3, 0, 0, 7, true, false, 0, 1, 1},
        {"scoring off", 0, 0, 1, 1, 1, 3, 7, 1, 3, 0, 0, 0, false, false, 0, 1, 1},
        {"ghost frames without a mask", 0, 1, 1, 0, 4, 3, 0, -2, 2, 100, 0, 0, true, false, 0, 1, 1},
        {"ghost frames with a mask", 0, 1, 1, 1, 4, 3, 0, -2, 2, 100, 0, 0, true, false, 4, 1, 1},
        {"enemy killed", 0, 1, 1, 1, 1, 1, 5, 0, 0, 100, 0, 5, true, true, 1, 1, 1},
        {"a zero-stamina enemy deals no damage", 0, 1, 1, 1, 1, 0, 5, 1, -1, 0, 0, 5, false, true, 1, 0, 1},
    };
    // Clearing both lists at the end of a row leaves only the next row's new sprites in the pass.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        auto ship = Add<Actor>(300, 300, SolidImage(8, 8));
        auto enemy = Enemy(100, 100, c.EnemyStamina);
        if (c.EnemyMasked) enemy->SpriteImage = MaskedImage(8, 8);
        enemy->Invincible = c.EnemyInvincible;
        enemy->GhostFrames = c.GhostFrames;
        auto shot = Shot(103, 100);
        shot->Points = c.ShotPoints;
        shot->ScoreSystemEnabled = c.ShotScoring;
        if (c.Collector) shot->SetScoreCollector(ship.get());
        Step();
        EXPECT_EQ(shot->Stamina, c.ShotStamina);
        EXPECT_EQ(enemy->Stamina, c.EnemyStaminaAfter);
        EXPECT_EQ(ship->ScoreBoard, c.ShipBoard);
        EXPECT_EQ(shot->ScoreBoard, c.ShotBoard);
        EXPECT_EQ(enemy->ScoreBoard, c.EnemyBoard);
        // Removal is checked both by layer membership and by exactly one Outro call.
        EXPECT_EQ(!InLayer(*layer, shot), c.ShotRemoved);
        EXPECT_EQ(shot->Outros, c.ShotRemoved ? 1 : 0);
        EXPECT_EQ(!InLayer(*layer, enemy), c.EnemyRemoved);
        EXPECT_EQ(enemy->Outros, c.EnemyRemoved ? 1 : 0);
        EXPECT_EQ(enemy->Ghost, c.EnemyGhost);
        EXPECT_EQ(shot->Hits, c.ShotHits);
        EXPECT_EQ(enemy->Hits, c.EnemyHits);
        layer->Spritelist.Clear();
        engine->Collisionlist.Clear();
    }
}

// Ghost starts at GhostFrames on the hit and drops by one in each following step: 3, then 1 after
// two more steps.
TEST_F(Collisions, TheFlashCountsDownInTheFollowingSteps) {
    auto enemy = Enemy(100, 100, 10);
    enemy->SpriteImage = MaskedImage(8, 8);
    enemy->GhostFrames = 3;
    auto shot = Shot(100, 100);
    Step();
    EXPECT_EQ(enemy->Ghost, 3);
    Step();
    Step();
    EXPECT_EQ(enemy->Ghost, 1);
}

// The shot watches both names but the ship is its collector, and the stranger's name is not
// watched, so no hook runs and the shot keeps its stamina of 1.
TEST_F(Collisions, OnlyNamesInTheMonitorsListAndNeverItsCollector) {
    auto ship = Add<Actor>(100, 100, SolidImage(8, 8));
    ship->SetCollisionName("Ship");
    auto stranger = Add<Actor>(100, 100, SolidImage(8, 8));
    stranger->SetCollisionName("Stranger");
    auto shot = Shot(100, 100);
    shot->AddCollisionMonitor("Ship");
    shot->SetScoreCollector(ship.get());
    Step();
    EXPECT_EQ(shot->Hits, 0);
    EXPECT_EQ(ship->Hits, 0);
    EXPECT_EQ(stranger->Hits, 0);
    EXPECT_EQ(shot->Stamina, 1);
}

// Each of three settings alone blocks the hit: collision off, Enabled at 3 rather than 1, and
// writing only to layer 5; the hit returns once the shot reads layer 5 too.
TEST_F(Collisions, DisabledOrWaitingSpritesNeitherWriteNorGetHit) {
    auto enemy = Enemy(100, 100);
    auto shot = Shot(100, 100);
    enemy->CollisionEnabled = 0;
    Step();
    EXPECT_EQ(shot->Hits, 0);
    enemy->CollisionEnabled = 1;
    enemy->Enabled = 3;
    Step();
    EXPECT_EQ(shot->Hits, 0);
    enemy->Enabled = 1;
    enemy->WriteMask = 1 << 5;  // a layer the shot does not read
    Step();
    EXPECT_EQ(shot->Hits, 0);
    shot->CollideMask = 1 << 5;
    Step();
    EXPECT_EQ(shot->Hits, 1);
}

// With scoring off both survive, so the same pair can hit again on each step and the count climbs
// 1, 2.
TEST_F(Collisions, PositionsAreTruncatedLayerCoordinates) {
    auto enemy = Enemy(100, 100);   // covers 96..103
    auto shot = Shot(106.9f, 100);  // at 106: covers 104..107
    shot->ScoreSystemEnabled = 0;   // plain hits: nobody dies
    Step();
    EXPECT_EQ(shot->Hits, 0);
    shot->SetX(105.9f);  // at 105: covers 103..106
    Step();
    EXPECT_EQ(shot->Hits, 1);
    playfield->CameraX = 1000;  // the camera plays no part
    Step();
    EXPECT_EQ(shot->Hits, 2);
}

// With fixed-step timing and Tween 0 the shot is tested at PreviousX 100, on the enemy; at Tween 1
// it is at 130, covering 128..131, well clear of 96..103, so the count stays 1.
TEST_F(Collisions, PositionsAreInterpolatedWithTheEnginesTween) {
    auto enemy = Enemy(100, 100);
    auto shot = Shot(130, 100);
    shot->ScoreSystemEnabled = 0;
    shot->PreviousX = 100;  // it was on the enemy at the start of the step
    TimingActive = 1;
    engine->Tween = 0;
    engine->Collisions();
    EXPECT_EQ(shot->Hits, 1);
    engine->Tween = 1;
    engine->Collisions();
    EXPECT_EQ(shot->Hits, 1);
    TimingActive = 0;
    engine->Tween = 0;
    engine->Collisions();
    EXPECT_EQ(shot->Hits, 1) << "without fixed-step timing the current position counts";
}

// The enemy's stamina of 1000 keeps it alive; dropping the test's own reference to the first shot
// makes watch.expired show the engine holds none after removal.
TEST_F(Collisions, RemovalDuringThePassSkipsTheRemovedCandidates) {
    auto enemy = Enemy(100, 100, 1000);
    auto first = Shot(100, 100);
    auto second = Shot(100, 100);
    auto third = Shot(100, 100);
    for (auto* s : {first.get(), second.get(), third.get()}) s->ScoreSystemEnabled = 0;  // plain hits
    first->OnHit = [&](Actor& self) {
        self.Remove();
        second->Remove();
    };
    std::weak_ptr<Actor> watch = first;
    first.reset();
    Step();
    EXPECT_TRUE(watch.expired());
    EXPECT_EQ(second->Tests, 0) << "removed ahead of the walk";
    EXPECT_EQ(second->Posts, 0);
    EXPECT_EQ(third->Tests, 1);
    EXPECT_EQ(third->Posts, 1);
    EXPECT_EQ(enemy->Posts, 1);
}

// The shot dies in the exchange, and its Outro removes the next candidate before that one is
// tested, while the enemy still takes its one point of damage.
TEST_F(Collisions, AnOutroRemovingTheNextCandidate) {
    auto enemy = Enemy(100, 100);
    auto shot = Shot(100, 100);
    auto next = Shot(400, 400);
    shot->OnOutro = [&](Actor&) { next->Remove(); };
    Step();
    EXPECT_EQ(shot->Outros, 1);
    EXPECT_FALSE(InLayer(*layer, shot));
    EXPECT_FALSE(InLayer(*layer, next));
    EXPECT_EQ(next->Tests, 0);
    EXPECT_EQ(enemy->Stamina, 2);
}

// The shown enemy is tested once per playfield; the one at 5000 is on neither and is skipped, and
// the flagged one is tested once despite being off-screen; moving the second camera away leaves
// only the first's test, 2 + 1 = 3.
TEST_F(Collisions, FilteredCandidatesAreTheSpritesOnEachPlayfield) {
    FilteredCollisionsEnabled = 1;
    auto second = AddPlayfield();
    auto shown = Enemy(100, 100);
    auto away = Enemy(5000, 100);
    auto flagged = Enemy(6000, 100);
    flagged->FilteredCollisionlist = 1;
    Step();
    EXPECT_EQ(shown->Tests, 2) << "on two playfields";
    EXPECT_EQ(shown->Posts, 2);
    EXPECT_EQ(away->Tests, 0);
    EXPECT_EQ(flagged->Tests, 1);
    second->CameraX = 10000;
    Step();
    EXPECT_EQ(shown->Tests, 3);
    EXPECT_TRUE(FilteredCollisionList.IsEmpty()) << "keeps nobody alive between steps";
}

// With the default mask layer 30 is reset each step and holds just this enemy; with mask -1 it is
// never reset, so two more steps take it from 1 to 3.
TEST_F(Collisions, TheClearMaskDecidesWhichLayersAreReset) {
    Enemy(100, 100);
    Step();
    Step();
    EXPECT_EQ(platform::CollisionLayerSize(30), 1);
    engine->CollisionClearMask = -1;
    Step();
    Step();
    EXPECT_EQ(platform::CollisionLayerSize(30), 3) << "never reset";
}

// A second name adds no entry, but clearing the name directly and setting another adds one more;
// monitor names are kept once each.
TEST_F(Collisions, ListMembership) {
    auto a = Add();
    a->SetCollisionName("A");
    a->SetCollisionName("B");
    EXPECT_EQ(engine->Collisionlist.Count(), 1);
    a->CollisionName = "";
    a->SetCollisionName("C");
    EXPECT_EQ(engine->Collisionlist.Count(), 2) << "listed again after the name went back to empty";
    a->AddCollisionMonitor("X");
    a->AddCollisionMonitor("X");
    EXPECT_EQ(a->CollisionNamelist, std::vector<std::string>{"X"});
    EXPECT_EQ(engine->Collisionlist.Count(), 2);
    a->Remove();
    EXPECT_TRUE(engine->Collisionlist.IsEmpty()) << "every entry goes";
}

// Stamina 3 minus 2 leaves 1 and Ghost takes GhostFrames; a second call reaching 0 runs Outro and
// removes the enemy, and a third is ignored, so hits stay 2.
TEST_F(Collisions, FakeCollisionDealsDamageWithoutContact) {
    auto ship = Add<Actor>();
    auto collector = Add<Actor>();
    ship->ScoreCollector = collector;
    auto enemy = Enemy(100, 100, 3, 50);
    enemy->SpriteImage = MaskedImage(8, 8);
    enemy->GhostFrames = 2;
    enemy->FakeCollision(ship.get(), 2);
    EXPECT_EQ(enemy->Stamina, 1);
    EXPECT_EQ(enemy->Ghost, 2);
    ASSERT_EQ(enemy->HitBy.size(), 1u);
    EXPECT_EQ(enemy->HitBy[0], enemy.get()) << "itself as the other sprite";
    EXPECT_EQ(ship->ScoreBoard, 50) << "straight to the given sprite, not its collector";
    EXPECT_EQ(collector->ScoreBoard, 0);
    enemy->FakeCollision(ship.get(), 1);
    EXPECT_EQ(enemy->Outros, 1);
    EXPECT_FALSE(InLayer(*layer, enemy));
    enemy->FakeCollision(ship.get(), 1);
    EXPECT_EQ(enemy->Hits, 2) << "a disabled sprite is left alone";

    // An invincible sprite keeps its stamina and its place but still gets the hook, even with a
    // null giver.
    auto boss = Enemy(0, 0, 5);
    boss->Invincible = 1;
    boss->FakeCollision(nullptr, 10);
    EXPECT_EQ(boss->Stamina, 5);
    EXPECT_EQ(boss->Hits, 1);
    EXPECT_TRUE(InLayer(*layer, boss));
}

TEST_F(Collisions, CheckCollisionRejectsByTurnedBoxesAndDecidesByPixels) {
    auto big = Add(0, 0, SolidImage(16, 16));
    auto small = Add(0, 0, SolidImage(8, 8));
    struct Case {
        const char* Name;
        float Rotation, X, Y;
        int Expected;
    } cases[] = {
        {"boxes touching at an edge, pixels apart", 0, 12, 0, 0},
        {"one pixel overlap", 0, 11, 0, 1},
        {"unturned square does not reach", 0, 13, 3, 0},
        {"corner turned by -30 degrees reaches", -30, 13, 3, 1},
        {"corner turned by +30 degrees reaches", 30, 13, -3, 1},
        {"corner turned by -45 degrees reaches", -45, 14, 0, 1},
        {"turned, still short", -45, 16, 0, 0},
    };
    for (const auto& c : cases) {
        big->Rotation = c.Rotation;
        small->SetPosition(c.X, c.Y);
        EXPECT_EQ(big->CheckCollision(small.get()), c.Expected) << c.Name;
        EXPECT_EQ(small->CheckCollision(big.get()), c.Expected) << c.Name << " (the other way)";
    }
    // A corner reaching past every unturned box: 16 × 1.41 = 22.6 from the centre.
    auto square = Add(500, 0, SolidImage(32, 32));
    // The dot covers 521..522 while the unturned square ends at 515, so only a 45-degree turn
    // reaches it, giving 0 at rotation 0.
    auto dot = Add(522, 0, SolidImage(2, 2));
    for (float angle : {-45.0f, 45.0f, 135.0f, -135.0f}) {
        square->Rotation = angle;
        EXPECT_EQ(square->CheckCollision(dot.get()), 1) << angle;
        EXPECT_EQ(dot->CheckCollision(square.get()), 1) << angle;
    }
    square->Rotation = 0;
    EXPECT_EQ(square->CheckCollision(dot.get()), 0);

    big->Rotation = 0;
    small->SetPosition(200, 0);
    // Small sits 200 pixels away, so only its circular offset can bring it into reach.
    small->CosineRadius = 195;
    small->Cosine = 180;
    EXPECT_EQ(big->CheckCollision(small.get()), 1) << "real positions include the circular offsets";
    // A sprite never hits itself or null, and a sprite whose Enabled is not 1 or that has no image
    // is never hit.
    EXPECT_EQ(big->CheckCollision(big.get()), 0);
    EXPECT_EQ(big->CheckCollision(nullptr), 0);
    small->Enabled = 2;
    EXPECT_EQ(big->CheckCollision(small.get()), 0);
    small->Enabled = 1;
    small->SpriteImage = nullptr;
    EXPECT_EQ(big->CheckCollision(small.get()), 0);
}

// An enemy without an image and a shot frame beyond the image's single frame give no hit and no
// collision list.
TEST_F(Collisions, SpritesWithoutImagesTakePartWithoutCrashing) {
    auto enemy = Enemy(100, 100);
    enemy->SpriteImage = nullptr;
    auto shot = Shot(100, 100);
    shot->FramePointer = 9;  // out of range
    Step();
    EXPECT_EQ(shot->Hits, 0);
    EXPECT_TRUE(shot->Collides().empty());
}
