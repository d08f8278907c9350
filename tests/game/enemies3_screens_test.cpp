// The enemies of the third wave in a level scene, as a player sees them: the real game headless,
// in play in the first level, with one of each placed on the actors' layer around the ship and drawn
// through the game's own rendering into build/screenshots/enemies-3.png. The picture is checked for
// what it must show: each enemy changes the scene where it stands, the laser wall's beam shines
// between its emitters, the rocket container's riders sit on its ring, the launcher's rocket hangs
// over its open dome, the wall segments (whose pictures the game never loads) show nothing, and
// the ship still shows.
#include "framework/media/images.h"
#include "framework/scene/engine.h"
#include "game/enemies/jellyfish.h"
#include "game/enemies/laserwall.h"
#include "game/enemies/mushroom.h"
#include "game/enemies/rocket_launcher.h"
#include "game/enemies/rockets.h"
#include "game/enemies/walls.h"
#include "game/play/gameengine.h"
#include "platform/codecs/png.h"
#include "platform/pixmap.h"
#include "tests/support/game_harness.h"
#include "tests/support/game_pictures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace {

using gametest::GameHarness;

constexpr int kActors = 11;

// Screen pixels to the actors' layer and back.
struct Camera {
    double x0, dx, y0, dy;
    Camera() {
        auto& p = *GamePlayfield;
        const double mulu = SceneLayer(kActors)->Mulu;
        x0 = p.ScreenX(0, mulu);
        dx = p.ScreenX(1, mulu) - x0;
        y0 = p.ScreenY(0, mulu);
        dy = p.ScreenY(1, mulu) - y0;
    }
    float LayerX(int sx) const { return float((sx - x0) / dx); }
    float LayerY(int sy) const { return float((sy - y0) / dy); }
    int ScreenX(float lx) const { return int(x0 + lx * dx); }
    int ScreenY(float ly) const { return int(y0 + ly * dy); }
};

// An enemy on the actors' layer at (x, y), grown in, active, counted, holding its fire.
template <class T>
std::shared_ptr<T> Ready(const std::shared_ptr<T>& enemy, float x, float y) {
    if (!enemy) return enemy;
    if (enemy->Layer.expired()) enemy->AddLast(SceneLayer(kActors).get());
    if (enemy->CollisionName.empty()) enemy->SetCollisionName("Attacker");
    enemy->SetPosition(float(x - CosDeg(enemy->Cosine) * enemy->CosineRadius),
                       float(y - SinDeg(enemy->Sine) * enemy->SineRadius));
    enemy->ArrivalSize = 0;
    enemy->ScaleX = enemy->ScaleY = 1;
    enemy->Enabled = 1;
    enemy->ScrollingEnabled = 1;
    enemy->FireDelay = 1000000;
    if (enemy->Countdown == 0) {
        enemy->Countdown = 1;
        CurrentEngine->SpriteCountdown += 1;
    }
    return enemy;
}

// One enemy of a registered kind, made by its kind's own maker.
TQuellarSpritePtr Kind(TEnemyKind kind, float x, float y) {
    const auto& spawner = EnemySpawners[std::size_t(kind)];
    if (!spawner.Create) return nullptr;
    auto enemy = spawner.Create();
    enemy->AddLast(SceneLayer(kActors).get());
    if (spawner.Arrived) spawner.Arrived(*enemy, int(x), int(y));
    return Ready(enemy, x, y);
}

struct Cell {
    const char* name;
    int sx, sy;  // screen centre
    int half;    // half the side of the box it must change
    std::function<TQuellarSpritePtr(float x, float y)> make;
};

struct Picture {
    platform::Pixmap Pixels;
    Picture() : Pixels(GrabScreen()) {}
    void Save(const std::string& name) const { gametest::SaveScreenshot(Pixels, name); }
    int Sum(int x, int y) const {
        const std::uint32_t p = Pixels.Read(x, y);
        return platform::RedOf(p) + platform::GreenOf(p) + platform::BlueOf(p);
    }
    // The share of pixels in the box (sampled every second one) that differ clearly from the other.
    double Changed(const Picture& other, int left, int top, int right, int bottom) const {
        int changed = 0, all = 0;
        for (int y = top; y < bottom; y += 2)
            for (int x = left; x < right; x += 2, ++all)
                if (std::abs(Sum(x, y) - other.Sum(x, y)) > 60) ++changed;
        return all ? double(changed) / all : 0;
    }
    double Lit(int left, int top, int right, int bottom) const {
        int lit = 0, all = 0;
        for (int y = top; y < bottom; y += 2)
            for (int x = left; x < right; x += 2, ++all)
                if (Sum(x, y) > 300) ++lit;
        return all ? double(lit) / all : 0;
    }
};

TEST(EnemyScreens, TheThirdWaveInALevelScene) {
    GameHarness game;
    game.Boot();
    ASSERT_GE(game.StartGameAndPlay(), 0);
    ResetLevelSpawns();  // nothing else warps in
    // Out of the transporter, the banner gone, the dashboard up.
    game.Step(400);
    const Camera camera;
    const int shipX = camera.ScreenX(game.Ship().RealX()), shipY = camera.ScreenY(game.Ship().RealY());

    // The laser wall stands left of the ship moving right, so its beam opens.
    std::shared_ptr<TLaserwall> wall;
    std::shared_ptr<TRocketContainer> container;
    std::shared_ptr<TRocketLauncher> launcher;
    // Four columns clear of the ship's, three rows: the sky, the middle, the hills; the launcher on
    // the ground, where its spawner puts it.
    const int groundY = camera.ScreenY(611);
    const std::vector<Cell> cells = {
        {"flying mushroom", 130, 100, 30, [](float x, float y) { return Kind(kFlyingMushroom, x, y); }},
        {"mushroom rocket", 400, 100, 12,
         [](float x, float y) {
             auto owner = New<mTLayerSprite>();
             owner->SetPosition(x, y);
             auto rocket = TFlyingMushroomRocket::Setup(owner.get(), 0, 6);
             return Ready(TQuellarSpritePtr(rocket), x, y);
         }},
        {"hoops", 760, 100, 28, [](float x, float y) { return Kind(kHoops, x, y); }},
        {"hoops piece", 1030, 100, 14,
         [](float x, float y) {
             auto piece = THoop::Setup(int(x), int(y));
             piece->CosineRadius = piece->SineRadius = 0;
             return Ready(TQuellarSpritePtr(piece), x, y);
         }},
        {"jellyfish", 130, 330, 22,
         [](float x, float y) {
             auto jelly = TJellyfish::Setup(int(x), int(y), 1, 1.0f);
             return Ready(TQuellarSpritePtr(jelly), x, y);
         }},
        {"laser wall", 400, 330, 14,
         [&wall](float x, float y) {
             // Left of the ship and moving right, it opens: eight steps bring it to its place.
             wall = TLaserwall::Setup(int(x) - 8 * 8, int(y), 1, 10, 8);
             wall->Always();
             for (int i = 0; i < 8; ++i) wall->Update();
             return TQuellarSpritePtr(wall);
         }},
        {"rocket container", 760, 330, 20,
         [&container](float x, float y) {
             container = std::dynamic_pointer_cast<TRocketContainer>(Kind(kRocketContainer, x, y));
             // Its eight riders take their places on the ring once it stands.
             if (container) container->UpdateRocketPositions();
             return TQuellarSpritePtr(container);
         }},
        {"cube", 1030, 330, 20, [](float x, float y) { return Kind(kCube, x, y); }},
        {"death star", 760, 530, 16, [](float x, float y) { return Kind(kDeathStar, x, y); }},
        {"rocket launcher", 1030, groundY, 16,
         [&launcher](float x, float y) {
             launcher = std::dynamic_pointer_cast<TRocketLauncher>(Kind(kRocketLauncher, x, y));
             if (!launcher) return TQuellarSpritePtr();
             // Its foot and radar dish have grown in with it.
             for (auto part : {launcher->Standard.Get(), launcher->PartnerAt(0)}) {
                 if (!part) continue;
                 part->ArrivalSize = 0;
                 part->ScaleX = part->ScaleY = 1;
                 part->Enabled = 1;
             }
             // At once it opens its dome and lifts a rocket out, which then hangs over it.
             launcher->FireDelay = 0;
             for (int i = 0; i < 400 && launcher->Flags != TRocketLauncher::kWaiting; ++i) launcher->Update();
             return TQuellarSpritePtr(launcher);
         }},
    };

    EngineRender();
    const Picture empty;
    std::vector<TQuellarSpritePtr> placed;
    for (const Cell& cell : cells) {
        SCOPED_TRACE(cell.name);
        EXPECT_FALSE(std::abs(cell.sx - shipX) < 120 && std::abs(cell.sy - shipY) < 120) << "on the ship";
        auto enemy = cell.make(camera.LayerX(cell.sx), camera.LayerY(cell.sy));
        ASSERT_TRUE(enemy);
        placed.push_back(enemy);
    }
    // A wall of blocks on sockets, standing on the ground between the first two columns. Its two
    // pictures are never loaded, so the game draws nothing of it.
    const int wallX = 265;
    const TQuellarLayerExtension* scroll = LayerScroll(SceneLayer(kActors).get());
    ASSERT_TRUE(scroll);
    const int groundSprites = SceneLayer(kGroundLayer)->Spritelist.Count();
    TWall::Setup1(int(camera.LayerX(wallX) - scroll->SpriteRealOffsetX), int(611 - scroll->SpriteRealOffsetY));
    EXPECT_EQ(SceneLayer(kGroundLayer)->Spritelist.Count(), groundSprites + 5) << "the wall's blocks";

    EngineRender();
    const Picture shot;
    shot.Save("enemies-3.png");

    for (std::size_t i = 0; i < cells.size(); ++i) {
        const Cell& cell = cells[i];
        SCOPED_TRACE(cell.name);
        EXPECT_FALSE(placed[i]->Gone());
        const int h = cell.half;
        EXPECT_GT(shot.Changed(empty, cell.sx - h, cell.sy - h, cell.sx + h, cell.sy + h), 0.15) << "not drawn";
    }

    // The open beam shines between the emitters, which stand 8 px further apart per step.
    ASSERT_TRUE(wall);
    ASSERT_EQ(wall->HeightCounter, 8);
    const int wx = camera.ScreenX(wall->x);
    const int topY = camera.ScreenY(wall->Part(TLaserwall::kTop)->y);
    const int bottomY = camera.ScreenY(wall->Part(TLaserwall::kBottom)->y);
    EXPECT_LT(topY, bottomY - 100);
    EXPECT_GT(shot.Lit(wx - 1, topY + 15, wx + 2, bottomY - 15), 0.9) << "no beam";
    EXPECT_LT(empty.Lit(wx - 1, topY + 15, wx + 2, bottomY - 15), 0.1);
    EXPECT_GT(shot.Changed(empty, wx - 12, topY - 8, wx + 12, topY + 8), 0.2) << "no top emitter";
    EXPECT_GT(shot.Changed(empty, wx - 12, bottomY - 8, wx + 12, bottomY + 8), 0.2) << "no bottom emitter";

    // The container's eight rockets ride its ring, each showing where it rides.
    ASSERT_TRUE(container);
    const auto riders = container->Riders();
    EXPECT_EQ(riders.size(), std::size_t(TRocketContainer::kRockets));
    for (const auto& rider : riders) {
        const int rx = camera.ScreenX(rider->RealX()), ry = camera.ScreenY(rider->RealY());
        EXPECT_NEAR(std::hypot(rider->RealX() - container->RealX(), rider->RealY() - container->RealY()),
                    TRocketContainer::kRingRadius, 0.5);
        EXPECT_EQ(rider->Enabled, 1);
        EXPECT_GT(shot.Changed(empty, rx - 4, ry - 4, rx + 4, ry + 4), 0.3) << "a rider at " << rx << "," << ry;
    }

    // The launcher's dome stands open with its rocket hanging over it, nose up.
    ASSERT_TRUE(launcher);
    EXPECT_EQ(launcher->Flags, TRocketLauncher::kWaiting);
    EXPECT_EQ(launcher->FramePointer, TRocketLauncher::kOpenFrame);
    const auto rocket = launcher->HeldRocket();
    ASSERT_TRUE(rocket);
    EXPECT_LT(rocket->y, launcher->y + 22 - 20) << "not lifted";
    EXPECT_FLOAT_EQ(rocket->Rotation, 270);
    {
        // Drawn behind the dome and the dish, it still shows between them: the same scene without
        // it differs there.
        const int rx = camera.ScreenX(rocket->RealX()), ry = camera.ScreenY(rocket->RealY());
        rocket->Visible = 0;
        EngineRender();
        const Picture withoutRocket;
        rocket->Visible = 1;
        EXPECT_GT(shot.Changed(withoutRocket, rx - 4, ry - 17, rx + 4, ry + 17), 0.15) << "the rocket is hidden";
        const auto foot = launcher->Standard.Get();
        ASSERT_TRUE(foot);
        const int fy = camera.ScreenY(foot->RealY());
        EXPECT_GT(shot.Changed(empty, rx - 10, fy - 6, rx + 10, fy + 6), 0.3) << "no foot";
    }

    // The wall stands in the ground layer, yet the picture is the bare scene where it stands.
    EXPECT_FALSE(WallBlockImage);
    EXPECT_FALSE(WallSocketImage);
    const double groundMulu = SceneLayer(kGroundLayer)->Mulu;
    for (const auto& s : SceneLayer(kGroundLayer)->Spritelist)
        if (dynamic_cast<TWall*>(s.get())) {
            EXPECT_NEAR(GamePlayfield->ScreenX(s->x, groundMulu), wallX, 2);
            EXPECT_GT(GamePlayfield->ScreenY(s->y, groundMulu), 0);
        }
    EXPECT_LT(shot.Changed(empty, wallX - 32, 60, wallX + 32, groundY), 0.01) << "a wall showing";

    // The ship still shows among them.
    EXPECT_GT(shot.Lit(shipX - 30, shipY - 15, shipX + 30, shipY + 15), 0.1) << "no ship";
}

}  // namespace
