// The second wave of enemies in a level scene, as a player sees them: the real game rendered
// headless through the game harness to build/screenshots/enemies-2.png, one of each kind placed
// in view. Each enemy is checked in the picture: the frame differs from the same scene without it
// around the place where it shows.
#include "framework/media/images.h"
#include "framework/numbers.h"
#include "game/enemies/cannon.h"
#include "game/enemies/crusher.h"
#include "game/enemies/mines.h"
#include "game/enemies/tracker.h"
#include "game/world/leveltable.h"
#include "game/world/spark.h"
#include "game/world/stargates.h"
#include "platform/codecs/png.h"
#include "platform/pixmap.h"
#include "tests/support/game_harness.h"
#include "tests/support/game_pictures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace {

using gametest::GameHarness;

// Where an actor shows on the screen (a swaying one away from the centre of its sway).
struct ScreenPoint {
    int x, y;
};
ScreenPoint OnScreen(mTLayerSprite& s) {
    const TGamePlayfield& p = *GamePlayfield;
    return {TruncToInt(p.x + s.RealX() - p.CameraX), TruncToInt(p.y + s.RealY() - p.CameraY)};
}

// The share of pixels around the point that differ clearly between the two frames (every second
// pixel of a box reaching r pixels each way).
double ChangedShare(const platform::Pixmap& before, const platform::Pixmap& after, ScreenPoint at, int r) {
    return gametest::ChangedShare(before, after, {at.x, at.y}, r, 40);
}

// An enemy placed in view: what it is, the actor to look for, and how far around it to look.
struct Placed {
    std::string name;
    std::shared_ptr<mTLayerSprite> actor;
    int reach;
};

// One enemy of a kind made by its kind's maker and placed as its spawner places it, at (x, y) of
// the actors' layer, without the gate and without the wait: it and the parts it brings grow in at
// once. Null when the kind has no maker.
TQuellarSpritePtr PlaceKind(TEnemyKind kind, float x, float y) {
    const TEnemySpawner& spawner = EnemySpawners[std::size_t(kind)];
    if (!spawner.Create) return nullptr;
    std::vector<std::shared_ptr<mTLayerSprite>> before;
    for (const auto& s : SceneLayer(kActorsLayer)->Spritelist) before.push_back(s);
    auto enemy = spawner.Create();
    PlaceSpawnedEnemy(spawner, enemy, x, y);
    CurrentEngine->SpriteCountdown += 1;
    for (const auto& s : SceneLayer(kActorsLayer)->Spritelist)
        if (s->Enabled > 1 && std::find(before.begin(), before.end(), s) == before.end()) s->Enabled = 1;
    enemy->Enabled = 1;
    return enemy;
}

TEST(Enemies2Screens, OneOfEachInALevelScene) {
    GameHarness game;
    game.Boot();
    ASSERT_GE(game.StartGameAndPlay(), 0);
    // Nothing more warps in; the level stays open while the placed enemies live.
    ResetLevelSpawns();
    CurrentEngine->SpriteCountdown += 1;
    // The ship warps in, then holds still and takes no harm.
    ASSERT_GE(game.StepUntil([&] { return game.Ship().Enabled == 1 && game.Ship().ArrivalSize == 0; }, 600), 0);
    game.Ship().UpdateEnabled = 0;
    game.Ship().Invincible = 1;
    game.Pass(30);
    const platform::Pixmap empty = GrabScreen();

    std::vector<Placed> placed;
    TGamePlayfield& p = game.Playfield();
    const float left = p.CameraX, top = p.CameraY;

    // The crusher rises from below the ground first (it takes about 40 updates to stand up).
    auto crusher = TCrusher::Setup(4);
    ASSERT_TRUE(crusher);
    crusher->x = left + 860;
    game.Step(20);
    placed.push_back({"crusher", crusher->PartnerAt(3), 20});

    // The ground and air kinds, where the player meets them (the ground ones at their spawn
    // heights), out of the ship's reach so that none takes it or dies on it.
    struct Kind {
        const char* name;
        TEnemyKind kind;
        float x, y;  // on the screen
        int reach;
    };
    const Kind kinds[] = {
        {"tank", kTank, 330, 613, 16},
        {"cannon", kCannon, 700, 632, 12},
        {"big saucer", kBigSaucer, 250, 350, 30},
        {"ball", kBall, 1010, 320, 16},
        // Out of the ship's arming range: it hangs blinking.
        {"mine", kMine, 130, 190, 14},
        // It drops its first bomb a cycle after it has grown in, later than this picture.
        {"pooper", kPooper, 720, 250, 16},
        {"pyramid", kPyramid, 130, 470, 16},
    };
    for (const Kind& k : kinds) {
        auto enemy = PlaceKind(k.kind, left + k.x, top + k.y);
        ASSERT_TRUE(enemy) << k.name << " has no maker";
        placed.push_back({k.name, enemy, k.reach});
    }

    // The tracker hunts a pod sucker up ahead; it has just left the ship.
    auto prey = EnemySpawners[kPodSucker].Create();
    ASSERT_TRUE(prey);
    prey->AddLast(SceneLayer(kActorsLayer).get());
    prey->SetCollisionName("Attacker");
    prey->SetPosition(left + 1080, top + 60);
    prey->ArrivalSize = 0;
    prey->ScaleX = prey->ScaleY = 1;
    prey->UpdateEnabled = 0;
    auto tracker = TTracker::Setup(prey.get());
    ASSERT_TRUE(tracker);
    placed.push_back({"tracker", tracker, 10});

    // A spark fading slowly on a still anchor.
    auto anchor = New<TQuellarSprite>();
    anchor->AddLast(SceneLayer(kActorsLayer).get());
    anchor->SetPosition(left + 480, top + 300);
    auto spark = TSpark::Setup(anchor.get(), 0, 0, 0, 0, 1.5f, nullptr, 255, 255, 255);
    ASSERT_TRUE(spark);
    spark->AlphaOffset = 0.01f;
    placed.push_back({"spark", spark, 8});

    game.Pass(25);
    const platform::Pixmap shot = GrabScreen();
    gametest::SaveScreenshot(shot, "enemies-2.png");

    for (const Placed& e : placed) {
        ASSERT_TRUE(e.actor) << e.name;
        EXPECT_TRUE(SceneLayer(kActorsLayer)->Spritelist.Contains(e.actor) ||
                    SceneLayer(kGroundLayer)->Spritelist.Contains(e.actor))
            << e.name << " is gone";
        const ScreenPoint at = OnScreen(*e.actor);
        EXPECT_GT(at.x, 0) << e.name;
        EXPECT_LT(at.x, p.Width) << e.name;
        EXPECT_GT(at.y, 0) << e.name;
        EXPECT_LT(at.y, p.Height - 106) << e.name << " is behind the dashboard";
        EXPECT_GT(ChangedShare(empty, shot, at, e.reach), 0.25)
            << e.name << " does not show at " << at.x << "," << at.y;
    }
    // The mine hangs out of the ship's reach on its waiting blink, not counting down.
    for (const Placed& e : placed)
        if (auto* mine = dynamic_cast<TMine*>(e.actor.get())) {
            EXPECT_EQ(mine->Activated, 0);
            EXPECT_GE(mine->FramePointer, 12);
        }
    // The tracker has left the ship toward its prey, nose first.
    EXPECT_GT(tracker->x, game.Ship().x + 50);
    EXPECT_NEAR(tracker->Rotation, ATan2Deg(prey->y - tracker->y, prey->x - tracker->x), 5);
}

}  // namespace
