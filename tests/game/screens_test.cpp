// The real game's screens as a player sees them, rendered headless through the game harness and
// written to build/screenshots/ for people to look at: the descent into the first level, play
// with enemies and the dashboard, and the game-over banner. Each picture is also checked for what
// it must show.
#include "framework/files/scenefiles.h"
#include "framework/media/images.h"
#include "framework/media/spriteimage.h"
#include "framework/scene/layer.h"
#include "framework/scene/layersprite.h"
#include "game/startup/gamemain.h"
#include "game/world/leveltable.h"
#include "game/world/stargates.h"
#include "platform/codecs/png.h"
#include "platform/image.h"
#include "platform/pixmap.h"
#include "tests/support/game_harness.h"
#include "tests/support/game_pictures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using gametest::GameHarness;

struct Shot {
    platform::Pixmap Pixels;

    explicit Shot(const std::string& name) : Pixels(GrabScreen()) { gametest::SaveScreenshot(Pixels, name); }
    bool Lit(int x, int y) const {
        const std::uint32_t p = Pixels.Read(x, y);
        return platform::RedOf(p) + platform::GreenOf(p) + platform::BlueOf(p) > 60;
    }
    // The share of lit pixels in the box, sampled every fourth pixel.
    double LitShare(int left, int top, int right, int bottom) const {
        int lit = 0, all = 0;
        for (int y = top; y < bottom; y += 4)
            for (int x = left; x < right; x += 4, ++all)
                if (Lit(x, y)) ++lit;
        return all ? double(lit) / all : 0;
    }
};

// The planets and moons the screen shows, as discs in screen pixels: the image's half width,
// scaled, around the sprite's place less its layer's share of the camera.
struct Disc {
    int Layer;
    std::string Name;
    double X, Y, R;
};
std::vector<Disc> DiscsOnScreen(const TGamePlayfield& p) {
    std::vector<Disc> discs;
    for (int n = 0; n < kGameSceneLayerCount; ++n) {
        const auto layer = SceneLayer(n);
        if (!layer || !layer->Enabled) continue;
        for (const auto& s : layer->Spritelist) {
            if (!s || !s->Visible || !s->SpriteImage || !s->SpriteImage->ImagePointer) continue;
            if (s->Name != "earth.png" && s->Name != "prplplanet.png" && s->Name != "greenplanet.png" &&
                s->Name != "moon.png")
                continue;
            const Disc d{n, s->Name, s->x - layer->Mulu * p.CameraX, s->y - layer->Mulu * p.CameraY,
                         platform::ImageWidth(s->SpriteImage->ImagePointer) * std::abs(s->ScaleX) / 2.0};
            if (d.X + d.R > 0 && d.X - d.R < p.Width && d.Y + d.R > 0 && d.Y - d.R < p.Height) discs.push_back(d);
        }
    }
    return discs;
}

int EnemiesOnScreen() {
    int alive = 0;
    for (int kind = 0; kind < kEnemyKindCount; ++kind) alive += EnemiesAlive(kind);
    return alive;
}

TEST(GameScreens, DescentPlayAndGameOver) {
    GameHarness game;
    game.Boot();

    // From the title into the descent (the title's own picture is the title test's).
    ASSERT_GE(game.StepUntil([&] { return game.Playfield().GuiAlphaFade >= 1; }, 300), 0);

    // The descent: the get-ready banner over the scenery scrolling down.
    game.ClickStartGame();
    ASSERT_GE(game.StepUntil([&] { return game.Mode() == TDirectorMode::kDescentToTransporter; }, 3000), 0);
    game.Pass(40);
    {
        Shot descent("descent.png");
        EXPECT_GT(descent.LitShare(100, 150, 1050, 300), 0.02) << "no get-ready banner";
        EXPECT_GT(descent.LitShare(0, 0, 1152, 768), 0.05) << "no scenery";
        // The title's backdrop and the level's sky show together here: no planet stands over another.
        const auto discs = DiscsOnScreen(game.Playfield());
        EXPECT_FALSE(discs.empty()) << "no planet in view";
        for (std::size_t i = 0; i < discs.size(); ++i)
            for (std::size_t j = i + 1; j < discs.size(); ++j) {
                const Disc &a = discs[i], &b = discs[j];
                EXPECT_GE(std::hypot(a.X - b.X, a.Y - b.Y), a.R + b.R)
                    << a.Name << " of layer " << a.Layer << " over " << b.Name << " of layer " << b.Layer;
            }
    }

    // Play: enemies warp in; the dashboard and radar are shown.
    ASSERT_GE(game.StepUntil([&] { return game.Mode() == TDirectorMode::kPlay; }, 3000), 0);
    ASSERT_GE(game.StepUntil([&] { return EnemiesOnScreen() >= 2; }, 3000), 0) << "no enemies came";
    game.Pass(150);  // through their warp gates
    {
        Shot play("play.png");
        EXPECT_GT(play.LitShare(20, 700, 100, 735), 0.1) << "no pod panel";
        EXPECT_GT(play.LitShare(930, 695, 1140, 740), 0.1) << "no ship panel";
        EXPECT_GT(play.LitShare(270, 676, 880, 690), 0.02) << "no radar frame";
        EXPECT_GT(play.LitShare(0, 0, 1152, 660), 0.05) << "no scene";
    }

    // Game over: the last life goes.
    game.Profile().Lives = 1;
    game.Ship().Outro();
    ASSERT_GE(game.StepUntil([&] { return game.Mode() == TDirectorMode::kGameOverBanner; }, 400), 0);
    game.Pass(120);
    {
        Shot over("gameover.png");
        EXPECT_GT(over.LitShare(300, 200, 850, 300), 0.02) << "no game-over banner";
    }
}

}  // namespace
