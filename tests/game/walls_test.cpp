// Wall segments: each layout's sockets and blocks, where they stand and in which lists, with the
// layer's scroll offset; the blocks take no harm from the player's shots.
#include "game/enemies/walls.h"
#include "game/play/weapons.h"
#include "tests/support/enemy_fixture.h"

#include <vector>

namespace {

using enemytest::SolidImage;

class WallTest : public enemytest::EnemyTest {
protected:
    void SetUp() override {
        EnemyTest::SetUp();
        // The 120-pixel block and the 129-pixel socket set the spacing of every layout: a socket's
        // top is 129 above its foot and a block's is 120 above its foot.
        WallBlockImage = SolidImage(64, 120);
        WallSocketImage = SolidImage(64, 129);
    }
    void TearDown() override {
        WallBlockImage.reset();
        WallSocketImage.reset();
        EnemyTest::TearDown();
    }
};

TEST_F(WallTest, EachLayoutStacksItsSocketsAndBlocksFromTheFoot) {
    struct Piece {
        bool block;
        int offset;
    };
    struct Case {
        const char* name;
        int (*setup)(int, int);
        std::vector<Piece> pieces;  // bottom to top
    };
    // Each piece stands on the one below: in Setup2, 0 plus 129 puts a block at -129, 120 more
    // puts a socket at -249, and 129 more puts a block at -378.
    const Case cases[] = {
        {"Setup1", &TWall::Setup1, {{false, 0}, {true, -129}, {true, -249}, {true, -369}, {true, -489}, {true, -609}}},
        {"Setup2", &TWall::Setup2, {{false, 0}, {true, -129}, {false, -249}, {true, -378}, {true, -498}, {true, -618}}},
        {"Setup3",
         &TWall::Setup3,
         {{false, 0}, {true, -129}, {false, -249}, {true, -378}, {false, -498}, {true, -627}}},
    };
    // Layer 11's offset is added to the given position, and the whole result is truncated to an
    // integer.
    Scroll(11).SpriteRealOffsetX = 250.7f;
    Scroll(11).SpriteRealOffsetY = -3.5f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto someone = New<TQuellarSprite>();  // already in the actors' layer
        someone->AddLast(&Layer(kActorsLayer));
        const int listed = int(engine->Collisionlist.Count());
        // Setup returns 0 whichever layout it builds.
        EXPECT_EQ(c.setup(1000, 600), 0);
        // X = Int(1000 + 250.7), Y = Int(600 - 3.5).
        std::vector<float> blocks, sockets;
        for (const auto& s : Layer(kGroundLayer).Spritelist) {
            auto* wall = dynamic_cast<TWall*>(s.get());
            ASSERT_TRUE(wall);
            EXPECT_FLOAT_EQ(wall->x, 1250);
            EXPECT_EQ(wall->SpriteImage, WallBlockImage);
            EXPECT_EQ(wall->CollisionName, "Attacker");
            EXPECT_TRUE(engine->Collisionlist.Contains(s));
            // Blocks cannot be harmed, cannot be picked as targets, and do not count toward the
            // engine's countdown.
            EXPECT_EQ(wall->Invincible, 1);
            EXPECT_EQ(wall->Trackable, 0);
            EXPECT_EQ(wall->Countdown, 0);
            // Heights are taken from the foot at 596, so the list can be compared with the table's
            // offsets.
            blocks.push_back(wall->y - 596);
        }
        // The sockets are put first in the current layer, drawn behind what is there.
        for (const auto& s : Layer(kActorsLayer).Spritelist) {
            if (s->SpriteImage != WallSocketImage) continue;
            EXPECT_FALSE(dynamic_cast<TWall*>(s.get()));
            EXPECT_FLOAT_EQ(s->x, 1250);
            EXPECT_TRUE(s->CollisionName.empty());
            sockets.push_back(s->y - 596);
        }
        EXPECT_EQ(Layer(kActorsLayer).Spritelist.First()->SpriteImage, WallSocketImage);
        std::vector<float> wantBlocks, wantSockets;
        for (const Piece& p : c.pieces) (p.block ? wantBlocks : wantSockets).push_back(float(p.offset));
        // Sorting the negative offsets in descending order puts them bottom to top, as the table
        // lists them.
        std::sort(blocks.begin(), blocks.end(), std::greater<>());
        std::sort(sockets.begin(), sockets.end(), std::greater<>());
        EXPECT_EQ(blocks, wantBlocks);
        EXPECT_EQ(sockets, wantSockets);
        // Only the blocks join the collision list; the sockets do not.
        EXPECT_EQ(int(engine->Collisionlist.Count()), listed + int(wantBlocks.size()));
        EXPECT_EQ(engine->SpriteCountdown, 0);
        // Standing still: an update moves nothing.
        Step();
        for (const auto& s : Layer(kGroundLayer).Spritelist) EXPECT_FLOAT_EQ(s->x, 1250);
        // Ground, actors and collisions are all cleared, with the ship put back, so each layout is
        // counted on its own.
        Layer(kGroundLayer).Spritelist.Clear();
        Layer(kActorsLayer).Spritelist.Clear();
        Layer(kActorsLayer).Spritelist.AddLast(ship);
        engine->Collisionlist.Clear();
    }
}

TEST_F(WallTest, ABlockShotByThePlayerLosesNothing) {
    TWall::Setup1(3200, 700);
    std::shared_ptr<mTLayerSprite> block;
    // The last block listed is kept; any block would do for this test.
    for (const auto& s : Layer(kGroundLayer).Spritelist) block = s;
    ASSERT_TRUE(block);
    const int stamina = block->Stamina;
    // A shot of the ship's guns flies into it and is spent; the block stays as it was.
    auto shot = New<TPlayerShipBullet>();
    shot->AddLast(&Layer(kActorsLayer));
    shot->SpriteImage = SolidImage(16, 4);
    shot->SetPosition(block->x, block->y);
    shot->Stamina = 14;
    shot->Timer = 20;
    // The shot watches for "Attacker" collisions, which is the name the blocks carry.
    shot->AddCollisionMonitor("Attacker");
    Step();
    EXPECT_FALSE(Layer(kActorsLayer).Spritelist.Contains(shot));
    EXPECT_TRUE(Layer(kGroundLayer).Spritelist.Contains(block));
    EXPECT_EQ(block->Stamina, stamina);
    // Even a direct hit of 1000 against the ship leaves the block listed and its stamina as it
    // was.
    block->FakeCollision(ship.get(), 1000);
    EXPECT_TRUE(Layer(kGroundLayer).Spritelist.Contains(block));
    EXPECT_EQ(block->Stamina, stamina);
}

}  // namespace
