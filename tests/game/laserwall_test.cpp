// The laser wall: its six sprites and their partner lists, the wait before it moves, the beam that
// opens while the wall moves toward the ship and closes once it has passed, the closed-wall piece
// that flashes with a hit emitter, and the fall of the whole wall with either emitter (both
// explode once, the wall counts down once, nothing stays behind).
#include "game/enemies/laserwall.h"
#include "tests/support/enemy_fixture.h"

#include <vector>

namespace {

// Gives LaserWallClosedImage a solid image before each test and drops it afterwards, so the closed
// piece of every wall built here carries an image that Standing can match by pointer.
class LaserwallTest : public enemytest::EnemyTest {
protected:
    void SetUp() override {
        EnemyTest::SetUp();
        LaserWallClosedImage = enemytest::SolidImage(26, 44, 4);
    }
    void TearDown() override {
        LaserWallClosedImage.reset();
        EnemyTest::TearDown();
    }

    // The wall's sprites still in the game.
    int Standing() {
        // Counts the wall sprites still on layer 11. The beam and both emitter classes are found
        // by type, the closed piece by its image, and the glows as particle-image sprites with Red
        // 224, the red the glows are given. A count of 0 means every piece of every wall has left
        // the layer.
        return CountOf(11, [](mTLayerSprite& s) {
            return dynamic_cast<TLaserwall*>(&s) || dynamic_cast<TLaserwallTop*>(&s) ||
                   dynamic_cast<TLaserwallBottom*>(&s) || s.SpriteImage == LaserWallClosedImage ||
                   (s.SpriteImage == ParticleImage && s.Red == 224);
        });
    }
    // Copies the partner list into a vector and compares with ==, so order and pointer identity
    // must both match; a missing, extra or duplicated partner fails.
    bool Listed(TQuellarSprite& owner, const std::vector<std::shared_ptr<TQuellarSprite>>& expected) {
        std::vector<std::shared_ptr<TQuellarSprite>> listed;
        for (const auto& s : owner.Partnerlist) listed.push_back(s);
        return listed == expected;
    }
};

using Part = TLaserwall::TPart;

TEST_F(LaserwallTest, AWallIsSixSpritesWithTheirValuesAndPartnerListsCountedOnce) {
    const int counted = engine->SpriteCountdown;
    auto beam = TLaserwall::Setup(500, 336, 1000, 34, 8);
    ASSERT_TRUE(beam);
    // The six sprites add only one to SpriteCountdown between them: the beam has Countdown 1 and
    // both emitters have 0.
    EXPECT_EQ(engine->SpriteCountdown, counted + 1);
    auto top = beam->Part(TLaserwall::kTop), bottom = beam->Part(TLaserwall::kBottom);
    auto glow1 = beam->Part(TLaserwall::kFirstGlow), glow2 = beam->Part(TLaserwall::kSecondGlow);
    auto closed = beam->Part(TLaserwall::kClosedPiece);
    ASSERT_TRUE(top && bottom && glow1 && glow2 && closed);
    EXPECT_TRUE(dynamic_cast<TLaserwallTop*>(top.get()));
    EXPECT_TRUE(dynamic_cast<TLaserwallBottom*>(bottom.get()));
    EXPECT_TRUE(beam->Partner.empty()) << "the inherited partner slots stay empty";

    EXPECT_EQ(beam->Invincible, 1);
    EXPECT_EQ(beam->Trackable, 0);
    EXPECT_EQ(beam->Countdown, 1);
    EXPECT_EQ(beam->HeightMax, 34);
    EXPECT_EQ(beam->Offset, 8);
    EXPECT_EQ(beam->Speed, 8);
    EXPECT_EQ(beam->Blend, 4);
    for (const auto& emitter : {top, bottom}) {
        EXPECT_EQ(emitter->Stamina, 500);
        EXPECT_EQ(emitter->Countdown, 0);
        EXPECT_EQ(emitter->AllowOutroByPartners, 1);
        EXPECT_EQ(emitter->CollisionName, "Attacker");
        EXPECT_EQ(emitter->x, 500);
    }
    // The emitters start 5 either side of the wall's y, 336 + 5 = 341 for the top and 336 − 5 =
    // 331 for the bottom; opening spreads them from there.
    EXPECT_EQ(top->y, 341);
    EXPECT_EQ(bottom->y, 331);
    for (const auto& glow : {glow1, glow2}) {
        EXPECT_EQ(glow->Enabled, 0);
        EXPECT_EQ(glow->Red, 224);
        EXPECT_EQ(glow->Blue, 255);
        EXPECT_FLOAT_EQ(glow->ScaleX, 0.25f);
        EXPECT_FLOAT_EQ(glow->ScaleY, 0.125f);
        // The glows are left out of the collision list, so shots never reach them.
        EXPECT_FALSE(engine->Collisionlist.Contains(glow));
    }
    // The beam, both emitters and the closed piece carry the full delay in Enabled and stay out of
    // the scroll until it runs out.
    for (const auto& s : {TQuellarSpritePtr(beam), top, bottom, closed}) {
        EXPECT_TRUE(engine->Collisionlist.Contains(s));
        EXPECT_EQ(s->Enabled, 1000);
        EXPECT_EQ(s->ScrollingEnabled, 0);
        EXPECT_EQ(s->VisibleOnRadar, 1);
    }
    EXPECT_TRUE(closed->CollisionName.empty()) << "the emitters behind it take the shots";
    // Each emitter lists the beam, its own glow and the shared closed piece in that order, and
    // Twin points each emitter at the other.
    EXPECT_TRUE(Listed(*top, {beam, glow1, closed}));
    EXPECT_TRUE(Listed(*bottom, {beam, glow2, closed}));
    EXPECT_EQ(static_cast<TLaserwallEmitter&>(*top).Twin.Get(), bottom);
    EXPECT_EQ(static_cast<TLaserwallEmitter&>(*bottom).Twin.Get(), top);
}

TEST_F(LaserwallTest, AWallWaitsOutsideTheScrollUntilItsDelayHasRunOut) {
    auto beam = TLaserwall::Setup(2000, 150, 30, 12, 8);
    std::vector<std::shared_ptr<TQuellarSprite>> all{beam};
    for (int p = 0; p < TLaserwall::kPartCount; ++p) all.push_back(beam->Part(Part(p)));
    // With a delay of 30, 29 updates bring Enabled down to 1. Through them every sprite stays at
    // 2000 although the world scrolls 5 each update, and the beam does not open.
    for (int i = 0; i < 29; ++i) {
        ScrollWorld(5, 0);
        Step(1);
        for (const auto& s : all) ASSERT_EQ(s->x, 2000);
        ASSERT_EQ(beam->HeightCounter, 0);
    }
    ASSERT_EQ(beam->Enabled, 1);
    // It starts to move and open in the next update, and from then on the scroll carries it.
    Step(1);
    // That update moves every sprite by the offset of 8, from 2000 to 2008. The scroll after it
    // then takes 5 off each, giving 2003.
    for (const auto& s : all) {
        EXPECT_EQ(s->x, 2008);
        EXPECT_EQ(s->ScrollingEnabled, 1);
        EXPECT_EQ(s->UpdateEnabled, 1);
    }
    EXPECT_EQ(beam->HeightCounter, 1);
    ScrollWorld(5, 0);
    for (const auto& s : all) EXPECT_EQ(s->x, 2003);
}

TEST_F(LaserwallTest, TheBeamOpensWhileTheWallMovesTowardTheShipAndNeverBeyondItsHeight) {
    struct Row {
        const char* name;
        int x, offset, updates;
        int height;  // HeightCounter after the updates
    };
    // The ship stands at x 3000. A wall opens by 1 each update while it moves toward the ship and
    // stops at HeightMax 12, as in 30 updates from 2000. A wall already past the ship stays shut,
    // rightward from 3500 or leftward from 2000. Leftward from 4000 the wall is still right of the
    // ship after 10 moves (3920), so it reaches 10.
    const Row rows[] = {
        {"rightward, left of the ship", 2000, 8, 5, 5}, {"rightward, held at its height", 2000, 8, 30, 12},
        {"rightward, past the ship", 3500, 8, 10, 0},   {"leftward, right of the ship", 4000, -8, 10, 10},
        {"leftward, past the ship", 2000, -8, 10, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        auto beam = TLaserwall::Setup(row.x, 150, 1, 12, row.offset);
        auto top = beam->Part(TLaserwall::kTop), bottom = beam->Part(TLaserwall::kBottom);
        auto glow1 = beam->Part(TLaserwall::kFirstGlow), glow2 = beam->Part(TLaserwall::kSecondGlow);
        auto closed = beam->Part(TLaserwall::kClosedPiece);
        Step(row.updates);
        EXPECT_EQ(beam->x, float(row.x + row.offset * row.updates));
        EXPECT_EQ(beam->HeightCounter, row.height);
        // The scale grows by 0.062 × 8 per step of height: height 12 gives 1 + 5.952 = 6.952.
        EXPECT_NEAR(beam->ScaleY, 1 + 0.062f * 8 * float(row.height), 1e-4);
        // Each step of height moves the top emitter's y and the first glow's y down by 8 and the
        // bottom pair's up by 8. At height 5 the top is at 155 − 40 = 115 and the bottom at 145 +
        // 40 = 185.
        EXPECT_EQ(top->y, 155 - 8 * row.height);
        EXPECT_EQ(glow1->y, 150 - 8 * row.height);
        EXPECT_EQ(bottom->y, 145 + 8 * row.height);
        EXPECT_EQ(glow2->y, 150 + 8 * row.height);
        const byte open = row.height > 0 ? 1 : 0;
        for (const auto& s : {TQuellarSpritePtr(beam), top, bottom, glow1, glow2}) EXPECT_EQ(s->Visible, open);
        EXPECT_EQ(glow1->Enabled, open);
        EXPECT_EQ(closed->Visible, 1 - open);
        // A hit of 500, an emitter's full stamina, takes the whole wall down so the next row
        // starts without it.
        top->FakeCollision(ship.get(), 500);
    }
    EXPECT_EQ(ship->x, 3000);
}

TEST_F(LaserwallTest, AWallThatPassesTheShipClosesAgainStepByStep) {
    auto beam = TLaserwall::Setup(2900, 150, 1, 34, 8);
    auto closed = beam->Part(TLaserwall::kClosedPiece);
    // Left of the ship after 12 moves (2996), right of it from the 13th (3004).
    std::vector<int> heights;
    // From 2900 the wall is left of the ship for 12 moves (2996), so the count climbs to 12. From
    // the 13th move (3004) each update takes one off, reaching 0 on the 24th and holding there.
    // The closed piece shows exactly while the count is 0.
    for (int i = 0; i < 26; ++i) {
        Step(1);
        heights.push_back(beam->HeightCounter);
        ASSERT_EQ(closed->Visible, beam->HeightCounter == 0 ? 1 : 0);
    }
    const std::vector<int> expected{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0, 0, 0};
    EXPECT_EQ(heights, expected);
    // Fully shut again: scale back to 1, the top emitter back at its resting 155 and the first
    // glow disabled.
    EXPECT_NEAR(beam->ScaleY, 1, 1e-4);
    EXPECT_EQ(beam->Part(TLaserwall::kTop)->y, 155);
    EXPECT_EQ(beam->Part(TLaserwall::kFirstGlow)->Enabled, 0);
}

TEST_F(LaserwallTest, TheBeamFlickersBetweenHalfAndFullStrengthWithItsGlows) {
    auto beam = TLaserwall::Setup(2000, 150, 1, 12, 8);
    auto glow = beam->Part(TLaserwall::kFirstGlow);
    // Starting low at 1 and high at 0 lets the first sample set both.
    float low = 1, high = 0;
    for (int i = 0; i < 60; ++i) {
        Step(1);
        low = std::min(low, beam->Alpha);
        high = std::max(high, beam->Alpha);
        ASSERT_NEAR(glow->Alpha, beam->Alpha, 1e-4);
    }
    // Turning once past either bound: never more than one step beyond.
    EXPECT_GE(low, 0.45f - 1e-4f);
    EXPECT_LE(low, 0.5f + 1e-4f);
    EXPECT_GE(high, 1.0f - 1e-4f);
    EXPECT_LE(high, 1.05f + 1e-4f);
}

TEST_F(LaserwallTest, AHitOnEitherEmitterMakesTheClosedPieceFlash) {
    // Emitters with a white flash copy, as the game's images have.
    SpriteImageNames["lwt"] = scenetest::MaskedImage(32, 20);
    SpriteImageNames["lwb"] = scenetest::MaskedImage(32, 20);
    for (Part hit : {TLaserwall::kTop, TLaserwall::kBottom}) {
        SCOPED_TRACE(int(hit));
        auto beam = TLaserwall::Setup(3500, 150, 1, 12, 8);
        auto closed = beam->Part(TLaserwall::kClosedPiece);
        auto emitter = beam->Part(hit);
        // The closed piece does not flash before the hit. The hit sets the emitter's Ghost, but
        // the closed piece shows Ghost 1 only after the next collision pass.
        engine->Collisions();
        EXPECT_EQ(closed->Ghost, 0);
        emitter->FakeCollision(ship.get(), 10);
        ASSERT_NE(emitter->Ghost, 0);
        engine->Collisions();
        EXPECT_EQ(closed->Ghost, 1);
        // The hit of 10 leaves 500 − 10 = 490. The remaining 490 then destroys the emitter,
        // clearing this wall before the next case.
        EXPECT_EQ(emitter->Stamina, 490);
        emitter->FakeCollision(ship.get(), 490);
    }
}

TEST_F(LaserwallTest, DestroyingEitherEmitterTakesTheWholeWallDownWithBothExplosionsOnce) {
    struct Row {
        const char* name;
        Part shot;
        int updates;  // before the shot: 0 shut (glows dark), 5 open
    };
    const Row rows[] = {{"top, shut", TLaserwall::kTop, 0},
                        {"bottom, shut", TLaserwall::kBottom, 0},
                        {"top, open", TLaserwall::kTop, 5},
                        {"bottom, open", TLaserwall::kBottom, 5}};
    Audible(Explosion1Sound);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // With a delay of 1, a wall from 2000 moves toward the ship and has opened with its first
        // glow lit by the shot. One from 3500 is past the ship and stays shut with the glow dark.
        auto beam = TLaserwall::Setup(row.updates ? 2000 : 3500, 150, 1, 12, 8);
        Step(1 + row.updates);
        ASSERT_EQ(beam->Part(TLaserwall::kFirstGlow)->Enabled, row.updates ? 1 : 0);
        // Clears explosions left by earlier rows, so the count below sees only this shot's.
        for (const auto& s : Layer(kActorsLayer).Spritelist)
            if (dynamic_cast<TExplosion*>(s.get())) s->Remove();
        const int counted = engine->SpriteCountdown;
        const std::size_t heard = Sounds().size();
        auto top = std::dynamic_pointer_cast<TEnemy>(beam->Part(TLaserwall::kTop));
        auto bottom = std::dynamic_pointer_cast<TEnemy>(beam->Part(TLaserwall::kBottom));

        beam->Part(row.shot)->FakeCollision(ship.get(), 500);
        EXPECT_EQ(Standing(), 0) << "every sprite of the wall goes, the dark glows too";
        EXPECT_TRUE(beam->Gone());
        EXPECT_TRUE(top->Dead());
        EXPECT_TRUE(bottom->Dead());
        EXPECT_EQ(CountClass<TExplosion>(), 2) << "both emitters explode";
        // The wall counts down once, whichever emitter is shot and although both die.
        EXPECT_EQ(engine->SpriteCountdown, counted - 1);
        // Two explosion sounds, one per emitter, the last at rate 1.0.
        ASSERT_EQ(Sounds().size(), heard + 2);
        EXPECT_FLOAT_EQ(Sounds().back().Rate, 1.0f);

        // Nothing runs twice.
        top->Outro();
        bottom->Outro();
        beam->Remove();
        EXPECT_EQ(CountClass<TExplosion>(), 2);
        EXPECT_EQ(Sounds().size(), heard + 2);
        EXPECT_EQ(engine->SpriteCountdown, counted - 1);
    }
}

TEST_F(LaserwallTest, ALevelWithLaserWallsEndsOnlyOnceEachHasLostAnEmitter) {
    SetupLevel(19);
    std::vector<std::shared_ptr<TLaserwall>> walls;
    for (const auto& s : Layer(kActorsLayer).Spritelist)
        if (auto w = std::dynamic_pointer_cast<TLaserwall>(s)) walls.push_back(w);
    ASSERT_EQ(walls.size(), 1u);
    EXPECT_EQ(walls[0]->x, 500);
    EXPECT_EQ(walls[0]->y, 336);
    EXPECT_EQ(walls[0]->HeightMax, 34);
    EXPECT_EQ(walls[0]->Enabled, 1000);
    // The level's wall adds one to SpriteCountdown beyond the level's enemy total.
    EXPECT_EQ(engine->SpriteCountdown, LevelEnemyTotal() + 1);
    // Destroying an emitter takes each wall down before the next level is set up.
    for (const auto& w : walls) w->Part(TLaserwall::kTop)->FakeCollision(ship.get(), 500);

    SetupLevel(44);
    walls.clear();
    for (const auto& s : Layer(kActorsLayer).Spritelist)
        if (auto w = std::dynamic_pointer_cast<TLaserwall>(s)) walls.push_back(w);
    // The second wall starts at the far end and moves leftward with offset −8, toward a ship it
    // has not yet passed.
    ASSERT_EQ(walls.size(), 2u);
    EXPECT_EQ(walls[0]->x, 500);
    EXPECT_EQ(walls[0]->y, 168);
    EXPECT_EQ(walls[0]->Offset, 8);
    EXPECT_EQ(walls[1]->x, 5500);
    EXPECT_EQ(walls[1]->y, 504);
    EXPECT_EQ(walls[1]->Offset, -8);
    EXPECT_EQ(walls[1]->HeightMax, 12);
    // Every gate enemy shot down: the walls still stand.
    engine->SpriteCountdown -= LevelEnemyTotal();
    ResetLevelSpawns();
    // After taking off the enemy total and resetting spawns, one count is left per wall.
    EXPECT_EQ(engine->SpriteCountdown, 2);
    EXPECT_EQ(ReadyForNextPhase(0), 0);
    // One emitter of the first wall removes that wall's count, but the second wall still holds the
    // level.
    walls[0]->Part(TLaserwall::kBottom)->FakeCollision(ship.get(), 500);
    EXPECT_EQ(ReadyForNextPhase(0), 0);
    walls[1]->Part(TLaserwall::kTop)->FakeCollision(ship.get(), 500);
    EXPECT_EQ(engine->SpriteCountdown, 0);
    EXPECT_EQ(ReadyForNextPhase(0), 1);
}

}  // namespace
